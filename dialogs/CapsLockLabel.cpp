#include "dialogs/CapsLockLabel.h"

#include "app/Application.h"
#include "util/Platform.h"

#include <QCoreApplication>
#include <QEvent>

namespace vora::vaultora {

CapsLockLabel::CapsLockLabel(QWidget* parent)
    : QLabel(parent)
    // The notice comes while the window system's events are dispatched: read the state once they are.
    , m_watcher([this] { QMetaObject::invokeMethod(this, &CapsLockLabel::Refresh, Qt::QueuedConnection); })
{
    if (!util::IsCapsLockStateKnown())
        hide();
    // A second look whenever the application or one of its windows comes back, or a screen changes: the moments
    // the lock may have been switched while the program was not being watched.
    if (Application* app = Application::Instance()) {
        for (const auto signal : {&Application::ApplicationAvailableWindowBoundsChanged, &Application::ApplicationShown,
                                  &Application::ApplicationActivated, &Application::WindowActivated})
            connect(app, signal, this, &CapsLockLabel::Refresh);
    }
}

void CapsLockLabel::SetTexts(const CapsLockTexts& texts)
{
    m_texts = texts;
    Refresh();
}

void CapsLockLabel::SetCompanion(QWidget* companion)
{
    m_companion = companion;
    if (m_companion && !util::IsCapsLockStateKnown())
        m_companion->hide();
}

void CapsLockLabel::Refresh()
{
    if (!util::IsCapsLockStateKnown())
        return;
    const auto translate = [this](const char* text) { return QCoreApplication::translate(m_texts.context, text); };
    const QString state = translate(util::IsCapsLockOn() ? m_texts.on : m_texts.off);
    setText(m_texts.caption ? translate(m_texts.caption) + state : state);
}

void CapsLockLabel::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    Refresh();
}

void CapsLockLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        Refresh();
}

} // namespace vora::vaultora

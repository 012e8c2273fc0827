#include "dialogs/CapsLockLabel.h"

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

/*
 * Shows the licence agreement with OK and Cancel renamed Accept and Decline and wired straight to
 * accept and reject. SetTexts runs at construction and on every language change, both in
 * changeEvent and again after the children have had the event.
 */
#include "dialogs/EulaDialog.h"

#include "app/Translate.h"
#include "util/StyleSheets.h"

#include <QEvent>
#include <QIcon>
#include <QPushButton>

namespace vora::vaultora {

EulaDialog::EulaDialog(QWidget* parent)
    : QDialog(parent)
{
    setupUi(this);
    setWindowIcon(QIcon());
    util::ApplyWidgetStyleSheet(this, QStringLiteral(":/StyleSheets/EulaDialog.qss"), false);
    SetTexts();
    connect(m_pButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

void EulaDialog::SetTexts()
{
    setWindowTitle(Translate(QT_TRANSLATE_NOOP("MainPrj", "License Agreement")));
    m_pButtonBox->button(QDialogButtonBox::Ok)->setText(Translate(QT_TRANSLATE_NOOP("MainPrj", "Accept")));
    m_pButtonBox->button(QDialogButtonBox::Cancel)->setText(Translate(QT_TRANSLATE_NOOP("MainPrj", "Decline")));
}

bool EulaDialog::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    // The button box names its standard buttons again when the language change reaches it, after changeEvent.
    if (event->type() == QEvent::LanguageChange)
        SetTexts();
    // Returns the base class's result unchanged; the extra SetTexts matters only for
    // LanguageChange.
    return handled;
}

void EulaDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        SetTexts();
}

} // namespace vora::vaultora

/*
 * Shows the licence agreement with Accept and Decline choices and, once Accept is checked, leads
 * the setup wizard on to the password page.
 */
#include "dialogs/SetupEulaWizardPage.h"

#include "app/Translate.h"
#include "dialogs/SetupWizardPageIds.h"
#include "util/StyleSheets.h"

#include <QEvent>

namespace vora::vaultora {

SetupEulaWizardPage::SetupEulaWizardPage(QWidget* parent)
    : QWizardPage(parent)
{
    setupUi(this);
    util::ApplyWidgetStyleSheet(this, QStringLiteral(":/StyleSheets/SetupEulaWizardPage.qss"), false);
    SetTexts();
    // Either toggle emits completeChanged, so the wizard asks isComplete again and updates Next.
    connect(m_pAcceptRadioButton, &QRadioButton::toggled, this, &QWizardPage::completeChanged);
    connect(m_pDeclineRadioButton, &QRadioButton::toggled, this, &QWizardPage::completeChanged);
}

void SetupEulaWizardPage::SetTexts()
{
    setTitle(Translate(QT_TRANSLATE_NOOP("MainPrj", "License Agreement")));
    m_pAcceptRadioButton->setText(Translate(QT_TRANSLATE_NOOP("MainPrj", "Accept")));
    m_pDeclineRadioButton->setText(Translate(QT_TRANSLATE_NOOP("MainPrj", "Decline")));
}

void SetupEulaWizardPage::changeEvent(QEvent* event)
{
    QWizardPage::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi restores the form's own texts, and SetTexts then puts the translated title
        // and button labels back over them.
        retranslateUi(this);
        SetTexts();
    }
}

bool SetupEulaWizardPage::isComplete() const
{
    return m_pAcceptRadioButton->isChecked();
}

int SetupEulaWizardPage::nextId() const
{
    // Always the password page; the wizard moves there only after isComplete lets Next through.
    return SetupWizardPageId::Password;
}

} // namespace vora::vaultora

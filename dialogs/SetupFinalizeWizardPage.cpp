/*
 * Shows the setup wizard's completion message, with its texts taken from the application's
 * translations and set again whenever the language changes.
 */
#include "dialogs/SetupFinalizeWizardPage.h"

#include "app/Translate.h"
#include "util/StyleSheets.h"

#include <QEvent>

namespace vora::vaultora {

SetupFinalizeWizardPage::SetupFinalizeWizardPage(QWidget* parent)
    : QWizardPage(parent)
{
    setupUi(this);
    util::ApplyWidgetStyleSheet(this, QStringLiteral(":/StyleSheets/SetupFinalizeWizardPage.qss"), false);
    SetTexts();
}

void SetupFinalizeWizardPage::SetTexts()
{
    m_pSucceededLabel->setText(
        Translate(QT_TRANSLATE_NOOP("MainPrj", "Your security parameters are successfully configured!")));
    m_pSetupEndLabel->setText(Translate(QT_TRANSLATE_NOOP(
        "MainPrj",
        "To complete the Setup Wizard and begin using Vaultora, please press the <Finish> button below."
        "\n\n\n\n\nThank You,\nKestrane Team")));
}

void SetupFinalizeWizardPage::changeEvent(QEvent* event)
{
    QWizardPage::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi runs first and SetTexts second, so the translated label texts replace
        // whatever the form sets.
        retranslateUi(this);
        SetTexts();
    }
}

} // namespace vora::vaultora

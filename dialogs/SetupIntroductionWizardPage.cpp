/*
 * Shows the setup wizard's welcome page and lets the user pick the interface language from the
 * application's list of language names. Picking a name passes it straight to
 * Application::SetLanguage. A language change event makes the page apply its texts again.
 * SetupWizard reads the final choice back through GetSelectedLocale, which turns the shown name
 * into a locale.
 */
#include "dialogs/SetupIntroductionWizardPage.h"

#include "app/Application.h"
#include "app/Translate.h"
#include "dialogs/SetupWizardPageIds.h"
#include "util/StyleSheets.h"

#include <QEvent>

namespace vora::vaultora {

SetupIntroductionWizardPage::SetupIntroductionWizardPage(QWidget* parent)
    : QWizardPage(parent)
{
    setupUi(this);
    util::ApplyWidgetStyleSheet(this, QStringLiteral(":/StyleSheets/SetupIntroductionWizardPage.qss"), false);
    SetTexts();

    // With fewer than two locales there is nothing to choose, so the label and box are hidden and
    // the box is never filled.
    if (Application::GetAvailableLocales().size() < 2) {
        m_pSelectLanguageLabel->setVisible(false);
        m_pSelectLanguageComboBox->setVisible(false);
    } else {
        m_pSelectLanguageComboBox->clear();
        m_pSelectLanguageComboBox->addItems(Application::GetAvailableLanguageNames());
        // The current locale's name is matched exactly and with case; if nothing matches, findText
        // gives -1 and the box shows no selection.
        const QString current = Application::GetLanguageName(Application::Instance()->GetLocale());
        m_pSelectLanguageComboBox->setCurrentIndex(
            m_pSelectLanguageComboBox->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    // Connected after filling, so that filling never switches the language.
    connect(m_pSelectLanguageComboBox, &QComboBox::currentTextChanged, this,
            &SetupIntroductionWizardPage::ChangeLanguage);
}

void SetupIntroductionWizardPage::SetTexts()
{
    setSubTitle(Translate(QT_TRANSLATE_NOOP("MainPrj", "Welcome to Vaultora!")));
    m_pExplanationLabel->setText(
        Translate(QT_TRANSLATE_NOOP("MainPrj",
                                    "To configure your device, please follow the menus and directions.\n"
                                    "You will be required to set a password.\n\n\n"
                                    "Please push <Next> to continue.")));
    m_pProtectingLabel->setText(Translate(QT_TRANSLATE_NOOP("MainPrj", "Protecting your sensitive data in transit")));
    m_pMilitaryLabel->setText(Translate(QT_TRANSLATE_NOOP("MainPrj", "Military strength\n256 bit AES encryption")));
}

QLocale SetupIntroductionWizardPage::GetSelectedLocale() const
{
    // Goes by the shown text, so the names added in the constructor and GetLocaleByLanguageName
    // must spell each language the same way.
    return Application::GetLocaleByLanguageName(m_pSelectLanguageComboBox->currentText());
}

void SetupIntroductionWizardPage::ChangeLanguage(const QString& language)
{
    Application::Instance()->SetLanguage(language);
}

void SetupIntroductionWizardPage::changeEvent(QEvent* event)
{
    QWizardPage::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi rewrites the generated widgets' texts, so SetTexts runs after it for its
        // own texts to stand.
        retranslateUi(this);
        SetTexts();
    }
}

bool SetupIntroductionWizardPage::isComplete() const
{
    // Nothing has to be entered on this page, so Next is enabled from the start.
    return true;
}

int SetupIntroductionWizardPage::nextId() const
{
    return SetupWizardPageId::Eula;
}

} // namespace vora::vaultora

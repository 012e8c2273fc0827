/*
 * Collects the new device password twice, plus a reminder, and ties the Next button to whether
 * that input passes ValidateNewPassword. Every edit emits completeChanged, and the wizard then
 * calls isComplete, which validates again and writes the resulting message into the info label.
 * SetupWizard reads the accepted values through GetPassword and GetPasswordReminder when it
 * finishes.
 */
#include "dialogs/SetupPasswordWizardPage.h"

#include "app/Translate.h"
#include "dialogs/CapsLockLabel.h"
#include "dialogs/PasswordFields.h"
#include "dialogs/SetupWizardPageIds.h"
#include "util/StyleSheets.h"

#include <QEvent>

namespace vora::vaultora {

namespace {

// These caps-lock texts use this class as their translation context, not MainPrj as the page's
// other texts do, so they are looked up under that context.
constexpr CapsLockTexts kCapsLockTexts {"vora::vaultora::SetupPasswordWizardPage",
                                        QT_TRANSLATE_NOOP("vora::vaultora::SetupPasswordWizardPage", "Caps Lock: "),
                                        QT_TRANSLATE_NOOP("vora::vaultora::SetupPasswordWizardPage", "ON"),
                                        QT_TRANSLATE_NOOP("vora::vaultora::SetupPasswordWizardPage", "OFF")};

} // namespace

SetupPasswordWizardPage::SetupPasswordWizardPage(QWidget* parent)
    : QWizardPage(parent)
{
    setupUi(this);
    util::ApplyWidgetStyleSheet(this, QStringLiteral(":/StyleSheets/SetupPasswordWizardPage.qss"), false);
    m_pPasswordInfoLabel->clear();
    m_pPasswordReminderLineEdit->setMaxLength(MaximumReminderLength);
    m_pCapsLockLabel->SetTexts(kCapsLockTexts);
    SetTexts();
    // Validating once here puts the message for the still empty fields into the info label before
    // the user types anything.
    ValidateInput();

    // textEdited fires only on user edits, while the reminder uses textChanged, which also fires
    // when code sets the text; in either case the wizard calls isComplete again.
    connect(m_pPasswordLineEdit, &QLineEdit::textEdited, this, &QWizardPage::completeChanged);
    connect(m_pConfirmPasswordLineEdit, &QLineEdit::textEdited, this, &QWizardPage::completeChanged);
    connect(m_pPasswordReminderLineEdit, &QLineEdit::textChanged, this, &QWizardPage::completeChanged);
}

SetupPasswordWizardPage::~SetupPasswordWizardPage()
{
    // Runs while the child widgets still exist, since QObject deletes children only after this
    // body has returned.
    OverwritePasswordFields({m_pPasswordLineEdit, m_pConfirmPasswordLineEdit});
}

void SetupPasswordWizardPage::SetTexts()
{
    m_pPasswordGroupBox->setTitle(Translate(QT_TRANSLATE_NOOP("MainPrj", "Set Password")));
    m_pPasswordLabel->setText(Translate(QT_TRANSLATE_NOOP("MainPrj", "Password:")));
    m_pConfirmPasswordLabel->setText(Translate(QT_TRANSLATE_NOOP("MainPrj", "Confirm Password:")));
    m_pPasswordReminderLabel->setText(Translate(QT_TRANSLATE_NOOP("MainPrj", "Password Reminder:")));
    m_pPasswordInfoGroupBox->setTitle(Translate(QT_TRANSLATE_NOOP("MainPrj", "Password Info")));
}

QString SetupPasswordWizardPage::GetPassword() const
{
    return m_pPasswordLineEdit->text();
}

QString SetupPasswordWizardPage::GetPasswordReminder() const
{
    return m_pPasswordReminderLineEdit->text();
}

bool SetupPasswordWizardPage::ValidateInput()
{
    QString message;
    // The continue prompt is translated on every call, so it follows the current language; the
    // label shows whatever message comes back, whether or not the input passed.
    const bool result
        = ValidateNewPassword(m_pPasswordLineEdit, m_pConfirmPasswordLineEdit, m_pPasswordReminderLineEdit,
                              Translate(QT_TRANSLATE_NOOP("MainPrj", "Please click <Next> to continue")), message);
    m_pPasswordInfoLabel->setText(message);
    return result;
}

void SetupPasswordWizardPage::changeEvent(QEvent* event)
{
    QWizardPage::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi(this);
        SetTexts();
        // Validating again rebuilds the info message in the new language.
        ValidateInput();
    }
}

bool SetupPasswordWizardPage::isComplete() const
{
    // Checking also refreshes the information label, which is what the user reads while typing.
    return const_cast<SetupPasswordWizardPage*>(this)->ValidateInput();
}

int SetupPasswordWizardPage::nextId() const
{
    return SetupWizardPageId::Finalize;
}

} // namespace vora::vaultora

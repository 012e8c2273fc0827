/*
 * Drives the password-change window. Every edit of the four fields re-runs ValidateInput, which
 * sets the info text and enables OK only when the old password is present and short enough and the
 * new-password checks pass. OK goes through accept to ApplyPasswordChange, which checks the old
 * password against the security parameters, rewraps under the new one, saves the block and only
 * then writes the reminder. Whether the file was written, rather than the save result alone,
 * decides whether the block in memory is rolled back and whether the dialog closes.
 */
#include "dialogs/ChangePasswordDialog.h"

#include "app/Application.h"
#include "app/MessageBox.h"
#include "app/Translate.h"
#include "crypt/ApplicationPropertyBag.h"
#include "crypt/SecurityParameters.h"
#include "dialogs/CapsLockLabel.h"
#include "dialogs/PasswordFields.h"
#include "util/StatusCodes.h"
#include "util/StyleSheets.h"

#include <QEvent>
#include <QIcon>
#include <QPushButton>

#include <array>
#include <cstdint>

namespace vora::vaultora {

namespace {

// Translated at each call, so a message box opened after a language change gets the current text.
QString ErrorTitle()
{
    return Translate(QT_TRANSLATE_NOOP("MainPrj", "Error"));
}

// The caption is not null, so the indicator prefixes its ON or OFF with the caption itself and
// translates all three under this class's context.
constexpr CapsLockTexts kCapsLockTexts {"vora::vaultora::ChangePasswordDialog",
                                        QT_TRANSLATE_NOOP("vora::vaultora::ChangePasswordDialog", "Caps Lock: "),
                                        QT_TRANSLATE_NOOP("vora::vaultora::ChangePasswordDialog", "ON"),
                                        QT_TRANSLATE_NOOP("vora::vaultora::ChangePasswordDialog", "OFF")};

} // namespace

ChangePasswordDialog::ChangePasswordDialog(QWidget* parent)
    : QDialog(parent)
{
    setupUi(this);
    setWindowIcon(QIcon());
    util::ApplyWidgetStyleSheet(this, QStringLiteral(":/StyleSheets/ChangePasswordDialog.qss"), false);
    // Left empty here; ValidateInput at the end of the constructor fills it.
    m_pPasswordInfoLabel->clear();
    m_pNewPasswordReminderLineEdit->setMaxLength(MaximumReminderLength);
    m_pCapsLockLabel->SetTexts(kCapsLockTexts);
    // SetTexts ends with adjustSize, so the dialog is sized to the translated labels before it is
    // shown.
    SetTexts();

    connect(m_pOldPasswordLineEdit, &QLineEdit::textEdited, this, &ChangePasswordDialog::ValidateInput);
    connect(m_pNewPasswordLineEdit, &QLineEdit::textEdited, this, &ChangePasswordDialog::ValidateInput);
    connect(m_pConfirmNewPasswordLineEdit, &QLineEdit::textEdited, this, &ChangePasswordDialog::ValidateInput);
    connect(m_pNewPasswordReminderLineEdit, &QLineEdit::textEdited, this, &ChangePasswordDialog::ValidateInput);
    connect(m_pButtonBox, &QDialogButtonBox::accepted, this, &ChangePasswordDialog::accept);
    connect(m_pButtonBox, &QDialogButtonBox::rejected, this, &ChangePasswordDialog::reject);

    // With every field empty this sets the info text to the request for the old password and
    // disables OK.
    ValidateInput();
}

ChangePasswordDialog::~ChangePasswordDialog()
{
    // Only the three password fields are handed over; the reminder field is not among them.
    OverwritePasswordFields({m_pOldPasswordLineEdit, m_pNewPasswordLineEdit, m_pConfirmNewPasswordLineEdit});
}

void ChangePasswordDialog::SetTexts()
{
    m_pChangePasswordGroupBox->setTitle(Translate(QT_TRANSLATE_NOOP("MainPrj", "Change Password")));
    m_pOldPasswordLabel->setText(Translate(QT_TRANSLATE_NOOP("MainPrj", "Old Password:")));
    m_pNewPasswordLabel->setText(Translate(QT_TRANSLATE_NOOP("MainPrj", "New Password:")));
    m_pConfirmNewPasswordLabel->setText(Translate(QT_TRANSLATE_NOOP("MainPrj", "Confirm New Password:")));
    m_pNewPasswordReminderLabel->setText(Translate(QT_TRANSLATE_NOOP("MainPrj", "New Password Reminder:")));
    m_pPasswordInfoGroupBox->setTitle(Translate(QT_TRANSLATE_NOOP("MainPrj", "Password Info")));
    adjustSize();
}

// Builds one message for the info label and returns whether OK may be pressed. The old password is
// only checked for being non-empty and at most MaximumPasswordLength characters; whether it is
// correct is decided on OK.
bool ChangePasswordDialog::ValidateInput()
{
    QString message;
    bool oldAcceptable = false;
    {
        // The copy lives only inside this block, so it is destroyed before the new-password checks
        // run.
        const PasswordCopy oldPassword(m_pOldPasswordLineEdit);
        if (oldPassword.Text().isEmpty()) {
            message = Translate(QT_TRANSLATE_NOOP("MainPrj", "Please enter your old password."));
        } else if (oldPassword.Text().size() > MaximumPasswordLength) {
            message = FormatCount(
                Translate(QT_TRANSLATE_NOOP(
                    "MainPrj", "Your old password is too long.\nThe password must have at most %d characters.")),
                MaximumPasswordLength);
        } else {
            oldAcceptable = true;
        }
    }
    // The && short-circuits: ValidateNewPassword runs only when the old password passes, so
    // otherwise the message stays the old-password one.
    const bool result = oldAcceptable
        && ValidateNewPassword(m_pNewPasswordLineEdit, m_pConfirmNewPasswordLineEdit, m_pNewPasswordReminderLineEdit,
                               Translate(QT_TRANSLATE_NOOP("MainPrj", "Ready to proceed! Click <OK> when ready.")),
                               message);

    m_pPasswordInfoLabel->setText(message);
    m_pButtonBox->button(QDialogButtonBox::Ok)->setEnabled(result);
    return result;
}

// Checks again before anything is changed. When the change fails, the dialog stays open and the
// label and OK button are refreshed.
void ChangePasswordDialog::accept()
{
    if (!ValidateInput())
        return;
    if (ApplyPasswordChange())
        QDialog::accept();
    else
        ValidateInput();
}

// Returns true once the block on the device needs the new password, even if the save or the
// reminder reported a failure, so the dialog closes. False means the device and the block in
// memory still open with the old password.
bool ChangePasswordDialog::ApplyPasswordChange()
{
    if (!ValidateInput())
        return false;

    Application* app = Application::Instance();
    crypt::SecurityParameters& security = app->GetSecurityParameters();
    ApplicationPropertyBag& bag = app->GetPropertyBag();

    PasswordCopy oldPassword(m_pOldPasswordLineEdit);
    // The check uses the unlocked block in memory; a wrong old password writes nothing.
    if (!security.VerifyPassword(oldPassword.Bytes(), oldPassword.ByteCount())) {
        oldPassword.Overwrite();
        MessageBox::ShowCritical(this, ErrorTitle(),
                                 Translate(QT_TRANSLATE_NOOP("MainPrj",
                                                             "Old password is incorrect.\nPasswords are case "
                                                             "sensitive, please make sure Caps Lock is off and "
                                                             "try again.")),
                                 QMessageBox::Ok, QMessageBox::NoButton);
        return false;
    }

    PasswordCopy newPassword(m_pNewPasswordLineEdit);
    HRESULT r = security.ChangePassword(newPassword.Bytes(), newPassword.ByteCount());
    // written starts false, so a failed ChangePassword, which skips Save, takes the rollback path
    // below just as a save that never reached the file does.
    bool written = false;
    HRESULT saved = E_CRYPT_SAVE_PARAMETERS_FAILED;
    if (SUCCEEDED(r))
        saved = security.Save(&written);
    if (!written) {
        // The device still opens with the old password; so must the block in memory, or a retry of this dialog
        // would refuse the old password and a later save would store a password the user was told was not set.
        security.ChangePassword(oldPassword.Bytes(), oldPassword.ByteCount());
        oldPassword.Overwrite();
        newPassword.Overwrite();
        // A failed ChangePassword shows its own status. Otherwise the save failed, and the generic
        // save-failure status is shown instead of saved.
        QString text = util::ErrorText(FAILED(r) ? r : E_CRYPT_SAVE_PARAMETERS_FAILED);
        // A save writes a whole new security file beside the old one: a stick without that room is told so.
        const QString room = SUCCEEDED(r) ? app->SecurityFileRoomText(Application::AfterFreeing::TryAgain) : QString();
        // room is empty when ChangePassword itself failed, and may also come back empty; in both
        // cases no second paragraph is added.
        if (!room.isEmpty())
            text += QStringLiteral("\n\n") + room;
        MessageBox::ShowCritical(this, ErrorTitle(), text, QMessageBox::Ok, QMessageBox::NoButton);
        return false;
    }
    oldPassword.Overwrite();
    newPassword.Overwrite();

    // The reminder follows the block it belongs to: an interruption between the two leaves the new password with
    // the old reminder, never the old password with a reminder of the new one.
    const QString reminder = m_pNewPasswordReminderLineEdit->text();
    // The reminder is stored as UTF-16 code units, so the byte length is twice the character
    // count: a 10-character reminder is written as 20 bytes.
    const HRESULT reminderSaved = bag.WriteProperty(ApplicationPropertyBag::PasswordReminder,
                                                    static_cast<std::uint32_t>(reminder.size() * 2), reminder.utf16());
    if (FAILED(reminderSaved))
        bag.ClearProperty(ApplicationPropertyBag::PasswordReminder); // the old one hints at a password gone

    // From here on the device opens only with the new password: the dialog closes whatever else went wrong.
    if (FAILED(saved)) {
        // written is true here, so a failed save means the file already holds the new block but
        // the device did not confirm the last flush.
        MessageBox::ShowWarning(this, Translate(QT_TRANSLATE_NOOP("MainPrj", "Attention!")),
                                Translate(QT_TRANSLATE_NOOP("MainPrj",
                                                            "The password was changed. Use the new password from "
                                                            "now on.\nThe device did not confirm that it has stored "
                                                            "the change.")),
                                QMessageBox::Ok, QMessageBox::NoButton);
        return true;
    }
    if (FAILED(reminderSaved)) {
        // Reached only when the block was confirmed; the reminder failure is reported with its own
        // status text.
        MessageBox::ShowWarning(this, Translate(QT_TRANSLATE_NOOP("MainPrj", "Attention!")),
                                Translate(QT_TRANSLATE_NOOP("MainPrj",
                                                            "The password was changed, but the new password "
                                                            "reminder could not be saved:\n%1"))
                                    .arg(util::ErrorText(reminderSaved)),
                                QMessageBox::Ok, QMessageBox::NoButton);
        return true;
    }
    const QString done = Translate(QT_TRANSLATE_NOOP("MainPrj", "Password successfully changed."));
    // The same text serves as title and message.
    MessageBox::ShowInformation(this, done, done, QMessageBox::Ok, QMessageBox::NoButton);
    return true;
}

void ChangePasswordDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi puts back the texts from the form, so SetTexts must follow to restore the
        // translated labels and resize.
        retranslateUi(this);
        SetTexts();
    }
}

} // namespace vora::vaultora

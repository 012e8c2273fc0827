#include "dialogs/ChangePasswordDialog.h"

#include "app/Application.h"
#include "app/MessageBox.h"
#include "app/Translate.h"
#include "crypt/ApplicationPropertyBag.h"
#include "crypt/SecurityParameters.h"
#include "dialogs/CapsLockLabel.h"
#include "dialogs/SetupPasswordWizardPage.h"
#include "util/StatusCodes.h"
#include "util/StyleSheets.h"

#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>

#include <array>
#include <cstdint>

namespace vora::vaultora {

namespace {

QString ErrorTitle()
{
    return Translate(QT_TRANSLATE_NOOP("MainPrj", "Error"));
}

const std::uint8_t* Bytes(const QString& text)
{
    return reinterpret_cast<const std::uint8_t*>(text.utf16());
}

std::uint32_t ByteCount(const QString& text)
{
    return static_cast<std::uint32_t>(text.size() * 2);
}

void Overwrite(QString& text)
{
    text.fill(QLatin1Char('0'));
}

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
    m_pPasswordInfoLabel->clear();
    m_pNewPasswordReminderLineEdit->setMaxLength(SetupPasswordWizardPage::MaximumReminderLength);
    m_pCapsLockLabel->SetTexts(kCapsLockTexts);
    SetTexts();

    connect(m_pOldPasswordLineEdit, &QLineEdit::textEdited, this, &ChangePasswordDialog::ValidateInput);
    connect(m_pNewPasswordLineEdit, &QLineEdit::textEdited, this, &ChangePasswordDialog::ValidateInput);
    connect(m_pConfirmNewPasswordLineEdit, &QLineEdit::textEdited, this, &ChangePasswordDialog::ValidateInput);
    connect(m_pNewPasswordReminderLineEdit, &QLineEdit::textEdited, this, &ChangePasswordDialog::ValidateInput);
    connect(m_pButtonBox, &QDialogButtonBox::accepted, this, &ChangePasswordDialog::accept);
    connect(m_pButtonBox, &QDialogButtonBox::rejected, this, &ChangePasswordDialog::reject);
    Application* app = Application::Instance();
    connect(app, &Application::ApplicationAvailableWindowBoundsChanged, this,
            &ChangePasswordDialog::OnApplicationAvailableWindowBoundsChanged);
    connect(app, &Application::ApplicationShown, this, &ChangePasswordDialog::OnApplicationShown);
    connect(app, &Application::ApplicationActivated, this, &ChangePasswordDialog::OnApplicationActivated);
    connect(app, &Application::WindowActivated, this, &ChangePasswordDialog::OnWindowActivated);

    ValidateInput();
    UpdateCapsLockLabel();
}

ChangePasswordDialog::~ChangePasswordDialog()
{
    const QString zeros(MaximumPasswordLength, QLatin1Char('0'));
    m_pOldPasswordLineEdit->setText(zeros);
    m_pNewPasswordLineEdit->setText(zeros);
    m_pConfirmNewPasswordLineEdit->setText(zeros);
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

bool ChangePasswordDialog::ValidatePassword(const QString& password, QString& message)
{
    return SetupPasswordWizardPage::ValidatePassword(password, message);
}

bool ChangePasswordDialog::ValidateInput()
{
    QString message;
    bool result = false;

    QString oldPassword = m_pOldPasswordLineEdit->text();
    bool oldAcceptable = false;
    if (oldPassword.isEmpty()) {
        message = Translate(QT_TRANSLATE_NOOP("MainPrj", "Please enter your old password."));
    } else if (oldPassword.size() > MaximumPasswordLength) {
        message = FormatCount(
            Translate(QT_TRANSLATE_NOOP(
                "MainPrj", "Your old password is too long.\nThe password must have at most %d characters.")),
            MaximumPasswordLength);
    } else {
        oldAcceptable = true;
    }
    Overwrite(oldPassword);

    if (oldAcceptable) {
        QString password = m_pNewPasswordLineEdit->text();
        if (password.isEmpty()) {
            message = FormatCount(
                Translate(QT_TRANSLATE_NOOP("MainPrj",
                                            "Please enter a new password.\nThe password must have at least %d "
                                            "characters.\nIt is recommended that you incorporate letters, "
                                            "numbers and symbols for maximum security.")),
                MinimumPasswordLength);
        } else if (ValidatePassword(password, message)) {
            QString confirmation = m_pConfirmNewPasswordLineEdit->text();
            if (confirmation.isEmpty()) {
                message = Translate(QT_TRANSLATE_NOOP(
                    "MainPrj", "Confirmation Password is empty.\nPlease reenter your password to confirm."));
            } else if (confirmation == password) {
                message = Translate(QT_TRANSLATE_NOOP("MainPrj", "Ready to proceed! Click <OK> when ready."));
                result = true;
            } else {
                message = Translate(
                    QT_TRANSLATE_NOOP("MainPrj", "Confirmation Password does not match. Please retype it."));
            }
            Overwrite(confirmation);
            if (result && !SetupPasswordWizardPage::ValidateReminder(m_pNewPasswordReminderLineEdit, password, message))
                result = false;
        }
        Overwrite(password);
    }

    m_pPasswordInfoLabel->setText(message);
    m_pButtonBox->button(QDialogButtonBox::Ok)->setEnabled(result);
    return result;
}

void ChangePasswordDialog::accept()
{
    if (!ValidateInput())
        return;
    if (ApplyPasswordChange())
        QDialog::accept();
    else
        ValidateInput();
}

bool ChangePasswordDialog::ApplyPasswordChange()
{
    if (!ValidateInput())
        return false;

    Application* app = Application::Instance();
    crypt::SecurityParameters& security = app->GetSecurityParameters();
    ApplicationPropertyBag& bag = app->GetPropertyBag();

    QString oldPassword = m_pOldPasswordLineEdit->text();
    oldPassword.detach();
    if (!security.VerifyPassword(Bytes(oldPassword), ByteCount(oldPassword))) {
        Overwrite(oldPassword);
        MessageBox::ShowCritical(this, ErrorTitle(),
                                 Translate(QT_TRANSLATE_NOOP("MainPrj",
                                                             "Old password is incorrect.\nPasswords are case "
                                                             "sensitive, please make sure Caps Lock is off and "
                                                             "try again.")),
                                 QMessageBox::Ok, QMessageBox::NoButton);
        return false;
    }

    // The reminder that belongs to the old password, put back if the new password does not reach the device.
    std::array<std::uint8_t, ApplicationPropertyBag::DefaultRecordSize> previousReminder {};
    std::uint32_t previousReminderLength = previousReminder.size();
    const HRESULT previousReminderRead
        = bag.ReadProperty(ApplicationPropertyBag::PasswordReminder, &previousReminderLength, previousReminder.data());

    QString newPassword = m_pNewPasswordLineEdit->text();
    newPassword.detach();
    HRESULT r = security.ChangePassword(Bytes(newPassword), ByteCount(newPassword));
    bool saved = false;
    if (SUCCEEDED(r)) {
        const QString reminder = m_pNewPasswordReminderLineEdit->text();
        r = bag.WriteProperty(ApplicationPropertyBag::PasswordReminder, ByteCount(reminder), reminder.utf16());
        if (SUCCEEDED(r))
            saved = app->SaveSecurityParameters();
    }

    if (!saved) {
        // The device still opens with the old password; so must the block in memory, or a retry of this dialog
        // would refuse the old password and a later save would store a password the user was told was not set.
        security.ChangePassword(Bytes(oldPassword), ByteCount(oldPassword));
        if (SUCCEEDED(r)) {
            if (SUCCEEDED(previousReminderRead))
                bag.WriteProperty(ApplicationPropertyBag::PasswordReminder, previousReminderLength,
                                  previousReminder.data());
            else
                bag.ClearProperty(ApplicationPropertyBag::PasswordReminder);
        }
    }
    Overwrite(oldPassword);
    Overwrite(newPassword);

    if (FAILED(r)) {
        MessageBox::ShowCritical(this, ErrorTitle(), util::ErrorText(r), QMessageBox::Ok, QMessageBox::NoButton);
        return false;
    }
    if (!saved) {
        MessageBox::ShowCritical(this, ErrorTitle(), util::ErrorText(E_CRYPT_SAVE_PARAMETERS_FAILED), QMessageBox::Ok,
                                 QMessageBox::NoButton);
        return false;
    }
    const QString done = Translate(QT_TRANSLATE_NOOP("MainPrj", "Password successfully changed."));
    // The program's name as the title: the message itself would be cut there.
    MessageBox::ShowInformation(this, QStringLiteral("Vaultora"), done, QMessageBox::Ok, QMessageBox::NoButton);
    return true;
}

void ChangePasswordDialog::UpdateCapsLockLabel()
{
    m_pCapsLockLabel->Refresh();
}

void ChangePasswordDialog::keyPressEvent(QKeyEvent* event)
{
    QDialog::keyPressEvent(event);
    if (event->key() == Qt::Key_CapsLock)
        UpdateCapsLockLabel();
}

void ChangePasswordDialog::keyReleaseEvent(QKeyEvent* event)
{
    QDialog::keyReleaseEvent(event);
    if (event->key() == Qt::Key_CapsLock)
        UpdateCapsLockLabel();
}

void ChangePasswordDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    UpdateCapsLockLabel();
}

void ChangePasswordDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    switch (event->type()) {
    case QEvent::LanguageChange:
        retranslateUi(this);
        SetTexts();
        UpdateCapsLockLabel();
        break;
    case QEvent::WindowActivate:
    case QEvent::ApplicationActivate:
        UpdateCapsLockLabel();
        break;
    default:
        break;
    }
}

void ChangePasswordDialog::OnApplicationAvailableWindowBoundsChanged()
{
    UpdateCapsLockLabel();
}

void ChangePasswordDialog::OnApplicationShown()
{
    UpdateCapsLockLabel();
}

void ChangePasswordDialog::OnApplicationActivated()
{
    UpdateCapsLockLabel();
}

void ChangePasswordDialog::OnWindowActivated()
{
    UpdateCapsLockLabel();
}

} // namespace vora::vaultora

#include "dialogs/SetupPasswordWizardPage.h"

#include "app/Application.h"
#include "app/Translate.h"
#include "dialogs/CapsLockLabel.h"
#include "dialogs/SetupWizardPageIds.h"
#include "util/StyleSheets.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

namespace vora::vaultora {

namespace {

constexpr CapsLockTexts kCapsLockTexts {"vora::vaultora::SetupPasswordWizardPage",
                                        QT_TRANSLATE_NOOP("vora::vaultora::SetupPasswordWizardPage", "Caps Lock: "),
                                        QT_TRANSLATE_NOOP("vora::vaultora::SetupPasswordWizardPage", "ON"),
                                        QT_TRANSLATE_NOOP("vora::vaultora::SetupPasswordWizardPage", "OFF")};

} // namespace

QString FormatCount(QString text, int number)
{
    const qsizetype at = text.indexOf(QLatin1String("%d"));
    if (at < 0)
        return text;
    text.replace(at, 2, QStringLiteral("%1"));
    return text.arg(number);
}

SetupPasswordWizardPage::SetupPasswordWizardPage(QWidget* parent)
    : QWizardPage(parent)
{
    setupUi(this);
    util::ApplyWidgetStyleSheet(this, QStringLiteral(":/StyleSheets/SetupPasswordWizardPage.qss"), false);
    m_pPasswordInfoLabel->clear();
    m_pPasswordReminderLineEdit->setMaxLength(MaximumReminderLength);
    m_pCapsLockLabel->SetTexts(kCapsLockTexts);
    SetTexts();
    ValidateInput();

    connect(m_pPasswordLineEdit, &QLineEdit::textEdited, this, &QWizardPage::completeChanged);
    connect(m_pConfirmPasswordLineEdit, &QLineEdit::textEdited, this, &QWizardPage::completeChanged);
    connect(m_pPasswordReminderLineEdit, &QLineEdit::textChanged, this, &QWizardPage::completeChanged);
    Application* app = Application::Instance();
    connect(app, &Application::ApplicationAvailableWindowBoundsChanged, this,
            &SetupPasswordWizardPage::OnApplicationAvailableWindowBoundsChanged);
    connect(app, &Application::ApplicationShown, this, &SetupPasswordWizardPage::OnApplicationShown);
    connect(app, &Application::ApplicationActivated, this, &SetupPasswordWizardPage::OnApplicationActivated);
    connect(app, &Application::WindowActivated, this, &SetupPasswordWizardPage::OnWindowActivated);
    UpdateCapsLockLabel();
}

SetupPasswordWizardPage::~SetupPasswordWizardPage()
{
    const QString zeros(MaximumPasswordLength, QLatin1Char('0'));
    m_pPasswordLineEdit->setText(zeros);
    m_pConfirmPasswordLineEdit->setText(zeros);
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

bool SetupPasswordWizardPage::ValidatePassword(const QString& password, QString& message)
{
    message.clear();
    const qsizetype n = password.size();
    if (n >= 1 && n < MinimumPasswordLength) {
        message
            = FormatCount(Translate(QT_TRANSLATE_NOOP(
                              "MainPrj", "The password is too short.\nThe password must have at least %d characters.")),
                          MinimumPasswordLength);
        return false;
    }
    if (n > MaximumPasswordLength) {
        message
            = FormatCount(Translate(QT_TRANSLATE_NOOP(
                              "MainPrj", "The password is too long.\nThe password must have at most %d characters.")),
                          MaximumPasswordLength);
        return false;
    }
    // An empty password is refused as well; callers test for it first and show their own text.
    return n > 0;
}

bool SetupPasswordWizardPage::ValidateReminder(const QLineEdit* reminderField, const QString& password,
                                               QString& message)
{
    QString reminder = reminderField->text();
    const bool acceptable = reminder != password;
    if (!acceptable)
        message = QCoreApplication::translate("vora::vaultora::ChangePasswordDialog",
                                              "The password reminder can not be the same as the password!");
    reminder.fill(QLatin1Char('0'));
    return acceptable;
}

bool SetupPasswordWizardPage::ValidateInput()
{
    QString message;
    bool result = false;
    QString password = m_pPasswordLineEdit->text();
    if (password.isEmpty()) {
        message = FormatCount(
            Translate(QT_TRANSLATE_NOOP("MainPrj",
                                        "Please enter a new password.\nThe password must have at least %d "
                                        "characters.\nIt is recommended that you incorporate letters, "
                                        "numbers and symbols for maximum security.")),
            MinimumPasswordLength);
    } else if (ValidatePassword(password, message)) {
        QString confirmation = m_pConfirmPasswordLineEdit->text();
        if (confirmation.isEmpty()) {
            message = Translate(QT_TRANSLATE_NOOP(
                "MainPrj", "Confirmation Password is empty.\nPlease reenter your password to confirm."));
        } else if (confirmation == password) {
            message = Translate(QT_TRANSLATE_NOOP("MainPrj", "Please click <Next> to continue"));
            result = ValidateReminder(m_pPasswordReminderLineEdit, password, message);
        } else {
            message
                = Translate(QT_TRANSLATE_NOOP("MainPrj", "Confirmation Password does not match. Please retype it."));
        }
        confirmation.fill(QLatin1Char('0'));
    }
    password.fill(QLatin1Char('0'));
    m_pPasswordInfoLabel->setText(message);
    return result;
}

void SetupPasswordWizardPage::UpdateCapsLockLabel()
{
    m_pCapsLockLabel->Refresh();
}

void SetupPasswordWizardPage::keyPressEvent(QKeyEvent* event)
{
    QWizardPage::keyPressEvent(event);
    if (event->key() == Qt::Key_CapsLock)
        UpdateCapsLockLabel();
}

void SetupPasswordWizardPage::keyReleaseEvent(QKeyEvent* event)
{
    QWizardPage::keyReleaseEvent(event);
    if (event->key() == Qt::Key_CapsLock)
        UpdateCapsLockLabel();
}

void SetupPasswordWizardPage::showEvent(QShowEvent* event)
{
    QWizardPage::showEvent(event);
    UpdateCapsLockLabel();
}

void SetupPasswordWizardPage::changeEvent(QEvent* event)
{
    QWizardPage::changeEvent(event);
    switch (event->type()) {
    case QEvent::LanguageChange:
        retranslateUi(this);
        SetTexts();
        ValidateInput();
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

bool SetupPasswordWizardPage::isComplete() const
{
    // Checking also refreshes the information label, which is what the user reads while typing.
    return const_cast<SetupPasswordWizardPage*>(this)->ValidateInput();
}

int SetupPasswordWizardPage::nextId() const
{
    return SetupWizardPageId::Finalize;
}

void SetupPasswordWizardPage::OnApplicationAvailableWindowBoundsChanged()
{
    UpdateCapsLockLabel();
}

void SetupPasswordWizardPage::OnApplicationShown()
{
    UpdateCapsLockLabel();
}

void SetupPasswordWizardPage::OnApplicationActivated()
{
    UpdateCapsLockLabel();
}

void SetupPasswordWizardPage::OnWindowActivated()
{
    UpdateCapsLockLabel();
}

} // namespace vora::vaultora

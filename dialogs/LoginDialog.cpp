/*
 * Asks for the device password and keeps the count of failed attempts in the property bag. Login
 * raises the stored count before the password is checked and resets it only on success; it warns
 * at WarningFailedLoginCount and wipes the device at WipeFailedLoginCount. ShowFirstTime loads
 * that count into m_failedLoginCount and rejects the dialog if it cannot. accept and reject also
 * write the closed-properly flag. The reminder link and the factory-reset button show the stored
 * reminder or erase everything.
 */
#include "dialogs/LoginDialog.h"

#include "app/Application.h"
#include "app/MessageBox.h"
#include "app/Translate.h"
#include "crypt/ApplicationPropertyBag.h"
#include "crypt/SecurityParameters.h"
#include "dialogs/CapsLockLabel.h"
#include "util/StatusCodes.h"
#include "util/StyleSheets.h"

#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QSplashScreen>

#include <array>
#include <cstdint>

namespace vora::vaultora {

namespace {

QString ErrorTitle()
{
    return Translate(QT_TRANSLATE_NOOP("MainPrj", "Error"));
}

// After a successful unlock, a master key of any other size rejects the dialog instead of logging
// in.
constexpr int kMasterKeySize = 32;

// The caption is null because the dialog's own label shows it; that label is made the indicator's
// companion below.
constexpr CapsLockTexts kCapsLockTexts {"vora::vaultora::LoginDialog", nullptr,
                                        QT_TRANSLATE_NOOP("vora::vaultora::LoginDialog", "ON"),
                                        QT_TRANSLATE_NOOP("vora::vaultora::LoginDialog", "OFF")};

} // namespace

LoginDialog::LoginDialog(QSplashScreen* splash, QWidget* parent)
    : QDialog(parent, Qt::WindowFlags())
    , m_pSplashScreen(splash)
{
    setupUi(this);
    setWindowIcon(QIcon());
    util::ApplyWidgetStyleSheet(this, QStringLiteral(":/StyleSheets/LoginDialog.qss"), false);
    m_pBackgroundImageLabel->setPixmap(QPixmap(QStringLiteral(":/Images/LoginDialogBackgroundImage.png")));
    m_pPasswordReminderLabel->clear();
    m_pCapsLockStatusLabel->SetTexts(kCapsLockTexts);
    // The caption label is hidden together with the indicator where the Caps Lock state cannot be
    // known.
    m_pCapsLockStatusLabel->SetCompanion(label);
    RetranslateTexts();

    connect(m_pButtonBox, &QDialogButtonBox::rejected, this, &LoginDialog::reject);
    connect(m_pButtonBox, &QDialogButtonBox::accepted, this, &LoginDialog::Login);
    connect(m_pPasswordReminderLinkLabel, &QLabel::linkActivated, this, &LoginDialog::LoadPasswordReminder);
    connect(m_pResetToFactoryDefaultPushButton, &QPushButton::clicked, this, &LoginDialog::ResetToFactoryDefault);
}

LoginDialog::~LoginDialog()
{
    OverwritePasswordFields({m_pPasswordLineEdit});
}

void LoginDialog::RetranslateTexts()
{
    setWindowTitle(Translate(QT_TRANSLATE_NOOP("MainPrj", "Login")));
    m_pPasswordLabel->setText(Translate(QT_TRANSLATE_NOOP("MainPrj", "Password:")));
    m_pResetToFactoryDefaultLabel->setText(
        Translate(QT_TRANSLATE_NOOP("MainPrj",
                                    "Forgot your password? You can reset the device to factory default. "
                                    "All data from the device will be lost.")));
    RetranslateButtons();
    m_pResetToFactoryDefaultPushButton->setText(Translate(QT_TRANSLATE_NOOP("MainPrj", "&Reset to factory default")));
    // The href is never followed: linkActivated only triggers LoadPasswordReminder. A field width
    // of 0 adds no padding to %1.
    m_pPasswordReminderLinkLabel->setText(
        Translate(QT_TRANSLATE_NOOP("MainPrj", "<a href=dummy_url>%1</a>"))
            .arg(Translate(QT_TRANSLATE_NOOP("MainPrj", "Password Reminder")), 0, QLatin1Char(' ')));
    adjustSize();
}

void LoginDialog::RetranslateButtons()
{
    m_pButtonBox->button(QDialogButtonBox::Ok)->setText(Translate(QT_TRANSLATE_NOOP("MainPrj", "&Login")));
    m_pButtonBox->button(QDialogButtonBox::Cancel)->setText(Translate(QT_TRANSLATE_NOOP("MainPrj", "&Cancel")));
}

// A count that was never set is taken as zero and stored at once. Any other read or write failure
// is shown and returns false, leaving m_failedLoginCount unchanged.
bool LoginDialog::LoadFailedLoginCount()
{
    ApplicationPropertyBag& bag = Application::Instance()->GetPropertyBag();
    int count = 0;
    HRESULT hr = bag.ReadIntProperty(ApplicationPropertyBag::FailedLoginCount, &count);
    if (hr == E_PROPERTY_NOT_SET) {
        count = 0;
        hr = bag.WriteIntProperty(ApplicationPropertyBag::FailedLoginCount, 0);
    }
    if (FAILED(hr)) {
        MessageBox::ShowCritical(this, ErrorTitle(), util::ErrorText(hr), QMessageBox::Ok, QMessageBox::NoButton);
        return false;
    }
    m_failedLoginCount = count;
    return true;
}

// m_failedLoginCount has already been changed in memory when this write fails; each caller decides
// what the false result means.
bool LoginDialog::SaveFailedLoginCount()
{
    const HRESULT hr = Application::Instance()->GetPropertyBag().WriteIntProperty(
        ApplicationPropertyBag::FailedLoginCount, m_failedLoginCount);
    if (FAILED(hr)) {
        MessageBox::ShowCritical(this, ErrorTitle(), util::ErrorText(hr), QMessageBox::Ok, QMessageBox::NoButton);
        return false;
    }
    return true;
}

bool LoginDialog::ResetFailedLoginCount()
{
    m_failedLoginCount = 0;
    return SaveFailedLoginCount();
}

bool LoginDialog::IncrementFailedLoginCount()
{
    ++m_failedLoginCount;
    return SaveFailedLoginCount();
}

// notErased collects what WipeDevice could not remove. The message is one of three: the erase
// failed, everything was erased, or it was erased with leftovers, and NotErasedText of the list is
// appended in each case.
void LoginDialog::WipeAfterTooManyFailures()
{
    QStringList notErased;
    const bool erased = Application::Instance()->WipeDevice(this, true, &notErased);
    QString text;
    if (!erased)
        text = Translate(QT_TRANSLATE_NOOP("MainPrj", "Failed to erase security info. Please restart and try again."));
    else if (notErased.isEmpty())
        text = Translate(QT_TRANSLATE_NOOP("MainPrj",
                                           "The allotted number of password retries has "
                                           "been exceeded!\nYour data and password have "
                                           "all been deleted."));
    else
        text = Translate(QT_TRANSLATE_NOOP("MainPrj",
                                           "The allotted number of password retries has been exceeded!\nYour "
                                           "password has been deleted, but not all of your data could be removed "
                                           "from the device."));
    MessageBox::ShowCritical(this, ErrorTitle(), text + Application::NotErasedText(notErased), QMessageBox::Ok,
                             QMessageBox::NoButton);
}

// Example with N for WipeFailedLoginCount: the Nth wrong password wipes the device at the end of
// this method. A stored count already at N from an interrupted run becomes N+1 here and wipes
// before any password is read.
void LoginDialog::Login()
{
    // The attempt is on record before the password is looked at, so killing the program cannot undo it.
    if (!IncrementFailedLoginCount()) {
        // If the attempt cannot be stored, no password is tried.
        reject();
        return;
    }
    if (m_failedLoginCount > WipeFailedLoginCount) {
        WipeAfterTooManyFailures();
        reject();
        return;
    }

    PasswordCopy password(m_pPasswordLineEdit);
    const qsizetype n = password.Text().size();
    // A too-short password still costs an attempt, since the count was raised above. One longer
    // than MaximumPasswordLength shows no message at all but also counts.
    if (n < m_minimumPasswordLength) {
        MessageBox::ShowCritical(this, ErrorTitle(), PasswordTooShortMessage(m_minimumPasswordLength), QMessageBox::Ok,
                                 QMessageBox::NoButton);
    } else if (n <= MaximumPasswordLength) {
        crypt::SecurityParameters& security = Application::Instance()->GetSecurityParameters();
        // Login reads the record from the stream before unlocking, so read errors arrive here as
        // statuses other than a bad password.
        const HRESULT hr = security.Login(password.Bytes(), password.ByteCount());
        if (SUCCEEDED(hr)) {
            password.Overwrite();
            if (security.GetMasterKeySize() == kMasterKeySize) {
                // The result is ignored: a failed reset shows its message and the login still goes
                // ahead.
                ResetFailedLoginCount();
                m_loggedIn = true;
                accept();
            } else {
                reject();
            }
            return;
        }
        // Only E_CRYPT_BAD_PASSWORD gets the Caps Lock hint; other statuses show their system
        // text.
        const QString text = hr == E_CRYPT_BAD_PASSWORD
            ? Translate(QT_TRANSLATE_NOOP("MainPrj",
                                          "Your password is incorrect.\nPasswords are case sensitive, "
                                          "please make sure Caps Lock is off and try again."))
            : util::ErrorText(hr);
        MessageBox::ShowCritical(this, ErrorTitle(), text, QMessageBox::Ok, QMessageBox::NoButton);
    }

    password.Overwrite();
    // Checked after this attempt's own message, so the warning comes as a second box.
    if (m_failedLoginCount == WarningFailedLoginCount) {
        MessageBox::ShowCritical(this, ErrorTitle(),
                                 Translate(QT_TRANSLATE_NOOP("MainPrj",
                                                             "Beware! You have almost exceeded the allotted "
                                                             "number of password retries.\nOne more "
                                                             "incorrect retry and all of your data will be "
                                                             "wiped!")),
                                 QMessageBox::Ok, QMessageBox::NoButton);
    } else if (m_failedLoginCount == WipeFailedLoginCount) {
        WipeAfterTooManyFailures();
        reject();
        return;
    }
    // Typing again replaces the failed password instead of adding to it, which would fail for sure and count
    // towards the wipe.
    m_pPasswordLineEdit->selectAll();
    m_pPasswordLineEdit->setFocus(Qt::OtherFocusReason);
}

void LoginDialog::LoadPasswordReminder()
{
    // 512 bytes hold at most 256 UTF-16 units. length goes in as the capacity and comes back as a
    // byte count, halved for characters: 20 bytes give 10 characters.
    std::array<std::uint8_t, 512> buffer {};
    std::uint32_t length = buffer.size();
    const HRESULT hr = Application::Instance()->GetPropertyBag().ReadProperty(ApplicationPropertyBag::PasswordReminder,
                                                                              &length, buffer.data());
    // A missing or unreadable reminder shows nothing and leaves the link enabled.
    if (FAILED(hr))
        return;
    m_pPasswordReminderLabel->setText(
        QString(reinterpret_cast<const QChar*>(buffer.data()), static_cast<qsizetype>(length / 2)));
    m_pPasswordReminderLinkLabel->setEnabled(false);
    // A long reminder wraps in its column; the dialog grows downwards to show all of it, once the layout has
    // taken in the label's new height.
    layout()->activate();
    adjustSize();
}

void LoginDialog::ResetToFactoryDefault()
{
    // Yes erases everything, so Enter must not mean Yes.
    const int answer = MessageBox::ShowWarning(
        this, Translate(QT_TRANSLATE_NOOP("MainPrj", "Attention!")),
        Translate(QT_TRANSLATE_NOOP("MainPrj",
                                    "All data and password information will be permanently erased!\nAre "
                                    "you sure you want to reset the device to factory default?")),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;

    Application* app = Application::Instance();
    QStringList notErased;
    const bool erased = app->WipeDevice(this, false, &notErased);
    app->ShowFactoryResetOutcome(this, erased, notErased);
    // The dialog closes whatever the erase achieved; ShowFactoryResetOutcome has already reported
    // it.
    reject();
}

void LoginDialog::accept()
{
    // A successful login writes false for the closed-properly flag before the dialog closes.
    Application::Instance()->WriteClosedProperly(false, true);
    QDialog::accept();
}

void LoginDialog::reject()
{
    // Leaves the closed-properly flag as it was before this run.
    Application* app = Application::Instance();
    // A flag that was false before this run is not written again.
    if (app->WasClosedProperly())
        app->WriteClosedProperly(true, true);
    QDialog::reject();
}

void LoginDialog::ShowFirstTime()
{
    Application::Instance()->setActivationWindow(this, true);
    if (m_pSplashScreen) {
        // processEvents lets the splash paint before the dialog appears; finish then closes the
        // splash once this dialog is shown.
        m_pSplashScreen->show();
        QCoreApplication::processEvents();
    }
    show();
    if (m_pSplashScreen) {
        m_pSplashScreen->finish(this);
        m_pSplashScreen->clearMessage();
    }
    // A failure here closes the dialog before any password can be tried.
    if (!LoadFailedLoginCount())
        reject();
}

bool LoginDialog::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    // The button box gives its standard buttons the toolkit's texts back when the language change reaches it,
    // which is after changeEvent has run: name them again once the children have had the event.
    if (event->type() == QEvent::LanguageChange) {
        RetranslateButtons();
        // Resized again, because the restored button texts may differ in width.
        adjustSize();
    }
    return handled;
}

void LoginDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // The indicator then shows the state again in the new language, by itself.
        label->setText(QCoreApplication::translate("LoginDialog", "Caps Lock:", nullptr));
        m_pCapsLockStatusLabel->setText(QCoreApplication::translate("LoginDialog", "OFF", nullptr));
        // RetranslateTexts follows, so the window title, labels and buttons replace the form's
        // texts and the dialog is resized.
        RetranslateTexts();
    }
}

} // namespace vora::vaultora

/*
 * Drives the setup wizard, its licence dialog and the login dialog through Qt Test on a scratch
 * device, checking the password page's verdicts, what Finish stores and how each failure is
 * reported. Every test starts from init, which deletes the device's settings and security files
 * and opens a fresh SecurityFile that m_file holds until cleanup. RunToFinish walks the welcome,
 * licence and password pages and presses Finish. BoxResponder or BoxAnswerer catches message boxes
 * so that nothing waits on a user. Tests that switch the language restore en_US through scope
 * guards, so later tests compare English texts.
 */
#include "DialogTestMain.h"
#include "DialogTestSupport.h"
#include "support/BoxAnswerer.h"
#include "support/DesktopHandlers.h"
#include "support/RecordingSteps.h"
#include "support/SkipNoTmpfs.h"
#include "support/UrlRecorder.h"

#include "app/Application.h"
#include "app/Translate.h"
#include "crypt/ApplicationPropertyBag.h"
#include "dialogs/EulaDialog.h"
#include "dialogs/LoginDialog.h"
#include "dialogs/SetupPasswordWizardPage.h"
#include "dialogs/SetupWizard.h"
#include "util/StatusCodes.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include <memory>

#include <unistd.h>

using vora::vaultora::Application;
using vora::vaultora::EulaDialog;
using vora::vaultora::LoginDialog;
using vora::vaultora::SetupPasswordWizardPage;
using vora::vaultora::SetupWizard;

namespace {

// The texts below are compared whole against the password page's info label or against the message
// boxes, so any change to the wizard's wording must be made here too; kNotCompleted is the error
// box text for a cancel and for a finish that could not be stored.
const QString kNotCompleted
    = QStringLiteral("The Setup Wizard was not completed. Your device is not yet configured.\n"
                     "Please try again by running the Vaultora application or re-plugging your device.");
const QString kEnterPassword
    = QStringLiteral("Please enter a new password.\nThe password must have at least 6 characters.\nIt is "
                     "recommended that you incorporate letters, numbers and symbols for maximum security.");
// The five-character row gets this text, which puts the lower bound at six.
const QString kTooShort = QStringLiteral("The password is too short.\nThe password must have at least 6 characters.");
const QString kConfirmEmpty
    = QStringLiteral("Confirmation Password is empty.\nPlease reenter your password to confirm.");
const QString kConfirmDiffers = QStringLiteral("Confirmation Password does not match. Please retype it.");
const QString kReady = QStringLiteral("Please click <Next> to continue");
// Shown when the reminder equals the password; the comparison is case-sensitive, as the "reminder
// differs in case" row shows.
const QString kReminderIsPassword = QStringLiteral("The password reminder can not be the same as the password!");

} // namespace

// Each private slot is a Qt Test case, and a slot ending in _data supplies the rows for the slot
// of the same name.
class TestSetupWizard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void passwordPage_data();
    void passwordPage();
    void capsLockUnknownIsNotShown();
    void destructionOverwritesPasswords();
    void finish_data();
    void finish();
    void setupStartsFromClearedRecords();
    void unwritableSettingsFailsFinish();
    void finishWithoutRoomForTheSaveSaysHowMuch();
    void finishRenamedWithoutItsFlushConfigures();
    void cancel();
    void languageChoice();
    void languageChangeRenamesButtons_data();
    void languageChangeRenamesButtons();
    void eulaDialogFollowsLanguage_data();
    void eulaDialogFollowsLanguage();
    void eulaDialog_data();
    void eulaDialog();
    void helpAndEulaButtons_data();
    void helpAndEulaButtons();

private:
    // Goes through the pages as a user would and presses Finish.
    void RunToFinish(SetupWizard& wizard, const QString& password, const QString& reminder);

    // Open for each test: created in init after the files are removed and released in cleanup; the
    // small-stick test drops and reopens it around its own device setup.
    std::unique_ptr<SecurityFile> m_file;
};

// Both files are removed before the SecurityFile is opened, so each test starts with no signature;
// the last check catches a file left behind by an earlier run.
void TestSetupWizard::init()
{
    QFile::remove(g_device->SettingsFile());
    QFile::remove(g_device->SecurityFile());
    m_file = std::make_unique<SecurityFile>(*g_device);
    QVERIFY(m_file->IsOpen());
    QVERIFY(!SecurityFile::HasSignature(*g_device));
}

void TestSetupWizard::cleanup()
{
    // Releasing it here means no test's handle to the security file outlives that test.
    m_file.reset();
}

// Each row gives the text typed into the password, confirmation and reminder fields, the info
// label text expected afterwards, and whether Next is then enabled.
void TestSetupWizard::passwordPage_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("reminder");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("complete");

    const QString hint = QStringLiteral("the usual");
    QTest::newRow("nothing typed") << QString() << QString() << QString() << kEnterPassword << false;
    QTest::newRow("five characters") << QStringLiteral("abcde") << QString() << hint << kTooShort << false;
    QTest::newRow("no confirmation") << QStringLiteral("abcdef") << QString() << hint << kConfirmEmpty << false;
    // The last character differs only in case, and that counts as a mismatch.
    QTest::newRow("confirmation differs in case")
        << QStringLiteral("abcdef") << QStringLiteral("abcdeF") << hint << kConfirmDiffers << false;
    QTest::newRow("typed twice alike") << QStringLiteral("abcdef") << QStringLiteral("abcdef") << hint << kReady
                                       << true;
    // With no password the page keeps asking for one rather than reporting a mismatch, so the
    // empty-password check takes precedence over the confirmation.
    QTest::newRow("confirmation without password")
        << QString() << QStringLiteral("abcdef") << hint << kEnterPassword << false;
    // Anyone holding the stick can read the reminder.
    QTest::newRow("reminder is the password") << QStringLiteral("abcdef") << QStringLiteral("abcdef")
                                              << QStringLiteral("abcdef") << kReminderIsPassword << false;
    // The reminder check is case-sensitive, so a reminder that differs from the password only in
    // case is accepted.
    QTest::newRow("reminder differs in case")
        << QStringLiteral("abcdef") << QStringLiteral("abcdef") << QStringLiteral("abcdeF") << kReady << true;
}

void TestSetupWizard::passwordPage()
{
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, reminder);
    QFETCH(QString, message);
    QFETCH(bool, complete);

    SetupWizard wizard(nullptr);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    // The first next() reaches the licence page; checking Accept is what lets the second next()
    // reach the password page.
    wizard.next();
    wizard.findChild<QRadioButton*>(QStringLiteral("m_pAcceptRadioButton"))->setChecked(true);
    wizard.next();
    auto* page = qobject_cast<SetupPasswordWizardPage*>(wizard.currentPage());
    QVERIFY(page);
    auto* info = page->findChild<QLabel*>(QStringLiteral("m_pPasswordInfoLabel"));
    QCOMPARE(info->text(), kEnterPassword);

    // The reminder first, so that the verdict is the password's last edit or the reminder's, whichever settles it.
    TypeInto(page->findChild<QLineEdit*>(QStringLiteral("m_pPasswordReminderLineEdit")), reminder);
    TypeInto(page->findChild<QLineEdit*>(QStringLiteral("m_pPasswordLineEdit")), password);
    TypeInto(page->findChild<QLineEdit*>(QStringLiteral("m_pConfirmPasswordLineEdit")), confirmation);

    // The label shows the verdict left by the last edit; Next is enabled exactly when the page is
    // complete.
    QCOMPARE(info->text(), message);
    QCOMPARE(wizard.button(QWizard::NextButton)->isEnabled(), complete);
    // Only the complete rows with a reminder go on: "typed twice alike" and "reminder differs in
    // case".
    if (!complete || reminder.isEmpty())
        return;

    // Making the reminder the password afterwards takes the Next button away again.
    auto* reminderEdit = page->findChild<QLineEdit*>(QStringLiteral("m_pPasswordReminderLineEdit"));
    // Cleared first so that the typed password replaces the reminder rather than being appended to
    // it.
    reminderEdit->clear();
    TypeInto(reminderEdit, password);
    QCOMPARE(info->text(), kReminderIsPassword);
    QVERIFY(!wizard.button(QWizard::NextButton)->isEnabled());
}

// Reaches the password page the same way passwordPage does, then looks at the Caps Lock label.
void TestSetupWizard::capsLockUnknownIsNotShown()
{
    // The offscreen platform, like a native Wayland session, cannot tell the Caps Lock state: the page claims none.
    SetupWizard wizard(nullptr);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    wizard.next();
    wizard.findChild<QRadioButton*>(QStringLiteral("m_pAcceptRadioButton"))->setChecked(true);
    wizard.next();
    QWidget* page = wizard.currentPage();
    // Checking the password field's visibility first shows that the page itself is on screen, so
    // the hidden label means the page chose to hide it.
    QVERIFY(page->findChild<QLineEdit*>(QStringLiteral("m_pPasswordLineEdit"))->isVisible());
    QVERIFY(!page->findChild<QLabel*>(QStringLiteral("m_pCapsLockLabel"))->isVisible());
}

// Fills the three fields, then destroys the wizard and checks which texts each field held last.
void TestSetupWizard::destructionOverwritesPasswords()
{
    // One slot per field, in loop order: password, confirmation, reminder.
    QStringList last(3);
    {
        SetupWizard wizard(nullptr);
        int i = 0;
        // The wizard is never shown; the fields are found by name on its pages all the same.
        for (const char* name : {"m_pPasswordLineEdit", "m_pConfirmPasswordLineEdit", "m_pPasswordReminderLineEdit"}) {
            auto* edit = wizard.findChild<QLineEdit*>(QString::fromLatin1(name));
            QVERIFY(edit);
            edit->setText(QStringLiteral("Setup Pass 7"));
            last[i] = edit->text();
            // Every later textChanged, including any during the wizard's destruction, overwrites
            // the slot, so after the block each slot holds that field's final text; the connection
            // ends with the edit, inside the block, while last still exists.
            connect(edit, &QLineEdit::textChanged, this, [&last, i](const QString& text) { last[i] = text; });
            ++i;
        }
    }
    // The reminder is no secret: it keeps its text.
    const QString zeros(256, QLatin1Char('0'));
    // Both password fields end as 256 '0' characters; the reminder keeps "Setup Pass 7" because it
    // emitted no change.
    QCOMPARE(last, (QStringList {zeros, zeros, QStringLiteral("Setup Pass 7")}));
}

void TestSetupWizard::RunToFinish(SetupWizard& wizard, const QString& password, const QString& reminder)
{
    // ShowFirstTime opens the wizard; the title check below confirms it was shown under the
    // application's name.
    wizard.ShowFirstTime();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    QCOMPARE(wizard.windowTitle(), QCoreApplication::applicationName() + QStringLiteral(" - Setup Wizard"));

    // The wizard must start on its first page for the button sequence below to land on the
    // expected pages.
    QCOMPARE(wizard.currentId(), wizard.startId());
    wizard.button(QWizard::NextButton)->click();

    // The licence page lets the user go on only while Accept is checked.
    auto* acceptButton = wizard.findChild<QRadioButton*>(QStringLiteral("m_pAcceptRadioButton"));
    auto* declineButton = wizard.findChild<QRadioButton*>(QStringLiteral("m_pDeclineRadioButton"));
    // Decline is checked at first, so Next starts disabled; the toggling that follows checks that
    // Next follows the radio buttons both ways.
    QVERIFY(declineButton->isChecked());
    QVERIFY(!wizard.button(QWizard::NextButton)->isEnabled());
    acceptButton->click();
    QVERIFY(wizard.button(QWizard::NextButton)->isEnabled());
    declineButton->click();
    QVERIFY(!wizard.button(QWizard::NextButton)->isEnabled());
    acceptButton->click();
    wizard.button(QWizard::NextButton)->click();

    auto* page = qobject_cast<SetupPasswordWizardPage*>(wizard.currentPage());
    QVERIFY(page);
    TypeInto(page->findChild<QLineEdit*>(QStringLiteral("m_pPasswordLineEdit")), password);
    TypeInto(page->findChild<QLineEdit*>(QStringLiteral("m_pConfirmPasswordLineEdit")), password);
    // setText acts like a paste and is cut to the field's maximum length, which the 256-character
    // row of finish_data relies on.
    page->findChild<QLineEdit*>(QStringLiteral("m_pPasswordReminderLineEdit"))->setText(reminder);
    wizard.button(QWizard::NextButton)->click();
    // After the password page the current page is the last one, so the Finish button applies.
    QCOMPARE(wizard.nextId(), -1);
    wizard.button(QWizard::FinishButton)->click();
    // Finish hides the wizard whether or not storing succeeds; the failure tests use this helper
    // too and check for Rejected afterwards.
    QVERIFY(!wizard.isVisible());
}

// Each row gives the reminder typed in the wizard and the reminder the login dialog must show
// afterwards.
void TestSetupWizard::finish_data()
{
    QTest::addColumn<QString>("reminder");
    QTest::addColumn<QString>("stored");

    QTest::newRow("with a reminder") << QStringLiteral("the usual, with the year")
                                     << QStringLiteral("the usual, with the year");
    QTest::newRow("no reminder") << QString() << QString();
    QTest::newRow("250-character reminder fits") << QString(250, QLatin1Char('r')) << QString(250, QLatin1Char('r'));
    // A property record holds 250 characters: the field takes no more, so Finish never fails on a longer one.
    QTest::newRow("256 characters pasted") << QString(256, QLatin1Char('r')) << QString(250, QLatin1Char('r'));
}

// Runs a successful setup and then checks the device, the settings file and a login that uses the
// new password.
void TestSetupWizard::finish()
{
    QFETCH(QString, reminder);
    QFETCH(QString, stored);
    const QString password = QStringLiteral("Setup Pass 7");

    // Created before the wizard so that any box during setup or login is recorded instead of
    // waiting; an empty list shows that none appeared.
    BoxResponder responder;
    SetupWizard wizard(nullptr);
    RunToFinish(wizard, password, reminder);
    // A failed QVERIFY inside RunToFinish returns only from the helper, so the test stops here
    // itself.
    if (QTest::currentTestFailed())
        return;

    QVERIFY(!wizard.isVisible());
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    QVERIFY(responder.boxes.isEmpty());

    // The block on the device opens with the chosen password only.
    QVERIFY(SecurityFile::HasSignature(*g_device));
    QCOMPARE(SecurityFile::LoginFromDisk(*g_device, password), S_OK);
    // A password one character off is refused with the bad-password code, so the first login is
    // not accepting any password.
    QCOMPARE(SecurityFile::LoginFromDisk(*g_device, QStringLiteral("Setup Pass 8")), E_CRYPT_BAD_PASSWORD);
    int closedProperly = -1;
    // Record 1 reads back as 0 once the wizard has finished.
    QVERIFY(SecurityFile::ReadInt(*g_device, 1, &closedProperly));
    QCOMPARE(closedProperly, 0);

    // The language is kept only when there is a choice.
    const bool choice = Application::GetAvailableLocales().size() >= 2;
    // The settings file exists exactly when two or more locales are available, and then it holds
    // the current locale's name.
    QCOMPARE(QFile::exists(g_device->SettingsFile()), choice);
    if (choice) {
        QSettings settings(g_device->SettingsFile(), QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("Application/LocaleName")).toString(),
                 Application::Instance()->GetLocale().name());
    }

    // The login that follows opens the new block and shows the reminder.
    LoginDialog login(nullptr);
    login.ShowFirstTime();
    auto* link = login.findChild<QLabel*>(QStringLiteral("m_pPasswordReminderLinkLabel"));
    // Emitting the link label's signal directly, as a click would, reveals the reminder; the URL
    // argument is not checked by this test.
    QVERIFY(QMetaObject::invokeMethod(link, "linkActivated", Q_ARG(QString, QStringLiteral("dummy_url"))));
    QCOMPARE(login.findChild<QLabel*>(QStringLiteral("m_pPasswordReminderLabel"))->text(), stored);
    login.findChild<QLineEdit*>(QStringLiteral("m_pPasswordLineEdit"))->setText(password);
    login.findChild<QDialogButtonBox*>(QStringLiteral("m_pButtonBox"))->button(QDialogButtonBox::Ok)->click();
    QVERIFY(responder.boxes.isEmpty());
    // The login succeeds with no message box, so the block that Finish wrote opens in a new
    // dialog.
    QVERIFY(login.IsLoggedIn());
    QCOMPARE(login.result(), int(QDialog::Accepted));
}

// What the device's earlier life left in the records (a failed-login count one short of the wipe, a wipe marker)
// does not reach the new password.
void TestSetupWizard::setupStartsFromClearedRecords()
{
    using vora::vaultora::ApplicationPropertyBag;
    // The failed-login count of 9 and the wipe marker are written before the wizard runs; after
    // Finish both must read as not set.
    ApplicationPropertyBag& bag = Application::Instance()->GetPropertyBag();
    QCOMPARE(bag.WriteIntProperty(ApplicationPropertyBag::FailedLoginCount, 9), S_OK);
    QCOMPARE(bag.WriteStringProperty(ApplicationPropertyBag::WipeMarker, L"false"), S_OK);

    BoxResponder responder;
    SetupWizard wizard(nullptr);
    RunToFinish(wizard, QStringLiteral("Setup Pass 7"), QString());
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    QVERIFY(responder.boxes.isEmpty());
    int count = -1;
    HRESULT status = S_OK;
    // The status argument reports why the read failed, which distinguishes "not set" from a stored
    // value.
    SecurityFile::ReadInt(*g_device, ApplicationPropertyBag::FailedLoginCount, &count, &status);
    QCOMPARE(status, vora::util::E_PROPERTY_NOT_SET);
    std::wstring marker;
    QCOMPARE(bag.ReadStringProperty(ApplicationPropertyBag::WipeMarker, &marker), vora::util::E_PROPERTY_NOT_SET);
}

// Puts a plain file where the settings folder should be, so Finish cannot write the settings and
// must report it.
void TestSetupWizard::unwritableSettingsFailsFinish()
{
    // With a single locale Finish writes no settings file, so there would be nothing to fail.
    if (Application::GetAvailableLocales().size() < 2)
        QSKIP("with one translation nothing is written");
    // A file where the settings folder belongs: neither the folder nor "Settings.ini" can be made.
    const QString folder = QFileInfo(g_device->SettingsFile()).path();
    // The folder is removed first so that a file of the same name can take its place.
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    BoxResponder responder;
    SetupWizard wizard(nullptr);
    RunToFinish(wizard, QStringLiteral("Setup Pass 7"), QString());
    // The blocker is removed before any check, so a failed comparison below cannot leave it behind
    // for the next test.
    QFile::remove(folder);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(wizard.result(), int(QDialog::Rejected));
    // The device had room: the box says only that the setup did not end.
    QCOMPARE(responder.Texts(), QStringList {kNotCompleted});
    QCOMPARE(responder.boxes.first().title, QStringLiteral("Error"));
    QCOMPARE(responder.boxes.first().icon, QMessageBox::Critical);
    // A failed settings write also leaves the device without a signature.
    QVERIFY(!SecurityFile::HasSignature(*g_device));
}

// A stick that had between 1 and 2 MiB free when the program first started on it: the security file took 1 MiB,
// and the save at the finish needs room for a whole new copy beside it.
void TestSetupWizard::finishWithoutRoomForTheSaveSaysHowMuch()
{
    // Only root runs this unconditionally; other users go through VORA_SKIP_NO_TMPFS.
    if (::geteuid() != 0)
        VORA_SKIP_NO_TMPFS("a stick with little room");
    // The open security file is released before the stick replaces the device's storage, and
    // reopened below on the stick.
    m_file.reset();
    SmallStick stick(*g_device, 2 * 1024 * 1024);
    QVERIFY2(stick.IsMounted(), qPrintable(stick.Error()));
    QFile security(g_device->SecurityFile());
    QVERIFY(security.open(QIODevice::WriteOnly));
    // A 1 MiB security file, 1048576 bytes, stands where the program would have put one on first
    // start.
    QCOMPARE(security.write(QByteArray(1048576, '\0')), qint64(1048576));
    security.close();
    // With 2 MiB in total, 1 MiB for the security file and 512 KiB filled, at most 512 KiB stays
    // free, less than the 1 MiB a new copy needs.
    QVERIFY(stick.Fill(512 * 1024));
    m_file = std::make_unique<SecurityFile>(*g_device);
    // Declared after stick, so this guard runs first and closes the file before the stick is torn
    // down.
    const auto closeFirst = qScopeGuard([this] { m_file.reset(); });
    QVERIFY(m_file->IsOpen());

    BoxResponder responder;
    SetupWizard wizard(nullptr);
    RunToFinish(wizard, QStringLiteral("Setup Pass 7"), QStringLiteral("the usual"));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(wizard.result(), int(QDialog::Rejected));
    // The box adds the error text for lack of space and the amount needed, 1 MiB, to the usual
    // not-completed message.
    QCOMPARE(responder.Texts(),
             QStringList {kNotCompleted + QStringLiteral("\n\n") + vora::util::ErrorText(vora::util::E_NOT_ENOUGH_SPACE)
                          + QStringLiteral("\nVaultora needs 1 MiB of free space on the device. Free some space and "
                                           "start Vaultora again.")});
    QCOMPARE(responder.boxes.first().title, QStringLiteral("Error"));
    QCOMPARE(responder.boxes.first().icon, QMessageBox::Critical);
    QVERIFY(!SecurityFile::HasSignature(*g_device));
    // The old file keeps its 1048576 bytes, so the failed save did not damage it.
    QCOMPARE(QFileInfo(g_device->SecurityFile()).size(), qint64(1048576));
}

// The new security file took the old one's place; only the flush of its folder failed after the rename. The stick
// opens with the new password from now on, and the wizard says so rather than "not configured".
void TestSetupWizard::finishRenamedWithoutItsFlushConfigures()
{
    // Makes only the folder sync after the rename fail and checks that the wizard reports a
    // configured device with a warning.
    const QString password = QStringLiteral("Setup Pass 7");
    BoxResponder responder;
    SetupWizard wizard(nullptr);
    {
        vora::test::RecordingSteps steps;
        // The step named here fails; the others succeed and are recorded in steps.steps.
        steps.failing = QStringLiteral("sync folder .Encrypted Data");
        RunToFinish(wizard, password, QStringLiteral("the usual"));
        // The rename must have run, so the new file was already in place when the sync failed.
        QVERIFY(steps.steps.contains(QStringLiteral("rename secparams.enc.new secparams.enc")));
    }
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    QCOMPARE(responder.Texts(),
             QStringList {QStringLiteral("Your device is configured. Use your new password from now on.\nThe device "
                                         "did not confirm that it has stored the password.")});
    // A warning titled "Attention!" rather than the critical error that a failed finish shows.
    QCOMPARE(responder.boxes.first().title, QStringLiteral("Attention!"));
    QCOMPARE(responder.boxes.first().icon, QMessageBox::Warning);
    // The new password opens the device even though its folder was never confirmed as flushed.
    QCOMPARE(SecurityFile::LoginFromDisk(*g_device, password), S_OK);
    int closedProperly = -1;
    QVERIFY(SecurityFile::ReadInt(*g_device, 1, &closedProperly));
    QCOMPARE(closedProperly, 0);
}

// Cancelling on the first page must leave the device as init left it and show the not-completed
// error.
void TestSetupWizard::cancel()
{
    BoxResponder responder;
    SetupWizard wizard(nullptr);
    wizard.ShowFirstTime();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    wizard.button(QWizard::CancelButton)->click();

    // The device stays unconfigured, the same error as a finish that could not be stored.
    QCOMPARE(responder.Texts(), QStringList {kNotCompleted});
    QCOMPARE(responder.boxes.first().title, QStringLiteral("Error"));
    QCOMPARE(responder.boxes.first().icon, QMessageBox::Critical);
    QCOMPARE(wizard.result(), int(QDialog::Rejected));
    QVERIFY(!wizard.isVisible());
    QVERIFY(!SecurityFile::HasSignature(*g_device));
    // Cancelling writes no settings file either, even when a language choice exists.
    QVERIFY(!QFile::exists(g_device->SettingsFile()));
}

// Checks the language combo's entries and that picking one switches the program's locale and the
// wizard's title at once.
void TestSetupWizard::languageChoice()
{
    Application* app = Application::Instance();
    SetupWizard wizard(nullptr);
    auto* combo = wizard.findChild<QComboBox*>(QStringLiteral("m_pSelectLanguageComboBox"));
    QVERIFY(combo);
    const QList<QLocale> locales = Application::GetAvailableLocales();
    // With fewer than two locales the combo is hidden and there is nothing to pick.
    if (locales.size() < 2) {
        QVERIFY(combo->isHidden());
        return;
    }
    QCOMPARE(combo->count(), locales.size());
    QCOMPARE(combo->currentText(), QStringLiteral("English"));
    // Each language by its own name, so that a user finds the one they read.
    QStringList listed;
    for (int i = 0; i < combo->count(); ++i)
        listed.append(combo->itemText(i));
    // The expected list has the eight languages in this order, each in its own script.
    QCOMPARE(listed,
             QStringList({QStringLiteral("Deutsch"), QStringLiteral("English"), QStringLiteral("Français"),
                          QStringLiteral("Magyar"), QStringLiteral("Polski"), QStringLiteral("日本語"),
                          QStringLiteral("汉语"), QStringLiteral("漢語")}));

    // Picking a language switches the program at once; the entries stay as they are.
    const QLocale other = locales.at(1);
    const QStringList entries = Application::GetAvailableLanguageNames();
    // The entry is found by the locale's language name, since the combo lists names, not locale
    // codes.
    combo->setCurrentIndex(combo->findText(Application::GetLanguageName(other)));
    // Restores en_US on every exit, including a failed comparison, so later tests see English
    // texts.
    const auto restore = qScopeGuard([app] { app->SetLocale(QLocale(QStringLiteral("en_US"))); });
    // The language change reaches the windows through the event queue.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(app->GetLocale().name(), other.name());
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown.append(combo->itemText(i));
    // The entries read the same in the new language, since each is named in its own tongue.
    QCOMPARE(shown, entries);
    // The title is looked up with the "MainPrj" context, the same lookup the wizard is expected to
    // use.
    QCOMPARE(wizard.windowTitle(),
             QCoreApplication::applicationName() + QCoreApplication::translate("MainPrj", " - Setup Wizard"));

    // Reset here rather than by the guard alone, so that the title's return to English is checked
    // too.
    app->SetLocale(QLocale(QStringLiteral("en_US")));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(wizard.windowTitle(), QCoreApplication::applicationName() + QStringLiteral(" - Setup Wizard"));
}

namespace {

// Returns the texts of five standard buttons in a fixed order, so two wizards' lists can be
// compared directly.
QStringList ButtonTexts(QWizard& wizard)
{
    QStringList texts;
    for (QWizard::WizardButton which :
         {QWizard::BackButton, QWizard::NextButton, QWizard::CancelButton, QWizard::HelpButton, QWizard::FinishButton})
        texts.append(wizard.button(which)->text());
    return texts;
}

// Every available locale except en_US, giving one data row per language other than English.
QList<QLocale> OtherLocales()
{
    QList<QLocale> locales = Application::GetAvailableLocales();
    locales.removeIf([](const QLocale& locale) { return locale.name() == QLatin1String("en_US"); });
    return locales;
}

} // namespace

// One row per non-English locale, named by the locale's name.
void TestSetupWizard::languageChangeRenamesButtons_data()
{
    QTest::addColumn<QLocale>("locale");
    for (const QLocale& locale : OtherLocales())
        QTest::newRow(qPrintable(locale.name())) << locale;
}

// Switches a shown wizard's language and checks that its buttons match those of a wizard opened in
// that language.
void TestSetupWizard::languageChangeRenamesButtons()
{
    QFETCH(QLocale, locale);
    Application* app = Application::Instance();

    SetupWizard wizard(nullptr);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    // Taken while the locale is still en_US, as the reference for the switch back.
    const QStringList english = ButtonTexts(wizard);
    auto* combo = wizard.findChild<QComboBox*>(QStringLiteral("m_pSelectLanguageComboBox"));
    combo->setCurrentIndex(combo->findText(Application::GetLanguageName(locale)));
    QCoreApplication::sendPostedEvents();
    // Resets the locale and delivers the posted change, so later tests start in English even when
    // this one fails.
    const auto restore = qScopeGuard([app] {
        app->SetLocale(QLocale(QStringLiteral("en_US")));
        QCoreApplication::sendPostedEvents();
    });
    QCOMPARE(app->GetLocale().name(), locale.name());

    // The buttons read as those of a wizard opened in the new language, still on the first page.
    SetupWizard fresh(nullptr);
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    // The new language must actually rename the buttons; otherwise the comparison below would
    // prove nothing.
    QVERIFY(ButtonTexts(fresh) != english);
    QCOMPARE(wizard.currentId(), wizard.startId());
    QCOMPARE(ButtonTexts(wizard), ButtonTexts(fresh));

    // Switching back through the combo must restore the English texts seen at first.
    combo->setCurrentIndex(combo->findText(QStringLiteral("English")));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(ButtonTexts(wizard), english);
}

void TestSetupWizard::eulaDialogFollowsLanguage_data()
{
    // Reuses the same rows, one for each non-English locale.
    languageChangeRenamesButtons_data();
}

void TestSetupWizard::eulaDialogFollowsLanguage()
{
    QFETCH(QLocale, locale);
    Application* app = Application::Instance();

    // The dialog is created and shown in English and only then switched, so it has to retranslate
    // itself.
    EulaDialog dialog(nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const auto restore = qScopeGuard([app] {
        app->SetLocale(QLocale(QStringLiteral("en_US")));
        QCoreApplication::sendPostedEvents();
    });
    app->SetLocale(locale);
    QCoreApplication::sendPostedEvents();

    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("m_pButtonBox"));
    // Translate gives the expected texts in the new language, matching whatever the loaded
    // translation provides.
    QCOMPARE(buttons->button(QDialogButtonBox::Ok)->text(), vora::vaultora::Translate("Accept"));
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), vora::vaultora::Translate("Decline"));
    QCOMPARE(dialog.windowTitle(), vora::vaultora::Translate("License Agreement"));
}

// Each row names how the dialog is closed and the exec() result expected.
void TestSetupWizard::eulaDialog_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("accept") << QStringLiteral("Accept") << int(QDialog::Accepted);
    QTest::newRow("decline") << QStringLiteral("Decline") << int(QDialog::Rejected);
    QTest::newRow("escape") << QStringLiteral("Escape") << int(QDialog::Rejected);
}

// Checks the dialog's English texts and that Accept, Decline and Escape give the expected exec()
// results.
void TestSetupWizard::eulaDialog()
{
    QFETCH(QString, how);
    QFETCH(int, result);

    EulaDialog dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("License Agreement"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("m_pButtonBox"));
    QCOMPARE(buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("Accept"));
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Decline"));
    // The agreement text is shown when the document is among the resources.
    auto* browser = dialog.findChild<QTextBrowser*>(QStringLiteral("m_pEulaTextBrowser"));
    // The browser is empty exactly when the English agreement is absent from the resources.
    QCOMPARE(browser->toPlainText().isEmpty(), !QFile::exists(QStringLiteral(":/Eula/Eula_en.html")));

    // exec() blocks in its own event loop, so the click or key press is queued to run once that
    // loop starts.
    QTimer::singleShot(0, &dialog, [&] {
        if (how == QLatin1String("Escape"))
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            buttons->button(how == QLatin1String("Accept") ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
    QCOMPARE(dialog.exec(), result);
}

void TestSetupWizard::helpAndEulaButtons_data()
{
    const QString noApplication
        = QStringLiteral("\n\nNo application on this computer is set up to open this type of file.");
    QTest::addColumn<bool>("eula");
    QTest::addColumn<QString>("handled"); // the type the desktop has an application for
    QTest::addColumn<QString>("box"); // empty: none, the document goes to the desktop
    // Each row says whether the licence button or Help is pressed, which MIME type the desktop has
    // an application for, and the error box expected.
    QTest::newRow("help, no viewer") << false << QString()
                                     << QStringLiteral("Failed to open user manual") + noApplication;
    QTest::newRow("help, viewer") << false << QStringLiteral("application/pdf") << QString();
    QTest::newRow("licence, no browser") << true << QStringLiteral("application/pdf")
                                         << QStringLiteral("Failed to open EULA") + noApplication;
    QTest::newRow("licence, browser") << true << QStringLiteral("text/html") << QString();
}

// The wizard's Help button and the licence's "Open EULA in default Web browser" ask the desktop first: the
// desktop's opener says it succeeded whether or not anything showed the document.
void TestSetupWizard::helpAndEulaButtons()
{
    QFETCH(bool, eula);
    QFETCH(QString, handled);
    QFETCH(QString, box);
    // A scratch set of desktop handlers; Add registers an application for the handled type only.
    DesktopHandlers desktop;
    QVERIFY(desktop.IsValid());
    if (!handled.isEmpty())
        QVERIFY(desktop.Add(handled));
    UrlRecorder recorder;
    // File URLs go to the recorder's Open slot, so a document that would be opened is recorded
    // rather than shown.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "Open");
    const auto unset = qScopeGuard([] {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        // Only the instance that owns the device removes the copies at its end; this test's instance does not.
        Application::Instance()->RemoveResourceFiles();
    });

    // Built with a second null argument, unlike the other tests' wizards.
    SetupWizard wizard(nullptr, nullptr);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    BoxAnswerer answerer;
    // Each box is saved as an image under the build tree's tests/screens, named after whether the
    // licence or the help button raised it.
    answerer.onBox = [eula](QMessageBox* shown) {
        const QString folder = QStringLiteral(VORA_BINARY_DIR "/tests/screens");
        QDir().mkpath(folder);
        shown->grab().save(folder
                           + (eula ? QStringLiteral("/TestSetupWizard-eula-no-application.png")
                                   : QStringLiteral("/TestSetupWizard-help-no-application.png")));
    };
    if (eula) {
        // The licence page holds the button that opens the agreement in a browser.
        wizard.next();
        auto* open = wizard.currentPage()->findChild<QPushButton*>(QStringLiteral("m_pOpenEulaPushButton"));
        QVERIFY(open && open->isVisible());
        open->click();
    } else {
        wizard.button(QWizard::HelpButton)->click();
    }

    const QString document = eula ? QStringLiteral("/Eula_en.html") : QStringLiteral("/Manual_en.pdf");
    if (box.isEmpty()) {
        // The document may be handed on after the click returns, so the test waits up to 10
        // seconds for it.
        QTRY_COMPARE_WITH_TIMEOUT(recorder.urls.size(), 1, 10000);
        // The recorded URL points at the copy in the resource files folder, not at the resource
        // inside the program.
        QCOMPARE(recorder.urls[0], QUrl::fromLocalFile(Application::GetResourceFilesPath() + document));
        QVERIFY(answerer.seen.isEmpty());
    } else {
        // When no application takes the type, one error box appears and nothing reaches the
        // recorder.
        QTRY_COMPARE_WITH_TIMEOUT(answerer.seen.size(), 1, 10000);
        QCOMPARE(answerer.seen[0].title, QStringLiteral("Error"));
        QCOMPARE(answerer.seen[0].text, box);
        QVERIFY(recorder.urls.isEmpty());
    }
}

// Builds the test program's entry point around this class.
VORA_DIALOG_TEST_MAIN(TestSetupWizard)
#include "TestSetupWizard.moc"

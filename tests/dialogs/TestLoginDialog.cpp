/*
 * Drives the login dialog through password attempts, the reminder, layout, factory reset and a
 * language switch, and checks what each path leaves on the test device. Before each test, init
 * clears the first four property records, creates and saves security parameters for kPassword and
 * commits the security stream. It also seeds the launch folder with plain copies and a symbolic
 * link to a host temporary folder, and writes four settings keys; cleanup removes all of it again.
 * Message boxes are caught by BoxResponder or BoxAnswerer, so their texts and titles can be
 * compared with the constants below. OutcomeOf turns the dialog's visibility and result into an
 * Outcome, and VerifyWiped or VerifyKept then checks the state of the device.
 */
#include "DialogTestMain.h"
#include "DialogTestSupport.h"

#include "app/Application.h"
#include "app/Translate.h"
#include "dialogs/LoginDialog.h"
#include "support/BindMount.h"
#include "support/BoxAnswerer.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>

#include <sys/mount.h>
#include <sys/stat.h>

using vora::vaultora::Application;
using vora::vaultora::ApplicationPropertyBag;
using vora::vaultora::LoginDialog;

namespace {

// The password init creates the security parameters from; its size doubled is the UTF-16 byte
// length handed to Create.
const QString kPassword = QStringLiteral("Correct horse 42");

// The expected box texts are compared exactly with QCOMPARE, so any change of wording in the
// dialog must be repeated here.
const QString kIncorrect = QStringLiteral(
    "Your password is incorrect.\nPasswords are case sensitive, please make sure Caps Lock is off and try again.");
const QString kTooShort = QStringLiteral("The password is too short.\nThe password must have at least 6 characters.");
// Shown as a second box after the incorrect or too-short message when a failure raises the stored
// count from 8 to 9.
const QString kBeware = QStringLiteral("Beware! You have almost exceeded the allotted number of password retries.\n"
                                       "One more incorrect retry and all of your data will be wiped!");
// Shown when a failure raises the count from 9, or when the stored count is already 10; the dialog
// is then rejected and the device wiped.
const QString kExceeded = QStringLiteral(
    "The allotted number of password retries has been exceeded!\nYour data and password have all been deleted.");
// The question the reset button asks; its default button must be No.
const QString kConfirmReset = QStringLiteral("All data and password information will be permanently erased!\n"
                                             "Are you sure you want to reset the device to factory default?");
// Shown only when the reset button's wipe left nothing behind, under the title "Attention!".
const QString kErased = QStringLiteral("Data was successfully erased. Vaultora application will now close itself.\n"
                                       "Please run Vaultora again to reconfigure the device.");
// Reported when the wipe itself cannot write the property records.
const QString kEraseFailed = QStringLiteral("Failed to erase security info. Please restart and try again.");
// Reset-button text for a wipe that left something; the test appends the list of what stayed.
const QString kResetPartly = QStringLiteral(
    "The password was erased, but not all data could be removed from the device. Vaultora application will now close "
    "itself.\nDelete what is listed below by hand, then run Vaultora again to reconfigure the device.");
// Too-many-failures counterpart of kResetPartly, also followed by the list of what stayed.
const QString kExceededPartly = QStringLiteral(
    "The allotted number of password retries has been exceeded!\nYour password has been deleted, but not all of "
    "your data could be removed from the device.");

// The folder under the device root that holds the decrypted copies; after a wipe VerifyWiped
// expects it to be gone entirely.
QString LaunchFolder()
{
    return g_device->Root() + QStringLiteral("/.LaunchBin");
}

// Creates missing parent folders first, so nested paths such as Letters/Bank.txt work; returns
// true only if the file opened and every byte was written.
bool WriteFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// Uses lstat, so a dangling symbolic link still counts as present; true only when lstat fails with
// ENOENT, so other errors do not count as gone.
bool IsGone(const QString& path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT;
}

// Reads the settings file afresh and sorts the keys, so comparisons with fixed lists do not depend
// on the order QSettings returns.
QStringList SettingsKeys()
{
    QSettings settings(g_device->SettingsFile(), QSettings::IniFormat);
    QStringList keys = settings.allKeys();
    keys.sort();
    return keys;
}

// Open means the dialog is still shown, as after a failed attempt that leaves room for a retry.
enum class Outcome { Open, Accepted, Rejected };

} // namespace

// Registers Outcome with the meta-type system so QTest data columns can hold it.
Q_DECLARE_METATYPE(Outcome)

class TestLoginDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void attempt_data();
    void attempt();
    void retypingAfterFailureReplaces_data();
    void retypingAfterFailureReplaces();
    void cancelKeepsCount();
    void damagedCounterRejects();
    void unwritableCounterRejects();
    void reminder_data();
    void reminder();
    void longReminderShowsWhole_data();
    void longReminderShowsWhole();
    void bannerKeepsItsProportions();
    void capsLockRowHiddenWhereUnknown();
    void resetToFactoryDefault_data();
    void resetToFactoryDefault();
    void failedWipeIsReported_data();
    void failedWipeIsReported();
    void wipeNamesWhatStays_data();
    void wipeNamesWhatStays();
    void languageChangeKeepsButtonNames_data();
    void languageChangeKeepsButtonNames();

private:
    void StoreCount(int count);
    void Show(LoginDialog& dialog);
    void SetPassword(LoginDialog& dialog, const QString& password);
    void ClickLogin(LoginDialog& dialog);
    static Outcome OutcomeOf(const LoginDialog& dialog);
    void VerifyWiped();
    void VerifyKept();

    // Security file opened on the test device; tests use it to write raw records into its stream
    // and to make property writes fail. It is released first in cleanup.
    std::unique_ptr<SecurityFile> m_file;
    // A folder of the host that a link in the launch folder leads to.
    std::unique_ptr<QTemporaryDir> m_host;
};

// Clears property records 0 to 3 so nothing carries over between tests; the tests below read
// record 0 as the failure count and record 1 as the closed-properly flag, and write the reminder
// to record 3.
void TestLoginDialog::init()
{
    m_file = std::make_unique<SecurityFile>(*g_device);
    QVERIFY(m_file->IsOpen());
    Application* app = Application::Instance();
    ApplicationPropertyBag& bag = app->GetPropertyBag();
    for (std::uint32_t i = 0; i < 4; ++i)
        QVERIFY(bag.ClearProperty(i));
    // The parameters are saved and the stream committed, so the signature is on disk before any
    // dialog opens.
    QCOMPARE(app->GetSecurityParameters().Create(kPassword.utf16(), kPassword.size() * 2), S_OK);
    QCOMPARE(app->GetSecurityParameters().Save(), S_OK);
    QCOMPARE(m_file->Stream()->Commit(0), S_OK);

    // What a device in use holds besides the store: decrypted copies in the launch folder (kept after a failed
    // write-back, left by an unplug), a link planted there, and the user's settings beside the deployment's.
    m_host = std::make_unique<QTemporaryDir>();
    QVERIFY(m_host->isValid());
    QVERIFY(WriteFile(m_host->path() + QStringLiteral("/Own.txt"), "the host's"));
    QVERIFY(WriteFile(LaunchFolder() + QStringLiteral("/Salaries.ods"), "plain figures"));
    QVERIFY(WriteFile(LaunchFolder() + QStringLiteral("/Letters/Bank.txt"), "plain letter"));
    // The link leads out of the launch folder into the host folder; VerifyWiped checks that
    // Own.txt survives, so a wipe must remove the link and not what it points to.
    QVERIFY(QFile::link(m_host->path(), LaunchFolder() + QStringLiteral("/Letters/host")));
    QSettings settings(g_device->SettingsFile(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("MainWindow/ConfirmDelete"), false);
    settings.setValue(QStringLiteral("MainWindow/ViewStatusBar"), true);
    // Four keys in all: VerifyKept expects exactly four, and VerifyWiped expects only
    // Application/IFTE to stay.
    settings.setValue(QStringLiteral("Application/LocaleName"), QStringLiteral("de_DE"));
    settings.setValue(QStringLiteral("Application/IFTE"), true);
    settings.sync();
    QCOMPARE(settings.status(), QSettings::NoError);
}

// Releases the security file first, then deletes the link, the launch folder and the settings
// file; the host folder goes last, after the link that pointed to it is gone.
void TestLoginDialog::cleanup()
{
    m_file.reset();
    QFile::remove(LaunchFolder() + QStringLiteral("/Letters/host"));
    QDir(LaunchFolder()).removeRecursively();
    QFile::remove(g_device->SettingsFile());
    m_host.reset();
}

// A negative count leaves record 0 unwritten, which the data rows mark as -1 ("never written");
// with 2 stored, the "letter case counts" row expects 3 after one failure.
void TestLoginDialog::StoreCount(int count)
{
    if (count >= 0)
        QCOMPARE(Application::Instance()->GetPropertyBag().WriteIntProperty(0, count), S_OK);
}

// Waits until the window is exposed, so later focus and geometry checks see a laid-out dialog.
void TestLoginDialog::Show(LoginDialog& dialog)
{
    dialog.ShowFirstTime();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
}

// Sets the text directly, without key events; retypingAfterFailureReplaces types through the
// keyboard instead.
void TestLoginDialog::SetPassword(LoginDialog& dialog, const QString& password)
{
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("m_pPasswordLineEdit"));
    QVERIFY(edit);
    edit->setText(password);
}

// Also checks that the OK button is labelled "&Login", the mnemonic the Alt+L check in
// languageChangeKeepsButtonNames depends on.
void TestLoginDialog::ClickLogin(LoginDialog& dialog)
{
    auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("m_pButtonBox"));
    QVERIFY(box);
    QCOMPARE(box->button(QDialogButtonBox::Ok)->text(), QStringLiteral("&Login"));
    box->button(QDialogButtonBox::Ok)->click();
}

// A visible dialog counts as Open whatever its result; once hidden, only QDialog::Accepted counts
// as Accepted and anything else as Rejected.
Outcome TestLoginDialog::OutcomeOf(const LoginDialog& dialog)
{
    if (dialog.isVisible())
        return Outcome::Open;
    return dialog.result() == QDialog::Accepted ? Outcome::Accepted : Outcome::Rejected;
}

// After a wipe: no signature, no store folder, no readable record 0, no launch folder, the host's
// file intact, and only the deployment's settings key left.
void TestLoginDialog::VerifyWiped()
{
    // The next start finds no security block: a first run.
    QVERIFY(!SecurityFile::HasSignature(*g_device));
    QVERIFY(!QDir(g_device->StoreFolder()).exists());
    int count = -1;
    QVERIFY(!SecurityFile::ReadInt(*g_device, 0, &count));
    // No decrypted copy stays on the stick, and the link took nothing of the host with it.
    QVERIFY(IsGone(LaunchFolder()));
    QVERIFY(QFileInfo::exists(m_host->path() + QStringLiteral("/Own.txt")));
    // The settings are those of a new device; the deployment's trace setting stays.
    QCOMPARE(SettingsKeys(), QStringList {QStringLiteral("Application/IFTE")});
}

// After a refused reset: a decrypted copy is still there and all four seeded settings keys remain.
void TestLoginDialog::VerifyKept()
{
    QVERIFY(QFileInfo::exists(LaunchFolder() + QStringLiteral("/Salaries.ods")));
    QCOMPARE(SettingsKeys().size(), 4);
}

// Each row gives the count stored before the attempt, the password, the box texts in order, the
// outcome and the count afterwards. For example, "ninth failure warns" stores 8, the wrong
// password raises it to 9, and both kIncorrect and kBeware appear while the dialog stays open.
// From 9 a failure wipes, but the right password brings the count back to 0; a stored 10 wipes
// even with the right password.
void TestLoginDialog::attempt_data()
{
    QTest::addColumn<int>("storedCount"); // -1: never written
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<int>("countAfter"); // -1: the device was wiped

    QTest::newRow("right password") << -1 << kPassword << QStringList() << Outcome::Accepted << 0;
    QTest::newRow("wrong password") << -1 << QStringLiteral("wrong password") << QStringList {kIncorrect}
                                    << Outcome::Open << 1;
    QTest::newRow("letter case counts") << 2 << kPassword.toLower() << QStringList {kIncorrect} << Outcome::Open << 3;
    QTest::newRow("too short counts as a failure")
        << -1 << QStringLiteral("abcde") << QStringList {kTooShort} << Outcome::Open << 1;
    QTest::newRow("nothing typed is too short") << -1 << QString() << QStringList {kTooShort} << Outcome::Open << 1;
    // 256 characters are still checked against the stored password and reported as incorrect, not
    // refused for their length.
    QTest::newRow("256 characters reach the block")
        << -1 << QString(256, QLatin1Char('x')) << QStringList {kIncorrect} << Outcome::Open << 1;
    QTest::newRow("ninth failure warns") << 8 << QStringLiteral("wrong password") << QStringList {kIncorrect, kBeware}
                                         << Outcome::Open << 9;
    QTest::newRow("ninth too-short attempt warns")
        << 8 << QStringLiteral("abc") << QStringList {kTooShort, kBeware} << Outcome::Open << 9;
    QTest::newRow("tenth failure wipes") << 9 << QStringLiteral("wrong password") << QStringList {kIncorrect, kExceeded}
                                         << Outcome::Rejected << -1;
    QTest::newRow("right password on the tenth attempt") << 9 << kPassword << QStringList() << Outcome::Accepted << 0;
    QTest::newRow("stored ten wipes without looking at the password")
        << 10 << kPassword << QStringList {kExceeded} << Outcome::Rejected << -1;
}

void TestLoginDialog::attempt()
{
    QFETCH(int, storedCount);
    QFETCH(QString, password);
    QFETCH(QStringList, messages);
    QFETCH(Outcome, outcome);
    QFETCH(int, countAfter);

    // One attempt: store the count, show the dialog, set the text and click Login, with every box
    // answered by the responder.
    StoreCount(storedCount);
    BoxResponder responder;
    LoginDialog dialog(nullptr);
    Show(dialog);
    SetPassword(dialog, password);
    ClickLogin(dialog);

    QCOMPARE(responder.Texts(), messages);
    // Every box raised by an attempt, warning or wipe, carries the title "Error".
    for (const BoxResponder::Box& box : responder.boxes)
        QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(OutcomeOf(dialog), outcome);
    QCOMPARE(dialog.IsLoggedIn(), outcome == Outcome::Accepted);
    // A countAfter of -1 marks a wiped device, which has no count left to read.
    if (countAfter < 0) {
        VerifyWiped();
        return;
    }
    int count = -1;
    QVERIFY(SecurityFile::ReadInt(*g_device, 0, &count));
    QCOMPARE(count, countAfter);
    QVERIFY(SecurityFile::HasSignature(*g_device));
    if (outcome == Outcome::Accepted) {
        // Running on the device: not closed properly until the main window closes.
        int closedProperly = -1;
        QVERIFY(SecurityFile::ReadInt(*g_device, 1, &closedProperly));
        QCOMPARE(closedProperly, 0);
        // After a login the security parameters report a master key size of 32.
        QCOMPARE(Application::Instance()->GetSecurityParameters().GetMasterKeySize(), 32u);
    }
}

// One row for each kind of failure: a wrong password and one too short.
void TestLoginDialog::retypingAfterFailureReplaces_data()
{
    QTest::addColumn<QString>("failed");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong password") << QStringLiteral("Correct horse 24") << kIncorrect;
    QTest::newRow("too short") << QStringLiteral("Corr") << kTooShort;
}

// Types through the keyboard and presses Return, so the attempt goes through the field's own key
// handling rather than a button click.
void TestLoginDialog::retypingAfterFailureReplaces()
{
    QFETCH(QString, failed);
    QFETCH(QString, message);

    BoxResponder responder;
    LoginDialog dialog(nullptr);
    Show(dialog);
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("m_pPasswordLineEdit"));
    // Each character is typed as a key event, so the field's text is exactly what was typed before
    // Return submits it.
    TypeInto(edit, failed);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(responder.Texts(), QStringList {message});
    QCOMPARE(OutcomeOf(dialog), Outcome::Open);

    // The field has the focus back with the failed text selected, so the user's next keys replace it.
    QCOMPARE(dialog.focusWidget(), edit);
    // The whole failed text must be selected, so the next keys replace it rather than append to
    // it.
    QCOMPARE(edit->selectedText(), failed);
    // The window manager gives the dialog back its activation when the box closes.
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(QApplication::focusWidget(), edit);
    // Typing into whichever widget has focus proves the keys land in the field; the text must
    // equal kPassword with nothing of the failed text left.
    QTest::keyClicks(QApplication::focusWidget(), kPassword);
    QCOMPARE(edit->text(), kPassword);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The successful second attempt adds no box, so the list still holds only the first message.
    QCOMPARE(responder.Texts(), QStringList {message});
    QCOMPARE(OutcomeOf(dialog), Outcome::Accepted);
}

// Cancelling with text typed raises no box, rejects the dialog and leaves the stored count at 3.
void TestLoginDialog::cancelKeepsCount()
{
    StoreCount(3);
    BoxResponder responder;
    LoginDialog dialog(nullptr);
    Show(dialog);
    SetPassword(dialog, QStringLiteral("typed but not sent"));
    dialog.findChild<QDialogButtonBox*>(QStringLiteral("m_pButtonBox"))->button(QDialogButtonBox::Cancel)->click();

    QVERIFY(responder.boxes.isEmpty());
    QCOMPARE(OutcomeOf(dialog), Outcome::Rejected);
    int count = -1;
    QVERIFY(SecurityFile::ReadInt(*g_device, 0, &count));
    QCOMPARE(count, 3);
}

// Writes one raw record at a fixed offset in the stream and commits it, so the dialog reads it
// when it opens.
void TestLoginDialog::damagedCounterRejects()
{
    // Record 0 with its tag but a length beyond the record.
    QByteArray record(512, '\0');
    record.replace(0, 8, "PROP0000");
    record[8] = char(0x58);
    record[9] = char(0x02);
    std::uint32_t written = 0;
    QCOMPARE(m_file->Stream()->Seek(51200, 0, nullptr), S_OK);
    QCOMPARE(m_file->Stream()->Write(record.constData(), record.size(), &written), S_OK);
    QCOMPARE(m_file->Stream()->Commit(0), S_OK);

    BoxResponder responder;
    LoginDialog dialog(nullptr);
    // ShowFirstTime is called directly rather than through Show, since the dialog is expected to
    // be rejected there instead of waiting for input.
    dialog.ShowFirstTime();
    QCOMPARE(responder.Texts(), QStringList {vora::util::ErrorText(E_PROPERTY_READ_FAILED)});
    QCOMPARE(OutcomeOf(dialog), Outcome::Rejected);
}

// Property writes are made to fail only after the dialog is shown, so its opening reads are not
// affected and only the counting write on Login fails.
void TestLoginDialog::unwritableCounterRejects()
{
    // The attempt cannot be counted, so the password is never looked at.
    BoxResponder responder;
    LoginDialog dialog(nullptr);
    Show(dialog);
    m_file->LimitPropertyWrites(0);
    SetPassword(dialog, kPassword);
    ClickLogin(dialog);

    // The expected box text is the error text of the code built from EIO, which is what the failed
    // counting write yields.
    QCOMPARE(responder.Texts(), QStringList {vora::util::ErrorText(static_cast<HRESULT>(0x80070000u | EIO))});
    QCOMPARE(OutcomeOf(dialog), Outcome::Rejected);
    QVERIFY(!dialog.IsLoggedIn());
}

// A stored reminder with a non-ASCII character, and the case where record 3 holds nothing.
void TestLoginDialog::reminder_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("reminder");
    QTest::newRow("stored reminder") << true << QStringLiteral("Name of the first dog, then 42 \u00e9");
    QTest::newRow("no reminder stored") << false << QString();
}

// The reminder is stored in record 3 as UTF-16 bytes, size doubled. The label stays empty until
// the link's linkActivated signal fires; it then shows the reminder, or nothing if none is stored.
void TestLoginDialog::reminder()
{
    QFETCH(bool, stored);
    QFETCH(QString, reminder);
    if (stored)
        QCOMPARE(Application::Instance()->GetPropertyBag().WriteProperty(3, reminder.size() * 2, reminder.utf16()),
                 S_OK);

    LoginDialog dialog(nullptr);
    Show(dialog);
    auto* link = dialog.findChild<QLabel*>(QStringLiteral("m_pPasswordReminderLinkLabel"));
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("m_pPasswordReminderLabel"));
    QVERIFY(link && label);
    QCOMPARE(label->text(), QString());
    QVERIFY(QMetaObject::invokeMethod(link, "linkActivated", Q_ARG(QString, QStringLiteral("dummy_url"))));
    QCOMPARE(label->text(), reminder);
    // The link is disabled after a stored reminder has been shown, and stays enabled when none is
    // stored.
    QCOMPARE(link->isEnabled(), !stored);
}

// A single word and a text long enough to wrap over several lines.
void TestLoginDialog::longReminderShowsWhole_data()
{
    QTest::addColumn<QString>("reminder");
    QTest::newRow("one word") << QStringLiteral("dog");
    QTest::newRow("several lines") << QStringLiteral(
        "Name of the first dog of the family, then the year we moved to the country, then the "
        "number of the house and the colour of the garden door");
}

// Records the positions of the field, buttons and reset row before the reminder appears, and
// compares them again afterwards.
void TestLoginDialog::longReminderShowsWhole()
{
    QFETCH(QString, reminder);
    QCOMPARE(Application::Instance()->GetPropertyBag().WriteProperty(3, reminder.size() * 2, reminder.utf16()), S_OK);

    LoginDialog dialog(nullptr);
    Show(dialog);
    const auto geometryOf
        = [&dialog](const char* name) { return dialog.findChild<QWidget*>(QLatin1String(name))->geometry(); };
    const QRect field = geometryOf("m_pPasswordLineEdit");
    auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("m_pButtonBox"));
    // Maps each button's origin into dialog coordinates, so positions inside the button box can be
    // compared before and after.
    const auto buttonsAt = [box, &dialog] {
        return QList<QRect> {QRect(box->button(QDialogButtonBox::Ok)->mapTo(&dialog, QPoint()),
                                   box->button(QDialogButtonBox::Ok)->size()),
                             QRect(box->button(QDialogButtonBox::Cancel)->mapTo(&dialog, QPoint()),
                                   box->button(QDialogButtonBox::Cancel)->size())};
    };
    const QList<QRect> buttons = buttonsAt();
    const QRect resetLabel = geometryOf("m_pResetToFactoryDefaultLabel");
    const QRect resetButton = geometryOf("m_pResetToFactoryDefaultPushButton");

    auto* link = dialog.findChild<QLabel*>(QStringLiteral("m_pPasswordReminderLinkLabel"));
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("m_pPasswordReminderLabel"));
    QVERIFY(QMetaObject::invokeMethod(link, "linkActivated", Q_ARG(QString, QStringLiteral("dummy_url"))));
    // Delivers posted events so the layout settles around the new label text before any geometry
    // is read.
    QCoreApplication::sendPostedEvents();

    // All of it, wrapped in its own column: as tall as its text needs, beside the field and not under the buttons.
    QCOMPARE(label->text(), reminder);
    // The label must be at least as tall as its wrapped text needs at its current width; the
    // message gives both heights when it is not.
    QVERIFY2(label->height() >= label->heightForWidth(label->width()),
             qPrintable(
                 QStringLiteral("%1 px shown of %2").arg(label->height()).arg(label->heightForWidth(label->width()))));
    QCOMPARE(label->x(), field.x());
    QVERIFY(label->geometry().right() < box->x());
    QVERIFY(dialog.rect().contains(label->geometry()));
    // The rest keeps its place across; the margins beside the rows stay.
    QCOMPARE(geometryOf("m_pPasswordLineEdit").x(), field.x());
    QCOMPARE(buttonsAt(), buttons);
    QCOMPARE(geometryOf("m_pResetToFactoryDefaultLabel").x(), resetLabel.x());
    QCOMPARE(geometryOf("m_pResetToFactoryDefaultPushButton").x(), resetButton.x());
}

// Both images are converted to RGB32 so the pixel comparison does not depend on their formats.
void TestLoginDialog::bannerKeepsItsProportions()
{
    LoginDialog dialog(nullptr);
    Show(dialog);
    auto* banner = dialog.findChild<QLabel*>(QStringLiteral("m_pBackgroundImageLabel"));
    const QImage picture
        = QImage(QStringLiteral(":/Images/LoginDialogBackgroundImage.png")).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!picture.isNull());
    // The rows below make the dialog wider than the picture: it is drawn at its own size, centred, not stretched.
    QVERIFY(banner->width() > picture.width());
    const QImage drawn = banner->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Centres the picture's rectangle in the grabbed banner; for a 400-pixel-wide banner and a
    // 300-pixel picture, the compared area starts at x 50.
    const QRect where(QPoint((drawn.width() - picture.width()) / 2, (drawn.height() - picture.height()) / 2),
                      picture.size());
    QCOMPARE(drawn.copy(where), picture);
}

// Only the Caps Lock row is hidden; the password field beside it must still be visible.
void TestLoginDialog::capsLockRowHiddenWhereUnknown()
{
    // The offscreen platform, like a native Wayland session, cannot tell the Caps Lock state: the row claims nothing
    // rather than a possibly wrong "OFF".
    LoginDialog dialog(nullptr);
    Show(dialog);
    QVERIFY(!dialog.findChild<QLabel*>(QStringLiteral("label"))->isVisible());
    QVERIFY(!dialog.findChild<QLabel*>(QStringLiteral("m_pCapsLockStatusLabel"))->isVisible());
    QVERIFY(dialog.findChild<QLineEdit*>(QStringLiteral("m_pPasswordLineEdit"))->isVisible());
}

// NoButton is not a real answer: that row makes the responder press Enter, so the box's default
// button decides.
void TestLoginDialog::resetToFactoryDefault_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<Outcome>("outcome");
    QTest::newRow("no keeps everything") << QMessageBox::No << QStringList {kConfirmReset} << Outcome::Open;
    // Tab to the reset button, Enter, Enter: the question's default answer must keep the data.
    QTest::newRow("enter keeps everything") << QMessageBox::NoButton << QStringList {kConfirmReset} << Outcome::Open;
    QTest::newRow("yes wipes") << QMessageBox::Yes << QStringList {kConfirmReset, kErased} << Outcome::Rejected;
}

// The answer is queued before the dialog opens, so the confirmation box is answered as soon as it
// appears.
void TestLoginDialog::resetToFactoryDefault()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QStringList, messages);
    QFETCH(Outcome, outcome);

    BoxResponder responder;
    if (answer == QMessageBox::NoButton)
        responder.QueueEnter();
    else
        responder.QueueAnswer(answer);
    LoginDialog dialog(nullptr);
    Show(dialog);
    dialog.findChild<QPushButton*>(QStringLiteral("m_pResetToFactoryDefaultPushButton"))->click();

    QCOMPARE(responder.Texts(), messages);
    QCOMPARE(responder.boxes.first().title, QStringLiteral("Attention!"));
    // The question must default to No, so pressing Enter keeps the data.
    QCOMPARE(responder.boxes.first().defaultButton, QMessageBox::No);
    QCOMPARE(OutcomeOf(dialog), outcome);
    if (outcome == Outcome::Open) {
        QVERIFY(SecurityFile::HasSignature(*g_device));
        // When the reset is refused, the original password must still log in from disk.
        QCOMPARE(SecurityFile::LoginFromDisk(*g_device, kPassword), S_OK);
        VerifyKept();
    } else {
        QCOMPARE(responder.boxes.last().title, QStringLiteral("Attention!"));
        VerifyWiped();
    }
}

// One row wipes through the reset button, the other through a stored count of 10.
void TestLoginDialog::failedWipeIsReported_data()
{
    QTest::addColumn<bool>("resetButton");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("reset button") << true << QStringList {kConfirmReset, kEraseFailed};
    QTest::newRow("too many failures") << false << QStringList {kEraseFailed};
}

// With a stored 10, one property write is allowed, so the attempt is counted before the wipe's
// write fails; the reset-button row allows none. Either way the last box is titled "Error" and the
// dialog is rejected.
void TestLoginDialog::failedWipeIsReported()
{
    QFETCH(bool, resetButton);
    QFETCH(QStringList, messages);

    if (!resetButton)
        StoreCount(10);
    BoxResponder responder;
    responder.QueueAnswer(QMessageBox::Yes);
    LoginDialog dialog(nullptr);
    Show(dialog);
    // The device stops taking writes to its property records (after the attempt is counted).
    m_file->LimitPropertyWrites(resetButton ? 0 : 1);
    if (resetButton) {
        dialog.findChild<QPushButton*>(QStringLiteral("m_pResetToFactoryDefaultPushButton"))->click();
    } else {
        SetPassword(dialog, kPassword);
        ClickLogin(dialog);
    }
    QCOMPARE(responder.Texts(), messages);
    QCOMPARE(responder.boxes.last().title, QStringLiteral("Error"));
    QCOMPARE(OutcomeOf(dialog), Outcome::Rejected);
}

// Each row says whether the wipe comes from the reset button, whether a read-only folder stays,
// and the final box's text and title.
void TestLoginDialog::wipeNamesWhatStays_data()
{
    QTest::addColumn<bool>("resetButton");
    QTest::addColumn<bool>("held");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");

    QTest::newRow("reset button, all erased") << true << false << kErased << QStringLiteral("Attention!");
    QTest::newRow("reset button, a copy stays") << true << true << kResetPartly << QStringLiteral("Error");
    QTest::newRow("too many failures, all erased") << false << false << kExceeded << QStringLiteral("Error");
    QTest::newRow("too many failures, a copy stays") << false << true << kExceededPartly << QStringLiteral("Error");
}

// "Erased" is said only when nothing is left; otherwise the box names what stayed.
void TestLoginDialog::wipeNamesWhatStays()
{
    QFETCH(bool, resetButton);
    QFETCH(bool, held);
    QFETCH(QString, message);
    QFETCH(QString, title);

    // A folder of copies that cannot be removed: a read-only mount of its own, as root may make one.
    const QString stays = LaunchFolder() + QStringLiteral("/Held");
    QVERIFY(WriteFile(stays + QStringLiteral("/Draft.txt"), "plain draft"));
    const QByteArray native = QFile::encodeName(stays);
    const auto unmount = qScopeGuard([native, held] {
        if (held)
            ::umount2(native.constData(), MNT_DETACH);
    });
    if (held)
        VORA_VERIFY_MOUNTED(vora::test::BindMount(stays, stays, true));
    if (!resetButton)
        StoreCount(10);

    BoxAnswerer answerer(QMessageBox::Yes);
    // Screenshot path built from the data tag with ", " and spaces turned into dashes; "reset
    // button, a copy stays" becomes LoginWipe-reset-button-a-copy-stays.png.
    const QString screen = QStringLiteral(VORA_BINARY_DIR "/tests/screens/LoginWipe-")
        + QString::fromLatin1(QTest::currentDataTag())
              .replace(QLatin1String(", "), QLatin1String("-"))
              .replace(QLatin1Char(' '), QLatin1Char('-'))
        + QStringLiteral(".png");
    // Boxes with a Yes button are left for the answerer's Yes; every other box is saved as a
    // screenshot and closed with OK.
    answerer.onBox = [screen](QMessageBox* box) {
        if (box->button(QMessageBox::Yes))
            return;
        QDir().mkpath(QFileInfo(screen).path());
        box->grab().save(screen);
        box->button(QMessageBox::Ok)->click();
    };
    LoginDialog dialog(nullptr);
    Show(dialog);
    if (resetButton) {
        dialog.findChild<QPushButton*>(QStringLiteral("m_pResetToFactoryDefaultPushButton"))->click();
    } else {
        SetPassword(dialog, kPassword);
        ClickLogin(dialog);
    }

    QVERIFY(!answerer.seen.isEmpty());
    // The last box seen is the wipe's final report, whose title and text decide the row.
    const SeenBox& outcome = answerer.seen.last();
    QCOMPARE(outcome.title, title);
    // The list of what stayed names the launch folder with the read-only error from the mount.
    if (held)
        message += QStringLiteral("\n\nThese could not be erased:\n") + LaunchFolder()
            + QStringLiteral(": Read-only file system");
    QCOMPARE(outcome.text, message);
    QCOMPARE(OutcomeOf(dialog), Outcome::Rejected);
    // The password is gone either way; the store and the settings are reset. A wipe that left something keeps its
    // security file, whose marker has the next start try again before anything else.
    QVERIFY(!SecurityFile::HasSignature(*g_device));
    // A wipe that left a copy keeps only the security file in the store folder; a complete wipe
    // removes the folder itself.
    if (held)
        QCOMPARE(QDir(g_device->StoreFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList {QFileInfo(g_device->SecurityFile()).fileName()});
    else
        QVERIFY(!QDir(g_device->StoreFolder()).exists());
    QCOMPARE(SettingsKeys(), QStringList {QStringLiteral("Application/IFTE")});
    // The draft survives only under the read-only mount.
    QCOMPARE(QFileInfo::exists(stays + QStringLiteral("/Draft.txt")), held);
    if (held) {
        // Everything else of the launch folder went.
        QStringList left = QDir(LaunchFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // Apart from the held folder, the link and every other copy were removed.
        QCOMPARE(left, QStringList {QStringLiteral("Held")});
    }
}

// One row per locale the application offers, named after the locale.
void TestLoginDialog::languageChangeKeepsButtonNames_data()
{
    QTest::addColumn<QLocale>("locale");
    for (const QLocale& locale : Application::GetAvailableLocales())
        QTest::newRow(qPrintable(locale.name())) << locale;
}

void TestLoginDialog::languageChangeKeepsButtonNames()
{
    QFETCH(QLocale, locale);

    LoginDialog dialog(nullptr);
    Show(dialog);
    Application* app = Application::Instance();
    // Restores en_US and delivers its events even when a check fails, so later tests see the
    // English texts the constants expect.
    const auto english = qScopeGuard([app] {
        app->SetLocale(QLocale(QStringLiteral("en_US")));
        QCoreApplication::sendPostedEvents();
    });
    // A language picked while the dialog is open, as the setup wizard does before the login follows.
    app->SetLocale(locale);
    // Delivers the posted events so the dialog retranslates before its texts are read.
    QCoreApplication::sendPostedEvents();

    auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("m_pButtonBox"));
    QCOMPARE(box->button(QDialogButtonBox::Ok)->text(), vora::vaultora::Translate("&Login"));
    QCOMPARE(box->button(QDialogButtonBox::Cancel)->text(), vora::vaultora::Translate("&Cancel"));
    QCOMPARE(dialog.windowTitle(), vora::vaultora::Translate("Login"));
    // The Alt+L check runs only for en_US, where the button text is "&Login".
    if (locale.name() != QLatin1String("en_US"))
        return;

    // Alt+L still logs in: with nothing typed, the attempt is refused as too short.
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    BoxResponder responder;
    QTest::keyClick(&dialog, Qt::Key_L, Qt::AltModifier);
    // Retries until the box appears, since the shortcut's attempt is handled through event
    // processing.
    QTRY_COMPARE(responder.Texts(), QStringList {kTooShort});
}

VORA_DIALOG_TEST_MAIN(TestLoginDialog)
#include "TestLoginDialog.moc"

/*
 * Tests the password-change dialog from typing to disk. Each case starts from a security file
 * holding kOldPassword and kOldReminder, types into the dialog's fields and clicks OK. It then
 * checks the message boxes that BoxResponder recorded and the device as a fresh handle reads it.
 * The failure cases break one step of saving, through a write-limited stream, a recorded failing
 * step or a full tmpfs, and check that the old password, master key and reminder still open the
 * device. init must run before each case so that m_file and m_masterKey describe the current file.
 */
#include "DialogTestMain.h"
#include "DialogTestSupport.h"

#include "app/Application.h"
#include "crypt/FileStream.h"
#include "crypt/SecurityParameters.h"
#include "dialogs/ChangePasswordDialog.h"
#include "support/RecordingSteps.h"
#include "support/SkipNoTmpfs.h"
#include "util/StatusCodes.h"

#include <QByteArray>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <array>
#include <cerrno>
#include <memory>

#include <unistd.h>

using vora::vaultora::Application;
using vora::vaultora::ApplicationPropertyBag;
using vora::vaultora::ChangePasswordDialog;
using vora::vaultora::FileStream;

namespace {

const QString kOldPassword = QStringLiteral("Correct horse 42");
const QString kOldReminder = QStringLiteral("the old one");
const QString kNewPassword = QStringLiteral("Battery staple 7!");

const QString kOldEmpty = QStringLiteral("Please enter your old password.");
const QString kNewEmpty = QStringLiteral("Please enter a new password.\nThe password must have at least 6 characters.\n"
                                         "It is recommended that you incorporate letters, numbers and symbols for "
                                         "maximum security.");
const QString kTooShort = QStringLiteral("The password is too short.\nThe password must have at least 6 characters.");
const QString kConfirmationEmpty
    = QStringLiteral("Confirmation Password is empty.\nPlease reenter your password to confirm.");
const QString kConfirmationDiffers = QStringLiteral("Confirmation Password does not match. Please retype it.");
const QString kReminderIsPassword = QStringLiteral("The password reminder can not be the same as the password!");
const QString kReady = QStringLiteral("Ready to proceed! Click <OK> when ready.");
const QString kOldIncorrect = QStringLiteral("Old password is incorrect.\nPasswords are case sensitive, please make "
                                             "sure Caps Lock is off and try again.");
const QString kChanged = QStringLiteral("Password successfully changed.");

// The four fields in the order Type fills them.
struct Fields
{
    QString oldPassword;
    QString newPassword;
    QString confirmation;
    QString reminder;
};

// The security block and the reminder as the next start reads them, through a handle of their own.
struct DeviceState
{
    // The defaults stay E_FAIL when the file cannot be opened, so a failed open never compares
    // equal to S_OK.
    HRESULT login = E_FAIL;
    QByteArray masterKey;
    HRESULT reminderStatus = E_FAIL;
    QString reminder;
};

DeviceState ReadDevice(const QString& password)
{
    DeviceState state;
    auto* stream = new FileStream;
    if (FAILED(stream->Open(g_device->SecurityFile().toStdWString().c_str(), 1048576))) {
        stream->Release();
        return state;
    }
    vora::crypt::SecurityParameters security;
    security.SetStream(stream);
    // The length is in bytes of UTF-16 text, the same convention init uses.
    state.login = security.Login(password.utf16(), static_cast<std::uint32_t>(password.size() * 2));
    if (SUCCEEDED(state.login))
        state.masterKey = QByteArray(reinterpret_cast<const char*>(security.GetMasterKey()),
                                     static_cast<qsizetype>(security.GetMasterKeySize()));
    // Detached before the same stream goes to the property records, which read through it
    // afterwards.
    security.SetStream(nullptr);
    ApplicationPropertyBag bag;
    bag.Initialize(stream, ApplicationPropertyBag::DefaultBaseOffset, ApplicationPropertyBag::DefaultRecordSize,
                   ApplicationPropertyBag::DefaultRecordCount);
    std::array<char, 512> buffer {};
    // In: room in bytes; out: bytes read. The 512 bytes hold a 250-character, 500-byte reminder,
    // and a result of 24 bytes gives 12 characters.
    std::uint32_t length = buffer.size();
    state.reminderStatus = bag.ReadProperty(ApplicationPropertyBag::PasswordReminder, &length, buffer.data());
    if (SUCCEEDED(state.reminderStatus))
        state.reminder = QString(reinterpret_cast<const QChar*>(buffer.data()), static_cast<qsizetype>(length / 2));
    stream->Release();
    return state;
}

// The key held by the Application's block. A change must leave it as it was, so that stored files
// stay readable.
QByteArray MasterKeyInMemory()
{
    const vora::crypt::SecurityParameters& security = Application::Instance()->GetSecurityParameters();
    return QByteArray(reinterpret_cast<const char*>(security.GetMasterKey()),
                      static_cast<qsizetype>(security.GetMasterKeySize()));
}

} // namespace

class TestChangePasswordDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void newDialog();
    void validation_data();
    void validation();
    void change_data();
    void change();
    void wrongOldPasswordKeepsEverything();
    void reminderFieldTakesWhatFits();
    void failedReminderWriteAfterTheChangeSaysSo();
    void failedSaveKeepsOldPassword();
    void changeNotOnTheDeviceIsNoChange();
    void changeWithoutRoomForTheSaveSaysHowMuch();
    void renamedChangeWithoutItsFlushIsAChange();
    void reminderFollowsTheBlock();
    void destructionOverwritesPasswords();

private:
    static QLineEdit* Edit(ChangePasswordDialog& dialog, const char* name);
    static QPushButton* OkButton(ChangePasswordDialog& dialog);
    static QString Info(ChangePasswordDialog& dialog);
    void Type(ChangePasswordDialog& dialog, const Fields& fields);
    void VerifyDeviceUnchanged();

    std::unique_ptr<SecurityFile> m_file;
    QByteArray m_masterKey;
};

void TestChangePasswordDialog::init()
{
    // Each case gets a fresh security file attached to the application.
    m_file = std::make_unique<SecurityFile>(*g_device);
    QVERIFY(m_file->IsOpen());
    Application* app = Application::Instance();
    ApplicationPropertyBag& bag = app->GetPropertyBag();
    // The first four property records are cleared, so a reminder left by an earlier case cannot
    // leak into this one.
    for (std::uint32_t i = 0; i < 4; ++i)
        QVERIFY(bag.ClearProperty(i));
    // Create makes a block and master key for kOldPassword, Save writes it, and then the reminder
    // goes into record 3.
    QCOMPARE(app->GetSecurityParameters().Create(kOldPassword.utf16(), kOldPassword.size() * 2), S_OK);
    QCOMPARE(app->GetSecurityParameters().Save(), S_OK);
    QCOMPARE(bag.WriteProperty(3, kOldReminder.size() * 2, kOldReminder.utf16()), S_OK);
    // Committed so that ReadDevice's separate handle sees what has been written so far.
    QCOMPARE(m_file->Stream()->Commit(0), S_OK);
    m_masterKey = MasterKeyInMemory();
    // Every case later compares against this 32-byte key.
    QCOMPARE(m_masterKey.size(), 32);
}

void TestChangePasswordDialog::cleanup()
{
    // Closing here detaches the file from the application before the next init opens it again.
    m_file.reset();
}

QLineEdit* TestChangePasswordDialog::Edit(ChangePasswordDialog& dialog, const char* name)
{
    return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
}

QPushButton* TestChangePasswordDialog::OkButton(ChangePasswordDialog& dialog)
{
    return dialog.findChild<QDialogButtonBox*>(QStringLiteral("m_pButtonBox"))->button(QDialogButtonBox::Ok);
}

QString TestChangePasswordDialog::Info(ChangePasswordDialog& dialog)
{
    return dialog.findChild<QLabel*>(QStringLiteral("m_pPasswordInfoLabel"))->text();
}

void TestChangePasswordDialog::Type(ChangePasswordDialog& dialog, const Fields& fields)
{
    const std::array<std::pair<const char*, QString>, 4> order {{
        {"m_pOldPasswordLineEdit", fields.oldPassword},
        {"m_pNewPasswordLineEdit", fields.newPassword},
        {"m_pConfirmNewPasswordLineEdit", fields.confirmation},
        {"m_pNewPasswordReminderLineEdit", fields.reminder},
    }};
    // Each field is cleared first, and an empty string leaves that field empty.
    for (const auto& [name, text] : order) {
        QLineEdit* edit = Edit(dialog, name);
        QVERIFY(edit);
        edit->clear();
        if (text.isEmpty())
            continue;
        // One non-ASCII character, such as the é in the change rows, sends the whole text down the
        // setText path.
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii) {
            TypeInto(edit, text);
        } else {
            // Key clicks carry ASCII only: set the text and report it as the user's edit.
            edit->setText(text);
            // setText emits only textChanged, so textEdited is emitted here to stand for the
            // user's edit.
            Q_EMIT edit->textEdited(text);
        }
    }
}

void TestChangePasswordDialog::VerifyDeviceUnchanged()
{
    // Both halves count: the old password still opens the device with the same key and reminder,
    // and the new one is refused.
    const DeviceState state = ReadDevice(kOldPassword);
    QCOMPARE(state.login, S_OK);
    QCOMPARE(state.masterKey, m_masterKey);
    QCOMPARE(state.reminder, kOldReminder);
    QCOMPARE(ReadDevice(kNewPassword).login, E_CRYPT_BAD_PASSWORD);
}

void TestChangePasswordDialog::newDialog()
{
    ChangePasswordDialog dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Password Dialog"));
    QVERIFY(dialog.windowIcon().isNull());
    QCOMPARE(Info(dialog), kOldEmpty);
    QVERIFY(!OkButton(dialog)->isEnabled());
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("m_pOldPasswordLabel"))->text(), QStringLiteral("Old Password:"));
    // No keyboard state can be read on the offscreen platform (nor on a native Wayland session): no claim is made.
    dialog.show();
    QVERIFY(!dialog.findChild<QLabel*>(QStringLiteral("m_pCapsLockLabel"))->isVisible());
    // 256 is the limit for the three password fields; the reminder gets 250, what one record
    // holds.
    for (const char* name : {"m_pOldPasswordLineEdit", "m_pNewPasswordLineEdit", "m_pConfirmNewPasswordLineEdit"})
        QCOMPARE(Edit(dialog, name)->maxLength(), 256);
    QCOMPARE(Edit(dialog, "m_pNewPasswordReminderLineEdit")->maxLength(), 250);
}

void TestChangePasswordDialog::validation_data()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("reminder");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("ok");

    const QString p = kNewPassword;
    // The rows follow the messages in the dialog's order of checks: old password, a new password,
    // its length, the confirmation, then the reminder.
    QTest::newRow("only a new password") << QString() << p << p << QString() << kOldEmpty << false;
    QTest::newRow("one-character old password passes")
        << "x" << QString() << QString() << QString() << kNewEmpty << false;
    // Five characters fail the minimum of six. The next row's six pass it and stop at the empty
    // confirmation.
    QTest::newRow("five characters") << "x"
                                     << "abcde"
                                     << "abcde" << QString() << kTooShort << false;
    QTest::newRow("six characters, no confirmation")
        << "x"
        << "abcdef" << QString() << QString() << kConfirmationEmpty << false;
    // Upper-casing the confirmation shows that the comparison is case-sensitive. "abcdeF" against
    // "abcdef" in the reminder row shows the same for the reminder.
    QTest::newRow("confirmation differs in case")
        << "x" << p << p.toUpper() << QString() << kConfirmationDiffers << false;
    QTest::newRow("ready without reminder") << "x" << p << p << QString() << kReady << true;
    QTest::newRow("ready with reminder") << "x"
                                         << "abcdef"
                                         << "abcdef"
                                         << "abcdeF" << kReady << true;
    QTest::newRow("reminder equals password") << "x" << p << p << p << kReminderIsPassword << false;
    // With both a wrong confirmation and a reminder equal to the password, the confirmation
    // message wins.
    QTest::newRow("confirmation is checked before the reminder")
        << "x" << p << "something else" << p << kConfirmationDiffers << false;
    // Exactly the field's maximum length is still accepted.
    QTest::newRow("256 characters") << "x" << QString(256, QLatin1Char('a')) << QString(256, QLatin1Char('a'))
                                    << QString() << kReady << true;
}

void TestChangePasswordDialog::validation()
{
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirmation);
    QFETCH(QString, reminder);
    QFETCH(QString, message);
    QFETCH(bool, ok);

    ChangePasswordDialog dialog(nullptr);
    Type(dialog, {oldPassword, newPassword, confirmation, reminder});
    QCOMPARE(Info(dialog), message);
    QCOMPARE(OkButton(dialog)->isEnabled(), ok);
}

void TestChangePasswordDialog::change_data()
{
    QTest::addColumn<QString>("reminder");
    // The é takes the setText path in Type, so the stored reminder is checked beyond ASCII.
    QTest::newRow("new reminder") << QStringLiteral("Battery, then staple \u00e9");
    QTest::newRow("empty reminder") << QString();
    // 250 characters are 500 bytes, the most one record holds.
    QTest::newRow("250 characters fit") << QString(250, QLatin1Char('r'));
}

void TestChangePasswordDialog::change()
{
    QFETCH(QString, reminder);

    // Made before the dialog opens any box, so its timer runs inside the box's modal loop and
    // answers it.
    BoxResponder responder;
    ChangePasswordDialog dialog(nullptr);
    dialog.show();
    Type(dialog, {kOldPassword, kNewPassword, kNewPassword, reminder});
    QVERIFY(OkButton(dialog)->isEnabled());
    OkButton(dialog)->click();

    // Exactly one box, the success message, used as both title and text.
    QCOMPARE(responder.boxes.size(), 1);
    QCOMPARE(responder.boxes.first().title, kChanged);
    QCOMPARE(responder.boxes.first().text, kChanged);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // Only the new password opens the device, and it yields the same master key: stored files stay readable.
    const DeviceState state = ReadDevice(kNewPassword);
    QCOMPARE(state.login, S_OK);
    QCOMPARE(state.masterKey, m_masterKey);
    QCOMPARE(state.reminderStatus, S_OK);
    QCOMPARE(state.reminder, reminder);
    QCOMPARE(ReadDevice(kOldPassword).login, E_CRYPT_BAD_PASSWORD);
    QCOMPARE(MasterKeyInMemory(), m_masterKey);
}

void TestChangePasswordDialog::wrongOldPasswordKeepsEverything()
{
    BoxResponder responder;
    ChangePasswordDialog dialog(nullptr);
    dialog.show();
    // Lower-casing changes only the case, so the refusal shows that the old-password check is
    // case-sensitive.
    const QString wrong = kOldPassword.toLower();
    Type(dialog, {wrong, kNewPassword, kNewPassword, QStringLiteral("new reminder")});
    OkButton(dialog)->click();

    QCOMPARE(responder.Texts(), QStringList {kOldIncorrect});
    QCOMPARE(responder.boxes.first().title, QStringLiteral("Error"));
    // The dialog stays open with every field as typed, so only the old password needs correcting.
    QVERIFY(dialog.isVisible());
    QCOMPARE(Edit(dialog, "m_pOldPasswordLineEdit")->text(), wrong);
    QCOMPARE(Edit(dialog, "m_pNewPasswordLineEdit")->text(), kNewPassword);
    QCOMPARE(Info(dialog), kReady);
    VerifyDeviceUnchanged();
}

void TestChangePasswordDialog::reminderFieldTakesWhatFits()
{
    // A property record holds 250 characters (500 bytes): typing on is refused by the field, not by OK.
    BoxResponder responder;
    ChangePasswordDialog dialog(nullptr);
    dialog.show();
    // 256 'r' are typed, and the field's maxLength drops the last six.
    Type(dialog, {kOldPassword, kNewPassword, kNewPassword, QString(256, QLatin1Char('r'))});
    QCOMPARE(Edit(dialog, "m_pNewPasswordReminderLineEdit")->text(), QString(250, QLatin1Char('r')));
    OkButton(dialog)->click();
    QCOMPARE(responder.Texts(), QStringList {kChanged});
    QVERIFY(!dialog.isVisible());
    const DeviceState state = ReadDevice(kNewPassword);
    QCOMPARE(state.login, S_OK);
    QCOMPARE(state.reminder, QString(250, QLatin1Char('r')));
}

void TestChangePasswordDialog::failedReminderWriteAfterTheChangeSaysSo()
{
    // The device takes the new block, then stops taking the reminder's record.
    m_file->LimitPropertyWrites(0);
    BoxResponder responder;
    ChangePasswordDialog dialog(nullptr);
    dialog.show();
    Type(dialog, {kOldPassword, kNewPassword, kNewPassword, QStringLiteral("new reminder")});
    OkButton(dialog)->click();

    // The text that the wrapper's refusal turns into, built from the same code WriteLimitedStream
    // returns.
    const QString refused = vora::util::ErrorText(static_cast<HRESULT>(0x80070000u | EIO));
    QCOMPARE(responder.Texts(),
             QStringList {QStringLiteral("The password was changed, but the new password reminder could not be "
                                         "saved:\n")
                          + refused});
    QCOMPARE(responder.boxes.first().title, QStringLiteral("Attention!"));
    // The new password is what opens the device, in memory as on the disk.
    QVERIFY(!dialog.isVisible());
    // Accepted despite the box, because the password change itself reached the device.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(ReadDevice(kNewPassword).login, S_OK);
    QCOMPARE(ReadDevice(kOldPassword).login, E_CRYPT_BAD_PASSWORD);
    vora::crypt::SecurityParameters& security = Application::Instance()->GetSecurityParameters();
    // The new password is also the one in force in memory.
    QVERIFY(security.VerifyPassword(kNewPassword.utf16(), kNewPassword.size() * 2));
    QCOMPARE(MasterKeyInMemory(), m_masterKey);
}

void TestChangePasswordDialog::failedSaveKeepsOldPassword()
{
    // The security block can no longer be written; the property records can.
    WriteLimitedStream refusing(m_file->Stream(), 0);
    // Only the block is redirected, and the property records keep the real stream. The reminder
    // can therefore be written, and the test checks that it was put back.
    vora::crypt::SecurityParameters& security = Application::Instance()->GetSecurityParameters();
    security.SetStream(&refusing);

    BoxResponder responder;
    ChangePasswordDialog dialog(nullptr);
    dialog.show();
    Type(dialog, {kOldPassword, kNewPassword, kNewPassword, QStringLiteral("new reminder")});
    OkButton(dialog)->click();
    // Restored right after the click, before refusing leaves scope and before the device is read.
    security.SetStream(m_file->Stream());

    QCOMPARE(responder.Texts(), QStringList {QStringLiteral("Failed to save encryption parameters.")});
    QCOMPARE(responder.boxes.first().title, QStringLiteral("Error"));
    QVERIFY(dialog.isVisible());
    // The reminder that goes with the password still in force is back.
    VerifyDeviceUnchanged();
    // The in-memory block is rolled back as well as the disk.
    QVERIFY(security.VerifyPassword(kOldPassword.utf16(), kOldPassword.size() * 2));
    QVERIFY(!security.VerifyPassword(kNewPassword.utf16(), kNewPassword.size() * 2));
    QCOMPARE(MasterKeyInMemory(), m_masterKey);
}

void TestChangePasswordDialog::changeNotOnTheDeviceIsNoChange()
{
    // The new security file is written but never takes the old one's place.
    BoxResponder responder;
    ChangePasswordDialog dialog(nullptr);
    dialog.show();
    Type(dialog, {kOldPassword, kNewPassword, kNewPassword, QStringLiteral("new reminder")});
    {
        // Recording ends with this scope, so the second click below runs without the failing step.
        vora::test::RecordingSteps steps;
        steps.failing = QStringLiteral("rename secparams.enc.new");
        OkButton(dialog)->click();
        // The rename was attempted, so the failure came at that step and not earlier.
        QVERIFY(steps.steps.contains(QStringLiteral("rename secparams.enc.new secparams.enc")));
    }
    QCOMPARE(responder.Texts(), QStringList {QStringLiteral("Failed to save encryption parameters.")});
    QVERIFY(dialog.isVisible());
    VerifyDeviceUnchanged();

    // The same dialog with the same fields: the retry stores the change, and the responder holds
    // both boxes.
    OkButton(dialog)->click();
    QCOMPARE(responder.Texts(), (QStringList {QStringLiteral("Failed to save encryption parameters."), kChanged}));
    QCOMPARE(ReadDevice(kNewPassword).login, S_OK);
}

// A stick whose free room fell below what a save writes beside the security file: the box says how much it needs,
// and once there is room the same dialog stores the change.
void TestChangePasswordDialog::changeWithoutRoomForTheSaveSaysHowMuch()
{
    // Mounting a tmpfs needs root, so without it the case is skipped.
    if (::geteuid() != 0)
        VORA_SKIP_NO_TMPFS("a stick with little room");
    // The attached file is closed before the mount hides its folder; init below makes a fresh one
    // on the tmpfs.
    m_file.reset();
    SmallStick stick(*g_device, 3 * 1024 * 1024);
    QVERIFY2(stick.IsMounted(), qPrintable(stick.Error()));
    // The guard is declared after stick, so it runs first and closes the file before the stick is
    // unmounted.
    const auto closeFirst = qScopeGuard([this] { m_file.reset(); });
    init();
    // A failed QVERIFY in init returns only from init, so the case checks here and stops.
    if (QTest::currentTestFailed())
        return;
    // Takes 1.5 MiB of the 3 MiB with a user's file, which the refusal below shows leaves too
    // little for a save.
    QVERIFY(stick.Fill(1536 * 1024));

    BoxResponder responder;
    ChangePasswordDialog dialog(nullptr);
    dialog.show();
    Type(dialog, {kOldPassword, kNewPassword, kNewPassword, QStringLiteral("new reminder")});
    OkButton(dialog)->click();
    const QString refused = QStringLiteral("Failed to save encryption parameters.\n\n")
        + vora::util::ErrorText(vora::util::E_NOT_ENOUGH_SPACE)
        + QStringLiteral("\nVaultora needs 1 MiB of free space on the device. Free some space and try again.");
    QCOMPARE(responder.Texts(), QStringList {refused});
    QCOMPARE(responder.boxes.first().title, QStringLiteral("Error"));
    QVERIFY(dialog.isVisible());
    VerifyDeviceUnchanged();

    // Removing the filler frees the room, and the retry through the same dialog succeeds.
    QVERIFY(QFile::remove(g_device->Root() + QStringLiteral("/holiday.mp4")));
    OkButton(dialog)->click();
    QCOMPARE(responder.Texts(), (QStringList {refused, kChanged}));
    QCOMPARE(ReadDevice(kNewPassword).login, S_OK);
}

void TestChangePasswordDialog::renamedChangeWithoutItsFlushIsAChange()
{
    // The new security file took the old one's place; only the flush of its folder failed after the rename.
    BoxResponder responder;
    ChangePasswordDialog dialog(nullptr);
    dialog.show();
    Type(dialog, {kOldPassword, kNewPassword, kNewPassword, QStringLiteral("new reminder")});
    {
        vora::test::RecordingSteps steps;
        // Only the folder flush fails, and it comes after the rename.
        steps.failing = QStringLiteral("sync folder");
        OkButton(dialog)->click();
        QVERIFY(steps.steps.contains(QStringLiteral("rename secparams.enc.new secparams.enc")));
    }
    QCOMPARE(responder.Texts(),
             QStringList {QStringLiteral("The password was changed. Use the new password from now on.\nThe device "
                                         "did not confirm that it has stored the change.")});
    // It counts as a change: the dialog closes accepted and the new password opens the device.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const DeviceState state = ReadDevice(kNewPassword);
    QCOMPARE(state.login, S_OK);
    QCOMPARE(state.masterKey, m_masterKey);
    QCOMPARE(state.reminder, QStringLiteral("new reminder"));
    vora::crypt::SecurityParameters& security = Application::Instance()->GetSecurityParameters();
    QVERIFY(security.VerifyPassword(kNewPassword.utf16(), kNewPassword.size() * 2));
    QVERIFY(!security.VerifyPassword(kOldPassword.utf16(), kOldPassword.size() * 2));
}

void TestChangePasswordDialog::reminderFollowsTheBlock()
{
    BoxResponder responder;
    ChangePasswordDialog dialog(nullptr);
    dialog.show();
    Type(dialog, {kOldPassword, kNewPassword, kNewPassword, QStringLiteral("new reminder")});
    QStringList steps;
    {
        vora::test::RecordingSteps recording;
        OkButton(dialog)->click();
        steps = recording.steps;
    }
    QCOMPARE(responder.Texts(), QStringList {kChanged});
    // The block arrives by its rename; the reminder is written in place into the file that rename put there.
    const qsizetype rename = steps.indexOf(QStringLiteral("rename secparams.enc.new secparams.enc"));
    QVERIFY2(rename >= 0, qPrintable(steps.join(QLatin1String(", "))));
    // The file's own sync is the very last step, after the rename and the in-place reminder write.
    QCOMPARE(steps.indexOf(QStringLiteral("sync secparams.enc")), steps.size() - 1);
    QVERIFY(rename < steps.size() - 1);
}

void TestChangePasswordDialog::destructionOverwritesPasswords()
{
    // One slot per field. It outlives the dialog so the connected lambdas can still write into it
    // while the dialog is destroyed.
    QStringList last(4);
    {
        ChangePasswordDialog dialog(nullptr);
        Type(dialog, {kOldPassword, kNewPassword, kNewPassword, QStringLiteral("kept")});
        int i = 0;
        for (const char* name : {"m_pOldPasswordLineEdit", "m_pNewPasswordLineEdit", "m_pConfirmNewPasswordLineEdit",
                                 "m_pNewPasswordReminderLineEdit"}) {
            QLineEdit* edit = Edit(dialog, name);
            // Seeded with the typed text, so a field that is not changed on destruction keeps it.
            last[i] = edit->text();
            // Each textChanged stores the field's latest text, so after the scope the list holds
            // what each field showed just before it went.
            connect(edit, &QLineEdit::textChanged, this, [&last, i](const QString& text) { last[i] = text; });
            ++i;
        }
    }
    const QString zeros(256, QLatin1Char('0'));
    // The three password fields end as 256 '0's, and the reminder stays as typed.
    QCOMPARE(last, (QStringList {zeros, zeros, zeros, QStringLiteral("kept")}));
}

// Runs the cases inside an Application on a simulated device.
VORA_DIALOG_TEST_MAIN(TestChangePasswordDialog)
#include "TestChangePasswordDialog.moc"

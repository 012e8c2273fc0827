// The window's operations, pulled out at every call, inside a real Application on a simulated device: a move into
// the store and out of it, the write-back of an opened file, the password change, the settings save and the wipe.
// Each runs once, recorded call by call below the device and the host folder; every state a weak file system may
// be left in after any of those calls is written out and read the way the next start reads it. Beside what the
// store crash test checks: a file the operation deletes (a moved source, a written-back plain copy) still exists
// whole somewhere, the old password never meets the new reminder, and a wipe cut short leaves a mark that it is
// under way.

#include "CrashCheck.h"
#include "DialogTestMain.h"
#include "DialogTestSupport.h"
#include "support/BoxAnswerer.h"

#include "app/Application.h"
#include "app/ConfirmationSettings.h"
#include "app/LaunchedFiles.h"
#include "app/VariableTable.h"
#include "crypt/ApplicationPropertyBag.h"
#include "dialogs/ChangePasswordDialog.h"
#include "mainwindow/MainWindow.h"
#include "store/FolderManifest.h"
#include "store/StoreOperations.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include <sys/stat.h>

using vora::vaultora::Application;
using vora::vaultora::ApplicationPropertyBag;
using vora::vaultora::MainWindow;
using namespace vora::test::crash;

namespace {

// The password that init() creates the store with each case; Crash gives only this one to recovery
// unless a case passes others.
const QString kPassword = QStringLiteral("Blue-kettle-42");
const QString kReminder = QStringLiteral("the kettle");
// The new password and reminder are typed into the change dialog by passwordChange, whose finished
// states must open with the new password alone and carry the new reminder.
const QString kNewPassword = QStringLiteral("Green-teapot-7");
const QString kNewReminder = QStringLiteral("the teapot");

// Repeats the name, a space, the current length and a newline, then cuts to size. For name "a": "a
// 0\n", "a 4\n", "a 8\n", "a 12\n"… Each line carries its own offset, so every file differs from
// the others and a torn or shifted copy never matches.
QByteArray Content(const QString& name, int size = 3000)
{
    QByteArray data;
    const QByteArray seed = name.toUtf8() + ' ';
    while (data.size() < size)
        data += seed + QByteArray::number(data.size()) + '\n';
    data.truncate(size);
    return data;
}

bool WriteFile(const QString& path, const QByteArray& content)
{
    // Parent folders are made first so nested names such as "Docs/a.txt" can be written; a mkpath
    // failure shows up as a failed open.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // True only when the file opens and every byte is written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// Local-file URLs in the order of the names, the form the window's copy and move take.
QList<QUrl> Urls(const QString& folder, const QStringList& names)
{
    QList<QUrl> urls;
    for (const QString& name : names)
        urls.append(QUrl::fromLocalFile(folder + QLatin1Char('/') + name));
    return urls;
}

// Wording for a failure message about what recovery holds at a path. It is only called once the
// content did not match, so a present file is reported as changed, with its size.
QString Fate(const Recovered& found, const QString& path)
{
    if (!found.files.contains(path))
        return QStringLiteral("gone");
    return QStringLiteral("changed (%1 bytes)").arg(found.files.value(path).size());
}

} // namespace

// Each case starts from a store that init() fills with keep.txt, Docs/a.txt and Docs/b.txt. It
// runs one window operation through Crash and checks every crash state against m_before.
class TestCrashWindow : public QObject
{
    Q_OBJECT

private slots:
    // Points HOME at a temporary folder so the application's files land there. The opener stub
    // returns true, so opening a decrypted copy starts no program.
    void initTestCase();
    void init();
    void cleanup();

    void moveIn_data();
    void moveIn();
    void moveOut();
    void writeBack();
    void passwordChange();
    void settingsSave();
    void wipe();

private:
    QString StoreRoot() const;
    // The entry of a file in the store root by its display name, or empty.
    QString EntryOf(const QString& name) const;
    // Host files put into the store root by the window's own copy; they are part of what was stored before.
    void Store(const QStringList& names);
    // The launch folder lies under the device root, so its decrypted copies are recorded and
    // appear in crash states as "device/.LaunchBin/…".
    QString LaunchFolder() const { return g_device->Root() + QStringLiteral("/.LaunchBin"); }

    using Check = std::function<QStringList(const Recovered&, const CrashState&, const QString& folder)>;
    // Runs the operation under the recorder (device and host folder watched), then every crash state through the
    // recovery and check; fails when a state loses something.
    void Crash(const QString& name, const std::function<bool()>& operation, const Check& check,
               const QStringList& passwords = {kPassword});
    // Every file stored before is read back whole, but those the operation may change.
    QStringList Kept(const Recovered& found, const QStringList& changing = {}) const;

    // The window is made anew in init() and reset in cleanup(), so no case sees another's window
    // state.
    std::unique_ptr<MainWindow> m_window;
    // The temporary HOME for the whole run; case hosts, staging and crash-state folders are made
    // inside it.
    QTemporaryDir m_home;
    QString m_host;
    // Relative path to content of every file put into the store this case; Kept and the checks
    // compare recovered files against it.
    QMap<QString, QByteArray> m_before;
    // Counts the cases so that each gets its own host folder, "case1", "case2" and so on.
    int m_case = 0;
};

void TestCrashWindow::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Set before Application::Instance() is first called, so initialization reads the temporary
    // home.
    qputenv("HOME", m_home.path().toLocal8Bit());
    Application* app = Application::Instance();
    QVERIFY(app->Initialize(nullptr));
    vora::vaultora::LaunchedFileList::SetOpener([](const QString&) { return true; });
}

void TestCrashWindow::init()
{
    Application* app = Application::Instance();
    // Create takes the password as UTF-16 bytes, so the length is characters times two:
    // "Blue-kettle-42" has 14 characters, giving 28 bytes.
    QVERIFY(SUCCEEDED(app->GetSecurityParameters().Create(kPassword.utf16(), kPassword.size() * 2)));
    QVERIFY(app->SaveSecurityParameters());
    ApplicationPropertyBag& bag = app->GetPropertyBag();
    // The reminder is stored as UTF-16 bytes too: "the kettle" is 10 characters, giving 20 bytes.
    QVERIFY(SUCCEEDED(
        bag.WriteProperty(ApplicationPropertyBag::PasswordReminder, kReminder.size() * 2, kReminder.utf16())));
    // Starts each case with the marker at "false", so the wipe check can tell a "true" written by
    // the wipe itself.
    QVERIFY(SUCCEEDED(bag.WriteStringProperty(ApplicationPropertyBag::WipeMarker, L"false")));
    QVERIFY(QDir().mkpath(StoreRoot()));
    m_window = std::make_unique<MainWindow>(nullptr);
    {
        // The answerer records every message box; a first start on a freshly made store must show
        // none.
        BoxAnswerer answerer;
        m_window->ShowFirstTime();
        QVERIFY(answerer.seen.isEmpty());
    }
    // Saved before any recording starts, so settingsSave finds a whole settings file to change.
    QVERIFY(m_window->SaveSettings());
    m_host = m_home.path() + QStringLiteral("/case%1").arg(++m_case);
    QVERIFY(QDir().mkpath(m_host));
    // Cleared before Store so m_before holds only this case's files: keep.txt, Docs/a.txt and
    // Docs/b.txt.
    m_before.clear();
    Store({QStringLiteral("keep.txt"), QStringLiteral("Docs")});
}

void TestCrashWindow::cleanup()
{
    m_window.reset();
    QDir store(StoreRoot());
    // Every store entry except "secparams.enc" is removed, folders recursively. init() creates and
    // saves new security parameters each case.
    for (const QString& entry : store.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (entry != QLatin1String("secparams.enc"))
            QFileInfo(store.filePath(entry)).isDir() ? QDir(store.filePath(entry)).removeRecursively()
                                                     : QFile::remove(store.filePath(entry));
    // Decrypted copies and the case's host folder go as well, so the next case's recording starts
    // from nothing of this one.
    QDir(LaunchFolder()).removeRecursively();
    QDir(m_host).removeRecursively();
}

QString TestCrashWindow::StoreRoot() const
{
    // The store root is read from the application's variable table, not built here, so it follows
    // wherever the application put the device.
    return Application::Instance()->GetVariable(QString::fromLatin1(vora::vaultora::kDeviceDocumentPath));
}

QString TestCrashWindow::EntryOf(const QString& name) const
{
    std::wstring path;
    // MakeStorePath maps a display name to its path under the store root; on failure an empty
    // string is returned.
    if (FAILED(vora::vaultora::MakeStorePath(StoreRoot().toStdWString().c_str(), name.toStdWString().c_str(), path)))
        return QString();
    return QString::fromStdWString(path);
}

void TestCrashWindow::Store(const QStringList& names)
{
    // Files are written to a staging folder and copied, not moved, into the store. Staging is
    // removed afterwards, so the store holds the only copy.
    const QString staging = m_home.path() + QStringLiteral("/staging");
    for (const QString& name : names) {
        // "Docs" stands for a folder of two files, recorded in m_before under their paths inside
        // it.
        const QStringList files = name == QLatin1String("Docs")
            ? QStringList {QStringLiteral("Docs/a.txt"), QStringLiteral("Docs/b.txt")}
            : QStringList {name};
        for (const QString& file : files) {
            m_before[file] = Content(file);
            QVERIFY(WriteFile(staging + QLatin1Char('/') + file, m_before[file]));
        }
    }
    BoxAnswerer answerer;
    QVERIFY(m_window->CopyToDevice(Urls(staging, names), StoreRoot(), QStringLiteral("Encrypted"), true));
    QVERIFY(answerer.seen.isEmpty());
    QVERIFY(QDir(staging).removeRecursively());
}

QStringList TestCrashWindow::Kept(const Recovered& found, const QStringList& changing) const
{
    // Each file of m_before is checked unless it is in the changing list. A file missing or
    // differing in the recovered store gives one message, worded by Fate.
    QStringList lost;
    for (auto it = m_before.cbegin(); it != m_before.cend(); ++it)
        if (!changing.contains(it.key()) && !found.HasFile(it.key(), it.value()))
            lost << QStringLiteral("%1, stored before, is %2").arg(it.key(), Fate(found, it.key()));
    return lost;
}

void TestCrashWindow::Crash(const QString& name, const std::function<bool()>& operation, const Check& check,
                            const QStringList& passwords)
{
    // The device root and the case's host folder are both recorded, so a state covers the store
    // and the host side of a move together.
    StartRecording({{QFile::encodeName(g_device->Root()).toStdString(), "device", 0},
                    {QFile::encodeName(m_host).toStdString(), "host", 1}});
    const bool done = operation();
    // Recording stops before the result is checked, so a failed operation still ends the recording
    // before QVERIFY2 returns.
    const Recording recording = StopRecording();
    QVERIFY2(done, qPrintable(name + QStringLiteral(" failed")));
    // The passwords recovery tries on each state; the check sees in opensWith which of them opened
    // it.
    Recovery recovery(passwords);
    // Each crash state is written under "states" and read the way a next start would. The security
    // entry of that state is handed over when present, otherwise null.
    const CrashRun run = TryCrashStates(name, recording, m_home.path() + QStringLiteral("/states"),
                                        [&](const CrashState& state, const QString& folder) {
                                            const CrashState::Entry* security = state.Find(kSecurityEntry);
                                            const Recovered found
                                                = recovery.Read(folder + QStringLiteral("/device"),
                                                                security ? &security->content : nullptr);
                                            return check(found, state, folder);
                                        });
    // A recording that yields no states would pass vacuously, so at least one must be tried.
    QVERIFY2(run.tried > 0, "no crash state was tried");
    QVERIFY2(run.failures.isEmpty(),
             qPrintable(QStringLiteral("%1 of %2 crash states lose data; the first: %3")
                            .arg(run.failures.size())
                            .arg(run.tried)
                            .arg(run.failures.value(0))));
}

// The store, as the next start opens it with the one password of these cases.
static QStringList Opens(const Recovered& found)
{
    QStringList lost;
    // When the password does not open a state, only that one message is returned, without root or
    // damage reports.
    if (!found.opensWith.contains(kPassword))
        return {QStringLiteral("the password does not open the store")};
    if (!found.storeOpens)
        lost << QStringLiteral("the store root does not open");
    // Damage found by recovery is appended to the store's own failures.
    return lost + found.damaged;
}

void TestCrashWindow::moveIn_data()
{
    QTest::addColumn<bool>("pipe");
    QTest::newRow("all arrive") << false;
    // The folder arrives without it, and what of the folder arrived leaves the host.
    QTest::newRow("a pipe in the folder is left out") << true;
}

// Runs twice: once with every item arriving, once with a pipe inside Pics.
void TestCrashWindow::moveIn()
{
    QFETCH(bool, pipe);
    // Two files and a folder of three: a move deletes each batch's sources once that batch is on the device.
    const QString source = m_host + QStringLiteral("/src");
    // Three items are moved: two files and the folder Pics. The five files under them get
    // 2500-byte contents prefixed "moved ", so they never equal the files stored in init().
    const QStringList items {QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("Pics")};
    QMap<QString, QByteArray> moved;
    for (const QString& name : {QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("Pics/p1.jpg"),
                                QStringLiteral("Pics/p2.jpg"), QStringLiteral("Pics/p3.jpg")}) {
        moved[name] = Content(QStringLiteral("moved ") + name, 2500);
        QVERIFY(WriteFile(source + QLatin1Char('/') + name, moved[name]));
    }
    // The pipe cannot be moved. With it, MoveToDevice must return false and show exactly one box.
    // Because the result is compared with `!= pipe`, false counts as success when pipe is true.
    if (pipe)
        QCOMPARE(::mkfifo(QFile::encodeName(source + QStringLiteral("/Pics/pipe")).constData(), 0600), 0);
    Crash(
        pipe ? QStringLiteral("move files and a folder with a pipe in") : QStringLiteral("move files and a folder in"),
        [&] {
            BoxAnswerer answerer;
            return m_window->MoveToDevice(Urls(source, items), StoreRoot(), QStringLiteral("Encrypted"), true) != pipe
                && answerer.seen.size() == (pipe ? 1 : 0);
        },
        [&](const Recovered& found, const CrashState& state, const QString& folder) {
            // A moved file may be absent from the store only in a state before the last call;
            // being absent at the end, or present with other content, is a loss.
            QStringList lost = Opens(found) + Kept(found);
            for (auto it = moved.cbegin(); it != moved.cend(); ++it) {
                const QString& name = it.key();
                const bool stored = found.HasFile(name, it.value());
                if (!stored && !(found.Lacks(name) && !state.final))
                    lost << QStringLiteral("%1 in the store is %2").arg(name, Fate(found, name));
                // The host source is read as it stands in the crash state, so a source deleted
                // before its copy reached the store is caught.
                if (!stored && ReadStateFile(folder, QStringLiteral("host/src/") + name) != it.value())
                    lost << QStringLiteral("%1 is neither in the store nor on the host").arg(name);
            }
            return lost;
        });
}

void TestCrashWindow::moveOut()
{
    // x.txt and y.txt are added to m_before by Store, so they are both the files moved and the
    // expected contents.
    Store({QStringLiteral("x.txt"), QStringLiteral("y.txt")});
    const QString out = m_host + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(out));
    const QStringList names {QStringLiteral("x.txt"), QStringLiteral("y.txt")};
    QList<QUrl> items;
    for (const QString& name : names) {
        const QString entry = EntryOf(name);
        QVERIFY(!entry.isEmpty());
        items << QUrl::fromLocalFile(entry);
    }
    Crash(
        QStringLiteral("move files out"),
        [&] {
            BoxAnswerer answerer;
            return m_window->MoveFromDevice(items, out, true) && answerer.seen.isEmpty();
        },
        [&](const Recovered& found, const CrashState& state, const QString& folder) {
            // The moved files are excepted from Kept because the move removes them from the store.
            QStringList lost = Opens(found) + Kept(found, names);
            for (const QString& name : names) {
                // A copy on the host that is not whole yet loses nothing while the store still holds the file.
                const bool onHost = ReadStateFile(folder, QStringLiteral("host/out/") + name) == m_before[name];
                if (!onHost && !found.HasFile(name, m_before[name]))
                    lost << QStringLiteral("%1 is neither on the host nor in the store").arg(name);
                // Once the move has returned, both files must be whole on the host, whatever the
                // store holds.
                if (state.final && !onHost)
                    lost << QStringLiteral("%1 is not on the host").arg(name);
            }
            return lost;
        });
}

void TestCrashWindow::writeBack()
{
    Store({QStringLiteral("doc.txt")});
    // The list asks for its folder through this callback each time.
    vora::vaultora::LaunchedFileList list([this] { return LaunchFolder(); });
    const QString copy = LaunchFolder() + QStringLiteral("/doc.txt");
    QCOMPARE(list.Open(EntryOf(QStringLiteral("doc.txt")).toStdWString().c_str(), copy.toStdWString().c_str(), nullptr),
             S_OK);
    // The edit is 3500 bytes against 3000 stored, so a partial write-back cannot match either
    // version.
    const QByteArray edited = Content(QStringLiteral("edited doc.txt"), 3500);
    QVERIFY(WriteFile(copy, edited));
    const QByteArray old = m_before.value(QStringLiteral("doc.txt"));
    Crash(
        QStringLiteral("write an opened file back"), [&] { return list.WriteBackAll(nullptr) == S_OK; },
        [&](const Recovered& found, const CrashState& state, const QString& folder) {
            const QString name = QStringLiteral("doc.txt");
            QStringList lost = Opens(found) + Kept(found, {name});
            const bool stored = found.HasFile(name, edited);
            // Until the last call, the store may still hold the old doc.txt; after it, only the
            // edited one is accepted.
            if (!stored && (state.final || !found.HasFile(name, old)))
                lost << QStringLiteral("doc.txt in the store is neither the old nor the edited one: %1")
                            .arg(Fate(found, name));
            // Whenever the store lacks the edit, the plain copy under the launch folder must still
            // hold all of it.
            if (!stored && ReadStateFile(folder, QStringLiteral("device/.LaunchBin/doc.txt")) != edited)
                lost << QStringLiteral("the edit is neither in the store nor in the plain copy");
            return lost;
        });
}

void TestCrashWindow::passwordChange()
{
    Crash(
        QStringLiteral("change the password"),
        [&] {
            // The responder answers any box the dialog raises, so clicking OK does not block.
            BoxResponder responder;
            vora::vaultora::ChangePasswordDialog dialog(nullptr);
            dialog.show();
            // Fields are found by object name and filled as a user would type; a renamed field
            // makes findChild return null.
            const std::pair<const char*, QString> fields[] = {
                {"m_pOldPasswordLineEdit", kPassword},
                {"m_pNewPasswordLineEdit", kNewPassword},
                {"m_pConfirmNewPasswordLineEdit", kNewPassword},
                {"m_pNewPasswordReminderLineEdit", kNewReminder},
            };
            for (const auto& [name, text] : fields)
                TypeInto(dialog.findChild<QLineEdit*>(QString::fromLatin1(name)), text);
            dialog.findChild<QDialogButtonBox*>(QStringLiteral("m_pButtonBox"))->button(QDialogButtonBox::Ok)->click();
            return dialog.result() == QDialog::Accepted;
        },
        [&](const Recovered& found, const CrashState& state, const QString&) {
            QStringList lost;
            if (found.opensWith.isEmpty())
                return QStringList {QStringLiteral("neither password opens the store")};
            // After the change returns, the old password must no longer open the store.
            if (state.final && found.opensWith != QStringList {kNewPassword})
                lost << QStringLiteral("the new password does not open the store alone (%1 does)")
                            .arg(found.opensWith.join(QStringLiteral(", ")));
            // The reminder goes with the password, or comes after it: the new password with the old reminder is
            // a state between two writes, the old password with the new reminder would mislead.
            const bool opensNew = found.opensWith.contains(kNewPassword);
            // Traced: the old reminder passes with either password. The new reminder passes only
            // if the new password opens. Any other text fails, for example opensWith {kPassword}
            // with "the teapot".
            if (found.reminder != kReminder && !(opensNew && found.reminder == kNewReminder))
                lost << QStringLiteral("%1 opens the store, but the reminder is \"%2\"")
                            .arg(found.opensWith.first(), found.reminder);
            if (state.final && found.reminder != kNewReminder)
                lost << QStringLiteral("the change returned with the old reminder");
            if (!found.storeOpens)
                lost << QStringLiteral("the store root does not open");
            // Kept is called with no exceptions, since a password change must leave every stored
            // file as it was.
            return lost + found.damaged + Kept(found);
        },
        {kPassword, kNewPassword});
}

void TestCrashWindow::settingsSave()
{
    // The settings path is made relative to the device root and prefixed "device/", the name the
    // recording gives that root.
    const QString file = QStringLiteral("device/") + QDir(g_device->Root()).relativeFilePath(g_device->SettingsFile());
    Crash(
        QStringLiteral("save the settings"),
        [&] {
            m_window->SetConfirmDelete(false);
            return m_window->SaveSettings();
        },
        [&](const Recovered&, const CrashState& state, const QString& folder) {
            const QString path = folder + QLatin1Char('/') + file;
            // Each of these three outcomes ends the check with a single message.
            if (!QFileInfo::exists(path))
                return QStringList {QStringLiteral("Settings.ini is gone")};
            QSettings settings(path, QSettings::IniFormat);
            const QVariant value
                = settings.value(QString::fromLatin1(vora::vaultora::ConfirmationSettings::kConfirmDeleteKey));
            // A file cut short that parses without the key counts as damaged, just like a parse
            // error.
            if (settings.status() != QSettings::NoError || !value.isValid())
                return QStringList {QStringLiteral("Settings.ini is damaged")};
            // Before the last call the old value is allowed; after it, the saved false must be
            // read.
            if (state.final && value.toBool())
                return QStringList {QStringLiteral("the confirmed change came back as the old setting")};
            return QStringList();
        });
}

void TestCrashWindow::wipe()
{
    // A decrypted copy that an unplug left in the launch folder.
    vora::vaultora::LaunchedFileList list([this] { return LaunchFolder(); });
    // A decrypted copy of Docs/a.txt is opened first, so the wipe has a plain file to erase as
    // well as the store.
    const QString copy = LaunchFolder() + QStringLiteral("/Docs/a.txt");
    QCOMPARE(
        list.Open(EntryOf(QStringLiteral("Docs/a.txt")).toStdWString().c_str(), copy.toStdWString().c_str(), nullptr),
        S_OK);
    const QByteArray plain = m_before.value(QStringLiteral("Docs/a.txt"));
    Crash(
        QStringLiteral("wipe the device"), [&] { return Application::Instance()->WipeDevice(nullptr, true); },
        [&](const Recovered& found, const CrashState& state, const QString&) {
            QStringList lost;
            bool plainLeft = false;
            bool storeLeft = false;
            // Every entry of the state is scanned: a file anywhere equal to the plain content
            // counts as a decrypted copy left. Any entry under ".Encrypted Data/" other than the
            // security entry counts as store left.
            for (const CrashState::Entry& entry : state.entries) {
                const QString path = QString::fromStdString(entry.path);
                if (entry.kind == Kind::File && entry.content == std::string_view(plain.constData(), plain.size()))
                    plainLeft = true;
                if (path.startsWith(QStringLiteral("device/.Encrypted Data/"))
                    && path != QString::fromStdString(kSecurityEntry))
                    storeLeft = true;
            }
            // A state where the store still opens and keeps every file has lost nothing yet and
            // needs no marker.
            const bool whole = Opens(found).isEmpty() && Kept(found).isEmpty();
            if (state.final && (plainLeft || !found.opensWith.isEmpty() || storeLeft))
                lost << QStringLiteral("the wipe returned with %1 left")
                            .arg(plainLeft       ? QStringLiteral("a decrypted copy")
                                     : storeLeft ? QStringLiteral("store entries")
                                                 : QStringLiteral("a password that opens"));
            // A wipe cut short must be known to the next start, which finishes it: the decrypted copies and the
            // entries that are left are erased then.
            if (!whole && (plainLeft || storeLeft || !found.opensWith.isEmpty())
                && found.wipeMarker != QLatin1String("true"))
                lost << QStringLiteral(
                            "a wipe cut short that the next start cannot know of (marker \"%1\"), with %2 left")
                            .arg(found.wipeMarker,
                                 plainLeft       ? QStringLiteral("a decrypted copy")
                                     : storeLeft ? QStringLiteral("store entries")
                                                 : QStringLiteral("a password that opens"));
            return lost;
        });
}

// The test's main, built by the macro from DialogTestMain.h.
VORA_DIALOG_TEST_MAIN(TestCrashWindow)
#include "TestCrashWindow.moc"

#include "AppTestSupport.h"
#include "support/DesktopHandlers.h"
#include "support/RecordingProgress.h"
#include "support/RecordingSteps.h"

#include "app/Application.h"
#include "app/LaunchedFiles.h"
#include "app/StoreChanges.h"
#include "app/VariableTable.h"
#include "store/FileTrace.h"
#include "store/FolderManifest.h"
#include "store/StoreEngine.h"
#include "store/StoreOperations.h"
#include "util/Entries.h"
#include "util/FileSystem.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>

using vora::test::RecordingProgress;
using vora::vaultora::Application;
using vora::vaultora::LaunchedFileList;

namespace {

const TestDevice* g_device = nullptr;

Application* App()
{
    return Application::Instance();
}

std::wstring W(const QString& text)
{
    return text.toStdWString();
}

QString LaunchFolder()
{
    return App()->GetLaunchBinPath();
}

QString CopyPath(const QString& displayPath)
{
    return LaunchFolder() + QLatin1Char('/') + displayPath;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray data = file.readAll();
    return data.isNull() ? QByteArray("") : data;
}

bool WriteFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// An edit as an application makes it: new content, and a write time of now.
bool Edit(const QString& path, const QByteArray& data)
{
    return WriteFile(path, data);
}

std::uint64_t WriteTime(const QString& path)
{
    vora::util::_FILETIME time {};
    if (!vora::util::GetFileTimes(W(path).c_str(), nullptr, nullptr, &time))
        return 0;
    return vora::util::FileTimeToTicks(time);
}

// The store folder of a display folder ("" for the root), made when missing.
QString StoreFolder(const QString& displayFolder)
{
    std::wstring folder;
    if (FAILED(vora::vaultora::MakeStorePath(nullptr, W(displayFolder).c_str(), folder)))
        return QString();
    return QString::fromStdWString(folder);
}

// The entry path of a stored item, or "" when the folder has no item of that name.
QString FindItem(const QString& displayFolder, const QString& name, QString* storedName = nullptr)
{
    const QString folder = StoreFolder(displayFolder);
    vora::vaultora::FolderManifest manifest(vora::vaultora::ManifestPathOf(W(folder).c_str()).c_str(), true);
    if (!manifest.IsLoaded())
        return QString();
    auto item = manifest.FindItemByName(W(name).c_str());
    if (item == manifest.End())
        return QString();
    if (storedName)
        *storedName = QString::fromStdWString(item->GetName());
    return QString::fromStdWString(vora::vaultora::ItemPathOf(*item, W(folder).c_str()));
}

int ItemCount(const QString& displayFolder)
{
    const QString folder = StoreFolder(displayFolder);
    vora::vaultora::FolderManifest manifest(vora::vaultora::ManifestPathOf(W(folder).c_str()).c_str(), true);
    return manifest.IsLoaded() ? static_cast<int>(manifest.Count()) : -1;
}

QByteArray Decrypt(const QString& storeFile)
{
    vora::crypt::ComPtr<vora::crypt::ICrypt> engine;
    if (FAILED(vora::vaultora::CreateStoreEngine(&engine)))
        return QByteArray();
    const QString out = g_device->Base() + QStringLiteral("/decrypted.tmp");
    QByteArray result;
    if (SUCCEEDED(engine->DecryptFile(W(storeFile).c_str(), W(out).c_str(), nullptr, nullptr, 0)))
        result = ReadFile(out);
    QFile::remove(out);
    return result;
}

QByteArray StoredContent(const QString& displayFolder, const QString& name)
{
    const QString item = FindItem(displayFolder, name);
    return item.isEmpty() ? QByteArray() : Decrypt(item);
}

QByteArray FileHash(const QString& path)
{
    return QCryptographicHash::hash(ReadFile(path), QCryptographicHash::Sha256);
}

// Records what reaches the desktop, with the copy's content at that moment.
struct OpenerRecorder
{
    OpenerRecorder()
    {
        LaunchedFileList::SetOpener([this](const QString& path) {
            paths << path;
            contents << ReadFile(path);
            return succeed;
        });
    }
    ~OpenerRecorder() { LaunchedFileList::SetOpener(LaunchedFileList::Opener()); }

    QStringList paths;
    QList<QByteArray> contents;
    bool succeed = true;
};

} // namespace

class TestLaunchedFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void openDecryptsBelowLaunchFolder();
    void openTwiceReusesTheCopy();
    void openFailures_data();
    void openFailures();
    void openThatReachesNoApplication_data();
    void openThatReachesNoApplication();
    void desktopOpenerOutcome_data();
    void desktopOpenerOutcome();
    void writeBackAll();
    void editThatKeepsTheSecondOrTheSize_data();
    void editThatKeepsTheSecondOrTheSize();
    void writeBackAllWithNothingOpened();
    void leftoverOfEarlierRun_data();
    void leftoverOfEarlierRun();
    void failedWriteBackKeepsThatCopy();
    // After the cases that find the application's list empty.
    void writeBackIntoDeletedFolder();
    void writeBackBesideNewerVersion_data();
    void writeBackBesideNewerVersion();
    void editSavedAgainAfterItsWriteBack();
    void writeBackDeletesCopiesAfterFlush_data();
    void writeBackDeletesCopiesAfterFlush();
    void savedDuringTheWriteBack_data();
    void savedDuringTheWriteBack();
    void linksInLaunchFolderAreSkipped();
    void copyFolderSwappedForLink_data();
    void copyFolderSwappedForLink();
    void launchFolderSwappedWhileDecrypting();
    void launchFolderLink_data();
    void launchFolderLink();
    void copiesArePrivate();
    void tracesDecryptionAndWriteBack();
    void remove();
    void retryNames_data();
    void retryNames();

private:
    // A stored file with content written an hour ago; returns its entry path. overwrite replaces an item of that name.
    QString Store(const QString& displayFolder, const QString& name, const QByteArray& content, bool overwrite = false);

    int m_hostCount = 0;
    BoxCatcher* m_boxes = nullptr;
};

void TestLaunchedFiles::initTestCase()
{
    QVERIFY(App()->Initialize(nullptr));
    QVERIFY(App()->GetFirstRun());
    const QString password = QStringLiteral("correct horse");
    QVERIFY(SUCCEEDED(
        App()->GetSecurityParameters().Create(password.utf16(), static_cast<std::uint32_t>(password.size() * 2))));
    QCOMPARE(App()->GetLaunchedFiles().LaunchFolder(), g_device->Root() + QStringLiteral("/.LaunchBin"));
}

void TestLaunchedFiles::init()
{
    m_boxes = new BoxCatcher;
}

void TestLaunchedFiles::cleanup()
{
    delete m_boxes;
    m_boxes = nullptr;
    QDir(LaunchFolder()).removeRecursively();
}

QString TestLaunchedFiles::Store(const QString& displayFolder, const QString& name, const QByteArray& content,
                                 bool overwrite)
{
    const QString source = g_device->Base() + QStringLiteral("/host%1/").arg(++m_hostCount) + name;
    if (!WriteFile(source, content))
        return QString();
    vora::util::_FILETIME hourAgo {};
    vora::util::TimeTToFileTime(std::time(nullptr) - 3600, &hourAgo);
    vora::util::SetFileTimes(W(source).c_str(), nullptr, nullptr, &hourAgo);

    const QString folder = StoreFolder(displayFolder);
    vora::vaultora::FileInfoRecord record {};
    record.time = WriteTime(source);
    const std::wstring wideName = W(name);
    std::copy(wideName.begin(), wideName.end(), record.name);
    std::uint32_t id = 0;
    if (FAILED(vora::vaultora::AddFileToStore(W(source).c_str(), W(folder).c_str(), &record, &id, nullptr, nullptr,
                                              overwrite)))
        return QString();
    return folder + QLatin1Char('/') + QString::number(id);
}

void TestLaunchedFiles::openDecryptsBelowLaunchFolder()
{
    const QString stored = Store(QStringLiteral("Docs"), QStringLiteral("a.pdf"), "secret report");
    QVERIFY(!stored.isEmpty());
    OpenerRecorder opener;
    RecordingProgress dialog;
    dialog.cancelEnabled = false;
    LaunchedFileList list(LaunchFolder);

    const QString copy = CopyPath(QStringLiteral("Docs/a.pdf"));
    QCOMPARE(list.Open(W(stored).c_str(), W(copy).c_str(), &dialog), S_OK);
    QCOMPARE(ReadFile(copy), QByteArray("secret report"));
    QCOMPARE(opener.paths, QStringList {copy});
    QCOMPARE(opener.contents.value(0), QByteArray("secret report"));
    QCOMPARE(dialog.text1, QStringLiteral("Opening %1").arg(copy));
    QCOMPARE(list.Files().size(), std::size_t(1));
    QCOMPARE(QString::fromStdWString(list.Files()[0].path), copy);
    const vora::util::EntryStatus status = vora::util::LookAtEntry(copy);
    QVERIFY(list.Files()[0].look.IsSameVersion(status));
    QCOMPARE(list.Files()[0].look.size, std::uint64_t(13));
}

void TestLaunchedFiles::openTwiceReusesTheCopy()
{
    const QString stored = Store(QString(), QStringLiteral("notes.txt"), "v1");
    OpenerRecorder opener;
    LaunchedFileList list(LaunchFolder);
    const QString copy = CopyPath(QStringLiteral("notes.txt"));
    QCOMPARE(list.Open(W(stored).c_str(), W(copy).c_str(), nullptr), S_OK);
    const vora::util::EntryStatus recorded = list.Files()[0].look;

    // Edited, not yet written back: a second open must not decrypt over the edit.
    QVERIFY(Edit(copy, "edited"));
    LaunchedFileList::CopyOrigin origin = LaunchedFileList::CopyOrigin::None;
    QCOMPARE(list.Open(W(stored).c_str(), W(copy).c_str(), nullptr, &origin), S_OK);
    QCOMPARE(origin, LaunchedFileList::CopyOrigin::Reused);
    QCOMPARE(opener.paths, (QStringList {copy, copy}));
    QCOMPARE(opener.contents.value(1), QByteArray("edited"));
    QCOMPARE(list.Files().size(), std::size_t(1));
    QVERIFY(list.Files()[0].look.IsSameVersion(recorded));

    // Written back, the copy is gone: the next open decrypts the new content into the same entry.
    QCOMPARE(list.WriteBackAll(nullptr), S_OK);
    QVERIFY(!QFileInfo::exists(copy));
    QCOMPARE(list.Files().size(), std::size_t(1));
    QCOMPARE(list.Open(W(stored).c_str(), W(copy).c_str(), nullptr, &origin), S_OK);
    QCOMPARE(origin, LaunchedFileList::CopyOrigin::Fresh);
    QCOMPARE(ReadFile(copy), QByteArray("edited"));
    QCOMPARE(list.Files().size(), std::size_t(1));
}

void TestLaunchedFiles::openFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("keepsEntry");
    QTest::newRow("store file missing") << "missing" << int(vora::util::E_FILE_NOT_FOUND) << false;
    QTest::newRow("store file no encrypted file") << "garbage" << int(E_CRYPT_INVALID_HEADER) << false;
    // The copy made for the desktop goes again at once.
    QTest::newRow("desktop cannot open") << "opener" << int(E_FAIL) << false;
    QTest::newRow("path leaves the launch folder") << "outside" << int(E_INVALIDARG) << false;
    QTest::newRow("empty name on the way") << "empty name" << int(E_INVALIDARG) << false;
    // A file in the way is an ordinary failure; a pipe where a folder belongs was planted.
    QTest::newRow("parent is a file") << "blocked" << int(0x80070000u | ENOTDIR) << false;
    QTest::newRow("folder deeper on the way is a file") << "blocked deeper" << int(0x80070000u | ENOTDIR) << false;
    QTest::newRow("parent is a pipe") << "pipe" << int(E_STORE_TAMPERED) << false;
    QTest::newRow("folder deeper on the way is a pipe") << "pipe deeper" << int(E_STORE_TAMPERED) << false;
    QTest::newRow("launch folder is a file") << "launch file" << int(0x80070000u | ENOTDIR) << false;
    QTest::newRow("launch folder is a pipe") << "launch pipe" << int(E_STORE_TAMPERED) << false;
}

void TestLaunchedFiles::openFailures()
{
    QFETCH(QString, kind);
    QFETCH(int, expected);
    QFETCH(bool, keepsEntry);

    QString stored = Store(QString(), QStringLiteral("f-%1.txt").arg(kind), "content");
    QString copy = CopyPath(QStringLiteral("f-%1.txt").arg(kind));
    if (kind == QLatin1String("missing")) {
        QVERIFY(QFile::remove(stored));
    } else if (kind == QLatin1String("garbage")) {
        QVERIFY(WriteFile(stored, QByteArray(600, 'x')));
    } else if (kind == QLatin1String("outside")) {
        copy = LaunchFolder() + QStringLiteral("/../escaped.txt");
    } else if (kind == QLatin1String("empty name")) {
        copy = CopyPath(QStringLiteral("Docs//f.txt"));
    } else if (kind.startsWith(QLatin1String("launch"))) {
        QVERIFY(!QFileInfo::exists(LaunchFolder()));
        if (kind.endsWith(QLatin1String("file")))
            QVERIFY(WriteFile(LaunchFolder(), "a file"));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(LaunchFolder()).constData(), 0600), 0);
    } else if (kind != QLatin1String("opener")) {
        // Something that is no folder where the copy's folder, or one above it, belongs.
        const QString obstacle
            = kind.endsWith(QLatin1String("deeper")) ? QStringLiteral("Outer/Blocker") : QStringLiteral("Blocker");
        QVERIFY(QDir().mkpath(QFileInfo(CopyPath(obstacle)).absolutePath()));
        if (kind.startsWith(QLatin1String("blocked")))
            QVERIFY(WriteFile(CopyPath(obstacle), "a file"));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(CopyPath(obstacle)).constData(), 0600), 0);
        copy = CopyPath(obstacle + QStringLiteral("/f.txt"));
    }
    const auto removeLaunchEntry = qScopeGuard([] { QFile::remove(LaunchFolder()); });
    OpenerRecorder opener;
    opener.succeed = kind != QLatin1String("opener");
    LaunchedFileList list(LaunchFolder);

    LaunchedFileList::CopyOrigin origin = LaunchedFileList::CopyOrigin::Reused;
    QCOMPARE(int(list.Open(W(stored).c_str(), W(copy).c_str(), nullptr, &origin)), expected);
    QCOMPARE(list.Files().size(), std::size_t(keepsEntry ? 1 : 0));
    QCOMPARE(QFileInfo::exists(copy), keepsEntry);
    QCOMPARE(origin,
             kind == QLatin1String("opener") ? LaunchedFileList::CopyOrigin::Fresh
                                             : LaunchedFileList::CopyOrigin::None);
    QCOMPARE(opener.paths.size(), kind == QLatin1String("opener") ? 1 : 0);
    QVERIFY(!QFileInfo::exists(g_device->Root() + QStringLiteral("/escaped.txt")));
}

void TestLaunchedFiles::openThatReachesNoApplication_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("expected");
    QTest::newRow("cancelled") << true << int(E_REQUEST_ABORTED);
    QTest::newRow("desktop cannot open") << false << int(E_FAIL);
}

// A copy no application got: a fresh one goes again, a reused one may hold edits and stays.
void TestLaunchedFiles::openThatReachesNoApplication()
{
    QFETCH(bool, cancel);
    QFETCH(int, expected);
    const QString name = QStringLiteral("unopened%1.txt").arg(cancel);
    const QString stored = Store(QString(), name, "content");
    const QString copy = CopyPath(name);
    OpenerRecorder opener;
    LaunchedFileList list(LaunchFolder);
    RecordingProgress cancelled;
    cancelled.cancelled = true;
    RecordingProgress* failingDialog = cancel ? &cancelled : nullptr;
    using Origin = LaunchedFileList::CopyOrigin;
    Origin origin = Origin::None;

    opener.succeed = false;
    QCOMPARE(int(list.Open(W(stored).c_str(), W(copy).c_str(), failingDialog, &origin)), expected);
    QCOMPARE(origin, Origin::Fresh);
    QVERIFY(!QFileInfo::exists(copy));
    QVERIFY(list.IsEmpty());
    QCOMPARE(opener.paths.size(), cancel ? 0 : 1);

    opener.succeed = true;
    QCOMPARE(list.Open(W(stored).c_str(), W(copy).c_str(), nullptr, &origin), S_OK);
    QCOMPARE(origin, Origin::Fresh);
    QVERIFY(Edit(copy, "edited"));
    opener.succeed = false;
    QCOMPARE(int(list.Open(W(stored).c_str(), W(copy).c_str(), failingDialog, &origin)), expected);
    QCOMPARE(origin, Origin::Reused);
    QCOMPARE(ReadFile(copy), QByteArray("edited"));
    QCOMPARE(list.Files().size(), std::size_t(1));
    QCOMPARE(opener.paths.size(), cancel ? 1 : 3);
}

void TestLaunchedFiles::desktopOpenerOutcome_data()
{
    QTest::addColumn<QByteArray>("opener");
    QTest::addColumn<int>("expected");
    // What the desktop's opener does when the entry for the type names a program that is not there.
    QTest::newRow("ends at once with an error")
        << QByteArray("echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 4") << int(E_FAIL);
    QTest::newRow("ends at once, application started") << QByteArray("exit 0") << int(S_OK);
    // The generic opener runs the application itself and ends with it: still running, it is left running.
    QTest::newRow("runs on with the application") << QByteArray("running") << int(S_OK);
}

// The opener's own verdict decides, where it gives one in time: a copy that no application got goes at once.
void TestLaunchedFiles::desktopOpenerOutcome()
{
    QFETCH(QByteArray, opener);
    QFETCH(int, expected);
    DesktopHandlers desktop;
    QVERIFY(desktop.IsValid());
    const QString started = desktop.Path() + QStringLiteral("/started");
    const QString release = desktop.Path() + QStringLiteral("/release");
    const QString ended = desktop.Path() + QStringLiteral("/ended");
    if (opener == "running") {
        QVERIFY(WriteFile(release, "held"));
        // Bounded, so that a failed case leaves nothing running for long.
        opener = "touch '" + QFile::encodeName(started) + "'\ni=0\nwhile [ -e '" + QFile::encodeName(release)
            + "' ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i+1)); done\ntouch '" + QFile::encodeName(ended) + "'";
    }
    QVERIFY(desktop.UseOpener(opener));

    static int row = 0;
    const QString name = QStringLiteral("handed%1.txt").arg(++row);
    const QString stored = Store(QString(), name, "content");
    const QString copy = CopyPath(name);
    LaunchedFileList list(LaunchFolder);
    QCOMPARE(int(list.Open(W(stored).c_str(), W(copy).c_str(), nullptr)), expected);
    QCOMPARE(QFileInfo::exists(copy), SUCCEEDED(expected));
    QCOMPARE(list.IsEmpty(), FAILED(expected));
    if (!QFileInfo::exists(release))
        return;
    // Handed over and not stopped: it ends when its application does.
    QVERIFY(QFileInfo::exists(started));
    QVERIFY(!QFileInfo::exists(ended));
    QVERIFY(QFile::remove(release));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(ended), 20000);
}

void TestLaunchedFiles::writeBackAll()
{
    const QString kept = Store(QStringLiteral("W"), QStringLiteral("Kept.TXT"), "unchanged");
    const QString changed = Store(QStringLiteral("W"), QStringLiteral("Changed.txt"), "old");
    OpenerRecorder opener;
    LaunchedFileList list(LaunchFolder);
    const QString keptCopy = CopyPath(QStringLiteral("W/Kept.TXT"));
    const QString changedCopy = CopyPath(QStringLiteral("W/Changed.txt"));
    QCOMPARE(list.Open(W(kept).c_str(), W(keptCopy).c_str(), nullptr), S_OK);
    QCOMPARE(list.Open(W(changed).c_str(), W(changedCopy).c_str(), nullptr), S_OK);
    QVERIFY(Edit(changedCopy, "new content"));
    // The editing application saved another file beside its document.
    QVERIFY(WriteFile(CopyPath(QStringLiteral("W/Sub/extra.txt")), "made by the editor"));
    const QByteArray keptHash = FileHash(kept);
    const int itemsBefore = ItemCount(QStringLiteral("W"));

    RecordingProgress dialog;
    dialog.endResult = 1;
    QCOMPARE(list.WriteBackAll(&dialog), S_OK);
    QCOMPARE(dialog.begunSteps, 0);
    QCOMPARE(dialog.endResult, 0L);

    // Unchanged: the stored item is not touched.
    QCOMPARE(FileHash(kept), keptHash);
    // Changed: same item, same name, new content.
    QString storedName;
    QCOMPARE(FindItem(QStringLiteral("W"), QStringLiteral("changed.txt"), &storedName), changed);
    QCOMPARE(storedName, QStringLiteral("Changed.txt"));
    QCOMPARE(Decrypt(changed), QByteArray("new content"));
    // The editor's file lands in the folder that mirrors its place.
    QCOMPARE(StoredContent(QStringLiteral("W/Sub"), QStringLiteral("extra.txt")), QByteArray("made by the editor"));
    QCOMPARE(ItemCount(QStringLiteral("W")), itemsBefore + 1);
    // W lists the folder made for the editor's file, and each folder lists what was stored in it.
    QCOMPARE(list.Changes().Folders(),
             (QStringList {StoreFolder(QStringLiteral("W")), StoreFolder(QStringLiteral("W/Sub"))}));

    QVERIFY(!QFileInfo::exists(LaunchFolder()));
    QCOMPARE(list.Files().size(), std::size_t(2));
    QCOMPARE(opener.paths.size(), 2);
}

void TestLaunchedFiles::editThatKeepsTheSecondOrTheSize_data()
{
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<bool>("otherNanoseconds"); // the edit's write time is in the decryption's second

    QTest::newRow("same size, same second") << QByteArray("v2") << true;
    QTest::newRow("other size, same time") << QByteArray("v2 longer") << false;
}

void TestLaunchedFiles::editThatKeepsTheSecondOrTheSize()
{
    QFETCH(QByteArray, edit);
    QFETCH(bool, otherNanoseconds);
    const QString name = QStringLiteral("quick%1.txt").arg(otherNanoseconds);
    const QString stored = Store(QString(), name, "v1");
    OpenerRecorder opener;
    LaunchedFileList list(LaunchFolder);
    const QString copy = CopyPath(name);
    QCOMPARE(list.Open(W(stored).c_str(), W(copy).c_str(), nullptr), S_OK);
    const timespec decrypted = list.Files()[0].look.writeTime;

    QVERIFY(Edit(copy, edit));
    timespec times[2] = {{0, UTIME_OMIT}, decrypted};
    if (otherNanoseconds)
        times[1].tv_nsec += decrypted.tv_nsec < 500'000'000 ? 500'000'000 : -500'000'000;
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(copy).constData(), times, AT_SYMLINK_NOFOLLOW) == 0);

    QCOMPARE(list.WriteBackAll(nullptr), S_OK);
    QCOMPARE(Decrypt(stored), edit);
}

void TestLaunchedFiles::writeBackIntoDeletedFolder()
{
    const QString stored = Store(QStringLiteral("Gone/Deeper"), QStringLiteral("doc.txt"), "old");
    OpenerRecorder opener;
    LaunchedFileList& list = App()->GetLaunchedFiles();
    const QString copy = CopyPath(QStringLiteral("Gone/Deeper/doc.txt"));
    QCOMPARE(list.Open(W(stored).c_str(), W(copy).c_str(), nullptr), S_OK);
    QVERIFY(Edit(copy, "kept edit"));

    const QString gone = FindItem(QString(), QStringLiteral("Gone"));
    QVERIFY(!gone.isEmpty());
    QCOMPARE(vora::vaultora::DeleteStoreItem(W(gone).c_str(), nullptr), S_OK);
    QVERIFY(FindItem(QString(), QStringLiteral("Gone")).isEmpty());

    QSignalSpy announced(&vora::vaultora::StoreChangeAnnouncer::Instance(),
                         &vora::vaultora::StoreChangeAnnouncer::StoreFolderChanged);
    QVERIFY(App()->ScanModifiedOpenedFiles(nullptr));
    QVERIFY(m_boxes->Take().isEmpty());
    QCOMPARE(StoredContent(QStringLiteral("Gone/Deeper"), QStringLiteral("doc.txt")), QByteArray("kept edit"));
    QVERIFY(!QFileInfo::exists(LaunchFolder()));
    // Told once each: the root, which lists the first folder made again, and the folder the edit went into.
    QStringList folders;
    for (const QList<QVariant>& signal : announced)
        folders << signal.at(0).toString();
    QCOMPARE(folders, (QStringList {StoreFolder(QString()), StoreFolder(QStringLiteral("Gone/Deeper"))}));
}

void TestLaunchedFiles::writeBackBesideNewerVersion_data()
{
    QTest::addColumn<bool>("anew"); // deleted and stored anew, or copied in over it
    QTest::addColumn<bool>("firstNameTaken");
    QTest::addColumn<QString>("beside");
    QTest::newRow("copied in over it") << false << false << "doc.001.txt";
    QTest::newRow("deleted and stored anew") << true << false << "doc.001.txt";
    QTest::newRow("first free name taken") << false << true << "doc.002.txt";
}

// While a file is open, another version is stored under its name (the user let a copy replace it): the write-back
// keeps that version, stores the edit beside it and says so.
void TestLaunchedFiles::writeBackBesideNewerVersion()
{
    QFETCH(bool, anew);
    QFETCH(bool, firstNameTaken);
    QFETCH(QString, beside);
    const QString folder = QStringLiteral("Newer %1").arg(QString::fromLatin1(QTest::currentDataTag()));
    const QString stored = Store(folder, QStringLiteral("doc.txt"), "opened version");
    QVERIFY(!stored.isEmpty());
    if (firstNameTaken)
        QVERIFY(!Store(folder, QStringLiteral("doc.001.txt"), "another file").isEmpty());
    OpenerRecorder opener;
    LaunchedFileList& list = App()->GetLaunchedFiles();
    const QString copy = CopyPath(folder + QStringLiteral("/doc.txt"));
    QCOMPARE(list.Open(W(stored).c_str(), W(copy).c_str(), nullptr), S_OK);
    QVERIFY(Edit(copy, "edited copy"));
    if (anew)
        QCOMPARE(vora::vaultora::DeleteStoreItem(W(stored).c_str(), nullptr), S_OK);
    QVERIFY(!Store(folder, QStringLiteral("doc.txt"), "newer version", !anew).isEmpty());

    QVERIFY(App()->ScanModifiedOpenedFiles(nullptr));
    const QList<BoxCatcher::Box> boxes = m_boxes->Take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("Attention!"));
    QCOMPARE(boxes[0].text,
             QStringLiteral("%1/doc.txt was stored anew while you had it open. Your edited copy is "
                            "stored beside it as %2.")
                 .arg(folder, beside));
    QCOMPARE(StoredContent(folder, QStringLiteral("doc.txt")), QByteArray("newer version"));
    QCOMPARE(StoredContent(folder, beside), QByteArray("edited copy"));
    if (firstNameTaken)
        QCOMPARE(StoredContent(folder, QStringLiteral("doc.001.txt")), QByteArray("another file"));
    QCOMPARE(ItemCount(folder), firstNameTaken ? 3 : 2);
    QCOMPARE(list.StoredBeside().size(), std::size_t(1));
    QVERIFY(!QFileInfo::exists(LaunchFolder()));

    // The application saves again: that save goes over the item the edit now is, with no further item and no box.
    QVERIFY(Edit(copy, "edited copy, saved again"));
    QVERIFY(App()->ScanModifiedOpenedFiles(nullptr));
    QVERIFY(m_boxes->Take().isEmpty());
    QCOMPARE(StoredContent(folder, beside), QByteArray("edited copy, saved again"));
    QCOMPARE(StoredContent(folder, QStringLiteral("doc.txt")), QByteArray("newer version"));
    QCOMPARE(ItemCount(folder), firstNameTaken ? 3 : 2);
    QVERIFY(list.StoredBeside().empty());
    QVERIFY(!QFileInfo::exists(LaunchFolder()));
}

// The application saves the copy again after its edit was written back: that save goes over the version the first
// write-back stored, with no second name.
void TestLaunchedFiles::editSavedAgainAfterItsWriteBack()
{
    const QString stored = Store(QStringLiteral("Again"), QStringLiteral("doc.txt"), "v1");
    OpenerRecorder opener;
    LaunchedFileList list(LaunchFolder);
    const QString copy = CopyPath(QStringLiteral("Again/doc.txt"));
    QCOMPARE(list.Open(W(stored).c_str(), W(copy).c_str(), nullptr), S_OK);
    QVERIFY(Edit(copy, "v2"));
    QCOMPARE(list.WriteBackAll(nullptr), S_OK);
    QCOMPARE(StoredContent(QStringLiteral("Again"), QStringLiteral("doc.txt")), QByteArray("v2"));

    QVERIFY(Edit(copy, "v3, saved later"));
    QCOMPARE(list.WriteBackAll(nullptr), S_OK);
    QCOMPARE(StoredContent(QStringLiteral("Again"), QStringLiteral("doc.txt")), QByteArray("v3, saved later"));
    QCOMPARE(ItemCount(QStringLiteral("Again")), 1);
    QVERIFY(list.StoredBeside().empty());
}

void TestLaunchedFiles::writeBackAllWithNothingOpened()
{
    const int rootItems = ItemCount(QString());
    LaunchedFileList list(LaunchFolder);
    RecordingProgress dialog;
    QCOMPARE(list.WriteBackAll(&dialog), S_OK);
    QCOMPARE(dialog.endResult, 0L);
    QCOMPARE(ItemCount(QString()), rootItems);
    QVERIFY(!QFileInfo::exists(LaunchFolder()));

    // The application's own scan, under its real dialog and timed job.
    QVERIFY(App()->GetLaunchedFiles().IsEmpty());
    QVERIFY(App()->ScanModifiedOpenedFiles(nullptr));
    QVERIFY(m_boxes->Take().isEmpty());
}

void TestLaunchedFiles::leftoverOfEarlierRun_data()
{
    QTest::addColumn<QByteArray>("leftover");
    QTest::addColumn<bool>("kept");
    QTest::newRow("changed in the earlier run") << QByteArray("edits never written back") << true;
    QTest::newRow("same as the store") << QByteArray("stored text") << false;
}

void TestLaunchedFiles::leftoverOfEarlierRun()
{
    QFETCH(QByteArray, leftover);
    QFETCH(bool, kept);
    const QString folder = QStringLiteral("Left%1").arg(kept);
    const QString stored = Store(folder, QStringLiteral("doc.txt"), "stored text");
    const QString copy = CopyPath(folder + QStringLiteral("/doc.txt"));
    const QString retry = CopyPath(folder + QStringLiteral("/doc.001.txt"));
    // The earlier run ended before writing its copy back; this run's list knows nothing of it.
    QVERIFY(WriteFile(copy, leftover));
    OpenerRecorder opener;
    LaunchedFileList list(LaunchFolder);

    QCOMPARE(list.Open(W(stored).c_str(), W(copy).c_str(), nullptr), S_OK);
    QCOMPARE(ReadFile(copy), QByteArray("stored text"));
    QCOMPARE(QFileInfo::exists(retry), kept);

    QCOMPARE(list.WriteBackAll(nullptr), S_OK);
    QCOMPARE(StoredContent(folder, QStringLiteral("doc.txt")), QByteArray("stored text"));
    QCOMPARE(StoredContent(folder, QStringLiteral("doc.001.txt")), kept ? leftover : QByteArray());
    // The earlier run's edit is named for the caller, by the item it is stored as.
    QCOMPARE(list.OthersWrittenBack(), kept ? QStringList {folder + QStringLiteral("/doc.001.txt")} : QStringList());
    QVERIFY(!QFileInfo::exists(LaunchFolder()));
}

void TestLaunchedFiles::failedWriteBackKeepsThatCopy()
{
    const QString bad = Store(QStringLiteral("Broken"), QStringLiteral("b.txt"), "b");
    const QString good = Store(QStringLiteral("Fine"), QStringLiteral("g.txt"), "g");
    OpenerRecorder opener;
    LaunchedFileList& list = App()->GetLaunchedFiles();
    const QString badCopy = CopyPath(QStringLiteral("Broken/b.txt"));
    const QString goodCopy = CopyPath(QStringLiteral("Fine/g.txt"));
    QCOMPARE(list.Open(W(bad).c_str(), W(badCopy).c_str(), nullptr), S_OK);
    QCOMPARE(list.Open(W(good).c_str(), W(goodCopy).c_str(), nullptr), S_OK);
    QVERIFY(Edit(badCopy, "b edited"));
    QVERIFY(Edit(goodCopy, "g edited"));
    // The folder's manifests are damaged: nothing can be stored into it.
    const QString brokenFolder = FindItem(QString(), QStringLiteral("Broken"));
    QVERIFY(WriteFile(brokenFolder + QStringLiteral("/.manifest"), QByteArray(700, 'z')));
    QVERIFY(WriteFile(brokenFolder + QStringLiteral("/.manifest.bak"), QByteArray(700, 'z')));

    QVERIFY(!App()->ScanModifiedOpenedFiles(nullptr));
    const QList<BoxCatcher::Box> boxes = m_boxes->Take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("Error"));
    QVERIFY(boxes[0].text.startsWith(QStringLiteral("Error occurred while scanning for launched files")));
    // The user learns where the unsaved edit is.
    QCOMPARE(boxes[0].text,
             QStringLiteral("Error occurred while scanning for launched files\n\nThese files could not be written back "
                            "into the store. Your changes are kept in:\n")
                 + badCopy);

    QCOMPARE(StoredContent(QStringLiteral("Fine"), QStringLiteral("g.txt")), QByteArray("g edited"));
    QVERIFY(!QFileInfo::exists(goodCopy));
    QCOMPARE(ReadFile(badCopy), QByteArray("b edited"));
    QCOMPARE(list.KeptCopies(), std::vector<std::wstring> {W(badCopy)});

    // Once the folder can take it again, the next write-back stores the edit and the launch folder goes.
    QVERIFY(QFile::remove(brokenFolder + QStringLiteral("/.manifest")));
    QVERIFY(QFile::remove(brokenFolder + QStringLiteral("/.manifest.bak")));
    QCOMPARE(list.WriteBackAll(nullptr), S_OK);
    QVERIFY(list.KeptCopies().empty());
    QCOMPARE(StoredContent(QStringLiteral("Broken"), QStringLiteral("b.txt")), QByteArray("b edited"));
    QVERIFY(!QFileInfo::exists(LaunchFolder()));
}

void TestLaunchedFiles::writeBackDeletesCopiesAfterFlush_data()
{
    QTest::addColumn<bool>("flushFails");
    QTest::newRow("flushed") << false;
    QTest::newRow("flush fails") << true;
}

// An edited copy is deleted only once its stored version and the listing that names it are on the device: one
// flush after all the write-backs. A flush that fails keeps every edited copy, and the box says that the store
// holds them but the device did not confirm it; the next write-back stores them again.
void TestLaunchedFiles::writeBackDeletesCopiesAfterFlush()
{
    QFETCH(bool, flushFails);
    // Names of this row's own: the store keeps what earlier cases stored.
    const QString one = QStringLiteral("one-%1.txt").arg(QTest::currentDataTag());
    const QString two = QStringLiteral("two-%1.txt").arg(QTest::currentDataTag());
    const QString first = Store(QString(), one, "one");
    const QString second = Store(QStringLiteral("Docs"), two, "two");
    OpenerRecorder opener;
    LaunchedFileList& list = App()->GetLaunchedFiles();
    const QStringList copies {CopyPath(one), CopyPath(QStringLiteral("Docs/") + two)};
    QCOMPARE(list.Open(W(first).c_str(), W(copies[0]).c_str(), nullptr), S_OK);
    QCOMPARE(list.Open(W(second).c_str(), W(copies[1]).c_str(), nullptr), S_OK);
    QVERIFY(Edit(copies[0], "one edited"));
    QVERIFY(Edit(copies[1], "two edited"));

    QList<QByteArrayList> atFlush; // each copy's content, then each stored content, at every flush
    bool scanned = false;
    {
        vora::test::RecordingSteps steps;
        if (flushFails)
            steps.failing = QStringLiteral("sync file system");
        steps.onStep = [&](const QString& step) {
            if (step.startsWith(QLatin1String("sync file system")))
                atFlush << QByteArrayList {ReadFile(copies[0]), ReadFile(copies[1]), StoredContent(QString(), one),
                                           StoredContent(QStringLiteral("Docs"), two)};
        };
        scanned = App()->ScanModifiedOpenedFiles(nullptr);
    }

    QVERIFY(!atFlush.isEmpty());
    const QByteArrayList edited {"one edited", "two edited", "one edited", "two edited"};
    QCOMPARE(atFlush.last(), edited);
    for (const QByteArrayList& seen : atFlush)
        QCOMPARE(seen.mid(0, 2), edited.mid(0, 2));
    QCOMPARE(StoredContent(QString(), one), QByteArray("one edited"));
    const QList<BoxCatcher::Box> boxes = m_boxes->Take();
    QCOMPARE(scanned, !flushFails);
    if (!flushFails) {
        QVERIFY(boxes.isEmpty());
        QVERIFY(list.UnconfirmedCopies().empty());
        QVERIFY(!QFileInfo::exists(LaunchFolder()));
        return;
    }
    QCOMPARE(ReadFile(copies[0]), QByteArray("one edited"));
    QCOMPARE(ReadFile(copies[1]), QByteArray("two edited"));
    // Kept, so that the launch folder stays with them when the program ends.
    for (std::vector<std::wstring> kept : {list.UnconfirmedCopies(), list.KeptCopies()}) {
        std::sort(kept.begin(), kept.end());
        QCOMPARE(kept, (std::vector<std::wstring> {W(copies[1]), W(copies[0])}));
    }
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text,
             QStringLiteral("Error occurred while scanning for launched files\n\nThese files were stored, but the "
                            "device did not confirm that it holds them. Your changes are also kept in:\n")
                 + copies[0] + QLatin1Char('\n') + copies[1]);

    // The device confirms the next flush: the copies go to the store again and then away.
    QVERIFY(App()->ScanModifiedOpenedFiles(nullptr));
    QVERIFY(m_boxes->Take().isEmpty());
    QCOMPARE(StoredContent(QStringLiteral("Docs"), two), QByteArray("two edited"));
    QVERIFY(!QFileInfo::exists(LaunchFolder()));
}

void TestLaunchedFiles::savedDuringTheWriteBack_data()
{
    QTest::addColumn<QString>("saved"); // which file an application saves while the store is flushed
    QTest::addColumn<int>("flushes"); // at how many flushes it saves
    QTest::newRow("edited copy saved again") << "edited.txt" << 1;
    QTest::newRow("unchanged copy saved") << "unchanged.txt" << 1;
    QTest::newRow("new file beside the copies") << "new.txt" << 1;
    QTest::newRow("edited copy saved at every flush") << "edited.txt" << 99;
}

// An application saves while the write-back runs (an autosave; on a real stick the flush takes seconds): the save
// goes to the store too, and a copy that keeps changing stays, named, with its latest save.
void TestLaunchedFiles::savedDuringTheWriteBack()
{
    QFETCH(QString, saved);
    QFETCH(int, flushes);
    const QString folder = QStringLiteral("During %1").arg(QString::fromLatin1(QTest::currentDataTag()));
    const QString edited = Store(folder, QStringLiteral("edited.txt"), "edited");
    const QString unchanged = Store(folder, QStringLiteral("unchanged.txt"), "unchanged");
    OpenerRecorder opener;
    LaunchedFileList list(LaunchFolder);
    QCOMPARE(list.Open(W(edited).c_str(), W(CopyPath(folder + QStringLiteral("/edited.txt"))).c_str(), nullptr), S_OK);
    QCOMPARE(list.Open(W(unchanged).c_str(), W(CopyPath(folder + QStringLiteral("/unchanged.txt"))).c_str(), nullptr),
             S_OK);
    QVERIFY(Edit(CopyPath(folder + QStringLiteral("/edited.txt")), "edited, first save"));

    const QString savedPath = CopyPath(folder + QLatin1Char('/') + saved);
    // Each save of another size: one within the clock tick of the last look would otherwise look like that one.
    const auto save = [](int number) { return "save " + QByteArray(number * 3, 'x'); };
    int flush = 0;
    HRESULT result = S_OK;
    {
        vora::test::RecordingSteps steps;
        steps.onStep = [&](const QString& step) {
            if (step.startsWith(QLatin1String("sync file system")) && flush < flushes)
                WriteFile(savedPath, save(++flush));
        };
        result = list.WriteBackAll(nullptr);
    }

    if (flushes == 1) {
        QCOMPARE(flush, 1);
        QCOMPARE(result, S_OK);
        QCOMPARE(StoredContent(folder, saved), save(1));
        if (saved != QLatin1String("edited.txt"))
            QCOMPARE(StoredContent(folder, QStringLiteral("edited.txt")), QByteArray("edited, first save"));
        QVERIFY(list.KeptCopies().empty());
        QVERIFY(!QFileInfo::exists(LaunchFolder()));
        return;
    }
    // Saved again at each of the write-back's flushes: its latest save stays in its copy, and is named.
    QCOMPARE(result, vora::vaultora::E_SOURCE_CHANGED);
    QCOMPARE(ReadFile(savedPath), save(flush));
    QCOMPARE(StoredContent(folder, saved), save(flush - 1));
    QCOMPARE(list.KeptCopies(), std::vector<std::wstring> {W(savedPath)});
    QCOMPARE(list.WriteBackAll(nullptr), S_OK);
    QCOMPARE(StoredContent(folder, saved), save(flush));
    QVERIFY(!QFileInfo::exists(LaunchFolder()));
}

void TestLaunchedFiles::linksInLaunchFolderAreSkipped()
{
    const QString outside = g_device->Base() + QStringLiteral("/outside/private.txt");
    QVERIFY(WriteFile(outside, "not for the store"));
    QVERIFY(QDir().mkpath(CopyPath(QStringLiteral("Links"))));
    QVERIFY(QFile::link(LaunchFolder(), CopyPath(QStringLiteral("Links/loop"))));
    QVERIFY(QFile::link(outside, CopyPath(QStringLiteral("Links/file-link.txt"))));
    QVERIFY(QFile::link(QStringLiteral("nowhere"), CopyPath(QStringLiteral("Links/.#lock"))));
    QVERIFY(WriteFile(CopyPath(QStringLiteral("Links/real.txt")), "real"));

    LaunchedFileList list(LaunchFolder);
    QCOMPARE(list.WriteBackAll(nullptr), S_OK);
    QCOMPARE(StoredContent(QStringLiteral("Links"), QStringLiteral("real.txt")), QByteArray("real"));
    QCOMPARE(ItemCount(QStringLiteral("Links")), 1);
    QCOMPARE(ReadFile(outside), QByteArray("not for the store"));
    QVERIFY(!QFileInfo::exists(LaunchFolder()));
}

void TestLaunchedFiles::copyFolderSwappedForLink_data()
{
    QTest::addColumn<bool>("swapped"); // the copy's folder, or the launch folder
    QTest::newRow("copy's folder") << true;
    QTest::newRow("launch folder") << false;
}

// A copy's folder, or the launch folder, swapped for a link to a host folder after the opening: the application's
// saves go there, in plain text. The write-back neither stores what the link leads to nor deletes it, and says
// that it did not find the copy.
void TestLaunchedFiles::copyFolderSwappedForLink()
{
    QFETCH(bool, swapped);
    const QString folder = QStringLiteral("Swapped %1").arg(QString::fromLatin1(QTest::currentDataTag()));
    const QString stored = Store(folder, QStringLiteral("doc.txt"), "secret");
    OpenerRecorder opener;
    LaunchedFileList& list = App()->GetLaunchedFiles();
    const QString copy = CopyPath(folder + QStringLiteral("/doc.txt"));
    QCOMPARE(list.Open(W(stored).c_str(), W(copy).c_str(), nullptr), S_OK);
    const QString outside = g_device->Base() + QStringLiteral("/swapped-host-") + QString::number(swapped);
    const QString saved
        = outside + (swapped ? QStringLiteral("/doc.txt") : QLatin1Char('/') + folder + QStringLiteral("/doc.txt"));
    QVERIFY(WriteFile(saved, "saved through the link"));
    const QString link = swapped ? CopyPath(folder) : LaunchFolder();
    QVERIFY(QDir(link).removeRecursively());
    QVERIFY(QFile::link(outside, link));
    const auto unlink = qScopeGuard([&link] { QFile::remove(link); });

    QVERIFY(!App()->ScanModifiedOpenedFiles(nullptr));
    const QList<BoxCatcher::Box> boxes = m_boxes->Take();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].text.contains(QStringLiteral("These opened files are no longer where they were opened")
                                    + QStringLiteral(": something else stands in their place, and what was saved "
                                                     "there was not written back:\n"))
                 && boxes[0].text.contains(copy),
             qPrintable(boxes[0].text));
    QVERIFY(std::count(list.MissingCopies().begin(), list.MissingCopies().end(), W(copy)) == 1);
    QCOMPARE(Decrypt(stored), QByteArray("secret"));
    QCOMPARE(ReadFile(saved), QByteArray("saved through the link"));
    // The link goes as a link, with the launch folder that held nothing else.
    QVERIFY(!QFileInfo::exists(LaunchFolder()) && !QFileInfo(LaunchFolder()).isSymLink());
}

// The launch folder is swapped for a link to a host folder while the copy is decrypted: the copy lands in the
// folder that was opened, and no application is given a path that leads elsewhere.
void TestLaunchedFiles::launchFolderSwappedWhileDecrypting()
{
    const QString stored = Store(QStringLiteral("Swap"), QStringLiteral("doc.txt"), "secret");
    const QString outside = g_device->Base() + QStringLiteral("/swap-host");
    QVERIFY(QDir().mkpath(outside + QStringLiteral("/Swap")));
    const QString moved = LaunchFolder() + QStringLiteral(".moved");
    const auto unswap = qScopeGuard([&moved] {
        if (QFileInfo(LaunchFolder()).isSymLink())
            QFile::remove(LaunchFolder());
        QDir(moved).removeRecursively();
    });
    OpenerRecorder opener;
    LaunchedFileList list(LaunchFolder);
    bool swapped = false;
    HRESULT opened = S_OK;
    {
        vora::test::RecordingSteps steps;
        steps.onStep = [&](const QString& step) {
            if (!swapped && step.startsWith(QLatin1String("rename ")) && step.endsWith(QLatin1String(" doc.txt")))
                swapped = QFile::rename(LaunchFolder(), moved) && QFile::link(outside, LaunchFolder());
        };
        opened = list.Open(W(stored).c_str(), W(CopyPath(QStringLiteral("Swap/doc.txt"))).c_str(), nullptr);
    }
    QVERIFY(swapped);
    QCOMPARE(opened, E_STORE_TAMPERED);
    QVERIFY(opener.paths.isEmpty());
    // The copy that no application got went again, from the folder it was made in.
    QVERIFY(!QFileInfo::exists(moved + QStringLiteral("/Swap/doc.txt")));
    QVERIFY(QDir(outside + QStringLiteral("/Swap")).isEmpty());
    QVERIFY(list.IsEmpty());
}

void TestLaunchedFiles::launchFolderLink_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("launch folder") << QString();
    QTest::newRow("folder inside it") << QStringLiteral("Planted");
}

// A launch folder (or a folder in it) planted as a link to a host folder: opening decrypts nothing behind it,
// and the write-back neither stores the host folder's files nor deletes them.
void TestLaunchedFiles::launchFolderLink()
{
    QFETCH(QString, where);
    const QString stored = Store(QStringLiteral("Planted"), QStringLiteral("doc.txt"), "secret");
    const QString outside = g_device->Base() + QStringLiteral("/host-folder");
    QVERIFY(WriteFile(outside + QStringLiteral("/private.txt"), "the host's own file"));
    QVERIFY(QDir(LaunchFolder()).removeRecursively() || !QFileInfo::exists(LaunchFolder()));
    if (where.isEmpty()) {
        QVERIFY(QFile::link(outside, LaunchFolder()));
    } else {
        QVERIFY(QDir().mkpath(LaunchFolder()));
        QVERIFY(QFile::link(outside, CopyPath(where)));
    }
    const int items = ItemCount(QStringLiteral("Planted"));
    OpenerRecorder opener;
    LaunchedFileList list(LaunchFolder);

    QCOMPARE(list.Open(W(stored).c_str(), W(CopyPath(QStringLiteral("Planted/doc.txt"))).c_str(), nullptr),
             E_STORE_TAMPERED);
    QVERIFY(!QFileInfo::exists(outside + QStringLiteral("/doc.txt")));

    list.WriteBackAll(nullptr);
    QCOMPARE(ReadFile(outside + QStringLiteral("/private.txt")), QByteArray("the host's own file"));
    QCOMPARE(ItemCount(QStringLiteral("Planted")), items);
    QVERIFY(QDir(LaunchFolder()).removeRecursively() || QFile::remove(LaunchFolder())
            || !QFileInfo::exists(LaunchFolder()));
    QVERIFY(!QFileInfo(LaunchFolder()).isSymLink());
}

// Decrypted copies are the user's alone.
void TestLaunchedFiles::copiesArePrivate()
{
    const QString stored = Store(QStringLiteral("Private/Inner"), QStringLiteral("doc.txt"), "text");
    OpenerRecorder opener;
    LaunchedFileList list(LaunchFolder);
    const QString copy = CopyPath(QStringLiteral("Private/Inner/doc.txt"));
    QCOMPARE(list.Open(W(stored).c_str(), W(copy).c_str(), nullptr), S_OK);
    for (const QString& folder :
         {LaunchFolder(), CopyPath(QStringLiteral("Private")), CopyPath(QStringLiteral("Private/Inner"))})
        QCOMPARE(QFileInfo(folder).permissions() & 0x0077, QFile::Permissions());
    QCOMPARE(QFileInfo(copy).permissions() & 0x0177, QFile::Permissions());
    QCOMPARE(list.WriteBackAll(nullptr), S_OK);

    const QString temp = Application::MakeUniqueTempDirectory();
    QVERIFY(!temp.isEmpty());
    QCOMPARE(QFileInfo(temp).permissions() & 0x0077, QFile::Permissions());
    QVERIFY(QDir().rmdir(temp));
}

void TestLaunchedFiles::tracesDecryptionAndWriteBack()
{
    const QString stored = Store(QStringLiteral("Traced"), QStringLiteral("t.txt"), "traced");
    const QString copy = CopyPath(QStringLiteral("Traced/t.txt"));
    qputenv(vora::vaultora::kTraceLogKeyVariable, "0123456789abcdefFEDCBA9876543210x");
    {
        QSettings settings(Application::GetSettingsFileName(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Application/IFTE"), true);
    }
    OpenerRecorder opener;
    LaunchedFileList list(LaunchFolder);
    const HRESULT opened = list.Open(W(stored).c_str(), W(copy).c_str(), nullptr);
    const bool edited = Edit(copy, "traced edit");
    const HRESULT written = list.WriteBackAll(nullptr);
    // Opened again after its copy went: the fresh copy is what the record is of, so unchanged it is neither
    // encrypted again nor traced as encrypted.
    const QByteArray storedAfterEdit = FileHash(stored);
    const HRESULT reopened = list.Open(W(stored).c_str(), W(copy).c_str(), nullptr);
    const HRESULT rewritten = list.WriteBackAll(nullptr);
    const QByteArray storedAfterReopen = FileHash(stored);
    const QString log = vora::vaultora::ReadTraceLog();
    {
        QSettings settings(Application::GetSettingsFileName(), QSettings::IniFormat);
        settings.remove(QStringLiteral("Application/IFTE"));
    }
    qunsetenv(vora::vaultora::kTraceLogKeyVariable);

    QCOMPARE(opened, S_OK);
    QVERIFY(edited);
    QCOMPARE(written, S_OK);
    QVERIFY2(log.contains(vora::vaultora::BuildTraceRecord(1, stored, copy)), qPrintable(log));
    QVERIFY2(log.contains(vora::vaultora::BuildTraceRecord(0, copy, stored)), qPrintable(log));

    QCOMPARE(reopened, S_OK);
    QCOMPARE(rewritten, S_OK);
    QCOMPARE(storedAfterReopen, storedAfterEdit);
    QCOMPARE(Decrypt(stored), QByteArray("traced edit"));
    QCOMPARE(log.count(vora::vaultora::BuildTraceRecord(1, stored, copy)), 2);
    QCOMPARE(log.count(vora::vaultora::BuildTraceRecord(0, copy, stored)), 1);
    QVERIFY(!QFileInfo::exists(LaunchFolder()));
}

void TestLaunchedFiles::remove()
{
    const QString stored = Store(QString(), QStringLiteral("remove.txt"), "content");
    const QString copy = CopyPath(QStringLiteral("remove.txt"));
    OpenerRecorder opener;
    LaunchedFileList list(LaunchFolder);
    QCOMPARE(list.Open(W(stored).c_str(), W(copy).c_str(), nullptr), S_OK);

    list.Remove(W(CopyPath(QStringLiteral("unknown.txt"))).c_str());
    QCOMPARE(list.Files().size(), std::size_t(1));

    // A copy that cannot be deleted keeps its entry.
    QVERIFY(QFile::remove(copy));
    QVERIFY(WriteFile(copy + QStringLiteral("/inside"), "x"));
    list.Remove(W(copy).c_str());
    QCOMPARE(list.Files().size(), std::size_t(1));
    QVERIFY(QDir(copy).removeRecursively());

    QVERIFY(WriteFile(copy, "copy"));
    list.Remove(W(copy).c_str());
    QVERIFY(list.IsEmpty());
    QVERIFY(!QFileInfo::exists(copy));
}

void TestLaunchedFiles::retryNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("extension") << "/d/a.pdf" << 1 << "/d/a.001.pdf";
    QTest::newRow("last extension") << "/d/a.tar.gz" << 999 << "/d/a.tar.999.gz";
    QTest::newRow("no extension") << "/d/README" << 12 << "/d/README.012";
    QTest::newRow("hidden name") << "/d/.profile" << 3 << "/d/.profile.003";
    QTest::newRow("dot in folder only") << "/d.x/file" << 1 << "/d.x/file.001";
}

void TestLaunchedFiles::retryNames()
{
    QFETCH(QString, path);
    QFETCH(int, number);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdWString(vora::vaultora::RetryName(W(path), number)), expected);
}

int main(int argc, char** argv)
{
    return RunOnSimulatedStick<TestLaunchedFiles>(argc, argv, [](const TestDevice& device) { g_device = &device; });
}

#include "TestLaunchedFiles.moc"

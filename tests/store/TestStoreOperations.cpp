#include "StoreTestUtil.h"
#include "store/FolderManifest.h"
#include "store/ManifestSync.h"
#include "store/StoreOperations.h"
#include "support/ReachableFolder.h"
#include "support/RecordingProgress.h"
#include "support/RecordingSteps.h"
#include "support/SkipNoTmpfs.h"
#include "support/TempStore.h"
#include "util/Entries.h"
#include "util/FileSystem.h"
#include "util/ReplaceBeside.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>
#include <QtTest>

#include <cerrno>
#include <cwchar>
#include <fcntl.h>
#include <memory>
#include <set>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

using namespace vora::vaultora;
using vora::test::RecordingCopyContext;
using vora::test::RecordingProgress;
using vora::test::TempStore;
using vora::test::TmpfsMount;

Q_DECLARE_METATYPE(HRESULT)

namespace {

FileInfoRecord Record(const QString& name, bool folder = false, std::uint64_t time = 0)
{
    FileInfoRecord r {};
    r.attributes = folder ? 16 : 0;
    r.time = time;
    const std::wstring w = name.toStdWString();
    std::wmemcpy(r.name, w.data(), std::min<std::size_t>(w.size(), 1023));
    return r;
}

std::wstring W(const QString& s)
{
    return s.toStdWString();
}

// The items of a store folder's manifest as name -> item, loaded read-only.
struct Listing
{
    bool loaded = false;
    std::vector<FolderManifestItem> items;
    const FolderManifestItem* Find(const QString& name) const
    {
        for (const auto& i : items)
            if (QString::fromStdWString(i.GetName()) == name)
                return &i;
        return nullptr;
    }
};

Listing List(const QString& folder)
{
    Listing l;
    FolderManifest m(ManifestPathOf(W(folder).c_str()).c_str(), true);
    l.loaded = m.IsLoaded();
    l.items.assign(m.Begin(), m.End());
    return l;
}

QString EntryOf(const QString& folder, const FolderManifestItem& item)
{
    return QString::fromStdWString(ItemPathOf(item, W(folder).c_str()));
}

HRESULT AddFile(TempStore& store, const QString& source, const QString& folder, const QString& name,
                bool overwrite = false, std::uint32_t* id = nullptr, std::uint64_t time = 0)
{
    const FileInfoRecord r = Record(name, false, time);
    std::uint32_t newId = 0;
    (void)store;
    const HRESULT hr = AddFileToStore(W(source).c_str(), W(folder).c_str(), &r, &newId, nullptr, nullptr, overwrite);
    if (id)
        *id = newId;
    return hr;
}

HRESULT AddDir(const QString& source, const QString& folder, const QString& name, IStoreCopyContext* context,
               bool overwrite = false, std::uint32_t* id = nullptr)
{
    const FileInfoRecord r = Record(name, true);
    std::uint32_t newId = 0;
    const HRESULT hr
        = AddDirectoryToStore(W(source).c_str(), W(folder).c_str(), &r, &newId, nullptr, context, overwrite);
    if (id)
        *id = newId;
    return hr;
}

// Records the durable steps, and notes at each folder flush whether the watched entry is still there.
class WatchingSteps : public vora::test::RecordingSteps
{
public:
    explicit WatchingSteps(QString watched)
        : m_watched(std::move(watched))
    {
    }
    int SyncFolder(int fd) override
    {
        const bool there = QFileInfo::exists(m_watched);
        const int result = RecordingSteps::SyncFolder(fd);
        if (there)
            steps.last() += " (entry there)";
        return result;
    }

private:
    QString m_watched;
};

// The numbered entries below a store folder that no listing names, its folders walked down.
QStringList UnlistedEntries(const QString& folder)
{
    std::set<QString> listed;
    for (const FolderManifestItem& item : List(folder).items)
        listed.insert(QString::fromStdWString(item.ItemFileName()));
    QStringList unlisted;
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    for (const QString& name :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString path = folder + "/" + name;
        if (!number.match(name).hasMatch())
            continue;
        if (!listed.count(name))
            unlisted << path;
        else if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            unlisted += UnlistedEntries(path);
    }
    return unlisted;
}

// Fills the device that holds the filler's folder up to its last byte.
bool FillDevice(const QString& filler)
{
    QFile f(filler);
    if (!f.open(QIODevice::Append))
        return false;
    const QByteArray chunk(4096, 'f');
    while (f.write(chunk) == chunk.size() && f.flush()) { }
    const QByteArray byte(1, 'f');
    while (f.write(byte) == 1 && f.flush()) { }
    return true;
}

// A copy context whose engine callback fills the device once the given number of files are written, so that the
// listing that would name them finds no room.
class FillingContext : public RecordingCopyContext
{
public:
    FillingContext(QString filler, int files)
        : m_filler(std::move(filler))
        , m_files(files)
    {
    }
    static int Progress(std::uint64_t, std::uint64_t, int phase, void* data)
    {
        auto* self = static_cast<FillingContext*>(static_cast<IStoreCopyContext*>(data));
        if (phase == vora::crypt::CryptPhaseEnd && ++self->m_written == self->m_files)
            self->filled = FillDevice(self->m_filler);
        return 0;
    }
    bool filled = false;

private:
    QString m_filler;
    int m_files;
    int m_written = 0;
};

} // namespace

class TestStoreOperations : public QObject
{
    Q_OBJECT

private slots:
    // A store folder nested past the path limit: its delete either removes it or says why not, never success for
    // a tree that is still there.
    void deleteDeepFolderNeverFalseSuccess()
    {
#if defined(__SANITIZE_THREAD__)
        // Its clean-up runs a program; ThreadSanitizer cannot start one from a threaded process. Nothing here is
        // threaded: the other builds run it.
        QSKIP("NOT CHECKED under ThreadSanitizer: the clean-up starts a program from a threaded process");
#endif
        constexpr int kLevels = 2200; // "/1" each: past the path limit
        // Each level of the walk holds its folder and its manifest's lock open.
        rlimit files {};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &files), 0);
        if (files.rlim_cur < 3 * kLevels && files.rlim_max >= 3 * kLevels) {
            files.rlim_cur = 3 * kLevels;
            QCOMPARE(::setrlimit(RLIMIT_NOFILE, &files), 0);
        }
        if (files.rlim_cur < 3 * kLevels)
            QSKIP("NOT CHECKED: the open-file limit is too low for the levels of this tree");
        TempStore store;
        QVERIFY(store.IsValid());
        std::wstring top;
        FolderManifestItem item;
        QCOMPARE(MakeStoreDirectory(store.RootW().c_str(), L"deep", top, item), S_OK);
        const QString topPath = QString::fromStdWString(top);
        const auto cleanup = qScopeGuard([&] { QProcess::execute(QStringLiteral("rm"), {"-rf", topPath}); });
        int fd = ::open(QFile::encodeName(topPath).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(fd >= 0);
        for (int level = 0; level < kLevels; ++level) {
            QCOMPARE(::mkdirat(fd, "1", 0700), 0);
            const int next = ::openat(fd, "1", O_RDONLY | O_DIRECTORY);
            ::close(fd);
            fd = next;
            QVERIFY(fd >= 0);
        }
        QCOMPARE(::close(::openat(fd, "2", O_WRONLY | O_CREAT | O_EXCL, 0600)), 0);
        QCOMPARE(::close(::openat(fd, ".manifest", O_WRONLY | O_CREAT | O_EXCL, 0600)), 0);
        ::close(fd);
        // The deepest folder itself, whose path is past the limit, does not read as already gone.
        std::wstring deepest = top;
        for (int level = 0; level < kLevels; ++level)
            deepest += L"/1";
        QVERIFY(!DeleteStoreTree(deepest.c_str(), nullptr, false, true));
        QVERIFY(vora::util::GetLastErrorCode() != ENOENT);

        // From a folder whose path fits, every level goes: one step for each folder and for the file.
        RecordingProgress progress;
        QCOMPARE(DeleteStoreItem(top.c_str(), &progress), S_OK);
        QVERIFY(!vora::util::LookAtEntry(topPath).Exists());
        QCOMPARE(progress.completedSteps, kLevels + 2);
        QVERIFY(!List(store.Root()).Find("deep"));
    }

    // While a tree delete empties a folder, another writer cannot lock it: each level's manifest is held.
    void deleteHoldsEachFolder()
    {
        TempStore store;
        QVERIFY(store.IsValid());
        std::wstring top;
        std::wstring sub;
        FolderManifestItem item;
        QCOMPARE(MakeStoreDirectory(store.RootW().c_str(), L"top", top, item), S_OK);
        QCOMPARE(MakeStoreDirectory(top.c_str(), L"sub", sub, item), S_OK);
        const QString source = store.WriteHostFile("a.txt", "a");
        for (const QString& name : {QStringLiteral("a"), QStringLiteral("b")})
            QCOMPARE(AddFile(store, source, QString::fromStdWString(sub), name), S_OK);

        // Each removed file: are both folders locked against a writer that opens them anew?
        struct LockProbe : RecordingProgress
        {
            void JobIoCompletedSteps(int steps) override
            {
                RecordingProgress::JobIoCompletedSteps(steps);
                if (completedSteps > 2)
                    return;
                for (const QString& folder : folders) {
                    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                    const bool taken = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
                    lockedEach = lockedEach && taken;
                    if (fd >= 0)
                        ::close(fd);
                }
            }
            QStringList folders;
            bool lockedEach = true;
        } probe;
        probe.folders = QStringList {QString::fromStdWString(top), QString::fromStdWString(sub)};

        QCOMPARE(DeleteStoreItem(top.c_str(), &probe), S_OK);
        QCOMPARE(probe.completedSteps, 4); // two files, two folders
        QVERIFY(probe.lockedEach);
        QVERIFY(!vora::util::LookAtEntry(QString::fromStdWString(top)).Exists());
    }

    // Two processes (two program instances on one stick) add files to one store folder at once: every file that
    // either reports stored is listed and decrypts to its own bytes.
    void twoWritersOneFolder()
    {
#if defined(__SANITIZE_THREAD__)
        // ThreadSanitizer cannot run a forked child of a process that has threads; the other builds run this.
        QSKIP("NOT CHECKED under ThreadSanitizer: the writers are forked children of a threaded process");
#endif
        TempStore store;
        QVERIFY(store.IsValid());
        constexpr int kWriters = 2;
        constexpr int kFiles = 25;
        QList<QString> sources[kWriters];
        for (int w = 0; w < kWriters; ++w) {
            for (int i = 0; i < kFiles; ++i)
                sources[w].append(
                    store.WriteHostFile(QStringLiteral("w%1/f%2").arg(w).arg(i),
                                        QStringLiteral("writer %1 file %2 ").arg(w).arg(i).toUtf8().repeated(i + 1)));
        }
        pid_t children[kWriters] = {};
        int pipes[kWriters][2];
        for (int w = 0; w < kWriters; ++w) {
            QCOMPARE(::pipe(pipes[w]), 0);
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                ::close(pipes[w][0]);
                // Each stored file is reported as soon as the store says so.
                for (int i = 0; i < kFiles; ++i) {
                    const FileInfoRecord r = Record(QStringLiteral("w%1-f%2").arg(w).arg(i));
                    const HRESULT hr = AddFileToStore(sources[w][i].toStdWString().c_str(), store.RootW().c_str(), &r,
                                                      nullptr, nullptr, nullptr, false);
                    const unsigned char index = SUCCEEDED(hr) ? static_cast<unsigned char>(i) : 0xFF;
                    if (::write(pipes[w][1], &index, 1) != 1)
                        ::_exit(2);
                }
                ::_exit(0);
            }
            ::close(pipes[w][1]);
            children[w] = child;
        }
        QList<int> stored[kWriters];
        for (int w = 0; w < kWriters; ++w) {
            QDeadlineTimer deadline(60000);
            int status = 0;
            pid_t done = 0;
            while ((done = ::waitpid(children[w], &status, WNOHANG)) == 0 && !deadline.hasExpired())
                QThread::msleep(20);
            if (done == 0) {
                ::kill(children[w], SIGKILL);
                ::waitpid(children[w], &status, 0);
                QFAIL("a writer did not finish");
            }
            QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            unsigned char index = 0;
            while (::read(pipes[w][0], &index, 1) == 1) {
                if (index != 0xFF)
                    stored[w].append(index);
            }
            ::close(pipes[w][0]);
            QVERIFY(!stored[w].isEmpty());
        }
        FolderManifest manifest(ManifestPathOf(store.RootW().c_str()).c_str(), true);
        QVERIFY(manifest.IsLoaded());
        for (int w = 0; w < kWriters; ++w) {
            for (const int i : stored[w]) {
                const QString name = QStringLiteral("w%1-f%2").arg(w).arg(i);
                const auto it = manifest.FindItemByName(name.toStdWString().c_str());
                QVERIFY2(it != manifest.End(), qPrintable(name));
                QCOMPARE(store.DecryptStoreFile(store.Root() + QLatin1Char('/') + QString::number(it->GetId())),
                         storetest::ReadAll(sources[w][i]));
            }
        }
        // Nothing half-written is left beside the entries.
        for (const QString& name : QDir(store.Root()).entryList(QDir::Files | QDir::Hidden))
            QVERIFY2(!name.endsWith(QLatin1String(".new")), qPrintable(name));
    }

    // The store's own codes are said in words wherever a job shows them, not as an undocumented number.
    void storeCodesHaveTheirTexts()
    {
        for (const HRESULT code :
             {E_CASE_TWIN, E_SOURCE_CHANGED, E_NAME_NOT_UTF8, E_NOT_REGULAR_FILE, E_DESTINATION_GONE}) {
            const QString text = vora::util::ErrorMessage(code);
            QVERIFY2(!text.isEmpty(), qPrintable(QString::number(quint32(code), 16)));
            QCOMPARE(vora::util::ErrorText(code), text);
        }
        QCOMPARE(vora::util::ErrorMessage(E_NOT_REGULAR_FILE), QStringLiteral("It is not a regular file."));
    }

    void pathHelpers()
    {
        QVERIFY(ManifestPathOf(L"/s/a") == L"/s/a/.manifest");
        QVERIFY(ManifestPathOf(L"/s/a/") == L"/s/a/.manifest");
        QVERIFY(ManifestPathOf(L"") == L".manifest");
        FolderManifestItem item(12, L"x", false, 0);
        QVERIFY(ItemPathOf(item, L"/s/3") == L"/s/3/12");
        std::wstring p = L"/a";
        EnsureTrailingSlash(p);
        QVERIFY(p == L"/a/");
        EnsureTrailingSlash(p);
        QVERIFY(p == L"/a/");
        std::wstring empty;
        EnsureTrailingSlash(empty);
        QVERIFY(empty.empty());
    }

    void addFileEncryptsAndLists()
    {
        TempStore store;
        QVERIFY(store.IsValid());
        const QString src = store.WriteHostFile("a.txt", "hello store");
        std::uint32_t id = 0;
        QCOMPARE(AddFile(store, src, store.Root(), "a.txt", false, &id, 133000000000000000ull), S_OK);
        QCOMPARE(id, 1u);
        const Listing l = List(store.Root());
        QVERIFY(l.loaded);
        QCOMPARE(l.items.size(), std::size_t(1));
        QCOMPARE(l.items[0].GetTime(), 133000000000000000ull);
        QVERIFY(!l.items[0].IsDirectory());
        const QString entry = store.Root() + "/1";
        QVERIFY(storetest::ReadAll(entry) != QByteArray("hello store"));
        QCOMPARE(store.DecryptStoreFile(entry), QByteArray("hello store"));
        QVERIFY(QFile::exists(store.Root() + "/.manifest.bak"));
    }

    void addFileNameClashes()
    {
        TempStore store;
        const QString one = store.WriteHostFile("one", "first");
        const QString two = store.WriteHostFile("two", "second");
        QCOMPARE(AddFile(store, one, store.Root(), "Report.TXT", false, nullptr, 7), S_OK);
        const QByteArray manifestBefore = storetest::ReadAll(store.Root() + "/.manifest");
        QCOMPARE(AddFile(store, two, store.Root(), "report.txt"), E_FILE_ALREADY_EXISTS);
        QCOMPARE(storetest::ReadAll(store.Root() + "/.manifest"), manifestBefore);
        QCOMPARE(store.DecryptStoreFile(store.Root() + "/1"), QByteArray("first"));

        std::uint32_t id = 0;
        QCOMPARE(AddFile(store, two, store.Root(), "report.txt", true, &id, 99), S_OK);
        QCOMPARE(id, 1u);
        const Listing l = List(store.Root());
        QCOMPARE(l.items.size(), std::size_t(1));
        QVERIFY(l.Find("Report.TXT"));
        QCOMPARE(l.items[0].GetTime(), 7ull);
        QCOMPARE(store.DecryptStoreFile(store.Root() + "/1"), QByteArray("second"));
    }

    void invalidNamesRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("slash") << "a/b";
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
    }

    void invalidNamesRefused()
    {
        QFETCH(QString, name);
        TempStore store;
        const QString src = store.WriteHostFile("f", "x");
        QVERIFY(QDir().mkpath(store.HostDir() + "/d"));
        QCOMPARE(AddFile(store, src, store.Root(), name), E_INVALID_NAME);
        QCOMPARE(AddDir(store.HostDir() + "/d", store.Root(), name, nullptr), E_INVALID_NAME);
        std::wstring path;
        FolderManifestItem item;
        QCOMPARE(MakeStoreDirectory(store.RootW().c_str(), W(name).c_str(), path, item), E_INVALID_NAME);
        QVERIFY(path.empty());
        QCOMPARE(QDir(store.Root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 0);
        QVERIFY(IsValidStoreName(L"a.b"));
        QVERIFY(IsValidStoreName(L"..."));
    }

    // ':' is an ordinary character here: stored and listed under its name.
    void colonInNamesAccepted()
    {
        TempStore store;
        const QString src = store.WriteHostFile("Plan 10:30.txt", "plan");
        store.WriteHostFile("d:1/b:2", "b");
        QCOMPARE(AddFile(store, src, store.Root(), "Plan 10:30.txt"), S_OK);
        RecordingCopyContext context;
        QCOMPARE(AddDir(store.HostDir() + "/d:1", store.Root(), "d:1", &context), S_OK);
        QVERIFY(context.failed.empty());
        std::wstring path;
        FolderManifestItem item;
        QCOMPARE(MakeStoreDirectory(store.RootW().c_str(), L"12:00", path, item), S_OK);
        const Listing l = List(store.Root());
        QCOMPARE(store.DecryptStoreFile(EntryOf(store.Root(), *l.Find("Plan 10:30.txt"))), QByteArray("plan"));
        QVERIFY(List(EntryOf(store.Root(), *l.Find("d:1"))).Find("b:2"));
        QVERIFY(l.Find("12:00"));
    }

    // An overwrite that is cancelled or does not fit keeps the stored version and its listing.
    void failedOverwriteKeepsStoredVersion_data()
    {
        QTest::addColumn<bool>("full");
        QTest::addColumn<HRESULT>("expected");
        QTest::newRow("cancelled") << false << E_REQUEST_ABORTED;
        QTest::newRow("device full") << true << E_NOT_ENOUGH_SPACE;
    }

    void failedOverwriteKeepsStoredVersion()
    {
        QFETCH(bool, full);
        QFETCH(HRESULT, expected);
        std::unique_ptr<TmpfsMount> mount;
        if (full) {
            mount = std::make_unique<TmpfsMount>(256 * 1024);
            if (!mount->Mounted())
                VORA_SKIP_NO_TMPFS(mount->Error());
        }
        TempStore store(mount ? mount->Path() : QString());
        QTemporaryDir host;
        QVERIFY(storetest::WriteAll(host.path() + "/old", "old content"));
        QVERIFY(storetest::WriteAll(host.path() + "/new", QByteArray(3 * 524288, 'n')));
        QCOMPARE(AddFile(store, host.path() + "/old", store.Root(), "doc"), S_OK);
        const QByteArray manifest = storetest::ReadAll(store.Root() + "/.manifest");

        const FileInfoRecord r = Record("doc");
        auto cancel = [](std::uint64_t, std::uint64_t, int phase, void*) -> int { return phase == 1 ? 1 : 0; };
        QCOMPARE(AddFileToStore(W(host.path() + "/new").c_str(), store.RootW().c_str(), &r, nullptr,
                                full ? nullptr : +cancel, nullptr, true),
                 expected);
        QCOMPARE(store.DecryptStoreFile(store.Root() + "/1"), QByteArray("old content"));
        QCOMPARE(storetest::ReadAll(store.Root() + "/.manifest"), manifest);
        QCOMPARE(QDir(store.Root()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({".manifest", ".manifest.bak", "1"}));
    }

    // The next number is the largest plus 1: once the last is taken, adding is refused instead of wrapping to a
    // listed number.
    void noNumberLeftRefused_data()
    {
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<QString>("onDisk");
        using namespace std::string_literals;
        QTest::newRow("largest listed") << QByteArray("F/1/0/first\0\nF/4294967295/0/last\0\n"s.data(), 34) << "";
        QTest::newRow("largest on disk") << QByteArray("F/4294967294/0/last\0\n"s.data(), 21) << "4294967295";
    }

    void noNumberLeftRefused()
    {
        QFETCH(QByteArray, manifest);
        QFETCH(QString, onDisk);
        TempStore store;
        QCOMPARE(storetest::WriteEncrypted(store.Root() + "/.manifest", manifest), S_OK);
        if (!onDisk.isEmpty())
            QVERIFY(storetest::WriteAll(store.Root() + "/" + onDisk, "orphan"));
        const QByteArray before = storetest::ReadAll(store.Root() + "/.manifest");
        const QString src = store.WriteHostFile("f", "x");
        QVERIFY(QDir().mkpath(store.HostDir() + "/d"));
        QCOMPARE(AddFile(store, src, store.Root(), "new"), E_OUT_OF_RANGE);
        QCOMPARE(AddDir(store.HostDir() + "/d", store.Root(), "dir", nullptr), E_OUT_OF_RANGE);
        std::wstring path;
        FolderManifestItem item;
        QCOMPARE(MakeStoreDirectory(store.RootW().c_str(), L"made", path, item), E_OUT_OF_RANGE);
        QCOMPARE(storetest::ReadAll(store.Root() + "/.manifest"), before);
        QVERIFY(!QFile::exists(store.Root() + "/0") && !QFile::exists(store.Root() + "/1.new"));
    }

    // A source that changes while it is encrypted fails: the store would hold less than the source, and a move
    // would delete the rest. An overwrite keeps the stored version.
    void changingSourceFails_data()
    {
        QTest::addColumn<bool>("grow");
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("grows") << true << false;
        QTest::newRow("shrinks") << false << false;
        QTest::newRow("grows during an overwrite") << true << true;
    }

    void changingSourceFails()
    {
        QFETCH(bool, grow);
        QFETCH(bool, overwrite);
        TempStore store;
        if (overwrite)
            QCOMPARE(AddFile(store, store.WriteHostFile("old", "old content"), store.Root(), "f"), S_OK);
        const QByteArray manifest = storetest::ReadAll(store.Root() + "/.manifest");
        const QString src = store.WriteHostFile("f", QByteArray(3 * 524288, 's'));
        struct Change
        {
            QString path;
            bool grow;
            bool done = false;
        } change {src, grow};
        auto callback = [](std::uint64_t, std::uint64_t, int phase, void* data) -> int {
            auto* c = static_cast<Change*>(data);
            if (phase == 1 && !c->done) {
                c->done = true;
                QFile file(c->path);
                if (c->grow)
                    (void)(file.open(QIODevice::Append) && file.write("appended") == 8);
                else
                    (void)file.resize(1000);
            }
            return 0;
        };
        const FileInfoRecord r = Record("f");
        QVERIFY(
            FAILED(AddFileToStore(W(src).c_str(), store.RootW().c_str(), &r, nullptr, callback, &change, overwrite)));
        QVERIFY(change.done);
        QCOMPARE(storetest::ReadAll(store.Root() + "/.manifest"), manifest);
        if (overwrite)
            QCOMPARE(store.DecryptStoreFile(store.Root() + "/1"), QByteArray("old content"));
        const QStringList expected = overwrite ? QStringList({".manifest", ".manifest.bak", "1"}) : QStringList();
        QCOMPARE(QDir(store.Root()).entryList(QDir::Files | QDir::Hidden), expected);
    }

    void addFileSkipsOrphanNumbers()
    {
        TempStore store;
        QVERIFY(storetest::WriteAll(store.Root() + "/1", "orphan"));
        const QString src = store.WriteHostFile("a", "x");
        std::uint32_t id = 0;
        QCOMPARE(AddFile(store, src, store.Root(), "a", false, &id), S_OK);
        QCOMPARE(id, 2u);
        QCOMPARE(storetest::ReadAll(store.Root() + "/1"), QByteArray("orphan"));
    }

    void failuresLeaveManifestAlone()
    {
        TempStore store;
        const QString src = store.WriteHostFile("a", "x");
        QCOMPARE(AddFile(store, src, store.Root(), "a"), S_OK);
        const QByteArray before = storetest::ReadAll(store.Root() + "/.manifest");
        // Missing source: the new item is forgotten and no entry stays.
        const HRESULT hr = AddFile(store, store.HostDir() + "/missing", store.Root(), "b");
        QCOMPARE(hr, vora::util::StatusFromErrorCode(ENOENT));
        QCOMPARE(storetest::ReadAll(store.Root() + "/.manifest"), before);
        QVERIFY(!QFile::exists(store.Root() + "/2"));
        // A folder whose two manifests are damaged is not changed.
        QVERIFY(storetest::FlipByte(store.Root() + "/.manifest", storetest::kKeyBlobMacOffset));
        QVERIFY(storetest::FlipByte(store.Root() + "/.manifest.bak", storetest::kKeyBlobMacOffset));
        const QByteArray damaged = storetest::ReadAll(store.Root() + "/.manifest");
        QCOMPARE(AddFile(store, src, store.Root(), "c"), E_STORE_TAMPERED);
        QCOMPARE(AddDir(store.HostDir(), store.Root(), "d", nullptr), E_STORE_TAMPERED);
        std::wstring path;
        FolderManifestItem item;
        QCOMPARE(MakeStoreDirectory(store.RootW().c_str(), L"e", path, item), E_STORE_TAMPERED);
        QCOMPARE(DeleteStoreItem((store.RootW() + L"/1").c_str(), nullptr), E_STORE_TAMPERED);
        QCOMPARE(storetest::ReadAll(store.Root() + "/.manifest"), damaged);
        QVERIFY(QFile::exists(store.Root() + "/1"));
        QVERIFY(DisplayNameOf((store.RootW() + L"/1").c_str()).empty());
    }

    void addDirectoryCopiesTree()
    {
        TempStore store;
        store.WriteHostFile("tree/a.txt", "A");
        store.WriteHostFile("tree/sub/b.txt", "B");
        store.WriteHostFile("tree/sub/.hidden", "H");
        QVERIFY(QDir().mkpath(store.HostDir() + "/tree/empty"));
        RecordingProgress dialog;
        RecordingCopyContext context(&dialog);
        std::uint32_t id = 0;
        QCOMPARE(AddDir(store.HostDir() + "/tree", store.Root(), "tree", &context, false, &id), S_OK);
        QCOMPARE(id, 1u);
        QVERIFY(context.failed.empty());
        QCOMPARE(context.resets, 3);
        QCOMPARE(dialog.completedSteps.load(), 3); // one per folder
        QVERIFY(dialog.texts2.contains(store.HostDir() + "/tree/sub/b.txt"));

        const Listing root = List(store.Root());
        QVERIFY(root.Find("tree") && root.Find("tree")->IsDirectory());
        const QString tree = EntryOf(store.Root(), *root.Find("tree"));
        const Listing treeList = List(tree);
        QCOMPARE(treeList.items.size(), std::size_t(3));
        QCOMPARE(store.DecryptStoreFile(EntryOf(tree, *treeList.Find("a.txt"))), QByteArray("A"));
        QVERIFY(List(EntryOf(tree, *treeList.Find("empty"))).items.empty());
        QVERIFY(QFileInfo(EntryOf(tree, *treeList.Find("empty"))).isDir());
        const QString sub = EntryOf(tree, *treeList.Find("sub"));
        const Listing subList = List(sub);
        QCOMPARE(store.DecryptStoreFile(EntryOf(sub, *subList.Find("b.txt"))), QByteArray("B"));
        QCOMPARE(store.DecryptStoreFile(EntryOf(sub, *subList.Find(".hidden"))), QByteArray("H"));
    }

    void addDirectoryEmptySource()
    {
        TempStore store;
        QVERIFY(QDir().mkpath(store.HostDir() + "/empty"));
        RecordingProgress dialog;
        RecordingCopyContext context(&dialog);
        QCOMPARE(AddDir(store.HostDir() + "/empty", store.Root(), "empty", &context), S_OK);
        QCOMPARE(dialog.completedSteps.load(), 1);
        QCOMPARE(List(store.Root()).items.size(), std::size_t(1));
    }

    void addDirectoryExistingAndMerge()
    {
        TempStore store;
        store.WriteHostFile("d/x.txt", "old");
        store.WriteHostFile("d/keep.txt", "keep");
        QCOMPARE(AddDir(store.HostDir() + "/d", store.Root(), "D", nullptr), S_OK);
        const QByteArray before = storetest::ReadAll(store.Root() + "/.manifest");
        store.WriteHostFile("d2/X.TXT", "new");
        store.WriteHostFile("d2/more/y.txt", "y");
        QCOMPARE(AddDir(store.HostDir() + "/d2", store.Root(), "d", nullptr), E_FILE_ALREADY_EXISTS);
        QCOMPARE(storetest::ReadAll(store.Root() + "/.manifest"), before);

        std::uint32_t id = 0;
        QCOMPARE(AddDir(store.HostDir() + "/d2", store.Root(), "d", nullptr, true, &id), S_OK);
        QCOMPARE(id, 1u);
        QCOMPARE(List(store.Root()).items.size(), std::size_t(1));
        const QString d = store.Root() + "/1";
        const Listing l = List(d);
        QCOMPARE(l.items.size(), std::size_t(3));
        QVERIFY(l.Find("x.txt"));
        QCOMPARE(store.DecryptStoreFile(EntryOf(d, *l.Find("x.txt"))), QByteArray("new"));
        QCOMPARE(store.DecryptStoreFile(EntryOf(d, *l.Find("keep.txt"))), QByteArray("keep"));
        QVERIFY(l.Find("more"));
    }

    // Files that cannot be stored are remembered, each once; the walk goes on and the folder's result reports a
    // failure, whatever the order the host lists them in.
    void addDirectoryRemembersFailures()
    {
        TempStore store;
        store.WriteHostFile("d/good1", "1");
        store.WriteHostFile("d/z/good2", "2");
        QVERIFY(QFile::link(store.HostDir() + "/nowhere", store.HostDir() + "/d/dangling"));
        QCOMPARE(::mkfifo(QFile::encodeName(store.HostDir() + "/d/pipe").constData(), 0600), 0);
        RecordingCopyContext context;
        const HRESULT hr = AddDir(store.HostDir() + "/d", store.Root(), "d", &context);
        QVERIFY(FAILED(hr));
        QCOMPARE(context.failed.size(), std::size_t(2));
        QMap<QString, HRESULT> failed;
        for (const auto& f : context.failed)
            failed.insert(QFileInfo(f.first).fileName(), f.second);
        QCOMPARE(failed.keys(), QStringList({"dangling", "pipe"}));
        QCOMPARE(failed["dangling"], vora::util::StatusFromErrorNumber(ENOENT));
        QCOMPARE(failed["pipe"], E_NOT_REGULAR_FILE);
        const Listing l = List(store.Root() + "/1");
        QVERIFY(l.Find("good1"));
        QVERIFY(l.Find("z"));
        QVERIFY(List(EntryOf(store.Root() + "/1", *l.Find("z"))).Find("good2"));
    }

    // A name that begins with U+FEFF is valid UTF-8: it is stored under that very name and found by it again.
    void leadingByteOrderMarkNameStored()
    {
        TempStore store;
        const QString name = QString(QChar(0xFEFF)) + "notes.txt";
        store.WriteHostFile("d/" + name, "N");
        RecordingCopyContext context;
        QCOMPARE(AddDir(store.HostDir() + "/d", store.Root(), "d", &context), S_OK);
        QVERIFY(context.failed.empty());
        const QString d = store.Root() + "/1";
        const Listing l = List(d);
        QCOMPARE(l.items.size(), std::size_t(1));
        // Compared as the store keeps names: Qt's conversion from wide text would drop the mark.
        QVERIFY(l.items[0].GetName() == name.toStdWString());
        QCOMPARE(store.DecryptStoreFile(EntryOf(d, l.items[0])), QByteArray("N"));
    }

    // Another program removes the store folder a copy goes into, or the folder the copy has just made there, while
    // the copy runs, or puts an empty folder of the same name in its place. The copy fails with a status that says
    // so, never makes the folder again in its place and writes no listing into the new one: there no listing would
    // name what it stored (the destination's own listing went with it), and a move would delete the sources.
    void vanishedDestinationFails_data()
    {
        QTest::addColumn<QString>("removed"); // below the destination
        QTest::addColumn<QString>("trigger"); // the listing whose first save is followed by the removal
        QTest::addColumn<bool>("putBack");
        QTest::addColumn<QStringList>("named");
        // Right after the destination's listing first names "src", whose entry folder is made by then.
        QTest::newRow("the destination") << ""
                                         << "" << false << QStringList({"src/sub", "src"});
        QTest::newRow("the folder being filled") << "/1"
                                                 << "" << false << QStringList({"src/sub", "src"});
        // Right after the listing of src's folder first names a file: the files after it go by path into a folder
        // that is no longer the one whose listing the copy holds.
        QTest::newRow("the folder being filled, replaced by an empty one")
            << "/1"
            << "/1" << true << QStringList({"src/?", "src"});
    }

    void vanishedDestinationFails()
    {
        QFETCH(QString, removed);
        QFETCH(QString, trigger);
        QFETCH(bool, putBack);
        QFETCH(QStringList, named);
        TempStore store;
        std::wstring dest;
        FolderManifestItem item;
        QCOMPARE(MakeStoreDirectory(store.RootW().c_str(), L"Dest", dest, item), S_OK);
        const QString destination = QString::fromStdWString(dest);
        for (const char* name : {"c", "d", "e", "f"})
            store.WriteHostFile((putBack ? QStringLiteral("src/") : QStringLiteral("src/sub/")) + name, name);
        removed = destination + removed;
        vora::test::RemoveFolderAfterRename remover(destination + trigger + "/.manifest", removed, putBack);
        RecordingCopyContext context;

        const HRESULT hr = AddDir(store.HostDir() + "/src", destination, "src", &context);

        QVERIFY(remover.removed.isEmpty());
        QCOMPARE(hr, E_DESTINATION_GONE);
        // The other program's folder stays as it was made.
        QCOMPARE(QDir(removed).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(QFileInfo::exists(removed), putBack);
        QStringList failed;
        for (const auto& f : context.failed) {
            QCOMPARE(f.second, E_DESTINATION_GONE);
            failed << f.first.mid(store.HostDir().size() + 1);
        }
        // What was not stored is named, down to the folder whose walk the removal cut short ("src/?": the file the
        // walk met first after the removal, in the order the folder lists them).
        QCOMPARE(failed.size(), named.size());
        for (const QString& source : named)
            QVERIFY2(failed.filter(QRegularExpression(QRegularExpression::wildcardToRegularExpression(source))).size()
                         == 1,
                     qPrintable(failed.join(", ")));
        if (putBack)
            return;
        // A file for a folder that is gone meets the same.
        const QString file = store.WriteHostFile("single.txt", "s");
        QCOMPARE(AddFile(store, file, removed, "single.txt"), E_DESTINATION_GONE);
        QVERIFY(!QFileInfo::exists(removed));
    }

    // The walk takes each listed source for what it leads to: a link to a file is stored as that file and a link to
    // a folder as that folder, and every item keeps its source's write time in whole seconds.
    void addDirectoryFollowsLinksAndKeepsTimes()
    {
        TempStore store;
        QTemporaryDir outside;
        QVERIFY(outside.isValid());
        store.WriteHostFile("d/plain", "P");
        QVERIFY(QDir().mkpath(store.HostDir() + "/d/sub"));
        QVERIFY(storetest::WriteAll(outside.filePath("target"), "T"));
        QVERIFY(QDir().mkpath(outside.filePath("folder")));
        QVERIFY(storetest::WriteAll(outside.filePath("folder/inner"), "I"));
        QVERIFY(QFile::link(outside.filePath("target"), store.HostDir() + "/d/to-file"));
        QVERIFY(QFile::link(outside.filePath("folder"), store.HostDir() + "/d/to-folder"));
        const struct
        {
            const char* name;
            QString timed; // what the source's time is taken from
            bool folder;
            time_t seconds;
        } sources[] = {
            {"plain", store.HostDir() + "/d/plain", false, 1500000001},
            {"sub", store.HostDir() + "/d/sub", true, 1500000002},
            {"to-file", outside.filePath("target"), false, 1500000003},
            {"to-folder", outside.filePath("folder"), true, 1500000004},
        };
        for (const auto& source : sources) {
            const timespec times[2] = {{source.seconds, 0}, {source.seconds, 500000000}};
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(source.timed).constData(), times, 0), 0);
        }

        RecordingCopyContext context;
        QCOMPARE(AddDir(store.HostDir() + "/d", store.Root(), "d", &context), S_OK);
        QVERIFY(context.failed.empty());
        const QString d = store.Root() + "/1";
        const Listing l = List(d);
        QCOMPARE(l.items.size(), std::size(sources));
        for (const auto& source : sources) {
            const FolderManifestItem* item = l.Find(source.name);
            QVERIFY2(item, source.name);
            QCOMPARE(item->IsDirectory(), source.folder);
            // _FILETIME ticks: 100 ns since 1601.
            QCOMPARE(item->GetTime(), (static_cast<std::uint64_t>(source.seconds) + 11644473600ull) * 10000000ull);
        }
        QCOMPARE(store.DecryptStoreFile(EntryOf(d, *l.Find("to-file"))), QByteArray("T"));
        const QString folder = EntryOf(d, *l.Find("to-folder"));
        QCOMPARE(store.DecryptStoreFile(EntryOf(folder, *List(folder).Find("inner"))), QByteArray("I"));
        QCOMPARE(storetest::ReadAll(outside.filePath("target")), QByteArray("T"));
    }

    // Only a regular file has contents to store: a pipe or a folder named as the file fails, and nothing is listed.
    void addFileRefusesWhatIsNoFile_data()
    {
        QTest::addColumn<QString>("plant");
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("folder") << "folder";
    }

    void addFileRefusesWhatIsNoFile()
    {
        QFETCH(QString, plant);
        TempStore store;
        const QString path = store.HostDir() + "/source";
        if (plant == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            QVERIFY(QDir().mkpath(path));
        QVERIFY(FAILED(AddFile(store, path, store.Root(), "source")));
        QVERIFY(List(store.Root()).items.empty());
        QVERIFY(!QFileInfo::exists(store.Root() + "/1"));
    }

    // A folder that cannot be listed is a failed source, never an empty folder that a move would delete. Root
    // reads any folder, so as root the copy runs in a child process of an unprivileged user, below a folder that
    // user can reach.
    void unreadableFolderFails_data()
    {
        QTest::addColumn<QString>("locked");
        QTest::newRow("sub-folder") << "d/locked";
        QTest::newRow("source folder") << "d";
    }

    void unreadableFolderFails()
    {
        QFETCH(QString, locked);
        const bool asRoot = ::geteuid() == 0;
#if defined(__SANITIZE_THREAD__)
        if (asRoot)
            QSKIP("NOT CHECKED under ThreadSanitizer as root: the copy runs in a forked child of a threaded process");
#endif
        vora::test::ReachableTemporaryDir reachable;
        VORA_REQUIRE_REACHABLE(reachable);
        TempStore store(reachable.path());
        store.WriteHostFile("d/a", "a");
        store.WriteHostFile("d/locked/b", "b");
        constexpr uid_t kNobody = 65534;
        if (asRoot) {
            QVERIFY(::chown(QFile::encodeName(reachable.path()).constData(), kNobody, kNobody) == 0);
            QDirIterator it(reachable.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                QVERIFY(::lchown(QFile::encodeName(it.next()).constData(), kNobody, kNobody) == 0);
        }
        const QString lockedPath = store.HostDir() + "/" + locked;
        QVERIFY(::chmod(QFile::encodeName(lockedPath).constData(), 0) == 0);
        const auto copy = [&] {
            RecordingCopyContext context;
            const HRESULT hr = AddDir(store.HostDir() + "/d", store.Root(), "d", &context);
            bool reported = false;
            for (const auto& f : context.failed)
                reported = reported || (f.first == lockedPath && FAILED(f.second));
            return (FAILED(hr) ? 1 : 0) | (reported ? 2 : 0);
        };

        int result = -1;
        if (!asRoot) {
            result = copy();
        } else {
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                    ::_exit(100);
                ::_exit(copy());
            }
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status));
            result = WEXITSTATUS(status);
        }
        // Let the fixture be removed again.
        QVERIFY(::chmod(QFile::encodeName(lockedPath).constData(), 0700) == 0);
        QCOMPARE(result, 3); // failed, and the locked folder named
        // The folder left out whole is neither listed nor made: it would look copied, and empty.
        const Listing root = List(store.Root());
        if (locked == "d") {
            QVERIFY(root.items.empty());
            QVERIFY(!QFileInfo::exists(store.Root() + "/1"));
        } else {
            QVERIFY(root.Find("d"));
            const Listing d = List(EntryOf(store.Root(), *root.Find("d")));
            QVERIFY(d.Find("a"));
            QVERIFY(!d.Find("locked"));
            QCOMPARE(d.items.size(), std::size_t(1));
        }
    }

    // A source that is the store, lies in it or holds it would copy the store into itself level after level.
    void sourceOverlappingStoreRefused_data()
    {
        QTest::addColumn<QString>("source"); // relative to the device folder that holds the store root
        QTest::addColumn<bool>("direct"); // refused before anything is stored
        QTest::newRow("store root") << ".Encrypted Data" << true;
        QTest::newRow("inside the store") << ".Encrypted Data/1" << true;
        QTest::newRow("holds the store") << "." << true;
        QTest::newRow("link to a folder holding it") << "../host/d" << false;
    }

    void sourceOverlappingStoreRefused()
    {
        QFETCH(QString, source);
        QFETCH(bool, direct);
        TempStore store;
        const QString device = store.Root() + "/..";
        store.WriteHostFile("d/a", "a");
        QVERIFY(QFile::link(device, store.HostDir() + "/d/device"));
        QCOMPARE(AddDir(store.HostDir() + "/d", store.Root(), "first", nullptr),
                 vora::util::StatusFromErrorCode(ELOOP));
        const QByteArray manifest = storetest::ReadAll(store.Root() + "/.manifest");

        RecordingCopyContext context;
        const HRESULT hr = AddDir(device + "/" + source, store.Root(), "copy", &context);
        QCOMPARE(hr, vora::util::StatusFromErrorCode(ELOOP));
        if (direct)
            QCOMPARE(storetest::ReadAll(store.Root() + "/.manifest"), manifest);
        int entries = 0;
        for (QDirIterator it(store.Root(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
             it.hasNext(); it.next())
            ++entries;
        QVERIFY(entries < 10);
    }

    // A link below the copied folder that leads into the store, to it or to a folder above it is left out; the
    // rest of the folder comes in.
    void linkIntoStoreBelowRefused_data()
    {
        QTest::addColumn<QString>("target"); // relative to the store root
        QTest::newRow("a folder inside the store") << "/1";
        QTest::newRow("the store root") << "";
        QTest::newRow("the device") << "/..";
    }

    void linkIntoStoreBelowRefused()
    {
        QFETCH(QString, target);
        TempStore store;
        QVERIFY(store.IsValid());
        store.WriteHostFile("inner/x", "x");
        QCOMPARE(AddDir(store.HostDir() + "/inner", store.Root(), "inner", nullptr), S_OK);
        store.WriteHostFile("d/a", "a");
        QVERIFY(QFile::link(QDir::cleanPath(store.Root() + target), store.HostDir() + "/d/link"));

        RecordingCopyContext context;
        AddDir(store.HostDir() + "/d", store.Root(), "d", &context);
        QCOMPARE(context.failed.size(), std::size_t(1));
        QCOMPARE(context.failed.front().first, store.HostDir() + "/d/link");
        QCOMPARE(context.failed.front().second, vora::util::StatusFromErrorCode(ELOOP));
        const Listing root = List(store.Root());
        const FolderManifestItem* d = root.Find("d");
        QVERIFY(d);
        const Listing copied = List(store.Root() + "/" + QString::fromStdWString(d->ItemFileName()));
        QVERIFY(copied.Find("a"));
        QVERIFY(!copied.Find("link"));
    }

    // Only whole path components count: a folder named like the store or its device with more letters is
    // another folder.
    void storeOverlapMatchesWholeNames_data()
    {
        QTest::addColumn<QString>("source"); // relative to the device folder that holds the store root
        QTest::addColumn<bool>("overlaps");
        QTest::newRow("the store root") << ".Encrypted Data" << true;
        QTest::newRow("inside the store") << ".Encrypted Data/inner" << true;
        QTest::newRow("the device") << "." << true;
        QTest::newRow("above the device") << ".." << true;
        QTest::newRow("the root's name and more") << ".Encrypted Data2" << false;
        QTest::newRow("a prefix of the root's name") << ".Encrypted" << false;
        QTest::newRow("the device's name and more") << "../device2" << false;
        QTest::newRow("a prefix of the device's name") << "../dev" << false;
    }

    void storeOverlapMatchesWholeNames()
    {
        QFETCH(QString, source);
        QFETCH(bool, overlaps);
        TempStore store;
        QVERIFY(store.IsValid());
        const QString device = QFileInfo(store.Root()).absolutePath();
        QCOMPARE(QFileInfo(device).fileName(), QStringLiteral("device"));
        const QString path = QDir::cleanPath(device + "/" + source);
        QVERIFY(QDir().mkpath(path));
        QCOMPARE(IsStoreOverlap(W(path).c_str()), overlaps);
    }

    void addDirectoryEndsOnLinkLoop()
    {
        TempStore store;
        store.WriteHostFile("top/f", "f");
        QVERIFY(QDir().mkpath(store.HostDir() + "/top/inner"));
        QVERIFY(QFile::link(store.HostDir() + "/top", store.HostDir() + "/top/inner/back"));
        RecordingCopyContext context;
        const HRESULT hr = AddDir(store.HostDir() + "/top", store.Root(), "top", &context);
        QCOMPARE(hr, vora::util::StatusFromErrorCode(ELOOP));
        // The link did not reach the store; it is named once, not again for each folder that holds it.
        QStringList failed;
        for (const auto& f : context.failed)
            failed << f.first;
        QCOMPARE(failed, QStringList({store.HostDir() + "/top/inner/back"}));
        const Listing top = List(store.Root() + "/1");
        QVERIFY(top.Find("f"));
        QVERIFY(List(EntryOf(store.Root() + "/1", *top.Find("inner"))).items.empty());
    }

    void addDirectoryCancelled()
    {
        TempStore store;
        store.WriteHostFile("d/a", "a");
        RecordingProgress dialog;
        dialog.cancelled = true;
        RecordingCopyContext context(&dialog);
        QCOMPARE(AddDir(store.HostDir() + "/d", store.Root(), "d", &context), S_OK);
        QVERIFY(List(store.Root()).items.empty());
        QVERIFY(!QFile::exists(store.Root() + "/1"));
        // Cancel after the folder itself: the folder stays, its file is not copied.
        RecordingProgress later;
        later.cancelAfterSteps = 1;
        RecordingCopyContext context2(&later);
        QCOMPARE(AddDir(store.HostDir() + "/d", store.Root(), "d", &context2), S_OK);
        QCOMPARE(List(store.Root()).items.size(), std::size_t(1));
        QVERIFY(List(store.Root() + "/1").items.empty());
    }

    void addFileCancelledInsideEngine()
    {
        TempStore store;
        const QString src = store.WriteHostFile("big", QByteArray(3 * 524288, 'b'));
        const FileInfoRecord r = Record("big");
        auto cancel = [](std::uint64_t, std::uint64_t, int phase, void*) -> int { return phase == 1 ? 1 : 0; };
        QCOMPARE(AddFileToStore(W(src).c_str(), store.RootW().c_str(), &r, nullptr, cancel, nullptr, false),
                 E_REQUEST_ABORTED);
        QVERIFY(List(store.Root()).items.empty());
        QVERIFY(!QFile::exists(store.Root() + "/1"));
    }

    void makeStoreDirectory()
    {
        TempStore store;
        QVERIFY(QDir(store.Root()).removeRecursively());
        std::wstring path;
        FolderManifestItem item;
        QCOMPARE(MakeStoreDirectory(store.RootW().c_str(), L"Docs", path, item), S_OK);
        QVERIFY(path == store.RootW() + L"/1");
        QCOMPARE(item.GetId(), 1u);
        QVERIFY(item.IsDirectory());
        QCOMPARE(item.GetTime(), 0ull);
        QVERIFY(QFileInfo(store.Root() + "/1").isDir());
        std::wstring again;
        FolderManifestItem item2;
        QCOMPARE(MakeStoreDirectory(store.RootW().c_str(), L"docs", again, item2), E_FILE_ALREADY_EXISTS);
        QVERIFY(again == path);
        QCOMPARE(List(store.Root()).items.size(), std::size_t(1));
    }

    void makeStorePath()
    {
        TempStore store;
        std::wstring out;
        QCOMPARE(MakeStorePath(L"/some/base", L"", out), S_OK);
        QVERIFY(out == L"/some/base");
        QCOMPARE(MakeStorePath(nullptr, L"a//b/c/", out), S_OK);
        QVERIFY(out == store.RootW() + L"/1/1/1");
        QVERIFY(DisplayNameOf(out.c_str()) == L"c");
        const QByteArray before = storetest::ReadAll(store.Root() + "/1/.manifest");
        std::wstring again;
        QCOMPARE(MakeStorePath(L"", L"A/B", again), S_OK);
        QVERIFY(again == store.RootW() + L"/1/1");
        QCOMPARE(storetest::ReadAll(store.Root() + "/1/.manifest"), before);
        QCOMPARE(MakeStorePath(nullptr, L"a/../x", again), E_INVALID_NAME);
    }

    void displayNameOf()
    {
        TempStore store;
        const QString src = store.WriteHostFile("f", "x");
        QCOMPARE(AddFile(store, src, store.Root(), "Name With Spaces"), S_OK);
        QVERIFY(DisplayNameOf(store.RootW().c_str()) == L"Encrypted");
        QVERIFY(DisplayNameOf((store.RootW() + L"/").c_str()).empty());
        QVERIFY(DisplayNameOf((store.RootW() + L"/1").c_str()) == L"Name With Spaces");
        QVERIFY(DisplayNameOf((store.RootW() + L"/5").c_str()).empty());
        QVERIFY(DisplayNameOf(L"noslash").empty());
    }

    void deleteStoreItem()
    {
        TempStore store;
        const QString src = store.WriteHostFile("f", "x");
        store.WriteHostFile("d/a", "a");
        store.WriteHostFile("d/s/b", "b");
        QCOMPARE(AddFile(store, src, store.Root(), "file"), S_OK);
        QCOMPARE(AddDir(store.HostDir() + "/d", store.Root(), "dir", nullptr), S_OK);
        QCOMPARE(List(store.Root()).items.size(), std::size_t(2));

        QCOMPARE(DeleteStoreItem(L"noslash", nullptr), E_INVALIDARG);

        RecordingProgress dialog;
        QCOMPARE(DeleteStoreItem((store.RootW() + L"/1").c_str(), &dialog), S_OK);
        QVERIFY(!QFile::exists(store.Root() + "/1"));
        QCOMPARE(dialog.texts2, QStringList(store.Root() + "/1"));
        QCOMPARE(List(store.Root()).items.size(), std::size_t(1));

        RecordingProgress tree;
        QCOMPARE(DeleteStoreItem((store.RootW() + L"/2").c_str(), &tree), S_OK);
        QVERIFY(!QFileInfo::exists(store.Root() + "/2"));
        QVERIFY(List(store.Root()).items.empty());
        // Two files and two folders.
        QCOMPARE(tree.completedSteps.load(), 4);

        // An entry that no item lists is removed; "7x" does not name item 7.
        QVERIFY(storetest::WriteAll(store.Root() + "/9", "orphan"));
        QCOMPARE(DeleteStoreItem((store.RootW() + L"/9").c_str(), nullptr), S_OK);
        QVERIFY(!QFile::exists(store.Root() + "/9"));
        QVERIFY(QFile::exists(store.Root() + "/.manifest"));
    }

    // The item leaves the saved manifest first: a delete that fails never leaves it listed without content. On a
    // full device, where the new listing has no room, the item's content goes first and makes that room: the delete
    // succeeds and every other item stays as it was. A new listing the device does not confirm (the flush of its
    // folder failed) is no success, and the content stays for the old listing the device may still hold.
    void deleteStoreItemFaults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("folderItem");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<bool>("stillListed");
        QTest::newRow("device full, file") << "full" << false << true << false;
        QTest::newRow("device full, folder") << "full" << true << true << false;
        QTest::newRow("entry folder already gone") << "gone" << true << true << false;
        QTest::newRow("entry cannot be removed") << "stuck" << false << false << false;
        QTest::newRow("listing not confirmed, file") << "unconfirmed" << false << false << false;
        QTest::newRow("listing not confirmed, folder") << "unconfirmed" << true << false << false;
    }

    void deleteStoreItemFaults()
    {
        QFETCH(QString, fault);
        QFETCH(bool, folderItem);
        QFETCH(bool, succeeds);
        QFETCH(bool, stillListed);
        std::unique_ptr<TmpfsMount> mount;
        if (fault == "full") {
            mount = std::make_unique<TmpfsMount>(256 * 1024);
            if (!mount->Mounted())
                VORA_SKIP_NO_TMPFS(mount->Error());
        }
        TempStore store(mount ? mount->Path() : QString());
        QTemporaryDir host;
        QVERIFY(storetest::WriteAll(host.path() + "/f", "content"));
        QVERIFY(QDir().mkpath(host.path() + "/d"));
        QVERIFY(storetest::WriteAll(host.path() + "/d/inner", "inner"));
        QCOMPARE(AddFile(store, host.path() + "/f", store.Root(), "file"), S_OK);
        QCOMPARE(AddDir(host.path() + "/d", store.Root(), "folder", nullptr), S_OK);
        const QString file = store.Root() + "/1";
        const QString folder = store.Root() + "/2";
        const QString target = folderItem ? folder : file;
        if (fault == "full") {
            QFile filler(mount->Path() + "/filler");
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray chunk(4096, 'f');
            while (filler.write(chunk) == chunk.size() && filler.flush()) { }
        } else if (fault == "gone") {
            QVERIFY(QDir(target).removeRecursively());
        } else if (fault == "stuck") {
            // A file item whose entry is a folder with content: removing it as a file fails.
            QVERIFY(QFile::remove(target));
            QVERIFY(QDir().mkpath(target + "/inside"));
        }

        HRESULT hr = E_FAIL;
        {
            vora::test::RecordingSteps steps;
            if (fault == "unconfirmed")
                steps.failing = "sync folder " + QFileInfo(store.Root()).fileName();
            hr = DeleteStoreItem(W(target).c_str(), nullptr);
        }
        QCOMPARE(SUCCEEDED(hr), succeeds);
        if (fault == "unconfirmed") {
            QCOMPARE(hr, vora::vaultora::E_NOT_CONFIRMED);
            QVERIFY(folderItem ? QFileInfo(target).isDir() : QFileInfo(target).isFile());
        }
        if (mount)
            QVERIFY(QFile::remove(mount->Path() + "/filler")); // room for the decrypted copy
        const Listing l = List(store.Root());
        QVERIFY(l.loaded);
        QCOMPARE(l.Find(folderItem ? "folder" : "file") != nullptr, stillListed);
        if (succeeds)
            QVERIFY(!QFileInfo::exists(target));
        // The other item is untouched.
        if (folderItem) {
            QVERIFY(l.Find("file"));
            QCOMPARE(store.DecryptStoreFile(file), QByteArray("content"));
        } else {
            QVERIFY(l.Find("folder"));
            const Listing inner = List(folder);
            QVERIFY(inner.loaded && inner.Find("inner"));
            QCOMPARE(store.DecryptStoreFile(EntryOf(folder, *inner.Find("inner"))), QByteArray("inner"));
        }
    }

    // What a listing names is on the device before the listing: the entries written since the last save (one
    // flush of the file system for the batch, never one per file) before each manifest's rename, a replacement
    // before its own rename (a folder's replacements in one flush), and a delete's listing before the entry goes.
    void durableOrder_data()
    {
        QTest::addColumn<QString>("operation");
        for (const char* operation :
             {"add file", "overwrite", "folder of 20 files", "folder overwrite", "new folder", "delete"})
            QTest::newRow(operation) << operation;
    }

    void durableOrder()
    {
        QFETCH(QString, operation);
        TempStore store;
        std::uint32_t oldId = 0;
        QCOMPARE(AddFile(store, store.WriteHostFile("old", "old"), store.Root(), "old", false, &oldId), S_OK);
        const QString n = QString::number(oldId);
        const QString entry = store.Root() + "/" + n;
        for (int i = 0; i < 20; ++i)
            store.WriteHostFile(QString("tree/f%1").arg(i), "x");
        const QString newer = store.WriteHostFile("newer", "newer");
        std::uint32_t treeId = 0;
        if (operation == "folder overwrite") {
            QCOMPARE(AddDir(store.HostDir() + "/tree", store.Root(), "tree", nullptr, false, &treeId), S_OK);
            store.WriteHostFile("tree/f7", "seven");
        }
        WatchingSteps steps(entry);
        if (operation == "add file") {
            QCOMPARE(AddFile(store, newer, store.Root(), "new"), S_OK);
        } else if (operation == "overwrite") {
            QCOMPARE(AddFile(store, newer, store.Root(), "old", true), S_OK);
        } else if (operation == "folder of 20 files") {
            QCOMPARE(AddDir(store.HostDir() + "/tree", store.Root(), "tree", nullptr), S_OK);
        } else if (operation == "folder overwrite") {
            RecordingCopyContext context;
            QCOMPARE(AddDir(store.HostDir() + "/tree", store.Root(), "tree", &context, true), S_OK);
        } else if (operation == "new folder") {
            std::wstring path;
            FolderManifestItem item;
            QCOMPARE(MakeStoreDirectory(store.RootW().c_str(), L"made", path, item), S_OK);
        } else {
            QCOMPARE(DeleteStoreItem(W(entry).c_str(), nullptr), S_OK);
        }
        const QStringList& s = steps.steps;
        const QString trace = "\n" + s.join("\n");
        const bool writesEntries = operation != "overwrite" && operation != "delete";
        // The flush of the folder that ends the manifest save whose ".manifest" was renamed at step i: only the
        // copy's own sync and rename come between. -1 when there is none.
        const auto folderSyncOfSave = [&s](int i) {
            for (int j = i + 1; j < s.size(); ++j) {
                if (s[j].startsWith("sync folder "))
                    return j;
                if (s[j] != "sync .manifest.bak.new" && s[j] != "rename .manifest.bak.new .manifest.bak")
                    return -1;
            }
            return -1;
        };
        int batch = 0;
        int saves = 0;
        for (int i = 0; i < s.size(); ++i) {
            const QString& step = s[i];
            // Entries are flushed in batches: the only files synced one by one are manifests and a replacement.
            if (step.startsWith("sync ") && !step.startsWith("sync folder ") && !step.startsWith("sync file system "))
                QVERIFY2(step.startsWith("sync .manifest") || step == "sync " + n + ".new", qPrintable(step + trace));
            if (step != "rename .manifest.new .manifest")
                continue;
            ++saves;
            if (writesEntries)
                QVERIFY2(!s.mid(batch, i - batch).filter(QRegularExpression("^sync file system ")).isEmpty(),
                         qPrintable(trace));
            // The folder is flushed after the copies' renames, before anything else.
            const int folderSync = folderSyncOfSave(i);
            QVERIFY2(folderSync > i, qPrintable(trace));
            batch = folderSync + 1;
        }
        // Each manifest copy is on the device before its rename: synced itself, or by a flush of the file system.
        for (const QString copy : {".manifest", ".manifest.bak"}) {
            int since = 0;
            for (int i = 0; i < s.size(); ++i) {
                if (s[i] != "rename " + copy + ".new " + copy)
                    continue;
                const QStringList before = s.mid(since, i - since);
                QVERIFY2(before.contains("sync " + copy + ".new")
                             || !before.filter(QRegularExpression("^sync file system ")).isEmpty(),
                         qPrintable(copy + trace));
                since = i + 1;
            }
        }
        const int flushes = s.filter(QRegularExpression("^sync file system ")).size();
        if (operation == "folder overwrite") {
            // The twenty replacements: one flush, then their renames, then their folder.
            const QStringList renames = s.filter(QRegularExpression("^rename \\d+\\.new \\d+$"));
            QCOMPARE(renames.size(), 20);
            const int first = s.indexOf(renames.first());
            const int last = s.indexOf(renames.last());
            QVERIFY2(first > 0 && s[first - 1].startsWith("sync file system "), qPrintable(trace));
            QCOMPARE(last - first, 19);
            QVERIFY2(last + 1 < s.size() && s[last + 1].startsWith("sync folder "), qPrintable(trace));
            QCOMPARE(flushes, 1);
            const QString tree = store.Root() + "/" + QString::number(treeId);
            const Listing inner = List(tree);
            QVERIFY(inner.Find("f7"));
            QCOMPARE(store.DecryptStoreFile(EntryOf(tree, *inner.Find("f7"))), QByteArray("seven"));
            QVERIFY(QDir(tree).entryList({"*.new"}, QDir::Files | QDir::Hidden).isEmpty());
            return;
        }
        QVERIFY2(saves > 0, qPrintable(trace));
        QVERIFY2(flushes <= saves, qPrintable(trace));
        if (operation == "overwrite") {
            const int renamed = s.indexOf("rename " + n + ".new " + n);
            QVERIFY2(renamed > 0 && s[renamed - 1] == "sync " + n + ".new", qPrintable(trace));
            QCOMPARE(store.DecryptStoreFile(entry), QByteArray("newer"));
        } else if (operation == "delete") {
            const int folderSync = folderSyncOfSave(s.indexOf("rename .manifest.new .manifest"));
            QVERIFY2(folderSync > 0 && s[folderSync].endsWith(" (entry there)"), qPrintable(trace));
            QVERIFY(!QFileInfo::exists(entry));
        }
    }

    // A folder copy that overwrites renames its replacements after their batch's flush: one whose rename fails is
    // named with its reason and keeps its stored version, and the job is no success; the others are replaced.
    void folderOverwriteNamesFailedReplacement()
    {
        TempStore store;
        for (int i = 0; i < 5; ++i)
            store.WriteHostFile(QString("tree/f%1").arg(i), "old");
        std::uint32_t treeId = 0;
        QCOMPARE(AddDir(store.HostDir() + "/tree", store.Root(), "tree", nullptr, false, &treeId), S_OK);
        const QString tree = store.Root() + "/" + QString::number(treeId);
        const Listing before = List(tree);
        QVERIFY(before.Find("f1") && before.Find("f2"));
        const QString stuck = QString::fromStdWString(before.Find("f1")->ItemFileName());
        for (int i = 0; i < 5; ++i)
            store.WriteHostFile(QString("tree/f%1").arg(i), "new");

        RecordingCopyContext context;
        HRESULT hr = S_OK;
        {
            vora::test::RecordingSteps steps;
            steps.failing = "rename " + stuck + ".new ";
            hr = AddDir(store.HostDir() + "/tree", store.Root(), "tree", &context, true);
        }
        QCOMPARE(hr, vora::util::StatusFromErrorNumber(EIO));
        QCOMPARE(context.failed.size(), std::size_t(1));
        QCOMPARE(context.failed[0].first, store.HostDir() + "/tree/f1");
        QCOMPARE(store.DecryptStoreFile(EntryOf(tree, *before.Find("f1"))), QByteArray("old"));
        QCOMPARE(store.DecryptStoreFile(EntryOf(tree, *before.Find("f2"))), QByteArray("new"));
        QVERIFY(QDir(tree).entryList({"*.new"}, QDir::Files | QDir::Hidden).isEmpty());
    }

    // A store folder whose entry is a link is removed as a link: what it leads to stays.
    void deleteLinkedFolderKeepsTarget_data()
    {
        QTest::addColumn<QString>("target"); // empty: an absolute link to a folder outside the store
        QTest::newRow("absolute") << "";
        QTest::newRow("relative ../../..") << "../../..";
        QTest::newRow("relative ../../../settings") << "../../../settings";
    }

    void deleteLinkedFolderKeepsTarget()
    {
        QFETCH(QString, target);
        TempStore store;
        QTemporaryDir outside;
        QVERIFY(storetest::WriteAll(outside.path() + "/victim", "keep me"));
        const QString marker = store.Root() + "/../settings/marker";
        QVERIFY(storetest::WriteAll(marker, "keep me"));
        QVERIFY(QDir().mkpath(store.HostDir() + "/d"));
        // Store folder 1 holds folder item 1; its entry becomes the link (../../.. leads to the device folder).
        QCOMPARE(AddDir(store.HostDir() + "/d", store.Root(), "outer", nullptr), S_OK);
        QCOMPARE(AddDir(store.HostDir() + "/d", store.Root() + "/1", "inner", nullptr), S_OK);
        const QString entry = store.Root() + "/1/1";
        QVERIFY(QDir(entry).removeRecursively());
        QVERIFY(QFile::link(target.isEmpty() ? outside.path() : target, entry));

        QCOMPARE(DeleteStoreItem(W(entry).c_str(), nullptr), S_OK);
        QVERIFY(!QFileInfo(entry).isSymLink() && !QFileInfo::exists(entry));
        QVERIFY(List(store.Root() + "/1").items.empty());
        QCOMPARE(storetest::ReadAll(outside.path() + "/victim"), QByteArray("keep me"));
        QCOMPARE(storetest::ReadAll(marker), QByteArray("keep me"));
        QVERIFY(List(store.Root()).Find("outer"));
    }

    // Links planted in the store are never written through: a stale temporary name is removed as a link, and a
    // store folder or manifest that is a link is a tampered store.
    void plantedLinksNotFollowed_data()
    {
        QTest::addColumn<QString>("plant");
        QTest::addColumn<HRESULT>("expected");
        QTest::newRow("manifest temporary") << ".manifest.new" << S_OK;
        QTest::newRow("backup temporary") << ".manifest.bak.new" << S_OK;
        QTest::newRow("entry temporary") << "2.new" << S_OK;
        QTest::newRow("manifest") << ".manifest" << E_STORE_TAMPERED;
        QTest::newRow("store folder") << "" << E_STORE_TAMPERED;
    }

    void plantedLinksNotFollowed()
    {
        QFETCH(QString, plant);
        QFETCH(HRESULT, expected);
        TempStore store;
        QTemporaryDir outside;
        const QString victim = outside.path() + "/victim";
        QVERIFY(storetest::WriteAll(victim, "keep me"));
        QVERIFY(QDir().mkpath(store.HostDir() + "/d"));
        QCOMPARE(AddDir(store.HostDir() + "/d", store.Root(), "folder", nullptr), S_OK);
        const QString folder = store.Root() + "/1";
        const QString src = store.WriteHostFile("f", "content");
        QCOMPARE(AddFile(store, src, folder, "first"), S_OK);
        if (plant.isEmpty()) {
            // The store folder itself: its entry leads outside, to a folder with a valid manifest.
            QVERIFY(QFile::rename(folder, outside.path() + "/real"));
            QVERIFY(QFile::link(outside.path() + "/real", folder));
        } else if (plant == ".manifest") {
            QVERIFY(QFile::rename(folder + "/.manifest", outside.path() + "/real.manifest"));
            QVERIFY(QFile::link(outside.path() + "/real.manifest", folder + "/.manifest"));
        } else {
            QVERIFY(QFile::link(victim, folder + "/" + plant));
        }
        const QStringList outsideBefore = QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        QCOMPARE(AddFile(store, src, folder, "second"), expected);
        QCOMPARE(AddDir(store.HostDir() + "/d", folder, "sub", nullptr), expected);
        std::wstring path;
        FolderManifestItem item;
        QCOMPARE(MakeStoreDirectory(W(folder).c_str(), L"made", path, item), expected);
        QCOMPARE(storetest::ReadAll(victim), QByteArray("keep me"));
        QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), outsideBefore);
        if (plant.isEmpty())
            QCOMPARE(
                QDir(outside.path() + "/real").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
                3);
        if (SUCCEEDED(expected))
            QCOMPARE(List(folder).items.size(), std::size_t(4));
    }

    // An overwrite into a store folder whose entry is a link does not write through it.
    void copyIntoLinkedFolderRefused()
    {
        TempStore store;
        QTemporaryDir outside;
        store.WriteHostFile("d/a", "a");
        QCOMPARE(AddDir(store.HostDir() + "/d", store.Root(), "folder", nullptr), S_OK);
        QVERIFY(QDir(store.Root() + "/1").removeRecursively());
        QVERIFY(QFile::link(outside.path(), store.Root() + "/1"));
        QCOMPARE(AddDir(store.HostDir() + "/d", store.Root(), "folder", nullptr, true), E_STORE_TAMPERED);
        QVERIFY(QDir(outside.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    void deleteStoreTreeCountsSteps()
    {
        TempStore store;
        store.WriteHostFile("d/a", "a");
        store.WriteHostFile("d/b", "b");
        store.WriteHostFile("d/s/c", "c");
        QCOMPARE(AddDir(store.HostDir() + "/d", store.Root(), "d", nullptr), S_OK);
        RecordingProgress dialog;
        QVERIFY(!DeleteStoreTree(nullptr, &dialog, true, true));
        QVERIFY(!DeleteStoreTree(L"", &dialog, true, true));
        QVERIFY(!DeleteStoreTree((store.RootW() + L"/77").c_str(), &dialog, true, false));
        QVERIFY(DeleteStoreTree((store.RootW() + L"/1").c_str(), &dialog, true, true));
        QCOMPARE(dialog.completedSteps.load(), 5); // three files, two folders
        QCOMPARE(dialog.texts2.size(), 1);
        QVERIFY(dialog.texts2[0].startsWith(store.Root() + "/1/"));
        QVERIFY(!QFileInfo::exists(store.Root() + "/1"));
    }

    // The device fills up before the last listing save of a copy: the listing of the folder the copy goes into, or
    // of a folder it copies. What that listing would have named is removed again, so that no entry stays unlisted on
    // the device (nothing would ever remove it) and its room comes back; the listing keeps what an earlier save named.
    void fullDeviceAtLastListingSaveRemovesItsEntries_data()
    {
        QTest::addColumn<bool>("folderCopy");
        QTest::newRow("the folder a copy goes into") << false;
        QTest::newRow("a copied folder") << true;
    }

    void fullDeviceAtLastListingSaveRemovesItsEntries()
    {
        QFETCH(bool, folderCopy);
        TmpfsMount mount(512 * 1024);
        if (!mount.Mounted())
            VORA_SKIP_NO_TMPFS(mount.Error());
        TempStore store(mount.Path());
        QVERIFY(store.IsValid());
        QStringList names;
        for (int i = 0; i < 7; ++i) {
            names << QString("f%1").arg(i);
            QVERIFY(!store.WriteHostFile("src/" + names.last(), QByteArray(3000, char('a' + i))).isEmpty());
        }
        const QString filler = mount.Path() + "/filler";
        // Seven new items are listed by the saves at the first, second and fourth: the last three wait for the last
        // save, and the device is full once the seventh is written.
        FillingContext context(filler, 7);
        QString folder = store.Root();
        HRESULT hr = S_OK;
        if (folderCopy) {
            std::uint32_t id = 0;
            const FileInfoRecord r = Record("src", true);
            hr = AddDirectoryToStore(W(store.HostDir() + "/src").c_str(), store.RootW().c_str(), &r, &id,
                                     &FillingContext::Progress, &context, false);
            folder += "/" + QString::number(id);
            QCOMPARE(context.failed.size(), std::size_t(1));
            QCOMPARE(context.failed[0], std::make_pair(store.HostDir() + "/src", E_NOT_ENOUGH_SPACE));
        } else {
            StoreFolderFill fill(store.RootW().c_str());
            IStoreCopyContext* data = &context;
            for (const QString& name : names) {
                const FileInfoRecord r = Record(name);
                QCOMPARE(fill.AddFile(W(store.HostDir() + "/src/" + name).c_str(), &r, nullptr,
                                      &FillingContext::Progress, data, false),
                         S_OK);
            }
            hr = fill.Finish();
            QVERIFY(!fill.HasUnsavedItems());
        }
        QVERIFY(context.filled);
        QCOMPARE(hr, E_NOT_ENOUGH_SPACE);
        QCOMPARE(UnlistedEntries(store.Root()), QStringList());
        const Listing l = List(folder);
        QVERIFY(l.loaded);
        QCOMPARE(l.items.size(), std::size_t(4));
        for (const FolderManifestItem& item : l.items)
            QVERIFY(!store.DecryptStoreFile(EntryOf(folder, item)).isEmpty());
    }

    // A full device reports E_NOT_ENOUGH_SPACE and leaves both saved manifests as they were, whether the
    // content or only the manifest does not fit.
    void deviceFull()
    {
        TmpfsMount mount(256 * 1024);
        if (!mount.Mounted())
            VORA_SKIP_NO_TMPFS(mount.Error());
        TempStore store(mount.Path());
        QVERIFY(store.IsValid());
        QTemporaryDir host;
        auto hostFile = [&](const QString& name, qint64 size) {
            const QString p = host.path() + "/" + name;
            storetest::WriteAll(p, QByteArray(size, 'z'));
            return p;
        };
        QCOMPARE(AddFile(store, hostFile("small", 10), store.Root(), "small"), S_OK);
        const QByteArray m0 = storetest::ReadAll(store.Root() + "/.manifest");
        const QByteArray b0 = storetest::ReadAll(store.Root() + "/.manifest.bak");

        // The content does not fit.
        QCOMPARE(AddFile(store, hostFile("big", 1024 * 1024), store.Root(), "big"), E_NOT_ENOUGH_SPACE);
        QCOMPARE(storetest::ReadAll(store.Root() + "/.manifest"), m0);
        QCOMPARE(storetest::ReadAll(store.Root() + "/.manifest.bak"), b0);
        QVERIFY(!QFile::exists(store.Root() + "/2"));

        // A folder copy stops at the full device.
        QTemporaryDir tree;
        storetest::WriteAll(tree.path() + "/huge", QByteArray(1024 * 1024, 'h'));
        QCOMPARE(AddDir(tree.path(), store.Root(), "tree", nullptr), E_NOT_ENOUGH_SPACE);

        // The content fits, the manifests do not: fill the device, then free one page.
        const QString filler = mount.Path() + "/filler";
        {
            QFile f(filler);
            QVERIFY(f.open(QIODevice::WriteOnly));
            const QByteArray chunk(4096, 'f');
            while (f.write(chunk) == chunk.size() && f.flush()) { }
        }
        const QByteArray m1 = storetest::ReadAll(store.Root() + "/.manifest");
        const QByteArray b1 = storetest::ReadAll(store.Root() + "/.manifest.bak");
        QVERIFY(QFile::resize(filler, QFileInfo(filler).size() - 4096));
        std::uint32_t id = 0;
        QCOMPARE(AddFile(store, hostFile("tiny", 10), store.Root(), "tiny", false, &id), E_NOT_ENOUGH_SPACE);
        QCOMPARE(storetest::ReadAll(store.Root() + "/.manifest"), m1);
        QCOMPARE(storetest::ReadAll(store.Root() + "/.manifest.bak"), b1);
        QVERIFY(!QFile::exists(store.Root() + "/" + QString::number(id)));
        // A page holds one manifest copy, which a save writes once the other is renamed: fill that page too.
        {
            QFile f(filler);
            QVERIFY(f.open(QIODevice::Append));
            const QByteArray chunk(4096, 'f');
            while (f.write(chunk) == chunk.size() && f.flush()) { }
        }
        std::wstring path;
        FolderManifestItem item;
        QCOMPARE(MakeStoreDirectory(store.RootW().c_str(), L"newdir", path, item), E_NOT_ENOUGH_SPACE);
        QCOMPARE(storetest::ReadAll(store.Root() + "/.manifest"), m1);
        const Listing l = List(store.Root());
        QVERIFY(l.loaded);
        QVERIFY(l.Find("small"));
        QVERIFY(!l.Find("tiny") && !l.Find("newdir"));
    }

    void manifestSync()
    {
        TempStore store;
        const QString root = store.Root();
        QCOMPARE(AddFile(store, store.WriteHostFile("kept.txt", "k"), root, "Kept"), S_OK); // 1
        QCOMPARE(AddFile(store, store.WriteHostFile("orphan.txt", "o"), root, "orphan.txt"), S_OK); // 2
        QCOMPARE(AddFile(store, store.WriteHostFile("gone.txt", "g"), root, "gone"), S_OK); // 3
        std::wstring path;
        FolderManifestItem folder;
        QCOMPARE(MakeStoreDirectory(store.RootW().c_str(), L"Docs", path, folder), S_OK); // 4
        QCOMPARE(ManifestSync::Synchronize(store.RootW().c_str()), S_OK);

        {
            FolderManifest m(ManifestPathOf(store.RootW().c_str()).c_str(), false);
            QVERIFY(m.RemoveItemById(2u));
            QCOMPARE(m.Save(), S_OK);
        }
        QVERIFY(QFile::remove(root + "/3"));
        QVERIFY(QDir().mkpath(root + "/9"));
        QVERIFY(storetest::WriteAll(root + "/12", "not a store file"));
        QCOMPARE(ManifestSync::Synchronize(store.RootW().c_str()), S_FALSE);

        const Listing l = List(root);
        QStringList names;
        for (const auto& i : l.items)
            names << QString::fromStdWString(i.GetName());
        names.sort();
        QCOMPARE(names, QStringList({"9", "Docs", "Kept", "orphan.txt"}));
        QCOMPARE(l.Find("Kept")->GetId(), 1u);
        QCOMPARE(l.Find("Docs")->GetId(), 4u);
        const FolderManifestItem* orphan = l.Find("orphan.txt");
        QVERIFY(orphan->GetId() != 2u && orphan->GetId() != 12u);
        QCOMPARE(store.DecryptStoreFile(EntryOf(root, *orphan)), QByteArray("o"));
        QVERIFY(!QFile::exists(root + "/2"));
        QVERIFY(l.Find("9")->IsDirectory());
        QVERIFY(QFileInfo(EntryOf(root, *l.Find("9"))).isDir());
        QCOMPARE(storetest::ReadAll(root + "/12"), QByteArray("not a store file"));
        QCOMPARE(ManifestSync::Synchronize(store.RootW().c_str()), S_OK);
    }

    void concurrentAddsToOneFolder()
    {
        TempStore store;
        constexpr int perThread = 15;
        for (int i = 0; i < perThread; ++i) {
            store.WriteHostFile(QString("a%1").arg(i), QByteArray::number(i));
            store.WriteHostFile(QString("b%1").arg(i), QByteArray::number(100 + i));
        }
        auto work = [&](const QString& prefix) {
            return [&store, prefix] {
                for (int i = 0; i < perThread; ++i) {
                    const QString name = prefix + QString::number(i);
                    const FileInfoRecord r = Record(name);
                    const std::wstring src = W(store.HostDir() + "/" + name);
                    const HRESULT hr
                        = AddFileToStore(src.c_str(), store.RootW().c_str(), &r, nullptr, nullptr, nullptr, false);
                    QCOMPARE(hr, S_OK);
                }
            };
        };
        QThread* a = QThread::create(work("a"));
        QThread* b = QThread::create(work("b"));
        a->start();
        b->start();
        QVERIFY(a->wait(120000));
        QVERIFY(b->wait(120000));
        delete a;
        delete b;
        const Listing l = List(store.Root());
        QVERIFY(l.loaded);
        QCOMPARE(static_cast<int>(l.items.size()), 2 * perThread);
        std::set<std::uint32_t> ids;
        for (const auto& item : l.items)
            ids.insert(item.GetId());
        QCOMPARE(static_cast<int>(ids.size()), 2 * perThread);
        QCOMPARE(store.DecryptStoreFile(EntryOf(store.Root(), *l.Find("b3"))), QByteArray("103"));
    }
};

QTEST_GUILESS_MAIN(TestStoreOperations)
#include "TestStoreOperations.moc"

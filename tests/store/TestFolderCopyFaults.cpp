// A folder copy that ends early: a full device, a cancel, a killed process. Whatever the moment, the store's
// manifests load, list only entries that decrypt to their sources, and keep every item listed before.
#include "StoreTestUtil.h"
#include "store/FolderManifest.h"
#include "store/StoreOperations.h"
#include "support/RecordingProgress.h"
#include "support/SkipNoTmpfs.h"
#include "support/TempStore.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtTest>

#include <csignal>
#include <cwchar>
#include <sys/wait.h>
#include <unistd.h>

using namespace vora::vaultora;
using vora::test::RecordingCopyContext;
using vora::test::RecordingProgress;
using vora::test::TempStore;
using vora::test::TmpfsMount;

Q_DECLARE_METATYPE(HRESULT)

namespace {

FileInfoRecord Record(const QString& name, bool folder)
{
    FileInfoRecord r {};
    r.attributes = folder ? 16 : 0;
    const std::wstring w = name.toStdWString();
    std::wmemcpy(r.name, w.data(), std::min<std::size_t>(w.size(), 1023));
    return r;
}

HRESULT CopyFolder(const QString& source, const QString& storeFolder, const QString& name, IStoreCopyContext* context,
                   bool overwrite = false)
{
    const FileInfoRecord r = Record(name, true);
    return AddDirectoryToStore(source.toStdWString().c_str(), storeFolder.toStdWString().c_str(), &r, nullptr, nullptr,
                               context, overwrite);
}

// A source tree below base: files in the top folder and in one sub-folder, each with its own content.
void WriteTree(const QString& base, int files)
{
    QVERIFY(QDir().mkpath(base + "/sub"));
    for (int i = 0; i < files; ++i) {
        const QString path = QString("%1/%2f%3").arg(base, i % 5 == 4 ? "sub/" : "").arg(i);
        QVERIFY(storetest::WriteAll(path, QByteArray(4096, 'a' + i % 26) + QByteArray::number(i)));
    }
}

// The plain contents of a store file, decrypted in memory (a full device has no room for a copy).
QByteArray Decrypt(const QString& entry)
{
    auto* host = GetStoreHost();
    vora::crypt::ICrypt* engine = nullptr;
    if (FAILED(host->GetCryptFactory().CreateCrypt(&engine)))
        return QByteArray();
    auto& params = host->GetSecurityParameters();
    void* data = nullptr;
    std::uint32_t size = 0;
    QByteArray result;
    if (SUCCEEDED(engine->SetPassword(params.GetMasterKey(), params.GetMasterKeySize()))
        && SUCCEEDED(engine->DecryptFileToMemory(entry.toStdWString().c_str(), &data, &size)))
        result = QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(size));
    delete[] static_cast<char*>(data);
    engine->Release();
    return result;
}

// Checks a store folder against its source: every listed item is there and holds its source's content.
// Returns the number of files listed, or -1 after a failed check.
int CheckFolder(const QString& storeFolder, const QString& source)
{
    FolderManifest manifest(ManifestPathOf(storeFolder.toStdWString().c_str()).c_str(), true);
    if (!manifest.IsLoaded()) {
        qWarning("manifest of %s does not load", qPrintable(storeFolder));
        return -1;
    }
    int files = 0;
    for (auto it = manifest.Begin(); it != manifest.End(); ++it) {
        const QString entry = QString::fromStdWString(ItemPathOf(*it, storeFolder.toStdWString().c_str()));
        const QString from = source + "/" + QString::fromStdWString(it->GetName());
        if (it->IsDirectory()) {
            const int inner = QFileInfo(entry).isDir() ? CheckFolder(entry, from) : -1;
            if (inner < 0)
                return -1;
            files += inner;
            continue;
        }
        if (Decrypt(entry) != storetest::ReadAll(from)) {
            qWarning("%s does not hold %s", qPrintable(entry), qPrintable(from));
            return -1;
        }
        ++files;
    }
    return files;
}

// Numbered entries in a store folder, listed or not.
int EntryCount(const QString& storeFolder)
{
    int n = 0;
    for (const QString& name : QDir(storeFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        n += name.toUInt() > 0 && QString::number(name.toUInt()) == name;
    return n;
}

int ListedCount(const QString& storeFolder)
{
    FolderManifest manifest(ManifestPathOf(storeFolder.toStdWString().c_str()).c_str(), true);
    return manifest.IsLoaded() ? static_cast<int>(manifest.Count()) : -1;
}

// Cancels the copy once a number of files has begun.
class CancellingContext : public RecordingCopyContext
{
public:
    CancellingContext(RecordingProgress* dialog, int files)
        : RecordingCopyContext(dialog)
        , m_progress(dialog)
        , m_files(files)
    {
    }
    void SetCompletedBytes(std::uint64_t bytes) override
    {
        RecordingCopyContext::SetCompletedBytes(bytes);
        if (resets > m_files)
            m_progress->cancelled = true;
    }

private:
    RecordingProgress* m_progress;
    int m_files;
};

} // namespace

class TestFolderCopyFaults : public QObject
{
    Q_OBJECT

private slots:
    void deviceFullInTheMiddle()
    {
        TmpfsMount mount(512 * 1024);
        if (!mount.Mounted())
            VORA_SKIP_NO_TMPFS(mount.Error());
        TempStore store(mount.Path());
        QVERIFY(store.IsValid());
        // The sources live off the small device.
        QTemporaryDir host;
        WriteTree(host.path() + "/kept", 3);
        QCOMPARE(CopyFolder(host.path() + "/kept", store.Root(), "kept", nullptr), S_OK);
        WriteTree(host.path() + "/tree", 150);

        RecordingCopyContext context;
        QCOMPARE(CopyFolder(host.path() + "/tree", store.Root(), "tree", &context), E_NOT_ENOUGH_SPACE);
        QVERIFY(!context.failed.empty());
        QCOMPARE(CheckFolder(store.Root() + "/1", host.path() + "/kept"), 3);
        const int listed = CheckFolder(store.Root() + "/2", host.path() + "/tree");
        QVERIFY(listed > 0);
        QVERIFY(listed < 150);
    }

    // A cancel saves what was stored: every complete entry is listed.
    void cancelInTheMiddle()
    {
        TempStore store;
        WriteTree(store.HostDir() + "/tree", 150);
        RecordingProgress dialog;
        CancellingContext context(&dialog, 75);
        QCOMPARE(CopyFolder(store.HostDir() + "/tree", store.Root(), "tree", &context), S_OK);
        const int listed = CheckFolder(store.Root() + "/1", store.HostDir() + "/tree");
        QVERIFY(listed >= 50);
        QVERIFY(listed < 150);
        const QString tree = store.Root() + "/1";
        const std::wstring sub = L"sub";
        FolderManifest manifest(ManifestPathOf(tree.toStdWString().c_str()).c_str(), true);
        QCOMPARE(ListedCount(tree), EntryCount(tree));
        const auto subItem = manifest.FindItemByName(sub.c_str());
        if (subItem != manifest.End()) {
            const QString subFolder = QString::fromStdWString(ItemPathOf(*subItem, tree.toStdWString().c_str()));
            QCOMPARE(ListedCount(subFolder), EntryCount(subFolder));
        }
    }

    // The copying process is killed at random moments; the next copies run over what it left.
    void killedAtRandomMoments()
    {
        TempStore store;
        WriteTree(store.HostDir() + "/kept", 3);
        QCOMPARE(CopyFolder(store.HostDir() + "/kept", store.Root(), "kept", nullptr), S_OK);
        WriteTree(store.HostDir() + "/tree", 60);

        QElapsedTimer timer;
        timer.start();
        QCOMPARE(CopyFolder(store.HostDir() + "/tree", store.Root(), "timed", nullptr), S_OK);
        const qint64 fullCopyUs = timer.nsecsElapsed() / 1000;

        // The moments come from a seed that the output names; VORA_TEST_SEED replays a failed run's moments (as
        // far as the machine's speed lets the same delays hit the same steps).
        bool seeded = false;
        quint32 seed = qEnvironmentVariable("VORA_TEST_SEED").toUInt(&seeded);
        if (!seeded)
            seed = QRandomGenerator::global()->generate();
        qInfo("seed %u (set VORA_TEST_SEED=%u to replay)", seed, seed);
        QRandomGenerator moments(seed);
        for (int round = 0; round < 20; ++round) {
            const qint64 delayUs = moments.bounded(fullCopyUs);
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            // Every other round overwrites the folder copied whole before.
            const bool overwrite = round % 2 == 1;
            if (child == 0) {
                const QString name = overwrite ? QString("timed") : QString("tree%1").arg(round);
                const HRESULT hr = CopyFolder(store.HostDir() + "/tree", store.Root(), name, nullptr, overwrite);
                ::_exit(SUCCEEDED(hr) ? 0 : 1);
            }
            ::usleep(static_cast<useconds_t>(delayUs));
            ::kill(child, SIGKILL);
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            const QString moment = QString("seed %1, round %2: killed after %3 us").arg(seed).arg(round).arg(delayUs);
            FolderManifest root(ManifestPathOf(store.RootW().c_str()).c_str(), true);
            QVERIFY2(root.IsLoaded(), qPrintable(moment));
            QVERIFY2(root.FindItemByName(L"kept") != root.End(), qPrintable(moment));
            QCOMPARE(CheckFolder(store.Root() + "/1", store.HostDir() + "/kept"), 3);
            if (overwrite)
                QVERIFY2(CheckFolder(store.Root() + "/2", store.HostDir() + "/tree") == 60, qPrintable(moment));
            const auto tree = root.FindItemByName(QString("tree%1").arg(round).toStdWString().c_str());
            if (tree != root.End()) {
                const QString entry = QString::fromStdWString(ItemPathOf(*tree, store.RootW().c_str()));
                QVERIFY2(CheckFolder(entry, store.HostDir() + "/tree") >= 0, qPrintable(moment));
            }
        }
        QCOMPARE(CheckFolder(store.Root() + "/2", store.HostDir() + "/tree"), 60);
    }
};

QTEST_GUILESS_MAIN(TestFolderCopyFaults)
#include "TestFolderCopyFaults.moc"

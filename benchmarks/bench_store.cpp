// Store throughput: a folder of small files into one store folder through AddDirectoryToStore, beside `cp -r`
// of the same tree in the same run, on the disk's file system and on a tmpfs. The cost per file must not grow
// with the folder: the first and the last thousand files are timed apart, and a larger folder is run for its
// linearity. The bytes the copy writes are set against the bytes it stores. Then the same copy with the
// file-operation trace on (its log is rewritten per record), the load of the manifest and the building of one
// tree node per item.
//
//   bench_store [files=10000] [file size=4096] [large folder=50000] [traced files=files]
#include "crypt/CryptFactory.h"
#include "crypt/SecurityParameters.h"
#include "store/EncryptedFileSystemNode.h"
#include "store/FileTrace.h"
#include "store/FolderManifest.h"
#include "store/StoreHost.h"
#include "store/StoreOperations.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <vector>

using namespace vora::vaultora;

namespace {

class BenchHost : public IStoreHost
{
public:
    explicit BenchHost(const QString& root)
        : m_root(root)
    {
        const QString password = QStringLiteral("benchmark");
        m_params.Create(password.utf16(), static_cast<std::uint32_t>(password.size() * 2));
    }
    QString GetVariable(const QString& name) const override
    {
        return name == QLatin1String("VORA_EVAR_DEVICE_DOCUMENT_PATH") ? m_root : QString();
    }
    vora::crypt::CryptFactory& GetCryptFactory() override { return m_factory; }
    vora::crypt::SecurityParameters& GetSecurityParameters() override { return m_params; }
    QString GetSettingsFileName() const override { return m_root + QStringLiteral("/../Settings.ini"); }
    bool IsQvtClientRunning() const override { return false; }

private:
    QString m_root;
    vora::crypt::CryptFactory m_factory;
    vora::crypt::SecurityParameters m_params;
};

// Takes the time at the start of every file.
class TimingContext : public IStoreCopyContext
{
public:
    TimingContext() { timer.start(); }
    vora::util::IProgressDlg* GetProgressDialog() override { return nullptr; }
    void SetCompletedBytes(std::uint64_t) override { starts.push_back(timer.nsecsElapsed()); }
    void NoteFailedSource(const std::wstring&, HRESULT) override { ++failures; }

    QElapsedTimer timer;
    std::vector<qint64> starts;
    int failures = 0;
};

double Ms(qint64 ns)
{
    return static_cast<double>(ns) / 1e6;
}

double Ratio(qint64 a, qint64 b)
{
    return static_cast<double>(a) / static_cast<double>(std::max<qint64>(b, 1));
}

// Bytes this process has handed to write() so far ("wchar" of /proc/self/io: tmpfs has no block writes).
qint64 WrittenBytes()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

struct Run
{
    bool ok = false;
    qint64 cpNs = 0;
    qint64 storeNs = 0;
    qint64 firstNs = 0;
    qint64 lastNs = 0;
    qint64 written = 0;
    qint64 stored = 0;
    std::uint32_t id = 0;
    qint64 loadNs = 0;
    qint64 nodesNs = 0;
};

// Loads the stored folder's manifest and builds one tree node per item, as the store model does.
bool LoadFolder(const QString& root, std::uint32_t id, int files, Run* run)
{
    QElapsedTimer timer;
    const std::wstring folder = (root + QStringLiteral("/") + QString::number(id)).toStdWString();
    timer.start();
    FolderManifest manifest(ManifestPathOf(folder.c_str()).c_str(), true);
    run->loadNs = timer.nsecsElapsed();
    if (!manifest.IsLoaded() || static_cast<int>(manifest.Count()) != files) {
        std::fprintf(stderr, "manifest did not load\n");
        return false;
    }
    timer.restart();
    EncryptedFileSystemNode rootNode;
    auto* folderNode = new EncryptedFileSystemNode(FolderManifestItem(id, L"source", true, 0), &rootNode);
    rootNode.AppendChild(folderNode);
    QList<EncryptedFileSystemNode*> children;
    children.reserve(files);
    for (auto it = manifest.Begin(); it != manifest.End(); ++it)
        children.append(new EncryptedFileSystemNode(*it, folderNode));
    folderNode->SetChildren(children);
    run->nodesNs = timer.nsecsElapsed();
    return true;
}

// Copies files of fileSize bytes below base with cp -r and into a store there; tracing as asked.
Run CopyFolder(const QString& base, int files, int fileSize, bool traced)
{
    Run run;
    QTemporaryDir dir(base + QStringLiteral("/bench_store-XXXXXX"));
    const QString source = dir.path() + QStringLiteral("/source");
    const QString root = dir.path() + QStringLiteral("/device/.Encrypted Data");
    QDir().mkpath(source);
    QDir().mkpath(root);
    QByteArray content(fileSize, 'x');
    for (int i = 0; i < files; ++i) {
        QFile f(source + QStringLiteral("/file%1.bin").arg(i, 5, 10, QLatin1Char('0')));
        content[0] = static_cast<char>(i);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size()) {
            std::fprintf(stderr, "cannot write the source tree\n");
            return run;
        }
    }
    BenchHost host(root);
    SetStoreHost(&host);
    if (traced) {
        QSettings settings(host.GetSettingsFileName(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Application/IFTE"), true);
    }

    QElapsedTimer timer;
    timer.start();
    QProcess cp;
    cp.start(QStringLiteral("cp"), {QStringLiteral("-r"), source, dir.path() + QStringLiteral("/copy")});
    cp.waitForFinished(-1);
    run.cpNs = timer.nsecsElapsed();

    TimingContext context;
    FileInfoRecord record {};
    std::wcscpy(record.name, L"source");
    const qint64 writtenBefore = WrittenBytes();
    timer.restart();
    const HRESULT hr = AddDirectoryToStore(source.toStdWString().c_str(), root.toStdWString().c_str(), &record, &run.id,
                                           nullptr, &context, false);
    run.storeNs = timer.nsecsElapsed();
    run.written = WrittenBytes() - writtenBefore;
    const bool loaded = SUCCEEDED(hr) && !context.failures && LoadFolder(root, run.id, files, &run);
    SetStoreHost(nullptr);
    if (FAILED(hr) || context.failures) {
        std::fprintf(stderr, "AddDirectoryToStore failed: 0x%08X, %d files\n", static_cast<unsigned>(hr),
                     context.failures);
        return run;
    }
    if (!loaded)
        return run;
    context.starts.push_back(context.timer.nsecsElapsed());
    const int block = std::min(1000, files);
    const std::size_t n = context.starts.size() - 1;
    run.firstNs = context.starts[block] - context.starts[0];
    run.lastNs = context.starts[n] - context.starts[n - block];
    run.stored = static_cast<qint64>(files) * fileSize;
    run.ok = true;
    return run;
}

void Print(const char* title, const Run& run, int files, bool withCp)
{
    const int block = std::min(1000, files);
    std::printf("%s: %d files\n", title, files);
    if (withCp)
        std::printf("  cp -r:                %10.1f ms\n", Ms(run.cpNs));
    std::printf("  AddDirectoryToStore:  %10.1f ms", Ms(run.storeNs));
    if (withCp)
        std::printf("   (%.1f x cp -r)", Ratio(run.storeNs, run.cpNs));
    std::printf("\n  first %d files:     %10.1f ms   (%.3f ms per file)\n", block, Ms(run.firstNs),
                Ms(run.firstNs) / block);
    std::printf("  last %d files:      %10.1f ms   (%.3f ms per file, %.2f x the first)\n", block, Ms(run.lastNs),
                Ms(run.lastNs) / block, Ratio(run.lastNs, run.firstNs));
    std::printf("  bytes written:        %10.1f MB   (%.2f x the %.1f MB stored)\n", run.written / 1e6,
                Ratio(run.written, run.stored), run.stored / 1e6);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int fileSize = argc > 2 ? std::atoi(argv[2]) : 4096;
    const int largeFiles = argc > 3 ? std::atoi(argv[3]) : 50000;
    const int tracedFiles = argc > 4 ? std::atoi(argv[4]) : files;
    // The trace log needs its deployment key; any 33 characters do here.
    qputenv(kTraceLogKeyVariable, "0123456789abcdef0123456789abcdef!");
    std::printf("%d-byte files into one store folder\n", fileSize);

    const Run disk = CopyFolder(QDir::tempPath(), files, fileSize, false);
    if (!disk.ok)
        return 1;
    Print("disk file system", disk, files, true);
    const QString shm = QStringLiteral("/dev/shm");
    if (QFileInfo(shm).isDir() && QFileInfo(shm).isWritable()) {
        const Run tmpfs = CopyFolder(shm, files, fileSize, false);
        if (!tmpfs.ok)
            return 1;
        Print("tmpfs", tmpfs, files, true);
    }
    if (largeFiles > 0) {
        const Run large = CopyFolder(QDir::tempPath(), largeFiles, fileSize, false);
        if (!large.ok)
            return 1;
        Print("disk file system, large folder", large, largeFiles, false);
    }
    if (tracedFiles > 0) {
        const Run traced = CopyFolder(QDir::tempPath(), tracedFiles, fileSize, true);
        if (!traced.ok)
            return 1;
        Print("disk file system, trace on", traced, tracedFiles, true);
    }

    std::printf("load manifest of %d items: %8.1f ms\n", files, Ms(disk.loadNs));
    std::printf("build %d nodes:            %8.1f ms\n", files, Ms(disk.nodesNs));
    return 0;
}

// Store throughput: a folder of small files into one store folder through AddDirectoryToStore, beside `cp -r`
// of the same tree in the same run, on the disk's file system and on a tmpfs; then one large file the same way. The
// store puts what it wrote on the device before it lists it: its sync calls are counted per thousand files. The cost
// per file must not grow with the folder: the first and the last thousand files are timed apart (whole files: the
// folder's closing manifest save and the syncfs are timed on their own), and a larger folder is run for its linearity
// on the disk and on a tmpfs. The bytes the copy writes are set against the bytes it stores. Then the same copy with
// the file-operation trace on against the trace off at a tenth of the traced files and at all of them, the load of the
// manifest and the building of one tree node per item. Each copy on the disk is timed until syncfs returns, for
// `cp -r` as for the store.
//
//   bench_store [files=10000] [file size=4096] [large folder=50000] [traced files=files] [rounds=3]
//               [large file MiB=1024]
//   bench_store --store-only SOURCE FILES DEVICE   (one store copy, for benchmarks/count-syscalls.sh)
#include "crypt/CryptFactory.h"
#include "crypt/SecurityParameters.h"
#include "store/EncryptedFileSystemNode.h"
#include "store/FileTrace.h"
#include "store/FolderManifest.h"
#include "store/StoreHost.h"
#include "store/StoreOperations.h"
#include "util/ReplaceBeside.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>
#include <vector>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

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

// The processor time of the whole process, kernel time included: on a loaded machine it stays steadier than the
// wall clock, which counts the waits for the processor too.
qint64 ProcessCpuNs()
{
    timespec now {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Takes the time at the start of every file, and the processor time when asked (a system call of its own).
class TimingContext : public IStoreCopyContext
{
public:
    explicit TimingContext(bool withCpu)
        : withCpu(withCpu)
    {
        timer.start();
    }
    vora::util::IProgressDlg* GetProgressDialog() override { return nullptr; }
    void SetCompletedBytes(std::uint64_t) override
    {
        starts.push_back(timer.nsecsElapsed());
        if (withCpu)
            cpuStarts.push_back(ProcessCpuNs());
    }
    void NoteFailedSource(const std::wstring&, HRESULT) override { ++failures; }

    bool withCpu;
    QElapsedTimer timer;
    std::vector<qint64> starts;
    std::vector<qint64> cpuStarts;
    int failures = 0;
};

// The system's durable steps, counted: how many round trips to the device a copy costs.
class CountingSteps : public vora::util::DurableSteps
{
public:
    CountingSteps()
        : m_previous(vora::util::DurableSteps::Set(this))
    {
    }
    ~CountingSteps() override { vora::util::DurableSteps::Set(m_previous); }
    CountingSteps(const CountingSteps&) = delete;
    CountingSteps& operator=(const CountingSteps&) = delete;

    int SyncFile(int fd) override
    {
        ++files;
        return DurableSteps::SyncFile(fd);
    }
    int SyncFolder(int fd) override
    {
        ++folders;
        return DurableSteps::SyncFolder(fd);
    }
    int SyncFileSystem(int fd) override
    {
        ++fileSystems;
        return DurableSteps::SyncFileSystem(fd);
    }

    std::atomic<int> files {0};
    std::atomic<int> folders {0};
    std::atomic<int> fileSystems {0};

private:
    vora::util::DurableSteps* m_previous;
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
    qint64 tracedNs = 0;
    qint64 firstNs = 0;
    qint64 lastNs = 0;
    qint64 firstCpuNs = 0;
    qint64 lastCpuNs = 0;
    // The thousands at a quarter, half and three quarters of the folder.
    qint64 quarterNs[3] = {};
    // From the start of the last file to the return: that file and the folder's closing manifest save.
    qint64 endNs = 0;
    qint64 syncNs = 0;
    qint64 written = 0;
    qint64 stored = 0;
    std::uint32_t id = 0;
    qint64 loadNs = 0;
    qint64 nodesNs = 0;
    // The store copy's flushes: of files, of folders, of the whole file system.
    int fileSyncs = 0;
    int folderSyncs = 0;
    int fileSystemSyncs = 0;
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

// Flushes the file system holding path (syncfs): the copies on the disk are timed until they are on it.
void SyncFileSystem(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

// One file of the given size in chunks, so that a large one never sits in memory whole.
bool MakeLargeFile(const QString& path, qint64 bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk(1 << 20, 'x');
    for (qint64 written = 0; written < bytes; written += chunk.size()) {
        chunk[0] = static_cast<char>(written >> 20);
        const qint64 n = std::min<qint64>(chunk.size(), bytes - written);
        if (f.write(chunk.constData(), n) != n) {
            std::fprintf(stderr, "cannot write the large file\n");
            return false;
        }
    }
    return true;
}

bool MakeSourceTree(const QString& source, int files, int fileSize)
{
    QDir().mkpath(source);
    QByteArray content(fileSize, 'x');
    for (int i = 0; i < files; ++i) {
        QFile f(source + QStringLiteral("/file%1.bin").arg(i, 5, 10, QLatin1Char('0')));
        content[0] = static_cast<char>(i);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size()) {
            std::fprintf(stderr, "cannot write the source tree\n");
            return false;
        }
    }
    return true;
}

// One AddDirectoryToStore of source into a fresh store below device, synced; fills the per-file times.
bool StoreCopy(const QString& source, const QString& device, int files, qint64 fileSize, bool traced, Run* run,
               qint64* ns, bool copyOnly = false)
{
    const QString root = device + QStringLiteral("/.Encrypted Data");
    QDir().mkpath(root);
    BenchHost host(root);
    SetStoreHost(&host);
    {
        QSettings settings(host.GetSettingsFileName(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Application/IFTE"), traced);
    }
    TimingContext context(!copyOnly);
    FileInfoRecord record {};
    std::wcscpy(record.name, L"source");
    std::uint32_t id = 0;
    const qint64 writtenBefore = WrittenBytes();
    QElapsedTimer timer;
    HRESULT hr = E_FAIL;
    qint64 returned = 0;
    int fileSyncs = 0;
    int folderSyncs = 0;
    int fileSystemSyncs = 0;
    {
        CountingSteps counted;
        timer.start();
        hr = AddDirectoryToStore(source.toStdWString().c_str(), root.toStdWString().c_str(), &record, &id, nullptr,
                                 &context, false);
        returned = context.timer.nsecsElapsed();
        fileSyncs = counted.files;
        folderSyncs = counted.folders;
        fileSystemSyncs = counted.fileSystems;
    }
    // What the store left unsynced (nothing, when it is durable) goes too: both sides are timed onto the disk.
    SyncFileSystem(root);
    *ns = timer.nsecsElapsed();
    const qint64 synced = context.timer.nsecsElapsed();
    const qint64 written = WrittenBytes() - writtenBefore;
    if (copyOnly) {
        SetStoreHost(nullptr);
        return SUCCEEDED(hr) && !context.failures;
    }
    Run loaded;
    const bool ok = SUCCEEDED(hr) && !context.failures && LoadFolder(root, id, files, &loaded);
    SetStoreHost(nullptr);
    if (FAILED(hr) || context.failures) {
        std::fprintf(stderr, "AddDirectoryToStore failed: 0x%08X, %d files\n", static_cast<unsigned>(hr),
                     context.failures);
        return false;
    }
    if (!ok)
        return false;
    if (run) {
        run->fileSyncs = fileSyncs;
        run->folderSyncs = folderSyncs;
        run->fileSystemSyncs = fileSystemSyncs;
        run->stored = static_cast<qint64>(files) * fileSize;
        run->written = written;
        run->id = id;
        run->loadNs = loaded.loadNs;
        run->nodesNs = loaded.nodesNs;
    }
    if (run && files > 1) {
        // Whole files only: each thousand runs from the start of a file to the start of the one a thousand later,
        // so that the last one ends where the last file starts and the folder's closing steps are timed apart.
        const std::vector<qint64>& starts = context.starts;
        const int block = std::min(1000, files - 1);
        const std::size_t last = starts.size() - 1;
        run->firstNs = starts[block] - starts[0];
        run->lastNs = starts[last] - starts[last - block];
        const std::vector<qint64>& cpu = context.cpuStarts;
        run->firstCpuNs = cpu[block] - cpu[0];
        run->lastCpuNs = cpu[last] - cpu[last - block];
        for (int q = 0; q < 3; ++q) {
            const std::size_t from = std::min(last - block, (q + 1) * starts.size() / 4);
            run->quarterNs[q] = starts[from + block] - starts[from];
        }
        run->endNs = returned - starts[last];
        run->syncNs = synced - returned;
    }
    QDir(device).removeRecursively();
    return true;
}

// Rounds of `cp -r` (synced), the store copy and, when asked, the traced store copy of the same tree, their order
// turning each round so that a burst of load on the machine does not always fall on the same side; the best time
// of each side counts. largeFile: the tree is one file of fileSize bytes.
Run CopyFolder(const QString& base, int files, qint64 fileSize, int rounds, bool withCp, bool withTraced,
               bool largeFile = false)
{
    Run run;
    QTemporaryDir dir(base + QStringLiteral("/bench_store-XXXXXX"));
    const QString source = dir.path() + QStringLiteral("/source");
    const bool made = largeFile
        ? QDir().mkpath(source) && MakeLargeFile(source + QStringLiteral("/large.bin"), fileSize)
        : MakeSourceTree(source, files, static_cast<int>(fileSize));
    if (!made)
        return run;
    run.cpNs = run.storeNs = run.tracedNs = std::numeric_limits<qint64>::max();
    for (int round = 0; round < rounds; ++round) {
        for (int step = 0; step < 3; ++step) {
            const int side = (step + round) % 3;
            const QString device = dir.path() + QStringLiteral("/device%1").arg(round);
            if (side == 0 && withCp) {
                const QString copy = dir.path() + QStringLiteral("/copy");
                QElapsedTimer timer;
                timer.start();
                QProcess cp;
                cp.start(QStringLiteral("cp"), {QStringLiteral("-r"), source, copy});
                cp.waitForFinished(-1);
                SyncFileSystem(dir.path());
                run.cpNs = std::min(run.cpNs, timer.nsecsElapsed());
                QDir(copy).removeRecursively();
            } else if (side == 1) {
                Run one;
                qint64 ns = 0;
                if (!StoreCopy(source, device, files, fileSize, false, &one, &ns))
                    return run;
                if (ns < run.storeNs) {
                    one.cpNs = run.cpNs;
                    one.tracedNs = run.tracedNs;
                    one.storeNs = ns;
                    run = one;
                }
            } else if (side == 2 && withTraced) {
                qint64 ns = 0;
                if (!StoreCopy(source, device, files, fileSize, true, nullptr, &ns))
                    return run;
                run.tracedNs = std::min(run.tracedNs, ns);
            }
        }
    }
    run.ok = true;
    return run;
}

void PrintSyncs(const Run& run, int files)
{
    const int all = run.fileSyncs + run.folderSyncs + run.fileSystemSyncs;
    std::printf("  sync calls:           %10d        (", all);
    if (files >= 1000)
        std::printf("%.1f per 1,000 files: ", 1000.0 * all / files);
    std::printf("%d of files, %d of folders, %d syncfs)\n", run.fileSyncs, run.folderSyncs, run.fileSystemSyncs);
}

void Print(const char* title, const Run& run, int files, bool withCp, double aim = 0)
{
    const int block = std::max(1, std::min(1000, files - 1));
    std::printf("%s: %d files\n", title, files);
    if (withCp)
        std::printf("  cp -r + sync:         %10.1f ms\n", Ms(run.cpNs));
    std::printf("  AddDirectoryToStore:  %10.1f ms", Ms(run.storeNs));
    if (withCp)
        std::printf("   (%.2f x cp -r; aim: within %.1f x)", Ratio(run.storeNs, run.cpNs), aim);
    std::printf("\n  first %d files:     %10.1f ms   (%.3f ms per file)\n", block, Ms(run.firstNs),
                Ms(run.firstNs) / block);
    std::printf("  at 1/4, 1/2, 3/4:    %.3f, %.3f, %.3f ms per file\n", Ms(run.quarterNs[0]) / block,
                Ms(run.quarterNs[1]) / block, Ms(run.quarterNs[2]) / block);
    std::printf("  last %d files:      %10.1f ms   (%.3f ms per file, %.2f x the first)\n", block, Ms(run.lastNs),
                Ms(run.lastNs) / block, Ratio(run.lastNs, run.firstNs));
    std::printf("  processor time, first and last %d: %.3f and %.3f ms per file (%.2f x)\n", block,
                Ms(run.firstCpuNs) / block, Ms(run.lastCpuNs) / block, Ratio(run.lastCpuNs, run.firstCpuNs));
    std::printf("  last file + closing manifest save: %.1f ms, then syncfs: %.1f ms\n", Ms(run.endNs), Ms(run.syncNs));
    std::printf("  bytes written:        %10.1f MB   (%.2f x the %.1f MB stored)\n", run.written / 1e6,
                Ratio(run.written, run.stored), run.stored / 1e6);
    PrintSyncs(run, files);
    std::fflush(stdout);
}

// One large file: the store copy against `cp -r` of it, each until it is on the device.
void PrintLarge(const char* title, const Run& run, qint64 bytes, double aim)
{
    std::printf("%s: one file of %lld MiB\n", title, static_cast<long long>(bytes >> 20));
    std::printf("  cp -r + sync:         %10.1f ms\n", Ms(run.cpNs));
    std::printf("  AddDirectoryToStore:  %10.1f ms   (%.2f x cp -r; aim: within %.1f x), %.0f MiB/s\n", Ms(run.storeNs),
                Ratio(run.storeNs, run.cpNs), aim, static_cast<double>(bytes >> 20) / (Ms(run.storeNs) / 1000.0));
    PrintSyncs(run, 1);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The trace log needs its deployment key; any 33 characters do here.
    qputenv(kTraceLogKeyVariable, "0123456789abcdef0123456789abcdef!");
    if (argc == 5 && std::strcmp(argv[1], "--store-only") == 0) {
        // One store copy of an existing tree, for counting its system calls (benchmarks/count-syscalls.sh).
        const int files = std::atoi(argv[3]);
        qint64 ns = 0;
        return StoreCopy(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[4]), files, 0, false, nullptr,
                         &ns, true)
            ? 0
            : 1;
    }
    const int files = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int fileSize = argc > 2 ? std::atoi(argv[2]) : 4096;
    const int largeFiles = argc > 3 ? std::atoi(argv[3]) : 50000;
    const int tracedFiles = argc > 4 ? std::atoi(argv[4]) : files;
    const int rounds = std::max(1, argc > 5 ? std::atoi(argv[5]) : 3);
    const qint64 largeFileBytes = static_cast<qint64>(argc > 6 ? std::atoi(argv[6]) : 1024) << 20;
    std::printf("%d-byte files into one store folder, best of %d alternating rounds\n", fileSize, rounds);

    const Run disk = CopyFolder(QDir::tempPath(), files, fileSize, rounds, true, false);
    if (!disk.ok)
        return 1;
    Print("disk file system", disk, files, true, 1.5);
    const QString shm = QStringLiteral("/dev/shm");
    const bool withTmpfs = QFileInfo(shm).isDir() && QFileInfo(shm).isWritable();
    if (withTmpfs) {
        const Run tmpfs = CopyFolder(shm, files, fileSize, rounds, true, false);
        if (!tmpfs.ok)
            return 1;
        Print("tmpfs", tmpfs, files, true, 2.0);
    }
    if (largeFileBytes > 0) {
        const Run disk = CopyFolder(QDir::tempPath(), 1, largeFileBytes, rounds, true, false, true);
        if (!disk.ok)
            return 1;
        PrintLarge("disk file system", disk, largeFileBytes, 1.5);
        if (withTmpfs) {
            const Run tmpfs = CopyFolder(shm, 1, largeFileBytes, rounds, true, false, true);
            if (!tmpfs.ok)
                return 1;
            PrintLarge("tmpfs", tmpfs, largeFileBytes, 2.5);
        }
    }
    if (largeFiles > 0) {
        const Run large = CopyFolder(QDir::tempPath(), largeFiles, fileSize, 1, false, false);
        if (!large.ok)
            return 1;
        Print("disk file system, large folder", large, largeFiles, false);
        if (withTmpfs) {
            const Run largeTmpfs = CopyFolder(shm, largeFiles, fileSize, 1, false, false);
            if (!largeTmpfs.ok)
                return 1;
            Print("tmpfs, large folder", largeTmpfs, largeFiles, false);
        }
    }
    // The trace on against the same copy with the trace off, at a tenth of the traced files and at all of them:
    // the cost per file must not grow with the copy.
    if (tracedFiles > 0) {
        const int small = std::max(1, tracedFiles / 10);
        double perFile[2] = {};
        int sizes[2] = {small, tracedFiles};
        for (int i = 0; i < 2; ++i) {
            const Run traced = CopyFolder(QDir::tempPath(), sizes[i], fileSize, 1, false, true);
            if (!traced.ok)
                return 1;
            perFile[i] = Ms(traced.tracedNs) / sizes[i];
            std::printf("trace on, disk: %d files: %10.1f ms against %.1f ms with the trace off (%.2f x), "
                        "%.3f ms per file\n",
                        sizes[i], Ms(traced.tracedNs), Ms(traced.storeNs), Ratio(traced.tracedNs, traced.storeNs),
                        perFile[i]);
            std::fflush(stdout);
        }
        std::printf("trace on, per file at %d against %d files: %.2f x\n", tracedFiles, small,
                    perFile[1] / std::max(perFile[0], 1e-9));
    }

    std::printf("load manifest of %d items: %8.1f ms\n", files, Ms(disk.loadNs));
    std::printf("build %d nodes:            %8.1f ms\n", files, Ms(disk.nodesNs));
    return 0;
}

// Host file copier throughput beside `cp` in the same run: one large file (against `cp`) and a tree of many small
// files (against `cp -r`). Every copy the copier makes is compared byte for byte with its source afterwards. Each
// case runs a few times; the best time of each side counts, since the first run also warms the caches. Then a move
// of the small files from that folder onto another file system (the temporary folder's, when it is another one)
// against `cp -r` plus `rm -r`, and against the same with a syncfs before the removal (the copier deletes a source
// only once its copy is on the disk); the copier's side is timed up to a syncfs too.
//
//   bench_filecopier [folder=/dev/shm] [large file MiB=1024] [small files=10000] [runs=3] [move to=temp folder]
#include "filecopier/QtFileCopier.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using vora::vaultora::QtFileCopier;

namespace {

// Largest accepted ratio of the copier's best time to the reference command's best time; Report
// prints SLOWER for any case above it.
constexpr double kGoal = 1.5;

// Xorshift over 64-bit words, seeded from seed; adding one keeps seed 0 from starting the state at
// zero, where xorshift would stay. Only whole 8-byte words are written, so the last size % 8 bytes
// keep what the buffer held before (zeros on a fresh buffer).
void Fill(std::vector<char>& buffer, quint64 seed)
{
    quint64 x = seed * 0x9E3779B97F4A7C15ull + 1;
    for (size_t i = 0; i + 8 <= buffer.size(); i += 8) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        std::memcpy(buffer.data() + i, &x, 8);
    }
}

// The bytes depend only on size and seed: each chunk of up to 4 MiB is refilled from the next
// seed. The move check relies on this to write an identical tree again. A size of 0 leaves the
// buffer empty, skips the loop and creates an empty file.
bool WriteFile(const QString& path, qint64 size, quint64 seed)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    std::vector<char> buffer(size_t(std::min<qint64>(size, 4 << 20)));
    for (qint64 written = 0; written < size;) {
        Fill(buffer, seed++);
        const qint64 n = std::min<qint64>(qint64(buffer.size()), size - written);
        if (file.write(buffer.data(), n) != n)
            return false;
        written += n;
    }
    return true;
}

// Sizes are compared first, so the loop only has to find equal byte counts ending together; a read
// error (-1) or unequal chunks return false.
bool SameFile(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    // Static, so the 4 MiB buffers are allocated once and reused by every call.
    static std::vector<char> ba(4 << 20), bb(4 << 20);
    for (;;) {
        const qint64 na = fa.read(ba.data(), qint64(ba.size()));
        const qint64 nb = fb.read(bb.data(), qint64(bb.size()));
        if (na != nb || na < 0)
            return false;
        if (na == 0)
            return true;
        if (std::memcmp(ba.data(), bb.data(), size_t(na)) != 0)
            return false;
    }
}

// Every file below source has its copy below target with the same bytes and, when asked, modification time.
bool SameTree(const QString& source, const QString& target, int& files, bool times = true)
{
    // Counts only files found below source; callers compare the count with the expected number,
    // and files present only below target are never visited.
    files = 0;
    QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString copy = target + '/' + QDir(source).relativeFilePath(path);
        struct stat a, b;
        // Both nanosecond parts of the modification time must match when times is set; a missing
        // copy fails the stat.
        if (::stat(QFile::encodeName(path).constData(), &a) != 0 || ::stat(QFile::encodeName(copy).constData(), &b) != 0
            || (times && (a.st_mtim.tv_sec != b.st_mtim.tv_sec || a.st_mtim.tv_nsec != b.st_mtim.tv_nsec))
            || !SameFile(path, copy)) {
            std::fprintf(stderr, "copy differs: %s\n", qPrintable(copy));
            return false;
        }
        ++files;
    }
    return true;
}

// The time includes starting the process. Any nonzero result from QProcess::execute, including a
// failure to start or a crash, yields -1, which callers test with < 0.
double TimeCommand(const QString& program, const QStringList& arguments)
{
    QElapsedTimer timer;
    timer.start();
    const int rc = QProcess::execute(program, arguments);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (rc != 0) {
        std::fprintf(stderr, "%s failed (%d)\n", qPrintable(program), rc);
        return -1;
    }
    return seconds;
}

// syncfs flushes the whole file system holding path, which must be a directory for O_DIRECTORY; if
// it cannot be opened, nothing is flushed and nothing is reported.
void SyncFileSystem(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

// The done handler is connected before the operation starts; loop.exec then blocks until done
// quits it, so the measured time runs to the copier's end.
double TimeCopier(bool directory, const QString& source, const QString& target, bool move = false)
{
    QtFileCopier copier;
    bool failed = false;
    QEventLoop loop;
    QObject::connect(&copier, &QtFileCopier::done, &loop, [&](bool error) {
        failed = error;
        loop.quit();
    });
    QElapsedTimer timer;
    timer.start();
    if (move)
        copier.moveDirectory(source, target, 0);
    else if (directory)
        copier.copyDirectory(source, target, 0);
    else
        copier.copy(source, target, 0);
    loop.exec();
    // A move is timed up to the flush of its target, matching the cp+sync+rm reference.
    if (move)
        SyncFileSystem(target);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (failed) {
        std::fprintf(stderr, "the copier failed on %s\n", qPrintable(source));
        return -1;
    }
    return seconds;
}

// Both start at 1e30 so the first std::min takes the first measured time.
struct Best
{
    double reference = 1e30;
    double copier = 1e30;
};

// Many small files, 100 to a folder, of 0 to 8 KiB.
qint64 WriteTree(const QString& tree, int smallFiles)
{
    qint64 treeBytes = 0;
    for (int i = 0; i < smallFiles; ++i) {
        // Folders d000, d001, … each hold 100 files; mkpath runs once per folder, on its first
        // file.
        const QString folder = tree + QStringLiteral("/d%1").arg(i / 100, 3, 10, QLatin1Char('0'));
        if (i % 100 == 0)
            QDir().mkpath(folder);
        // Sizes fall in 0 to 8192 bytes: i = 0 gives 0, i = 1 gives 2654435761 % 8193 = 2077.
        const qint64 size = (qint64(i) * 2654435761u) % 8193;
        if (!WriteFile(folder + QStringLiteral("/f%1").arg(i), size, quint64(i) + 7))
            return -1;
        treeBytes += size;
    }
    return treeBytes;
}

// Ratio above 1 means the copier took longer; MiB/s for each side comes from the same byte count.
// The return value is always true.
bool Report(const char* what, const char* reference, const Best& best, qint64 bytes)
{
    const double ratio = best.copier / best.reference;
    std::printf("%-28s %-6s %8.3f s %8.1f MiB/s | copier %8.3f s %8.1f MiB/s | ratio %.2fx (goal <= %.1fx) %s\n", what,
                reference, best.reference, double(bytes) / 1048576.0 / best.reference, best.copier,
                double(bytes) / 1048576.0 / best.copier, ratio, kGoal, ratio <= kGoal ? "ok" : "SLOWER");
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Without an argument, /dev/shm is used when it exists, otherwise the system temporary folder.
    const QString base
        = args.value(1, QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath());
    const qint64 largeMiB = args.value(2, QStringLiteral("1024")).toLongLong();
    const int smallFiles = args.value(3, QStringLiteral("10000")).toInt();
    // At least one run, even for 0 or a non-numeric argument.
    const int runs = std::max(1, args.value(4, QStringLiteral("3")).toInt());

    // The folder and everything written below it are deleted when dir is destroyed, also on the
    // early returns.
    QTemporaryDir dir(base + QStringLiteral("/bench_filecopier-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot create a folder in %s\n", qPrintable(base));
        return 1;
    }
    std::printf("folder %s, %d runs each, best time counts\n", qPrintable(dir.path()), runs);
    const QString source = dir.path() + QStringLiteral("/source");
    QDir().mkpath(source);

    // One large file.
    const QString large = source + QStringLiteral("/large.bin");
    const qint64 largeBytes = largeMiB * 1024 * 1024;
    if (!WriteFile(large, largeBytes, 1)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(large));
        return 1;
    }
    Best best;
    for (int run = 0; run < runs; ++run) {
        const QString byCp = dir.path() + QStringLiteral("/cp");
        const QString byCopier = dir.path() + QStringLiteral("/copier");
        QDir().mkpath(byCp);
        QDir().mkpath(byCopier);
        // The trailing slash makes cp put the copy at cp/large.bin.
        const double reference = TimeCommand(QStringLiteral("cp"), {large, byCp + '/'});
        QDir(byCp).removeRecursively(); // keep one copy at a time in memory
        // The target is a folder: the check below expects copier/large.bin.
        const double copier = TimeCopier(false, large, byCopier);
        if (reference < 0 || copier < 0)
            return 1;
        if (!SameFile(large, byCopier + QStringLiteral("/large.bin"))) {
            std::fprintf(stderr, "the copier's copy of the large file differs\n");
            return 1;
        }
        QDir(byCopier).removeRecursively();
        // Each side keeps its own minimum, so the two best times may come from different runs.
        best.reference = std::min(best.reference, reference);
        best.copier = std::min(best.copier, copier);
    }
    Report(qPrintable(QStringLiteral("one file of %1 MiB").arg(largeMiB)), "cp", best, largeBytes);
    QFile::remove(large);

    const QString tree = source + QStringLiteral("/tree");
    const qint64 treeBytes = WriteTree(tree, smallFiles);
    if (treeBytes < 0)
        return 1;
    best = Best();
    for (int run = 0; run < runs; ++run) {
        const QString byCp = dir.path() + QStringLiteral("/cp");
        const QString byCopier = dir.path() + QStringLiteral("/copier");
        QDir().mkpath(byCp);
        QDir().mkpath(byCopier);
        // cp -r into cp/ gives cp/tree, the same layout checked below for the copier.
        const double reference = TimeCommand(QStringLiteral("cp"), {QStringLiteral("-r"), tree, byCp + '/'});
        const double copier = TimeCopier(true, tree, byCopier);
        if (reference < 0 || copier < 0)
            return 1;
        int files = 0;
        // The tree is compared byte for byte and by modification time, and the file count must
        // equal the number written.
        if (!SameTree(tree, byCopier + QStringLiteral("/tree"), files) || files != smallFiles) {
            std::fprintf(stderr, "the copier's copy of the tree differs (%d of %d files)\n", files, smallFiles);
            return 1;
        }
        QDir(byCp).removeRecursively();
        QDir(byCopier).removeRecursively();
        best.reference = std::min(best.reference, reference);
        best.copier = std::min(best.copier, copier);
    }
    Report(qPrintable(QStringLiteral("%1 small files").arg(smallFiles)), "cp -r", best, treeBytes);

    // The move onto another file system: the copier copies, flushes and then deletes the sources.
    const QString moveBase = args.value(5, QDir::tempPath());
    struct stat from, to;
    // Equal st_dev means both paths are on one file system; that, or a failed stat, skips the move
    // cases.
    if (::stat(QFile::encodeName(base).constData(), &from) != 0
        || ::stat(QFile::encodeName(moveBase).constData(), &to) != 0 || from.st_dev == to.st_dev) {
        std::printf("no move onto another file system: %s and %s are one\n", qPrintable(base), qPrintable(moveBase));
    } else {
        QTemporaryDir targetDir(moveBase + QStringLiteral("/bench_filecopier-XXXXXX"));
        Best plain, synced;
        Best copier;
        for (int run = 0; run < runs; ++run) {
            for (int step = 0; step < 3; ++step) {
                // The order rotates with the run: run 0 does sides 0, 1, 2, run 1 does 1, 2, 0,
                // run 2 does 2, 0, 1, so each side runs first, middle and last once across three
                // runs.
                const int side = (step + run) % 3;
                const QString target = targetDir.path() + QStringLiteral("/t%1-%2").arg(run).arg(side);
                QDir().mkpath(target);
                // Every step removes the tree, so it is written again before each one.
                if (WriteTree(tree, smallFiles) < 0)
                    return 1;
                // Flushed before the timer starts, so writes pending from the previous step are
                // not charged to this one.
                SyncFileSystem(moveBase);
                QElapsedTimer timer;
                timer.start();
                if (side == 2) {
                    const double seconds = TimeCopier(true, tree, target, true);
                    if (seconds < 0)
                        return 1;
                    copier.copier = std::min(copier.copier, seconds);
                } else {
                    if (TimeCommand(QStringLiteral("cp"), {QStringLiteral("-r"), tree, target + '/'}) < 0)
                        return 1;
                    // Side 1 flushes the copies before removing the sources, as the copier's move
                    // does.
                    if (side == 1)
                        SyncFileSystem(target);
                    if (TimeCommand(QStringLiteral("rm"), {QStringLiteral("-r"), tree}) < 0)
                        return 1;
                    // This time covers cp, the optional flush and rm.
                    const double seconds = double(timer.nsecsElapsed()) / 1e9;
                    Best& best = side == 0 ? plain : synced;
                    best.reference = std::min(best.reference, seconds);
                }
                // Every side must remove its source tree.
                if (QFileInfo::exists(tree)) {
                    std::fprintf(stderr, "the move left its source\n");
                    return 1;
                }
                if (side == 2) {
                    // The source is gone, so the same sizes and seeds rebuild the expected tree;
                    // modification times are not compared, since these files are new.
                    const QString expected = dir.path() + QStringLiteral("/expected");
                    WriteTree(expected, smallFiles);
                    int files = 0;
                    if (!SameTree(expected, target + QStringLiteral("/tree"), files, false) || files != smallFiles) {
                        std::fprintf(stderr, "the copier's move of the tree differs (%d of %d files)\n", files,
                                     smallFiles);
                        return 1;
                    }
                    QDir(expected).removeRecursively();
                }
                QDir(target).removeRecursively();
            }
        }
        // Only side 2 measures the copier, so its best time appears in both reports.
        plain.copier = synced.copier = copier.copier;
        const QString what = QStringLiteral("move of %1 small files").arg(smallFiles);
        Report(qPrintable(what), "cp+rm", plain, treeBytes);
        Report(qPrintable(what), "cp+sync+rm", synced, treeBytes);
    }
    std::printf("all copies verified\n");
    return 0;
}

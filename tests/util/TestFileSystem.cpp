/*
 * Exercises the file helpers of vora::util through Qt Test: conversion between tick-based
 * _FILETIME values and seconds, reading and setting file times, descriptor-based open, read, write
 * and seek, folder creation, removal of trees, files and empty folders, copying with times,
 * whole-file reading and writing, name checks and error text. Each slot builds its own entries,
 * mostly in a fresh QTemporaryDir. It checks both the return value and the errno or last-error
 * code the helper leaves. Small helpers in the anonymous namespace write files, set times with
 * utime and read lstat results, so the checks do not rely on the code under test. Data-driven
 * slots take their rows from the matching _data function.
 */
#include "util/FileSystem.h"
#include "util/Progress.h"
#include "util/StatusCodes.h"

#include "support/ReachableFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

using namespace vora::util;

namespace {

// Converts a Qt path to the wide form every helper under test takes; the temporary lives to the
// end of the full expression, so passing W(x).c_str() straight into a call is valid.
std::wstring W(const QString& path)
{
    return path.toStdWString();
}

// Creates or truncates the file and writes every byte; a failed check returns only from this
// helper and marks the running test failed, so the caller's next line still runs.
void WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(data), data.size());
}

void SetTimes(const QString& path, time_t access, time_t write)
{
    // utimbuf lists the access time first, then the modification time, both in whole seconds.
    struct utimbuf times
    {
        access, write
    };
    QCOMPARE(::utime(QFile::encodeName(path).constData(), &times), 0);
}

// lstat describes a symlink itself rather than its target; its return value is not checked, so a
// missing path yields the zero-filled struct.
struct stat Stat(const QString& path)
{
    struct stat st
    {
    };
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

// Removes the tree as an unprivileged user: run as root, the tests would not notice read-only modes at all.
bool DeleteTreeUnprivileged(const QString& folder, const QString& root)
{
    const std::wstring path = W(root);
    // Without root the current user's permissions already apply, so the tree is removed directly.
    if (::geteuid() != 0)
        return DeleteDirectoryTree(path.c_str());
    constexpr uid_t kNobody = 65534;
    // The parent folder is included because removing root needs write access to the folder that
    // holds it.
    QStringList items {folder, root};
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        items.append(it.next());
    // Giving each entry to that user makes the child the owner of the read-only entries; lchown
    // changes a link itself, not its target.
    for (const QString& item : items) {
        if (::lchown(QFile::encodeName(item).constData(), kNobody, kNobody) != 0)
            return false;
    }
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // The group is dropped before the user, because once setuid has given up root the process
        // may no longer change its group; exit code 2 marks a failed drop and 1 a failed delete.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        ::_exit(DeleteDirectoryTree(path.c_str()) ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return false;
    // Only a normal exit with code 0 counts; a signal or any nonzero code gives false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Counts the steps reported to it.
class StepCounter : public IProgress
{
public:
    // Sums the counts passed to JobIoCompletedSteps; every other callback is ignored.
    int steps = 0;
    void JobIoBegin(int) override { }
    void JobIoEnd(long) override { }
    void JobIoCompletedSteps(int n) override { steps += n; }
    void ReportError(int, int, ...) override { }
    void SetWorkerThread(pthread_t) override { }
};

} // namespace

// Qt Test runs the slots in declaration order, and each _data slot supplies the rows for the slot
// named after it.
class TestFileSystem : public QObject
{
    Q_OBJECT

private slots:
    void timeConversion_data();
    void timeConversion();
    void fileTimes();
    void setFileTimesKeepsAccess();
    void handles();
    void writeToFullDevice();
    void seekNegativeKeepsPosition();
    void createDirectoryPath_data();
    void createDirectoryPath();
    void deleteDirectoryTree();
    void deleteDirectoryTreeLinks();
    void deleteDirectoryTreeRefuses_data();
    void deleteDirectoryTreeRefuses();
    void deleteFileIfPresent();
    void removeEmptyDirectory();
    void copyFileKeepTimes();
    void wholeFiles();
    void hasPathSeparator_data();
    void hasPathSeparator();
    void errorCodeToText();

private:
    // Shared by the slots that use it; each of them picks distinct names so they do not see each
    // other's files.
    QTemporaryDir m_dir;
};

// The first two rows differ by 10,000,000 ticks for one second, so 'before 1970' subtracts 86400 *
// 10^7 ticks for -86400 seconds, and 4102444800 seconds lies past the 32-bit signed range.
void TestFileSystem::timeConversion_data()
{
    QTest::addColumn<qint64>("ticks");
    QTest::addColumn<qint64>("seconds");

    QTest::newRow("epoch") << qint64(116444736000000000LL) << qint64(0);
    QTest::newRow("one second") << qint64(116444736010000000LL) << qint64(1);
    QTest::newRow("2038 and beyond") << qint64(116444736000000000LL + 4102444800LL * 10000000LL)
                                     << qint64(4102444800LL);
    QTest::newRow("before 1970") << qint64(116444736000000000LL - 86400LL * 10000000LL) << qint64(-86400);
}

void TestFileSystem::timeConversion()
{
    QFETCH(qint64, ticks);
    QFETCH(qint64, seconds);
    // Round trip: ticks to seconds, then seconds back to a _FILETIME whose two halves must match
    // the original exactly.
    const _FILETIME ft = TicksToFileTime(quint64(ticks));
    QCOMPARE(qint64(FileTimeToTimeT(&ft)), seconds);
    _FILETIME back {};
    TimeTToFileTime(time_t(seconds), &back);
    QCOMPARE(back.dwLowDateTime, ft.dwLowDateTime);
    QCOMPARE(back.dwHighDateTime, ft.dwHighDateTime);

    // Sub-second ticks are cut toward zero.
    const _FILETIME later = TicksToFileTime(quint64(ticks + 9999999));
    // Adding 9,999,999 ticks stays within the same second for positive values; for -86400 it gives
    // -86399.0000001 seconds, which truncation toward zero turns into -86399, hence seconds + 1.
    QCOMPARE(qint64(FileTimeToTimeT(&later)), seconds >= 0 ? seconds : seconds + 1);
}

void TestFileSystem::fileTimes()
{
    // An arbitrary marker shows which out-values a call leaves untouched.
    const _FILETIME marker = TicksToFileTime(0x1234567890ULL);
    _FILETIME creation = marker, access = marker, write = marker;
    // On failure errno is ENOENT, and neither the access nor the write time is overwritten.
    QVERIFY(!GetFileTimes(W(m_dir.filePath("missing")).c_str(), &creation, &access, &write));
    QCOMPARE(errno, ENOENT);
    QCOMPARE(FileTimeToTicks(access), FileTimeToTicks(marker));
    QCOMPARE(FileTimeToTicks(write), FileTimeToTicks(marker));

    const QString path = m_dir.filePath("times");
    WriteFile(path, "x");
    SetTimes(path, 1000000000, 1200000001);
    QVERIFY(GetFileTimes(W(path).c_str(), &creation, &access, &write));
    QCOMPARE(FileTimeToTimeT(&access), time_t(1000000000));
    QCOMPARE(FileTimeToTimeT(&write), time_t(1200000001));
    // Creation time is not filled on success either; it keeps the marker.
    QCOMPARE(FileTimeToTicks(creation), FileTimeToTicks(marker));
    // A null out-pointer is skipped.
    QVERIFY(GetFileTimes(W(path).c_str(), nullptr, nullptr, &write));
}

void TestFileSystem::setFileTimesKeepsAccess()
{
    const QString path = m_dir.filePath("settimes");
    WriteFile(path, "x");
    // Both times start at 1100000000, so any change to the access time would show.
    SetTimes(path, 1100000000, 1100000000);
    _FILETIME write {};
    TimeTToFileTime(1300000000, &write);
    // A null access time leaves st_atime as it was, while the write time becomes 1300000000.
    QVERIFY(SetFileTimes(W(path).c_str(), nullptr, nullptr, &write));
    QCOMPARE(Stat(path).st_atime, time_t(1100000000));
    QCOMPARE(Stat(path).st_mtime, time_t(1300000000));

    // A missing file is reported as failure rather than created.
    QVERIFY(!SetFileTimes(W(m_dir.filePath("missing")).c_str(), nullptr, nullptr, &write));
}

void TestFileSystem::handles()
{
    // A non-ASCII name checks that the wide path reaches the disk under the same UTF-8 name that
    // Qt looks up below.
    const std::wstring path = W(m_dir.filePath("handle \u00e9"));
    int fd = OpenForWrite(path.c_str(), 0);
    QVERIFY(fd >= 0);
    std::uint32_t written = 0;
    QVERIFY(WriteToFile(fd, "0123456789", 10, &written));
    QCOMPARE(written, 10u);
    QVERIFY(CloseFile(fd));
    QVERIFY(QFileInfo::exists(m_dir.filePath(QString::fromUtf8("handle é"))));

    fd = OpenForRead(path.c_str());
    QVERIFY(fd >= 0);
    std::uint64_t size = 0;
    QVERIFY(GetOpenFileSize(fd, &size));
    QCOMPARE(size, 10ull);
    std::int64_t position = -1;
    // Ten bytes were written, so seeking -4 from the end lands at 6 and reports it.
    QVERIFY(SeekFile(fd, -4, SEEK_END, &position));
    QCOMPARE(position, 6ll);
    char buffer[16] = {};
    std::uint32_t got = 0;
    // Asking for 16 bytes at position 6 of 10 returns the 4 that are left, "6789".
    QVERIFY(ReadFromFile(fd, buffer, sizeof(buffer), &got));
    QCOMPARE(got, 4u);
    QCOMPARE(QByteArray(buffer, 4), QByteArray("6789"));
    QVERIFY(ReadFromFile(fd, buffer, sizeof(buffer), &got));
    QCOMPARE(got, 0u); // end of file is success
    QVERIFY(CloseFile(fd));

    // Reopening for write truncates.
    fd = OpenForWrite(path.c_str());
    QVERIFY(fd >= 0);
    QVERIFY(GetOpenFileSize(fd, &size));
    QCOMPARE(size, 0ull);
    // The descriptor from OpenForWrite is write-only, so a read fails and leaves EBADF in errno.
    QVERIFY(!ReadFromFile(fd, buffer, 1, &got)); // write-only
    QCOMPARE(errno, EBADF);
    QVERIFY(CloseFile(fd));

    QCOMPARE(OpenForRead(W(m_dir.filePath("missing")).c_str()), -1);
    // The failed open leaves ENOENT as the last error code, which StatusFromLastError maps to
    // E_FILE_NOT_FOUND.
    QCOMPARE(int(GetLastErrorCode()), ENOENT);
    QCOMPARE(StatusFromLastError(), E_FILE_NOT_FOUND);
}

void TestFileSystem::writeToFullDevice()
{
    // /dev/full opens for writing but fails each write with ENOSPC; where it does not exist the
    // slot is skipped.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full");
    const int fd = OpenForWrite(L"/dev/full");
    QVERIFY(fd >= 0);
    std::uint32_t written = 99;
    QVERIFY(!WriteToFile(fd, "data", 4, &written));
    QCOMPARE(int(GetLastErrorCode()), ENOSPC);
    // written starts at 99, so this check proves a failed write resets the count to 0.
    QCOMPARE(written, 0u);
    CloseFile(fd);
}

void TestFileSystem::seekNegativeKeepsPosition()
{
    const QString path = m_dir.filePath("seek");
    WriteFile(path, "0123456789");
    const int fd = OpenForRead(W(path).c_str());
    QVERIFY(fd >= 0);
    std::int64_t position = 0;
    QVERIFY(SeekFile(fd, 3, SEEK_SET, &position));
    position = 77;
    // Seeking to -5 from the start fails, leaves the out-value at 77 and keeps the file position
    // at 3, as the SEEK_CUR query below confirms.
    QVERIFY(!SeekFile(fd, -5, SEEK_SET, &position));
    QCOMPARE(position, 77ll);
    QVERIFY(SeekFile(fd, 0, SEEK_CUR, &position));
    QCOMPARE(position, 3ll);
    CloseFile(fd);
}

// Each row gives a path relative to a fresh folder that already holds a regular file named plain;
// expected is 0 for success or an errno value, and the two optional paths must be a folder or must
// not exist.
void TestFileSystem::createDirectoryPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("lastIsFileName");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("mustExist");
    QTest::addColumn<QString>("mustNotExist");

    QTest::newRow("existing folder") << "." << false << 0 << "."
                                     << "";
    QTest::newRow("nested") << "a/b/c" << false << 0 << "a/b/c"
                            << "";
    // With lastIsFileName the final part is not created: f/g becomes a folder, file.txt does not
    // appear.
    QTest::newRow("file name last") << "f/g/file.txt" << true << 0 << "f/g"
                                    << "f/g/file.txt";
    QTest::newRow("trailing and doubled separators") << "t//u/" << false << 0 << "t/u"
                                                     << "";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Ünï/cödé") << false << 0 << QString::fromUtf8("Ünï/cödé") << "";
    // A regular file where a folder is needed yields ENOTDIR, and nothing is created below it.
    QTest::newRow("regular file in the middle") << "plain/below/deeper" << false << int(ENOTDIR) << ""
                                                << "plain/below";
    // Here the only folder part is plain itself, a regular file, and the row expects 0 while
    // checking nothing on disk.
    QTest::newRow("file in the middle, file name last") << "plain/below" << true << 0 << ""
                                                        << "";
}

void TestFileSystem::createDirectoryPath()
{
    QFETCH(QString, path);
    QFETCH(bool, lastIsFileName);
    QFETCH(int, expected);
    QFETCH(QString, mustExist);
    QFETCH(QString, mustNotExist);

    QTemporaryDir dir;
    WriteFile(dir.filePath("plain"), "file");
    QCOMPARE(CreateDirectoryPath(W(dir.filePath(path)).c_str(), lastIsFileName, 0), expected);
    if (!mustExist.isEmpty())
        QVERIFY(QFileInfo(dir.filePath(mustExist)).isDir());
    if (!mustNotExist.isEmpty())
        QVERIFY(!QFileInfo::exists(dir.filePath(mustNotExist)));
}

void TestFileSystem::deleteDirectoryTree()
{
    // As root the tree is removed by an unprivileged child, which must reach it.
    vora::test::ReachableTemporaryDir dir;
    VORA_REQUIRE_REACHABLE(dir);
    const QString root = dir.filePath("tree");
    QVERIFY(QDir().mkpath(root + "/sub/deeper"));
    WriteFile(root + "/file", "a");
    WriteFile(root + "/.hidden", "b");
    WriteFile(root + "/sub/deeper/ro", "c");
    QVERIFY(QDir().mkpath(root + "/sub/empty"));
    // Read-only files and folders, down to a folder nobody may enter.
    QCOMPARE(::chmod(QFile::encodeName(root + "/sub/deeper/ro").constData(), 0444), 0);
    QCOMPARE(::chmod(QFile::encodeName(root + "/sub/deeper").constData(), 0555), 0);
    // With these modes even the owner cannot write in sub or enter sub/empty, and the delete is
    // still expected to remove everything.
    QCOMPARE(::chmod(QFile::encodeName(root + "/sub/empty").constData(), 0), 0);
    QCOMPARE(::chmod(QFile::encodeName(root + "/sub").constData(), 0500), 0);
    QCOMPARE(::chmod(QFile::encodeName(root).constData(), 0555), 0);

    QVERIFY(DeleteTreeUnprivileged(dir.path(), root));
    QVERIFY(!QFileInfo::exists(root));

    QVERIFY(QDir().mkpath(root + "/sub"));
    StepCounter progress;
    // With a progress object, removing the whole tree reports exactly one step.
    QVERIFY(DeleteDirectoryTree(W(root).c_str(), &progress, 0));
    QVERIFY(!QFileInfo::exists(root));
    QCOMPARE(progress.steps, 1);

    // Missing counts as removed, and still reports its step.
    QVERIFY(DeleteDirectoryTree(W(root).c_str(), &progress, 0));
    QCOMPARE(progress.steps, 2);

    // A file is removed itself.
    WriteFile(dir.filePath("single"), "x");
    // A plain file path is accepted, not refused for not being a folder.
    QVERIFY(DeleteDirectoryTree(W(dir.filePath("single")).c_str()));
    QVERIFY(!QFileInfo::exists(dir.filePath("single")));
}

void TestFileSystem::deleteDirectoryTreeLinks()
{
    QTemporaryDir dir;
    const QString outside = dir.filePath("outside");
    QVERIFY(QDir().mkpath(outside + "/inner"));
    WriteFile(outside + "/keep", "keep");
    WriteFile(outside + "/inner/keep", "keep");
    QCOMPARE(::chmod(QFile::encodeName(outside + "/keep").constData(), 0444), 0);

    const QString root = dir.filePath("tree");
    QVERIFY(QDir().mkpath(root + "/sub"));
    // The tree gets a link to a folder outside, a link to a read-only file outside, a link looping
    // back to root and a link to a missing target.
    QVERIFY(QFile::link(outside, root + "/sub/to-outside"));
    QVERIFY(QFile::link(outside + "/keep", root + "/to-file"));
    QVERIFY(QFile::link(root, root + "/sub/loop"));
    QVERIFY(QFile::link(dir.filePath("nowhere"), root + "/dangling"));

    // The call succeeds with the loop present, removes the dangling link and deletes nothing
    // outside the tree.
    QVERIFY(DeleteDirectoryTree(W(root).c_str()));
    QVERIFY(!QFileInfo::exists(root));
    QVERIFY(QFileInfo::exists(outside + "/keep"));
    QVERIFY(QFileInfo::exists(outside + "/inner/keep"));
    // The target's permissions stay as they were.
    QCOMPARE(Stat(outside + "/keep").st_mode & 0777, mode_t(0444));

    // A path that is a link to a folder: the link goes, the folder stays.
    QVERIFY(QFile::link(outside, dir.filePath("link")));
    QVERIFY(DeleteDirectoryTree(W(dir.filePath("link")).c_str()));
    // The link path is gone, while the folder it pointed to keeps its content.
    QVERIFY(!QFileInfo(dir.filePath("link")).isSymLink());
    QVERIFY(QFileInfo::exists(outside + "/inner/keep"));
}

void TestFileSystem::deleteDirectoryTreeRefuses_data()
{
    QTest::addColumn<QString>("path");
    // Each row names a path the delete must refuse: empty, the root folder, and the tree written
    // with one or two trailing slashes.
    QTest::newRow("empty") << "";
    QTest::newRow("root") << "/";
    QTest::newRow("trailing slash") << "tree/";
    QTest::newRow("trailing slashes") << "tree//";
}

void TestFileSystem::deleteDirectoryTreeRefuses()
{
    QFETCH(QString, path);
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("tree/sub")));
    WriteFile(dir.filePath("tree/sub/file"), "x");
    // Only rows starting with "tree" are placed in the temporary folder; the empty path and "/"
    // are passed as they are.
    const QString full = path.startsWith("tree") ? dir.filePath(path) : path;
    StepCounter progress;
    QVERIFY(!DeleteDirectoryTree(W(full).c_str(), &progress));
    QVERIFY(QFileInfo::exists(dir.filePath("tree/sub/file")));
    // A null path is refused as well.
    QVERIFY(!DeleteDirectoryTree(nullptr));
}

void TestFileSystem::deleteFileIfPresent()
{
    QTemporaryDir dir;
    // A missing path counts as success.
    QVERIFY(DeleteFileIfPresent(W(dir.filePath("missing")).c_str()));
    WriteFile(dir.filePath("file"), "x");
    QVERIFY(DeleteFileIfPresent(W(dir.filePath("file")).c_str()));
    QVERIFY(!QFileInfo::exists(dir.filePath("file")));
    QVERIFY(QDir().mkpath(dir.filePath("empty")));
    // An empty folder is removed too, but a folder with content is refused and the content stays.
    QVERIFY(DeleteFileIfPresent(W(dir.filePath("empty")).c_str()));
    QVERIFY(!QFileInfo::exists(dir.filePath("empty")));
    QVERIFY(QDir().mkpath(dir.filePath("full")));
    WriteFile(dir.filePath("full/file"), "x");
    QVERIFY(!DeleteFileIfPresent(W(dir.filePath("full")).c_str()));
    QVERIFY(QFileInfo::exists(dir.filePath("full/file")));
}

void TestFileSystem::removeEmptyDirectory()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("empty")));
    // A trailing separator on the folder name is accepted.
    QVERIFY(RemoveEmptyDirectory(W(dir.filePath("empty/")).c_str()));
    QVERIFY(!QFileInfo::exists(dir.filePath("empty")));
    QVERIFY(QDir().mkpath(dir.filePath("full")));
    WriteFile(dir.filePath("full/file"), "x");
    QVERIFY(!RemoveEmptyDirectory(W(dir.filePath("full")).c_str()));
    // A folder with content is not removed, and errno is ENOTEMPTY.
    QCOMPARE(errno, ENOTEMPTY);
}

void TestFileSystem::copyFileKeepTimes()
{
    QTemporaryDir dir;
    const QString source = dir.filePath("source.bin");
    WriteFile(source, "payload");
    SetTimes(source, 1000000001, 1200000003);

    const QString target = dir.filePath("target.bin");
    QVERIFY(CopyFileKeepTimes(W(source).c_str(), W(target).c_str(), false));
    // Odd seconds lose one second; even ones stay.
    QCOMPARE(Stat(target).st_atime, time_t(1000000000));
    QCOMPARE(Stat(target).st_mtime, time_t(1200000002));
    QFile copy(target);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("payload"));

    // Asked to fail on an existing destination.
    QVERIFY(!CopyFileKeepTimes(W(source).c_str(), W(target).c_str(), true));
    QCOMPARE(errno, EEXIST);
    // An existing destination is replaced.
    WriteFile(source, "new payload");
    QVERIFY(CopyFileKeepTimes(W(source).c_str(), W(target).c_str(), false));
    // 11 is the length of "new payload", so the target now holds the new content in full.
    QCOMPARE(QFileInfo(target).size(), qint64(11));

    // Into a folder, with and without the trailing '/'.
    QVERIFY(QDir().mkpath(dir.filePath("folder")));
    // A destination ending in '/' is a folder, and the copy takes the source's file name inside
    // it.
    QVERIFY(CopyFileKeepTimes(W(source).c_str(), W(dir.filePath("folder/")).c_str(), false));
    QVERIFY(QFileInfo(dir.filePath("folder/source.bin")).isFile());
    // Without the slash and with the fail flag set the call is expected to fail; folder/source.bin
    // already exists from the copy above.
    QVERIFY(!CopyFileKeepTimes(W(source).c_str(), W(dir.filePath("folder")).c_str(), true));

    // A missing source makes the copy fail.
    QVERIFY(!CopyFileKeepTimes(W(dir.filePath("missing")).c_str(), W(dir.filePath("other")).c_str(), false));
}

void TestFileSystem::wholeFiles()
{
    QTemporaryDir dir;
    const std::wstring path = W(dir.filePath("whole"));
    // 70000 bytes of i*7 cut to char repeat every 256 bytes and include zero bytes, so any lost or
    // shifted byte shows.
    QByteArray data(70000, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 7);
    QVERIFY(WriteWholeFile(path.c_str(), data.constData(), std::uint32_t(data.size())));
    char* buffer = nullptr;
    std::uint32_t size = 0;
    QVERIFY(ReadWholeFile(path.c_str(), &buffer, &size));
    QCOMPARE(QByteArray(buffer, int(size)), data);
    // ReadWholeFile hands back an array the caller frees with delete[].
    delete[] buffer;

    // Rewriting truncates.
    QVERIFY(WriteWholeFile(path.c_str(), "ab", 2));
    QVERIFY(ReadWholeFile(path.c_str(), &buffer, &size));
    QCOMPARE(QByteArray(buffer, int(size)), QByteArray("ab"));
    delete[] buffer;

    // Nonzero starting values prove that a failed read resets buffer to nullptr and size to 0.
    buffer = reinterpret_cast<char*>(0x1);
    size = 5;
    QVERIFY(!ReadWholeFile(W(dir.filePath("missing")).c_str(), &buffer, &size));
    QCOMPARE(buffer, nullptr);
    QCOMPARE(size, 0u);
    // Missing parent folders are not created, so this write fails.
    QVERIFY(!WriteWholeFile(W(dir.filePath("no/such/folder/file")).c_str(), "x", 1));
}

void TestFileSystem::hasPathSeparator_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("slashesAllowed");
    QTest::addColumn<bool>("expected");

    // HasPathSeparator returns true for an empty name and for a colon even with slashes allowed; a
    // slash counts only when slashesAllowed is false.
    QTest::newRow("empty") << "" << true << true;
    QTest::newRow("plain") << "name.txt" << false << false;
    QTest::newRow("colon") << "a:b" << true << true;
    QTest::newRow("slash not allowed") << "a/b" << false << true;
    QTest::newRow("slash allowed") << "a/b" << true << false;
}

void TestFileSystem::hasPathSeparator()
{
    QFETCH(QString, name);
    QFETCH(bool, slashesAllowed);
    QFETCH(bool, expected);
    QCOMPARE(HasPathSeparator(name, slashesAllowed), expected);
}

void TestFileSystem::errorCodeToText()
{
    // The text for a known code equals the strerror text, decoded from the local 8-bit encoding.
    QCOMPARE(QString::fromStdWString(ErrorCodeToText(ENOENT)), QString::fromLocal8Bit(std::strerror(ENOENT)));
    QVERIFY(!ErrorCodeToText(ENOSPC).empty());
    // An unknown code must leave errno alone: the EACCES set before the call is still there after
    // it.
    errno = EACCES;
    ErrorCodeToText(99999);
    QCOMPARE(errno, EACCES);
}

// Builds a main that runs the slots with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestFileSystem)
#include "TestFileSystem.moc"

/*
 * Maps a file API of wide-character paths, descriptors and two-half tick times onto POSIX calls,
 * mostly reporting failures through errno. Paths are narrowed with WidePathToNarrow before each
 * system call, and times travel as _FILETIME ticks converted to and from time_t. Tree removal is
 * an iterative walk: TreeRemover keeps a stack of open folder descriptors and reaches each child
 * through its parent's descriptor. It calls the IFolderRemoval hooks in order: FolderEntered, then
 * IsLeftToCaller and EntryRemoved for each entry, then FolderLeaving and FolderRemoved. RemoveTree
 * and DeleteDirectoryTree wrap that walk for host paths, with PlainRemoval adding write permission
 * first.
 */
#include "util/FileSystem.h"

#include "util/Entries.h"
#include "util/Progress.h"
#include "util/UniqueFd.h"
#include "util/WideString.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <limits>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <utime.h>

namespace vora::util {

namespace {

// CreateDirectoryPath refuses paths of this many wide characters or more with ENAMETOOLONG.
constexpr size_t kDirectoryPathCapacity = 8000;
// Size of the stack buffer that strerror_r writes its text into.
constexpr size_t kErrorTextCapacity = 2048;

// strerror_r comes in a GNU and an XSI flavour; both end up as a text pointer here.
[[maybe_unused]] const char* ErrorTextPointer(int result, const char* buffer)
{
    // XSI flavour: 0 means the buffer was filled; any error number gives no text, and
    // ErrorCodeToText then returns an empty string.
    return result == 0 ? buffer : nullptr;
}
[[maybe_unused]] const char* ErrorTextPointer(const char* result, const char*)
{
    // GNU flavour: the returned pointer may be a static string rather than the buffer, so it is
    // used as is.
    return result;
}

// An existing entry of that name counts as success, so CreateDirectoryPath can walk over folders
// already present. Mode 0777 is reduced by the umask. Returns 0 or mkdir's errno.
int MakeDirectory(const std::string& path)
{
    if (::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST)
        return 0;
    return errno;
}

// Remembers the first failure of a removal that goes on after it.
struct FirstError
{
    // 0 until the first failure; Note keeps that one and ignores every later one.
    int error = 0;
    void Note(int e)
    {
        // A failure reported as 0 is stored as EIO so that it still counts as a failure.
        if (error == 0)
            error = e != 0 ? e : EIO;
    }
};

// Owner, group and others may write, so that read-only items do not stop the removal. Links are left alone:
// the kernel refuses to change a link's own mode, and its target must not change.
void MakeWritable(int dirFd, const char* name)
{
    // A failure of fchmodat is ignored and must not change the errno a caller reads after this.
    const int saved = errno;
    ::fchmodat(dirFd, name, 0777, AT_SYMLINK_NOFOLLOW);
    errno = saved;
}

// The removal of RemoveFolderTreeAt without a caller's part, for host folders.
struct PlainRemoval final : IFolderRemoval
{
    bool MakesWritable() const override { return true; }
};

// One open folder of a tree being removed: its names, the next one to remove, and whether one stayed.
struct RemovalLevel
{
    // Entries are looked up, unlinked and entered relative to this descriptor.
    UniqueFd fd;
    std::vector<std::string> names;
    // Leave relies on next - 1 being the entry through which the child above this level was
    // entered.
    std::size_t next = 0;
    // Set when an entry stayed or the listing failed; passed to FolderLeaving.
    bool failed = false;
    std::size_t pathLength = 0; // of the walk's path before this folder's name was added
};

// The walk of RemoveFolderTreeAt: a stack of open folders in place of a recursion, each reached from its parent.
class TreeRemover
{
public:
    TreeRemover(int parentFd, const char* name, IFolderRemoval& removal)
        : m_parentFd(parentFd)
        , m_name(name)
        , m_removal(removal)
        , m_path(name)
    {
    }

    // Opens the top folder, then on each turn either tries the next name of the deepest open
    // folder or leaves it once it has none left. Example: for top/a/b.txt, top is pushed, a is
    // pushed on reaching it, and b.txt is unlinked. Then a is left (rmdir through top's
    // descriptor), and top is left (rmdir through m_parentFd).
    int Run()
    {
        // If the top cannot be opened, nothing is removed and that error is returned directly,
        // without going through m_failure.
        if (const int error = Enter(m_parentFd, m_name.c_str(), 0))
            return error;
        while (!m_levels.empty()) {
            // Taken fresh on each turn because Enter may grow the vector and move its elements.
            RemovalLevel& level = m_levels.back();
            if (level.next < level.names.size())
                RemoveEntry(level, level.names[level.next++]);
            else
                Leave();
        }
        return m_failure.error;
    }

private:
    // 0 when the folder was opened and listed (a failed listing marks it failed), else why it was not opened.
    int Enter(int atFd, const char* name, std::size_t pathLength)
    {
        // Permission is added before opening, so a folder without read or search rights can still
        // be opened and listed.
        if (m_removal.MakesWritable())
            MakeWritable(atFd, name);
        // A folder swapped for a link meanwhile is not entered.
        UniqueFd fd;
        // The error goes back unnoted; RemoveEntry decides whether it counts as a failure.
        if (const int error = OpenFolderAt(atFd, name, &fd))
            return error;
        RemovalLevel& level = m_levels.emplace_back();
        level.fd = std::move(fd);
        level.pathLength = pathLength;
        // Depth is the index of the new level, so the tree's top reports 0.
        m_removal.FolderEntered(level.fd.Get(), m_path, static_cast<int>(m_levels.size() - 1));
        // A listing failure still returns 0 because the folder was entered and Leave must pop it;
        // the failed flag and the noted error report it.
        if (const int error = ListEntryNamesAt(level.fd.Get(), &level.names))
            Fail(level, error);
        return 0;
    }

    void Fail(RemovalLevel& level, int error)
    {
        level.failed = true;
        m_failure.Note(error);
    }

    void RemoveEntry(RemovalLevel& level, const std::string& name)
    {
        const EntryStatus entry = LookAtEntryAt(level.fd.Get(), name.c_str());
        // An entry that vanished since the listing (ENOENT) is skipped; any other lookup error
        // marks this folder failed.
        if (!entry.Exists()) {
            if (entry.error != ENOENT)
                Fail(level, entry.error);
            return;
        }
        if (entry.kind == EntryKind::Folder) {
            // The length is saved so the child's name can be cut off again when the child is left
            // or could not be entered.
            const std::size_t pathLength = m_path.size();
            m_path.append("/").append(name);
            const int error = Enter(level.fd.Get(), name.c_str(), pathLength);
            if (error == 0)
                return; // level may have moved with the stack
            m_path.resize(pathLength);
            // Not a folder any more: removed as what it is now.
            if (error == ELOOP || error == ENOTDIR)
                Unlink(level, name, false);
            else if (error != ENOENT)
                Fail(level, error);
            return;
        }
        // Entries the caller keeps are neither unlinked nor reported through EntryRemoved, and do
        // not mark the folder failed.
        if (m_removal.IsLeftToCaller(name.c_str()))
            return;
        Unlink(level, name, entry.kind != EntryKind::Link && m_removal.MakesWritable());
    }

    void Unlink(RemovalLevel& level, const std::string& name, bool makeWritable)
    {
        if (makeWritable)
            MakeWritable(level.fd.Get(), name.c_str());
        // An entry that is already gone counts as removed.
        const int error = ::unlinkat(level.fd.Get(), name.c_str(), 0) == 0 || errno == ENOENT ? 0 : errno;
        if (error != 0)
            Fail(level, error);
        // Reported whether or not the unlink succeeded.
        m_removal.EntryRemoved(error);
    }

    // The folder on top of the stack has no entries left to try: it goes, and its parent carries on.
    void Leave()
    {
        // Moved out before pop_back so its descriptor stays open for FolderLeaving.
        RemovalLevel level = std::move(m_levels.back());
        m_levels.pop_back();
        // After the pop, the size equals the level's own index, matching the depth FolderEntered
        // reported.
        int error = m_removal.FolderLeaving(level.fd.Get(), level.failed, static_cast<int>(m_levels.size()));
        level.fd.Reset();
        m_path.resize(level.pathLength);
        if (error == 0) {
            // The folder's own name lives in its parent: the parent's entry at next - 1, or the
            // given name relative to m_parentFd for the top.
            const int atFd = m_levels.empty() ? m_parentFd : m_levels.back().fd.Get();
            const std::string& name = m_levels.empty() ? m_name : m_levels.back().names[m_levels.back().next - 1];
            error = ::unlinkat(atFd, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT ? 0 : errno;
            m_removal.FolderRemoved(error);
        }
        // A folder that stayed, whether kept by FolderLeaving or refused by rmdir, marks its
        // parent failed so the failure climbs to the top.
        if (error == 0)
            return;
        m_failure.Note(error);
        if (!m_levels.empty())
            m_levels.back().failed = true;
    }

    const int m_parentFd;
    const std::string m_name;
    IFolderRemoval& m_removal;
    std::vector<RemovalLevel> m_levels;
    // The path of the folder on top of the stack, from the name given: only for the caller's part to show.
    std::string m_path;
    FirstError m_failure;
};

// Removes whatever is at path: a missing path is success, a non-folder is unlinked, and a folder
// goes through the tree walk with write permission added. ENOENT from the walk is also treated as
// success.
int RemoveTree(const std::string& path)
{
    const EntryStatus entry = LookAtEntry(path.c_str());
    if (!entry.Exists())
        return entry.error == ENOENT ? 0 : entry.error;
    if (entry.kind != EntryKind::Folder) {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            return errno;
        return 0;
    }
    PlainRemoval removal;
    const int error = RemoveFolderTreeAt(AT_FDCWD, path.c_str(), &removal);
    return error == ENOENT ? 0 : error;
}

} // namespace

std::uint32_t GetLastErrorCode()
{
    return static_cast<std::uint32_t>(errno);
}

void SetLastErrorCode(std::uint32_t code)
{
    errno = static_cast<int>(code);
}

std::wstring ErrorCodeToText(int error)
{
    // errno is put back so that asking for a text does not change the error a caller is still
    // examining.
    const int saved = errno;
    char buffer[kErrorTextCapacity] = {};
    const char* text = ErrorTextPointer(::strerror_r(error, buffer, sizeof(buffer)), buffer);
    errno = saved;
    if (!text || !*text)
        return {};
    try {
        // NarrowToWide may throw on bytes the global C++ locale cannot convert; the catch then
        // decodes through Qt's local 8-bit codec.
        return NarrowToWide(text, std::locale());
    } catch (const std::exception&) {
        // The C library speaks the process's locale, which may not be the C++ global one.
        return QString::fromLocal8Bit(text).toStdWString();
    }
}

int OpenForRead(const wchar_t* path)
{
    if (!path) {
        errno = EINVAL;
        return -1;
    }
    // O_CLOEXEC keeps the descriptor out of programs this process starts.
    return ::open(WidePathToNarrow(path).c_str(), O_RDONLY | O_CLOEXEC);
}

int OpenForWrite(const wchar_t* path, int /*reserved*/)
{
    if (!path) {
        errno = EINVAL;
        return -1;
    }
    return ::open(WidePathToNarrow(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0777);
}

bool ReadFromFile(int fd, void* buffer, std::uint32_t count, std::uint32_t* bytesRead)
{
    std::uint32_t done = 0;
    auto* out = static_cast<char*>(buffer);
    bool ok = true;
    // Loops because read may return fewer bytes than asked. EINTR retries, and 0 stops at end of
    // file with ok still true. Example: count 100 on a 60-byte file gives *bytesRead 60 and true.
    while (done < count) {
        const ssize_t n = ::read(fd, out + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        if (n == 0)
            break;
        done += static_cast<std::uint32_t>(n);
    }
    if (bytesRead)
        *bytesRead = done;
    return ok;
}

bool WriteToFile(int fd, const void* data, std::uint32_t count, std::uint32_t* bytesWritten)
{
    std::uint32_t done = 0;
    const auto* in = static_cast<const char*>(data);
    bool ok = true;
    while (done < count) {
        const ssize_t n = ::write(fd, in + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        // A write that accepts nothing would loop forever, so it becomes an EIO failure.
        if (n == 0) {
            errno = EIO;
            ok = false;
            break;
        }
        done += static_cast<std::uint32_t>(n);
    }
    if (bytesWritten)
        *bytesWritten = done;
    return ok;
}

bool SeekFile(int fd, std::int64_t offset, int origin, std::int64_t* newPosition)
{
    errno = 0;
    const off_t current = ::lseek(fd, 0, SEEK_CUR);
    if (current < 0 && errno != 0)
        return false;
    errno = 0;
    const off_t moved = ::lseek(fd, static_cast<off_t>(offset), origin);
    if (moved < 0 && errno != 0)
        return false;
    if (moved >= 0) {
        if (newPosition)
            *newPosition = moved;
        return true;
    }
    ::lseek(fd, current, SEEK_SET);
    return false;
}

bool GetOpenFileSize(int fd, std::uint64_t* size)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    if (size)
        *size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

bool GetHandleFileTimes(int fd, _FILETIME* /*creation*/, _FILETIME* lastAccess, _FILETIME* lastWrite)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    if (lastAccess)
        TimeTToFileTime(st.st_atime, lastAccess);
    if (lastWrite)
        TimeTToFileTime(st.st_mtime, lastWrite);
    return true;
}

bool CloseFile(int fd)
{
    return ::close(fd) == 0;
}

// Example: ticks equal to kFileTimeEpochOffset give 0; adding 25,000,000 ticks gives 2 s, because
// integer division drops the remainder.
time_t FileTimeToTimeT(const _FILETIME* fileTime)
{
    const auto ticks = static_cast<std::int64_t>(FileTimeToTicks(*fileTime));
    return static_cast<time_t>((ticks - kFileTimeEpochOffset) / kFileTimeTicksPerSecond);
}

void TimeTToFileTime(time_t time, _FILETIME* fileTime)
{
    // Inverse of FileTimeToTimeT for whole seconds: 1 becomes kFileTimeEpochOffset + 10,000,000
    // ticks, split into halves by TicksToFileTime.
    const std::int64_t ticks = static_cast<std::int64_t>(time) * kFileTimeTicksPerSecond + kFileTimeEpochOffset;
    *fileTime = TicksToFileTime(static_cast<std::uint64_t>(ticks));
}

bool GetFileTimes(const wchar_t* path, _FILETIME* creation, _FILETIME* lastAccess, _FILETIME* lastWrite)
{
    const int fd = OpenForRead(path);
    if (fd < 0)
        return false;
    const bool ok = GetHandleFileTimes(fd, creation, lastAccess, lastWrite);
    // The errno of a failed fstat is kept across the close.
    const int saved = errno;
    CloseFile(fd);
    if (!ok)
        errno = saved;
    return ok;
}

bool SetFileTimes(const wchar_t* path, const _FILETIME* /*creation*/, const _FILETIME* lastAccess,
                  const _FILETIME* lastWrite)
{
    _FILETIME access {};
    _FILETIME write {};
    // utime sets both times together, so a time not given is first read from the file.
    if (lastAccess) {
        access = *lastAccess;
    } else if (!GetFileTimes(path, nullptr, &access, nullptr)) {
        return false;
    }
    if (lastWrite) {
        write = *lastWrite;
    } else if (!GetFileTimes(path, nullptr, nullptr, &write)) {
        return false;
    }
    if (!path) {
        errno = EINVAL;
        return false;
    }
    struct utimbuf times;
    // Sub-second ticks are dropped because utimbuf holds whole seconds.
    times.actime = FileTimeToTimeT(&access);
    times.modtime = FileTimeToTimeT(&write);
    return ::utime(WidePathToNarrow(path).c_str(), &times) == 0;
}

std::uint32_t GetPathAttributes(const wchar_t* /*path*/)
{
    return kInvalidPathAttributes;
}

bool SetPathAttributes(const wchar_t* /*path*/, std::uint32_t /*attributes*/)
{
    return true;
}

int PathAccess(const wchar_t* path, int mode)
{
    if (!path) {
        errno = EINVAL;
        return -1;
    }
    return ::access(WidePathToNarrow(path).c_str(), mode);
}

bool PathExists(const wchar_t* path)
{
    return PathAccess(path, F_OK) == 0;
}

bool IsFileInUse(const wchar_t* /*path*/)
{
    return false;
}

bool HasPathSeparator(const QString& name, bool slashesAllowed)
{
    if (name.isEmpty())
        return true;
    if (name.contains(QLatin1Char(':')))
        return true;
    if (slashesAllowed)
        return false;
    return name.contains(QLatin1Char('/'));
}

int CreateDirectoryPath(const wchar_t* path, bool lastIsFileName, int /*reserved*/)
{
    if (!path) {
        errno = EINVAL;
        return EINVAL;
    }
    std::wstring work(path);
    if (work.size() >= kDirectoryPathCapacity) {
        errno = ENAMETOOLONG;
        return ENAMETOOLONG;
    }
    // A leading '/' is skipped so the root itself is never passed to mkdir.
    size_t pos = (!work.empty() && work[0] == L'/') ? 1 : 0;
    // Each '/' ends a prefix that is created in turn. Example: "a/b/c.txt" with lastIsFileName
    // creates "a" then "a/b"; without it, "a/b/c.txt" is created as a folder too.
    while ((pos = work.find(L'/', pos)) != std::wstring::npos) {
        const int error = MakeDirectory(WidePathToNarrow(work.substr(0, pos)));
        if (error != 0) {
            errno = error;
            return error;
        }
        ++pos;
    }
    // A path ending in '/' reaches the same folder twice, which MakeDirectory's EEXIST rule lets
    // pass.
    if (!lastIsFileName && !work.empty()) {
        const int error = MakeDirectory(WidePathToNarrow(work));
        if (error != 0) {
            errno = error;
            return error;
        }
    }
    return 0;
}

bool DeleteDirectoryTree(const wchar_t* path, IProgress* progress, int /*reserved*/)
{
    if (!path || !*path) {
        errno = EINVAL;
        return false;
    }
    const size_t length = std::wcslen(path);
    if (path[length - 1] == L'/') {
        // "/" itself, and any path ending in '/', whose meaning would depend on a link at its end.
        errno = EINVAL;
        return false;
    }
    const int error = RemoveTree(WidePathToNarrow(path));
    // One progress step is reported for the whole tree, whether the removal worked or not.
    if (progress)
        progress->JobIoCompletedSteps(1);
    // errno is set even on success, to 0.
    errno = error;
    return error == 0;
}

int RemoveFolderTreeAt(int parentFd, const char* name, IFolderRemoval* removal)
{
    if (!name || !*name)
        return EINVAL;
    // With no caller's part, a local object with every default hook is used, so no write
    // permission is added.
    struct NoPart final : IFolderRemoval
    {
    } none;
    return TreeRemover(parentFd, name, removal ? *removal : none).Run();
}

bool RemoveEmptyDirectory(const wchar_t* path)
{
    if (!path) {
        errno = EINVAL;
        return false;
    }
    std::wstring work(path);
    // A trailing '/' is dropped, but "/" itself is kept whole.
    if (work.size() > 1 && work.back() == L'/')
        work.pop_back();
    return ::rmdir(WidePathToNarrow(work).c_str()) == 0;
}

bool DeleteFileIfPresent(const wchar_t* path)
{
    if (!path) {
        errno = EINVAL;
        return false;
    }
    return std::remove(WidePathToNarrow(path).c_str()) == 0 || errno == ENOENT;
}

// Copies source to destination, or into destination when that is an existing folder. The copy then
// gets the source's access and write times, rounded down to even seconds.
bool CopyFileKeepTimes(const wchar_t* source, const wchar_t* destination, bool failIfExists)
{
    if (!source || !destination) {
        errno = EINVAL;
        return false;
    }
    std::wstring src(source);
    std::wstring dst(destination);
    if (!dst.empty() && dst.back() == L'/')
        dst.pop_back();
    const std::string dstNarrow0 = WidePathToNarrow(dst);
    struct stat st;
    bool exists = ::stat(dstNarrow0.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        const size_t slash = src.rfind(L'/');
        // Example: source "x/y/f.txt" copied into folder "d" gives "d/f.txt"; a source with no '/'
        // gets one put in front.
        dst += slash == std::wstring::npos ? L"/" + src : src.substr(slash);
        exists = LookAtEntry(dst).Exists();
    }
    if (exists && failIfExists) {
        errno = EEXIST;
        return false;
    }
    const std::string dstNarrow = WidePathToNarrow(dst);
    // QFile::copy does not overwrite, so an existing destination is removed first.
    if (exists && std::remove(dstNarrow.c_str()) != 0)
        return false;

    // The times are taken before the copy, whose reading would move the source's access time.
    _FILETIME access {};
    _FILETIME write {};
    if (!GetFileTimes(src.c_str(), nullptr, &access, &write))
        return false;
    const QString qSource = QString::fromStdWString(src);
    const QString qDestination = QString::fromStdWString(dst);
    // errno is cleared so that a failure QFile::copy leaves unexplained is reported as EIO.
    errno = 0;
    if (!QFile::copy(qSource, qDestination)) {
        if (errno == 0)
            errno = EIO;
        return false;
    }
    // Times go down to an even number of seconds.
    for (_FILETIME* ft : {&access, &write}) {
        time_t t = FileTimeToTimeT(ft);
        // Example: 1001 s becomes 1000 s, and 1000 s stays.
        if (t % 2 != 0)
            t -= 1;
        TimeTToFileTime(t, ft);
    }
    const UniqueFd fd(::open(dstNarrow.c_str(), O_RDWR | O_CLOEXEC));
    if (!fd)
        return false;
    return SetFileTimes(dst.c_str(), nullptr, &access, &write);
}

bool ReadWholeFile(const wchar_t* path, char** buffer, std::uint32_t* size)
{
    if (!buffer || !size) {
        errno = EINVAL;
        return false;
    }
    *buffer = nullptr;
    *size = 0;
    const int fd = OpenForRead(path);
    if (fd < 0)
        return false;
    std::uint64_t fileSize = 0;
    bool ok = GetOpenFileSize(fd, &fileSize);
    // The size must fit the 32-bit out parameter; larger files fail with EFBIG.
    if (ok && fileSize > std::numeric_limits<std::uint32_t>::max()) {
        errno = EFBIG;
        ok = false;
    }
    char* data = nullptr;
    if (ok) {
        // At least one byte is allocated, so an empty file still returns a non-null buffer with
        // size 0.
        data = new (std::nothrow) char[fileSize ? fileSize : 1];
        if (!data) {
            errno = ENOMEM;
            ok = false;
        }
    }
    if (ok) {
        std::uint32_t got = 0;
        ok = ReadFromFile(fd, data, static_cast<std::uint32_t>(fileSize), &got);
        // A file that shrank after fstat gives a short read, reported as EIO, and the buffer is
        // freed.
        if (ok && got != fileSize) {
            errno = EIO;
            ok = false;
        }
    }
    // The errno of a failure is kept across the close.
    const int saved = errno;
    CloseFile(fd);
    errno = saved;
    if (!ok) {
        delete[] data;
        return false;
    }
    *buffer = data;
    *size = static_cast<std::uint32_t>(fileSize);
    return true;
}

bool WriteWholeFile(const wchar_t* path, const void* data, std::uint32_t length)
{
    // Null data is only accepted for a zero length, which creates or truncates an empty file.
    if (!path || (!data && length != 0)) {
        errno = EINVAL;
        return false;
    }
    std::ofstream out(WidePathToNarrow(path), std::ios::out | std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(length));
    out.close();
    // close flushes, so a failed write of buffered data only shows in fail() after it.
    return !out.fail();
}

} // namespace vora::util

/*
 * Wraps lstat, fstatat, readdir and openat in calls that return error numbers or an EntryStatus,
 * never following a link at the last name; TargetIdentityOf alone uses stat. Every status comes
 * from a stat call through FromStat. Listing opens a descriptor, hands it to fdopendir and reads
 * it with readdir, and ListEntries adds each name's kind from d_type or from a no-follow look.
 * Opens use O_NOFOLLOW and O_CLOEXEC. OpenFolderBelow walks a relative path one name at a time
 * through OpenFolderAt, so each step is looked up inside the folder the previous step opened.
 * Callers use ELOOP and kNotRegularFileError to tell a link or wrong kind of entry from an
 * ordinary failure.
 */
#include "util/Entries.h"

#include "util/StatusCodes.h"
#include "util/UniqueFd.h"
#include "util/WideString.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vora::util {

namespace {

// closedir also closes the descriptor the stream was made from, so the stream is that descriptor's
// only owner.
struct CloseFolder
{
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using FolderStream = std::unique_ptr<DIR, CloseFolder>;

// A FIFO, socket, character or block device falls through to Other.
EntryKind KindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return EntryKind::File;
    if (S_ISDIR(mode))
        return EntryKind::Folder;
    if (S_ISLNK(mode))
        return EntryKind::Link;
    return EntryKind::Other;
}

// result is a stat call's return. On failure only error is set and kind stays Missing, so Exists()
// is false.
EntryStatus FromStat(int result, const struct stat& st)
{
    EntryStatus status;
    if (result != 0) {
        status.error = LastErrorNumber();
        return status;
    }
    status.kind = KindOfMode(st.st_mode);
    status.identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    status.size = static_cast<std::uint64_t>(st.st_size);
    // Keeps the permission, setuid, setgid and sticky bits and drops the type: a regular file's
    // 0100644 becomes 0644.
    status.permissions = static_cast<unsigned>(st.st_mode & 07777);
    status.accessTime = st.st_atim;
    status.writeTime = st.st_mtim;
    // st_nlink, the count of hard links to the file.
    status.names = static_cast<std::uint64_t>(st.st_nlink);
    return status;
}

// Hands every entry of an open folder stream but "." and ".." to take; 0 or the error of the failing read.
template<typename Take> int ReadEntries(DIR* dir, Take take)
{
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart;
        // the end leaves 0, so a full read returns 0.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry)
            return errno;
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
            take(dir, *entry);
    }
}

int ReadNames(DIR* dir, std::vector<std::string>* names)
{
    return ReadEntries(dir, [names](DIR*, const dirent& entry) { names->emplace_back(entry.d_name); });
}

int ReadListedEntries(DIR* dir, std::vector<ListedEntry>* entries)
{
    return ReadEntries(dir, [entries](DIR* stream, const dirent& entry) {
        // dirfd gives the stream's own descriptor, so a DT_UNKNOWN name is looked at inside the
        // folder being read, not the working folder.
        entries->push_back({entry.d_name, ListedKind(::dirfd(stream), entry.d_name, entry.d_type)});
    });
}

// Runs read over the open folder; 0 or the error that kept it from being read.
template<typename Read> int ReadOpenFolder(UniqueFd folder, Read read)
{
    // An invalid descriptor means the open before this call failed, and errno still holds that
    // open's error.
    if (!folder)
        return errno;
    // The stream owns the descriptor from here on.
    FolderStream dir(::fdopendir(folder.Get()));
    // If fdopendir fails, folder still owns the descriptor and closes it on return.
    if (!dir)
        return errno;
    // Released only once the stream exists, so the descriptor is closed exactly once, by closedir.
    folder.Release();
    return read(dir.get());
}

int ListOpenFolder(UniqueFd folder, std::vector<std::string>* names)
{
    return ReadOpenFolder(std::move(folder), [names](DIR* dir) { return ReadNames(dir, names); });
}

// Opens a folder to be listed: a folder that is a link is refused (ELOOP) unless links are followed. Invalid, with
// *error set, when it cannot be opened.
UniqueFd OpenFolderToList(const char* folder, FolderLinks links, int* error)
{
    UniqueFd fd;
    if (links == FolderLinks::Followed) {
        // A plain open follows links at every name, the last one included.
        fd.Reset(::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        *error = fd ? 0 : errno;
    } else {
        // An empty path names nothing, as it does for open.
        *error = *folder ? OpenFolderAt(AT_FDCWD, folder, &fd) : ENOENT;
    }
    return fd;
}

} // namespace

EntryStatus LookAtEntry(const char* path)
{
    // A null or empty path gives ENOENT without calling lstat.
    if (!path || !*path) {
        EntryStatus missing;
        missing.error = ENOENT;
        return missing;
    }
    struct stat st
    {
    };
    errno = 0;
    // lstat reports a link as Link, not what it leads to.
    const int result = ::lstat(path, &st);
    return FromStat(result, st);
}

EntryStatus LookAtEntry(const std::wstring& path)
{
    return LookAtEntry(WidePathToNarrow(path).c_str());
}

EntryStatus LookAtEntry(const QString& path)
{
    return LookAtEntry(QFile::encodeName(path).constData());
}

EntryStatus LookAtEntryAt(int folderFd, const char* name)
{
    struct stat st
    {
    };
    errno = 0;
    // Like lstat, but the name is looked up in folderFd.
    const int result = ::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW);
    return FromStat(result, st);
}

EntryStatus LookAtOpenFile(int fd)
{
    struct stat st
    {
    };
    errno = 0;
    // The file actually opened, whatever its name leads to now.
    const int result = ::fstat(fd, &st);
    return FromStat(result, st);
}

EntryKind EntryKindOf(const char* path)
{
    return LookAtEntry(path).kind;
}

EntryKind EntryKindOf(const std::wstring& path)
{
    return LookAtEntry(path).kind;
}

EntryKind EntryKindOf(const QString& path)
{
    return LookAtEntry(path).kind;
}

std::optional<EntryIdentity> TargetIdentityOf(const char* path)
{
    struct stat st
    {
    };
    // stat follows links: a link to a folder gives that folder's identity. A null path or a failed
    // stat gives nullopt.
    if (!path || ::stat(path, &st) != 0)
        return std::nullopt;
    return EntryIdentity {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::optional<EntryIdentity> TargetIdentityOf(const std::wstring& path)
{
    return TargetIdentityOf(WidePathToNarrow(path).c_str());
}

std::optional<EntryIdentity> TargetIdentityOf(const QString& path)
{
    return TargetIdentityOf(QFile::encodeName(path).constData());
}

int ListEntryNames(const char* folder, std::vector<std::string>* names, FolderLinks links)
{
    // Null arguments give EINVAL before anything is opened.
    if (!folder || !names)
        return EINVAL;
    int error = 0;
    UniqueFd fd = OpenFolderToList(folder, links, &error);
    return fd ? ListOpenFolder(std::move(fd), names) : error;
}

int ListEntryNames(const std::wstring& folder, std::vector<std::string>* names, FolderLinks links)
{
    return ListEntryNames(WidePathToNarrow(folder).c_str(), names, links);
}

int ListEntryNamesAt(int folderFd, std::vector<std::string>* names)
{
    // A null list gives EINVAL, and the folder is not touched.
    if (!names)
        return EINVAL;
    // A descriptor of its own: the folder stream closes what it is given.
    return ListOpenFolder(UniqueFd(::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)), names);
}

EntryKind ListedKind(int folderFd, const char* name, unsigned char type)
{
    // The common d_type values map directly. DT_UNKNOWN, which some file systems give for every
    // entry, and any other value fall back to a fstatat look, which gives Missing if the name is
    // gone.
    switch (type) {
    case DT_REG:
        return EntryKind::File;
    case DT_DIR:
        return EntryKind::Folder;
    case DT_LNK:
        return EntryKind::Link;
    case DT_FIFO:
    case DT_SOCK:
    case DT_CHR:
    case DT_BLK:
        return EntryKind::Other;
    default:
        return LookAtEntryAt(folderFd, name).kind;
    }
}

int ListEntries(const char* folder, std::vector<ListedEntry>* entries, FolderLinks links)
{
    if (!folder || !entries)
        return EINVAL;
    int error = 0;
    UniqueFd fd = OpenFolderToList(folder, links, &error);
    // The open's error, so an unreadable folder never lists as empty.
    if (!fd)
        return error;
    return ReadOpenFolder(std::move(fd), [entries](DIR* dir) { return ReadListedEntries(dir, entries); });
}

int ListEntries(const std::wstring& folder, std::vector<ListedEntry>* entries, FolderLinks links)
{
    return ListEntries(WidePathToNarrow(folder).c_str(), entries, links);
}

bool IsTamperedEntryError(int error)
{
    // ELOOP comes from a link at a refused name, and kNotRegularFileError from OpenFileAt's kind
    // checks.
    return error == ELOOP || error == kNotRegularFileError;
}

int OpenFileAt(int folderFd, const char* name, int flags, UniqueFd* file, unsigned createMode)
{
    // A null or empty name, or a null file, gives EINVAL.
    if (!name || !*name || !file)
        return EINVAL;
    // Emptied below, once it is known to be a regular file: never a device through a name that changed kind.
    const bool truncate = (flags & O_TRUNC) != 0;
    // O_NOFOLLOW makes a link at the name fail. O_NONBLOCK lets a pipe's open return at once
    // instead of waiting for its other end, so the check below can reject it.
    file->Reset(::openat(folderFd, name, (flags & ~O_TRUNC) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                         static_cast<mode_t>(createMode)));
    if (!file->IsValid()) {
        const int error = LastErrorNumber();
        // A folder opened for writing, a pipe without a reader or a device without a driver: the wrong kind of file.
        if (error == EISDIR || (error == ENXIO && LookAtEntryAt(folderFd, name).kind == EntryKind::Other))
            return kNotRegularFileError;
        return error;
    }
    // A file made here exclusively is a regular file.
    if ((flags & (O_CREAT | O_EXCL)) != (O_CREAT | O_EXCL)) {
        const EntryStatus opened = LookAtOpenFile(file->Get());
        if (opened.kind != EntryKind::File) {
            file->Reset();
            // If fstat itself failed there is nothing to judge, and its error is returned.
            return opened.Exists() ? kNotRegularFileError : opened.error;
        }
    }
    // Truncated only after the kind check; if truncation fails, the file is closed and its error
    // returned.
    if (truncate && ::ftruncate(file->Get(), 0) != 0) {
        const int error = LastErrorNumber();
        file->Reset();
        return error;
    }
    return 0;
}

int OpenFile(const char* path, int flags, UniqueFd* file, unsigned createMode)
{
    return OpenFileAt(AT_FDCWD, path, flags, file, createMode);
}

int CreateFileAt(int folderFd, const char* name, int access, unsigned mode, UniqueFd* file)
{
    return OpenFileAt(folderFd, name, access | O_CREAT | O_EXCL, file, mode);
}

int CreateFile(const char* path, int access, unsigned mode, UniqueFd* file)
{
    return CreateFileAt(AT_FDCWD, path, access, mode, file);
}

int OpenFolderAt(int folderFd, const char* name, UniqueFd* folder)
{
    if (!name || !*name || !folder)
        return EINVAL;
    // O_DIRECTORY with O_NOFOLLOW: neither a link nor a non-folder opens.
    folder->Reset(::openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder->IsValid())
        return 0;
    const int error = LastErrorNumber();
    // The kernel reports a link to a folder as "not a folder" when it must not follow it.
    if (error == ENOTDIR && LookAtEntryAt(folderFd, name).kind == EntryKind::Link)
        return ELOOP;
    return error;
}

int OpenFolder(const char* path, UniqueFd* folder)
{
    return OpenFolderAt(AT_FDCWD, path, folder);
}

int MakeFolderAt(int folderFd, const char* name, unsigned mode, UniqueFd* folder)
{
    if (!name || !*name || !folder)
        return EINVAL;
    // mkdirat gives EEXIST when anything has the name, a link included.
    if (::mkdirat(folderFd, name, static_cast<mode_t>(mode)) != 0)
        return LastErrorNumber();
    // Opened through OpenFolderAt, so a link put in its place after mkdirat gives ELOOP.
    return OpenFolderAt(folderFd, name, folder);
}

int OpenFolderBelow(int baseFd, std::string_view relative, UniqueFd* folder, std::optional<unsigned> makeMode)
{
    if (!folder)
        return EINVAL;
    // current owns the deepest folder opened so far. at is the folder the next name is looked up
    // in; it starts at baseFd, which this function does not own.
    UniqueFd current;
    int at = baseFd;
    while (!relative.empty()) {
        const std::size_t slash = relative.find('/');
        const std::string name(relative.substr(0, slash));
        // For example, "a/./b" gives "a", then "." (skipped), then "b", after which relative is
        // empty and the loop ends.
        relative = slash == std::string_view::npos ? std::string_view() : relative.substr(slash + 1);
        if (name.empty() || name == ".")
            continue;
        // Refused so that the result can never climb above the base.
        if (name == "..")
            return EINVAL;
        UniqueFd next;
        int error = OpenFolderAt(at, name.c_str(), &next);
        // Only a missing name is made; any other error stops the walk.
        if (error == ENOENT && makeMode) {
            error = MakeFolderAt(at, name.c_str(), *makeMode, &next);
            // Made by someone else in the meantime: it is opened as it is.
            if (error == EEXIST)
                error = OpenFolderAt(at, name.c_str(), &next);
        }
        if (error != 0)
            return error;
        current = std::move(next);
        // The next name is looked up inside the folder just opened.
        at = current.Get();
    }
    // No name was opened (the path was empty, or held only "." and empty names), so the base is
    // opened again to give the caller a descriptor of its own.
    if (!current)
        return OpenFolderAt(baseFd, ".", folder);
    *folder = std::move(current);
    return 0;
}

std::string DescriptorPath(int fd)
{
    // On Linux procfs this leads to what fd refers to; for example, fd 7 gives "/proc/self/fd/7".
    return "/proc/self/fd/" + std::to_string(fd);
}

} // namespace vora::util

#include "util/Entries.h"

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

struct CloseFolder
{
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using FolderStream = std::unique_ptr<DIR, CloseFolder>;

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

EntryStatus FromStat(int result, const struct stat& st)
{
    EntryStatus status;
    if (result != 0) {
        status.error = errno != 0 ? errno : EIO;
        return status;
    }
    status.kind = KindOfMode(st.st_mode);
    status.identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    status.size = static_cast<std::uint64_t>(st.st_size);
    status.permissions = static_cast<unsigned>(st.st_mode & 07777);
    status.accessTime = st.st_atim;
    status.writeTime = st.st_mtim;
    return status;
}

// Reads every name of an open folder stream; 0 or the error of the failing read.
int ReadNames(DIR* dir, std::vector<std::string>* names)
{
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry)
            return errno;
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
            names->emplace_back(name);
    }
}

int ListOpenFolder(UniqueFd folder, std::vector<std::string>* names)
{
    if (!folder)
        return errno;
    // The stream owns the descriptor from here on.
    FolderStream dir(::fdopendir(folder.Get()));
    if (!dir)
        return errno;
    folder.Release();
    return ReadNames(dir.get(), names);
}

} // namespace

EntryStatus LookAtEntry(const char* path)
{
    if (!path || !*path) {
        EntryStatus missing;
        missing.error = ENOENT;
        return missing;
    }
    struct stat st
    {
    };
    errno = 0;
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
    const int result = ::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW);
    return FromStat(result, st);
}

EntryStatus LookAtOpenFile(int fd)
{
    struct stat st
    {
    };
    errno = 0;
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
    if (!folder || !names)
        return EINVAL;
    const bool refused = links == FolderLinks::Refused;
    UniqueFd fd(::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC | (refused ? O_NOFOLLOW : 0)));
    if (!fd) {
        const int error = errno;
        // The kernel reports a link to a folder as "not a folder" when it must not follow it.
        return error == ENOTDIR && refused && EntryKindOf(folder) == EntryKind::Link ? ELOOP : error;
    }
    return ListOpenFolder(std::move(fd), names);
}

int ListEntryNames(const std::wstring& folder, std::vector<std::string>* names, FolderLinks links)
{
    return ListEntryNames(WidePathToNarrow(folder).c_str(), names, links);
}

int ListEntryNamesAt(int folderFd, std::vector<std::string>* names)
{
    if (!names)
        return EINVAL;
    // A descriptor of its own: the folder stream closes what it is given.
    return ListOpenFolder(UniqueFd(::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)), names);
}

} // namespace vora::util

#pragma once

#include "util/UniqueFd.h"

#include <QString>

#include <cerrno>
#include <compare>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vora::util {

// Looking at entries without following links. The device is outside input: a link, pipe or device node where a
// file or folder belongs must be seen as what it is, never as what it leads to. Every look here is lstat-like;
// TargetIdentityOf is the one deliberate exception, for host walks that follow links by design.

enum class EntryKind {
    Missing, // nothing has the name, or the name could not be looked at (see EntryStatus::error)
    File,
    Folder,
    Link,
    Other, // a pipe, socket or device node
};

// What makes two names the same file: its device and inode.
struct EntryIdentity
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend auto operator<=>(const EntryIdentity&, const EntryIdentity&) = default;
};

// One look at an entry. The fields past kind are filled only when the entry exists.
struct EntryStatus
{
    EntryKind kind = EntryKind::Missing;
    // 0 when the entry was seen; ENOENT when nothing has the name; another error number when it could not be looked at.
    int error = 0;
    EntryIdentity identity;
    std::uint64_t size = 0;
    unsigned permissions = 0; // the mode's permission bits (07777)
    timespec accessTime {};
    timespec writeTime {};
    // How many names the entry has: a file of the program's own with more than one (a hard link to a file of the
    // user's) is replaced whole, never written through.
    std::uint64_t names = 0;

    bool Exists() const { return kind != EntryKind::Missing; }
    bool HasOtherNames() const { return names > 1; }
    // The one test of "is it still the version that was seen": the same kind of entry, the same file (device and
    // inode), the same size and the same write time to the nanosecond. A file put in another's place with its size
    // and time (as `cp -p` leaves it) is another version.
    bool IsSameVersion(const EntryStatus& seen) const
    {
        return kind == seen.kind && identity == seen.identity && size == seen.size
            && writeTime.tv_sec == seen.writeTime.tv_sec && writeTime.tv_nsec == seen.writeTime.tv_nsec;
    }
};

EntryStatus LookAtEntry(const char* path);
EntryStatus LookAtEntry(const std::wstring& path);
EntryStatus LookAtEntry(const QString& path);
// The entry called name in the open folder folderFd: the kernel looks up one name, not a whole path.
EntryStatus LookAtEntryAt(int folderFd, const char* name);
// The file behind an open descriptor.
EntryStatus LookAtOpenFile(int fd);

EntryKind EntryKindOf(const char* path);
EntryKind EntryKindOf(const std::wstring& path);
EntryKind EntryKindOf(const QString& path);

// The identity of what path leads to, links followed: a host folder walk follows links to folders and must notice
// one that leads back into a folder it is copying. Empty when the path leads nowhere.
std::optional<EntryIdentity> TargetIdentityOf(const char* path);
std::optional<EntryIdentity> TargetIdentityOf(const std::wstring& path);
std::optional<EntryIdentity> TargetIdentityOf(const QString& path);

// Whether a listed folder may itself be a link. Only a host folder walk that follows links by design says Followed.
enum class FolderLinks { Refused, Followed };

// The names in a folder, "." and ".." left out, in the order the file system gives them. A folder that is a link is
// refused (ELOOP) unless links are followed. Returns 0, or the error that kept the folder from being listed (names
// then holds what was read before it): a folder that cannot be read must not pass for an empty one.
int ListEntryNames(const char* folder, std::vector<std::string>* names, FolderLinks links = FolderLinks::Refused);
int ListEntryNames(const std::wstring& folder, std::vector<std::string>* names,
                   FolderLinks links = FolderLinks::Refused);
// The names in the open folder folderFd, which stays open for the caller.
int ListEntryNamesAt(int folderFd, std::vector<std::string>* names);

// A listed name and what it is, not following links: a link is listed as Link, also when it leads to a folder.
// Missing when the name went between the listing and a look at it.
struct ListedEntry
{
    std::string name;
    EntryKind kind = EntryKind::Missing;
};

// ListEntryNames with each name's kind. The kind comes with the listing where the file system gives it, and from a
// no-follow look at the name where it does not: a walk that looks at every entry saves a call per entry.
int ListEntries(const char* folder, std::vector<ListedEntry>* entries, FolderLinks links = FolderLinks::Refused);
int ListEntries(const std::wstring& folder, std::vector<ListedEntry>* entries,
                FolderLinks links = FolderLinks::Refused);

// The kind of name in the open folder folderFd from a readdir type (DT_*); DT_UNKNOWN asks the file system.
EntryKind ListedKind(int folderFd, const char* name, unsigned char type);

// Opening without following a link: every open of a file or folder on the device or in the program's own folders
// goes through these. An *At function looks up one name in the open folder folderFd (AT_FDCWD: a path, relative to
// the working folder, or absolute); the path forms take a path. Only the last name of a path is not followed: its
// folders must be the program's own, or be reached with OpenFolderBelow. Each returns 0 or an error number: ELOOP
// for a link where the entry belongs, ENOENT when nothing has the name.

// The error for anything but a regular file where a file belongs: a pipe, socket, device node or folder. A pipe
// would block a reader forever, a device node is no file of ours.
inline constexpr int kNotRegularFileError = EMEDIUMTYPE;
// Whether an open failed on what stands at the name (a link, or a file of the wrong kind) rather than for an
// ordinary reason: on the device, the sign of a tampered store.
bool IsTamperedEntryError(int error);

// Opens the regular file called name in folderFd, never blocking on a pipe. flags: O_RDONLY, O_WRONLY or O_RDWR,
// with O_CREAT (made with createMode, before the umask, when missing), O_EXCL, O_TRUNC (emptied only once it is
// known to be a regular file) or O_APPEND as needed. Anything but a regular file gives kNotRegularFileError.
int OpenFileAt(int folderFd, const char* name, int flags, UniqueFd* file, unsigned createMode = 0600);
int OpenFile(const char* path, int flags, UniqueFd* file, unsigned createMode = 0600);
// Makes the file called name in folderFd and opens it with access (O_WRONLY or O_RDWR), exclusively: EEXIST when
// anything, a dangling link included, has the name, so that nothing that was there is written through or lost.
int CreateFileAt(int folderFd, const char* name, int access, unsigned mode, UniqueFd* file);
int CreateFile(const char* path, int access, unsigned mode, UniqueFd* file);

// Folders reached through the descriptor of the folder they are in, so that a folder renamed or swapped for a link
// after it was opened changes nothing below it.
// Opens the folder called name in the open folder folderFd: ELOOP for a link, ENOTDIR for anything else that is no
// folder.
int OpenFolderAt(int folderFd, const char* name, UniqueFd* folder);
int OpenFolder(const char* path, UniqueFd* folder);
// Makes the folder called name in folderFd (mode before the umask; EEXIST when the name is taken) and opens it as
// OpenFolderAt does.
int MakeFolderAt(int folderFd, const char* name, unsigned mode, UniqueFd* folder);
// Opens the folder at relative below the open folder baseFd one name at a time through OpenFolderAt, so that no link
// is followed anywhere on the way. Names are separated by '/'; empty names and "." are skipped (an empty path opens
// the base itself once more) and ".." is refused (EINVAL): the folder opened always lies below the base. With
// makeMode given, a folder missing on the way is made with that mode (before the umask), as MakeFolderAt does.
// Returns 0 or the error of the first name that failed, as OpenFolderAt and MakeFolderAt give it.
int OpenFolderBelow(int baseFd, std::string_view relative, UniqueFd* folder,
                    std::optional<unsigned> makeMode = std::nullopt);
// A path that leads to the open file or folder fd itself, whatever it is called now, for calls that take a path:
// with "/" and a name added, a name inside an open folder.
std::string DescriptorPath(int fd);

} // namespace vora::util

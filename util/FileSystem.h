#pragma once

#include "util/Entries.h"

#include <QString>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vora::util {

class IProgress;

// 100-ns ticks since 1601-01-01 UTC in two halves, low half first.
struct _FILETIME
{
    std::uint32_t dwLowDateTime;
    std::uint32_t dwHighDateTime;
};

inline constexpr std::int64_t kFileTimeEpochOffset = 116444736000000000LL; // ticks from 1601 to 1970
inline constexpr std::int64_t kFileTimeTicksPerSecond = 10000000LL;

inline constexpr std::uint64_t FileTimeToTicks(const _FILETIME& ft)
{
    return (static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

inline constexpr _FILETIME TicksToFileTime(std::uint64_t ticks)
{
    return _FILETIME {static_cast<std::uint32_t>(ticks & 0xFFFFFFFFu), static_cast<std::uint32_t>(ticks >> 32)};
}

inline constexpr std::uint32_t kInvalidPathAttributes = 0xFFFFFFFFu;
inline constexpr std::uint32_t kAttributeHidden = 2;
inline constexpr std::uint32_t kAttributeDirectory = 16;

// Error codes: the calling thread's errno.
std::uint32_t GetLastErrorCode();
void SetLastErrorCode(std::uint32_t code);
// The system's own text for an error number, safe on any thread (strerror_r): every text of a system error comes
// from here. Empty only when the lookup itself fails.
std::wstring ErrorCodeToText(int error);

// File handles are POSIX descriptors; -1 is invalid.
int OpenForRead(const wchar_t* path);
// Write-only, created when missing and truncated, mode 0777 before the umask. The second argument is ignored.
int OpenForWrite(const wchar_t* path, int reserved = 0);

// A short count (0 at end of file) is success.
bool ReadFromFile(int fd, void* buffer, std::uint32_t count, std::uint32_t* bytesRead);
// Writes the whole buffer; false when the system refused part of it (bytesWritten says how much went out).
bool WriteToFile(int fd, const void* data, std::uint32_t count, std::uint32_t* bytesWritten);
bool SeekFile(int fd, std::int64_t offset, int origin, std::int64_t* newPosition);
bool GetOpenFileSize(int fd, std::uint64_t* size);
// The creation time is never filled; a null out-pointer is skipped.
bool GetHandleFileTimes(int fd, _FILETIME* creation, _FILETIME* lastAccess, _FILETIME* lastWrite);
bool CloseFile(int fd);

time_t FileTimeToTimeT(const _FILETIME* fileTime);
void TimeTToFileTime(time_t time, _FILETIME* fileTime);
bool GetFileTimes(const wchar_t* path, _FILETIME* creation, _FILETIME* lastAccess, _FILETIME* lastWrite);
// A null time keeps the file's current one; the creation time is ignored.
bool SetFileTimes(const wchar_t* path, const _FILETIME* creation, const _FILETIME* lastAccess,
                  const _FILETIME* lastWrite);

// No attributes are stored on this platform.
std::uint32_t GetPathAttributes(const wchar_t* path);
bool SetPathAttributes(const wchar_t* path, std::uint32_t attributes);
int PathAccess(const wchar_t* path, int mode);
bool PathExists(const wchar_t* path);
bool IsFileInUse(const wchar_t* path);
// True when the name cannot be stored: empty, holding ':', or holding '/' unless slashes are allowed.
bool HasPathSeparator(const QString& name, bool slashesAllowed);

// Creates every folder of the path (not the last component when it is a file name). Returns 0 or the error
// number of the first failing mkdir. The third argument is ignored.
int CreateDirectoryPath(const wchar_t* path, bool lastIsFileName, int reserved = 0);
// Removes a folder and everything in it without following symbolic links. Refuses "", "/" and a path that
// ends in '/'. A missing path counts as removed. The third argument is ignored.
bool DeleteDirectoryTree(const wchar_t* path, IProgress* progress = nullptr, int reserved = 0);
bool RemoveEmptyDirectory(const wchar_t* path);

// A caller's part in RemoveFolderTreeAt. Every hook has a default that leaves the plain removal.
class IFolderRemoval
{
public:
    // Owner, group and others get write permission on each entry first, so that read-only items do not stop it.
    virtual bool MakesWritable() const { return false; }
    // The folder at path (the tree's top is depth 0, its path the name given) was opened, before its entries go.
    virtual void FolderEntered(int folderFd, const std::string& path, int depth)
    {
        (void)folderFd, (void)path, (void)depth;
    }
    // An entry the walk leaves in place for FolderLeaving.
    virtual bool IsLeftToCaller(const char* name) const
    {
        (void)name;
        return false;
    }
    // The removal of an entry that is no folder was tried; error is 0 or why it stayed.
    virtual void EntryRemoved(int error) { (void)error; }
    // Every other entry of the folder was tried; failed says whether one stayed. 0 lets the folder be removed; an
    // error number keeps it in place and counts as its failure.
    virtual int FolderLeaving(int folderFd, bool failed, int depth)
    {
        (void)folderFd, (void)failed, (void)depth;
        return 0;
    }
    // The removal of a folder was tried (not called for a folder FolderLeaving kept).
    virtual void FolderRemoved(int error) { (void)error; }

protected:
    ~IFolderRemoval() = default;
};

// Removes the folder called name in the open folder parentFd (AT_FDCWD takes a path) and everything in it, going
// on past failures. No link is followed, a link is removed as a link, and every folder is reached through its
// parent's descriptor, so the depth of the tree is limited by neither the path length nor the stack (one descriptor
// per level stays open). Returns 0, or the error number of the first failure (ENOENT when the folder is not there).
int RemoveFolderTreeAt(int parentFd, const char* name, IFolderRemoval* removal = nullptr);

// True when the file (or an empty folder) was removed or did not exist.
bool DeleteFileIfPresent(const wchar_t* path);
bool CopyFileKeepTimes(const wchar_t* source, const wchar_t* destination, bool failIfExists);
// The buffer comes from new[]; the caller frees it with delete[].
bool ReadWholeFile(const wchar_t* path, char** buffer, std::uint32_t* size);
bool WriteWholeFile(const wchar_t* path, const void* data, std::uint32_t length);

} // namespace vora::util

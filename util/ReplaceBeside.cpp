/*
 * Writes a file under a temporary name beside its target and renames it over the target on commit,
 * so an existing target is swapped by a rename rather than overwritten in place. Every flush and
 * rename goes through DurableSteps::Current(). That is an atomically swappable instance defaulting
 * to one that calls the system, and Set can put another in its place. A ReplaceBesideWriter is
 * used by calling Create, CreateBy or Reserve, then writing, then Commit; its destructor discards
 * an uncommitted temporary. Unique temporaries stay locked while their writer lives, which lets
 * RemoveStaleTemporaries delete only files whose lock is free.
 */
#include "util/ReplaceBeside.h"

#include "util/Entries.h"
#include "util/StatusCodes.h"
#include "util/WideString.h"

#include <QRandomGenerator>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

namespace vora::util {

namespace {

// Bounds both the random-name draws and Create's retries after a locked name was taken away.
constexpr int kNameAttempts = 100;

// Example: "a/b" gives "a", "/b" gives "/", and "b" gives ".".
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string Join(const std::string& folder, const std::string& name)
{
    // folder is never empty here, since FolderOf returns at least "." or "/".
    return folder.back() == '/' ? folder + name : folder + '/' + name;
}

// Fixed length, so that a target name at the length limit still gets a temporary.
std::string RandomName(const std::string& prefix)
{
    // Sixteen hex digits plus the terminating null; IsUniqueTemporaryName accepts exactly sixteen
    // such digits.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx",
                  static_cast<unsigned long long>(QRandomGenerator::global()->generate64()));
    return prefix + digits;
}

int SyncFilePath(const std::string& path)
{
    // A link has no content of its own to flush: the folder's flush keeps it.
    if (EntryKindOf(path.c_str()) == EntryKind::Link)
        return 0;
    UniqueFd fd;
    if (const int error = OpenFile(path.c_str(), O_RDONLY, &fd))
        return error;
    return DurableSteps::Current().SyncFile(fd.Get());
}

int SyncFolderPath(const std::string& path)
{
    UniqueFd fd;
    if (const int error = OpenFolder(path.c_str(), &fd))
        return error;
    return DurableSteps::Current().SyncFolder(fd.Get());
}

DurableSteps g_systemSteps;
// Never null: Set replaces null with the system instance.
std::atomic<DurableSteps*> g_steps {&g_systemSteps};

} // namespace

int DurableSteps::SyncFile(int fd)
{
    return ::fsync(fd) == 0 ? 0 : LastErrorNumber();
}

int DurableSteps::Rename(const char* from, const char* to, bool replace)
{
    if (!replace)
        return RenameNoReplace(from, to);
    return ::rename(from, to) == 0 ? 0 : LastErrorNumber();
}

int DurableSteps::SyncFolder(int fd)
{
    return ::fsync(fd) == 0 ? 0 : LastErrorNumber();
}

int DurableSteps::SyncFileSystem(int fd)
{
    return ::syncfs(fd) == 0 ? 0 : LastErrorNumber();
}

DurableSteps& DurableSteps::Current()
{
    return *g_steps.load(std::memory_order_acquire);
}

DurableSteps* DurableSteps::Set(DurableSteps* steps)
{
    DurableSteps* previous = g_steps.exchange(steps ? steps : &g_systemSteps, std::memory_order_acq_rel);
    // The system instance is reported as nullptr, so passing the result back to Set restores what
    // was there.
    return previous == &g_systemSteps ? nullptr : previous;
}

int SyncFileSystemOf(const std::string& path)
{
    // A file (or a link, a gone name) is reached through its folder, which lies on the same file system; the file
    // itself is never opened.
    const std::string folder = EntryKindOf(path.c_str()) == EntryKind::Folder ? path : FolderOf(path);
    UniqueFd fd;
    if (const int error = OpenFolder(folder.c_str(), &fd))
        return error;
    return SyncFileSystemAt(fd.Get());
}

int SyncFileSystemAt(int fd)
{
    return DurableSteps::Current().SyncFileSystem(fd);
}

int SyncFileSystemOf(const std::wstring& path)
{
    return SyncFileSystemOf(WidePathToNarrow(path));
}

int SyncFolderOf(const std::string& path)
{
    return SyncFolderPath(FolderOf(path));
}

ReplaceBesideWriter::ReplaceBesideWriter(std::string target, TemporaryName name, Placement placement)
    : m_target(std::move(target))
    , m_name(std::move(name))
    , m_placement(placement)
{
}

ReplaceBesideWriter::ReplaceBesideWriter(const std::wstring& target, TemporaryName name, Placement placement)
    : ReplaceBesideWriter(WidePathToNarrow(target), std::move(name), placement)
{
}

ReplaceBesideWriter::~ReplaceBesideWriter()
{
    Discard();
}

std::wstring ReplaceBesideWriter::WidePath() const
{
    // m_path is read as UTF-8 when widened.
    return QString::fromUtf8(m_path.data(), static_cast<qsizetype>(m_path.size())).toStdWString();
}

int ReplaceBesideWriter::Create(unsigned mode)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const int error = CreateBy(
            [this, mode](const std::string& path) { return CreateFile(path.c_str(), O_WRONLY, mode, &m_fd); });
        // Suffix names are not locked; RemoveStaleTemporaries only looks at unique names.
        if (error != 0 || !m_name.unique)
            return error;
        // Locked while it exists, so that RemoveStaleTemporaries tells it from a dead writer's. That one may have
        // taken it in the moment before the lock: then it is gone, and another name is drawn.
        if (::flock(m_fd.Get(), LOCK_EX) != 0)
            return LastErrorNumber();
        const EntryStatus opened = LookAtOpenFile(m_fd.Get());
        const EntryStatus named = LookAtEntry(m_path.c_str());
        // The descriptor and the name must lead to the same file. Otherwise a stale-file sweep
        // removed the name between creation and locking.
        if (opened.Exists() && named.Exists() && opened.identity == named.identity)
            return 0;
        // The path is cleared without unlinking, because the name may now belong to another file;
        // the next CreateBy draws a fresh one.
        m_fd.Reset();
        m_path.clear();
    }
    return EEXIST;
}

int ReplaceBesideWriter::CreateBy(const Creator& create)
{
    return Prepare(&create);
}

int ReplaceBesideWriter::Reserve()
{
    return Prepare(nullptr);
}

int ReplaceBesideWriter::Prepare(const Creator* create)
{
    // Any earlier temporary of this writer is removed first, so a writer holds at most one.
    Discard();
    m_committed = false;
    m_intoTarget = false;
    // NewTarget must create the file itself, so Reserve, which passes no creator, is rejected
    // there.
    if (m_target.empty() || (m_placement == Placement::NewTarget && !create))
        return EINVAL;
    bool intoTarget = m_placement == Placement::NewTarget;
    if (m_placement == Placement::BesideOnlyToReplace) {
        const EntryStatus existing = LookAtEntry(m_target.c_str());
        // Any lookup error except ENOENT is returned. ENOENT means there is nothing to replace, so
        // the file is written at the target directly.
        if (existing.error != 0 && existing.error != ENOENT)
            return existing.error;
        intoTarget = !existing.Exists();
    }
    if (!intoTarget)
        return m_name.unique ? PrepareUnique(create) : PrepareSuffix(create);
    if (create) {
        if (const int error = (*create)(m_target))
            return error;
    }
    // No rename happens at commit. Until then, Discard unlinks m_path, which is the target itself.
    m_intoTarget = true;
    m_path = m_target;
    return 0;
}

int ReplaceBesideWriter::PrepareSuffix(const Creator* create)
{
    // Example: target "/d/f" with name text ".part" gives "/d/f.part".
    const std::string path = m_target + m_name.text;
    // A leftover of an interrupted write goes as what it is; a folder of that name is nobody's leftover.
    const EntryStatus stale = LookAtEntry(path.c_str());
    if (stale.kind == EntryKind::Folder)
        return EISDIR;
    // An existing non-folder entry is removed; ENOENT means it went away in the meantime.
    if (stale.Exists() && ::unlink(path.c_str()) != 0 && errno != ENOENT)
        return LastErrorNumber();
    if (create) {
        if (const int error = (*create)(path))
            return error;
    }
    m_path = path;
    return 0;
}

int ReplaceBesideWriter::PrepareUnique(const Creator* create)
{
    const std::string folder = FolderOf(m_target);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string candidate = Join(folder, RandomName(m_name.text));
        if (create) {
            const int error = (*create)(candidate);
            // A name already taken just leads to another draw.
            if (error == EEXIST)
                continue;
            if (error != 0)
                return error;
        } else {
            // Reserve only checks that the name is free; nothing is created until the caller
            // writes it.
            const EntryStatus taken = LookAtEntry(candidate.c_str());
            if (taken.Exists())
                continue;
            if (taken.error != ENOENT)
                return taken.error;
        }
        m_path = candidate;
        return 0;
    }
    // After kNameAttempts taken names, the writer gives up with EEXIST.
    return EEXIST;
}

int ReplaceBesideWriter::Close(bool durable)
{
    // Nothing open, as after Reserve or an earlier Close, is not an error.
    if (!m_fd)
        return 0;
    if (durable) {
        if (const int error = DurableSteps::Current().SyncFile(m_fd.Get())) {
            // After a failed flush the descriptor is dropped without checking its close, so the
            // flush error is the one returned.
            m_fd.Reset();
            return error;
        }
    }
    return m_fd.Close() ? 0 : LastErrorNumber();
}

int ReplaceBesideWriter::Commit(CommitOptions options)
{
    // A repeated Commit does nothing.
    if (m_committed)
        return 0;
    if (m_path.empty())
        return EINVAL;
    const bool opened = m_fd.IsValid();
    // contentSynced skips the file flush when the caller already did one; the folder flush below
    // still follows.
    const bool syncContent = options.durable && !options.contentSynced;
    if (const int error = Close(syncContent))
        return error;
    // A producer wrote the file by path: it is flushed through a descriptor of its own.
    if (!opened && syncContent) {
        if (const int error = SyncFilePath(m_path))
            return error;
    }
    if (!m_intoTarget) {
        // With replace false, an existing target makes this fail with EEXIST, and the uncommitted
        // temporary is left for Discard.
        if (const int error = DurableSteps::Current().Rename(m_path.c_str(), m_target.c_str(), options.replace))
            return error;
    }
    m_committed = true;
    // folderSyncedLater leaves the folder flush to the caller, for example one SyncFolderOf after
    // several commits into the same folder.
    return options.durable && !options.folderSyncedLater ? SyncFolderPath(FolderOf(m_target)) : 0;
}

void ReplaceBesideWriter::Discard()
{
    m_fd.Reset();
    if (!m_path.empty() && !m_committed) {
        // errno is saved, so an unlink run from the destructor does not change an error the caller
        // is about to read.
        const int saved = errno;
        ::unlink(m_path.c_str());
        errno = saved;
    }
    m_path.clear();
}

bool IsUniqueTemporaryName(const std::string& name, const std::string& prefix)
{
    // Example: prefix ".t" matches only ".t" followed by exactly 16 lowercase hex digits, the form
    // RandomName produces.
    if (name.size() != prefix.size() + 16 || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

int RemoveStaleTemporaries(const std::string& folder, const std::string& prefix)
{
    const UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir)
        return LastErrorNumber();
    std::vector<std::string> names;
    // Names that were read are still processed, and the listing error is returned at the end.
    const int error = ListEntryNamesAt(dir.Get(), &names);
    for (const std::string& name : names) {
        if (!IsUniqueTemporaryName(name, prefix))
            continue;
        UniqueFd file;
        if (OpenFileAt(dir.Get(), name.c_str(), O_RDONLY, &file) != 0)
            continue;
        const EntryStatus opened = LookAtOpenFile(file.Get());
        // A running writer holds its lock: only a file whose lock is free was left by one that ended.
        if (opened.kind != EntryKind::File || ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        const EntryStatus named = LookAtEntryAt(dir.Get(), name.c_str());
        // The name is checked again after locking, so a file that took the name meanwhile is not
        // removed.
        if (named.kind == EntryKind::File && named.identity == opened.identity)
            ::unlinkat(dir.Get(), name.c_str(), 0);
    }
    return error;
}

int RenameNoReplace(const char* from, const char* to)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL or ENOSYS mean the call or flag is unsupported, so the code falls back; any other
    // error is returned as it is.
    if (errno != EINVAL && errno != ENOSYS)
        return LastErrorNumber();
    // A file system without the no-replace rename: look first, then rename.
    const EntryStatus existing = LookAtEntry(to);
    if (existing.Exists())
        return EEXIST;
    // Any existing entry blocks the rename, and a lookup error other than ENOENT is passed on.
    if (existing.error != ENOENT)
        return existing.error;
    return ::rename(from, to) == 0 ? 0 : LastErrorNumber();
}

int RenameNoReplace(const std::wstring& from, const std::wstring& to)
{
    return RenameNoReplace(WidePathToNarrow(from).c_str(), WidePathToNarrow(to).c_str());
}

} // namespace vora::util

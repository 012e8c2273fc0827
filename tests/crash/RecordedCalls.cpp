// The system calls that change files, replaced for the crash test programs only: each forwards to the next
// definition (the C library's, or a sanitizer's in front of it) and, while a recording runs, notes what it did
// below the watched roots. The program's own calls and Qt's (QSaveFile, QFile, QDir) reach these definitions,
// since the executable's symbols come first. Paths are told apart by the folder they lie in (device and inode of
// the parent), so a path given relative, through another spelling or through a descriptor is recognised alike.

#include "support/CrashStates.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

using namespace vora::test::crash;

namespace {

// Looks up the definition of name that comes after this executable in the search order, which is
// the C library's or a sanitizer's in front of it. It aborts when there is none, because the
// replaced call would then have nothing to forward to.
template<typename F> F Next(const char* name)
{
    void* f = ::dlsym(RTLD_NEXT, name);
    if (!f) {
        std::fprintf(stderr, "crash recorder: no %s after this program\n", name);
        std::abort();
    }
    return reinterpret_cast<F>(f);
}

// Declares a function-local static, so each replaced function looks up its next definition once,
// on its first call. decltype of the declared C function gives the pointer type, so the forwarded
// call is checked against the real signature.
#define VORA_NEXT(name) static const auto real = Next<decltype(&::name)>(#name)

// StartRecording stores true only after the snapshot is built. The release store pairs with the
// acquire load in Recording_.
std::atomic<bool> g_on {false};
// The calls the recorder makes itself pass through unrecorded.
thread_local bool t_inside = false;

// Identifies a file system object by device and inode number, ordered by device first and then
// inode, as the key of State::inodes.
struct Identity
{
    dev_t dev;
    ino_t ino;
    bool operator<(const Identity& o) const { return dev != o.dev ? dev < o.dev : ino < o.ino; }
};

// Holds everything the recorder shares between threads, all guarded by mutex. inodes maps a live
// (device, inode) pair to its model inode, which is an index into recording.inodes.
struct State
{
    std::mutex mutex;
    Recording recording;
    std::map<Identity, Inode> inodes;
};

State& TheState()
{
    // As a function-local static it is created on first use, even when a replaced call arrives
    // before other static initialisers have run.
    static State* state = new State; // never destroyed: calls may come during exit
    return *state;
}

// Holds the recorder's lock for one recorded call and keeps the recorder's own calls out of the recording.
class Scope
{
public:
    // Members are built in declaration order, so s is bound before the lock is taken. The flag is
    // set only once the lock is held.
    Scope()
        : m_lock(TheState().mutex)
    {
        t_inside = true;
    }
    // Clears the flag in the body, which runs before m_lock is destroyed, so the flag changes only
    // while the lock is held.
    ~Scope() { t_inside = false; }
    State& s = TheState();

private:
    // Held for the Scope's whole life, so forwarding a call and noting it are one step with
    // respect to every other recorded call.
    std::lock_guard<std::mutex> m_lock;
};

// True only while a recording runs and the calling thread is not already inside the recorder, so
// the recorder's own stat, open and read calls are forwarded without being noted.
bool Recording_()
{
    return g_on.load(std::memory_order_acquire) && !t_inside;
}

// Returns 0 for an object the model does not know. 0 is never a real model inode, because
// StartRecording reserves slot 0.
Inode Lookup(State& s, const struct stat& st)
{
    const auto it = s.inodes.find({st.st_dev, st.st_ino});
    return it == s.inodes.end() ? 0 : it->second;
}

// The new id is the next index, so with slots [reserved, root, a.txt] the next id is 3. The
// (device, inode) key is pointed at the new id, replacing any older entry. With event false (the
// start snapshot) the content becomes the inode's initial state. With event true the inode starts
// empty, and its creation and its content are emitted as events. A link keeps its target in the
// NewInode event.
Inode NewInode(State& s, const struct stat& st, Kind kind, int fileSystem, std::string content, bool event,
               const std::string& call)
{
    auto& r = s.recording;
    const Inode id = static_cast<Inode>(r.inodes.size());
    r.inodes.push_back({kind, fileSystem, event ? std::string() : content});
    s.inodes[{st.st_dev, st.st_ino}] = id;
    if (event) {
        Event e;
        e.type = Event::Type::NewInode;
        e.inode = id;
        e.kind = kind;
        e.fileSystem = fileSystem;
        e.bytes = kind == Kind::Link ? content : std::string();
        e.call = call;
        r.events.push_back(std::move(e));
        // Only a file with bytes gets a separate Content event. A new empty file, a folder or a
        // link gets none.
        if (kind == Kind::File && !content.empty()) {
            Event c;
            c.type = Event::Type::Content;
            c.inode = id;
            c.bytes = std::move(content);
            c.call = call;
            r.events.push_back(std::move(c));
        }
    }
    return id;
}

// Reads from offset 0 with pread, so the descriptor's own position is left as it was. It retries
// on EINTR and stops at end of file or at any other error, returning what it has read so far. On a
// folder's descriptor the read fails, so the result is empty.
std::string ReadFd(int fd)
{
    std::string data;
    char buffer[65536];
    off_t offset = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        data.append(buffer, static_cast<std::size_t>(n));
        offset += n;
    }
    return data;
}

// The content of what fd is open on, read through a descriptor of its own (fd may be write-only).
std::string ReadThrough(int fd)
{
    // Uses the next open directly, bypassing the replaced one.
    VORA_NEXT(open);
    // Reopening through the /proc link gives a new read-only descriptor on the same file, even
    // when fd itself is write-only. When that fails the content comes back empty.
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    const int own = real(proc.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (own < 0)
        return std::string();
    std::string data = ReadFd(own);
    ::close(own);
    return data;
}

// Reads the entry at path without following a link. For a link it returns the target, up to 4096
// bytes and empty when readlinkat fails, which gives -1. For anything else it returns the bytes
// read through a new O_NOFOLLOW descriptor; for a folder that yields nothing, because pread fails.
std::string ReadAt(int dirfd, const char* path, const struct stat& st)
{
    if (S_ISLNK(st.st_mode)) {
        std::string target(4096, '\0');
        const ssize_t n = ::readlinkat(dirfd, path, target.data(), target.size());
        target.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return target;
    }
    VORA_NEXT(openat);
    const int fd = real(dirfd, path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return std::string();
    std::string data = ReadFd(fd);
    ::close(fd);
    return data;
}

// Anything that is not a folder or a link, a device or pipe included, counts as a file.
Kind KindOf(const struct stat& st)
{
    return S_ISDIR(st.st_mode) ? Kind::Folder : S_ISLNK(st.st_mode) ? Kind::Link : Kind::File;
}

// A path split into the folder that holds it (a model folder; 0 when not watched) and its last name.
struct Place
{
    // The model inode of the containing folder. fileSystem below is copied from that folder's
    // model inode.
    Inode folder = 0;
    std::string name;
    int fileSystem = 0;
};

// Trailing slashes are stripped, except for a lone "/". The path is then split at the last slash;
// with no slash the folder is "." relative to dirfd, and with only a leading slash it is "/". For
// example, "Docs/sub/" gives folder "Docs" and name "sub". The folder is stat'ed following links,
// so a folder reached through a link or another spelling is found by its real identity.
Place PlaceOf(State& s, int dirfd, const char* path)
{
    Place place;
    if (!path || !*path)
        return place;
    std::string p(path);
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    const std::size_t slash = p.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : p.substr(0, slash);
    place.name = slash == std::string::npos ? p : p.substr(slash + 1);
    // ".", ".." and an empty name do not name an entry of their own, so they stay unwatched.
    if (place.name == "." || place.name == ".." || place.name.empty())
        return place;
    struct stat st;
    if (::fstatat(dirfd, folder.c_str(), &st, 0) != 0 || !S_ISDIR(st.st_mode))
        return place;
    place.folder = Lookup(s, st);
    if (place.folder)
        place.fileSystem = s.recording.inodes[place.folder].fileSystem;
    return place;
}

std::string Describe(const char* what, const std::string& a, const std::string& b = std::string())
{
    return std::string(what) + " " + a + (b.empty() ? std::string() : " " + b);
}

// Puts every name change of one call into a single Names event; for instance, a rename's removal
// and addition travel together. A change with inode 0 removes the name.
void AddNames(State& s, std::vector<NameChange> changes, std::string call)
{
    Event e;
    e.type = Event::Type::Names;
    e.changes = std::move(changes);
    e.call = std::move(call);
    s.recording.events.push_back(std::move(e));
}

void Untracked(State& s, const std::string& what)
{
    s.recording.untracked.push_back(what);
}

// The inode that stands at place now; one not seen before (made by a call that is not recorded) is adopted, and
// noted as untracked.
Inode Adopt(State& s, int dirfd, const char* path, const Place& place, const std::string& call)
{
    struct stat st;
    // Returns 0 when nothing stands at path. The adopted inode's content is read now and emitted
    // as events, with no Names change.
    if (::fstatat(dirfd, path, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return 0;
    if (const Inode known = Lookup(s, st))
        return known;
    Untracked(s, call + ": " + place.name + " was made by a call that is not recorded");
    return NewInode(s, st, KindOf(st), place.fileSystem, ReadAt(dirfd, path, st), true, call);
}

// A name made at place by a successful call: a new inode (an inode number the system reuses is a new file).
void Created(State& s, int dirfd, const char* path, const Place& place, const std::string& call)
{
    struct stat st;
    if (::fstatat(dirfd, path, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    // Content is read after the call succeeded, so it is what the entry holds at creation: empty
    // for a fresh file, the target for a new link. The name is then bound to the new inode.
    const Inode id = NewInode(s, st, KindOf(st), place.fileSystem, ReadAt(dirfd, path, st), true, call);
    AddNames(s, {{place.folder, place.name, id}}, call);
}

// Returns the model inode of the object fd is open on, or 0 when fstat fails or the object is not
// watched. It optionally hands back the stat it used.
Inode FdInode(State& s, int fd, struct stat* out = nullptr)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return 0;
    if (out)
        *out = st;
    return Lookup(s, st);
}

// Whether fd may be one the recording follows; looked at before taking the lock, so that a write to a pipe or a
// socket never waits on it.
bool MaybeWatched(int fd)
{
    struct stat st;
    // Only regular files and folders pass; pipes, sockets and devices are turned away without
    // touching the lock.
    return ::fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
}

// Write events use offset and bytes as the range written. Resize events carry the new length in
// offset. Content events carry the whole file in bytes, with offset 0.
void DataEvent(State& s, Event::Type type, Inode inode, std::uint64_t offset, std::string bytes, std::string call)
{
    Event e;
    e.type = type;
    e.inode = inode;
    e.offset = offset;
    e.bytes = std::move(bytes);
    e.call = std::move(call);
    s.recording.events.push_back(std::move(e));
}

std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Returns the last name of what fd is open on, read from its /proc link, or "?" when the link
// cannot be read. It is used only in an event's call text.
std::string FdName(int fd)
{
    char path[4096] = {};
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
    return n > 0 ? BaseName(std::string(path, static_cast<std::size_t>(n))) : std::string("?");
}

// The shared path for every open. It forwards untouched when not recording or when the containing
// folder is unwatched. Opening an existing file with O_CREAT but without O_TRUNC records nothing.
int OpenCommon(int dirfd, const char* path, int flags, mode_t mode, const std::function<int()>& real)
{
    if (!Recording_())
        return real();
    Scope scope;
    State& s = scope.s;
    // O_TMPFILE spans several bits, O_DIRECTORY among them, so all of its bits are compared. Here
    // path names the folder, so the new file gets a model inode but no name.
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        const int fd = real();
        struct stat folder;
        if (fd >= 0 && ::fstatat(dirfd, path, &folder, 0) == 0)
            if (const Inode f = Lookup(s, folder)) {
                struct stat st;
                if (::fstat(fd, &st) == 0)
                    NewInode(s, st, Kind::File, s.recording.inodes[f].fileSystem, std::string(), true,
                             Describe("open O_TMPFILE", BaseName(path)));
            }
        return fd;
    }
    const Place place = PlaceOf(s, dirfd, path);
    if (!place.folder)
        return real();
    struct stat before;
    // This is checked before forwarding, because afterwards the entry exists either way and a
    // creation could not be told from an open of an existing file.
    const bool existed = ::fstatat(dirfd, path, &before, AT_SYMLINK_NOFOLLOW) == 0;
    const int fd = real();
    if (fd < 0)
        return fd;
    // The recorder's stat and read calls below may change errno; the caller sees it as the real
    // open left it.
    const int saved = errno;
    if (!existed && (flags & O_CREAT)) {
        Created(s, dirfd, path, place, Describe("create", place.name));
    } else if (existed && (flags & O_TRUNC) && S_ISREG(before.st_mode)) {
        // A truncating open of a known regular file becomes a Resize to 0. An unknown one is
        // adopted with the content read after the open, which is empty.
        if (const Inode inode = Lookup(s, before))
            DataEvent(s, Event::Type::Resize, inode, 0, std::string(), Describe("truncate", place.name));
        else
            Adopt(s, dirfd, path, place, Describe("truncate", place.name));
    }
    (void)mode;
    errno = saved;
    return fd;
}

// A successful data call on fd: what it wrote, given by the caller once the call returned.
template<typename Note> void AfterData(int fd, Note note)
{
    // Unlike Data, this does not test Recording_ itself; the caller must, as NoteStdioContent
    // does.
    if (!MaybeWatched(fd))
        return;
    Scope scope;
    State& s = scope.s;
    struct stat st;
    const Inode inode = FdInode(s, fd, &st);
    if (inode && S_ISREG(st.st_mode))
        note(s, inode);
}

// Copies the first total bytes across the vectors, which is what a vectored write reported as
// written. For example, vectors of 4 and 6 bytes with total 7 give all 4 bytes of the first and 3
// of the second.
std::string Gather(const struct iovec* iov, int count, std::size_t total)
{
    std::string bytes;
    for (int i = 0; i < count && bytes.size() < total; ++i)
        bytes.append(static_cast<const char*>(iov[i].iov_base), std::min(iov[i].iov_len, total - bytes.size()));
    return bytes;
}

// A data call recorded under the lock, so that its place among the other threads' calls is the one it had.
template<typename Call, typename Note> auto Data(int fd, Call call, Note note) -> decltype(call())
{
    if (!Recording_() || !MaybeWatched(fd))
        return call();
    Scope scope;
    State& s = scope.s;
    struct stat st;
    // The inode is looked up before the call and under the lock, and the call itself runs under
    // the lock.
    const Inode inode = FdInode(s, fd, &st);
    const auto result = call();
    // Notes only when result > 0. The int-returning calls below map success to 1 so that they pass
    // this test. errno is kept across the note, which may stat and read.
    if (result > 0 && inode && S_ISREG(st.st_mode)) {
        const int saved = errno;
        note(s, inode, result);
        errno = saved;
    }
    return result;
}

// Records a sync only when it succeeded and fd is a watched file or folder. syncfs names the file
// system of fd's model inode. fsync and fdatasync both become SyncData on a file or SyncFolder on
// a folder.
int Sync(int fd, const char* what, const std::function<int()>& call)
{
    if (!Recording_() || !MaybeWatched(fd))
        return call();
    Scope scope;
    State& s = scope.s;
    struct stat st;
    const Inode inode = FdInode(s, fd, &st);
    const int result = call();
    if (result == 0 && inode) {
        Event e;
        e.inode = inode;
        e.call = std::string(what) + " " + FdName(fd);
        if (std::strcmp(what, "syncfs") == 0) {
            e.type = Event::Type::SyncFileSystem;
            e.fileSystem = s.recording.inodes[inode].fileSystem;
        } else {
            e.type = S_ISDIR(st.st_mode) ? Event::Type::SyncFolder : Event::Type::SyncData;
        }
        s.recording.events.push_back(std::move(e));
    }
    return result;
}

// The place is taken under the lock, before the call. After success the name is bound to 0,
// meaning removed; this serves files and folders alike.
int Remove(int dirfd, const char* path, const char* what, const std::function<int()>& call)
{
    if (!Recording_())
        return call();
    Scope scope;
    State& s = scope.s;
    const Place place = PlaceOf(s, dirfd, path);
    const int result = call();
    if (result == 0 && place.folder) {
        const int saved = errno;
        AddNames(s, {{place.folder, place.name, 0}}, Describe(what, place.name));
        errno = saved;
    }
    return result;
}

// Serves mkdir, symlink and the mk*temp calls. On success, Created stats path after the call and
// binds a new inode to place.name.
int Make(int dirfd, const char* path, const char* what, const std::function<int()>& call)
{
    if (!Recording_())
        return call();
    Scope scope;
    State& s = scope.s;
    const Place place = PlaceOf(s, dirfd, path);
    const int result = call();
    if (result == 0 && place.folder) {
        const int saved = errno;
        Created(s, dirfd, path, place, Describe(what, place.name));
        errno = saved;
    }
    return result;
}

// Both places are read before the call, and the call is forwarded unrecorded only when neither
// side is watched. Stat'ing the source first tells which inode moves; an unknown one is adopted.
// Stat'ing the target first tells which inode is replaced.
int RenameCommon(int olddirfd, const char* from, int newdirfd, const char* to, unsigned flags,
                 const std::function<int()>& call)
{
    if (!Recording_())
        return call();
    Scope scope;
    State& s = scope.s;
    const Place source = PlaceOf(s, olddirfd, from);
    const Place target = PlaceOf(s, newdirfd, to);
    if (!source.folder && !target.folder)
        return call();
    const std::string text = Describe("rename", source.name, target.name);
    Inode moved = 0;
    Inode replaced = 0;
    struct stat st;
    if (source.folder && ::fstatat(olddirfd, from, &st, AT_SYMLINK_NOFOLLOW) == 0)
        moved = Lookup(s, st) ? Lookup(s, st) : Adopt(s, olddirfd, from, source, text);
    if (target.folder && ::fstatat(newdirfd, to, &st, AT_SYMLINK_NOFOLLOW) == 0)
        replaced = Lookup(s, st);
    const int result = call();
    if (result != 0)
        return result;
    const int saved = errno;
    std::vector<NameChange> changes;
    const bool exchange = (flags & RENAME_EXCHANGE) != 0;
    // Example: in folder F, rename("a.tmp", "a"), with a.tmp as inode 5 and a as inode 3, gives
    // {F,"a.tmp",0} and {F,"a",5}. With RENAME_EXCHANGE it gives {F,"a.tmp",3} and {F,"a",5}.
    if (source.folder)
        changes.push_back({source.folder, source.name, exchange ? replaced : 0});
    if (target.folder) {
        if (!moved)
            moved = Adopt(s, newdirfd, to, target, text); // from outside the roots
        changes.push_back({target.folder, target.name, moved});
    }
    AddNames(s, std::move(changes), text);
    errno = saved;
    return result;
}

// Only the new name matters: stat'ing it after the call finds the linked inode. A known inode gets
// a further name. An inode linked in from outside the roots becomes a new one, with its content
// read now.
int LinkCommon(int newdirfd, const char* to, const char* what, const std::function<int()>& call)
{
    if (!Recording_())
        return call();
    Scope scope;
    State& s = scope.s;
    const Place place = PlaceOf(s, newdirfd, to);
    const int result = call();
    if (result == 0 && place.folder) {
        const int saved = errno;
        const std::string text = Describe(what, place.name);
        struct stat st;
        if (::fstatat(newdirfd, to, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            Inode inode = Lookup(s, st);
            if (!inode)
                inode = NewInode(s, st, KindOf(st), place.fileSystem, ReadAt(newdirfd, to, st), true, text);
            AddNames(s, {{place.folder, place.name, inode}}, text);
        }
        errno = saved;
    }
    return result;
}

// Takes over dirfd: fdopendir owns it and closedir closes it, and on failure it is closed here.
// Entries become initial names rather than events. An inode seen twice, a hard link, reuses its
// model inode. A link to a folder is stat'ed without following and opened O_NOFOLLOW, so it is
// recorded as a Link and not descended into. StartRecording runs this before g_on is set, so the
// opens here are forwarded unrecorded.
void Snapshot(State& s, int dirfd, Inode folder, int fileSystem)
{
    DIR* dir = ::fdopendir(dirfd);
    if (!dir) {
        ::close(dirfd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        Inode inode = Lookup(s, st);
        if (!inode)
            inode = NewInode(s, st, KindOf(st), fileSystem,
                             S_ISDIR(st.st_mode) ? std::string() : ReadAt(::dirfd(dir), name.c_str(), st), false,
                             std::string());
        s.recording.names.push_back({folder, name, inode});
        if (S_ISDIR(st.st_mode)) {
            const int child = ::openat(::dirfd(dir), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0)
                Snapshot(s, child, inode, fileSystem);
        }
    }
    ::closedir(dir);
}

} // namespace

namespace vora::test::crash {

// Resizing to 1 reserves model inode 0 as "none". A root must itself be a folder; lstat does not
// accept a link to one. A root that is not a folder gets inode 0 and an untracked note, so
// rootInodes stays aligned with roots by index.
void StartRecording(const std::vector<Root>& roots)
{
    State& s = TheState();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.recording = Recording();
        s.recording.inodes.resize(1);
        s.recording.roots = roots;
        s.inodes.clear();
        for (const Root& root : roots) {
            struct stat st;
            Inode inode = 0;
            if (::lstat(root.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
                inode = NewInode(s, st, Kind::Folder, root.fileSystem, std::string(), false, std::string());
                const int fd = ::open(root.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (fd >= 0)
                    Snapshot(s, fd, inode, root.fileSystem);
            } else {
                s.recording.untracked.push_back("root " + root.path + " is no folder");
            }
            s.recording.rootInodes.push_back(inode);
        }
    }
    g_on.store(true, std::memory_order_release);
}

// Switches off first, so new calls are forwarded unrecorded. Then it takes the lock, so a call
// already inside a Scope finishes its note before the recording is moved out. The identity map is
// cleared, so device and inode pairs do not carry into the next recording.
Recording StopRecording()
{
    g_on.store(false, std::memory_order_release);
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    Recording result = std::move(s.recording);
    s.recording = Recording();
    s.inodes.clear();
    return result;
}

} // namespace vora::test::crash

// The replaced calls. Each forwards first and notes after; the recorder's own calls pass straight through.
extern "C" {

// mode comes from the variadic argument when the flags hold a creation bit, read as int because a
// mode_t passed through "..." is promoted; otherwise it stays 0.
int open(const char* path, int flags, ...)
{
    VORA_NEXT(open);
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    return OpenCommon(AT_FDCWD, path, flags, mode, [&] { return real(path, flags, mode); });
}

int open64(const char* path, int flags, ...)
{
    VORA_NEXT(open64);
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    return OpenCommon(AT_FDCWD, path, flags, mode, [&] { return real(path, flags, mode); });
}

// dirfd reaches both the real call and PlaceOf, so a relative path is resolved the same way by
// both.
int openat(int dirfd, const char* path, int flags, ...)
{
    VORA_NEXT(openat);
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    return OpenCommon(dirfd, path, flags, mode, [&] { return real(dirfd, path, flags, mode); });
}

int openat64(int dirfd, const char* path, int flags, ...)
{
    VORA_NEXT(openat64);
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    return OpenCommon(dirfd, path, flags, mode, [&] { return real(dirfd, path, flags, mode); });
}

// Fortified entry point called by code built with _FORTIFY_SOURCE when no mode argument is passed;
// mode is therefore 0.
int __open_2(const char* path, int flags)
{
    static const auto real = Next<int (*)(const char*, int)>("__open_2");
    return OpenCommon(AT_FDCWD, path, flags, 0, [&] { return real(path, flags); });
}

int __open64_2(const char* path, int flags)
{
    static const auto real = Next<int (*)(const char*, int)>("__open64_2");
    return OpenCommon(AT_FDCWD, path, flags, 0, [&] { return real(path, flags); });
}

int __openat_2(int dirfd, const char* path, int flags)
{
    static const auto real = Next<int (*)(int, const char*, int)>("__openat_2");
    return OpenCommon(dirfd, path, flags, 0, [&] { return real(dirfd, path, flags); });
}

int __openat64_2(int dirfd, const char* path, int flags)
{
    static const auto real = Next<int (*)(int, const char*, int)>("__openat64_2");
    return OpenCommon(dirfd, path, flags, 0, [&] { return real(dirfd, path, flags); });
}

// Equal to open with O_CREAT|O_WRONLY|O_TRUNC, so those flags let OpenCommon record a creation or
// a truncation.
int creat(const char* path, mode_t mode)
{
    VORA_NEXT(creat);
    return OpenCommon(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode, [&] { return real(path, mode); });
}

int creat64(const char* path, mode_t mode)
{
    VORA_NEXT(creat64);
    return OpenCommon(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode, [&] { return real(path, mode); });
}

// fopen makes its file inside the C library, out of reach of open: followed here.
FILE* fopen(const char* path, const char* mode)
{
    VORA_NEXT(fopen);
    FILE* file = nullptr;
    // "w" or "w+" gives O_CREAT|O_TRUNC, and "a" gives O_CREAT. "r", "r+" and a null mode give 0,
    // so OpenCommon records nothing for them.
    const int flags = (mode && (mode[0] == 'w' || mode[0] == 'a')) ? O_CREAT | (mode[0] == 'w' ? O_TRUNC : 0) : 0;
    // The stream is mapped to 0 or -1 so that OpenCommon's failure test works. Its return value is
    // dropped, and the stream comes from the capture.
    OpenCommon(AT_FDCWD, path, flags, 0, [&] {
        file = real(path, mode);
        return file ? 0 : -1;
    });
    return file;
}

FILE* fopen64(const char* path, const char* mode)
{
    VORA_NEXT(fopen64);
    FILE* file = nullptr;
    const int flags = (mode && (mode[0] == 'w' || mode[0] == 'a')) ? O_CREAT | (mode[0] == 'w' ? O_TRUNC : 0) : 0;
    OpenCommon(AT_FDCWD, path, flags, 0, [&] {
        file = real(path, mode);
        return file ? 0 : -1;
    });
    return file;
}

// What stdio buffered reaches the file by write calls inside the C library: the content is read once it is flushed.
static void NoteStdioContent(FILE* file, int (*flush)(FILE*))
{
    // fflush(NULL) flushes every stream; with no single descriptor it is forwarded without being
    // noted.
    const int fd = file ? ::fileno(file) : -1;
    if (fd < 0 || !Recording_() || !MaybeWatched(fd))
        return;
    // Flushes through the next fflush first, so the file holds what stdio buffered. Then the whole
    // content is recorded.
    flush(file);
    AfterData(fd, [&](State& s, Inode inode) {
        DataEvent(s, Event::Type::Content, inode, 0, ReadThrough(fd), "fflush " + FdName(fd));
    });
}

int fflush(FILE* file)
{
    VORA_NEXT(fflush);
    NoteStdioContent(file, real);
    return real(file);
}

int fclose(FILE* file)
{
    VORA_NEXT(fclose);
    // fclose's own next definition cannot flush without closing, so fflush's is fetched for it.
    // Content is noted before the close, while the descriptor still exists.
    static const auto flush = Next<int (*)(FILE*)>("fflush");
    NoteStdioContent(file, flush);
    return real(file);
}

ssize_t write(int fd, const void* buffer, size_t count)
{
    VORA_NEXT(write);
    return Data(
        fd, [&] { return real(fd, buffer, count); },
        [&](State& s, Inode inode, ssize_t n) {
            // Derives the offset from the position after the write. For example, at position 100 a
            // write returning 20 leaves 120, so the offset is 100. With O_APPEND the same holds at
            // the end of the file. Only the n bytes written are copied.
            const off_t end = ::lseek(fd, 0, SEEK_CUR);
            DataEvent(s, Event::Type::Write, inode, static_cast<std::uint64_t>(end - n),
                      std::string(static_cast<const char*>(buffer), static_cast<std::size_t>(n)),
                      "write " + FdName(fd));
        });
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset)
{
    VORA_NEXT(pwrite);
    return Data(
        fd, [&] { return real(fd, buffer, count, offset); },
        [&](State& s, Inode inode, ssize_t n) {
            // The offset is the one given; pwrite leaves the position alone, so no lseek is
            // needed.
            DataEvent(s, Event::Type::Write, inode, static_cast<std::uint64_t>(offset),
                      std::string(static_cast<const char*>(buffer), static_cast<std::size_t>(n)),
                      "pwrite " + FdName(fd));
        });
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset)
{
    VORA_NEXT(pwrite64);
    return Data(
        fd, [&] { return real(fd, buffer, count, offset); },
        [&](State& s, Inode inode, ssize_t n) {
            DataEvent(s, Event::Type::Write, inode, static_cast<std::uint64_t>(offset),
                      std::string(static_cast<const char*>(buffer), static_cast<std::size_t>(n)),
                      "pwrite " + FdName(fd));
        });
}

ssize_t writev(int fd, const struct iovec* iov, int count)
{
    VORA_NEXT(writev);
    return Data(
        fd, [&] { return real(fd, iov, count); },
        [&](State& s, Inode inode, ssize_t n) {
            // Same derivation as write, with the written bytes gathered from the vectors.
            const off_t end = ::lseek(fd, 0, SEEK_CUR);
            DataEvent(s, Event::Type::Write, inode, static_cast<std::uint64_t>(end - n),
                      Gather(iov, count, static_cast<std::size_t>(n)), "writev " + FdName(fd));
        });
}

ssize_t pwritev(int fd, const struct iovec* iov, int count, off_t offset)
{
    VORA_NEXT(pwritev);
    return Data(
        fd, [&] { return real(fd, iov, count, offset); },
        [&](State& s, Inode inode, ssize_t n) {
            DataEvent(s, Event::Type::Write, inode, static_cast<std::uint64_t>(offset),
                      Gather(iov, count, static_cast<std::size_t>(n)), "pwritev " + FdName(fd));
        });
}

ssize_t pwritev64(int fd, const struct iovec* iov, int count, off64_t offset)
{
    VORA_NEXT(pwritev64);
    return Data(
        fd, [&] { return real(fd, iov, count, offset); },
        [&](State& s, Inode inode, ssize_t n) {
            DataEvent(s, Event::Type::Write, inode, static_cast<std::uint64_t>(offset),
                      Gather(iov, count, static_cast<std::size_t>(n)), "pwritev " + FdName(fd));
        });
}

ssize_t pwritev2(int fd, const struct iovec* iov, int count, off_t offset, int flags)
{
    VORA_NEXT(pwritev2);
    return Data(
        fd, [&] { return real(fd, iov, count, offset, flags); },
        [&](State& s, Inode inode, ssize_t) {
            // Flags, and offset -1 which uses the current position, can change where the bytes
            // land. So the whole resulting content is recorded rather than a ranged write.
            DataEvent(s, Event::Type::Content, inode, 0, ReadThrough(fd), "pwritev2 " + FdName(fd));
        });
}

ssize_t copy_file_range(int in, off64_t* inOffset, int out, off64_t* outOffset, size_t length, unsigned flags)
{
    VORA_NEXT(copy_file_range);
    return Data(
        out, [&] { return real(in, inOffset, out, outOffset, length, flags); },
        [&](State& s, Inode inode, ssize_t) {
            // The bytes come from another descriptor and never pass through this process's memory,
            // so out's whole content is read back afterwards.
            DataEvent(s, Event::Type::Content, inode, 0, ReadThrough(out), "copy_file_range " + FdName(out));
        });
}

ssize_t sendfile(int out, int in, off_t* offset, size_t count)
{
    VORA_NEXT(sendfile);
    return Data(
        out, [&] { return real(out, in, offset, count); },
        [&](State& s, Inode inode, ssize_t) {
            DataEvent(s, Event::Type::Content, inode, 0, ReadThrough(out), "sendfile " + FdName(out));
        });
}

ssize_t sendfile64(int out, int in, off64_t* offset, size_t count)
{
    VORA_NEXT(sendfile64);
    return Data(
        out, [&] { return real(out, in, offset, count); },
        [&](State& s, Inode inode, ssize_t) {
            DataEvent(s, Event::Type::Content, inode, 0, ReadThrough(out), "sendfile " + FdName(out));
        });
}

int ftruncate(int fd, off_t length)
{
    VORA_NEXT(ftruncate);
    // The real 0 or -1 is mapped to 1 or -1 for Data's success test and back again. On failure,
    // errno is as the real call left it.
    const int r = Data(
        fd, [&] { return real(fd, length) == 0 ? 1 : -1; },
        [&](State& s, Inode inode, int) {
            DataEvent(s, Event::Type::Resize, inode, static_cast<std::uint64_t>(length), std::string(),
                      "ftruncate " + FdName(fd));
        });
    return r > 0 ? 0 : -1;
}

int ftruncate64(int fd, off64_t length)
{
    VORA_NEXT(ftruncate64);
    const int r = Data(
        fd, [&] { return real(fd, length) == 0 ? 1 : -1; },
        [&](State& s, Inode inode, int) {
            DataEvent(s, Event::Type::Resize, inode, static_cast<std::uint64_t>(length), std::string(),
                      "ftruncate " + FdName(fd));
        });
    return r > 0 ? 0 : -1;
}

int fallocate(int fd, int mode, off_t offset, off_t length)
{
    VORA_NEXT(fallocate);
    const int r = Data(
        fd, [&] { return real(fd, mode, offset, length) == 0 ? 1 : -1; },
        [&](State& s, Inode inode, int) {
            // Depending on mode, fallocate may grow, zero or punch the file, so the whole content
            // is recorded instead of modelling each mode.
            DataEvent(s, Event::Type::Content, inode, 0, ReadThrough(fd), "fallocate " + FdName(fd));
        });
    return r > 0 ? 0 : -1;
}

int fallocate64(int fd, int mode, off64_t offset, off64_t length)
{
    VORA_NEXT(fallocate64);
    const int r = Data(
        fd, [&] { return real(fd, mode, offset, length) == 0 ? 1 : -1; },
        [&](State& s, Inode inode, int) {
            DataEvent(s, Event::Type::Content, inode, 0, ReadThrough(fd), "fallocate " + FdName(fd));
        });
    return r > 0 ? 0 : -1;
}

int posix_fallocate(int fd, off_t offset, off_t length)
{
    VORA_NEXT(posix_fallocate);
    // posix_fallocate returns an error number and leaves errno alone, so the real result is kept
    // and returned as it is.
    int error = 0;
    Data(
        fd, [&] { return (error = real(fd, offset, length)) == 0 ? 1 : -1; },
        [&](State& s, Inode inode, int) {
            DataEvent(s, Event::Type::Content, inode, 0, ReadThrough(fd), "posix_fallocate " + FdName(fd));
        });
    return error;
}

int posix_fallocate64(int fd, off64_t offset, off64_t length)
{
    VORA_NEXT(posix_fallocate64);
    int error = 0;
    Data(
        fd, [&] { return (error = real(fd, offset, length)) == 0 ? 1 : -1; },
        [&](State& s, Inode inode, int) {
            DataEvent(s, Event::Type::Content, inode, 0, ReadThrough(fd), "posix_fallocate " + FdName(fd));
        });
    return error;
}

int truncate(const char* path, off_t length)
{
    VORA_NEXT(truncate);
    if (!Recording_())
        return real(path, length);
    // Done as open plus ftruncate, so the replaced ftruncate records the Resize against the file's
    // inode. The open has neither O_CREAT nor O_TRUNC, so it notes nothing. The ftruncate's errno
    // is kept across the close.
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    const int r = ::ftruncate(fd, length);
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return r;
}

int fsync(int fd)
{
    VORA_NEXT(fsync);
    return Sync(fd, "fsync", [&] { return real(fd); });
}

int fdatasync(int fd)
{
    VORA_NEXT(fdatasync);
    return Sync(fd, "fdatasync", [&] { return real(fd); });
}

int syncfs(int fd)
{
    VORA_NEXT(syncfs);
    return Sync(fd, "syncfs", [&] { return real(fd); });
}

void sync(void)
{
    VORA_NEXT(sync);
    // Forwarded first; the event is noted only after it.
    real();
    if (!Recording_())
        return;
    Scope scope;
    Event e;
    e.type = Event::Type::SyncFileSystem;
    // No descriptor is involved, so no single file system can be named; syncfs instead takes its
    // number from an inode.
    e.fileSystem = -1;
    e.call = "sync";
    scope.s.recording.events.push_back(std::move(e));
}

int rename(const char* from, const char* to)
{
    VORA_NEXT(rename);
    return RenameCommon(AT_FDCWD, from, AT_FDCWD, to, 0, [&] { return real(from, to); });
}

int renameat(int olddirfd, const char* from, int newdirfd, const char* to)
{
    VORA_NEXT(renameat);
    return RenameCommon(olddirfd, from, newdirfd, to, 0, [&] { return real(olddirfd, from, newdirfd, to); });
}

int renameat2(int olddirfd, const char* from, int newdirfd, const char* to, unsigned flags)
{
    VORA_NEXT(renameat2);
    // Only RENAME_EXCHANGE changes what is noted. A call that fails, as RENAME_NOREPLACE does on
    // an existing target, notes nothing.
    return RenameCommon(olddirfd, from, newdirfd, to, flags, [&] { return real(olddirfd, from, newdirfd, to, flags); });
}

int unlink(const char* path)
{
    VORA_NEXT(unlink);
    return Remove(AT_FDCWD, path, "unlink", [&] { return real(path); });
}

int unlinkat(int dirfd, const char* path, int flags)
{
    VORA_NEXT(unlinkat);
    // AT_REMOVEDIR changes only the text; the name change is the same removal.
    return Remove(dirfd, path, (flags & AT_REMOVEDIR) ? "rmdir" : "unlink", [&] { return real(dirfd, path, flags); });
}

int rmdir(const char* path)
{
    VORA_NEXT(rmdir);
    return Remove(AT_FDCWD, path, "rmdir", [&] { return real(path); });
}

// remove unlinks or removes a folder inside the C library, out of reach of those two.
int remove(const char* path)
{
    VORA_NEXT(remove);
    return Remove(AT_FDCWD, path, "remove", [&] { return real(path); });
}

int mkdir(const char* path, mode_t mode)
{
    VORA_NEXT(mkdir);
    return Make(AT_FDCWD, path, "mkdir", [&] { return real(path, mode); });
}

int mkdirat(int dirfd, const char* path, mode_t mode)
{
    VORA_NEXT(mkdirat);
    return Make(dirfd, path, "mkdir", [&] { return real(dirfd, path, mode); });
}

// mkdtemp and mkstemp make their entries inside the C library: the result is recorded as what it is.
char* mkdtemp(char* pattern)
{
    VORA_NEXT(mkdtemp);
    if (!Recording_())
        return real(pattern);
    char* result = nullptr;
    // The real call fills in pattern in place. A null result maps to -1, so Make records nothing
    // on failure. Make's own return value is dropped.
    Make(AT_FDCWD, pattern, "mkdtemp", [&] {
        result = real(pattern);
        return result ? 0 : -1;
    });
    return result;
}

int mkstemp(char* pattern)
{
    VORA_NEXT(mkstemp);
    if (!Recording_())
        return real(pattern);
    int fd = -1;
    Make(AT_FDCWD, pattern, "mkstemp", [&] {
        fd = real(pattern);
        return fd >= 0 ? 0 : -1;
    });
    return fd;
}

int mkostemp(char* pattern, int flags)
{
    VORA_NEXT(mkostemp);
    if (!Recording_())
        return real(pattern, flags);
    int fd = -1;
    Make(AT_FDCWD, pattern, "mkstemp", [&] {
        fd = real(pattern, flags);
        return fd >= 0 ? 0 : -1;
    });
    return fd;
}

int link(const char* from, const char* to)
{
    VORA_NEXT(link);
    // The source path is not needed: the inode is found by stat'ing the new name afterwards.
    return LinkCommon(AT_FDCWD, to, "link", [&] { return real(from, to); });
}

int linkat(int olddirfd, const char* from, int newdirfd, const char* to, int flags)
{
    VORA_NEXT(linkat);
    // Whether AT_SYMLINK_FOLLOW links a link or its target, the stat of the new name sees
    // whichever was linked.
    return LinkCommon(newdirfd, to, "link", [&] { return real(olddirfd, from, newdirfd, to, flags); });
}

int symlink(const char* target, const char* path)
{
    VORA_NEXT(symlink);
    // Through Make, the new link's target is read by ReadAt and carried in its NewInode event.
    return Make(AT_FDCWD, path, "symlink", [&] { return real(target, path); });
}

int symlinkat(const char* target, int dirfd, const char* path)
{
    VORA_NEXT(symlinkat);
    return Make(dirfd, path, "symlink", [&] { return real(target, dirfd, path); });
}

} // extern "C"

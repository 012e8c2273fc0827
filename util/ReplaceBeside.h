#pragma once

#include "util/UniqueFd.h"

#include <functional>
#include <string>

namespace vora::util {

// The system calls that put written content on the device, in one place: every replace-beside writer takes its
// flushes and its rename from here, and so does an in-place commit of the security file. A test puts steps of its
// own in place to see their order or to make one fail; the default ones are the system's. Each returns 0 or an
// error number.
class DurableSteps
{
public:
    virtual ~DurableSteps() = default;
    // The content (and size) of the open file onto the device.
    virtual int SyncFile(int fd);
    // from over to (replace), or to only where nothing has that name (RenameNoReplace).
    virtual int Rename(const char* from, const char* to, bool replace);
    // The names in the open folder onto the device.
    virtual int SyncFolder(int fd);
    // Everything written on the file system that holds the open file or folder onto the device: one flush for a
    // whole batch of files, their names and their folders.
    virtual int SyncFileSystem(int fd);

    // The steps in use. Set puts steps in place for the whole process (null: the system's) and returns the previous
    // ones; only tests call it, before any writer runs.
    static DurableSteps& Current();
    static DurableSteps* Set(DurableSteps* steps);
};

// Writes a file so that its target changes only when the new content is complete. The content goes to a temporary
// file beside the target, in the same folder, and Commit renames it over the target; a writer destroyed without a
// successful Commit removes what it wrote, so a failed or cancelled write leaves the target as it was and no partial
// file under its name. Nothing is created through a link: the temporary is made exclusively and without following
// one.
//
// The file is made in one of three ways: Create opens it here (the writer holds the descriptor); CreateBy lets the
// caller make it exclusively at the name the writer chose (symlink); Reserve only frees the name for a producer that
// creates the file itself by path (the encryption engine).
//
// With Placement::BesideOnlyToReplace a target that does not exist yet is written into directly, created
// exclusively: only an overwrite then needs the temporary and the rename, and Discard removes the unfinished target.
// With Placement::NewTarget the caller knows the target to be new (a fresh number in the store): it is written into
// directly with no look at the name first, so the exclusive create is the one test, and a name that is taken fails
// it with EEXIST while what has the name stays. It takes Create or CreateBy: after Reserve the writer could not tell a
// file the producer made from one that was there.
//
// Functions return 0 or an error number. Used by one thread.
class ReplaceBesideWriter
{
public:
    // How the temporary is named.
    struct TemporaryName
    {
        // The target's name followed by suffix: for folders that are the program's own (the store), where a file
        // of that name is the leftover of an interrupted write; it is removed as what it is, a link as a link.
        static TemporaryName Suffix(std::string suffix) { return {std::move(suffix), false}; }
        // prefix and 16 hexadecimal digits: for folders that hold the user's files, where nothing is ever removed
        // and a name that is taken draws another.
        static TemporaryName Unique(std::string prefix) { return {std::move(prefix), true}; }

        std::string text;
        bool unique = false;
    };

    enum class Placement { Beside, BesideOnlyToReplace, NewTarget };

    struct CommitOptions
    {
        // Over an existing target; otherwise a target that appeared meanwhile fails the commit with EEXIST and the
        // written file stays for a retry.
        bool replace = true;
        // On disk before the call returns: the file before the rename, the folder after it (a move deletes its
        // source only once the copy survives a power cut).
        bool durable = false;
        // With durable: the content is on the device already (one flush of its file system for a batch), so only
        // the folder is synced.
        bool contentSynced = false;
        // With durable: the folder is left to the caller, who syncs it once after several renames into it
        // (SyncFolderOf): each file is on the device before its rename all the same.
        bool folderSyncedLater = false;
    };

    ReplaceBesideWriter(std::string target, TemporaryName name, Placement placement = Placement::Beside);
    ReplaceBesideWriter(const std::wstring& target, TemporaryName name, Placement placement = Placement::Beside);
    ~ReplaceBesideWriter();
    ReplaceBesideWriter(const ReplaceBesideWriter&) = delete;
    ReplaceBesideWriter& operator=(const ReplaceBesideWriter&) = delete;

    // Makes the file exclusively at a path it is given; returns 0 or an error number, EEXIST when the name is taken.
    using Creator = std::function<int(const std::string& path)>;

    // Creates the file that receives the content, write-only with the given mode (before the umask). A unique
    // temporary is locked (flock) while the descriptor is open.
    int Create(unsigned mode);
    // Has create make the file; a unique name that it finds taken draws another. Only a name that create succeeded
    // with becomes Path(): what it found there is never removed.
    int CreateBy(const Creator& create);
    // Frees the name that the content goes to, for a producer that creates it at Path().
    int Reserve();

    const std::string& Target() const { return m_target; }
    // Where the content goes: the temporary, or the target itself when it is written into directly.
    const std::string& Path() const { return m_path; }
    std::wstring WidePath() const;
    // The descriptor Create opened; -1 after Close or with Reserve.
    int Descriptor() const { return m_fd.Get(); }
    bool WritesIntoTarget() const { return m_intoTarget; }
    bool IsCommitted() const { return m_committed; }

    // Closes the descriptor (first flushing it to disk when durable), reporting a late write error.
    int Close(bool durable = false);
    // Closes the file and puts it in the target's place. After a failure the written file stays until Discard or
    // the destructor, except that once IsCommitted is true (only the durable folder flush failed) it is the target.
    int Commit(CommitOptions options);
    int Commit() { return Commit(CommitOptions {}); }
    // Removes what was written unless it was committed; also done by the destructor.
    void Discard();

private:
    // create is null for Reserve.
    int Prepare(const Creator* create);
    int PrepareSuffix(const Creator* create);
    int PrepareUnique(const Creator* create);

    std::string m_target;
    TemporaryName m_name;
    Placement m_placement;
    std::string m_path;
    UniqueFd m_fd;
    bool m_intoTarget = false;
    bool m_committed = false;
};

// Puts everything written on the file system that holds path (a file or a folder, not followed when a link) onto
// the device, through DurableSteps::SyncFileSystem. The one flush that must come before another copy of what was
// written is deleted (a move's sources, a written-back plain copy). Returns 0 or an error number.
int SyncFileSystemOf(const std::string& path);
int SyncFileSystemOf(const std::wstring& path);
// The same for the file system of an open file or folder: the one that holds what was written through it, also when
// the path it was opened by ends in a link to another file system.
int SyncFileSystemAt(int fd);

// Puts the names in the folder that holds path onto the device, through DurableSteps::SyncFolder: for a file that
// another layer replaced by a rename of its own (the settings). Returns 0 or an error number.
int SyncFolderOf(const std::string& path);

// Whether name is one that TemporaryName::Unique(prefix) draws.
bool IsUniqueTemporaryName(const std::string& name, const std::string& prefix);
// Removes from folder the temporaries of TemporaryName::Unique(prefix) that no running writer holds: those that a
// writer killed midway left behind. A writer that Create made holds a lock on its file until it is done; a file
// whose lock can be taken is stale. Links and anything but plain files are left alone. Returns 0 or the error that
// kept the folder from being listed.
int RemoveStaleTemporaries(const std::string& folder, const std::string& prefix);

// Renames from to to unless something, a dangling link included, has the name to (EEXIST). Returns 0 or an error
// number. A file system without a no-replace rename is looked at first, then renamed.
int RenameNoReplace(const char* from, const char* to);
int RenameNoReplace(const std::wstring& from, const std::wstring& to);

} // namespace vora::util

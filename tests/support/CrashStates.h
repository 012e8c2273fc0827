#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The crash model of the suite: what an operation did to the file systems below some root folders, recorded call by
// call, and the states those file systems may be left in when the stick is pulled (or the power fails) after any of
// those calls.
//
// The model is that of a weak file system such as FAT on a stick:
// - a file's data is on the device once the file was synced (fsync, fdatasync); until then the device may hold the
//   old data, the new data cut at half, zeroes where the file grew, or all of it; a 512-byte sector holds its old
//   or its new bytes, never a mix;
// - a name operation (create, rename, unlink, mkdir, rmdir, link, symlink) is on the device once every folder it
//   changed was synced after it; until then the pending ones may have landed in any combination;
// - syncfs puts everything of its file system on the device, sync everything of all of them.
// Files are tracked by inode, so a rename moves the file's data with it and a hard link shares it.
namespace vora::test::crash {

// A file, folder or link of the model; 0 is none.
using Inode = int;
enum class Kind : char { File, Folder, Link };

// One name of a folder pointing somewhere (target 0: the name is gone).
struct NameChange
{
    Inode folder = 0;
    std::string name;
    Inode target = 0;
};

struct Event
{
    enum class Type : char {
        NewInode, // inode of kind on fileSystem; a link's target in bytes
        Names, // changes, landing together (a rename)
        Write, // bytes at offset into inode
        Resize, // inode to offset bytes (zeroes when it grows)
        Content, // inode's content is now bytes (what a copy in the kernel made of it)
        SyncData, // inode's data onto the device
        SyncFolder, // the names in folder inode onto the device
        SyncFileSystem, // all of fileSystem onto the device (-1: every file system)
    };
    Type type = Type::NewInode;
    Inode inode = 0;
    Kind kind = Kind::File;
    int fileSystem = 0;
    std::vector<NameChange> changes;
    std::uint64_t offset = 0;
    std::string bytes;
    // The call as the program made it, for the messages.
    std::string call;
};

// A folder to watch: what lies below it, on the simulated file system fileSystem, is recorded. Label names it in
// the states (the folder a state is materialised in holds one folder per label).
struct Root
{
    std::string path;
    std::string label;
    int fileSystem = 0;
};

// What was found below the roots before the operation (all of it on the device) and what the operation did after.
struct Recording
{
    struct InodeInfo
    {
        Kind kind = Kind::File;
        int fileSystem = 0;
        std::string content; // a file's data or a link's target
    };
    std::vector<Root> roots;
    std::vector<Inode> rootInodes; // one per root
    std::vector<InodeInfo> inodes; // by inode; [0] unused
    std::vector<NameChange> names; // the tree as found
    std::vector<Event> events;
    // Calls below the roots that the recorder could not follow (a file it had not seen made); nonzero means the
    // model is incomplete, and the test fails.
    std::vector<std::string> untracked;
};

// Records the calls of this process below the roots (the system calls are replaced in the crash test programs
// only; see tests/crash/RecordedCalls.cpp). Start takes the snapshot first; Stop returns what was recorded. Calls of
// every thread are recorded, in the order they returned.
void StartRecording(const std::vector<Root>& roots);
Recording StopRecording();

// One state the device may be left in.
struct CrashState
{
    // After which call: "#12 rename .manifest.new .manifest" ("#0 before the operation").
    std::string point;
    // Which pending names landed and what became of unsynced data.
    std::string combination;
    // The last crash point: after the operation returned.
    bool final = false;
    // Each path below its root's label ("device/.Encrypted Data/.manifest"), with its kind and content (valid
    // while the state is).
    struct Entry
    {
        std::string path;
        Kind kind = Kind::File;
        std::string_view content;
    };
    std::vector<Entry> entries;
    // The contents that exist only in this state (cut or zeroed data).
    std::deque<std::string> owned;

    const Entry* Find(const std::string& path) const;
};

struct BuildCounts
{
    int points = 0;
    int states = 0; // distinct states handed to the check
    int repeated = 0; // states met again at a later point or in another combination, checked once
};

// Replays the recording and hands every distinct crash state to check, in a deterministic order. Returns the counts.
BuildCounts BuildCrashStates(const Recording& recording, const std::function<void(const CrashState&)>& check);

// Writes state below folder (which must exist and be empty): folder/<label>/..., but for the files named in
// leaveOut (read from the state itself). Returns false on a failed write.
bool Materialise(const CrashState& state, const std::string& folder, const std::vector<std::string>& leaveOut = {});

} // namespace vora::test::crash

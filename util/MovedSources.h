#pragma once

#include "util/Entries.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vora::util {

// What a move removes where it came from once its copies are on the disk: the files (and links, removed as links)
// that it copied, then the folders they were in, each only when it is left empty, a folder's subfolders before it.
// A file recorded with the look taken before it was copied is removed only while it is still that entry (the same
// identity, size and write time); one that changed or was put in its place since was never copied as it is now. So
// what arrived in a moved folder during the move stays, and so does every folder on its way.
class MovedSources
{
public:
    enum class Answer { Retry, Skip, Stop };
    // Asked about an entry that could not be removed, with the error number (ENOTEMPTY: a folder that still holds
    // something): try it again, go on with the others, or stop.
    using Question = std::function<Answer(const std::string& path, int error)>;
    enum class Result { AllRemoved, SomeStayed, Stopped };

    void AddFile(std::string path);
    void AddFile(std::string path, const EntryStatus& seen);
    void AddFolder(std::string path);
    // Records the tree at path as it is now, links not followed: its files and links with their looks, its folders.
    // Pipes, sockets and devices are not recorded, so they and their folders stay. Returns 0, or the error that kept
    // part of the tree from being seen; then nothing of it is recorded.
    int AddTree(const std::string& path);
    void Append(MovedSources other);
    // Leaves each recorded entry whose path kept() is true for where it is: a part of a moved folder that did not
    // arrive. The folders on its way stay too, as they are not left empty.
    void Keep(const std::function<bool(const std::string& path)>& kept);
    bool IsEmpty() const { return m_files.empty() && m_folders.empty(); }

    // Removes what was recorded; an entry that is already gone counts as removed.
    Result Remove(const Question& question) const;

private:
    struct File
    {
        std::string path;
        std::optional<EntryStatus> seen;
    };
    int AddTreeBelow(const std::string& path);

    std::vector<File> m_files;
    std::vector<std::string> m_folders;
};

} // namespace vora::util

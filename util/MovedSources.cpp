/*
 * Records what a move must delete at its source and later deletes it. Files are kept with an
 * optional look taken before copying, and folders are kept as plain paths, in two separate lists.
 * AddTree walks a tree depth first into a scratch instance and appends it only when the whole walk
 * succeeded. Keep takes entries off the lists so they stay on disk. Remove deletes the files
 * first, skipping any whose current look no longer matches, then the folders deepest path first,
 * asking the caller's Question through RemoveOne whenever a removal fails.
 */
#include "util/MovedSources.h"

#include <algorithm>
#include <cerrno>
#include <iterator>

#include <unistd.h>

namespace vora::util {

namespace {

// Stopped makes Remove return at once; Stayed only lowers the overall result to SomeStayed.
enum class Removal { Removed, Stayed, Stopped };

// One removal, asked about until it went or the question says otherwise.
Removal RemoveOne(const std::string& path, bool folder, const MovedSources::Question& question)
{
    // Loops only while the question answers Retry. ENOENT counts as success, so a path that
    // vanished meanwhile is not an error.
    for (;;) {
        // unlink on a link removes the link itself, not what it points to.
        const int rc = folder ? ::rmdir(path.c_str()) : ::unlink(path.c_str());
        if (rc == 0 || errno == ENOENT)
            return Removal::Removed;
        // EEXIST is how some file systems say that a folder is not empty.
        const int error = errno == EEXIST ? ENOTEMPTY : errno;
        // With no question set, every failure is skipped, so the entry stays and the others are
        // still tried.
        switch (question ? question(path, error) : MovedSources::Answer::Skip) {
        case MovedSources::Answer::Retry:
            continue;
        case MovedSources::Answer::Skip:
            return Removal::Stayed;
        case MovedSources::Answer::Stop:
            return Removal::Stopped;
        }
    }
}

} // namespace

void MovedSources::AddFile(std::string path)
{
    m_files.push_back({std::move(path), std::nullopt});
}

void MovedSources::AddFile(std::string path, const EntryStatus& seen)
{
    m_files.push_back({std::move(path), seen});
}

void MovedSources::AddFolder(std::string path)
{
    m_folders.push_back(std::move(path));
}

// Walks into a separate instance so that a partial walk never reaches this one; on error the
// scratch lists are simply dropped.
int MovedSources::AddTree(const std::string& path)
{
    MovedSources tree;
    const int error = tree.AddTreeBelow(path);
    if (error == 0)
        Append(std::move(tree));
    return error;
}

// Post-order: a folder is added after everything below it, and the first error from any entry ends
// the whole walk. A link is recorded as a file and never entered.
int MovedSources::AddTreeBelow(const std::string& path)
{
    const EntryStatus look = LookAtEntry(path.c_str());
    if (!look.Exists())
        return look.error != 0 ? look.error : ENOENT;
    if (look.kind == EntryKind::File || look.kind == EntryKind::Link)
        AddFile(path, look);
    if (look.kind != EntryKind::Folder)
        return 0;
    std::vector<std::string> names;
    if (const int error = ListEntryNames(path.c_str(), &names))
        return error;
    for (const std::string& name : names) {
        if (const int error = AddTreeBelow(path + '/' + name))
            return error;
    }
    AddFolder(path);
    return 0;
}

void MovedSources::Append(MovedSources other)
{
    m_files.insert(m_files.end(), std::make_move_iterator(other.m_files.begin()),
                   std::make_move_iterator(other.m_files.end()));
    m_folders.insert(m_folders.end(), std::make_move_iterator(other.m_folders.begin()),
                     std::make_move_iterator(other.m_folders.end()));
}

void MovedSources::Keep(const std::function<bool(const std::string& path)>& kept)
{
    std::erase_if(m_files, [&kept](const File& file) { return kept(file.path); });
    // Folders are plain strings, so kept is applied to them directly.
    std::erase_if(m_folders, kept);
}

MovedSources::Result MovedSources::Remove(const Question& question) const
{
    Result result = Result::AllRemoved;
    for (const File& file : m_files) {
        // Files added without a look, through the one-argument AddFile, are removed without any
        // check.
        if (file.seen) {
            const EntryStatus now = LookAtEntry(file.path.c_str());
            // Already gone counts as removed, as ENOENT does in RemoveOne.
            if (!now.Exists() && now.error == ENOENT)
                continue;
            // Changed since it was seen: it is left in place, which also keeps its folders
            // non-empty.
            if (!now.IsSameVersion(*file.seen)) {
                result = Result::SomeStayed;
                continue;
            }
        }
        const Removal removal = RemoveOne(file.path, false, question);
        if (removal == Removal::Stopped)
            return Result::Stopped;
        if (removal == Removal::Stayed)
            result = Result::SomeStayed;
    }
    // A folder's path is longer than its parent's: the longest go first, so each is empty when its turn comes if
    // everything in it went.
    std::vector<const std::string*> folders;
    // Pointers let the const member be sorted without copying; stable_sort keeps recorded order
    // among paths of equal length.
    for (const std::string& folder : m_folders)
        folders.push_back(&folder);
    std::stable_sort(folders.begin(), folders.end(),
                     [](const std::string* a, const std::string* b) { return a->size() > b->size(); });
    for (const std::string* folder : folders) {
        const Removal removal = RemoveOne(*folder, true, question);
        if (removal == Removal::Stopped)
            return Result::Stopped;
        if (removal == Removal::Stayed)
            result = Result::SomeStayed;
    }
    return result;
}

} // namespace vora::util

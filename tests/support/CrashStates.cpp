/*
 * Enumerates the states a file system could be left in if the recorded program crashed after each
 * of its calls. Builder replays the recording's events, keeping each inode's synced and current
 * bytes and the name changes not yet on the device because their folders have not been synced. At
 * each crash point, EmitPoint picks combinations of pending name changes that landed and of what
 * became of unsynced file data. Emit applies each combination to the synced name tree, walks it
 * from every root into a flat list of entries, hashes that list to drop repeats and hands each new
 * state to the check callback. Materialise writes a state's entries under a folder so the program
 * can be run on it.
 */
#include "CrashStates.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace vora::test::crash {

namespace {

using Key = std::pair<Inode, std::string>;
using Names = std::map<Key, Inode>;

// What became of a file's unsynced data.
enum class Data : char { Whole, Old, Half, Zeroed };

const char* DataText(Data data)
{
    switch (data) {
    case Data::Whole:
        return "as written";
    case Data::Old:
        return "missing (as last synced)";
    case Data::Half:
        return "cut at half";
    case Data::Zeroed:
        return "zeroed where the file grew";
    }
    // Reached only for a value outside the four enumerators.
    return "";
}

// synced is what the device holds and current what the program last wrote; dirty stays true from a
// data change until a data or file-system sync copies current into synced.
struct InodeState
{
    Kind kind = Kind::File;
    int fileSystem = 0;
    std::string synced;
    std::string current;
    bool dirty = false;
};

// The changes of one names event, held until every folder they touch has been synced, either by
// folder or through its whole file system.
struct Pending
{
    std::vector<NameChange> changes;
    std::set<Inode> waiting; // folders not synced since
    std::string call;
};

// A nonzero target sets the name and a zero target removes it; applied in order, a later change to
// the same key wins.
void Apply(Names& names, const std::vector<NameChange>& changes)
{
    for (const NameChange& change : changes) {
        const Key key {change.folder, change.name};
        if (change.target)
            names[key] = change.target;
        else
            names.erase(key);
    }
}

class Builder
{
public:
    Builder(const Recording& recording, const std::function<void(const CrashState&)>& check)
        : m_recording(recording)
        , m_check(check)
    {
        // Slot 0 is never filled here, and the later scans of m_inodes also start at 1.
        m_inodes.resize(recording.inodes.size());
        for (std::size_t i = 1; i < recording.inodes.size(); ++i) {
            m_inodes[i].kind = recording.inodes[i].kind;
            m_inodes[i].fileSystem = recording.inodes[i].fileSystem;
            m_inodes[i].synced = m_inodes[i].current = recording.inodes[i].content;
        }
        // The recording's starting names count as already on the device.
        Apply(m_synced, recording.names);
    }

    BuildCounts Run()
    {
        const auto& events = m_recording.events;
        for (std::size_t i = 0; i < events.size(); ++i) {
            Replay(events[i]);
            if (!IsCrashPoint(i))
                continue;
            // A point is final when only NewInode events follow it; those are never crash points
            // and change no name, so nothing later could be checked.
            const bool final = i + 1 == events.size()
                || std::all_of(events.begin() + static_cast<std::ptrdiff_t>(i) + 1, events.end(),
                               [](const Event& e) { return e.type == Event::Type::NewInode; });
            EmitPoint("#" + std::to_string(i + 1) + " " + events[i].call, final);
            if (final)
                break;
        }
        // Even an empty recording yields one final state, so the check always runs at least once.
        if (m_counts.points == 0)
            EmitPoint("#0 nothing recorded", true);
        return m_counts;
    }

private:
    void Grow(Inode inode)
    {
        // NewInode events can bring numbers past the table sized from the recording's starting
        // inodes.
        if (static_cast<std::size_t>(inode) >= m_inodes.size())
            m_inodes.resize(static_cast<std::size_t>(inode) + 1);
    }

    void Replay(const Event& e)
    {
        switch (e.type) {
        case Event::Type::NewInode:
            Grow(e.inode);
            m_inodes[e.inode] = InodeState {e.kind, e.fileSystem, e.bytes, e.bytes, false};
            break;
        case Event::Type::Names: {
            Pending pending {e.changes, {}, e.call};
            for (const NameChange& change : e.changes)
                pending.waiting.insert(change.folder);
            m_pending.push_back(std::move(pending));
            break;
        }
        case Event::Type::Write: {
            std::string& data = m_inodes[e.inode].current;
            // A write past the end pads with zero bytes first: a 4-byte file written with 3 bytes
            // at offset 6 becomes 9 bytes, with bytes 4 and 5 zero.
            if (data.size() < e.offset + e.bytes.size())
                data.resize(e.offset + e.bytes.size(), '\0');
            data.replace(e.offset, e.bytes.size(), e.bytes);
            m_inodes[e.inode].dirty = true;
            break;
        }
        case Event::Type::Resize:
            // For a Resize the offset is the new length.
            m_inodes[e.inode].current.resize(e.offset, '\0');
            m_inodes[e.inode].dirty = true;
            break;
        case Event::Type::Content:
            m_inodes[e.inode].current = e.bytes;
            m_inodes[e.inode].dirty = true;
            break;
        case Event::Type::SyncData:
            m_inodes[e.inode].synced = m_inodes[e.inode].current;
            m_inodes[e.inode].dirty = false;
            break;
        case Event::Type::SyncFolder:
            // The synced folder stops blocking every pending event that touched it; events left
            // waiting on nothing are settled.
            Settle([&](Pending& p) {
                p.waiting.erase(e.inode);
                return p.waiting.empty();
            });
            break;
        case Event::Type::SyncFileSystem:
            // A negative file-system number stands for all file systems.
            for (InodeState& inode : m_inodes)
                if (e.fileSystem < 0 || inode.fileSystem == e.fileSystem) {
                    inode.synced = inode.current;
                    inode.dirty = false;
                }
            Settle([&](Pending& p) {
                // A pending event settles only when every folder it waits on lies on the synced
                // file system.
                return e.fileSystem < 0 || std::all_of(p.waiting.begin(), p.waiting.end(), [&](Inode folder) {
                           return m_inodes[folder].fileSystem == e.fileSystem;
                       });
            });
            break;
        }
    }

    // Puts the pending name operations that are now on the device into the synced tree, in their order.
    template<typename Done> void Settle(Done done)
    {
        std::vector<Pending> still;
        // Events are applied in recorded order, so a later change to a name still wins over an
        // earlier one in m_synced.
        for (Pending& p : m_pending) {
            if (done(p))
                Apply(m_synced, p.changes);
            else
                still.push_back(std::move(p));
        }
        m_pending = std::move(still);
    }

    // Every call is a crash point but a write followed by more data for the same file: the cut and zeroed forms of
    // the last one stand for the states in between.
    bool IsCrashPoint(std::size_t i) const
    {
        const auto& events = m_recording.events;
        const Event& e = events[i];
        if (e.type == Event::Type::NewInode)
            return false;
        const bool data = e.type == Event::Type::Write || e.type == Event::Type::Resize;
        if (!data || i + 1 == events.size())
            return true;
        const Event& next = events[i + 1];
        // With Write A, Write A, Write B, the first write is not a crash point but the second is.
        return !((next.type == Event::Type::Write || next.type == Event::Type::Resize) && next.inode == e.inode);
    }

    void EmitPoint(const std::string& point, bool final)
    {
        ++m_counts.points;
        const std::size_t n = m_pending.size();
        // The combinations of pending name operations: none, all, every prefix, each alone, each left out.
        std::vector<std::pair<std::vector<bool>, std::string>> subsets;
        std::set<std::vector<bool>> seen;
        auto add = [&](std::vector<bool> subset, std::string text) {
            // Equal subsets are kept once, under the first text. With 3 pending events the rules
            // yield 8 distinct subsets, which is every subset; with 1 event they yield only all
            // and none.
            if (seen.insert(subset).second)
                subsets.emplace_back(std::move(subset), std::move(text));
        };
        add(std::vector<bool>(n, true), "all pending names landed");
        add(std::vector<bool>(n, false), "no pending name landed");
        for (std::size_t k = 1; k < n; ++k) {
            std::vector<bool> prefix(n, false);
            std::fill(prefix.begin(), prefix.begin() + static_cast<std::ptrdiff_t>(k), true);
            add(prefix, "the first " + std::to_string(k) + " of " + std::to_string(n) + " pending names landed");
        }
        for (std::size_t k = 0; k < n; ++k) {
            std::vector<bool> alone(n, false);
            alone[k] = true;
            add(alone, "only \"" + m_pending[k].call + "\" landed");
            std::vector<bool> without(n, true);
            without[k] = false;
            add(without, "all but \"" + m_pending[k].call + "\" landed");
        }
        // Only regular files have data that can be lost; folders and links are never damaged.
        std::vector<Inode> dirty;
        for (std::size_t i = 1; i < m_inodes.size(); ++i)
            if (m_inodes[i].dirty && m_inodes[i].kind == Kind::File)
                dirty.push_back(static_cast<Inode>(i));

        for (std::size_t s = 0; s < subsets.size(); ++s) {
            const auto& [subset, text] = subsets[s];
            Emit(point, final, subset, text, {}, Data::Whole, std::string());
            // What became of unsynced data is tried with all and with none of the names.
            if (s >= 2 || dirty.empty())
                continue;
            for (Data data : {Data::Old, Data::Half, Data::Zeroed})
                Emit(point, final, subset, text, dirty, data,
                     std::string("the unsynced data of every file ") + DataText(data));
            // Losing one file's data at a time is tried only with all names landed, and only when
            // more than one file is dirty.
            if (s == 0 && dirty.size() > 1)
                for (Inode inode : dirty)
                    Emit(point, final, subset, text, {inode}, Data::Old,
                         "the unsynced data of " + NameOf(inode) + " missing");
        }
    }

    // A name the inode has now, for the messages.
    std::string NameOf(Inode inode) const
    {
        // All pending changes are applied, and the first name in key order that points at the
        // inode is given; with no such name, the inode number is given instead.
        Names names = m_synced;
        for (const Pending& p : m_pending)
            Apply(names, p.changes);
        for (const auto& [key, target] : names)
            if (target == inode)
                return key.second;
        return "inode " + std::to_string(inode);
    }

    void Emit(const std::string& point, bool final, const std::vector<bool>& subset, const std::string& namesText,
              const std::vector<Inode>& damaged, Data data, const std::string& dataText)
    {
        // The chosen pending events are applied to the synced tree in their recorded order.
        Names names = m_synced;
        for (std::size_t k = 0; k < subset.size(); ++k)
            if (subset[k])
                Apply(names, m_pending[k].changes);
        CrashState state;
        state.point = point;
        state.final = final;
        state.combination
            = namesText + (dataText.empty() ? std::string("; unsynced data as written") : "; " + dataText);
        // roots and rootInodes are indexed in parallel; each root gets a fresh path set.
        for (std::size_t r = 0; r < m_recording.roots.size(); ++r) {
            std::set<Inode> path;
            Walk(names, m_recording.rootInodes[r], m_recording.roots[r].label, damaged, data, path, state);
        }
        std::size_t hash = 0;
        // The hash takes every entry's path, kind and content in walk order; states with equal
        // hashes count as repeats.
        for (const CrashState::Entry& entry : state.entries) {
            const std::size_t parts[] = {std::hash<std::string> {}(entry.path), static_cast<std::size_t>(entry.kind),
                                         std::hash<std::string_view> {}(entry.content)};
            for (std::size_t part : parts)
                hash = (hash ^ part) * 0x100000001b3ull + 0x9e3779b97f4a7c15ull;
        }
        // A repeated state at an ordinary point is skipped; at the final point it is checked once
        // more unless it already came up there.
        if (!m_states.insert(hash).second) {
            ++m_counts.repeated;
            // The final point's states are checked for what must be done, so they are never skipped.
            if (!final || !m_finalStates.insert(hash).second)
                return;
        } else if (final) {
            m_finalStates.insert(hash);
        }
        ++m_counts.states;
        m_check(state);
    }

    void Walk(const Names& names, Inode folder, const std::string& path, const std::vector<Inode>& damaged, Data data,
              std::set<Inode>& onPath, CrashState& out) const
    {
        out.entries.push_back({path, Kind::Folder, std::string_view()});
        // The folder's entry is listed before the cycle check, which stops a repeated descent into
        // it.
        if (!onPath.insert(folder).second)
            return;
        // Keys order by folder and then name, so the empty name finds this folder's first child
        // and the children follow in name order.
        for (auto it = names.lower_bound(Key {folder, std::string()}); it != names.end() && it->first.first == folder;
             ++it) {
            const Inode target = it->second;
            const InodeState& inode = m_inodes[target];
            const std::string child = path + "/" + it->first.second;
            if (inode.kind == Kind::Folder) {
                if (!onPath.count(target))
                    Walk(names, target, child, damaged, data, onPath, out);
                continue;
            }
            // content views strings held in m_inodes, which later replayed events change; each
            // state is passed to the check before Emit returns.
            std::string_view content = inode.current;
            if (inode.kind == Kind::File && inode.dirty && data != Data::Whole
                && std::find(damaged.begin(), damaged.end(), target) != damaged.end())
                content = data == Data::Old ? std::string_view(inode.synced)
                                            : std::string_view(out.owned.emplace_back(Unsynced(inode, data)));
            out.entries.push_back({child, inode.kind, content});
        }
        // Removed on the way out, so onPath holds only the chain of folders above the current one.
        onPath.erase(folder);
    }

    // What the device holds of a file whose last writes were not synced. A device writes whole sectors: each
    // sector of the file holds its old or its new bytes, never a mix. Cut: of the bytes that differ from what
    // was synced, the sectors of the first half landed. Zeroed: the size landed before the data, so what the file
    // grew by reads as zeroes, and the sectors it had keep their old bytes.
    static std::string Unsynced(const InodeState& inode, Data data)
    {
        constexpr std::size_t kSector = 512;
        const std::string& synced = inode.synced;
        const std::string& current = inode.current;
        std::size_t first = 0;
        const std::size_t common = std::min(synced.size(), current.size());
        while (first < common && synced[first] == current[first])
            ++first;
        std::size_t end = std::max(synced.size(), current.size());
        // Trailing equal bytes are trimmed only while end is within common, which holds only when
        // both versions have the same length.
        while (end > first && end <= common && synced[end - 1] == current[end - 1])
            --end;
        if (data == Data::Zeroed) {
            std::string result = current;
            for (std::size_t i = first; i < end && i < result.size(); ++i)
                result[i] = i < synced.size() ? synced[i] : '\0';
            return result;
        }
        // The cut is rounded down to a sector: in the same example, (4 + 1196 / 2) / 512 * 512 =
        // 512, so the result is "abcd" plus current bytes 4 to 511, 512 bytes long.
        const std::size_t middle = (first + (end - first) / 2) / kSector * kSector;
        std::string result = synced;
        if (result.size() < std::min(middle, current.size()))
            result.resize(std::min(middle, current.size()), '\0');
        for (std::size_t i = first; i < middle && i < current.size(); ++i)
            result[i] = current[i];
        // A file that shrank ends at its new length once the cut lies at or past that length.
        if (current.size() < synced.size() && middle >= current.size())
            result.resize(current.size());
        return result;
    }

    const Recording& m_recording;
    const std::function<void(const CrashState&)>& m_check;
    std::vector<InodeState> m_inodes;
    Names m_synced;
    std::vector<Pending> m_pending;
    std::unordered_set<std::size_t> m_states;
    std::unordered_set<std::size_t> m_finalStates;
    BuildCounts m_counts;
};

bool WriteAll(int fd, std::string_view data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        // An interrupted write is retried; any other error, or a write of zero bytes, fails.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

BuildCounts BuildCrashStates(const Recording& recording, const std::function<void(const CrashState&)>& check)
{
    // The check runs during the build, once for each state kept, and the returned counts say how
    // many points, states and repeats there were.
    return Builder(recording, check).Run();
}

const CrashState::Entry* CrashState::Find(const std::string& path) const
{
    // A linear scan returning the first entry with exactly that path.
    for (const Entry& entry : entries)
        if (entry.path == path)
            return &entry;
    return nullptr;
}

bool Materialise(const CrashState& state, const std::string& folder, const std::vector<std::string>& leaveOut)
{
    for (const CrashState::Entry& entry : state.entries) {
        // A folder left out does not leave out its contents, whose paths are longer and are tried
        // on their own.
        if (std::find(leaveOut.begin(), leaveOut.end(), entry.path) != leaveOut.end())
            continue;
        const std::string path = folder + "/" + entry.path;
        switch (entry.kind) {
        case Kind::Folder:
            // An existing folder is accepted, so the target folder may already hold a root.
            if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
                return false;
            break;
        case Kind::Link:
            if (::symlink(std::string(entry.content).c_str(), path.c_str()) != 0)
                return false;
            break;
        case Kind::File: {
            // O_EXCL makes a file that is already present a failure rather than overwriting it.
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0)
                return false;
            const bool written = WriteAll(fd, entry.content);
            if (::close(fd) != 0 || !written)
                return false;
            break;
        }
        }
    }
    return true;
}

} // namespace vora::test::crash

/*
 * Copies or moves one file, link or folder tree into a destination folder, asking the host what to
 * do after each error: Proceed retries the step, Skip gives up on it, Cancel stops everything.
 * Start checks the request, and Transfer dispatches on the entry's kind. For a move, TransferFile
 * first tries a rename and otherwise copies through CopyFileOnce, which writes a temporary beside
 * the target and commits it; CopyData moves the bytes. TransferDirectory creates the target folder
 * or merges into an existing one. During a move it collects sources copied across file systems in
 * m_pendingDeletes, so they are deleted after one flush. Helpers that return a Step leave their
 * message in m_error and m_errorPath for the caller's Fail.
 */
#include "filecopier/FileCopyEngine.h"

#include "util/FileSystem.h"
#include "util/Paths.h"
#include "util/ReplaceBeside.h"
#include "util/UniqueFd.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vora::vaultora {

namespace {

using vora::util::EntryKind;
using vora::util::EntryStatus;
using vora::util::ReplaceBesideWriter;
using vora::util::UniqueFd;

// Bytes per copy_file_range call: small enough for a prompt cancel and a moving progress bar, large enough that
// the calls cost nothing beside the copying.
constexpr size_t kRangeChunk = 8 * 1024 * 1024;
// The read/write path, for file systems that cannot copy in the kernel.
constexpr size_t kBufferSize = 1024 * 1024;

// Example: "a/" and "b" give "a/b"; "a" and "b" also give "a/b".
QByteArray Join(const QByteArray& folder, const QByteArray& name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// Example: "a/b/c" gives "a/b", "/x" gives "/", and "x" with no slash gives ".".
QByteArray ParentOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QString Decode(const QByteArray& path)
{
    return QFile::decodeName(path);
}

QString SystemText(int error)
{
    return QString::fromStdWString(util::ErrorCodeToText(error));
}

// The target folder holds the user's files: a temporary gets a name no other file has.
ReplaceBesideWriter WriterFor(const QByteArray& target)
{
    return ReplaceBesideWriter(target.toStdString(), ReplaceBesideWriter::TemporaryName::Unique(".vora-copy-"));
}

int RenameNoReplace(const QByteArray& from, const QByteArray& to)
{
    return util::RenameNoReplace(from.constData(), to.constData());
}

// readlink adds no terminator and silently truncates, so a result filling the whole buffer may be
// cut off. Example: for a 300-byte target, 256 bytes come back, the buffer grows to 512, and the
// next call returns 300, which fits.
bool ReadLink(const QByteArray& path, QByteArray& target)
{
    QByteArray buffer(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlink(path.constData(), buffer.data(), size_t(buffer.size()));
        if (n < 0)
            return false;
        if (n < buffer.size()) {
            target = buffer.left(n);
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The folder's names in a stable order; 0 or the error that kept it from being listed.
int ListEntries(const QByteArray& folder, std::vector<QByteArray>& names)
{
    // names is cleared even when listing fails, so the caller never works on an older list;
    // sorting gives byte order, the same on every run.
    std::vector<std::string> found;
    const int error = util::ListEntryNames(folder.constData(), &found);
    names.clear();
    if (error != 0)
        return error;
    for (const std::string& name : found)
        names.push_back(QByteArray::fromStdString(name));
    std::sort(names.begin(), names.end());
    return 0;
}

// Index 0 is the access time and 1 the write time, the order futimens and utimensat expect in
// their two-element array.
timespec TimesOf(const EntryStatus& st, int which)
{
    return which == 0 ? st.accessTime : st.writeTime;
}

// Relies on the declared order of Outcome, so the later enumerator of the two wins.
FileCopyEngine::Outcome Heavier(FileCopyEngine::Outcome a, FileCopyEngine::Outcome b)
{
    return std::max(a, b);
}

// Any declined answer other than Cancel, Skip included, counts as Failed.
FileCopyEngine::Outcome Declined(FileCopyEngine::Decision decision)
{
    return decision == FileCopyEngine::Decision::Cancel ? FileCopyEngine::Outcome::Cancelled
                                                        : FileCopyEngine::Outcome::Failed;
}

} // namespace

FileCopyEngine::FileCopyEngine(IHost& host)
    : m_host(host)
{
}

FileCopyEngine::Outcome FileCopyEngine::Copy(const QString& source, const QString& destinationFolder)
{
    return Start(source, destinationFolder, false);
}

FileCopyEngine::Outcome FileCopyEngine::Move(const QString& source, const QString& destinationFolder)
{
    return Start(source, destinationFolder, true);
}

// The format gets the decoded path as %1 and the system's text for the error as %2.
FileCopyEngine::Decision FileCopyEngine::Fail(const QString& format, const QByteArray& path, int error)
{
    return Fail(format.arg(Decode(path), SystemText(error)), path);
}

FileCopyEngine::Decision FileCopyEngine::Fail(const QString& message, const QByteArray& path)
{
    return m_host.AskError(Decode(path), message);
}

FileCopyEngine::Outcome FileCopyEngine::Start(const QString& sourcePath, const QString& destinationFolder, bool move)
{
    // Trailing slashes are dropped so that the last name can be taken. Example: "/data/photos/"
    // becomes "/data/photos", named "photos"; "/" stays "/" and gets an empty name, which is
    // refused below.
    QByteArray source = QFile::encodeName(sourcePath);
    while (source.size() > 1 && source.endsWith('/'))
        source.chop(1);
    const QByteArray name = source.mid(source.lastIndexOf('/') + 1);
    const QByteArray folder = QFile::encodeName(destinationFolder);
    if (name.isEmpty() || name == "." || name == ".." || folder.isEmpty()) {
        const Decision decision = Fail(tr("%1 cannot be copied to %2").arg(sourcePath, destinationFolder), source);
        return decision == Decision::Cancel ? Outcome::Cancelled : Outcome::Failed;
    }

    // A folder copied into itself would grow until the disk is full.
    while (util::EntryKindOf(source.constData()) == EntryKind::Folder) {
        const QString from = QFileInfo(Decode(source)).canonicalFilePath();
        const QString into = QFileInfo(destinationFolder).canonicalFilePath();
        if (from.isEmpty() || into.isEmpty() || !util::IsSameOrInside(into, from))
            break;
        const Decision decision = Fail(
            tr("The folder %1 cannot be copied into itself (%2)").arg(Decode(source), destinationFolder), source);
        if (decision != Decision::Proceed)
            return Declined(decision);
    }
    // The target is the destination folder joined with the source's own last name.
    return Transfer(source, Join(folder, name), move);
}

FileCopyEngine::Outcome FileCopyEngine::Transfer(const QByteArray& source, const QByteArray& target, bool move)
{
    for (;;) {
        if (m_host.IsCancelled())
            return Outcome::Cancelled;
        // A Proceed after an error repeats the lookup, so an entry fixed meanwhile is picked up.
        const EntryStatus st = util::LookAtEntry(source.constData());
        Decision decision;
        if (!st.Exists())
            decision = Fail(tr("Cannot read %1: %2"), source, st.error);
        else if (st.kind == EntryKind::Folder)
            return TransferDirectory(source, target, st, move);
        else if (st.kind == EntryKind::File || st.kind == EntryKind::Link)
            return TransferFile(source, target, st, move);
        else
            decision = Fail(tr("%1 is not a file, a folder or a link").arg(Decode(source)), source);
        if (decision != Decision::Proceed)
            return Declined(decision);
    }
}

FileCopyEngine::Outcome FileCopyEngine::TransferFile(const QByteArray& source, const QByteArray& target,
                                                     const EntryStatus& st, bool move)
{
    // Once the user has agreed to overwrite, later retries skip the existence check and its
    // question.
    bool replace = false;
    for (;;) {
        if (m_host.IsCancelled())
            return Outcome::Cancelled;
        if (!replace) {
            const EntryStatus existing = util::LookAtEntry(target.constData());
            if (existing.Exists()) {
                const bool folder = existing.kind == EntryKind::Folder;
                // The same identity means the target is the source reached by another path;
                // copying it onto itself is refused.
                if (existing.identity == st.identity || folder) {
                    const Decision decision = Fail(folder ? tr("%1 exists and is a folder").arg(Decode(target))
                                                          : tr("%1 is the source itself").arg(Decode(target)),
                                                   target);
                    if (decision != Decision::Proceed)
                        return Declined(decision);
                    continue;
                }
                const Decision decision = m_host.AskOverwrite(Decode(source), Decode(target));
                if (decision == Decision::Skip)
                    return Outcome::Skipped;
                if (decision == Decision::Cancel)
                    return Outcome::Cancelled;
                replace = true;
            } else if (existing.error != ENOENT) {
                const Decision decision = Fail(tr("Cannot read %1: %2"), target, existing.error);
                if (decision != Decision::Proceed)
                    return Declined(decision);
                continue;
            }
        }

        Step step = Step::CrossDevice;
        if (move) {
            // With replace set, a plain rename overwrites the target; otherwise RenameNoReplace
            // fails with EEXIST if the name was taken meanwhile.
            const int error = replace ? (::rename(source.constData(), target.constData()) == 0 ? 0 : errno)
                                      : RenameNoReplace(source, target);
            if (error == 0)
                return Outcome::Completed;
            // EXDEV leaves the step at CrossDevice, so the move falls through to a copy.
            if (error == EEXIST) {
                step = Step::Exists;
            } else if (error != EXDEV) {
                m_error = tr("Cannot move %1 to %2: %3").arg(Decode(source), Decode(target), SystemText(error));
                m_errorPath = source;
                step = Step::Failed;
            }
        }
        // Across file systems a move is a copy made durable before the source goes: on its own, or in a folder with
        // the folder's other files at its end.
        const bool deferred = move && m_pendingDeletes != nullptr;
        if (step == Step::CrossDevice)
            step = CopyFileOnce(source, target, st, replace, move && !deferred);
        switch (step) {
        case Step::Done:
            if (deferred) {
                m_pendingDeletes->push_back(source);
                return Outcome::Completed;
            }
            // A copied file whose source cannot be deleted counts as a failed move, although the
            // copy stays.
            return move ? (RemoveSource(source, false) == Step::Done ? Outcome::Completed : Outcome::Failed)
                        : Outcome::Completed;
        case Step::Cancelled:
            return Outcome::Cancelled;
        case Step::Exists:
            replace = false; // it appeared meanwhile: ask about it
            continue;
        case Step::Failed:
        case Step::CrossDevice: {
            // m_error and m_errorPath were set by whichever step failed.
            const Decision decision = Fail(m_error, m_errorPath);
            if (decision != Decision::Proceed)
                return Declined(decision);
            continue;
        }
        }
    }
}

FileCopyEngine::Step FileCopyEngine::RemoveSource(const QByteArray& source, bool directory)
{
    util::MovedSources moved;
    if (directory)
        moved.AddFolder(source.toStdString());
    else
        moved.AddFile(source.toStdString());
    // Maps the outcome back to a Step, so Skipped and Failed both become Failed.
    switch (RemoveMoved(moved)) {
    case Outcome::Completed:
        return Step::Done;
    case Outcome::Cancelled:
        return Step::Cancelled;
    default:
        return Step::Failed;
    }
}

FileCopyEngine::Outcome FileCopyEngine::RemoveMoved(const util::MovedSources& moved)
{
    // Proceed asks MovedSources to retry that deletion, Skip leaves the path in place, and Cancel
    // stops.
    const auto ask = [this](const std::string& path, int error) {
        switch (Fail(tr("Cannot delete %1: %2"), QByteArray::fromStdString(path), error)) {
        case Decision::Proceed:
            return util::MovedSources::Answer::Retry;
        case Decision::Skip:
            return util::MovedSources::Answer::Skip;
        case Decision::Cancel:
            break;
        }
        return util::MovedSources::Answer::Stop;
    };
    switch (moved.Remove(ask)) {
    case util::MovedSources::Result::AllRemoved:
        return Outcome::Completed;
    case util::MovedSources::Result::SomeStayed:
        return Outcome::Failed;
    case util::MovedSources::Result::Stopped:
        break;
    }
    return Outcome::Cancelled;
}

FileCopyEngine::Outcome FileCopyEngine::RemoveCopiedSources(const QByteArray& target, std::vector<QByteArray>& sources)
{
    for (;;) {
        // One flush of the target's file system carries the copies' data, their names and the folder.
        const int error = util::SyncFileSystemOf(target.toStdString());
        if (error == 0)
            break;
        // Not known to be on the disk: every source stays.
        const Decision decision = Fail(tr("Cannot write in the folder %1: %2"), target, error);
        if (decision != Decision::Proceed)
            return Declined(decision);
    }
    util::MovedSources moved;
    for (const QByteArray& source : sources)
        moved.AddFile(source.toStdString());
    return RemoveMoved(moved);
}

FileCopyEngine::Step FileCopyEngine::CopyFileOnce(const QByteArray& source, const QByteArray& target,
                                                  const EntryStatus& st, bool replace, bool durable)
{
    const QByteArray folder = ParentOf(target);
    // Records the message for TransferFile to show, then reports Failed.
    const auto failed = [this](const QString& format, const QByteArray& path, int error) {
        m_error = format.arg(Decode(path), SystemText(error));
        m_errorPath = path;
        return Step::Failed;
    };
    const timespec times[2] = {TimesOf(st, 0), TimesOf(st, 1)};
    // The writer creates a temporary beside the target, and only Commit gives it the target's
    // name.
    ReplaceBesideWriter writer = WriterFor(target);

    if (st.kind == EntryKind::Link) {
        QByteArray link;
        if (!ReadLink(source, link))
            return failed(tr("Cannot read %1: %2"), source, errno);
        // A link has no data, so progress is reported as zero of zero.
        m_host.Progress(source, target, 0, 0);
        // symlink creates its name exclusively.
        const int error = writer.CreateBy(
            [&link](const std::string& path) { return ::symlink(link.constData(), path.c_str()) == 0 ? 0 : errno; });
        if (error != 0)
            return failed(tr("Cannot write in the folder %1: %2"), folder, error);
        // A link's own times; not every file system keeps them, which loses nothing of the user's data.
        ::utimensat(AT_FDCWD, writer.Path().c_str(), times, AT_SYMLINK_NOFOLLOW);
        return Committed(writer.Commit({.replace = replace, .durable = durable}), writer.IsCommitted(), target);
    }

    UniqueFd in;
    // A pipe or device node is no file to copy: an invalid source.
    if (const int error = util::OpenFile(source.constData(), O_RDONLY, &in))
        return failed(tr("Cannot read %1: %2"), source, error == util::kNotRegularFileError ? EINVAL : error);
    // Size and permissions come from the opened descriptor, which is what will actually be read.
    const EntryStatus opened = util::LookAtOpenFile(in.Get());
    if (!opened.Exists())
        return failed(tr("Cannot read %1: %2"), source, opened.error);

    // The temporary is created private with 0600 and gets the source's permissions only after its
    // data is in.
    if (const int error = writer.Create(0600))
        return failed(tr("Cannot write in the folder %1: %2"), folder, error);
    const int out = writer.Descriptor();
    const Step step = CopyData(in.Get(), out, source, target, qint64(opened.size));
    if (step != Step::Done)
        return step;
    // & 0777 keeps only the read, write and execute bits, dropping setuid, setgid and sticky.
    if (::fchmod(out, opened.permissions & 0777) != 0 || ::futimens(out, times) != 0)
        return failed(tr("Cannot set the permissions and times of %1: %2"), target, errno);
    if (const int error = writer.Close(durable))
        return failed(tr("Cannot write %1: %2"), target, error);
    return Committed(writer.Commit({.replace = replace, .durable = durable}), writer.IsCommitted(), target);
}

// renamed with an error means the new name exists but its folder was not flushed. EEXIST before
// any rename means the target appeared, which the caller turns into a question.
FileCopyEngine::Step FileCopyEngine::Committed(int error, bool renamed, const QByteArray& target)
{
    if (error == 0)
        return Step::Done;
    if (!renamed && error == EEXIST)
        return Step::Exists;
    // Renamed, but the folder could not be flushed: the new name may not survive a power cut.
    const QByteArray& path = renamed ? ParentOf(target) : target;
    m_error = (renamed ? tr("Cannot write in the folder %1: %2") : tr("Cannot write %1: %2"))
                  .arg(Decode(path), SystemText(error));
    m_errorPath = path;
    return Step::Failed;
}

FileCopyEngine::Step FileCopyEngine::CopyData(int in, int out, const QByteArray& source, const QByteArray& target,
                                              qint64 total)
{
    qint64 done = 0;
    bool inKernel = true;
    // total is used for progress only; the copy runs to the end of the file, so a file that grows
    // or shrinks is copied as it is read.
    m_host.Progress(source, target, 0, total);
    for (;;) {
        if (m_host.IsCancelled())
            return Step::Cancelled;
        ssize_t n;
        if (inKernel) {
            // Null offsets make copy_file_range advance both descriptors' own offsets, so the
            // read/write fallback goes on from wherever the kernel copy stopped.
            n = ::copy_file_range(in, nullptr, out, nullptr, kRangeChunk, 0);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                // This pair of files cannot be copied in the kernel; nothing was copied by the failed call.
                if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EPERM
                    || errno == EBADF) {
                    inKernel = false;
                    continue;
                }
                m_error = tr("Cannot copy %1 to %2: %3").arg(Decode(source), Decode(target), SystemText(errno));
                m_errorPath = target;
                return Step::Failed;
            }
        } else {
            // The buffer is allocated on first need and then reused for every later file.
            if (m_buffer.empty())
                m_buffer.resize(kBufferSize);
            n = ::read(in, m_buffer.data(), m_buffer.size());
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                m_error = tr("Cannot read %1: %2").arg(Decode(source), SystemText(errno));
                m_errorPath = source;
                return Step::Failed;
            }
            // write may take fewer bytes than offered, so the loop goes on until all n bytes are
            // out.
            for (ssize_t written = 0; written < n;) {
                const ssize_t w = ::write(out, m_buffer.data() + written, size_t(n - written));
                if (w < 0) {
                    if (errno == EINTR)
                        continue;
                    m_error = tr("Cannot write %1: %2").arg(Decode(target), SystemText(errno));
                    m_errorPath = target;
                    return Step::Failed;
                }
                written += w;
            }
        }
        // Zero bytes from either path means end of file.
        if (n == 0)
            return Step::Done;
        done += n;
        m_host.Progress(source, target, done, total);
    }
}

FileCopyEngine::Outcome FileCopyEngine::TransferDirectory(const QByteArray& source, const QByteArray& target,
                                                          const EntryStatus& st, bool move)
{
    // A move first tries to rename the whole folder at once.
    if (move) {
        for (;;) {
            const int error = RenameNoReplace(source, target);
            if (error == 0)
                return Outcome::Completed;
            // Across file systems, or into an existing folder: entry by entry.
            if (error == EXDEV || error == EEXIST || error == ENOTEMPTY)
                break;
            const Decision decision
                = Fail(tr("Cannot move %1 to %2: %3").arg(Decode(source), Decode(target), SystemText(error)), source);
            if (decision != Decision::Proceed)
                return Declined(decision);
        }
    }

    // A folder we create gets the source's permissions and times at the end (its entries change its time);
    // an existing one is merged into and left as it is.
    bool created = false;
    for (;;) {
        if (m_host.IsCancelled())
            return Outcome::Cancelled;
        Decision decision;
        // The folder is created private with 0700 and gets the source's permissions at the end.
        if (::mkdir(target.constData(), 0700) == 0) {
            created = true;
            break;
        }
        const int error = errno;
        const EntryStatus existing = error == EEXIST ? util::LookAtEntry(target.constData()) : EntryStatus {};
        if (error != EEXIST) {
            decision = Fail(tr("Cannot create the folder %1: %2"), target, error);
        } else if (!existing.Exists()) {
            decision = Fail(tr("Cannot read %1: %2"), target, existing.error);
        } else if (existing.kind != EntryKind::Folder) {
            decision = Fail(tr("%1 exists and is not a folder").arg(Decode(target)), target);
        } else if (existing.identity == st.identity) {
            decision = Fail(tr("%1 is the source itself").arg(Decode(target)), target);
        } else {
            // An existing folder that is not the source is merged into; created stays false, so
            // its permissions and times are left alone.
            break;
        }
        if (decision != Decision::Proceed)
            return Declined(decision);
    }

    Outcome worst = Outcome::Completed;
    std::vector<QByteArray> names;
    for (;;) {
        const int error = ListEntries(source, names);
        if (error == 0)
            break;
        const Decision decision = Fail(tr("Cannot read the folder %1: %2"), source, error);
        // A declined listing records its outcome and copies no entries; the incomplete outcome
        // also keeps a move from deleting the source.
        if (decision != Decision::Proceed) {
            worst = Declined(decision);
            names.clear();
            break;
        }
    }
    std::vector<QByteArray> copied;
    // Each folder collects its own deferred deletes, and the caller's list is restored after the
    // loop. Files of a subfolder are therefore removed at that subfolder's end.
    std::vector<QByteArray>* const outer = m_pendingDeletes;
    m_pendingDeletes = move ? &copied : nullptr;
    for (const QByteArray& name : names) {
        if (m_host.IsCancelled()) {
            worst = Outcome::Cancelled;
            break;
        }
        worst = Heavier(worst, Transfer(Join(source, name), Join(target, name), move));
        // Skipped or failed entries do not stop the loop; only a cancel does.
        if (worst == Outcome::Cancelled)
            break;
    }
    m_pendingDeletes = outer;
    // Also after a cancel: what was copied goes from the source, as it went file by file.
    if (!copied.empty()) {
        const Outcome removed = RemoveCopiedSources(target, copied);
        // A cancel stays the outcome even if the removal went worse.
        worst = worst == Outcome::Cancelled ? worst : Heavier(worst, removed);
    }

    // Permissions and times are set after the entries, whose creation changes the folder's write
    // time.
    if (created) {
        const timespec times[2] = {TimesOf(st, 0), TimesOf(st, 1)};
        if (::chmod(target.constData(), st.permissions & 0777) != 0
            || ::utimensat(AT_FDCWD, target.constData(), times, AT_SYMLINK_NOFOLLOW) != 0) {
            worst = Heavier(worst, Outcome::Failed);
        }
    }
    // The source folder is removed only when every entry completed.
    if (move && worst == Outcome::Completed) {
        const Step step = RemoveSource(source, true);
        if (step != Step::Done)
            return step == Step::Cancelled ? Outcome::Cancelled : Outcome::Failed;
    }
    return worst;
}

} // namespace vora::vaultora

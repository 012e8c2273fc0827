#include "filecopier/FileCopyEngine.h"

#include "util/UniqueFd.h"

#include <QFile>
#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vora::vaultora {

namespace {

using vora::util::UniqueFd;

// Bytes per copy_file_range call: small enough for a prompt cancel and a moving progress bar, large enough that
// the calls cost nothing beside the copying.
constexpr size_t kRangeChunk = 8 * 1024 * 1024;
// The read/write path, for file systems that cannot copy in the kernel.
constexpr size_t kBufferSize = 1024 * 1024;

QByteArray Join(const QByteArray& folder, const QByteArray& name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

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
    return QString::fromLocal8Bit(std::strerror(error));
}

// A name in the target folder that no other file has: created with O_EXCL by the caller, retried on a clash.
// Of fixed length, so that a target name at the length limit still gets a temporary.
QByteArray TemporaryName(const QByteArray& folder)
{
    return Join(folder, ".vora-copy-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16));
}

int RenameNoReplace(const char* from, const char* to)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL)
        return -1;
    // A file system without RENAME_NOREPLACE: look first, then rename.
    struct stat st;
    if (::lstat(to, &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from, to);
}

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

bool ListEntries(const QByteArray& folder, std::vector<QByteArray>& names)
{
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return false;
    names.clear();
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
        errno = 0;
    }
    const int error = errno;
    ::closedir(dir);
    errno = error;
    std::sort(names.begin(), names.end());
    return error == 0;
}

// Removes a temporary file unless it was renamed to its final name.
class TemporaryGuard
{
public:
    explicit TemporaryGuard(const QByteArray& path)
        : m_path(path)
    {
    }
    ~TemporaryGuard()
    {
        if (!m_path.isEmpty()) {
            const int saved = errno;
            ::unlink(m_path.constData());
            errno = saved;
        }
    }
    TemporaryGuard(const TemporaryGuard&) = delete;
    TemporaryGuard& operator=(const TemporaryGuard&) = delete;
    void Release() { m_path.clear(); }

private:
    QByteArray m_path;
};

FileCopyEngine::Outcome Heavier(FileCopyEngine::Outcome a, FileCopyEngine::Outcome b)
{
    return std::max(a, b);
}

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
    struct stat st;
    for (;;) {
        if (::lstat(source.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            break; // Transfer reports a missing source
        char* realSource = ::realpath(source.constData(), nullptr);
        char* realFolder = ::realpath(folder.constData(), nullptr);
        const QByteArray from = realSource ? QByteArray(realSource) : QByteArray();
        const QByteArray into = realFolder ? QByteArray(realFolder) + '/' : QByteArray();
        std::free(realSource);
        std::free(realFolder);
        if (from.isEmpty() || !into.startsWith(from + '/'))
            break;
        const Decision decision = Fail(
            tr("The folder %1 cannot be copied into itself (%2)").arg(Decode(source), destinationFolder), source);
        if (decision != Decision::Proceed)
            return Declined(decision);
    }
    return Transfer(source, Join(folder, name), move);
}

FileCopyEngine::Outcome FileCopyEngine::Transfer(const QByteArray& source, const QByteArray& target, bool move)
{
    for (;;) {
        if (m_host.IsCancelled())
            return Outcome::Cancelled;
        struct stat st;
        Decision decision;
        if (::lstat(source.constData(), &st) != 0)
            decision = Fail(tr("Cannot read %1: %2"), source, errno);
        else if (S_ISDIR(st.st_mode))
            return TransferDirectory(source, target, st, move);
        else if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))
            return TransferFile(source, target, st, move);
        else
            decision = Fail(tr("%1 is not a file, a folder or a link").arg(Decode(source)), source);
        if (decision != Decision::Proceed)
            return Declined(decision);
    }
}

FileCopyEngine::Outcome FileCopyEngine::TransferFile(const QByteArray& source, const QByteArray& target,
                                                     const struct stat& st, bool move)
{
    bool replace = false;
    for (;;) {
        if (m_host.IsCancelled())
            return Outcome::Cancelled;
        if (!replace) {
            struct stat existing;
            if (::lstat(target.constData(), &existing) == 0) {
                if ((existing.st_dev == st.st_dev && existing.st_ino == st.st_ino) || S_ISDIR(existing.st_mode)) {
                    const Decision decision
                        = Fail(S_ISDIR(existing.st_mode) ? tr("%1 exists and is a folder").arg(Decode(target))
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
            } else if (errno != ENOENT) {
                const Decision decision = Fail(tr("Cannot read %1: %2"), target, errno);
                if (decision != Decision::Proceed)
                    return Declined(decision);
                continue;
            }
        }

        Step step = Step::CrossDevice;
        if (move) {
            const int rc = replace ? ::rename(source.constData(), target.constData())
                                   : RenameNoReplace(source.constData(), target.constData());
            if (rc == 0)
                return Outcome::Completed;
            if (errno == EEXIST) {
                step = Step::Exists;
            } else if (errno != EXDEV) {
                m_error = tr("Cannot move %1 to %2: %3").arg(Decode(source), Decode(target), SystemText(errno));
                m_errorPath = source;
                step = Step::Failed;
            }
        }
        // Across file systems a move is a copy made durable before the source goes.
        if (step == Step::CrossDevice)
            step = CopyFileOnce(source, target, st, replace, move);
        switch (step) {
        case Step::Done:
            return move ? (RemoveSource(source, false) == Step::Done ? Outcome::Completed : Outcome::Failed)
                        : Outcome::Completed;
        case Step::Cancelled:
            return Outcome::Cancelled;
        case Step::Exists:
            replace = false; // it appeared meanwhile: ask about it
            continue;
        case Step::Failed:
        case Step::CrossDevice: {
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
    for (;;) {
        const int rc = directory ? ::rmdir(source.constData()) : ::unlink(source.constData());
        if (rc == 0 || errno == ENOENT)
            return Step::Done;
        const Decision decision = Fail(tr("Cannot delete %1: %2"), source, errno);
        if (decision == Decision::Cancel)
            return Step::Cancelled;
        if (decision == Decision::Skip)
            return Step::Failed;
    }
}

FileCopyEngine::Step FileCopyEngine::CopyFileOnce(const QByteArray& source, const QByteArray& target,
                                                  const struct stat& st, bool replace, bool durable)
{
    const QByteArray folder = ParentOf(target);
    const auto failed = [this](const QString& format, const QByteArray& path) {
        m_error = format.arg(Decode(path), SystemText(errno));
        m_errorPath = path;
        return Step::Failed;
    };
    const timespec times[2] = {st.st_atim, st.st_mtim};

    if (S_ISLNK(st.st_mode)) {
        QByteArray link;
        if (!ReadLink(source, link))
            return failed(tr("Cannot read %1: %2"), source);
        m_host.Progress(source, target, 0, 0);
        QByteArray temporary;
        int rc;
        do {
            temporary = TemporaryName(folder);
            rc = ::symlink(link.constData(), temporary.constData());
        } while (rc != 0 && errno == EEXIST);
        if (rc != 0)
            return failed(tr("Cannot write in the folder %1: %2"), folder);
        TemporaryGuard guard(temporary);
        // A link's own times; not every file system keeps them, which loses nothing of the user's data.
        ::utimensat(AT_FDCWD, temporary.constData(), times, AT_SYMLINK_NOFOLLOW);
        const Step step = CommitTemporary(temporary, target, replace, durable);
        if (step == Step::Done)
            guard.Release();
        return step;
    }

    UniqueFd in(::open(source.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!in)
        return failed(tr("Cannot read %1: %2"), source);
    struct stat opened;
    if (::fstat(in.Get(), &opened) != 0)
        return failed(tr("Cannot read %1: %2"), source);
    if (!S_ISREG(opened.st_mode)) {
        errno = EINVAL;
        return failed(tr("Cannot read %1: %2"), source);
    }

    QByteArray temporary;
    UniqueFd out;
    do {
        temporary = TemporaryName(folder);
        out.Reset(::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    } while (!out && errno == EEXIST);
    if (!out)
        return failed(tr("Cannot write in the folder %1: %2"), folder);
    TemporaryGuard guard(temporary);

    Step step = CopyData(in.Get(), out.Get(), source, target, opened.st_size);
    if (step != Step::Done)
        return step;
    if (::fchmod(out.Get(), opened.st_mode & 0777) != 0 || ::futimens(out.Get(), times) != 0)
        return failed(tr("Cannot set the permissions and times of %1: %2"), target);
    if (durable && ::fsync(out.Get()) != 0)
        return failed(tr("Cannot write %1: %2"), target);
    if (!out.Close())
        return failed(tr("Cannot write %1: %2"), target);
    step = CommitTemporary(temporary, target, replace, durable);
    if (step == Step::Done)
        guard.Release();
    return step;
}

FileCopyEngine::Step FileCopyEngine::CommitTemporary(const QByteArray& temporary, const QByteArray& target,
                                                     bool replace, bool durable)
{
    const int rc = replace ? ::rename(temporary.constData(), target.constData())
                           : RenameNoReplace(temporary.constData(), target.constData());
    if (rc != 0) {
        if (errno == EEXIST)
            return Step::Exists;
        m_error = tr("Cannot write %1: %2").arg(Decode(target), SystemText(errno));
        m_errorPath = target;
        return Step::Failed;
    }
    if (durable) {
        // The new name must survive a power cut before a move deletes the source.
        const QByteArray folder = ParentOf(target);
        UniqueFd dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!dir || ::fsync(dir.Get()) != 0) {
            m_error = tr("Cannot write in the folder %1: %2").arg(Decode(folder), SystemText(errno));
            m_errorPath = folder;
            return Step::Failed;
        }
    }
    return Step::Done;
}

FileCopyEngine::Step FileCopyEngine::CopyData(int in, int out, const QByteArray& source, const QByteArray& target,
                                              qint64 total)
{
    qint64 done = 0;
    bool inKernel = true;
    m_host.Progress(source, target, 0, total);
    for (;;) {
        if (m_host.IsCancelled())
            return Step::Cancelled;
        ssize_t n;
        if (inKernel) {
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
        if (n == 0)
            return Step::Done;
        done += n;
        m_host.Progress(source, target, done, total);
    }
}

FileCopyEngine::Outcome FileCopyEngine::TransferDirectory(const QByteArray& source, const QByteArray& target,
                                                          const struct stat& st, bool move)
{
    if (move) {
        for (;;) {
            if (RenameNoReplace(source.constData(), target.constData()) == 0)
                return Outcome::Completed;
            // Across file systems, or into an existing folder: entry by entry.
            if (errno == EXDEV || errno == EEXIST || errno == ENOTEMPTY)
                break;
            const Decision decision
                = Fail(tr("Cannot move %1 to %2: %3").arg(Decode(source), Decode(target), SystemText(errno)), source);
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
        struct stat existing;
        if (::mkdir(target.constData(), 0700) == 0) {
            created = true;
            break;
        } else if (errno != EEXIST) {
            decision = Fail(tr("Cannot create the folder %1: %2"), target, errno);
        } else if (::lstat(target.constData(), &existing) != 0) {
            decision = Fail(tr("Cannot read %1: %2"), target, errno);
        } else if (!S_ISDIR(existing.st_mode)) {
            decision = Fail(tr("%1 exists and is not a folder").arg(Decode(target)), target);
        } else if (existing.st_dev == st.st_dev && existing.st_ino == st.st_ino) {
            decision = Fail(tr("%1 is the source itself").arg(Decode(target)), target);
        } else {
            break;
        }
        if (decision != Decision::Proceed)
            return Declined(decision);
    }

    Outcome worst = Outcome::Completed;
    std::vector<QByteArray> names;
    for (;;) {
        if (ListEntries(source, names))
            break;
        const Decision decision = Fail(tr("Cannot read the folder %1: %2"), source, errno);
        if (decision != Decision::Proceed) {
            worst = Declined(decision);
            names.clear();
            break;
        }
    }
    for (const QByteArray& name : names) {
        if (m_host.IsCancelled()) {
            worst = Outcome::Cancelled;
            break;
        }
        worst = Heavier(worst, Transfer(Join(source, name), Join(target, name), move));
        if (worst == Outcome::Cancelled)
            break;
    }

    if (created) {
        const timespec times[2] = {st.st_atim, st.st_mtim};
        if (::chmod(target.constData(), st.st_mode & 0777) != 0
            || ::utimensat(AT_FDCWD, target.constData(), times, AT_SYMLINK_NOFOLLOW) != 0) {
            worst = Heavier(worst, Outcome::Failed);
        }
    }
    if (move && worst == Outcome::Completed) {
        const Step step = RemoveSource(source, true);
        if (step != Step::Done)
            return step == Step::Cancelled ? Outcome::Cancelled : Outcome::Failed;
    }
    return worst;
}

} // namespace vora::vaultora

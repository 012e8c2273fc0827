#pragma once

#include "util/ReplaceBeside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <functional>
#include <string>
#include <utility>

#include <unistd.h>

namespace vora::test {

// Durable steps that note each step they take, in order, and fail the ones a test names; the others are the
// system's. In place from construction to destruction.
class RecordingSteps : public util::DurableSteps
{
public:
    RecordingSteps()
        : m_previous(util::DurableSteps::Set(this))
    {
    }
    ~RecordingSteps() override { util::DurableSteps::Set(m_previous); }
    RecordingSteps(const RecordingSteps&) = delete;
    RecordingSteps& operator=(const RecordingSteps&) = delete;

    // The steps taken, by the names of what they act on: "sync <file>", "rename <from> <to>", "sync folder
    // <folder>", "sync file system <file or folder>".
    QStringList steps;
    // A step whose text begins with this fails with failure, without being done.
    QString failing;
    int failure = EIO;
    // Runs as each step is about to be taken, on the thread that takes it: a test looks there at what exists at
    // that moment (a source that must not be deleted yet).
    std::function<void(const QString& step)> onStep;

    int SyncFile(int fd) override
    {
        return Take(QStringLiteral("sync ") + NameOf(fd), [&] { return DurableSteps::SyncFile(fd); });
    }

    int Rename(const char* from, const char* to, bool replace) override
    {
        const QString step = QStringLiteral("rename %1 %2").arg(BaseName(from), BaseName(to));
        return Take(step, [&] { return DurableSteps::Rename(from, to, replace); });
    }

    int SyncFolder(int fd) override
    {
        return Take(QStringLiteral("sync folder ") + NameOf(fd), [&] { return DurableSteps::SyncFolder(fd); });
    }

    int SyncFileSystem(int fd) override
    {
        return Take(QStringLiteral("sync file system ") + NameOf(fd), [&] { return DurableSteps::SyncFileSystem(fd); });
    }

private:
    static QString BaseName(const char* path) { return QFileInfo(QFile::decodeName(path)).fileName(); }

    static QString NameOf(int fd)
    {
        char path[PATH_MAX + 1] = {};
        const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, PATH_MAX);
        return n > 0 ? BaseName(path) : QStringLiteral("?");
    }

    template<typename Step> int Take(const QString& step, Step real)
    {
        steps << step;
        if (onStep)
            onStep(step);
        if (!failing.isEmpty() && step.startsWith(failing))
            return failure;
        return real();
    }

    util::DurableSteps* m_previous;
};

// Another program at a chosen moment: right after a rename onto trigger, removes the folder removed (once), and with
// putBack makes an empty folder of the same name in its place: another folder, which only its identity tells apart.
// In place from construction to destruction.
class RemoveFolderAfterRename : public util::DurableSteps
{
public:
    RemoveFolderAfterRename(QString triggerPath, QString removedFolder, bool putBackEmpty = false)
        : trigger(std::move(triggerPath))
        , removed(std::move(removedFolder))
        , putBack(putBackEmpty)
        , m_previous(util::DurableSteps::Set(this))
    {
    }
    ~RemoveFolderAfterRename() override { util::DurableSteps::Set(m_previous); }
    RemoveFolderAfterRename(const RemoveFolderAfterRename&) = delete;
    RemoveFolderAfterRename& operator=(const RemoveFolderAfterRename&) = delete;

    int Rename(const char* from, const char* to, bool replace) override
    {
        const int error = DurableSteps::Rename(from, to, replace);
        if (!removed.isEmpty() && QFile::decodeName(to) == trigger) {
            const QString folder = std::exchange(removed, QString());
            QDir(folder).removeRecursively();
            if (putBack)
                QDir().mkdir(folder);
        }
        return error;
    }

    QString trigger;
    // Empty once removed.
    QString removed;
    bool putBack;

private:
    util::DurableSteps* m_previous;
};

} // namespace vora::test

#pragma once

#include "util/Entries.h"
#include "util/FileSystem.h"
#include "util/MovedSources.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <vector>

namespace vora::vaultora {

// Copies or moves one file, link or folder tree into a folder of the host, synchronously on the calling thread.
// The caller (the file copier's thread) supplies progress, questions and cancellation through IHost.
//
// Guarantees: a file is written under a temporary name in its target folder and renamed to its final name only
// when complete, so a failed or cancelled file never leaves a partial target; an existing target is replaced only
// after the user said so, and only by a complete file. A move renames where it can; across file systems it copies,
// makes the copy durable and deletes each source file only after its copy completed, and a source folder only when
// everything in it went. Links are copied as links and never followed. Modification times and permissions are kept.
class FileCopyEngine
{
    Q_DECLARE_TR_FUNCTIONS(vora::vaultora::FileCopyEngine)

public:
    // Ordered by weight: a folder's outcome is the heaviest of its entries.
    enum class Outcome { Completed, Skipped, Failed, Cancelled };
    // Proceed: overwrite the existing target, or retry the failed step.
    enum class Decision { Proceed, Skip, Cancel };

    class IHost
    {
    public:
        virtual ~IHost() = default;
        // A file (or link) is being transferred; done of total bytes have reached the target. The paths come
        // encoded (QFile::encodeName): most reports are dropped, and decoding each would cost more than the
        // copying of a small file.
        virtual void Progress(const QByteArray& source, const QByteArray& target, qint64 done, qint64 total) = 0;
        virtual Decision AskOverwrite(const QString& source, const QString& target) = 0;
        virtual Decision AskError(const QString& path, const QString& message) = 0;
        // Polled between chunks and entries; may be called often.
        virtual bool IsCancelled() = 0;
    };

    explicit FileCopyEngine(IHost& host);

    // source: a file, link or folder; it goes to destinationFolder under its own name.
    Outcome Copy(const QString& source, const QString& destinationFolder);
    Outcome Move(const QString& source, const QString& destinationFolder);

private:
    enum class Step { Done, Exists, CrossDevice, Failed, Cancelled };

    Outcome Start(const QString& source, const QString& destinationFolder, bool move);
    Outcome Transfer(const QByteArray& source, const QByteArray& target, bool move);
    Outcome TransferFile(const QByteArray& source, const QByteArray& target, const util::EntryStatus& st, bool move);
    Outcome TransferDirectory(const QByteArray& source, const QByteArray& target, const util::EntryStatus& st,
                              bool move);
    Step CopyFileOnce(const QByteArray& source, const QByteArray& target, const util::EntryStatus& st, bool replace,
                      bool durable);
    Step CopyData(int in, int out, const QByteArray& source, const QByteArray& target, qint64 total);
    // Puts the written temporary in the target's place (error: what the writer's Commit returned).
    Step Committed(int error, bool renamed, const QByteArray& target);
    Step RemoveSource(const QByteArray& source, bool directory);
    // Puts the copies of a folder's moved files on the disk, then deletes their sources.
    Outcome RemoveCopiedSources(const QByteArray& target, std::vector<QByteArray>& sources);
    // Removes a move's sources, asking about each that cannot be removed.
    Outcome RemoveMoved(const util::MovedSources& moved);

    // Asks about the failed step (errno describes it); Proceed means retry.
    Decision Fail(const QString& format, const QByteArray& path, int error);
    Decision Fail(const QString& message, const QByteArray& path);

    IHost& m_host;
    std::vector<char> m_buffer;
    QString m_error; // message of the last failed step
    QByteArray m_errorPath;
    // While a folder is moved across file systems: its files that are copied and wait to be deleted, after one flush
    // of the folder's copies.
    std::vector<QByteArray>* m_pendingDeletes = nullptr;
};

} // namespace vora::vaultora

/*
 * Runs the store's copy jobs through RunCopy, picking the thread by direction: CopyToDeviceThread
 * writes into the store and CopyToTempThread reads out of it. A copy within the store takes two
 * passes. MakePlainCopies first decrypts the items into a new private temporary folder.
 * CopyWithinStore then copies those plain copies into the store folder, and for a move it hands
 * the device thread the originals of the whole copies and the partial sources. A scope guard
 * removes the temporary folder however the second pass ends.
 */
#include "transfer/TransferJobs.h"

#include "app/Application.h"
#include "transfer/CopyRun.h"
#include "transfer/CopyToDeviceThread.h"
#include "transfer/TransferSources.h"
#include "util/FileSystem.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <map>

namespace vora::vaultora {

namespace {

// Owner read, write and search only (0700), set on the temporary folder before anything is copied
// into it.
constexpr QFile::Permissions kPrivateFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Does nothing for an empty path or one that is no folder, so it can be called on
// PlainCopies::folder even when nothing came out.
void RemoveTree(const QString& folder)
{
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        util::DeleteDirectoryTree(folder.toStdWString().c_str());
}

} // namespace

bool CopyIntoStore(QWidget* parent, const QList<QUrl>& sources, const QString& storeFolder, bool move)
{
    return RunCopy<CopyToDeviceThread>(parent, sources, storeFolder, move).Succeeded();
}

bool CopyOutOfStore(QWidget* parent, const QList<QUrl>& storeItems, const QString& hostFolder, bool move,
                    const SeenStoreItems& seen)
{
    return RunCopy<CopyToTempThread>(parent, storeItems, hostFolder, move,
                                     [&seen](CopyToTempThread& thread) { thread.SetSeenItems(seen); })
        .Succeeded();
}

bool CopyWithinStore(QWidget* parent, const QList<QUrl>& storeItems, const QString& storeFolder, bool move,
                     const SeenStoreItems& seen)
{
    const PlainCopies plain = MakePlainCopies(parent, storeItems, seen);
    // The guard runs on every return, the early one below included; when nothing came out the
    // folder is empty and RemoveTree does nothing.
    const auto removeCopies = qScopeGuard([&plain] { RemoveTree(plain.folder); });
    // MakePlainCopies has already removed its folder here, and the job counts as not done.
    if (plain.copies.isEmpty())
        return false;
    // Each copy that came out whole knows its item: a folder that came out without its damaged item goes in as it
    // came out, and its original stays whole.
    std::map<QUrl, CopyToDeviceThread::StoreOriginal> originals;
    // Only a move fills the map: each whole copy's URL leads to its store item's path (with no
    // trailing '/', via SourcePath) and how it was seen. A partial copy gets no entry.
    if (move) {
        for (const CopyToTempThread::WholeCopy& copy : plain.whole)
            originals[copy.copy] = {SourcePath(copy.source).toStdWString(), copy.seen};
    }
    const CopyOutcome outcome = RunCopy<CopyToDeviceThread>(parent, plain.copies, storeFolder, move,
                                                            [&originals, &plain](CopyToDeviceThread& thread) {
                                                                // The map is moved into the thread; this function
                                                                // does not read it again.
                                                                thread.SetStoreOriginals(std::move(originals));
                                                                thread.SetKeptOriginals(plain.partial);
                                                            });
    // False when any item was left out while making the plain copies, even if everything that came
    // out arrived.
    return outcome.Succeeded() && plain.complete;
}

PlainCopies MakePlainCopies(QWidget* parent, const QList<QUrl>& storeItems, const SeenStoreItems& seen)
{
    PlainCopies plain;
    // With no items no folder is made, and the result has an empty folder and no copies.
    if (storeItems.isEmpty())
        return plain;
    const QString folder = Application::MakeUniqueTempDirectory();
    if (folder.isEmpty() || util::HasPathSeparator(folder, true))
        return plain;
    // If the folder cannot be narrowed to 0700 it is removed before anything plain goes into it.
    if (!QFile::setPermissions(folder, kPrivateFolder)) {
        RemoveTree(folder);
        return plain;
    }
    QList<QUrl> copies;
    // Not a move (false): a plain copy never deletes a store item, so a move's deletions happen
    // only in the second pass.
    const CopyOutcome outcome = RunCopy<CopyToTempThread>(
        parent, storeItems, folder, false,
        [&seen](CopyToTempThread& thread) {
            // The plain copies are for this user only, from the moment they exist.
            thread.SetPrivateCopies(true);
            thread.SetSeenItems(seen);
        },
        [&plain, &copies](const CopyToTempThread& thread) {
            copies = thread.GetCopiedUrls();
            plain.whole = thread.GetWholeCopies();
            plain.partial = thread.GetPartialSources();
        });
    // Items left out (each named by the copy) keep nothing else from coming out, as in a copy out.
    const bool failed = outcome.run.cancelled || (outcome.run.code < 0 && !outcome.failedOnlyByLeftOut);
    // The folder is removed and the lists are cleared, so the caller gets nothing to delete, keep
    // or clean up.
    if (failed || copies.isEmpty()) {
        RemoveTree(folder);
        plain.whole.clear();
        plain.partial.clear();
        return plain;
    }
    // Sorted with QUrl's operator<, as PlainCopies::copies promises.
    std::sort(copies.begin(), copies.end());
    plain.folder = folder;
    plain.copies = copies;
    plain.complete = outcome.run.Succeeded();
    return plain;
}

} // namespace vora::vaultora

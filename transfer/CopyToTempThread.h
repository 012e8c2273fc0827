#pragma once

#include "store/StoreCopyOut.h"
#include "transfer/CopyThread.h"
#include "util/UniqueFd.h"

#include <string>
#include <vector>

namespace vora::vaultora {

// Decrypts store files and folders (given by their on-disk paths) into one host folder on its own thread,
// asking before it replaces a host item and driving the progress dialog. Each file goes through a temporary
// file renamed over its target once complete. The host folder is opened once and every folder the copy makes or
// fills is held open, its files and folders made through it without following a link: a destination folder renamed
// or swapped for a link meanwhile leads nothing elsewhere.
//
// An item that fails for a reason of its own (a damaged store item, a host name taken by a folder or file of the
// other kind, a name the host refuses, two selected items of one name) is left out and named when the job ends, and
// keeps its top-level item out of the transferred list; the rest still comes out. A failure of the destination as
// a whole (full, read-only) names the item it met and ends the job with its code. No link inside the store is
// followed, neither by the copy nor by its count. The walk below each source is the store's (StoreCopyOut); the
// thread holds the job: the sources, the questions, what came out and what was left out.
class CopyToTempThread
    : public CopyThread
    , private IStoreCopyOutJob
{
public:
    // dialog may be null: then nothing is reported and nothing is asked (an existing host item is kept).
    CopyToTempThread(ProgressDialog* dialog, const QList<QUrl>& storeItems, const QString& hostFolder);

    // Copies into a temporary place: folders 0700 and files 0600 instead of the usual modes. The user never sees
    // that place, so an item left out is named by its display path below the destination.
    void SetPrivateCopies(bool privateCopies);
    // An item left out is named by its path below the destination: its path in the store when the sources are the
    // store root's items (a recovery of the whole store).
    void SetNamesBelowDestination(bool below) { m_namesBelow = below; }
    // The sources as they were when they were chosen (copied to the clipboard, dragged), by store path. A source
    // whose number holds another item by now (another name, another version) is no longer in the store: it is named
    // as it was seen and left out.
    void SetSeenItems(const SeenStoreItems& seen);

    int DecryptItems();
    // Decrypts a store folder into hostFolder, which is made when missing.
    HRESULT DecryptFolder(const wchar_t* storeFolder, const wchar_t* hostFolder, bool& overwriteAll);
    int CountProgressSteps();

    // The top-level host items produced, in the order processed.
    QList<QUrl> GetCopiedUrls() const;
    // A top-level host item whose source came out whole, with that source as it was when it was copied.
    struct WholeCopy
    {
        QUrl copy;
        QUrl source;
        StoreItemSeen seen;
    };
    const std::vector<WholeCopy>& GetWholeCopies() const { return m_whole; }
    // The top-level folders that came out without some of their items (each named), by their display paths in the
    // store.
    QStringList GetPartialSources() const;

private:
    enum class AfterSource { NextSource, StopJob };

    int RunJob() override { return DecryptItems(); }
    // now: the source as it is copied.
    AfterSource DecryptSource(const QUrl& url, const StoreItemSeen& now, HRESULT& code);
    AfterSource DecryptTopFile(const QUrl& url, const std::wstring& storeFile, const QString& name,
                               const QString& target, const StoreItemSeen& seen, HRESULT& code);

    // How the user knows a host item of this copy.
    QString Shown(const QString& hostPath) const;
    // A source whose entry is not as its folder lists it: gone from the store, or a tampered store.
    void LeaveOutAbsentSource(const QString& path, const QString& name, util::EntryKind kind);
    // A source that the user chose and that has left the store since, named as the user knew it.
    void LeaveOutGoneSource(const QString& path);
    // Flushes the file system of the destination folder, the one that holds the copies, while the dialog says so. A
    // flush that fails is shown and keeps every source: nothing counts as transferred any more.
    HRESULT FlushDestination();
    // Of a move whose copies are on the disk: deletes the transferred sources, each while it is still the item copied.
    void DeleteMovedItems();
    void NoteWhole(const QUrl& source, const QString& target, const StoreItemSeen& seen);

    // IStoreCopyOutJob
    bool MayFillExistingFolder(const QString& hostFolder) override;
    void NoteLeftOutItem(const QString& hostItem, HRESULT status) override;

    QString m_hostFolder;
    // The destination, opened when the job begins; m_hostError says why not when it could not be.
    util::UniqueFd m_host;
    HRESULT m_hostError = S_OK;
    QList<QUrl> m_produced;
    std::vector<WholeCopy> m_whole;
    QList<QUrl> m_partial;
    bool m_namesBelow = false;
    SeenStoreItems m_chosen;
    // The walk below the sources; it holds the modes of what it makes and the failure that stops the job.
    StoreCopyOut m_walk;
};

} // namespace vora::vaultora

#pragma once

#include "crypt/ICrypt.h"
#include "util/Entries.h"
#include "util/StatusCodes.h"
#include "util/UniqueFd.h"

#include <QString>

#include <string>

namespace vora::util {
class IProgressDlg;
}

namespace vora::vaultora {

// What the copy out of the store needs from the job that runs it: the question before files go into an existing
// host folder, and the items that did not come out. The copy thread implements it; the questions' texts are its own.
class IStoreCopyOutJob
{
public:
    // Whether the files of a store folder may go into the host folder that is there already (shown as hostFolder);
    // false when declined or when there is nobody to ask.
    virtual bool MayFillExistingFolder(const QString& hostFolder) = 0;
    // hostItem (a path as the user knows it) did not come out because of status.
    virtual void NoteLeftOutItem(const QString& hostItem, HRESULT status) = 0;

protected:
    ~IStoreCopyOutJob() = default;
};

// The walk of the copy out of the store: store files and folders decrypted into host folders that are held open,
// every file and folder made through its open parent without following a link, no link inside the store followed.
// An item that fails for a reason of its own (a damaged stored item, a host name taken by an entry of the other
// kind or refused by the host) is left out and the walk goes on; a failure of the destination as a whole (full,
// read-only) stops it. Used by one thread.
class StoreCopyOut
{
public:
    // dialog may be null: then nothing is shown or counted and nothing cancels. callback and callbackData are
    // handed to the engine for every file.
    StoreCopyOut(IStoreCopyOutJob& job, util::IProgressDlg* dialog, crypt::CryptProgressCallback callback,
                 void* callbackData);

    // Copies into a temporary place: folders 0700 and files 0600 instead of the usual modes.
    void SetPrivateCopies(bool privateCopies);

    // A new top-level item begins: a declined folder and a cancelled decryption of the one before are forgotten.
    void BeginSource();
    // Files were kept out of an existing host folder below the current item.
    bool Declined() const { return m_declined; }
    // The walk stops: the destination failed, a decryption was cancelled, or the user cancelled.
    bool Stopping() const;
    // The failure of the destination that stops the walk; S_OK while there is none.
    HRESULT StopStatus() const { return m_stop; }
    void StopWith(HRESULT status) { m_stop = status; }

    // Decrypts one store file to the file called name in the open folder (shown as shown).
    HRESULT DecryptOneFile(const std::wstring& storeFile, int folder, const QString& name, const QString& shown);
    // An item that failed with hr is left out; true when the walk goes on (the failure was the item's own),
    // otherwise the walk stops with hr. storeFile, when given, is the stored file that failed: one that cannot be
    // read through (an I/O error on the stick, a refused read) fails only itself.
    bool LeaveOutFailed(const QString& hostPath, HRESULT hr, const std::wstring& storeFile = {});
    // Decrypts the store folder into the folder called name in parent (shown as host); present tells whether that
    // folder is there now (made, filled or declined). False when the walk stops.
    bool DecryptFolderInto(const QString& storeFolder, int parent, const QString& name, const QString& host,
                           bool& overwriteAll, bool& present);
    // Decrypts a store folder into the host folder hostFolder (no trailing '/'), which is made when missing.
    HRESULT DecryptFolder(const QString& storeFolder, const QString& hostFolder, bool& overwriteAll);

private:
    // A host folder the copy writes into: held open, and shown by its path.
    struct HostFolder
    {
        util::UniqueFd fd;
        QString path;
    };

    bool IsCancelRequested() const;
    void CompleteSteps(int steps);
    void LeaveOut(const QString& hostPath, HRESULT status);
    // Makes the host folder of a store folder, or asks before files go into an existing one. An invalid folder
    // when it is not to be filled (declined, or left out).
    HostFolder OpenHostFolder(const QString& storeFolder, int parent, const QString& name, const QString& host,
                              bool& overwriteAll, bool& present);
    // Decrypts the items listed in one store folder's manifest into the open host folder. False when the walk stops.
    bool DecryptListedItems(const QString& storeFolder, const HostFolder& host, bool& overwriteAll);
    // One file inside a folder. False when the walk stops.
    bool DecryptChildFile(const std::wstring& storeChild, const HostFolder& host, const QString& name);

    IStoreCopyOutJob& m_job;
    util::IProgressDlg* m_dialog;
    crypt::CryptProgressCallback m_callback;
    void* m_callbackData;
    unsigned m_fileMode;
    unsigned m_folderMode;
    bool m_declined = false;
    // A decryption below the current item was cancelled.
    bool m_aborted = false;
    HRESULT m_stop = S_OK;
};

// The progress steps of a store entry as the copy out walks it: nothing for a link, pipe or missing entry. The
// count follows no link either, and stops when the dialog (may be null) is cancelled.
int CountStoreEntrySteps(const QString& path, util::IProgressDlg* dialog);
int CountStoreFolderSteps(const wchar_t* storeFolder, util::IProgressDlg* dialog);

// A link, pipe or device where a stored file or folder belongs: foreign to the store.
bool IsForeignStoreEntry(util::EntryKind kind);
// A name from a manifest that may become one component of a host path: it neither climbs out of the destination
// nor reaches below it. The store never writes other names, so one of them means a tampered store.
bool IsSafeHostName(const std::wstring& name);
// folder and name joined by one '/'.
QString JoinHostPath(const QString& folder, const QString& name);

} // namespace vora::vaultora

#pragma once

#include "transfer/CopyThread.h"
#include "util/UniqueFd.h"

#include <string>

namespace vora::util {
class IProgressDlg;
}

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
// followed, neither by the copy nor by its count.
class CopyToTempThread : public CopyThread
{
public:
    // dialog may be null: then nothing is reported and nothing is asked (an existing host item is kept).
    CopyToTempThread(ProgressDialog* dialog, const QList<QUrl>& storeItems, const QString& hostFolder);

    // Copies into a temporary place: folders 0700 and files 0600 instead of the usual modes.
    void SetPrivateCopies(bool privateCopies);

    int DecryptItems();
    // Decrypts a store folder into hostFolder, which is made when missing.
    HRESULT DecryptFolder(const wchar_t* storeFolder, const wchar_t* hostFolder, bool& overwriteAll);
    int CountProgressSteps();
    int CountFolderSteps(const wchar_t* storeFolder, util::IProgressDlg* dialog);

    // The top-level host items produced, in the order processed.
    QList<QUrl> GetCopiedUrls() const;

private:
    enum class AfterSource { NextSource, StopJob };
    // A host folder the copy writes into: held open, and shown by its path.
    struct HostFolder
    {
        util::UniqueFd fd;
        QString path;
    };

    int RunJob() override { return DecryptItems(); }
    AfterSource DecryptSource(const QUrl& url, HRESULT& code);
    AfterSource DecryptTopFile(const QUrl& url, const std::wstring& storeFile, const QString& name, const QString& target,
                        HRESULT& code);
    // Decrypts the store folder into the folder called name in parent (shown as host); present tells whether that
    // folder is there now (made, filled or declined). False when the job stops.
    bool DecryptFolderInto(const QString& storeFolder, int parent, const QString& name, const QString& host,
                           bool& overwriteAll, bool& present);
    // Makes the host folder of a store folder, or asks before files go into an existing one. An invalid folder
    // when it is not to be filled (declined, or left out).
    HostFolder OpenHostFolder(const QString& storeFolder, int parent, const QString& name, const QString& host,
                              bool& overwriteAll, bool& present);
    // Decrypts the items listed in one store folder's manifest into the open host folder. False when the job stops.
    bool DecryptListedItems(const QString& storeFolder, const HostFolder& host, bool& overwriteAll);
    // One file inside a folder. False when the job stops.
    bool DecryptChildFile(const std::wstring& storeChild, const HostFolder& host, const QString& name);
    HRESULT DecryptOneFile(const std::wstring& storeFile, int folder, const QString& name, const QString& shown);
    // An item that failed with hr is left out; true when the job goes on (the failure was the item's own), otherwise
    // the job stops with hr.
    bool LeaveOutFailed(const QString& hostPath, HRESULT hr);
    // The job stops: the destination failed, or the user cancelled.
    bool Stopping() const;
    // The steps of a store entry as the copy walks it: nothing for a link, pipe or missing entry.
    int CountEntrySteps(const QString& path);

    QString m_hostFolder;
    // The destination, opened when the job begins; m_hostError says why not when it could not be.
    util::UniqueFd m_host;
    HRESULT m_hostError = S_OK;
    QList<QUrl> m_produced;
    bool m_declined = false;
    // A decryption below the current source was cancelled.
    bool m_aborted = false;
    // The failure that stops the job: the destination as a whole cannot take more.
    HRESULT m_stop = S_OK;
    unsigned m_fileMode;
    unsigned m_folderMode;
};

} // namespace vora::vaultora

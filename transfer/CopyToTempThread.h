#pragma once

#include "transfer/CopyThread.h"

#include <string>

namespace vora::util {
class IProgressDlg;
}

namespace vora::vaultora {

// Decrypts store files and folders (given by their on-disk paths) into one host folder on its own thread,
// asking before it replaces a host item and driving the progress dialog. Each file goes through a temporary
// file renamed over its target once complete. A damaged store item (a bad name, a missing or foreign entry, a
// file that does not decrypt) is reported, left out and keeps its top-level item out of the transferred list;
// its siblings still come out and the job ends with the first such code. Other failures end the job with
// their code and show no box. No link inside the store is followed, neither by the copy nor by its count.
class CopyToTempThread : public CopyThread
{
public:
    // dialog may be null: then nothing is reported and nothing is asked (an existing host item is kept).
    CopyToTempThread(ProgressDialog* dialog, const QList<QUrl>& storeItems, const QString& hostFolder);

    // Copies into a temporary place: folders 0700 and files 0600 instead of the usual modes.
    void SetPrivateCopies(bool privateCopies);

    int DecryptItems();
    HRESULT DecryptFolder(const wchar_t* storeFolder, const wchar_t* hostFolder, bool& overwriteAll);
    int CountProgressSteps();
    int CountFolderSteps(const wchar_t* storeFolder, util::IProgressDlg* dialog);

    // The top-level host items produced, in the order processed.
    QList<QUrl> GetCopiedUrls() const;

private:
    enum class Next { Go, Stop };

    int RunJob() override { return DecryptItems(); }
    Next DecryptSource(const QUrl& url, HRESULT& code);
    Next DecryptTopFile(const QUrl& url, const std::wstring& storeFile, const QString& target, HRESULT& code);
    // Makes the host folder of a store folder, or asks before files go into an existing one. False when the
    // folder is not to be filled (declined, or result holds why it could not be made).
    bool OpenHostFolder(const QString& storeFolder, const QString& host, bool& overwriteAll, HRESULT& result);
    // Decrypts the items listed in one store folder's manifest into host.
    HRESULT DecryptListedItems(const QString& storeFolder, const QString& host, bool& overwriteAll);
    // One file inside a folder: false when the folder's loop ends (code holds its result).
    bool DecryptChildFile(const std::wstring& storeChild, const QString& hostChild, const std::wstring& name,
                          HRESULT& code);
    HRESULT DecryptOneFile(const std::wstring& storeFile, const std::wstring& hostFile);
    // Shows what was left out and why (with a dialog), and keeps the first such code for the job's result.
    void ReportDamaged(HRESULT code, const QString& hostPath);
    HRESULT MakeHostFolder(const QString& host);
    // The steps of a store entry as the copy walks it: nothing for a link, pipe or missing entry.
    int CountEntrySteps(const QString& path);

    QString m_hostFolder;
    QList<QUrl> m_produced;
    bool m_declined = false;
    // A decryption below the current source was cancelled.
    bool m_aborted = false;
    // A damaged item below the current source was left out.
    bool m_damagedBelow = false;
    HRESULT m_firstDamage = S_OK;
    unsigned m_fileMode;
    unsigned m_folderMode;
};

} // namespace vora::vaultora

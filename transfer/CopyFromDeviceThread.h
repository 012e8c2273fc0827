#pragma once

#include "app/ProgressDialog.h"
#include "app/WorkerThread.h"
#include "util/StatusCodes.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <cstdint>

class QWidget;

namespace vora::util {
class IProgressDlg;
}

namespace vora::vaultora {

// Decrypts store files and folders (given by their on-disk paths) into one host folder on its own thread,
// asking before it replaces a host item and driving the progress dialog. Each file goes through a temporary
// file renamed over its target once complete. A damaged store item (a bad name, a missing or foreign entry, a
// file that does not decrypt) is reported, left out and keeps its top-level item out of the transferred list;
// its siblings still come out and the job ends with the first such code. Other failures end the job with
// their code and show no box.
class CopyToTempThread : public WorkerThread
{
public:
    // dialog may be null: then nothing is reported and nothing is asked (an existing host item is kept).
    CopyToTempThread(ProgressDialog* dialog, const QList<QUrl>& storeItems, const QString& hostFolder);

    // Copies into a temporary place: folders 0700 and files 0600 instead of the usual modes.
    void SetPrivateCopies(bool privateCopies);

    void RunAsync();
    int DecryptItems();
    HRESULT DecryptFolder(const wchar_t* storeFolder, const wchar_t* hostFolder, bool& overwriteAll);
    int CountProgressSteps();
    int CountFolderSteps(const wchar_t* storeFolder, util::IProgressDlg* dialog);

    static int CryptProgress(std::uint64_t total, std::uint64_t done, int phase, void* thread);

    // The top-level host items produced, in the order processed.
    QList<QUrl> GetCopiedUrls() const;
    // The store items whose data reached the host completely, in the order processed.
    QList<QUrl> GetTransferredUrls() const;

    ProgressDialog* GetProgressDialog();
    void SetCompletedBytes(std::uint32_t value);

private:
    static int ThreadProc(void* self);
    int OnCryptProgress(std::uint64_t total, std::uint64_t done, int phase);
    bool IsCancelRequested() const;
    HRESULT DecryptOneFile(const std::wstring& storeFile, const std::wstring& hostFile);
    // Shows what was left out and why (with a dialog), and keeps the first such code for the job's result.
    void ReportDamaged(HRESULT code, const QString& hostPath);
    HRESULT MakeHostFolder(const QString& host);
    // The pressed button; No when there is nobody to ask.
    int Ask(bool directory, const QString& hostPath);

    ProgressDialog* m_dialog;
    QList<QUrl> m_sources;
    QString m_hostFolder;
    std::uint64_t m_completedBytes = 0;
    QList<QUrl> m_produced;
    QList<QUrl> m_transferred;
    bool m_declined = false;
    // A decryption below the current source was cancelled.
    bool m_aborted = false;
    // A damaged item below the current source was left out.
    bool m_damagedBelow = false;
    HRESULT m_firstDamage = S_OK;
    unsigned m_fileMode;
    unsigned m_folderMode;
    // Parent of the questions, taken on the GUI thread at construction.
    QPointer<QWidget> m_boxParent;
};

// The name the main window's commands know this worker by.
using CopyFromDeviceThread = CopyToTempThread;

} // namespace vora::vaultora

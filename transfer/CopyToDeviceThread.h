#pragma once

#include "app/ProgressDialog.h"
#include "app/WorkerThread.h"
#include "store/StoreOperations.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <cstdint>

class QWidget;

namespace vora::vaultora {

// Encrypts host files and folders into one store folder on its own thread, asking before it overwrites and
// driving the progress dialog. It is also the copy context of every folder copy it starts.
class CopyToDeviceThread
    : public WorkerThread
    , public IStoreCopyContext
{
public:
    // dialog may be null: then nothing is reported and nothing is asked (an existing item is skipped).
    CopyToDeviceThread(ProgressDialog* dialog, const QList<QUrl>& sources, const QString& storeFolder);

    void RunAsync();
    // The job: returns the code of the last item attempted (or of making the store root).
    int EncryptItems();
    int CountProgressSteps();

    // IStoreCopyContext
    ProgressDialog* GetProgressDialog() override;
    void SetCompletedBytes(std::uint64_t bytes) override;
    void NoteFailedSource(const std::wstring& sourcePath, HRESULT status) override;

    // The engine's progress callback; thread is the IStoreCopyContext* of the copy.
    static int CryptProgress(std::uint64_t total, std::uint64_t done, int phase, void* thread);

    // The sources that reached the store completely, in the order processed.
    QList<QUrl> GetTransferredUrls() const;

private:
    static int ThreadProc(void* self);
    int OnCryptProgress(std::uint64_t total, std::uint64_t done, int phase);
    bool IsCancelRequested() const;
    // The pressed button; No when there is nobody to ask.
    int AskOverwrite(bool directory, const QString& fileName);
    void ShowError(const QString& text);

    ProgressDialog* m_dialog;
    QList<QUrl> m_sources;
    QString m_storeFolder;
    std::uint64_t m_completedBytes = 0;
    QList<QUrl> m_transferred;
    // Parent of the questions and error boxes, taken on the GUI thread at construction.
    QPointer<QWidget> m_boxParent;
    // Something below the current directory source did not reach the store.
    bool m_sourceFailed = false;
};

} // namespace vora::vaultora

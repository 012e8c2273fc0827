#pragma once

#include "app/ProgressDialog.h"
#include "app/WorkerThread.h"
#include "store/StoreOperations.h"
#include "transfer/MovedStoreItems.h"
#include "util/StatusCodes.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <cstdint>

class QWidget;

namespace vora::vaultora {

// What both copy threads share: the dialog and its cancel, the start and end of a job, the question before an
// existing item is replaced, the error box, the items left out and the engine's progress callback. The thread is the
// copy context of every copy it starts, so the callback's data pointer always means the same: this thread as an
// IStoreCopyContext (the store passes the context of a folder copy on as the callback's data).
//
// An item that does not reach its destination is left out with its reason (LeaveOut): the job goes on where the
// failure is the item's own, every item left out is named when the job ends, and such a job never ends as a success.
class CopyThread
    : public WorkerThread
    , public IStoreCopyContext
{
public:
    // The sources that reached their destination completely, in the order processed.
    QList<QUrl> GetTransferredUrls() const;
    // The job failed only because items were left out: it was neither cancelled nor stopped, and what it transferred
    // may leave its source. Read once the thread has ended.
    bool FailedOnlyByLeftOutItems() const { return m_failedOnlyByLeftOut; }
    // The job is a move: once what it copied is on the disk, it deletes the sources that arrived whole, each only
    // while it is still what was copied. Set before RunAsync.
    void SetMove(bool move) { m_move = move; }
    // What the job changed in the store, for its runner to hand on once the thread has ended (EndStoreJob).
    const StoreJobEffects& GetStoreEffects() const { return m_effects; }
    // A source of a move that arrived whole could not be deleted. Read once the thread has ended.
    bool SourcesStayed() const { return m_sourcesStayed; }

    void RunAsync();

    // IStoreCopyContext
    ProgressDialog* GetProgressDialog() override;
    void SetCompletedBytes(std::uint64_t bytes) override;
    void NoteFailedSource(const std::wstring& sourcePath, HRESULT status) override;

    // The engine's progress callback; data is ProgressData() of the thread whose copy reports.
    static int CryptProgress(std::uint64_t total, std::uint64_t done, int phase, void* data);

protected:
    // dialog may be null: then nothing is reported and nothing is asked.
    CopyThread(ProgressDialog* dialog, const QList<QUrl>& sources);

    // The job, run on the thread; its result is the thread's return code.
    virtual int RunJob() = 0;

    // Whether a move deletes its sources now, the job's code being code: it was neither cancelled nor stopped (items
    // left out keep their own sources only), and what it copied is on the disk.
    bool MayDeleteSources(HRESULT code) const { return m_move && SUCCEEDED(code) && !IsCancelRequested(); }
    // The dialog's first line while a move deletes its sources.
    void ShowDeleting();

    // The data to hand the engine beside CryptProgress.
    void* ProgressData() { return static_cast<IStoreCopyContext*>(this); }
    bool IsCancelRequested() const;
    // Binds the dialog to this thread and sets its title. False when the user cancelled before the job began:
    // then the dialog is closed with nothing done.
    bool StartJob(const char* title);
    // Sets the total bar's range (with a dialog).
    void BeginSteps(int steps);
    // Adds steps to the total bar (with a dialog).
    void CompleteSteps(int steps);
    // Shows the items left out, clears the item line and closes the dialog. Returns the job's code: E_REQUEST_ABORTED
    // when the user cancelled, the status of the first item left out when code says success, code otherwise.
    HRESULT EndJob(HRESULT code);
    // Asks whether an existing item may be replaced; question holds one "%s" for the item. The pressed button;
    // No when there is nobody to ask.
    int AskReplace(const char* question, const QString& item);
    // The question before an existing folder is merged into, in both directions.
    static const char kDirectoryExists[];
    // An error box over parent (with a dialog).
    void ShowError(const QString& text, QWidget* parent);
    // An error box over the window that started the job.
    void ShowError(const QString& text) { ShowError(text, m_boxParent.data()); }

    // item (a path as the user knows it) did not reach its destination because of status, said by the status's
    // text (the store's own codes get theirs here) or by the reason given.
    void LeaveOut(const QString& item, HRESULT status);
    void LeaveOut(const QString& item, HRESULT status, const QString& reason);
    // The same with the whole message given.
    void LeaveOutWithText(const QString& text, HRESULT status);

    ProgressDialog* m_dialog;
    bool m_move = false;
    QList<QUrl> m_sources;
    QList<QUrl> m_transferred;
    // Something below the current source did not reach its destination.
    bool m_sourceFailed = false;
    StoreJobEffects m_effects;
    bool m_sourcesStayed = false;

private:
    static int ThreadProc(void* self);
    int OnCryptProgress(std::uint64_t total, std::uint64_t done, int phase);
    // One box per group of items left out, so that a folder of many does not ask for a click for each.
    void ShowLeftOut();

    std::uint64_t m_completedBytes = 0;
    // Parent of the questions and error boxes, taken on the GUI thread at construction.
    QPointer<QWidget> m_boxParent;
    // The messages of the items left out, in the order they were met, and the status of the first.
    QStringList m_leftOut;
    HRESULT m_firstLeftOut = S_OK;
    bool m_failedOnlyByLeftOut = false;
};

} // namespace vora::vaultora

#pragma once

#include "util/Progress.h"

#include <QDialog>
#include <QMutex>
#include <QString>

#include <atomic>
#include <memory>

class Ui_ProgressDialogClass;

namespace vora::vaultora {

// The modal progress window, driven from one worker thread. Every progress call of the registered worker is
// carried to the GUI thread by a blocking queued signal, so the worker waits until the window has applied it.
class ProgressDialog
    : public QDialog
    , public vora::util::IProgressDlg
{
    Q_OBJECT

public:
    explicit ProgressDialog(QWidget* parent = nullptr);
    ~ProgressDialog() override;

    // IProgress
    void JobIoBegin(int totalSteps) override;
    void JobIoEnd(long returnCode) override;
    void JobIoCompletedSteps(int steps) override;
    void ReportError(int programError, int systemError, ...) override;
    void SetWorkerThread(pthread_t thread) override;
    // IProgressDouble
    void JobIoBeginPartial(int partialSteps) override;
    void JobIoEndPartial() override;
    void JobIoCompletedStepsPartial(int steps) override;
    // IProgressDlg
    void SetMessageText(const wchar_t* text) override;
    void SetMessageText2(const wchar_t* text) override;
    void SetMessageText3(const wchar_t* text) override;
    // From the registered worker, or on the GUI thread before the job starts.
    void SetDialogTitle(const wchar_t* title) override;
    int Exec() override;
    bool Failed() override;
    void SetCancelEnabled(bool enabled) override;
    bool IsCancelEnabled() override;
    bool IsCancelled() override;
    void SetPartialBarVisible(bool visible) override;
    bool IsPartialBarVisible() override;
    void JobIoFlushBegin(bool device) override;
    // The flush has ended while the job goes on (a box is about to be shown over the window): the line and the bar
    // no longer say that it writes. From the registered worker.
    void JobIoFlushEnd();

    // The code given to JobIoEnd.
    long GetResult() const;

    // The program is ending (its device went away): the job is asked to stop as by its Cancel button, whether
    // or not the user may cancel it. GUI thread.
    void CancelForExit();
    // The job is given up because the dialog's loop was ended from outside: it counts as cancelled, and its
    // progress calls return at once without reaching the window. GUI thread.
    void Release();
    // JobIoEnd reached the window: the job ended by itself.
    bool HasJobEnded() const { return m_ended; }

signals:
    void JobIoBegin_SI(int totalSteps);
    void JobIoEnd_SI(long returnCode);
    void JobIoCompletedSteps_SI(int steps);
    void JobIoBeginPartial_SI(int partialSteps);
    void JobIoEndPartial_SI();
    void JobIoCompletedStepsPartial_SI(int steps);
    void SetMessageText_SI(QString text);
    void SetMessageText2_SI(QString text);
    void SetMessageText3_SI(QString text);
    void SetDialogTitle_SI(QString title);
    void JobIoFlushBegin_SI(bool device);
    void JobIoFlushEnd_SI();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void on_btnCancel_clicked();
    void JobIoBegin_SL(int totalSteps);
    void JobIoCompletedSteps_SL(int steps);
    void JobIoEnd_SL(long returnCode);
    void JobIoBeginPartial_SL(int partialSteps);
    void JobIoEndPartial_SL();
    void JobIoCompletedStepsPartial_SL(int steps);
    void SetMessageText_SL(QString text);
    void SetMessageText2_SL(QString text);
    void SetMessageText3_SL(QString text);
    void SetDialogTitle_SL(QString title);
    void JobIoFlushBegin_SL(bool device);
    void JobIoFlushEnd_SL();

private:
    // The calling thread may move the bars; a first Begin call registers its thread when none is stored.
    bool IsRegistered() const;
    bool RegisterOrCheck();
    // Runs a slot through its signal: queued and blocking from a worker, directly on the GUI thread (where a
    // blocking queued call would wait for itself).
    template<typename Signal, typename Slot, typename... Args> void Deliver(Signal signal, Slot slot, Args... args);
    void CancelRequested();
    bool CancelledLocked();

    std::unique_ptr<Ui_ProgressDialogClass> m_ui;
    bool m_cancelEnabled = false;
    bool m_cancelled = false;
    QMutex m_mutex;
    std::atomic<long> m_result {0};
    bool m_partialBarVisible = false;
    std::atomic<pthread_t> m_workerThread {0};
    bool m_ended = false; // JobIoEnd_SL ran (GUI thread only)
    bool m_begun = false; // JobIoBegin_SL ran (GUI thread only)
    bool m_flushing = false; // JobIoFlushBegin_SL ran and no end since (GUI thread only)
    // Set by CancelForExit and Release; read by the worker. A begin does not clear them.
    std::atomic<bool> m_exitCancelled {false};
    std::atomic<bool> m_released {false};
    // Counts the slots that ran: each slot ends with a release and the worker acquires after its blocking signal
    // returned, so the order that Qt's hand-back guarantees is also stated in our own code (and visible to
    // ThreadSanitizer, which cannot see into Qt).
    std::atomic<unsigned> m_slotsRun {0};
    struct SlotRun;
};

} // namespace vora::vaultora

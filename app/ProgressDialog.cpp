/*
 * A modal progress window that one worker thread drives through the progress interfaces. Each
 * public progress call first checks that the caller is the registered worker; a Begin call
 * registers the first thread that makes one. Deliver then either runs the matching _SL slot
 * directly on the dialog's thread, or emits the _SI signal, whose blocking queued connection holds
 * the worker until the GUI thread has run the slot. Cancel, Escape and the close button set
 * m_cancelled under the mutex. CancelForExit and Release set atomic flags that the worker reads
 * through IsCancelled, and after Release the worker's calls no longer reach the window.
 */
#include "app/ProgressDialog.h"

#include "app/Translate.h"
#include "app/WTMessageBoxDialog.h"
#include "util/StatusCodes.h"
#include "util/StyleSheets.h"

#include "ui_ProgressDialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMutexLocker>
#include <QThread>

#include <cstdarg>
#include <string>
#include <utility>

namespace vora::vaultora {

namespace {

QString FromWide(const wchar_t* text)
{
    // A null pointer becomes an empty string, so the slot clears its label instead of failing.
    return text ? QString::fromWCharArray(text) : QString();
}

} // namespace

// Marks the end of a slot (see m_slotsRun).
struct ProgressDialog::SlotRun
{
    explicit SlotRun(std::atomic<unsigned>& counter)
        : counter(counter)
    {
    }
    // Runs when the slot returns by any path, including the early return in JobIoFlushEnd_SL, so
    // every delivered slot counts once.
    ~SlotRun() { counter.fetch_add(1, std::memory_order_release); }
    std::atomic<unsigned>& counter;
};

ProgressDialog::ProgressDialog(QWidget* parent)
    : QDialog(nullptr,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::CustomizeWindowHint)
    , m_ui(std::make_unique<Ui_ProgressDialogClass>())
{
    m_ui->setupUi(this);
    m_ui->lblText1->setText(QString());
    m_ui->lblText2->setText(QString());
    m_ui->lblText3->setText(QString());

    vora::util::ApplyWidgetStyleSheet(this, QStringLiteral(":/StyleSheets/ProgressDialog.qss"), false);

    // Queued slots run on the thread the dialog belongs to, and Deliver compares against that
    // thread, so the dialog must belong to the GUI thread even when it is built elsewhere.
    if (QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
    if (parent) {
        // Keep it a top-level dialog window over the parent.
        const Qt::WindowFlags flags = windowFlags();
        // setParent alone drops the window type bits and would make the dialog a child widget, so
        // the saved flags are set again right after.
        setParent(parent);
        setWindowFlags(flags);
    }

    // With a blocking queued connection, the emitting thread waits until the slot has returned on
    // the dialog's thread. Emitting from that thread itself would deadlock, and Deliver prevents
    // that.
    connect(this, &ProgressDialog::JobIoBegin_SI, this, &ProgressDialog::JobIoBegin_SL, Qt::BlockingQueuedConnection);
    connect(this, &ProgressDialog::JobIoEnd_SI, this, &ProgressDialog::JobIoEnd_SL, Qt::BlockingQueuedConnection);
    connect(this, &ProgressDialog::JobIoCompletedSteps_SI, this, &ProgressDialog::JobIoCompletedSteps_SL,
            Qt::BlockingQueuedConnection);
    connect(this, &ProgressDialog::JobIoBeginPartial_SI, this, &ProgressDialog::JobIoBeginPartial_SL,
            Qt::BlockingQueuedConnection);
    connect(this, &ProgressDialog::JobIoEndPartial_SI, this, &ProgressDialog::JobIoEndPartial_SL,
            Qt::BlockingQueuedConnection);
    connect(this, &ProgressDialog::JobIoCompletedStepsPartial_SI, this, &ProgressDialog::JobIoCompletedStepsPartial_SL,
            Qt::BlockingQueuedConnection);
    connect(this, &ProgressDialog::SetMessageText_SI, this, &ProgressDialog::SetMessageText_SL,
            Qt::BlockingQueuedConnection);
    connect(this, &ProgressDialog::SetMessageText2_SI, this, &ProgressDialog::SetMessageText2_SL,
            Qt::BlockingQueuedConnection);
    connect(this, &ProgressDialog::SetMessageText3_SI, this, &ProgressDialog::SetMessageText3_SL,
            Qt::BlockingQueuedConnection);
    connect(this, &ProgressDialog::SetDialogTitle_SI, this, &ProgressDialog::SetDialogTitle_SL,
            Qt::BlockingQueuedConnection);
    connect(this, &ProgressDialog::JobIoFlushBegin_SI, this, &ProgressDialog::JobIoFlushBegin_SL,
            Qt::BlockingQueuedConnection);
    connect(this, &ProgressDialog::JobIoFlushEnd_SI, this, &ProgressDialog::JobIoFlushEnd_SL,
            Qt::BlockingQueuedConnection);
}

ProgressDialog::~ProgressDialog() = default;

bool ProgressDialog::IsRegistered() const
{
    const pthread_t worker = m_workerThread.load();
    // A stored 0 means no worker is registered, so every call except a Begin is dropped until one
    // runs.
    return worker != 0 && pthread_equal(worker, pthread_self());
}

bool ProgressDialog::RegisterOrCheck()
{
    pthread_t expected = 0;
    // Only the first Begin stores its thread. When the exchange fails, expected holds the stored
    // thread, so a later Begin from the same worker passes and one from any other thread is
    // ignored.
    if (m_workerThread.compare_exchange_strong(expected, pthread_self()))
        return true;
    return pthread_equal(expected, pthread_self());
}

template<typename Signal, typename Slot, typename... Args>
void ProgressDialog::Deliver(Signal signal, Slot slot, Args... args)
{
    // On the dialog's own thread the slot is called directly, because a blocking signal there
    // would wait for itself. After Release, nothing is emitted and the call just returns.
    if (QThread::currentThread() == thread()) {
        (this->*slot)(args...);
    } else if (!m_released.load(std::memory_order_acquire)) {
        emit(this->*signal)(args...);
        // This acquire pairs with the release in SlotRun's destructor, so the worker sees what the
        // slot wrote.
        m_slotsRun.load(std::memory_order_acquire);
    }
}

void ProgressDialog::JobIoBegin(int totalSteps)
{
    if (RegisterOrCheck())
        Deliver(&ProgressDialog::JobIoBegin_SI, &ProgressDialog::JobIoBegin_SL, totalSteps);
}

void ProgressDialog::JobIoEnd(long returnCode)
{
    if (IsRegistered())
        Deliver(&ProgressDialog::JobIoEnd_SI, &ProgressDialog::JobIoEnd_SL, returnCode);
}

void ProgressDialog::JobIoCompletedSteps(int steps)
{
    if (IsRegistered())
        Deliver(&ProgressDialog::JobIoCompletedSteps_SI, &ProgressDialog::JobIoCompletedSteps_SL, steps);
}

void ProgressDialog::ReportError(int programError, int systemError, ...)
{
    // With both codes zero there is nothing to report, and no box is shown.
    if (programError == 0 && systemError == 0)
        return;
    va_list args;
    va_start(args, systemError);
    const QString text = vora::util::FormatErrorText(programError, systemError, args);
    va_end(args);
    // The wide strings outlive the call below, so the pointers passed to it stay valid while it
    // runs.
    const std::wstring wideText = text.toStdWString();
    const std::wstring wideTitle = Translate(QT_TRANSLATE_NOOP("MainPrj", "Error")).toStdWString();
    ShowMessageBoxBlocking(this, wideTitle.c_str(), wideText.c_str(), QMessageBox::Ok, QMessageBox::Critical);
}

void ProgressDialog::SetWorkerThread(pthread_t thread)
{
    // Stores the thread unconditionally. A later Begin from any other thread then fails
    // RegisterOrCheck, and that thread's calls are ignored.
    m_workerThread.store(thread);
}

void ProgressDialog::JobIoBeginPartial(int partialSteps)
{
    if (RegisterOrCheck())
        Deliver(&ProgressDialog::JobIoBeginPartial_SI, &ProgressDialog::JobIoBeginPartial_SL, partialSteps);
}

void ProgressDialog::JobIoEndPartial()
{
    if (IsRegistered())
        Deliver(&ProgressDialog::JobIoEndPartial_SI, &ProgressDialog::JobIoEndPartial_SL);
}

void ProgressDialog::JobIoCompletedStepsPartial(int steps)
{
    if (IsRegistered())
        Deliver(&ProgressDialog::JobIoCompletedStepsPartial_SI, &ProgressDialog::JobIoCompletedStepsPartial_SL, steps);
}

void ProgressDialog::SetMessageText(const wchar_t* text)
{
    if (IsRegistered())
        Deliver(&ProgressDialog::SetMessageText_SI, &ProgressDialog::SetMessageText_SL, FromWide(text));
}

void ProgressDialog::SetMessageText2(const wchar_t* text)
{
    if (IsRegistered())
        Deliver(&ProgressDialog::SetMessageText2_SI, &ProgressDialog::SetMessageText2_SL, FromWide(text));
}

void ProgressDialog::SetMessageText3(const wchar_t* text)
{
    if (IsRegistered())
        Deliver(&ProgressDialog::SetMessageText3_SI, &ProgressDialog::SetMessageText3_SL, FromWide(text));
}

void ProgressDialog::SetDialogTitle(const wchar_t* title)
{
    // The window that makes the dialog names it before any worker runs (a timed job's worker never sets a title).
    if (QThread::currentThread() == thread() || IsRegistered())
        Deliver(&ProgressDialog::SetDialogTitle_SI, &ProgressDialog::SetDialogTitle_SL, FromWide(title));
}

void ProgressDialog::JobIoFlushBegin(bool device)
{
    if (IsRegistered())
        Deliver(&ProgressDialog::JobIoFlushBegin_SI, &ProgressDialog::JobIoFlushBegin_SL, device);
}

void ProgressDialog::JobIoFlushEnd()
{
    if (IsRegistered())
        Deliver(&ProgressDialog::JobIoFlushEnd_SI, &ProgressDialog::JobIoFlushEnd_SL);
}

int ProgressDialog::Exec()
{
    // The cancel and partial-bar settings may be changed at any time before the window is shown,
    // so they are applied here. adjustSize then shrinks the window around the widgets that remain
    // visible.
    m_ui->btnCancel->setEnabled(m_cancelEnabled);
    m_ui->btnCancel->setVisible(m_cancelEnabled);
    m_ui->partialProgress->setVisible(m_partialBarVisible);
    adjustSize();
    if (windowTitle().isEmpty())
        setWindowTitle(QStringLiteral("Progress Dialog"));
    // The job already ended (its last call was applied before the modal loop started): nothing to wait for.
    if (m_ended)
        return static_cast<int>(m_result.load());
    // A loop started here runs until JobIoEnd_SL calls done, which is the only path in this class
    // that closes the dialog.
    return QDialog::exec();
}

bool ProgressDialog::Failed()
{
    // Before any JobIoBegin the result is 0, so a job that has not started does not count as
    // failed.
    return m_result.load() < 0;
}

long ProgressDialog::GetResult() const
{
    return m_result.load();
}

void ProgressDialog::SetCancelEnabled(bool enabled)
{
    m_cancelEnabled = enabled;
    Qt::WindowFlags flags = windowFlags();
    // The title bar's close button follows the Cancel setting, so a job that cannot be cancelled
    // offers no close button either.
    flags.setFlag(Qt::WindowCloseButtonHint, enabled);
    setWindowFlags(flags);
}

bool ProgressDialog::IsCancelEnabled()
{
    return m_cancelEnabled;
}

bool ProgressDialog::IsCancelled()
{
    // Read by the worker. The exit flag is checked first and needs no lock; a user cancel is read
    // under the mutex.
    return m_exitCancelled.load(std::memory_order_acquire) || CancelledLocked();
}

void ProgressDialog::CancelForExit()
{
    // The visible change happens only once, and only when a Cancel button exists. The flag below
    // is stored in every case, so even a job that cannot be cancelled sees the request.
    if (m_cancelEnabled && !IsCancelled()) {
        // What a pressed Cancel shows; no events are run here, the warning that follows runs them.
        m_ui->btnCancel->setEnabled(false);
        m_ui->lblText1->setText(Translate(QT_TRANSLATE_NOOP("MainPrj", "Canceling...")));
    }
    m_exitCancelled.store(true, std::memory_order_release);
}

void ProgressDialog::Release()
{
    CancelForExit();
    // CancelForExit comes first, so the job already reads as cancelled before its calls start
    // being dropped.
    m_released.store(true, std::memory_order_release);
}

bool ProgressDialog::CancelledLocked()
{
    QMutexLocker locker(&m_mutex);
    return m_cancelled;
}

void ProgressDialog::SetPartialBarVisible(bool visible)
{
    m_partialBarVisible = visible;
}

bool ProgressDialog::IsPartialBarVisible()
{
    return m_partialBarVisible;
}

void ProgressDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape never rejects the dialog: only the worker ends it.
        CancelRequested();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ProgressDialog::closeEvent(QCloseEvent* event)
{
    CancelRequested();
    // The window stays open; the close button only asks the job to stop.
    event->ignore();
}

void ProgressDialog::CancelRequested()
{
    // When cancel is disabled, Escape and the close button do nothing, and an existing request is
    // not repeated.
    if (m_cancelEnabled && !CancelledLocked())
        on_btnCancel_clicked();
}

void ProgressDialog::on_btnCancel_clicked()
{
    m_ui->btnCancel->setEnabled(false);
    m_ui->lblText1->setText(Translate(QT_TRANSLATE_NOOP("MainPrj", "Canceling...")));
    // Repaints the disabled button and the new text. Queued slots may also run here, so a worker
    // waiting on a blocking call can go on before the flag below is set.
    QCoreApplication::processEvents();
    QMutexLocker locker(&m_mutex);
    m_cancelled = true;
}

void ProgressDialog::JobIoBegin_SL(int totalSteps)
{
    const SlotRun run(m_slotsRun);
    // A total of 0 gives the range 0..0, which QProgressBar shows as a busy bar without an end.
    m_ui->totalProgress->setRange(0, totalSteps);
    m_ui->totalProgress->setValue(0);
    m_result.store(0);
    // A later begin starts a new stage and clears the request; the first one keeps a cancel that was pressed
    // while the job was still starting, since the button then stays disabled and reads "Canceling...".
    if (m_begun && IsCancelEnabled()) {
        QMutexLocker locker(&m_mutex);
        m_cancelled = false;
    }
    m_begun = true;
}

void ProgressDialog::JobIoCompletedSteps_SL(int steps)
{
    const SlotRun run(m_slotsRun);
    // Out-of-range values are ignored by QProgressBar: with range 0..10 at 4, steps of 3 give 7,
    // while steps of 8 would ask for 12 and leave the bar at 4.
    m_ui->totalProgress->setValue(m_ui->totalProgress->value() + steps);
}

void ProgressDialog::JobIoEnd_SL(long returnCode)
{
    const SlotRun run(m_slotsRun);
    m_ui->totalProgress->setValue(m_ui->totalProgress->maximum());
    m_result.store(returnCode);
    m_ui->lblText1->setText(QString());
    m_ui->lblText2->setText(QString());
    m_ui->lblText3->setText(QString());
    setWindowTitle(QString());
    // done before the loop starts does not stop a later exec, which would then wait for an end
    // call that never comes; Exec checks this flag instead.
    m_ended = true;
    done(static_cast<int>(returnCode));
}

void ProgressDialog::JobIoBeginPartial_SL(int partialSteps)
{
    const SlotRun run(m_slotsRun);
    m_ui->partialProgress->setRange(0, partialSteps);
    m_ui->partialProgress->setValue(0);
    // The byte line belongs to the file's bar: the last file's "done" must not stand beside the next one's empty bar.
    m_ui->lblText3->setText(QString());
}

void ProgressDialog::JobIoEndPartial_SL()
{
    const SlotRun run(m_slotsRun);
    m_ui->partialProgress->setValue(m_ui->partialProgress->maximum());
}

void ProgressDialog::JobIoCompletedStepsPartial_SL(int steps)
{
    const SlotRun run(m_slotsRun);
    // Works like the total bar: steps are added to the current value, and a sum beyond the maximum
    // leaves the bar where it was.
    m_ui->partialProgress->setValue(m_ui->partialProgress->value() + steps);
}

void ProgressDialog::SetMessageText_SL(QString text)
{
    const SlotRun run(m_slotsRun);
    m_ui->lblText1->setText(text);
}

void ProgressDialog::SetMessageText2_SL(QString text)
{
    const SlotRun run(m_slotsRun);
    m_ui->lblText2->setText(text);
}

void ProgressDialog::SetMessageText3_SL(QString text)
{
    const SlotRun run(m_slotsRun);
    m_ui->lblText3->setText(text);
}

void ProgressDialog::SetDialogTitle_SL(QString title)
{
    const SlotRun run(m_slotsRun);
    setWindowTitle(title);
}

void ProgressDialog::JobIoFlushBegin_SL(bool device)
{
    const SlotRun run(m_slotsRun);
    m_ui->lblText1->setText(device ? Translate(QT_TRANSLATE_NOOP("MainPrj", "Writing to the device..."))
                                   : Translate(QT_TRANSLATE_NOOP("MainPrj", "Writing to the disk...")));
    m_ui->lblText2->setText(QString());
    m_ui->lblText3->setText(QString());
    // Every step is done, yet the job goes on: a bar without an end instead of one that sits full.
    m_ui->totalProgress->setRange(0, 0);
    // Lets JobIoFlushEnd_SL act only after a flush has begun.
    m_flushing = true;
}

void ProgressDialog::JobIoFlushEnd_SL()
{
    const SlotRun run(m_slotsRun);
    // exchange reads the flag and clears it, so an end without a begin, or a second end, changes
    // nothing.
    if (!std::exchange(m_flushing, false))
        return;
    m_ui->lblText1->setText(QString());
    // The range 0..1 at value 1 shows a full bar and leaves busy mode; the former step count is
    // not restored.
    m_ui->totalProgress->setRange(0, 1);
    m_ui->totalProgress->setValue(1);
}

} // namespace vora::vaultora

/*
 * Exercises TimedProgressJob, which runs a job while a clock thread reports timed progress steps
 * to an IProgress, and checks the warnings WorkerThread gives when it is misused.
 * RecordingProgress captures every call the clock makes under a mutex, so the test thread can read
 * a snapshot while the clock goes on writing. Its onBegin, onSteps and onRegister hooks run on the
 * calling thread, which lets a test hold the clock at an exact point. Steps pulls the per-tick
 * step counts out of a snapshot, so a test can compare the tick pattern: for a total of 100, ten
 * reports of 10 when the job ends before any tick.
 */
#include "app/ProgressDialog.h"
#include "app/TimedProgressJob.h"
#include "app/WorkerThread.h"
#include "util/StatusCodes.h"

#include "support/BoxAnswerer.h"
#include "support/WorkerJob.h"

#include <QProgressBar>
#include <QSemaphore>
#include <QTest>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

using vora::vaultora::ProgressDialog;
using vora::vaultora::TimedProgressJob;
using vora::vaultora::WorkerThread;

namespace {

// Records the calls that reach a progress object, from whichever thread makes them.
class RecordingProgress : public vora::util::IProgress
{
public:
    void JobIoBegin(int steps) override
    {
        // Recorded before the hook runs, so a hook that blocks still leaves this call visible to
        // Calls.
        Record(QStringLiteral("begin %1").arg(steps));
        if (onBegin)
            onBegin();
    }
    void JobIoEnd(long result) override { Record(QStringLiteral("end %1").arg(result)); }
    void JobIoCompletedSteps(int steps) override
    {
        Record(QStringLiteral("steps %1").arg(steps));
        if (onSteps)
            onSteps();
    }
    void ReportError(int, int, ...) override { Record(QStringLiteral("error")); }
    void SetWorkerThread(pthread_t thread) override
    {
        // Stored before onRegister runs, so the hook can already read Registered.
        m_registered = thread;
        if (onRegister)
            onRegister();
    }

    // Returns a copy taken under the lock, so calls the clock makes afterwards do not appear in
    // it.
    QStringList Calls() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        QStringList calls;
        for (const std::string& call : m_calls)
            calls.append(QString::fromStdString(call));
        return calls;
    }
    pthread_t Registered() const { return m_registered.load(); }

    std::function<void()> onBegin;
    std::function<void()> onSteps;
    std::function<void()> onRegister;

private:
    // Plain strings: a copy shares nothing with the list that the clock thread goes on filling.
    void Record(const QString& call)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(call.toStdString());
    }

    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
    // Atomic because the clock thread writes it while the test thread may read it.
    std::atomic<pthread_t> m_registered {0};
};

QStringList Steps(const QStringList& calls)
{
    QStringList steps;
    for (const QString& call : calls)
        if (call.startsWith(QLatin1String("steps ")))
            steps.append(call.mid(6));
    return steps;
}

} // namespace

class TestTimedProgressJob : public QObject
{
    Q_OBJECT

private slots:
    void jobEndsBeforeFirstTick();
    void jobEndsAfterOneTick();
    void secondStartWhileStartingIsRefused();
    void nullProgressStartsNothing();
    void jobProgressIsDroppedButErrorsShow();
    void finishMode();
    void workerThreadMisuseWarns();
};

void TestTimedProgressJob::jobEndsBeforeFirstTick()
{
    RecordingProgress progress;
    // Written by the job's thread and read by the clock inside onBegin, hence atomic.
    std::atomic<QThread*> jobThread {nullptr};
    // Hold the clock in its JobIoBegin until the job's thread has finished, so that the clock never ticks.
    progress.onBegin = [&] { WaitFor([&] { return jobThread.load() && jobThread.load()->isFinished(); }); };
    WorkerJob job {[&] {
        jobThread = QThread::currentThread();
        return 42;
    }};
    TimedProgressJob timed(100);
    // Start hands back a thread that the caller owns and must delete; the other tests hold it in a
    // unique_ptr.
    WorkerThread* clock = timed.Start(&WorkerJob::Run, &job, &progress);
    QVERIFY(clock);
    QVERIFY(clock->wait(30000));
    // The clock's return code is the job's own result.
    QCOMPARE(clock->GetReturnCode(), 42);
    delete clock;

    const QStringList calls = progress.Calls();
    QCOMPARE(calls.first(), QStringLiteral("begin 100"));
    QCOMPARE(calls.last(), QStringLiteral("end 42"));
    // With no tick taken, the clock still fills the whole total of 100 before JobIoEnd, as ten
    // reports of 10.
    QCOMPARE(Steps(calls), QStringList(10, QStringLiteral("10")));
}

void TestTimedProgressJob::jobEndsAfterOneTick()
{
    RecordingProgress progress;
    QSemaphore ticked;
    std::atomic<QThread*> jobThread {nullptr};
    int tick = 0;
    // The first tick reports one step at once; hold the clock there until the job's thread has finished, so that
    // the next look finds it gone.
    progress.onSteps = [&] {
        // Only the first tick signals and blocks; later ticks run freely.
        if (++tick != 1)
            return;
        ticked.release();
        WaitFor([&] { return jobThread.load() && jobThread.load()->isFinished(); });
    };
    WorkerJob job {[&] {
        jobThread = QThread::currentThread();
        // Blocks until the clock's first tick, so the job can only end after one step has been
        // reported.
        if (!ticked.tryAcquire(1, 30000))
            return 1; // the clock never ticked
        return int(E_FAIL);
    }};
    TimedProgressJob timed(100);
    std::unique_ptr<WorkerThread> clock(timed.Start(&WorkerJob::Run, &job, &progress));
    QVERIFY(clock);
    QVERIFY(clock->wait(30000));
    QCOMPARE(clock->GetReturnCode(), int(E_FAIL));

    // The first tick's 1 step is followed by 9 and then nine reports of 10, which together make
    // the total of 100.
    QStringList expected {QStringLiteral("1"), QStringLiteral("9")};
    expected += QStringList(9, QStringLiteral("10"));
    QCOMPARE(Steps(progress.Calls()), expected);
    // JobIoEnd receives the job's result widened to long.
    QCOMPARE(progress.Calls().last(), QStringLiteral("end %1").arg(long(E_FAIL)));
}

void TestTimedProgressJob::secondStartWhileStartingIsRefused()
{
    RecordingProgress progress;
    TimedProgressJob timed(10);
    WorkerJob job {[] { return 0; }};
    // A non-null starting value, so the comparison with nullptr below proves the nested Start ran
    // and returned null.
    WorkerThread* nested = reinterpret_cast<WorkerThread*>(1);
    // The clock registers before it lets the first Start return: a Start made then finds the job busy.
    progress.onRegister = [&] { nested = timed.Start(&WorkerJob::Run, &job, &progress); };
    std::unique_ptr<WorkerThread> clock(timed.Start(&WorkerJob::Run, &job, &progress));
    QVERIFY(clock);
    QVERIFY(clock->wait(30000));
    QCOMPARE(clock->GetReturnCode(), 0);
    QCOMPARE(nested, nullptr);
}

void TestTimedProgressJob::nullProgressStartsNothing()
{
    TimedProgressJob timed(10);
    std::atomic<bool> ran {false};
    WorkerJob job {[&] {
        ran = true;
        return 0;
    }};
    // A null progress makes Start throw std::bad_alloc before the job runs.
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc, timed.Start(&WorkerJob::Run, &job, nullptr));
    QVERIFY(!ran.load());
    // The refused start leaves the job usable.
    RecordingProgress progress;
    std::unique_ptr<WorkerThread> clock(timed.Start(&WorkerJob::Run, &job, &progress));
    QVERIFY(clock);
    QVERIFY(clock->wait(30000));
    QCOMPARE(clock->GetReturnCode(), 0);
    QVERIFY(ran.load());
}

void TestTimedProgressJob::jobProgressIsDroppedButErrorsShow()
{
    ProgressDialog dialog(nullptr);
    // The bar is found by its object name, so renaming it in ProgressDialog breaks this test.
    auto* total = dialog.findChild<QProgressBar*>(QStringLiteral("totalProgress"));
    BoxAnswerer answerer(QMessageBox::Ok);
    int maxAtBox = -1;
    // Captures the bar's maximum at the moment the error box is shown.
    answerer.onBox = [&](QMessageBox*) { maxAtBox = total->maximum(); };
    WorkerJob job {[&] {
        // These progress calls come from the job itself; the clock drives the dialog's bar, so
        // they must not change it.
        dialog.JobIoBegin(0);
        dialog.JobIoCompletedSteps(1000);
        dialog.ReportError(int(E_STORE_TAMPERED), 0);
        dialog.JobIoEnd(0);
        return int(E_STORE_TAMPERED);
    }};
    TimedProgressJob timed(100);
    std::unique_ptr<WorkerThread> clock(timed.Start(&WorkerJob::Run, &job, &dialog));
    QVERIFY(clock);
    // Exec returns the job's result once the job has ended.
    QCOMPARE(dialog.Exec(), int(E_STORE_TAMPERED));
    QVERIFY(clock->wait(30000));
    QCOMPARE(clock->GetReturnCode(), int(E_STORE_TAMPERED));
    QVERIFY(dialog.Failed());
    // The job's ReportError is the one call that reaches the user: exactly one box, titled Error
    // and answered with Ok.
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen.first().title, QStringLiteral("Error"));
    QCOMPARE(maxAtBox, 100); // the job's JobIoBegin(0) did not reset the clock's bar
    QCOMPARE(total->value(), 100);
}

void TestTimedProgressJob::finishMode()
{
    RecordingProgress progress;
    TimedProgressJob timed(50);
    std::atomic<bool> jobRanOnClock {false};
    std::atomic<pthread_t> clockThread {0};
    // SetWorkerThread is called on the clock thread, so this captures that thread for the job to
    // compare against.
    progress.onRegister = [&] { clockThread = pthread_self(); };
    WorkerJob job {[&] {
        jobRanOnClock = pthread_equal(pthread_self(), clockThread.load()) != 0;
        return 5;
    }};
    // In this mode the job runs on the clock thread itself, and the clock keeps ticking until
    // Finish is called.
    std::unique_ptr<WorkerThread> clock(timed.StartUntilFinished(&WorkerJob::Run, &job, &progress));
    QVERIFY(clock);
    // Polls until at least two tick reports have arrived, so Finish lands while the clock is
    // ticking.
    QTRY_VERIFY(Steps(progress.Calls()).size() >= 2);
    // The value given to Finish, not the job's 5, is what JobIoEnd receives.
    timed.Finish(7);
    QVERIFY(clock->wait(30000));
    // In this mode the clock's own return code is 0, whatever the job returned.
    QCOMPARE(clock->GetReturnCode(), 0);
    QVERIFY(jobRanOnClock.load());
    const QStringList calls = progress.Calls();
    QCOMPARE(calls.last(), QStringLiteral("end 7"));
    int reported = 0;
    for (const QString& steps : Steps(calls))
        reported += steps.toInt();
    // The ticks never exceed the total of 50 and, after Finish, add up to at least 45.
    QVERIFY(reported <= 50);
    QVERIFY(reported >= 45);
}

void TestTimedProgressJob::workerThreadMisuseWarns()
{
    QSemaphore mayEnd;
    WorkerJob job {[&] { return mayEnd.tryAcquire(1, 30000) ? 9 : 1; }};
    WorkerThread thread;
    // The job blocks on mayEnd, so the thread is still running during the next two calls.
    thread.RunAsync(&WorkerJob::Run, &job);
    // ignoreMessage must come before the call; a warning it expects but never sees fails the test.
    QTest::ignoreMessage(QtWarningMsg, "WorkerThread::GetReturnCode: WorkerThread is still running.");
    // Asking for the code while the thread runs warns and gives 0.
    QCOMPARE(thread.GetReturnCode(), 0);
    QTest::ignoreMessage(QtWarningMsg,
                         "WorkerThread::RunAsync: WorkerThread is not thread-safe. Use one "
                         "WorkerThread object per thread.");
    // A second RunAsync on a running thread warns; once mayEnd is released the thread still ends
    // with 9.
    thread.RunAsync(&WorkerJob::Run, &job);
    mayEnd.release();
    QVERIFY(thread.wait(30000));
    QCOMPARE(thread.GetReturnCode(), 9);

    WorkerThread direct;
    QTest::ignoreMessage(QtWarningMsg,
                         "WorkerThread::run: m_pfnThreadProc is not defined. Call RunAsync, do not "
                         "call start() directly");
    // Starting without RunAsync leaves no procedure to run, so run warns and the return code stays
    // 0.
    direct.start();
    QVERIFY(direct.wait(30000));
    QCOMPARE(direct.GetReturnCode(), 0);
}

QTEST_MAIN(TestTimedProgressJob)
#include "TestTimedProgressJob.moc"

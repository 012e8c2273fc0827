/*
 * Drives a progress bar on time alone for a job that reports no progress of its own. Start
 * launches a clock thread through ThreadProc, which either hands the job to a further worker
 * thread and ticks while it runs (RunWithWorker), or runs the job itself and ticks until Finish
 * (RunUntilFinished). Start blocks on the started handshake until that thread has registered
 * itself with the progress object. Each tick goes through AdvanceTick every m_interval
 * milliseconds, and CompleteRemainingSteps fills the rest before JobIoEnd.
 */
#include "app/TimedProgressJob.h"

#include "app/ProgressDialog.h"
#include "app/ProgressRun.h"
#include "app/WorkerThread.h"
#include "util/Platform.h"
#include "util/Progress.h"
#include "util/StatusCodes.h"

#include <cstdint>
#include <memory>
#include <new>

#include <pthread.h>

namespace vora::vaultora {

TimedProgressJob::TimedProgressJob(int stepCount)
    : m_stepCount(stepCount)
{
}

WorkerThread* TimedProgressJob::Start(int (*job)(void*), void* data, vora::util::IProgress* progress)
{
    if (!progress)
        throw std::bad_alloc();
    bool idle = false;
    // compare_exchange turns m_busy from false to true in one step, so of two overlapping calls
    // only one gets past; the other gets null without touching the job fields.
    if (!m_busy.compare_exchange_strong(idle, true))
        return nullptr;
    m_job = job;
    m_data = data;
    m_progress = progress;

    {
        std::lock_guard<std::mutex> lock(m_startedMutex);
        // Reset under the lock before the thread exists, so a flag left true by an earlier run
        // cannot end the wait below at once.
        m_started = false;
    }
    auto* clock = new WorkerThread;
    clock->RunAsync(&TimedProgressJob::ThreadProc, this);

    {
        std::unique_lock<std::mutex> lock(m_startedMutex);
        m_startedCondition.wait(lock, [this] { return m_started; });
    }
    m_busy = false;
    return clock;
}

int TimedProgressJob::Run(int (*job)(void*), void* data, ProgressDialog& dialog)
{
    const std::unique_ptr<WorkerThread> clock(Start(job, data, &dialog));
    if (!clock)
        return E_FAIL;
    return RunUnderProgress(dialog, *clock).code;
}

WorkerThread* TimedProgressJob::StartUntilFinished(int (*job)(void*), void* data, vora::util::IProgress* progress)
{
    // Set before Start, because ThreadProc reads the mode on the new thread to choose its loop;
    // m_finished is cleared so an earlier Finish does not stop this bar at once.
    m_finishMode = true;
    m_finished = false;
    return Start(job, data, progress);
}

void TimedProgressJob::Finish(int result)
{
    m_result = result;
    m_finished = true;
    m_busy = false;
    m_finishMode = false;
}

void TimedProgressJob::SetStepCount(int stepCount)
{
    m_stepCount = stepCount;
}

int TimedProgressJob::ThreadProc(void* self)
{
    auto* job = static_cast<TimedProgressJob*>(self);
    return job->m_finishMode ? job->RunUntilFinished() : job->RunWithWorker();
}

void TimedProgressJob::SignalStarted()
{
    std::lock_guard<std::mutex> lock(m_startedMutex);
    m_started = true;
    m_startedCondition.notify_all();
}

int TimedProgressJob::RunWithWorker()
{
    // From here on only this clock thread moves the bar; the job's own progress calls are dropped.
    m_progress->SetWorkerThread(pthread_self());
    auto* worker = new WorkerThread;
    worker->RunAsync(m_job, m_data);
    SignalStarted();

    m_progress->JobIoBegin(m_stepCount);
    double remaining = m_stepCount;
    double fraction = 0;
    while (worker->isRunning()) {
        AdvanceTick(remaining, fraction);
        vora::util::SleepMicroseconds(static_cast<std::uint32_t>(m_interval) * 1000);
    }
    CompleteRemainingSteps(remaining);

    worker->wait();
    const int code = worker->GetReturnCode();
    delete worker;
    m_progress->JobIoEnd(code);
    return code;
}

int TimedProgressJob::RunUntilFinished()
{
    m_progress->SetWorkerThread(pthread_self());
    SignalStarted();

    m_progress->JobIoBegin(m_stepCount);
    m_job(m_data);
    double remaining = m_stepCount;
    double fraction = 0;
    while (!m_finished) {
        AdvanceTick(remaining, fraction);
        // Unlike the worker mode, this loop also ends once no whole step is left, whether or not
        // Finish has been called.
        if (remaining < 1)
            break;
        vora::util::SleepMicroseconds(static_cast<std::uint32_t>(m_interval) * 1000);
    }
    CompleteRemainingSteps(remaining);
    m_progress->JobIoEnd(m_result);
    return 0;
}

void TimedProgressJob::ReportSteps(int steps)
{
    if (m_progress)
        m_progress->JobIoCompletedSteps(steps);
}

void TimedProgressJob::AdvanceTick(double& remaining, double& fraction)
{
    if (m_stepCount <= 0)
        return;
    // Each tick adds remaining/stepCount, so the bar slows as it fills. With 10 steps the first
    // tick adds 1.0 and reports a step (remaining 9); the second adds 0.9, too little; the third
    // reaches 1.8, reports one and keeps 0.8.
    fraction += remaining / static_cast<std::uint32_t>(m_stepCount);
    if (fraction >= 1.0) {
        ReportSteps(1);
        fraction -= 1.0;
        remaining -= 1.0;
        if (remaining < 0)
            remaining = 0;
    }
}

void TimedProgressJob::CompleteRemainingSteps(double remaining)
{
    // The rest is shown in ten parts 50 ms apart, about half a second, with carry keeping the
    // fractions: with 7 left, chunk is 0.7, the first part reports nothing, the second reaches
    // 1.4, reports one and keeps 0.4.
    const double chunk = remaining / 10;
    double carry = 0;
    for (int i = 0; i < 10; ++i) {
        carry += chunk;
        const int steps = static_cast<int>(carry);
        if (steps > 0)
            ReportSteps(steps);
        carry -= steps;
        vora::util::SleepMicroseconds(50000);
    }
}

} // namespace vora::vaultora

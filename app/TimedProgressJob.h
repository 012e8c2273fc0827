#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace vora::util {
class IProgress;
}

namespace vora::vaultora {

class ProgressDialog;
class WorkerThread;

// Runs a job whose progress cannot be measured on one thread while a clock thread, the only one registered
// with the progress object, moves the bar slower and slower and fills it in ten jumps when the job ends.
// The object must outlive the clock thread that Start returns.
class TimedProgressJob
{
public:
    explicit TimedProgressJob(int stepCount);
    TimedProgressJob(const TimedProgressJob&) = delete;
    TimedProgressJob& operator=(const TimedProgressJob&) = delete;

    // Starts the clock thread (which the caller waits for, reads the job's result from and deletes); null when
    // another Start of this object is still in progress. A null progress object throws std::bad_alloc.
    WorkerThread* Start(int (*job)(void*), void* data, vora::util::IProgress* progress);
    // The job runs on the clock thread and the bar runs until Finish is called.
    WorkerThread* StartUntilFinished(int (*job)(void*), void* data, vora::util::IProgress* progress);
    void Finish(int result);
    // The whole sequence under a modal dialog: starts the job, runs the dialog's loop until the clock thread
    // reports the end, waits for the clock thread and deletes it. The job's result, or E_FAIL when it could
    // not start.
    int Run(int (*job)(void*), void* data, ProgressDialog& dialog);
    void SetStepCount(int stepCount);

private:
    static int ThreadProc(void* self);
    int RunWithWorker();
    int RunUntilFinished();
    void SignalStarted();
    void AdvanceTick(double& remaining, double& fraction);
    void CompleteRemainingSteps(double remaining);
    void ReportSteps(int steps);

    std::atomic<bool> m_busy {false};
    int (*m_job)(void*) = nullptr;
    void* m_data = nullptr;
    vora::util::IProgress* m_progress = nullptr;
    int m_stepCount;
    int m_interval = 100; // milliseconds
    std::atomic<int> m_result {0};
    std::atomic<bool> m_finishMode {false};
    std::atomic<bool> m_finished {false};
    // The start handshake. Standard primitives rather than QMutex/QWaitCondition: the pair is the same, and
    // ThreadSanitizer can follow it even where Qt itself is not instrumented.
    std::mutex m_startedMutex;
    bool m_started = false;
    std::condition_variable m_startedCondition;
};

} // namespace vora::vaultora

#pragma once

// A test body run on a real WorkerThread.

#include "app/WorkerThread.h"

#include <QElapsedTimer>
#include <QThread>

#include <functional>
#include <memory>

struct WorkerJob
{
    std::function<int()> body;

    static int Run(void* job) { return static_cast<WorkerJob*>(job)->body(); }
};

// Starts body on a new WorkerThread; the caller waits for it and deletes it.
inline std::unique_ptr<vora::vaultora::WorkerThread> StartWorker(WorkerJob& job)
{
    auto thread = std::make_unique<vora::vaultora::WorkerThread>();
    thread->RunAsync(&WorkerJob::Run, &job);
    return thread;
}

// Polls a condition from a worker; false when it did not come true within the limit.
template<typename Condition> bool WaitFor(Condition condition, int limitMs = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > limitMs)
            return false;
        QThread::msleep(5);
    }
    return true;
}

#pragma once

// A test body run on a real WorkerThread.

#include "app/WorkerThread.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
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

// Runs action on the GUI thread once condition holds (checked every 10 ms while a loop, also a modal one, runs).
// The context should be the dialog, so that a condition that never held stops polling with the test's locals.
template<typename Condition, typename Action> void WhenOnGui(QObject* context, Condition condition, Action action)
{
    auto* timer = new QTimer(context);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, context, [timer, condition, action] {
        if (!condition())
            return;
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start();
}

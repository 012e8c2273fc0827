#pragma once

#include <QThread>

#include <atomic>

namespace vora::vaultora {

// A thread that runs one procedure with one parameter and keeps its return code. One object per run.
class WorkerThread : public QThread
{
    Q_OBJECT

public:
    WorkerThread();

    // Stores the procedure and starts the thread; refused (with a warning) when a procedure is already stored.
    void RunAsync(int (*proc)(void*), void* param);
    // The procedure's result; warns when the thread is still running.
    int GetReturnCode();

protected:
    void run() override;

    int (*m_pfnThreadProc)(void*) = nullptr;
    void* m_param = nullptr;
    std::atomic<int> m_returnCode {0}; // read by GetReturnCode while the thread may still run
};

} // namespace vora::vaultora

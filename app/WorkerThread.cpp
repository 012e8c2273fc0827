/*
 * Runs one procedure on a Qt thread: RunAsync stores the procedure and its parameter and starts
 * the thread, run calls it, and GetReturnCode reads the stored result afterwards.
 */
#include "app/WorkerThread.h"

#include <QtGlobal>

namespace vora::vaultora {

WorkerThread::WorkerThread()
    : QThread(nullptr)
{
}

void WorkerThread::RunAsync(int (*proc)(void*), void* param)
{
    // The stored procedure is never cleared, so any second call on this object is refused.
    if (m_pfnThreadProc) {
        qWarning("WorkerThread::RunAsync: WorkerThread is not thread-safe. Use one WorkerThread object per thread.");
        return;
    }
    m_pfnThreadProc = proc;
    m_param = param;
    start(QThread::InheritPriority);
}

void WorkerThread::run()
{
    if (!m_pfnThreadProc) {
        qWarning("WorkerThread::run: m_pfnThreadProc is not defined. Call RunAsync, do not call start() directly");
        return;
    }
    m_returnCode = m_pfnThreadProc(m_param);
}

int WorkerThread::GetReturnCode()
{
    if (isRunning())
        qWarning("WorkerThread::GetReturnCode: WorkerThread is still running.");
    return m_returnCode;
}

} // namespace vora::vaultora

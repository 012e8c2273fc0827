/*
 * Starts a chunk stream's thread without throwing, and on destruction raises the shared stop flag
 * under the lock and joins it.
 */
#include "crypt/ChunkThread.h"

#include <system_error>

namespace vora::crypt {

ChunkThread::~ChunkThread()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

bool ChunkThread::Start(std::function<void()> run)
{
    try {
        m_thread = std::thread(std::move(run));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

} // namespace vora::crypt

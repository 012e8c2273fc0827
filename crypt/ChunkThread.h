#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace vora::crypt {

// The thread of a chunk stream (the read-ahead, the write-behind). It is started only once the stream has more
// than one chunk, and it may not start at all when the system has no thread to spare: the stream then does its work
// on the caller's thread. The thread shares its owner's lock, wake-up and stop flag; declared after them, it asks
// the thread to stop and joins it when the owner goes, before any of the owner's members is destroyed.
class ChunkThread
{
public:
    ChunkThread(std::mutex& mutex, std::condition_variable& wake, bool& stop)
        : m_mutex(mutex)
        , m_wake(wake)
        , m_stop(stop)
    {
    }
    // Sets the stop flag under the lock, wakes the thread and waits for it to end.
    ~ChunkThread();

    ChunkThread(const ChunkThread&) = delete;
    ChunkThread& operator=(const ChunkThread&) = delete;

    // Runs run on a thread of its own; false when the system gives no thread.
    bool Start(std::function<void()> run);
    bool IsStarted() const { return m_thread.joinable(); }

private:
    std::mutex& m_mutex;
    std::condition_variable& m_wake;
    bool& m_stop;
    std::thread m_thread;
};

} // namespace vora::crypt

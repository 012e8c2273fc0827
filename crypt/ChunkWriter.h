#pragma once

#include "crypt/ChunkThread.h"
#include "util/StatusCodes.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

namespace vora::crypt {

// Writes chunks to a descriptor behind the caller, in the order they were queued, on a thread of its own, while the
// caller runs the next chunk through the cipher: the CBC chain is serial, so overlapping the I/O with it is what keeps
// the file loop near the cipher's own speed. The thread starts with the first write that is not the file's only
// chunk, so a small file costs no thread. After a failed write the later ones are not attempted and report the same
// failure; the file is deleted anyway.
class ChunkWriter
{
public:
    // Going, it waits for the write in progress (its bytes are the caller's) and stops the thread; writes still
    // queued are dropped.
    explicit ChunkWriter(int fd);

    ChunkWriter(const ChunkWriter&) = delete;
    ChunkWriter& operator=(const ChunkWriter&) = delete;

    // Bytes that go out in front of the next queued chunk, in the same system call: a file's header with its first
    // chunk. They must stay untouched until that chunk's write is collected, which counts the chunk's bytes alone.
    void Lead(const std::uint8_t* data, std::uint32_t count);
    // Queues count bytes; they must stay untouched until Collect has returned their write. With nothing queued and
    // only set (the file's one chunk) the bytes are written at once on the caller's thread.
    void Queue(const std::uint8_t* data, std::uint32_t count, bool only = false);

    // Writes queued and not yet collected.
    std::size_t Pending() const;
    // True when the oldest pending write has finished, so that Collect returns at once.
    bool OldestDone() const;
    // Waits for the oldest pending write: S_OK, or the converted system error; *written receives its byte count.
    HRESULT Collect(std::uint32_t* written);

private:
    struct Bytes
    {
        const std::uint8_t* lead = nullptr;
        std::uint32_t leadCount = 0;
        const std::uint8_t* data = nullptr;
        std::uint32_t count = 0;
    };
    struct Entry
    {
        Bytes bytes;
        std::uint32_t written = 0;
        std::uint32_t error = 0;
        bool done = false;
    };

    void Run();
    // Writes one entry's bytes and notes the outcome (written: the bytes of data written); the entry's fields are the
    // caller's until done is set.
    void WriteEntry(const Bytes& bytes, std::uint32_t* written, std::uint32_t* error);

    int m_fd;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Entry> m_entries; // pending writes, oldest first
    Bytes m_lead; // for the next queued entry
    std::size_t m_next = 0; // index in m_entries of the next write for the thread
    std::uint32_t m_failure = 0; // the first failed write's error: later writes are skipped
    bool m_stop = false;
    ChunkThread m_thread {m_mutex, m_wake, m_stop}; // last: it stops before the members it uses go
};

} // namespace vora::crypt

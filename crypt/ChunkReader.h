#pragma once

#include "crypt/ChunkSlots.h"
#include "crypt/ChunkThread.h"
#include "util/StatusCodes.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

namespace vora::crypt {

// Reads a descriptor from its position in chunks into the slots in turn (chunk i into the slot of i), ahead of the
// caller on a thread of its own, so that the cipher thread does not wait for the source. A chunk shorter than the
// chunk length is the end of the file. The first chunk is read on the caller's thread; the thread starts only when
// it was full, so a small file costs no thread. Memory is the slots': the reader never holds more chunks than there
// are slots, and a slot is read into again only after the caller released it.
class ChunkReader
{
public:
    // Going, it waits for the read in progress (into a slot of the caller's) and stops the thread.
    ChunkReader(int fd, ChunkSlots& slotsToFill, std::uint32_t chunkLength, std::uint64_t limit = UINT64_MAX);

    ChunkReader(const ChunkReader&) = delete;
    ChunkReader& operator=(const ChunkReader&) = delete;

    // Waits for the next chunk in order: *data designates its slot and *count its bytes. A failed read gives the
    // converted system error (E_OUTOFMEMORY when a slot cannot be allocated). Not called again after a short
    // chunk or a failure.
    HRESULT Next(std::uint8_t** data, std::uint32_t* count);
    // The oldest chunk handed out by Next and not yet released is no longer needed: its slot may be read into.
    void Release();

private:
    struct Result
    {
        std::uint32_t count = 0;
        std::uint32_t error = 0;
    };

    // Reads chunk index into its slot.
    Result ReadChunk(std::uint64_t index);
    void Run();

    int m_fd;
    ChunkSlots& m_slots;
    std::uint32_t m_chunkLength;
    // The bytes to read at most: a source of known size needs no read that finds its end.
    std::uint64_t m_limit;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Result> m_ready; // chunks read and not yet handed out, oldest first
    std::uint64_t m_handedOut = 0; // chunks given to the caller by Next
    std::uint64_t m_released = 0;
    bool m_stop = false;
    bool m_finished = false; // the thread read the last chunk or failed
    ChunkThread m_thread {m_mutex, m_wake, m_stop}; // last: it stops before the members it uses go
};

} // namespace vora::crypt

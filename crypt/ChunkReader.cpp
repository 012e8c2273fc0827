#include "crypt/ChunkReader.h"

#include "util/FileSystem.h"

#include <algorithm>

namespace vora::crypt {

namespace {

constexpr std::uint32_t OutOfMemory = 0xFFFFFFFFu; // a Result error that is no system error

} // namespace

ChunkReader::ChunkReader(int fd, ChunkSlots& buffers, std::uint32_t chunkLength, std::uint64_t limit)
    : m_fd(fd)
    , m_slots(buffers)
    , m_chunkLength(chunkLength)
    , m_limit(limit)
{
}

HRESULT ChunkReader::Next(std::uint8_t** data, std::uint32_t* count)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const std::uint64_t index = m_handedOut;
    Result result;
    if (index == 0) {
        // The first chunk is read here; read-ahead pays only for a file of more than one chunk.
        lock.unlock();
        result = ReadChunk(0);
        lock.lock();
        // Without a thread to spare the later chunks are read here too.
        if (result.error == 0 && result.count == m_chunkLength)
            m_thread.Start([this] { Run(); });
    } else if (m_thread.IsStarted()) {
        m_wake.wait(lock, [this] { return !m_ready.empty() || m_finished; });
        // Past the end there is nothing more: an empty chunk.
        if (!m_ready.empty()) {
            result = m_ready.front();
            m_ready.pop_front();
        }
    } else {
        lock.unlock();
        result = ReadChunk(index);
        lock.lock();
    }
    ++m_handedOut;
    *data = m_slots.ForChunk(index);
    *count = result.count;
    if (result.error == OutOfMemory)
        return E_OUTOFMEMORY;
    return vora::util::StatusFromErrorNumber(static_cast<int>(result.error));
}

void ChunkReader::Release()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_released;
    }
    m_wake.notify_all();
}

ChunkReader::Result ChunkReader::ReadChunk(std::uint64_t index)
{
    Result result;
    std::uint8_t* slot = m_slots.ForChunk(index);
    if (slot == nullptr) {
        result.error = OutOfMemory;
        return result;
    }
    const std::uint64_t offset = index * m_chunkLength;
    const auto length
        = static_cast<std::uint32_t>(offset >= m_limit ? 0 : std::min<std::uint64_t>(m_chunkLength, m_limit - offset));
    if (length > 0 && !vora::util::ReadFromFile(m_fd, slot, length, &result.count))
        result.error = static_cast<std::uint32_t>(vora::util::LastErrorNumber());
    m_slots.Touch(index, result.count);
    return result;
}

void ChunkReader::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (std::uint64_t index = 1;; ++index) {
        // Chunk index takes the slot of chunk index - slot count, which must be released first.
        m_wake.wait(lock, [&] { return m_stop || index - m_released < m_slots.Count(); });
        if (m_stop)
            return;
        lock.unlock();
        const Result result = ReadChunk(index);
        lock.lock();
        m_ready.push_back(result);
        m_finished = result.error != 0 || result.count < m_chunkLength;
        m_wake.notify_all();
        if (m_finished)
            return;
    }
}

} // namespace vora::crypt

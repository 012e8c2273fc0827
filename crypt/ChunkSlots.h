#pragma once

#include <cryptopp/misc.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <vector>

namespace vora::crypt {

// A fixed number of chunk buffers that the file loops share between the read-ahead, the cipher and the write-behind,
// so memory stays the same whatever the file's size. A slot is allocated when first used (a small file touches one)
// and, as it holds plain text, the bytes it ever held are wiped before release; the capacity beyond them is left
// alone. A slot belongs to one thread at a time: the hand-over through the reader's and writer's locks orders the
// accesses.
//
// A copy of many small files would allocate and free a buffer per file: the first slot's buffer is kept, wiped, by
// the thread that made the slots, and the next slots it makes take it when it is large enough. The slots are made
// and destroyed on one thread (they live on its stack).
class ChunkSlots
{
public:
    // capacity: what the largest chunk needs, for a small file its own size and the cipher's padding.
    ChunkSlots(std::size_t count, std::uint32_t capacity)
        : m_capacity(capacity)
        , m_slots(count)
    {
        Buffer& spare = Spare();
        if (!m_slots.empty() && spare.data && spare.size >= capacity)
            m_slots[0].buffer = Take(spare);
    }
    ~ChunkSlots()
    {
        for (Slot& slot : m_slots) {
            if (slot.buffer.data)
                CryptoPP::SecureWipeBuffer(slot.buffer.data.get(), slot.used);
        }
        // One buffer per thread: the larger one stays.
        Buffer& spare = Spare();
        if (!m_slots.empty() && m_slots[0].buffer.data && m_slots[0].buffer.size >= spare.size)
            spare = Take(m_slots[0].buffer);
    }
    ChunkSlots(const ChunkSlots&) = delete;
    ChunkSlots& operator=(const ChunkSlots&) = delete;

    std::size_t Count() const { return m_slots.size(); }
    std::uint32_t Capacity() const { return m_capacity; }

    // The slot of chunk index (chunks take the slots in turn); null when it cannot be allocated.
    std::uint8_t* ForChunk(std::uint64_t index)
    {
        Slot& slot = m_slots[static_cast<std::size_t>(index % m_slots.size())];
        if (!slot.buffer.data) {
            slot.buffer.data.reset(new (std::nothrow) std::uint8_t[m_capacity]);
            slot.buffer.size = slot.buffer.data ? m_capacity : 0;
        }
        return slot.buffer.data.get();
    }

    // Records that the slot of chunk index held bytes up to length, for the wipe.
    void Touch(std::uint64_t index, std::uint32_t length)
    {
        Slot& slot = m_slots[static_cast<std::size_t>(index % m_slots.size())];
        if (length > slot.used)
            slot.used = length < m_capacity ? length : m_capacity;
    }

    // The buffer the calling thread keeps for its next slots, whole: for a test that it holds no plain text.
    static std::span<const std::uint8_t> ThreadSpare() { return {Spare().data.get(), Spare().size}; }

private:
    struct Buffer
    {
        std::unique_ptr<std::uint8_t[]> data;
        std::uint32_t size = 0;
    };
    struct Slot
    {
        Buffer buffer;
        std::uint32_t used = 0;
    };
    static Buffer Take(Buffer& from)
    {
        Buffer taken {std::move(from.data), from.size};
        from.size = 0;
        return taken;
    }
    static Buffer& Spare()
    {
        thread_local Buffer spare;
        return spare;
    }

    std::uint32_t m_capacity;
    std::vector<Slot> m_slots;
};

} // namespace vora::crypt

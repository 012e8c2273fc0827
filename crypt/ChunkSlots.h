#pragma once

#include <cryptopp/misc.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace vora::crypt {

// A fixed number of chunk buffers that the file loops share between the read-ahead, the cipher and the write-behind,
// so memory stays the same whatever the file's size. A slot is allocated when first used (a small file touches one)
// and, as it holds plain text, the bytes it ever held are wiped before release; the capacity beyond them is left
// alone. A slot belongs to one thread at a time: the hand-over through the reader's and writer's locks orders the
// accesses.
class ChunkSlots
{
public:
    ChunkSlots(std::size_t count, std::uint32_t capacity)
        : m_capacity(capacity)
        , m_slots(count)
    {
    }
    ~ChunkSlots()
    {
        for (Slot& slot : m_slots) {
            if (slot.data)
                CryptoPP::SecureWipeBuffer(slot.data.get(), slot.used);
        }
    }
    ChunkSlots(const ChunkSlots&) = delete;
    ChunkSlots& operator=(const ChunkSlots&) = delete;

    std::size_t Count() const { return m_slots.size(); }
    std::uint32_t Capacity() const { return m_capacity; }

    // The slot of chunk index (chunks take the slots in turn); null when it cannot be allocated.
    std::uint8_t* ForChunk(std::uint64_t index)
    {
        Slot& slot = m_slots[static_cast<std::size_t>(index % m_slots.size())];
        if (!slot.data)
            slot.data.reset(new (std::nothrow) std::uint8_t[m_capacity]);
        return slot.data.get();
    }

    // Records that the slot of chunk index held bytes up to length, for the wipe.
    void Touch(std::uint64_t index, std::uint32_t length)
    {
        Slot& slot = m_slots[static_cast<std::size_t>(index % m_slots.size())];
        if (length > slot.used)
            slot.used = length < m_capacity ? length : m_capacity;
    }

private:
    struct Slot
    {
        std::unique_ptr<std::uint8_t[]> data;
        std::uint32_t used = 0;
    };
    std::uint32_t m_capacity;
    std::vector<Slot> m_slots;
};

} // namespace vora::crypt

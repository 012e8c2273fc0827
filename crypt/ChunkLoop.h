#pragma once

#include "crypt/ICrypt.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace vora::crypt::detail {

// Runs one chunk through the cipher in place. *count may grow by the padding (up to capacity, the slot's) or
// shrink, and *last may be set to end the loop after this chunk.
using ChunkTransform
    = std::function<HRESULT(std::uint8_t* data, std::uint32_t* count, std::uint32_t capacity, bool* last)>;

struct ChunkLoopProgress
{
    CryptProgressCallback callback = nullptr;
    void* userData = nullptr;
    std::uint64_t total = 0;
};

// Slots that a file loop keeps: the read-ahead and the write-behind share them, so memory stays flat.
inline constexpr std::size_t ChunkLoopSlots = 4;

// The loop of the file encryption and decryption: reads source from its position chunk by chunk (ahead, on a thread
// of its own), runs each chunk through transform on the calling thread and writes it to destination (behind, on a
// thread of its own), until a chunk shorter than chunkLength or one that transform marks last. The progress callback
// runs on the calling thread once per written chunk with the bytes written so far (at most the total); an answer of
// 1 or 2 stops with E_REQUEST_ABORTED. *read receives the source bytes consumed; no more than limit are read. The
// lead bytes (a header) go out before the first chunk, in the same write, or alone for an empty source. capacity is
// a chunk's room with its padding; a source that limit holds to less than a chunk gets slots of its own size and
// that padding.
HRESULT RunChunkLoop(int source, int destination, std::uint32_t chunkLength, std::uint32_t capacity,
                     const ChunkTransform& transform, const ChunkLoopProgress& progress, std::uint64_t* read,
                     std::uint64_t limit = UINT64_MAX, std::span<const std::uint8_t> lead = {});

} // namespace vora::crypt::detail

#include "crypt/ChunkLoop.h"

#include "crypt/ChunkReader.h"
#include "crypt/ChunkSlots.h"
#include "crypt/ChunkWriter.h"

#include <algorithm>

namespace vora::crypt::detail {

HRESULT RunChunkLoop(int source, int destination, std::uint32_t chunkLength, std::uint32_t capacity,
                     const ChunkTransform& transform, const ChunkLoopProgress& progress, std::uint64_t* read,
                     std::uint64_t limit, std::span<const std::uint8_t> lead)
{
    *read = 0;
    // A small file needs no whole chunk, only its own bytes and room for the padding.
    const std::uint32_t slotCapacity
        = limit < chunkLength ? static_cast<std::uint32_t>(limit) + (capacity - chunkLength) : capacity;
    // Declared in this order so that the threads stop before the slots go.
    ChunkSlots buffers(ChunkLoopSlots, slotCapacity);
    ChunkReader reader(source, buffers, chunkLength, limit);
    ChunkWriter writer(destination);
    if (!lead.empty())
        writer.Lead(lead.data(), static_cast<std::uint32_t>(lead.size()));

    std::uint64_t done = 0;
    // Takes the oldest write's result, hands its slot back to the reader and reports it.
    auto collect = [&]() -> HRESULT {
        std::uint32_t written = 0;
        const HRESULT status = writer.Collect(&written);
        reader.Release();
        if (FAILED(status))
            return status;
        done += written;
        if (progress.callback) {
            const int answer = progress.callback(progress.total, std::min(done, progress.total), CryptPhaseProgress,
                                                 progress.userData);
            if (answer == 1 || answer == 2)
                return E_REQUEST_ABORTED;
        }
        return S_OK;
    };

    for (std::uint64_t index = 0;; ++index) {
        // Finished writes give their slots back; with every slot waiting to be written, the oldest must finish
        // before the reader has room for the next chunk.
        while (writer.Pending() > 0 && (writer.Pending() >= buffers.Count() || writer.OldestDone())) {
            const HRESULT hr = collect();
            if (FAILED(hr))
                return hr;
        }
        std::uint8_t* data = nullptr;
        std::uint32_t count = 0;
        HRESULT hr = reader.Next(&data, &count);
        if (FAILED(hr))
            return hr;
        *read += count;
        bool last = count < chunkLength;
        if (count == 0) {
            // An empty source: the lead goes out alone, and no contents were written to report.
            if (index == 0 && !lead.empty()) {
                writer.Queue(data, 0, true);
                std::uint32_t written = 0;
                hr = writer.Collect(&written);
                if (FAILED(hr))
                    return hr;
            }
            break;
        }
        hr = transform(data, &count, slotCapacity, &last);
        if (FAILED(hr))
            return hr;
        buffers.Touch(index, count);
        writer.Queue(data, count, index == 0 && last);
        if (last)
            break;
    }
    while (writer.Pending() > 0) {
        const HRESULT hr = collect();
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

} // namespace vora::crypt::detail

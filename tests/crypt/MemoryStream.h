/*
 * An in-memory IStream for tests; its public fields are both the stream's state and the switches
 * that make calls fail. A test sets a failing status or a write limit, runs code against the
 * stream, then inspects data, position and commits. Reads and writes share one position. Writes
 * grow the array, and reads stop at its end. Reference counting does nothing, so the stream is
 * never freed through Release and must outlive its users.
 */
#pragma once

#include "crypt/IStream.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace crypttest {

// An IStream over a byte array whose operations can be made to fail, to reach the error paths of the stream's
// users without a broken disk.
class MemoryStream : public IStream
{
public:
    // By default the stream starts as 1 MiB of zero bytes.
    explicit MemoryStream(QByteArray bytes = QByteArray(1048576, 0))
        : data(std::move(bytes))
    {
    }

    QByteArray data;
    qsizetype position = 0;
    HRESULT seekStatus = S_OK; // returned by Seek when failing
    HRESULT writeStatus = S_OK; // returned by Write when failing
    HRESULT commitStatus = S_OK; // returned by Commit
    // At its default no write is cut short; a smaller value makes each Write transfer at most that
    // many bytes.
    std::uint32_t writeLimit = 0xFFFFFFFFu; // bytes a Write transfers at most
    int commits = 0;

    HRESULT QueryInterface(const void*, void**) override { return E_NOTIMPL; }
    // Both return 1 and never delete, so a stream living on the stack can be handed out.
    std::uint32_t AddRef() override { return 1; }
    std::uint32_t Release() override { return 1; }

    HRESULT Read(void* buffer, std::uint32_t length, std::uint32_t* bytesRead) override
    {
        // Clamped to zero, since Seek may leave the position beyond the end.
        const qsizetype available = std::max<qsizetype>(0, data.size() - position);
        const auto n = static_cast<std::uint32_t>(std::min<qsizetype>(available, length));
        if (n > 0)
            std::memcpy(buffer, data.constData() + position, n);
        position += n;
        if (bytesRead)
            *bytesRead = n;
        // With a count pointer, a short read returns S_OK and the caller sees the count. Without
        // one it is an error: 10 bytes left and 16 asked copies 10, then returns
        // E_STREAM_READ_FAILED.
        return bytesRead || n == length ? S_OK : E_STREAM_READ_FAILED;
    }

    HRESULT Write(const void* buffer, std::uint32_t length, std::uint32_t* bytesWritten) override
    {
        // A failing status is returned before anything is written or moved.
        if (FAILED(writeStatus))
            return writeStatus;
        const std::uint32_t n = std::min(length, writeLimit);
        // A write beyond the end grows the array to position plus the bytes written.
        if (position + n > data.size())
            data.resize(position + n);
        std::memcpy(data.data() + position, buffer, n);
        position += n;
        if (bytesWritten)
            *bytesWritten = n;
        // The same rule as Read: a write cut short by writeLimit is an error only when no count
        // pointer is given.
        return bytesWritten || n == length ? S_OK : E_STREAM_WRITE_FAILED;
    }

    HRESULT Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* newPosition) override
    {
        if (FAILED(seekStatus))
            return seekStatus;
        // SET is absolute and END counts from the array's size; any other origin counts from the
        // current position.
        position = origin == STREAM_SEEK_SET ? offset
            : origin == STREAM_SEEK_END      ? data.size() + offset
                                             : position + offset;
        if (newPosition)
            *newPosition = static_cast<std::uint64_t>(position);
        return S_OK;
    }

    HRESULT SetSize(std::uint64_t) override { return E_NOTIMPL; }
    HRESULT CopyTo(IStream*, std::uint64_t, std::uint64_t*, std::uint64_t*) override { return E_NOTIMPL; }
    HRESULT Commit(std::uint32_t) override
    {
        // Every call is counted, including those that return a failing commitStatus.
        ++commits;
        return commitStatus;
    }
    HRESULT Revert() override { return E_NOTIMPL; }
    HRESULT LockRegion(std::uint64_t, std::uint64_t, std::uint32_t) override { return E_NOTIMPL; }
    HRESULT UnlockRegion(std::uint64_t, std::uint64_t, std::uint32_t) override { return E_NOTIMPL; }
    HRESULT Stat(STATSTG*, std::uint32_t) override { return E_NOTIMPL; }
    HRESULT Clone(IStream**) override { return E_NOTIMPL; }
};

} // namespace crypttest

#pragma once

#include "util/StatusCodes.h"

#include <cstdint>

// COM-style stream interfaces. They are global names: the security block and the property records use them
// without knowing how the underlying file is held.

// Result record of IStream::Stat; no stream of this program fills it.
struct STATSTG
{
    std::uint64_t size = 0;
};

class IUnknown
{
public:
    virtual HRESULT QueryInterface(const void* interfaceId, void** object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;
    virtual ~IUnknown() = default;
};

class ISequentialStream : public IUnknown
{
public:
    // With a count pointer a short read is S_OK and the count tells; without one it is a failure.
    virtual HRESULT Read(void* buffer, std::uint32_t length, std::uint32_t* bytesRead) = 0;
    virtual HRESULT Write(const void* buffer, std::uint32_t length, std::uint32_t* bytesWritten) = 0;
};

class IStream : public ISequentialStream
{
public:
    // origin: 0 from the beginning, 2 from the end, anything else from the current position.
    virtual HRESULT Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* newPosition) = 0;
    virtual HRESULT SetSize(std::uint64_t size) = 0;
    virtual HRESULT CopyTo(IStream* target, std::uint64_t length, std::uint64_t* bytesRead, std::uint64_t* bytesWritten)
        = 0;
    // Puts the changes made since the last Commit on the device (flags: STGC_DEFAULT or STGC_OVERWRITE).
    virtual HRESULT Commit(std::uint32_t flags) = 0;
    // Drops the changes made since the last Commit, where the stream holds them until then.
    virtual HRESULT Revert() = 0;
    virtual HRESULT LockRegion(std::uint64_t offset, std::uint64_t length, std::uint32_t lockType) = 0;
    virtual HRESULT UnlockRegion(std::uint64_t offset, std::uint64_t length, std::uint32_t lockType) = 0;
    virtual HRESULT Stat(STATSTG* stat, std::uint32_t flags) = 0;
    virtual HRESULT Clone(IStream** stream) = 0;
};

// Seek origins.
inline constexpr std::uint32_t STREAM_SEEK_SET = 0;
inline constexpr std::uint32_t STREAM_SEEK_CUR = 1;
inline constexpr std::uint32_t STREAM_SEEK_END = 2;

// Commit flags. The default replaces the file whole: it is written anew beside the old one, synced and renamed over
// it, so that an interruption leaves the old content or the new, never a mix; that takes room for a second copy.
inline constexpr std::uint32_t STGC_DEFAULT = 0;
// The changes are written over the old bytes in place and synced: no room needed, and what the changes do not touch
// is never rewritten.
inline constexpr std::uint32_t STGC_OVERWRITE = 1;

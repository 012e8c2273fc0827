#pragma once

#include "crypt/IStream.h"
#include "util/ReplaceBeside.h"
#include "util/UniqueFd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vora::vaultora {

// Random-access stream over one file; holds "secparams.enc" for the security block and the property records.
// Writes are held until Commit, which puts them on the device and says so only once they are there: with
// STGC_DEFAULT the file is replaced whole (written beside it, synced, renamed over it), so that an interruption
// leaves the old file or the new one, never a mix; with STGC_OVERWRITE they are written in place and synced, which
// needs no room on the device, unless the file has more than one name: then it too is replaced whole. A failed Commit drops the held writes, as Revert does: the stream then shows what the
// file holds. Reads see the held writes over the file. Reference count 1 after construction; the last Release
// deletes the object.
class FileStream : public IStream
{
public:
    FileStream();
    ~FileStream() override;

    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // Opens path for reading and writing; a missing file is first created with size zero bytes. A link or anything
    // but a regular file gives E_STORE_TAMPERED.
    HRESULT Open(const wchar_t* path, std::uint32_t size);

    HRESULT QueryInterface(const void* interfaceId, void** object) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;

    // A read that comes back short leaves the stream failed, as a standard file stream is: later seeks fail and
    // reads and writes transfer nothing until the next Open.
    HRESULT Read(void* buffer, std::uint32_t length, std::uint32_t* bytesRead) override;
    HRESULT Write(const void* buffer, std::uint32_t length, std::uint32_t* bytesWritten) override;

    // Only the low 32 bits of offset count, as an unsigned value.
    HRESULT Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* newPosition) override;
    HRESULT SetSize(std::uint64_t size) override;
    HRESULT CopyTo(IStream* target, std::uint64_t length, std::uint64_t* bytesRead,
                   std::uint64_t* bytesWritten) override;
    // S_OK once the held writes are on the device, else the system's status (E_STREAM_WRITE_FAILED on a failed
    // stream).
    HRESULT Commit(std::uint32_t flags) override;
    // Drops the held writes.
    HRESULT Revert() override;
    HRESULT LockRegion(std::uint64_t offset, std::uint64_t length, std::uint32_t lockType) override;
    HRESULT UnlockRegion(std::uint64_t offset, std::uint64_t length, std::uint32_t lockType) override;
    HRESULT Stat(STATSTG* stat, std::uint32_t flags) override;
    HRESULT Clone(IStream** stream) override;

    const std::wstring& GetPath() const { return m_path; }

    // The name beside the file under which its replacement is written (also by the first creation of
    // "secparams.enc"): a leftover of an interrupted write is removed by the next one.
    static util::ReplaceBesideWriter::TemporaryName TemporaryName();

private:
    struct HeldWrite
    {
        std::uint64_t offset = 0;
        std::vector<std::uint8_t> bytes;
    };

    // The file's size with the held writes.
    std::uint64_t Size() const;
    // Up to length bytes from offset, the held writes over the file; the count, or -1 with errno set.
    std::int64_t ReadAt(std::uint64_t offset, std::uint8_t* buffer, std::uint64_t length) const;
    HRESULT CommitInPlace();
    HRESULT CommitByReplacing();

    std::wstring m_path;
    int m_refCount = 1;
    util::UniqueFd m_fd;
    std::uint64_t m_position = 0;
    bool m_failed = false;
    std::vector<HeldWrite> m_held; // in the order they were made: a later one wins where they overlap
};

} // namespace vora::vaultora

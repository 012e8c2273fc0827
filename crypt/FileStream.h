#pragma once

#include "crypt/IStream.h"

#include <fstream>
#include <string>

namespace vora::vaultora {

// Random-access stream over one file in binary mode; holds "secparams.enc" for the security block and
// the property records. Reference count 1 after construction; the last Release deletes the object.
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

    HRESULT Read(void* buffer, std::uint32_t length, std::uint32_t* bytesRead) override;
    HRESULT Write(const void* buffer, std::uint32_t length, std::uint32_t* bytesWritten) override;

    // Only the low 32 bits of offset count, as an unsigned value.
    HRESULT Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* newPosition) override;
    HRESULT SetSize(std::uint64_t size) override;
    HRESULT CopyTo(IStream* target, std::uint64_t length, std::uint64_t* bytesRead,
                   std::uint64_t* bytesWritten) override;
    HRESULT Commit(std::uint32_t flags) override;
    HRESULT Revert() override;
    HRESULT LockRegion(std::uint64_t offset, std::uint64_t length, std::uint32_t lockType) override;
    HRESULT UnlockRegion(std::uint64_t offset, std::uint64_t length, std::uint32_t lockType) override;
    HRESULT Stat(STATSTG* stat, std::uint32_t flags) override;
    HRESULT Clone(IStream** stream) override;

    const std::wstring& GetPath() const { return m_path; }

private:
    std::wstring m_path;
    int m_refCount = 1;
    std::fstream m_stream;
};

} // namespace vora::vaultora

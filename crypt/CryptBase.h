#pragma once

#include "crypt/ICrypt.h"
#include "crypt/KeyBlob.h"
#include "util/UniqueFd.h"

#include <cstdint>
#include <map>

namespace vora::crypt {

namespace detail {
class PhaseReport;
}

// Everything of an engine that does not depend on the cipher: reference counting, the algorithm-to-version
// map, the header operations and the chunked loops over files and memory. The cipher comes from a subclass.
class CryptBase : public ICrypt
{
public:
    // Bytes per chunk of the file and memory loops before rounding down to the block length.
    static constexpr std::uint32_t ChunkBaseLength = 0x80000;
    // Capacity of the blob buffer that the loops hand to BeginEncrypt, and of the name buffer.
    static constexpr std::uint32_t BlobBufferLength = 1024;
    static constexpr std::uint32_t NameBufferLength = 1024;

    CryptBase();

    CryptBase(const CryptBase&) = delete;
    CryptBase& operator=(const CryptBase&) = delete;

    int AddRef() override;
    int Release() override;

    HRESULT EncryptFile(const wchar_t* sourcePath, const wchar_t* destinationPath, CryptProgressCallback callback,
                        void* userData, int reserved) override;
    HRESULT DecryptFile(const wchar_t* sourcePath, const wchar_t* destinationPath, CryptProgressCallback callback,
                        void* userData, int reserved) override;
    HRESULT EncryptOpenFile(const OpenSource& source, const wchar_t* destinationPath, CryptProgressCallback callback,
                            void* userData) override;
    HRESULT IsEncryptedFile(const wchar_t* path, int* result) override;
    int GetOriginalFileName(const wchar_t* path, wchar_t* buffer, std::uint32_t capacity) override;
    HRESULT EncryptMemoryToFile(const void* data, std::uint32_t size, const wchar_t* path, int reserved) override;
    HRESULT DecryptFileToMemory(const wchar_t* path, void** data, std::uint32_t* size) override;
    bool IsHeaderValid(EncryptedFileHeader* header) override;
    HRESULT ReadHeader(int fileDescriptor, EncryptedFileHeader* header) override;
    HRESULT WriteHeader(int fileDescriptor, const EncryptedFileHeader* header) override;
    HRESULT GetFileAlgorithm(const wchar_t* path, CryptAlgorithm* algorithm) override;

    virtual ~CryptBase();

    // Encrypts *length bytes in place; with last set the data is first zero-padded to a multiple of the block
    // length within capacity and *length updated.
    virtual HRESULT EncryptBlock(void* buffer, std::uint32_t* length, std::uint32_t capacity, bool last) = 0;
    // Decrypts *length bytes in place (a multiple of the block length); padding stays.
    virtual HRESULT DecryptBlock(void* buffer, std::uint32_t* length, bool last) = 0;
    // Makes a new file key and writes its KeyBlob; *blobLength receives the blob's length.
    virtual HRESULT BeginEncrypt(KeyBlob* blob, std::uint32_t* blobLength, std::uint32_t capacity);
    // Checks a KeyBlob and recovers the file key from it.
    virtual HRESULT BeginDecrypt(const KeyBlob* blob, std::uint32_t blobLength);
    virtual HRESULT EndEncrypt();
    virtual HRESULT EndDecrypt();

    std::uint32_t GetBlockLength() const { return m_blockLength; }
    std::uint32_t GetChunkLength() const { return ChunkBaseLength / m_blockLength * m_blockLength; }

protected:
    // Encrypts an open source into the opened destination, which it closes (and deletes after a failure); attributes
    // are the destination's to restore.
    HRESULT EncryptOpen(const OpenSource& source, vora::util::UniqueFd& destination, const wchar_t* destinationPath,
                        std::uint32_t attributes, detail::PhaseReport& report);

    // Header version for the engine's algorithm; 0 when the map has none.
    std::uint16_t VersionForAlgorithm(CryptAlgorithm algorithm) const;

    int m_refCount = 0;
    std::uint32_t m_blockLength = 1;
    std::map<CryptAlgorithm, std::uint16_t> m_versions;
};

} // namespace vora::crypt

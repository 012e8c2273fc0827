#pragma once

#include "util/StatusCodes.h"

#include <cstdint>

namespace vora::crypt {

class EncryptedFileHeader;

// 0: AES-256 (header version 4), 1: AES-128 (header version 5). The application uses 0 only.
using CryptAlgorithm = std::uint32_t;
inline constexpr CryptAlgorithm CryptAlgorithmAes256 = 0;
inline constexpr CryptAlgorithm CryptAlgorithmAes128 = 1;

// Progress of one file or memory operation: phase 0 start, 1 progress (once per chunk), 2 end.
// Returning 1 or 2 in phase 1 cancels the operation with E_REQUEST_ABORTED.
using CryptProgressCallback = int (*)(std::uint64_t totalBytes, std::uint64_t bytesDone, int phase, void* userData);

inline constexpr int CryptPhaseStart = 0;
inline constexpr int CryptPhaseProgress = 1;
inline constexpr int CryptPhaseEnd = 2;

// A source the caller holds open, with what it saw when it looked at it: the engine reads from fd and asks the
// system for nothing more. name is the base name stored in the header; times are seconds since 1970.
struct OpenSource
{
    int fd = -1;
    const wchar_t* name = nullptr;
    std::uint64_t size = 0;
    std::int64_t accessTime = 0;
    std::int64_t writeTime = 0;
    // The header's attributes; host files carry 0xFFFFFFFF, "unknown".
    std::uint32_t attributes = 0xFFFFFFFFu;
};

// Reference-counted file-encryption engine. Created by CryptFactory with one reference, keyed with
// SetPassword, used by one thread at a time and destroyed by its last Release.
class ICrypt
{
public:
    virtual int AddRef() = 0;
    virtual int Release() = 0;
    virtual HRESULT SetAlgorithm(CryptAlgorithm algorithm) = 0;
    virtual CryptAlgorithm GetAlgorithm() = 0;
    virtual HRESULT SetPassword(const void* keyMaterial, std::uint32_t length) = 0;
    virtual HRESULT EncryptFile(const wchar_t* sourcePath, const wchar_t* destinationPath,
                                CryptProgressCallback callback, void* userData, int reserved)
        = 0;
    virtual HRESULT DecryptFile(const wchar_t* sourcePath, const wchar_t* destinationPath,
                                CryptProgressCallback callback, void* userData, int reserved)
        = 0;
    // Encrypts an open source into destinationPath, which it creates; like EncryptFile, a name that is taken (a
    // link included) is refused.
    virtual HRESULT EncryptOpenFile(const OpenSource& source, const wchar_t* destinationPath,
                                    CryptProgressCallback callback, void* userData)
        = 0;
    virtual HRESULT IsEncryptedFile(const wchar_t* path, int* result) = 0;
    // 1 when the stored name was decrypted into buffer, 0 otherwise.
    virtual int GetOriginalFileName(const wchar_t* path, wchar_t* buffer, std::uint32_t capacity) = 0;
    virtual HRESULT EncryptMemoryToFile(const void* data, std::uint32_t size, const wchar_t* path, int reserved) = 0;
    // *data receives a buffer from new[] whenever one was allocated, also after a failure; delete[] it.
    virtual HRESULT DecryptFileToMemory(const wchar_t* path, void** data, std::uint32_t* size) = 0;
    virtual bool IsHeaderValid(EncryptedFileHeader* header) = 0;
    virtual HRESULT ReadHeader(int fileDescriptor, EncryptedFileHeader* header) = 0;
    virtual HRESULT WriteHeader(int fileDescriptor, const EncryptedFileHeader* header) = 0;
    virtual HRESULT GetFileAlgorithm(const wchar_t* path, CryptAlgorithm* algorithm) = 0;

protected:
    // Engines are destroyed through Release only.
    ~ICrypt() = default;
};

} // namespace vora::crypt

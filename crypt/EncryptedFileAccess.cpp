/*
 * Helpers that open, check and begin encrypted store files over a CryptBase engine. On the read
 * path, OpenEncryptedFile opens the file; EncryptedSource::Begin then reads the header and checks
 * it against the requested version and the ciphertext's length. It then unwraps the key blob
 * through BeginDecrypt and decrypts the name, so the CBC chain stands at the contents.
 * BeginEncryptedFile is the write side: it fills a header with a fresh blob and the name encrypted
 * as the stream's first blocks. CipherSession ties a begun engine state to scope, so SetBegun is
 * called right after a successful Begin call and the destructor ends that state on every return.
 */
#include "crypt/EncryptedFileAccess.h"

#include "crypt/CryptBase.h"
#include "crypt/LittleEndian.h"
#include "util/Entries.h"
#include "util/FileSystem.h"
#include "util/Platform.h"

#include <cryptopp/misc.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>

namespace vora::crypt::detail {

using namespace vora::util;

namespace {

constexpr HRESULT StatusAccessDenied = StatusFromErrorCode(EACCES);
constexpr HRESULT StatusSharingViolation = MakeStatus(0x80070020u);
constexpr int OpenRetries = 5;
constexpr unsigned RetryDelayMicroseconds = 200000;

} // namespace

HRESULT CheckPlainSize(const EncryptedFileHeader& header, std::uint64_t cipherLength, std::uint32_t blockLength)
{
    // A block length of 0 is treated as 1, so the modulo and division below never divide by zero.
    const std::uint64_t block = std::max<std::uint32_t>(blockLength, 1);
    if (cipherLength % block != 0)
        return E_CRYPT_BUFFER_TOO_SMALL;
    // Counted in blocks: a lying field may be near 2^64, where rounding up in bytes would overflow.
    const std::uint64_t plainSize = header.GetPlainSize();
    // Example: a plain size of 33 with 16-byte blocks needs 2 whole blocks plus 1 for the
    // remainder, so 3. A 48-byte ciphertext gives stored = 3 and passes, 32 bytes counts as cut
    // off, and 64 bytes as longer than the field allows.
    const std::uint64_t needed = plainSize / block + (plainSize % block != 0 ? 1 : 0);
    const std::uint64_t stored = cipherLength / block;
    if (needed != stored)
        return needed > stored ? E_CRYPT_READ_FILE_FAILED : E_CRYPT_INVALID_HEADER;
    return S_OK;
}

HRESULT OpenDestination(const wchar_t* path, int reserved, UniqueFd* fd, std::uint32_t* attributes)
{
    *attributes = EncryptedFileHeader::AttributeNormal;
    // The first attempt leaves the path's attributes alone; only an access-denied failure leads to
    // the reset below.
    fd->Reset(OpenForWrite(path, reserved));
    if (fd->IsValid())
        return S_OK;
    HRESULT hr = StatusFromLastError();
    if (hr != StatusAccessDenied)
        return hr;
    // The attributes seen before the reset are handed back for the caller to restore; when they
    // cannot be read, normal is reported.
    const std::uint32_t current = GetPathAttributes(path);
    *attributes = current == kInvalidPathAttributes ? EncryptedFileHeader::AttributeNormal : current;
    // Each attempt clears the attributes again. Only a sharing violation sleeps and retries: 5
    // attempts of 200000 microseconds, about one second of waiting in all. Any other error returns
    // at once, and after the last attempt the sharing-violation status is returned.
    for (int attempt = 0; attempt < OpenRetries; ++attempt) {
        SetPathAttributes(path, EncryptedFileHeader::AttributeNormal);
        fd->Reset(OpenForWrite(path, reserved));
        if (fd->IsValid())
            return S_OK;
        hr = StatusFromLastError();
        if (hr != StatusSharingViolation)
            return hr;
        SleepMicroseconds(RetryDelayMicroseconds);
    }
    return hr;
}

// Nothing is ended unless SetBegun was called, so an engine whose Begin failed never gets an End
// call; the direction given at construction picks EndEncrypt or EndDecrypt.
CipherSession::~CipherSession()
{
    if (!m_begun)
        return;
    if (m_encrypt)
        m_engine.EndEncrypt();
    else
        m_engine.EndDecrypt();
}

HRESULT OpenEncryptedFile(const wchar_t* path, UniqueFd* fd)
{
    if (path == nullptr)
        return StatusFromErrorNumber(EINVAL);
    // A tampered-entry error from OpenFile maps to E_STORE_TAMPERED; any other value goes through
    // StatusFromErrorNumber.
    const int error = OpenFile(WidePathToNarrow(path).c_str(), O_RDONLY, fd);
    return IsTamperedEntryError(error) ? E_STORE_TAMPERED : StatusFromErrorNumber(error);
}

HRESULT EncryptedSource::Begin(std::uint16_t version, Utf16String* name)
{
    // The header is checked and its version compared before any key work, so a foreign or damaged
    // file fails without starting the engine's cipher state.
    HRESULT hr = m_engine.ReadHeader(m_fd.Get(), &m_header);
    if (FAILED(hr))
        return hr;
    if (!m_engine.IsHeaderValid(&m_header))
        return E_CRYPT_INVALID_HEADER;
    if (m_header.GetVersion() != version)
        return E_CRYPT_ALGORITHM_MISMATCH;
    // The contents follow the header's bytes, where the read left the descriptor.
    std::int64_t contentsStart = 0;
    std::uint64_t fileSize = 0;
    if (!SeekFile(m_fd.Get(), 0, SEEK_CUR, &contentsStart) || !GetOpenFileSize(m_fd.Get(), &fileSize))
        return StatusFromLastError();
    // The min clamps the subtraction, so a position past the end gives a ciphertext length of 0
    // instead of wrapping around.
    hr = CheckPlainSize(m_header,
                        fileSize - std::min<std::uint64_t>(fileSize, static_cast<std::uint64_t>(contentsStart)),
                        m_engine.GetBlockLength());
    if (FAILED(hr))
        return hr;
    const std::uint8_t* blob = nullptr;
    std::uint32_t blobLength = 0;
    m_header.GetKeyBlob(&blob, &blobLength);
    hr = m_engine.BeginDecrypt(KeyBlob::At(blob), blobLength);
    if (FAILED(hr))
        return hr;
    // Marked only after BeginDecrypt succeeds, so every later return, including a failed name
    // decryption, ends the decryption through m_session.
    m_session.SetBegun();

    std::uint32_t nameLength = 0;
    const std::uint8_t* stored = m_header.GetName(&nameLength, nullptr);
    // A file without a stored name succeeds here, and its contents start the CBC stream directly.
    if (stored == nullptr)
        return S_OK;
    // Even when the caller does not want the name, it is decrypted: it moves the CBC chain to the contents.
    std::uint8_t buffer[CryptBase::NameBufferLength] = {};
    // A stored name longer than the buffer is cut to NameBufferLength bytes. held keeps the copied
    // count for the wipe, because DecryptBlock may change length.
    std::uint32_t length = std::min(nameLength, CryptBase::NameBufferLength);
    std::memcpy(buffer, stored, length);
    const std::uint32_t held = length;
    hr = m_engine.DecryptBlock(buffer, &length, false);
    if (SUCCEEDED(hr) && name) {
        name->clear();
        // Units are taken as little-endian byte pairs. The i + 1 < length test drops an odd
        // trailing byte, and the first zero unit ends the name; for example, 6 bytes holding 'a',
        // 'b', 0 give two units.
        for (std::uint32_t i = 0; i + 1 < length; i += 2) {
            const auto unit = static_cast<char16_t>(Get16(buffer + i));
            if (unit == 0)
                break;
            name->push_back(unit);
        }
    }
    // The plaintext name is wiped over the bytes copied in, whether or not the decryption
    // succeeded.
    CryptoPP::SecureWipeBuffer(buffer, held);
    return hr;
}

HRESULT BeginEncryptedFile(CryptBase& engine, CipherSession& session, std::uint16_t version, const wchar_t* name,
                           std::uint64_t plainSize, std::uint32_t attributes, const _FILETIME& access,
                           const _FILETIME& write, EncryptedFileHeader* header)
{
    std::uint8_t blob[CryptBase::BlobBufferLength];
    std::uint32_t blobLength = 0;
    HRESULT hr = engine.BeginEncrypt(KeyBlob::At(blob), &blobLength, sizeof(blob));
    if (FAILED(hr))
        return hr;
    // Set before the version check, so the E_UNEXPECTED return below still ends the encryption
    // state.
    session.SetBegun();
    if (version == 0)
        return E_UNEXPECTED;
    header->SetVersion(version);
    // The 64-bit size is split into 32-bit halves; for example, 2^32 + 5 stores low 5 and high 1.
    header->SetPlainSize(static_cast<std::uint32_t>(plainSize), static_cast<std::uint32_t>(plainSize >> 32));
    header->SetAttributes(attributes);
    header->SetCreationTime(nullptr);
    header->SetAccessTime(&access);
    header->SetWriteTime(&write);
    header->SetKeyBlob(blob, blobLength);
    // The header keeps its own copy, so the stack copy is wiped; the min keeps the wipe inside the
    // buffer even if the engine reported a longer length.
    CryptoPP::SecureWipeBuffer(blob, std::min<std::uint32_t>(blobLength, sizeof(blob)));
    if (name == nullptr)
        return S_OK;

    const std::wstring text(name);
    const Utf16String units = WideToUtf16(text);
    std::uint8_t buffer[CryptBase::NameBufferLength] = {};
    // Each UTF-16 unit takes 2 bytes, and only length / 2 units are copied. For example, 600 units
    // make 1200 bytes, which are capped at NameBufferLength.
    std::uint32_t length
        = static_cast<std::uint32_t>(std::min<std::size_t>(units.size() * 2, CryptBase::NameBufferLength));
    for (std::uint32_t i = 0; i < length / 2; ++i)
        Put16(buffer + 2 * i, static_cast<std::uint16_t>(units[i]));
    // An empty name skips EncryptBlock, and hr still holds BeginEncrypt's success; SetName then
    // stores no name for a length of 0.
    if (length > 0)
        hr = engine.EncryptBlock(buffer, &length, CryptBase::NameBufferLength, true);
    if (SUCCEEDED(hr))
        header->SetName(buffer, length, static_cast<std::uint32_t>(text.size()));
    CryptoPP::SecureWipeBuffer(buffer, sizeof(buffer));
    return hr;
}

} // namespace vora::crypt::detail

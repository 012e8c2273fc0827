#pragma once

#include "util/FileSystem.h"
#include "util/ForceCast.h"
#include "util/StatusCodes.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace vora::crypt {

using vora::util::_FILETIME;

// Bounded reader of the header parser. With length 0 it copies sizeof(destination) bytes into destination;
// with a non-zero length it copies that many bytes into the buffer that destination designates (a byte
// pointer, or an array that must be large enough). Returns false, and moves nothing, when fewer bytes remain.
template<typename T>
bool GetSafe(const std::uint8_t*& cursor, std::uint16_t& remaining, T& destination, std::uint32_t length = 0)
{
    static_assert(std::endian::native == std::endian::little, "the header is little-endian");
    void* target = nullptr;
    std::uint32_t count = length;
    if constexpr (std::is_pointer_v<T>) {
        if (length == 0 || destination == nullptr)
            return false;
        target = vora::util::force_cast<void*>(destination);
    } else {
        static_assert(std::is_trivially_copyable_v<T>);
        if (count == 0)
            count = sizeof(T);
        if (count > sizeof(T))
            return false;
        target = vora::util::force_cast<void*>(&destination);
    }
    if (cursor == nullptr || count > remaining)
        return false;
    std::memcpy(target, cursor, count);
    cursor += count;
    remaining = static_cast<std::uint16_t>(remaining - count);
    return true;
}

// The record at the start of every encrypted file: plain size, attributes and times, the KeyBlob and the
// plain file's encrypted name. Versions 4 (AES-256) and 5 (AES-128) are written; 2 and 3 are only parsed.
//
// Versions 4 and 5, little-endian and packed (K blob bytes, N name bytes):
//   0 u16 L = 57 + K + N   2 u16 version   4 u32 size high   8 u32 size low   12 u32 attributes
//   16/24/32 creation, access, write times   40 u32 K   44 blob   44+K u32 N   48+K u32 name characters
//   52+K name   52+K+N "----\0"
// Versions 2 and 3: L (41), version, u32 size, attributes, three times, trailer.
class EncryptedFileHeader
{
public:
    static constexpr std::uint16_t MaxLength = 10240;
    static constexpr std::uint32_t MaxKeyBlobLength = 10239;
    static constexpr std::uint32_t MaxNameLength = 1024;
    static constexpr std::uint16_t OldHeaderLength = 41;
    static constexpr std::uint32_t FixedLength = 57;
    static constexpr std::uint32_t TrailerLength = 5;
    static constexpr std::uint32_t AttributeNormal = 128;

    EncryptedFileHeader();
    ~EncryptedFileHeader();

    EncryptedFileHeader(const EncryptedFileHeader&) = delete;
    EncryptedFileHeader& operator=(const EncryptedFileHeader&) = delete;

    void SetVersion(std::uint16_t version) { m_version = version; }
    std::uint16_t GetVersion() const { return m_version; }

    void SetPlainSize(std::uint32_t low, std::uint32_t high);
    std::uint64_t GetPlainSize() const;

    void SetAttributes(std::uint32_t attributes) { m_attributes = attributes; }
    std::uint32_t GetAttributes() const { return m_attributes; }

    // A null time stores 0.
    void SetCreationTime(const _FILETIME* time);
    void SetAccessTime(const _FILETIME* time);
    void SetWriteTime(const _FILETIME* time);
    const _FILETIME* GetCreationTime() const { return &m_creationTime; }
    const _FILETIME* GetAccessTime() const { return &m_accessTime; }
    const _FILETIME* GetWriteTime() const { return &m_writeTime; }

    // Stores a copy; the getter hands out the header's own buffer (null when there is none).
    void SetKeyBlob(const void* blob, std::uint32_t length);
    void GetKeyBlob(const std::uint8_t** blob, std::uint32_t* length) const;

    // Stores a copy; a byte length of 0 stores no name and a count of 0.
    void SetName(const void* name, std::uint32_t byteLength, std::uint32_t characterCount);
    const std::uint8_t* GetName(std::uint32_t* byteLength, std::uint32_t* characterCount) const;

    bool IsValid() const { return m_valid; }

    // Length in bytes that Write produces.
    std::uint32_t GetLength() const;

    // The bytes that Write writes, into bytes (room for MaxLength); *length receives their count. A header that
    // the parser would refuse gives E_CRYPT_INVALID_HEADER. The bytes hold the key blob: the caller wipes them.
    HRESULT Assemble(std::uint8_t* bytes, std::uint32_t* length) const;
    // Writes the header at the descriptor's position.
    HRESULT Write(int fileDescriptor) const;
    // Reads and parses a header at the descriptor's position; leaves it after the header's bytes.
    HRESULT Read(int fileDescriptor);
    // Parses the L - 2 bytes that follow the length field.
    HRESULT Parse(const std::uint8_t* bytes, std::uint16_t length);

private:
    std::uint16_t m_version = 4;
    std::uint32_t m_sizeLow = 0;
    std::uint32_t m_sizeHigh = 0;
    std::uint32_t m_attributes = AttributeNormal;
    _FILETIME m_creationTime {};
    _FILETIME m_accessTime {};
    _FILETIME m_writeTime {};
    std::uint32_t m_keyBlobLength = 0;
    std::vector<std::uint8_t> m_keyBlob;
    std::uint32_t m_nameCharacters = 0;
    std::uint32_t m_nameLength = 0;
    std::vector<std::uint8_t> m_name;
    char m_trailer[TrailerLength] = {'-', '-', '-', '-', '\0'};
    bool m_valid = true;
};

} // namespace vora::crypt

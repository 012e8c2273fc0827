/*
 * Serializes and parses the EncryptedFileHeader record. Setters copy values into members, Assemble
 * lays them out in memory in the declared packed order, and Write sends the result in one call.
 * Read takes the 2-byte length first and reads the rest; Parse then walks those bytes with
 * GetSafe, so each field is bounded by the bytes that remain. Versions above 3 carry the high size
 * half, the key blob and the encrypted name, while older versions carry none of them. Buffers that
 * hold the blob or name are wiped before they are freed or replaced.
 */
#include "crypt/EncryptedFileHeader.h"

#include <cryptopp/misc.h>

#include <algorithm>

namespace vora::crypt {

namespace {

// Every header ends with these five bytes; the assembled length counts them, and Parse refuses a
// header whose closing bytes differ.
constexpr char Trailer[EncryptedFileHeader::TrailerLength] = {'-', '-', '-', '-', '\0'};

// The header writer's form of the last error: a value that is not positive passes unchanged.
HRESULT WriteFailureStatus()
{
    // A negative value already has the form of a failing status and passes unchanged; only a
    // positive code is converted.
    const std::int32_t error = static_cast<std::int32_t>(vora::util::GetLastErrorCode());
    if (error <= 0)
        return error;
    return vora::util::StatusFromErrorCode(static_cast<std::uint32_t>(error));
}

// The blob holds the file's IV beside its wrapped key: its copies are zeroed before release.
void Wipe(std::vector<std::uint8_t>& bytes)
{
    CryptoPP::SecureWipeBuffer(bytes.data(), bytes.size());
    // Cleared after the wipe, so empty() makes the getters report no blob or name.
    bytes.clear();
}

// Appends fields to the header's bytes in memory, so that the header goes out in one write.
class Assembler
{
public:
    explicit Assembler(std::uint8_t* buffer)
        : m_buffer(buffer)
    {
    }
    // The buffer must have room for every Put; Assemble checks the total against MaxLength before
    // the first one. A count of 0 skips memcpy, so an empty vector's data() is never copied from.
    void Put(const void* data, std::uint32_t count)
    {
        if (count > 0)
            std::memcpy(m_buffer + m_length, data, count);
        m_length += count;
    }
    std::uint32_t Length() const { return m_length; }

private:
    std::uint8_t* m_buffer;
    std::uint32_t m_length = 0;
};

} // namespace

EncryptedFileHeader::EncryptedFileHeader() = default;

EncryptedFileHeader::~EncryptedFileHeader()
{
    Wipe(m_keyBlob);
    Wipe(m_name);
}

void EncryptedFileHeader::SetPlainSize(std::uint32_t low, std::uint32_t high)
{
    m_sizeLow = low;
    m_sizeHigh = high;
}

std::uint64_t EncryptedFileHeader::GetPlainSize() const
{
    // Example: high 1 and low 5 give 2^32 + 5 = 4294967301.
    return (static_cast<std::uint64_t>(m_sizeHigh) << 32) | m_sizeLow;
}

void EncryptedFileHeader::SetCreationTime(const _FILETIME* time)
{
    m_creationTime = time ? *time : _FILETIME {};
}

void EncryptedFileHeader::SetAccessTime(const _FILETIME* time)
{
    m_accessTime = time ? *time : _FILETIME {};
}

void EncryptedFileHeader::SetWriteTime(const _FILETIME* time)
{
    m_writeTime = time ? *time : _FILETIME {};
}

void EncryptedFileHeader::SetKeyBlob(const void* blob, std::uint32_t length)
{
    // A null blob with a non-zero length stores an empty blob of length 0 instead of copying from
    // null.
    if (blob == nullptr)
        length = 0;
    const auto* bytes = static_cast<const std::uint8_t*>(blob);
    // The previous blob is wiped before it is replaced.
    Wipe(m_keyBlob);
    m_keyBlob.assign(bytes, bytes + length);
    m_keyBlobLength = length;
}

void EncryptedFileHeader::GetKeyBlob(const std::uint8_t** blob, std::uint32_t* length) const
{
    if (blob)
        *blob = m_keyBlob.empty() ? nullptr : m_keyBlob.data();
    if (length)
        *length = m_keyBlobLength;
}

void EncryptedFileHeader::SetName(const void* name, std::uint32_t byteLength, std::uint32_t characterCount)
{
    Wipe(m_name);
    if (name == nullptr || byteLength == 0) {
        m_nameLength = 0;
        m_nameCharacters = 0;
        return;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(name);
    m_name.assign(bytes, bytes + byteLength);
    m_nameLength = byteLength;
    m_nameCharacters = characterCount;
}

const std::uint8_t* EncryptedFileHeader::GetName(std::uint32_t* byteLength, std::uint32_t* characterCount) const
{
    if (byteLength)
        *byteLength = m_nameLength;
    if (characterCount)
        *characterCount = m_nameCharacters;
    return m_name.empty() ? nullptr : m_name.data();
}

std::uint32_t EncryptedFileHeader::GetLength() const
{
    // Versions 3 and below have the fixed 41-byte layout whatever the members hold. Example:
    // version 4 with a 48-byte blob and a 32-byte name gives 57 + 48 + 32 = 137.
    if (m_version <= 3)
        return OldHeaderLength;
    return FixedLength + m_keyBlobLength + m_nameLength;
}

HRESULT EncryptedFileHeader::Assemble(std::uint8_t* bytes, std::uint32_t* assembled) const
{
    *assembled = 0;
    const std::uint32_t fullLength = GetLength();
    // A header that the parser would refuse is never written.
    if (fullLength > MaxLength || m_keyBlobLength > MaxKeyBlobLength)
        return E_CRYPT_INVALID_HEADER;
    // The check above bounds fullLength by MaxLength, which fits the 16-bit length field.
    const auto length = static_cast<std::uint16_t>(fullLength);
    const bool extended = m_version > 3;

    Assembler header(bytes);
    // Fields are copied from the members' memory in native order, which the header requires to be
    // little-endian.
    header.Put(&length, 2);
    header.Put(&m_version, 2);
    // The high size half comes before the low half, and only in versions above 3.
    if (extended)
        header.Put(&m_sizeHigh, 4);
    header.Put(&m_sizeLow, 4);
    header.Put(&m_attributes, 4);
    header.Put(&m_creationTime, 8);
    header.Put(&m_accessTime, 8);
    header.Put(&m_writeTime, 8);
    if (extended) {
        header.Put(&m_keyBlobLength, 4);
        header.Put(m_keyBlob.data(), m_keyBlobLength);
        header.Put(&m_nameLength, 4);
        header.Put(&m_nameCharacters, 4);
        header.Put(m_name.data(), m_nameLength);
    }
    header.Put(Trailer, TrailerLength);
    *assembled = header.Length();
    // If the bytes appended differ from GetLength, the result is E_FAIL, and *assembled still
    // reports how many bytes were placed.
    return *assembled == length ? S_OK : E_FAIL;
}

HRESULT EncryptedFileHeader::Write(int fileDescriptor) const
{
    std::uint8_t bytes[MaxLength];
    std::uint32_t length = 0;
    const HRESULT assembled = Assemble(bytes, &length);
    std::uint32_t written = 0;
    const bool ok = SUCCEEDED(assembled) && vora::util::WriteToFile(fileDescriptor, bytes, length, &written);
    // The status is captured right after the write; an Assemble failure keeps its own status
    // instead of the last error.
    const HRESULT failure = ok || FAILED(assembled) ? assembled : WriteFailureStatus();
    // The copy holds the blob, like the header's own buffers.
    CryptoPP::SecureWipeBuffer(bytes, length);
    if (!ok)
        return failure;
    // A short write counts as E_FAIL.
    return written == length ? S_OK : E_FAIL;
}

HRESULT EncryptedFileHeader::Read(int fileDescriptor)
{
    m_valid = false;
    std::uint16_t length = 0;
    std::uint32_t got = 0;
    // A read shorter than the 2-byte field, end of file included, is a read failure rather than an
    // invalid header.
    if (!vora::util::ReadFromFile(fileDescriptor, &length, 2, &got) || got != 2)
        return E_CRYPT_READ_FILE_FAILED;
    // L counts its own two bytes: below 2 nothing could follow, and above MaxLength the header is
    // refused before anything is allocated.
    if (length > MaxLength || length < 2)
        return E_CRYPT_INVALID_HEADER;

    // Example: L = 41 leaves 39 bytes for Parse.
    const std::uint32_t rest = length - 2u;
    std::vector<std::uint8_t> buffer(rest);
    got = 0;
    if (rest > 0 && (!vora::util::ReadFromFile(fileDescriptor, buffer.data(), rest, &got) || got != rest))
        return E_CRYPT_READ_FILE_FAILED;

    // rest is below MaxLength, so it fits the parser's 16-bit length.
    const HRESULT hr = Parse(buffer.data(), static_cast<std::uint16_t>(rest));
    // The raw bytes hold the blob and name, so they are wiped whether or not Parse succeeded.
    CryptoPP::SecureWipeBuffer(buffer.data(), buffer.size());
    return hr;
}

HRESULT EncryptedFileHeader::Parse(const std::uint8_t* bytes, std::uint16_t length)
{
    m_valid = false;
    const std::uint8_t* cursor = bytes;
    // A null buffer parses as zero bytes and fails at the version.
    std::uint16_t remaining = bytes ? length : 0;

    std::uint16_t version = 0;
    // Only versions 2 through 5 are accepted; m_valid stays false on every early return.
    if (!GetSafe(cursor, remaining, version) || version < 2 || version > 5)
        return E_CRYPT_INVALID_HEADER;
    m_version = version;

    const bool extended = version > 3;
    std::uint32_t high = 0;
    if (extended && !GetSafe(cursor, remaining, high))
        return E_CRYPT_INVALID_HEADER;
    std::uint32_t low = 0;
    if (!GetSafe(cursor, remaining, low))
        return E_CRYPT_INVALID_HEADER;
    m_sizeHigh = high;
    m_sizeLow = low;
    if (!GetSafe(cursor, remaining, m_attributes) || !GetSafe(cursor, remaining, m_creationTime)
        || !GetSafe(cursor, remaining, m_accessTime) || !GetSafe(cursor, remaining, m_writeTime))
        return E_CRYPT_INVALID_HEADER;

    if (extended) {
        // The old blob and name are cleared first, so a failure part way leaves neither from a
        // previous parse.
        Wipe(m_keyBlob);
        m_keyBlobLength = 0;
        Wipe(m_name);
        m_nameLength = 0;
        m_nameCharacters = 0;

        std::uint32_t blobLength = 0;
        // Compared with remaining before the vector is allocated, so a lying length cannot cause a
        // large allocation.
        if (!GetSafe(cursor, remaining, blobLength) || blobLength > MaxKeyBlobLength || blobLength > remaining)
            return E_CRYPT_INVALID_HEADER;
        if (blobLength > 0) {
            std::vector<std::uint8_t> blob(blobLength);
            std::uint8_t* target = blob.data();
            if (!GetSafe(cursor, remaining, target, blobLength))
                return E_CRYPT_INVALID_HEADER;
            m_keyBlob = std::move(blob);
            m_keyBlobLength = blobLength;
        }

        std::uint32_t nameLength = 0;
        std::uint32_t nameCharacters = 0;
        // The byte length is bounded by what remains before its buffer is allocated.
        if (!GetSafe(cursor, remaining, nameLength) || !GetSafe(cursor, remaining, nameCharacters)
            || nameLength > remaining)
            return E_CRYPT_INVALID_HEADER;
        if (nameLength > 0) {
            std::vector<std::uint8_t> name(nameLength);
            std::uint8_t* target = name.data();
            if (!GetSafe(cursor, remaining, target, nameLength))
                return E_CRYPT_INVALID_HEADER;
            m_name = std::move(name);
            m_nameLength = nameLength;
            m_nameCharacters = nameCharacters;
        }
    } else {
        // Old versions carry neither a blob nor a name, so leftovers from an earlier parse are
        // cleared.
        Wipe(m_keyBlob);
        m_keyBlobLength = 0;
        Wipe(m_name);
        m_nameLength = 0;
        m_nameCharacters = 0;
    }

    char trailer[TrailerLength] = {};
    // The five trailer bytes must follow the last field and match Trailer exactly.
    if (!GetSafe(cursor, remaining, trailer, TrailerLength) || std::memcmp(trailer, Trailer, TrailerLength) != 0)
        return E_CRYPT_INVALID_HEADER;
    std::memcpy(m_trailer, trailer, TrailerLength);

    // m_valid becomes true only here, after every field and the trailer were read.
    m_valid = true;
    return S_OK;
}

} // namespace vora::crypt

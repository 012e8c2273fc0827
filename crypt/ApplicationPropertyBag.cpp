/*
 * Stores numbered properties in fixed-size records inside an IStream, starting at a base offset.
 * Each record holds an 8-character tag made from its index, a 32-bit payload length and the
 * payload at GetDataOffset(). Initialize must run first; every write seeks, writes a whole record
 * and commits it at once, and reverts the stream on failure. A read tells an unset record from a
 * set one by its tag and checks the stored length. The int and string helpers wrap WriteProperty
 * and ReadProperty.
 */
#include "crypt/ApplicationPropertyBag.h"

#include "crypt/LittleEndian.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

namespace vora::vaultora {

namespace {

constexpr std::uint32_t TagLength = 8;
// Records are small; a geometry beyond this is a caller's mistake, not a property file.
constexpr std::uint32_t MaxRecordSize = 1u << 20;

void MakeTag(std::uint32_t index, char* tag)
{
    char text[32] = {};
    // The buffer fits any 32-bit index; only the first TagLength characters are copied, with no
    // terminator.
    std::snprintf(text, sizeof(text), "PROP%04u", index);
    std::memcpy(tag, text, TagLength);
}

} // namespace

HRESULT ApplicationPropertyBag::Initialize(IStream* stream, std::uint64_t baseOffset, std::uint32_t recordSize,
                                           std::uint32_t recordCount)
{
    // The record must have room past the data offset. recordCount is not checked; with zero, every
    // index is out of range.
    if (stream == nullptr || recordSize <= GetDataOffset() || recordSize > MaxRecordSize)
        return E_INVALIDARG;
    m_stream = stream;
    m_baseOffset = baseOffset;
    m_recordSize = recordSize;
    m_recordCount = recordCount;
    return S_OK;
}

HRESULT ApplicationPropertyBag::SeekToRecord(std::uint32_t index)
{
    // Computed in 64 bits so that index times recordSize cannot wrap. Base 512, size 64, index 3
    // gives 704.
    const std::uint64_t offset = m_baseOffset + static_cast<std::uint64_t>(index) * m_recordSize;
    return m_stream->Seek(static_cast<std::int64_t>(offset), STREAM_SEEK_SET, nullptr);
}

HRESULT ApplicationPropertyBag::WriteProperty(std::uint32_t index, std::uint32_t length, const void* data)
{
    if (m_stream == nullptr)
        return E_PROPERTY_BAG_NOT_INITIALIZED;
    if (index >= m_recordCount || length > m_recordSize - GetDataOffset())
        return E_OUT_OF_RANGE;
    if (data == nullptr && length > 0)
        return E_INVALIDARG;
    HRESULT hr = SeekToRecord(index);
    if (FAILED(hr))
        return hr;

    // The whole record is rebuilt from zeros, so no byte of a longer earlier value stays behind
    // the new one.
    std::vector<std::uint8_t> record(m_recordSize, 0);
    char tag[TagLength];
    MakeTag(index, tag);
    std::memcpy(record.data(), tag, TagLength);
    crypt::detail::Put32(record.data() + TagLength, length);
    if (length > 0)
        std::memcpy(record.data() + GetDataOffset(), data, length);

    std::uint32_t written = 0;
    hr = m_stream->Write(record.data(), m_recordSize, &written);
    // Wiped after the write so no copy of the payload stays in freed memory.
    std::fill(record.begin(), record.end(), 0);
    if (SUCCEEDED(hr) && written != m_recordSize)
        hr = E_PROPERTY_WRITE_FAILED;
    if (FAILED(hr)) {
        m_stream->Revert();
        return hr;
    }
    return Commit();
}

HRESULT ApplicationPropertyBag::Commit()
{
    // On the device before the caller goes on (a failed login is counted before the password is looked at). In
    // place: a record needs no room on a full device, and its pages hold no byte of the security block, which
    // only a replace of the whole file writes.
    return m_stream->Commit(STGC_OVERWRITE);
}

// length is the buffer's capacity on entry and the payload size on return. When the buffer is too
// small it returns the size needed, so the caller can grow the buffer and call again.
HRESULT ApplicationPropertyBag::ReadProperty(std::uint32_t index, std::uint32_t* length, void* buffer)
{
    if (m_stream == nullptr)
        return E_PROPERTY_BAG_NOT_INITIALIZED;
    if (index >= m_recordCount)
        return E_OUT_OF_RANGE;
    if (length == nullptr)
        return E_INVALIDARG;
    HRESULT hr = SeekToRecord(index);
    if (FAILED(hr))
        return hr;

    std::vector<std::uint8_t> record(m_recordSize, 0);
    std::uint32_t got = 0;
    hr = m_stream->Read(record.data(), m_recordSize, &got);
    if (FAILED(hr))
        return hr;
    // Nothing read means the record lies past the end of the stream, so it was never written.
    if (got == 0)
        return E_PROPERTY_NOT_SET;
    if (got < m_recordSize)
        return E_PROPERTY_READ_FAILED;

    char tag[TagLength];
    MakeTag(index, tag);
    // A wrong tag, such as a record cleared to zeros, means not set.
    if (std::memcmp(record.data(), tag, TagLength) != 0)
        return E_PROPERTY_NOT_SET;
    const std::uint32_t n = crypt::detail::Get32(record.data() + TagLength);
    // A stored length larger than the payload area marks the record as damaged.
    if (n > m_recordSize - GetDataOffset())
        return E_PROPERTY_READ_FAILED;
    if (n > *length) {
        *length = n;
        return E_CRYPT_BUFFER_TOO_SMALL;
    }
    if (buffer == nullptr && n > 0)
        return E_INVALIDARG;
    *length = n;
    if (n > 0)
        std::memcpy(buffer, record.data() + GetDataOffset(), n);
    return S_OK;
}

HRESULT ApplicationPropertyBag::WriteIntProperty(std::uint32_t index, int value)
{
    // The int is stored as its sizeof(int) bytes in the machine's own byte order.
    return WriteProperty(index, sizeof(value), &value);
}

HRESULT ApplicationPropertyBag::ReadIntProperty(std::uint32_t index, int* value)
{
    if (value == nullptr)
        return E_INVALIDARG;
    int stored = 0;
    std::uint32_t length = sizeof(stored);
    // A stored payload larger than an int fails with E_CRYPT_BUFFER_TOO_SMALL and leaves *value
    // unchanged.
    const HRESULT hr = ReadProperty(index, &length, &stored);
    if (SUCCEEDED(hr))
        *value = stored;
    return hr;
}

HRESULT ApplicationPropertyBag::WriteStringProperty(std::uint32_t index, const wchar_t* text)
{
    if (text == nullptr)
        return E_INVALIDARG;
    // The terminator is stored too: "ab" with a 2-byte wchar_t is 6 bytes.
    const std::size_t characters = std::wcslen(text) + 1;
    if (characters * sizeof(wchar_t) > 0xFFFFFFFFu)
        return E_OUT_OF_RANGE;
    return WriteProperty(index, static_cast<std::uint32_t>(characters * sizeof(wchar_t)), text);
}

HRESULT ApplicationPropertyBag::ReadStringProperty(std::uint32_t index, std::wstring* text)
{
    if (text == nullptr)
        return E_INVALIDARG;
    if (m_stream == nullptr)
        return E_PROPERTY_BAG_NOT_INITIALIZED;
    // recordSize wide characters give at least recordSize bytes, more than any payload, so the
    // read never reports a buffer that is too small.
    std::vector<wchar_t> buffer(m_recordSize, 0);
    std::uint32_t length = static_cast<std::uint32_t>(buffer.size() * sizeof(wchar_t));
    const HRESULT hr = ReadProperty(index, &length, buffer.data());
    if (FAILED(hr))
        return hr;
    const std::size_t characters = length / sizeof(wchar_t);
    std::size_t end = 0;
    // Stops at the first null, or at the payload's end if no terminator was stored.
    while (end < characters && buffer[end] != 0)
        ++end;
    text->assign(buffer.data(), end);
    return hr;
}

bool ApplicationPropertyBag::ClearProperty(std::uint32_t index)
{
    if (m_stream == nullptr || index >= m_recordCount)
        return false;
    if (FAILED(SeekToRecord(index)))
        return false;
    // A zeroed record no longer carries its tag, so later reads report E_PROPERTY_NOT_SET.
    const std::vector<std::uint8_t> zeros(m_recordSize, 0);
    std::uint32_t written = 0;
    const HRESULT hr = m_stream->Write(zeros.data(), m_recordSize, &written);
    if (FAILED(hr) || written != m_recordSize) {
        m_stream->Revert();
        return false;
    }
    return SUCCEEDED(Commit());
}

} // namespace vora::vaultora

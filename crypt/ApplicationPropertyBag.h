#pragma once

#include "crypt/IStream.h"

#include <cstdint>
#include <string>

namespace vora::vaultora {

// Numbered fixed-size records in the clear, behind the security block of "secparams.enc". Record i lies at
// base + i * record size: the tag "PROP%04d", the data length (u32 LE) and the data, zero-filled.
class ApplicationPropertyBag
{
public:
    // Property numbers used by the application.
    static constexpr std::uint32_t FailedLoginCount = 0;
    static constexpr std::uint32_t ClosedProperly = 1;
    static constexpr std::uint32_t WipeMarker = 2;
    static constexpr std::uint32_t PasswordReminder = 3;

    // The application's geometry: fifty 512-byte records from offset 51200.
    static constexpr std::uint64_t DefaultBaseOffset = 51200;
    static constexpr std::uint32_t DefaultRecordSize = 512;
    static constexpr std::uint32_t DefaultRecordCount = 50;

    // Bytes in front of a record's data.
    static constexpr std::uint32_t GetDataOffset() { return 12; }

    ApplicationPropertyBag() = default;

    // The stream is not owned.
    HRESULT Initialize(IStream* stream, std::uint64_t baseOffset, std::uint32_t recordSize, std::uint32_t recordCount);

    // Writes one whole record and commits it in place: S_OK only once it is on the device, else the stream's
    // status (its held writes reverted).
    HRESULT WriteProperty(std::uint32_t index, std::uint32_t length, const void* data);
    // length holds the buffer's size on entry and the data length on return.
    HRESULT ReadProperty(std::uint32_t index, std::uint32_t* length, void* buffer);

    HRESULT WriteIntProperty(std::uint32_t index, int value);
    HRESULT ReadIntProperty(std::uint32_t index, int* value);

    // 4-byte characters including the terminating zero.
    HRESULT WriteStringProperty(std::uint32_t index, const wchar_t* text);
    HRESULT ReadStringProperty(std::uint32_t index, std::wstring* text);

    // Overwrites the whole record with zeros and commits it as WriteProperty does; true once it is on the device.
    bool ClearProperty(std::uint32_t index);

private:
    HRESULT SeekToRecord(std::uint32_t index);
    HRESULT Commit();

    std::uint64_t m_baseOffset = 0;
    IStream* m_stream = nullptr;
    std::uint32_t m_recordSize = 0;
    std::uint32_t m_recordCount = 0;
};

} // namespace vora::vaultora

#pragma once

#include <cstdint>
#include <cstring>

namespace vora::crypt {

// The record that carries a file's own key, wrapped under the engine's key material, at the front of every
// encrypted file's header. Little-endian, packed:
//   0  u32 total length (68 + key length)   4 u16 version (2)      6 u16 cipher block length (16)
//   8  u16 key length (32 or 16)           10 u16 IV length (16)  12 u16 check length (4)
//   14 u16 MAC length (32)                 16 IV, then the wrapped file key, the check bytes and the
//   HMAC-SHA256 over everything in front of it.
// A KeyBlob* designates the first byte of such a record; the variable part follows the fixed fields.
struct KeyBlob
{
    static constexpr std::uint16_t Version = 2;
    static constexpr std::uint16_t BlockLength = 16;
    static constexpr std::uint16_t IvLength = 16;
    static constexpr std::uint16_t CheckLength = 4;
    static constexpr std::uint16_t MacLength = 32;
    static constexpr std::uint32_t FixedLength = 16;
    // Total length of a blob for a key of keyLength bytes.
    static constexpr std::uint32_t LengthFor(std::uint32_t keyLength) { return keyLength + 68; }

    static constexpr std::uint32_t TotalLengthOffset = 0;
    static constexpr std::uint32_t VersionOffset = 4;
    static constexpr std::uint32_t BlockLengthOffset = 6;
    static constexpr std::uint32_t KeyLengthOffset = 8;
    static constexpr std::uint32_t IvLengthOffset = 10;
    static constexpr std::uint32_t CheckLengthOffset = 12;
    static constexpr std::uint32_t MacLengthOffset = 14;
    static constexpr std::uint32_t IvOffset = 16;
    static constexpr std::uint32_t WrappedKeyOffset = 32;
    static constexpr std::uint32_t CheckOffset(std::uint32_t keyLength) { return 32 + keyLength; }
    static constexpr std::uint32_t MacOffset(std::uint32_t keyLength) { return 36 + keyLength; }

    std::uint8_t fixed[FixedLength];

    const std::uint8_t* Bytes() const { return fixed; }
    std::uint8_t* Bytes() { return fixed; }

    std::uint32_t GetTotalLength() const { return Get32(TotalLengthOffset); }
    std::uint16_t GetVersion() const { return Get16(VersionOffset); }
    std::uint16_t GetBlockLength() const { return Get16(BlockLengthOffset); }
    std::uint16_t GetKeyLength() const { return Get16(KeyLengthOffset); }
    std::uint16_t GetIvLength() const { return Get16(IvLengthOffset); }
    std::uint16_t GetCheckLength() const { return Get16(CheckLengthOffset); }
    std::uint16_t GetMacLength() const { return Get16(MacLengthOffset); }

    static KeyBlob* At(void* bytes) { return static_cast<KeyBlob*>(bytes); }
    static const KeyBlob* At(const void* bytes) { return static_cast<const KeyBlob*>(bytes); }

private:
    std::uint16_t Get16(std::uint32_t offset) const
    {
        return static_cast<std::uint16_t>(fixed[offset] | (fixed[offset + 1] << 8));
    }
    std::uint32_t Get32(std::uint32_t offset) const
    {
        return static_cast<std::uint32_t>(fixed[offset]) | (static_cast<std::uint32_t>(fixed[offset + 1]) << 8)
            | (static_cast<std::uint32_t>(fixed[offset + 2]) << 16)
            | (static_cast<std::uint32_t>(fixed[offset + 3]) << 24);
    }
};

static_assert(sizeof(KeyBlob) == KeyBlob::FixedLength);

} // namespace vora::crypt

#pragma once

#include "crypt/IStream.h"

#include <cryptopp/secblock.h>

#include <array>
#include <cstdint>

namespace vora::crypt {

// The device's security block at the start of "secparams.enc": an 8-byte signature, then a 30986-byte record
// with the password verifier, the master key wrapped under a key derived from the password, and a MAC.
class SecurityParameters
{
public:
    static constexpr std::uint32_t SignatureLength = 8;
    static constexpr std::uint32_t RecordLength = 30986;
    static constexpr std::uint16_t RecordVersion = 1;
    static constexpr std::uint32_t MasterKeyLength = 32;
    // Signature and record, the bytes that Reset zeroes.
    static constexpr std::uint32_t BlockLength = SignatureLength + RecordLength;
    static const std::uint8_t Signature[SignatureLength];

    // Offsets within the record.
    static constexpr std::uint32_t LengthOffset = 0;
    static constexpr std::uint32_t VersionOffset = 4;
    static constexpr std::uint32_t Salt1Offset = 6;
    static constexpr std::uint32_t VerifierOffset = 10;
    static constexpr std::uint32_t Salt2Offset = 42;
    static constexpr std::uint32_t Iv1Offset = 46;
    static constexpr std::uint32_t WrappedKeyOffset = 62;
    static constexpr std::uint32_t Iv2Offset = 94;
    static constexpr std::uint32_t SlotFlagsOffset = 110;
    static constexpr std::uint32_t SlotFlagCount = 10;
    static constexpr std::uint32_t SlotAreaOffset = 230;
    static constexpr std::uint32_t SlotLength = 1024;
    static constexpr std::uint32_t MacNonceOffset = 30950;
    static constexpr std::uint32_t MacOffset = 30954;

    SecurityParameters();
    ~SecurityParameters();

    SecurityParameters(const SecurityParameters&) = delete;
    SecurityParameters& operator=(const SecurityParameters&) = delete;

    // A new security-parameter file of size zero bytes, which holds no block yet: written under a temporary name
    // beside path, synced and renamed to path only once whole, so that a device without room for it is left
    // without a file rather than with a short one. Never replaces an existing file. A full device gives E_NO_SPACE
    // (or another system status of the failing write).
    static HRESULT CreateFile(const wchar_t* path, std::uint32_t size);

    // The stream is not owned.
    void SetStream(IStream* stream);

    // *present is true only when the 8 bytes at offset 0 are the signature; leaves the stream at offset 8.
    HRESULT HasSignature(bool* present);
    bool WriteSignature();

    // Passwords are the UTF-16LE code units of the text; only the low 16 bits of length count.
    // New master key under password; unlocked afterwards, nothing written.
    HRESULT Create(const void* password, std::uint32_t length);
    // Reads the record from the stream and unlocks it.
    HRESULT Login(const void* password, std::uint32_t length);
    HRESULT Unlock(const void* password, std::uint32_t length, const void* record, std::uint32_t recordLength);
    bool VerifyPassword(const void* password, std::uint32_t length) const;
    // New salts, verifier and wrapping of the same master key; the MAC is refreshed by Save.
    void SetPassword(const void* password, std::uint32_t length);
    HRESULT ChangePassword(const void* password, std::uint32_t length);
    HRESULT RefreshMac();
    // Writes signature and record and commits them by a replace of the whole file (STGC_DEFAULT): S_OK only once
    // they are on the device. A failure reverts the stream's held writes. written, when given, says whether the file
    // now holds this block, whatever the result: a replace whose rename was done but whose last flush failed is a
    // failure that has changed the file.
    HRESULT Save(bool* written = nullptr);
    // Zeroes signature and record in the file, in place (STGC_OVERWRITE), and commits; the object's state stays.
    bool Reset();

    // The object's own buffer, or null while locked.
    const std::uint8_t* GetMasterKey() const;
    std::uint32_t GetMasterKeySize() const;

    bool IsUnlocked() const { return m_unlocked; }
    const std::uint8_t* GetRecord() const { return m_record.data(); }

private:
    void Wipe();
    // Whether the stream reads as signature and this object's record.
    bool StreamHoldsBlock();

    std::array<std::uint8_t, RecordLength> m_record {};
    CryptoPP::FixedSizeSecBlock<std::uint8_t, MasterKeyLength> m_masterKey;
    bool m_unlocked = false;
    IStream* m_stream = nullptr;
};

} // namespace vora::crypt

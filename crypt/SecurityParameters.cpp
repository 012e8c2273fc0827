/*
 * Keeps the password-protected block at the front of the store: a fixed signature, then a record
 * holding salts, a password verifier, the master key wrapped under a key derived from the
 * password, slot areas and an HMAC over the record. Create or Login fills the in-memory record and
 * master key and marks the object unlocked. ChangePassword rewraps the same master key, and Save
 * recomputes the MAC and writes signature and record through the stream set by SetStream,
 * committing them as a whole-file replace. Login, Save and Reset need a stream, and Save needs an
 * unlocked object. CreateFile makes the zero-filled backing file beforehand, and Reset zeroes the
 * block in place.
 */
#include "crypt/SecurityParameters.h"

#include "crypt/CryptoPP_AES256.h"
#include "crypt/FileStream.h"
#include "crypt/LittleEndian.h"
#include "util/Entries.h"
#include "util/ReplaceBeside.h"
#include "util/WideString.h"

#include <cryptopp/aes.h>
#include <cryptopp/des.h>
#include <cryptopp/hmac.h>
#include <cryptopp/misc.h>
#include <cryptopp/modes.h>
#include <cryptopp/osrng.h>
#include <cryptopp/sha.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace vora::crypt {

// The marker at offset 0 of the stream: HasSignature compares the first SignatureLength bytes
// against it, and WriteSignature writes it.
const std::uint8_t SecurityParameters::Signature[SignatureLength] = {0xAA, 0x78, 0x01, 0x00, 0x12, 0xF5, 0x12, 0x5D};

namespace {

using detail::Get16;
using detail::Get32;
using detail::Put16;
using detail::Put32;

using Rng = X917Generator;

// Salts are 4 bytes and IVs one AES block. The 32-byte SHA-256 digest is both the verifier and the
// AES key, so the key wrap is AES-256 in CBC mode.
constexpr std::uint32_t SaltLength = 4;
constexpr std::uint32_t IvLength = 16;
constexpr std::uint32_t DigestLength = CryptoPP::SHA256::DIGESTSIZE;

// SHA-256 over (data, salt) into a wiped buffer.
CryptoPP::SecByteBlock Digest(const void* data, std::uint32_t length, const std::uint8_t* salt,
                              std::uint32_t saltLength)
{
    // Hashes the data first, then the salt. The verifier, the key-encryption key and the MAC key
    // all come from this one construction and differ only in input or salt.
    CryptoPP::SHA256 sha;
    sha.Update(static_cast<const CryptoPP::byte*>(data), length);
    sha.Update(salt, saltLength);
    CryptoPP::SecByteBlock digest(DigestLength);
    sha.Final(digest);
    return digest;
}

// Passwords count in 16 bits.
std::uint32_t PasswordLength(std::uint32_t length)
{
    // Only the low 16 bits count: 65537 acts as 1 byte, and 65536 acts as 0, which Create, Login,
    // Unlock and ChangePassword reject as an empty password.
    return length & 0xFFFFu;
}

} // namespace

SecurityParameters::SecurityParameters()
{
    std::memset(m_masterKey, 0, MasterKeyLength);
}

SecurityParameters::~SecurityParameters()
{
    Wipe();
}

void SecurityParameters::Wipe()
{
    // The destructor and the failure paths of Create and Unlock run this, so the record and key do
    // not outlive a failed or destroyed object.
    CryptoPP::SecureWipeBuffer(m_record.data(), m_record.size());
    CryptoPP::SecureWipeBuffer(m_masterKey.data(), m_masterKey.size());
}

namespace {

bool WriteZeros(int fd, std::uint32_t size)
{
    // Writes in chunks of at most 64 KiB. For size 100000 that is a write of 65536, then one of
    // 34464, with partial writes continuing from what remains.
    const std::vector<char> zeros(64 * 1024, 0);
    while (size > 0) {
        const std::size_t chunk = size < zeros.size() ? size : zeros.size();
        const ssize_t n = ::write(fd, zeros.data(), chunk);
        // An interrupted write is retried. A write of zero bytes is reported as ENOSPC, so the
        // caller's errno-based status means something.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        size -= static_cast<std::uint32_t>(n);
    }
    return true;
}

} // namespace

HRESULT SecurityParameters::CreateFile(const wchar_t* path, std::uint32_t size)
{
    if (path == nullptr || *path == 0)
        return E_INVALIDARG;
    const std::string target = util::WidePathToNarrow(path);
    const std::size_t slash = target.rfind('/');
    // The folder is what lies before the last slash: "/a/b" gives "/a", "/b" gives "/" and a bare
    // "b" gives ".".
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash ? slash : 1);
    // A folder that is a link leads into someone else's folder: nothing is made there.
    if (util::EntryKindOf(folder.c_str()) == util::EntryKind::Link)
        return E_STORE_TAMPERED;
    // An existing entry of any kind, a link included, is refused before anything is written.
    if (util::LookAtEntry(target.c_str()).Exists())
        return E_FILE_ALREADY_EXISTS;
    // What an interrupted start left at the temporary name (or was planted there) goes, a link as a link.
    util::ReplaceBesideWriter writer(target, vaultora::FileStream::TemporaryName());
    // The file is first made at the temporary name, readable and writable by the owner only.
    if (const int error = writer.Create(0600))
        return util::StatusFromErrorNumber(error);
    if (!WriteZeros(writer.Descriptor(), size))
        return util::StatusFromLastError();
    // The data is on the device before the name is: a stick pulled after the rename keeps a whole file. An existing
    // file, whatever it holds, is never replaced.
    const int error = writer.Commit({.replace = false, .durable = true});
    // A name that appeared between the check above and the rename is reported like one that was
    // already there.
    if (error == EEXIST)
        return E_FILE_ALREADY_EXISTS;
    return util::StatusFromErrorNumber(error);
}

void SecurityParameters::SetStream(IStream* stream)
{
    m_stream = stream;
}

HRESULT SecurityParameters::HasSignature(bool* present)
{
    // *present is false on every failure path, so a caller may test it without checking the
    // result.
    if (present)
        *present = false;
    if (m_stream == nullptr)
        return E_CRYPT_STREAM_NOT_INITIALIZED;
    // A successful read leaves the stream just past the signature; StreamHoldsBlock reads the
    // record from there without seeking again.
    HRESULT hr = m_stream->Seek(0, STREAM_SEEK_SET, nullptr);
    if (FAILED(hr))
        return hr;
    std::uint8_t bytes[SignatureLength] = {};
    std::uint32_t got = 0;
    hr = m_stream->Read(bytes, SignatureLength, &got);
    if (FAILED(hr))
        return hr;
    if (got != SignatureLength)
        return E_CRYPT_STREAM_READ_FAILED;
    if (present)
        *present = std::memcmp(bytes, Signature, SignatureLength) == 0;
    return S_OK;
}

bool SecurityParameters::WriteSignature()
{
    if (m_stream == nullptr || FAILED(m_stream->Seek(0, STREAM_SEEK_SET, nullptr)))
        return false;
    std::uint32_t written = 0;
    const HRESULT hr = m_stream->Write(Signature, SignatureLength, &written);
    if (SUCCEEDED(hr) && written == SignatureLength)
        return true;
    // After a failed signature write, zeros are also written over it; the false result makes Save
    // revert the stream.
    const std::uint8_t zeros[SignatureLength] = {};
    m_stream->Write(zeros, SignatureLength, &written);
    return false;
}

void SecurityParameters::SetPassword(const void* password, std::uint32_t length)
{
    const std::uint32_t n = PasswordLength(length);
    Rng rng;
    std::uint8_t* r = m_record.data();
    // Each call draws fresh salts and a fresh IV, so the same password gives a different verifier
    // and wrapped key each time. The master key is only rewrapped, never changed, and the MAC is
    // left for RefreshMac.
    rng.GenerateBlock(r + Salt1Offset, SaltLength);
    CryptoPP::SecByteBlock verifier = Digest(password, n, r + Salt1Offset, SaltLength);
    std::memcpy(r + VerifierOffset, verifier, DigestLength);
    rng.GenerateBlock(r + Salt2Offset, SaltLength);
    rng.GenerateBlock(r + Iv1Offset, IvLength);
    CryptoPP::SecByteBlock keyEncryptionKey = Digest(password, n, r + Salt2Offset, SaltLength);
    CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption wrap(keyEncryptionKey, keyEncryptionKey.size(), r + Iv1Offset);
    wrap.ProcessData(r + WrappedKeyOffset, m_masterKey, MasterKeyLength);
}

HRESULT SecurityParameters::Create(const void* password, std::uint32_t length)
{
    // Cleared first so that a Create failing at any step leaves the object locked, with
    // GetMasterKey returning null.
    m_unlocked = false;
    if (PasswordLength(length) == 0 || password == nullptr)
        return E_CRYPT_BAD_PASSWORD;
    try {
        Wipe();
        {
            Rng rng;
            rng.GenerateBlock(m_masterKey, MasterKeyLength);
        }
        // These are the length and version that Unlock checks before any hashing.
        Put32(m_record.data() + LengthOffset, RecordLength);
        Put16(m_record.data() + VersionOffset, RecordVersion);
        SetPassword(password, length);
        {
            Rng rng;
            rng.GenerateBlock(m_record.data() + Iv2Offset, IvLength);
        }
        // All slot flags and ten slot areas start zeroed.
        std::memset(m_record.data() + SlotFlagsOffset, 0, SlotFlagCount * 4);
        std::memset(m_record.data() + SlotAreaOffset, 0, 10 * SlotLength);
        // Set before RefreshMac, which refuses a locked object, and cleared again if it fails.
        m_unlocked = true;
        const HRESULT hr = RefreshMac();
        if (FAILED(hr)) {
            m_unlocked = false;
            Wipe();
            return hr;
        }
    } catch (const CryptoPP::Exception&) {
        m_unlocked = false;
        Wipe();
        // A library exception during key generation or hashing gives this status, with the partial
        // record and key wiped.
        return E_CRYPT_INIT_FAILED;
    }
    return S_OK;
}

HRESULT SecurityParameters::Login(const void* password, std::uint32_t length)
{
    if (m_stream == nullptr || password == nullptr || PasswordLength(length) == 0)
        return E_INVALIDARG;
    bool present = false;
    // A stream without the marker at offset 0 counts as not initialised, not as a wrong password.
    if (FAILED(HasSignature(&present)) || !present)
        return E_CRYPT_INIT_FAILED;
    if (FAILED(m_stream->Seek(SignatureLength, STREAM_SEEK_SET, nullptr)))
        return E_CRYPT_INIT_FAILED;
    // A local copy that is wiped on every path once Unlock has copied it into m_record.
    std::array<std::uint8_t, RecordLength> record {};
    std::uint32_t got = 0;
    const HRESULT hr = m_stream->Read(record.data(), RecordLength, &got);
    if (FAILED(hr) || got != RecordLength) {
        CryptoPP::SecureWipeBuffer(record.data(), record.size());
        return E_CRYPT_INIT_FAILED;
    }
    const HRESULT result = Unlock(password, length, record.data(), RecordLength);
    CryptoPP::SecureWipeBuffer(record.data(), record.size());
    return result;
}

HRESULT SecurityParameters::Unlock(const void* password, std::uint32_t length, const void* record,
                                   std::uint32_t recordLength)
{
    m_unlocked = false;
    const std::uint32_t n = PasswordLength(length);
    if (password == nullptr || n == 0)
        return E_CRYPT_BAD_PASSWORD;
    // Bytes beyond RecordLength are ignored. A shorter record is refused before anything is
    // copied.
    if (record == nullptr || recordLength < RecordLength)
        return E_CRYPT_BUFFER_TOO_SMALL;

    // The copy comes before the checks, so a failed Unlock wipes and loses any record that was
    // held before it.
    std::memcpy(m_record.data(), record, RecordLength);
    const std::uint8_t* r = m_record.data();
    HRESULT hr = S_OK;
    try {
        // Length and version are checked before the password, so a foreign record gives
        // E_INVALIDARG, not a bad-password status.
        if (Get32(r + LengthOffset) != RecordLength || Get16(r + VersionOffset) != RecordVersion) {
            hr = E_INVALIDARG;
        } else {
            CryptoPP::SecByteBlock verifier = Digest(password, n, r + Salt1Offset, SaltLength);
            // Compared in constant time. A mismatch stops before the master key is unwrapped.
            if (!CryptoPP::VerifyBufsEqual(verifier, r + VerifierOffset, DigestLength)) {
                hr = E_CRYPT_BAD_PASSWORD;
            } else {
                CryptoPP::SecByteBlock keyEncryptionKey = Digest(password, n, r + Salt2Offset, SaltLength);
                CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption unwrap(keyEncryptionKey, keyEncryptionKey.size(),
                                                                     r + Iv1Offset);
                unwrap.ProcessData(m_masterKey, r + WrappedKeyOffset, MasterKeyLength);
                // The MAC key comes from the unwrapped master key, so a right password over an
                // altered wrapped key or record fails the MAC as E_CRYPT_NOT_AUTHENTIC.
                CryptoPP::SecByteBlock macKey = Digest(m_masterKey, MasterKeyLength, r + MacNonceOffset, 4);
                CryptoPP::HMAC<CryptoPP::SHA256> hmac(macKey, macKey.size());
                // The MAC covers every record byte in front of MacOffset.
                if (!hmac.VerifyDigest(r + MacOffset, r, MacOffset))
                    hr = E_CRYPT_NOT_AUTHENTIC;
            }
        }
    } catch (const CryptoPP::Exception&) {
        hr = E_CRYPT_INIT_FAILED;
    }
    if (FAILED(hr)) {
        Wipe();
        return hr;
    }
    m_unlocked = true;
    return S_OK;
}

bool SecurityParameters::VerifyPassword(const void* password, std::uint32_t length) const
{
    const std::uint32_t n = PasswordLength(length);
    // Checks against the verifier of the record in memory, without touching the stream. It is
    // false while locked.
    if (!m_unlocked || (password == nullptr && n > 0))
        return false;
    const std::uint8_t* r = m_record.data();
    CryptoPP::SecByteBlock verifier = Digest(password, n, r + Salt1Offset, SaltLength);
    return CryptoPP::VerifyBufsEqual(verifier, r + VerifierOffset, DigestLength);
}

HRESULT SecurityParameters::ChangePassword(const void* password, std::uint32_t length)
{
    if (password == nullptr || PasswordLength(length) == 0)
        return E_INVALIDARG;
    if (!m_unlocked)
        return E_CRYPT_INIT_FAILED;
    try {
        // Only the record in memory changes. The new password reaches the file with Save, which
        // also refreshes the MAC.
        SetPassword(password, length);
    } catch (const CryptoPP::Exception&) {
        return E_CRYPT_INIT_FAILED;
    }
    return S_OK;
}

HRESULT SecurityParameters::RefreshMac()
{
    if (!m_unlocked)
        return E_CRYPT_INIT_FAILED;
    try {
        std::uint8_t* r = m_record.data();
        Rng rng;
        // A fresh nonce gives a fresh MAC key, so each Save stores a new MAC even when nothing
        // else changed.
        rng.GenerateBlock(r + MacNonceOffset, 4);
        CryptoPP::SecByteBlock macKey = Digest(m_masterKey, MasterKeyLength, r + MacNonceOffset, 4);
        CryptoPP::HMAC<CryptoPP::SHA256> hmac(macKey, macKey.size());
        hmac.CalculateDigest(r + MacOffset, r, MacOffset);
    } catch (const CryptoPP::Exception&) {
        return E_CRYPT_INIT_FAILED;
    }
    return S_OK;
}

HRESULT SecurityParameters::Save(bool* written)
{
    if (written)
        *written = false;
    if (!m_unlocked)
        return E_CRYPT_INIT_FAILED;
    // Recomputed first so that password changes made since the last Save are covered.
    HRESULT hr = RefreshMac();
    if (FAILED(hr))
        return hr;
    if (!WriteSignature()) {
        if (m_stream)
            m_stream->Revert();
        return E_CRYPT_SAVE_PARAMETERS_FAILED;
    }
    std::uint32_t count = 0;
    // Written right after the signature, at the position WriteSignature left.
    hr = m_stream->Write(m_record.data(), RecordLength, &count);
    if (FAILED(hr) || count != RecordLength) {
        m_stream->Revert();
        return E_CRYPT_SAVE_PARAMETERS_FAILED;
    }
    // Signature and record reach the device by a replace of the whole file: an interruption leaves the old block
    // or the new one, never a mix that opens with neither password. The property records go along unchanged.
    if (FAILED(m_stream->Commit(STGC_DEFAULT))) {
        // The new file may have taken the old one's place with only the flush after the rename failing: what
        // the stream reads now is what the device holds.
        if (written)
            *written = StreamHoldsBlock();
        return E_CRYPT_SAVE_PARAMETERS_FAILED;
    }
    if (written)
        *written = true;
    return S_OK;
}

bool SecurityParameters::StreamHoldsBlock()
{
    bool present = false;
    if (FAILED(HasSignature(&present)) || !present)
        return false;
    std::array<std::uint8_t, RecordLength> record {};
    std::uint32_t got = 0;
    const bool same = SUCCEEDED(m_stream->Read(record.data(), RecordLength, &got)) && got == RecordLength
        && std::memcmp(record.data(), m_record.data(), RecordLength) == 0;
    CryptoPP::SecureWipeBuffer(record.data(), record.size());
    return same;
}

bool SecurityParameters::Reset()
{
    if (m_stream == nullptr || FAILED(m_stream->Seek(0, STREAM_SEEK_SET, nullptr)))
        return false;
    // BlockLength zeros from offset 0 cover the block. A failed write is reverted so that nothing
    // partial stays held.
    std::array<std::uint8_t, BlockLength> zeros {};
    std::uint32_t written = 0;
    const HRESULT hr = m_stream->Write(zeros.data(), BlockLength, &written);
    if (FAILED(hr) || written != BlockLength) {
        m_stream->Revert();
        return false;
    }
    // In place: the block is overwritten where it lies rather than left in the blocks a replace would free, and a
    // full device can still be wiped.
    return SUCCEEDED(m_stream->Commit(STGC_OVERWRITE));
}

const std::uint8_t* SecurityParameters::GetMasterKey() const
{
    // Null while locked, and GetMasterKeySize gives 0 then, so a caller never reads a wiped or
    // partial key.
    return m_unlocked ? m_masterKey.data() : nullptr;
}

std::uint32_t SecurityParameters::GetMasterKeySize() const
{
    return m_unlocked ? MasterKeyLength : 0;
}

} // namespace vora::crypt

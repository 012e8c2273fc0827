/*
 * Implements the AES engine: the password material wraps a random per-file key in CBC mode inside
 * a KeyBlob sealed by HMAC-SHA-256, and the recovered file key drives in-place CBC encryption or
 * decryption of the file's blocks. BeginEncrypt and BeginDecrypt each set up one direction and
 * refuse while it is active; EndEncrypt and EndDecrypt drop it. SetAlgorithm and SetPassword must
 * come first, because CheckKeyMaterial compares the material with the algorithm's key length.
 * Random IVs, keys and check bytes come from a per-thread X9.17 generator that is rebuilt after a
 * fork.
 */
#include "crypt/CryptoPP_AES256.h"

#include "crypt/LittleEndian.h"

#include <cryptopp/hmac.h>
#include <cryptopp/sha.h>

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>

namespace vora::crypt {

namespace {

using detail::Put16;
using detail::Put32;

// SHA-256 over (check bytes, file key): the key of the blob's HMAC.
void DeriveMacKey(const std::uint8_t* check, const std::uint8_t* fileKey, std::uint32_t keyLength,
                  CryptoPP::SecByteBlock& macKey)
{
    // A wrong password unwraps a different file key, which gives a different MAC key, so the
    // blob's HMAC check fails.
    CryptoPP::SHA256 sha;
    sha.Update(check, KeyBlob::CheckLength);
    sha.Update(fileKey, keyLength);
    macKey.New(CryptoPP::SHA256::DIGESTSIZE);
    sha.Final(macKey.data());
}

// Forks of this process so far, as its child sees them.
std::atomic<unsigned> g_forks {0};

void CountFork()
{
    // Registered as the child handler of pthread_atfork, so only the child's count changes.
    g_forks.fetch_add(1, std::memory_order_relaxed);
}

// The generator of the calling thread, seeded from the system once and reused for every key, IV and check value
// that the thread makes: seeding reads the system's entropy source, which costs more than the rest of a small
// file's encryption. A forked child seeds a generator of its own rather than repeat its parent's; the fork handler
// tells it so without a getpid per call.
CryptoPP::RandomNumberGenerator& ThreadGenerator()
{
    // Registered once per process; if registration fails, getpid is used to notice a fork instead.
    static const bool forksCounted = ::pthread_atfork(nullptr, nullptr, &CountFork) == 0;
    struct Generator
    {
        unsigned forks = 0;
        pid_t process = 0;
        std::unique_ptr<X917Generator> rng;
    };
    thread_local Generator generator;
    const unsigned forks = g_forks.load(std::memory_order_relaxed);
    const pid_t process = forksCounted ? 0 : ::getpid();
    // A new generator is built when the thread has none or when the fork count or process id has
    // changed since it was seeded.
    if (!generator.rng || generator.forks != forks || generator.process != process) {
        generator.rng = std::make_unique<X917Generator>();
        generator.forks = forks;
        generator.process = process;
    }
    return *generator.rng;
}

} // namespace

X917Generator::X917Generator()
    : CryptoPP::AutoSeededX917RNG<CryptoPP::DES_EDE3>(false, false)
{
    ReseedFromSystem();
}

void X917Generator::ReseedFromSystem()
{
    constexpr std::size_t keyLength = CryptoPP::DES_EDE3::DEFAULT_KEYLENGTH;
    constexpr std::size_t blockLength = CryptoPP::DES_EDE3::BLOCKSIZE;
    // Key, seed and time vector come from one system draw: 24 + 8 + 8 bytes for DES-EDE3.
    CryptoPP::SecByteBlock material(keyLength + 2 * blockLength);
    const CryptoPP::byte* key = material.data();
    const CryptoPP::byte* seed = key + keyLength;
    const CryptoPP::byte* timeVector = seed + blockLength;
    // The key must not begin with the seed, as in the library's own seeding.
    do {
        CryptoPP::OS_GenerateRandomBlock(false, material.data(), material.size());
    } while (std::memcmp(key, seed, blockLength) == 0);
    // The time vector is passed in, so the generator takes its timestamp from system randomness.
    Reseed(key, keyLength, seed, timeVector);
}

CryptoPP_AES256::CryptoPP_AES256()
{
    // AES blocks are 16 bytes, which CryptBase uses for padding and chunk rounding.
    m_blockLength = CryptoPP::AES::BLOCKSIZE;
}

CryptoPP_AES256::~CryptoPP_AES256()
{
    // Drops both cipher directions and wipes the key material.
    EndEncrypt();
    EndDecrypt();
    m_keyMaterial.CleanNew(0);
}

HRESULT CryptoPP_AES256::SetAlgorithm(CryptAlgorithm algorithm)
{
    // Only the algorithms of the version map have a header version and a key length.
    if (algorithm != CryptAlgorithmAes256 && algorithm != CryptAlgorithmAes128)
        return E_UNEXPECTED;
    m_algorithm = algorithm;
    // The key length decides both the blob's wrapped-key size and how much key material is needed.
    m_keyLength = algorithm == CryptAlgorithmAes128 ? 16 : 32;
    return S_OK;
}

CryptAlgorithm CryptoPP_AES256::GetAlgorithm()
{
    return m_algorithm;
}

HRESULT CryptoPP_AES256::SetPassword(const void* keyMaterial, std::uint32_t length)
{
    // Only the low 16 bits of the length count: 0x10020 is taken as 0x20.
    const std::uint32_t counted = length & 0xFFFFu;
    if (counted < MinKeyMaterialLength)
        return E_CRYPT_PASSWORD_TOO_SHORT;
    if (counted > MaxKeyMaterialLength)
        return E_CRYPT_PASSWORD_TOO_LONG;
    if (keyMaterial == nullptr)
        return E_INVALIDARG;
    // Only the counted bytes are copied into the material.
    m_keyMaterial.Assign(static_cast<const CryptoPP::byte*>(keyMaterial), counted);
    return S_OK;
}

HRESULT CryptoPP_AES256::CheckKeyMaterial() const
{
    if (m_keyMaterial.size() < MinKeyMaterialLength)
        return E_CRYPT_PASSWORD_TOO_SHORT;
    if (m_keyMaterial.size() > MaxKeyMaterialLength)
        return E_CRYPT_PASSWORD_TOO_LONG;
    // The wrapping key is the material's first key-length bytes; shorter material cannot supply it.
    if (m_keyMaterial.size() < m_keyLength)
        return E_CRYPT_PASSWORD_TOO_SHORT;
    return S_OK;
}

HRESULT CryptoPP_AES256::BeginEncrypt(KeyBlob* blob, std::uint32_t* blobLength, std::uint32_t capacity)
{
    // Refused while encryption is already set up; EndEncrypt must come first.
    if (m_encrypting || m_encryptor)
        return E_CRYPT_INIT_FAILED;
    if (blob == nullptr || blobLength == nullptr)
        return E_INVALIDARG;
    HRESULT hr = CheckKeyMaterial();
    if (FAILED(hr))
        return hr;

    const std::uint32_t length = KeyBlob::LengthFor(m_keyLength);
    *blobLength = length;
    if (capacity < length)
        return E_CRYPT_BUFFER_TOO_SMALL;

    try {
        CryptoPP::RandomNumberGenerator& rng = ThreadGenerator();
        CryptoPP::SecByteBlock iv(KeyBlob::IvLength);
        CryptoPP::SecByteBlock fileKey(m_keyLength);
        CryptoPP::SecByteBlock check(KeyBlob::CheckLength);
        // IV, file key and check bytes are drawn separately from the thread's generator.
        rng.GenerateBlock(iv, iv.size());
        rng.GenerateBlock(fileKey, fileKey.size());
        rng.GenerateBlock(check, check.size());

        CryptoPP::SecByteBlock macKey;
        DeriveMacKey(check, fileKey, m_keyLength, macKey);

        std::uint8_t* b = blob->Bytes();
        Put32(b + KeyBlob::TotalLengthOffset, length);
        Put16(b + KeyBlob::VersionOffset, KeyBlob::Version);
        Put16(b + KeyBlob::BlockLengthOffset, KeyBlob::BlockLength);
        Put16(b + KeyBlob::KeyLengthOffset, static_cast<std::uint16_t>(m_keyLength));
        Put16(b + KeyBlob::IvLengthOffset, KeyBlob::IvLength);
        Put16(b + KeyBlob::CheckLengthOffset, KeyBlob::CheckLength);
        Put16(b + KeyBlob::MacLengthOffset, KeyBlob::MacLength);
        std::memcpy(b + KeyBlob::IvOffset, iv, KeyBlob::IvLength);
        {
            // The wrapping key is the first m_keyLength bytes of the material.
            CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption wrap(m_keyMaterial, m_keyLength, iv);
            wrap.ProcessData(b + KeyBlob::WrappedKeyOffset, fileKey, m_keyLength);
        }
        std::memcpy(b + KeyBlob::CheckOffset(m_keyLength), check, KeyBlob::CheckLength);
        CryptoPP::HMAC<CryptoPP::SHA256> hmac(macKey, macKey.size());
        // The MAC covers every blob byte before the MAC field.
        hmac.CalculateDigest(b + KeyBlob::MacOffset(m_keyLength), b, length - KeyBlob::MacLength);

        // The file key and the blob's IV start the CBC chain for the whole file.
        m_encryptor = std::make_unique<CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption>(fileKey, m_keyLength, iv);
        m_encrypting = true;
    } catch (const CryptoPP::Exception&) {
        m_encryptor.reset();
        m_encrypting = false;
        return E_CRYPT_INIT_FAILED;
    }
    return S_OK;
}

HRESULT CryptoPP_AES256::BeginDecrypt(const KeyBlob* blob, std::uint32_t blobLength)
{
    if (m_decrypting || m_decryptor)
        return E_CRYPT_INIT_FAILED;
    // The blob is outside input: every length must be the one this engine writes before anything is read
    // beyond the fixed fields.
    if (blob == nullptr || blobLength < KeyBlob::FixedLength || blob->GetTotalLength() != blobLength
        || blob->GetVersion() != KeyBlob::Version || blob->GetBlockLength() != KeyBlob::BlockLength
        || blob->GetKeyLength() != m_keyLength || blob->GetIvLength() != KeyBlob::IvLength
        || blob->GetCheckLength() != KeyBlob::CheckLength || blob->GetMacLength() != KeyBlob::MacLength
        || blobLength != KeyBlob::LengthFor(m_keyLength))
        return E_INVALIDARG;
    HRESULT hr = CheckKeyMaterial();
    if (FAILED(hr))
        return hr;

    try {
        const std::uint8_t* b = blob->Bytes();
        CryptoPP::SecByteBlock iv(b + KeyBlob::IvOffset, KeyBlob::IvLength);
        CryptoPP::SecByteBlock check(b + KeyBlob::CheckOffset(m_keyLength), KeyBlob::CheckLength);
        CryptoPP::SecByteBlock fileKey(m_keyLength);
        {
            // Unwrapping always succeeds; only the HMAC check below tells whether the password was
            // right.
            CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption unwrap(m_keyMaterial, m_keyLength, iv);
            unwrap.ProcessData(fileKey, b + KeyBlob::WrappedKeyOffset, m_keyLength);
        }
        CryptoPP::SecByteBlock macKey;
        DeriveMacKey(check, fileKey, m_keyLength, macKey);
        CryptoPP::HMAC<CryptoPP::SHA256> hmac(macKey, macKey.size());
        // The file key is used only after the HMAC check passes.
        if (!hmac.VerifyDigest(b + KeyBlob::MacOffset(m_keyLength), b, blobLength - KeyBlob::MacLength))
            return E_CRYPT_NOT_AUTHENTIC;

        m_decryptor = std::make_unique<CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption>(fileKey, m_keyLength, iv);
        m_decrypting = true;
    } catch (const CryptoPP::Exception&) {
        m_decryptor.reset();
        m_decrypting = false;
        return E_CRYPT_INIT_FAILED;
    }
    return S_OK;
}

HRESULT CryptoPP_AES256::EndEncrypt()
{
    // Safe to call when nothing is set up; it only drops the encryptor.
    if (m_encrypting || m_encryptor) {
        m_encryptor.reset();
        m_encrypting = false;
    }
    return S_OK;
}

HRESULT CryptoPP_AES256::EndDecrypt()
{
    if (m_decrypting || m_decryptor) {
        m_decryptor.reset();
        m_decrypting = false;
    }
    return S_OK;
}

HRESULT CryptoPP_AES256::EncryptBlock(void* buffer, std::uint32_t* length, std::uint32_t capacity, bool last)
{
    if (!m_encrypting)
        return E_CRYPT_ENCRYPT_NOT_INITIALIZED;
    if (!m_encryptor)
        return E_CRYPT_INIT_FAILED;
    if (buffer == nullptr || length == nullptr)
        return E_INVALIDARG;
    std::uint32_t n = *length;
    if (n > capacity)
        return E_CRYPT_BUFFER_TOO_SMALL;
    // Only the last call may end mid-block: 20 bytes pad by 12 to 32, which needs a capacity of at
    // least 32.
    const std::uint32_t rest = n % m_blockLength;
    if (rest != 0) {
        if (!last)
            return E_CRYPT_BUFFER_TOO_SMALL;
        const std::uint32_t pad = m_blockLength - rest;
        // Summed in 64 bits, so n + pad cannot wrap past capacity.
        if (static_cast<std::uint64_t>(n) + pad > capacity)
            return E_CRYPT_BUFFER_TOO_SMALL;
        std::memset(static_cast<std::uint8_t*>(buffer) + n, 0, pad);
        n += pad;
        *length = n;
    }
    if (n > 0) {
        auto* bytes = static_cast<CryptoPP::byte*>(buffer);
        // The same encryptor is used on every call, so the CBC chain carries over from chunk to
        // chunk.
        m_encryptor->ProcessData(bytes, bytes, n);
    }
    return S_OK;
}

HRESULT CryptoPP_AES256::DecryptBlock(void* buffer, std::uint32_t* length, bool)
{
    if (!m_decrypting)
        return E_CRYPT_DECRYPT_NOT_INITIALIZED;
    if (!m_decryptor)
        return E_CRYPT_INIT_FAILED;
    if (buffer == nullptr || length == nullptr)
        return E_INVALIDARG;
    const std::uint32_t n = *length;
    // Ciphertext always comes in whole blocks; padding stays in the output for the caller to trim.
    if (n % m_blockLength != 0)
        return E_CRYPT_BUFFER_TOO_SMALL;
    if (n > 0) {
        auto* bytes = static_cast<CryptoPP::byte*>(buffer);
        // The same decryptor carries the CBC chain across chunks, so chunks must arrive in file
        // order.
        m_decryptor->ProcessData(bytes, bytes, n);
    }
    return S_OK;
}

} // namespace vora::crypt

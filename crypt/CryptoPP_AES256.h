#pragma once

#include "crypt/CryptBase.h"

#include <cryptopp/aes.h>
#include <cryptopp/des.h>
#include <cryptopp/modes.h>
#include <cryptopp/osrng.h>
#include <cryptopp/secblock.h>

#include <memory>

namespace vora::crypt {

// The X9.17 generator over three-key triple DES, keyed and seeded from the system's entropy source together with a
// random time vector: the generator then steps that vector for each block instead of asking the system clock, which
// costs a system call per 8 bytes.
class X917Generator : public CryptoPP::AutoSeededX917RNG<CryptoPP::DES_EDE3>
{
public:
    X917Generator();
    // A new key, seed and time vector from the system.
    void ReseedFromSystem();
};

// AES engine: wraps a random key per file under the key material (the master key) in a KeyBlob authenticated
// with HMAC-SHA256, and runs AES-CBC over the file's name and contents.
class CryptoPP_AES256 : public CryptBase
{
public:
    static constexpr std::uint32_t MinKeyMaterialLength = 6;
    static constexpr std::uint32_t MaxKeyMaterialLength = 256;

    CryptoPP_AES256();
    ~CryptoPP_AES256() override;

    HRESULT SetAlgorithm(CryptAlgorithm algorithm) override;
    CryptAlgorithm GetAlgorithm() override;
    HRESULT SetPassword(const void* keyMaterial, std::uint32_t length) override;

    HRESULT EncryptBlock(void* buffer, std::uint32_t* length, std::uint32_t capacity, bool last) override;
    HRESULT DecryptBlock(void* buffer, std::uint32_t* length, bool last) override;
    HRESULT BeginEncrypt(KeyBlob* blob, std::uint32_t* blobLength, std::uint32_t capacity) override;
    HRESULT BeginDecrypt(const KeyBlob* blob, std::uint32_t blobLength) override;
    HRESULT EndEncrypt() override;
    HRESULT EndDecrypt() override;

    std::uint32_t GetKeyLength() const { return m_keyLength; }

private:
    // The key material's fitness for a cipher state: its length must lie within 6..256 and cover the
    // wrapping key.
    HRESULT CheckKeyMaterial() const;

    bool m_encrypting = false;
    bool m_decrypting = false;
    CryptoPP::SecByteBlock m_keyMaterial;
    std::unique_ptr<CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption> m_encryptor;
    std::unique_ptr<CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption> m_decryptor;
    CryptAlgorithm m_algorithm = CryptAlgorithmAes256;
    std::uint32_t m_keyLength = 32;
};

} // namespace vora::crypt

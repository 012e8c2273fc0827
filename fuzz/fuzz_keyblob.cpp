// CryptoPP_AES256::BeginDecrypt over arbitrary key blobs, for both key lengths.
#include "crypt/CryptoPP_AES256.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The key of the seed blobs: bytes 0, 1, ..., 31.
    std::uint8_t key[32];
    for (int i = 0; i < 32; ++i)
        key[i] = static_cast<std::uint8_t>(i);

    // A private copy, so that a read past the blob's end is caught.
    const std::vector<std::uint8_t> blob(data, data + size);
    const std::uint32_t length = static_cast<std::uint32_t>(size);
    for (vora::crypt::CryptAlgorithm algorithm : {0u, 1u}) {
        auto* engine = new vora::crypt::CryptoPP_AES256;
        engine->AddRef();
        engine->SetAlgorithm(algorithm);
        engine->SetPassword(key, sizeof(key));
        const HRESULT hr = engine->BeginDecrypt(blob.empty() ? nullptr : vora::crypt::KeyBlob::At(blob.data()), length);
        if (SUCCEEDED(hr)) {
            std::uint8_t block[32] = {};
            std::uint32_t n = sizeof(block);
            if (FAILED(engine->DecryptBlock(block, &n, true)))
                std::abort();
            engine->EndDecrypt();
        } else if (hr != E_INVALIDARG && hr != E_CRYPT_NOT_AUTHENTIC) {
            std::abort();
        }
        engine->Release();
    }
    return 0;
}

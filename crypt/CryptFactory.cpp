/*
 * Keeps a default algorithm and builds engines: AES-256 and AES-128 each get a CryptoPP_AES256 set
 * to that algorithm and handed back through an out pointer.
 */
#include "crypt/CryptFactory.h"

#include "crypt/ComPtr.h"
#include "crypt/CryptoPP_AES256.h"

#include <new>

namespace vora::crypt {

HRESULT CryptFactory::SetAlgorithm(CryptAlgorithm algorithm)
{
    m_algorithm = algorithm;
    return S_OK;
}

HRESULT CryptFactory::CreateCrypt(CryptAlgorithm algorithm, ICrypt** crypt) const
{
    if (crypt == nullptr)
        return E_INVALIDARG;
    *crypt = nullptr;
    // Any other algorithm gives E_UNEXPECTED, with *crypt left null.
    if (algorithm != CryptAlgorithmAes256 && algorithm != CryptAlgorithmAes128)
        return E_UNEXPECTED;
    ComPtr<CryptoPP_AES256> engine(new (std::nothrow) CryptoPP_AES256());
    if (!engine)
        return E_OUTOFMEMORY;
    const HRESULT hr = engine->SetAlgorithm(algorithm);
    if (FAILED(hr))
        return hr;
    *crypt = engine.Detach();
    return S_OK;
}

HRESULT CryptFactory::CreateCrypt(ICrypt** crypt) const
{
    return CreateCrypt(m_algorithm, crypt);
}

} // namespace vora::crypt

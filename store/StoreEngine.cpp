/*
 * Builds a crypt engine for one store operation: the registered host's factory creates it and the
 * host's master key keys it.
 */
#include "store/StoreEngine.h"

#include "crypt/CryptFactory.h"
#include "crypt/SecurityParameters.h"
#include "store/StoreHost.h"

namespace vora::vaultora {

HRESULT CreateStoreEngine(crypt::ComPtr<crypt::ICrypt>* engine)
{
    if (!engine)
        return E_INVALIDARG;
    // Emptied first, so every early return leaves the caller without an engine.
    engine->Reset();
    IStoreHost* host = GetStoreHost();
    if (!host)
        return E_UNEXPECTED;
    crypt::ComPtr<crypt::ICrypt> created;
    HRESULT hr = host->GetCryptFactory().CreateCrypt(created.Put());
    if (FAILED(hr))
        return hr;
    crypt::SecurityParameters& params = host->GetSecurityParameters();
    hr = created->SetPassword(params.GetMasterKey(), params.GetMasterKeySize());
    if (FAILED(hr))
        return hr;
    *engine = std::move(created);
    return S_OK;
}

} // namespace vora::vaultora

#include "store/StoreEngine.h"

#include "crypt/CryptFactory.h"
#include "crypt/SecurityParameters.h"
#include "store/StoreHost.h"

namespace vora::vaultora {

StoreEngine::~StoreEngine()
{
    if (m_engine)
        m_engine->Release();
}

HRESULT StoreEngine::Create()
{
    IStoreHost* host = GetStoreHost();
    if (!host)
        return E_UNEXPECTED;
    crypt::ICrypt* engine = nullptr;
    HRESULT hr = host->GetCryptFactory().CreateCrypt(&engine);
    if (FAILED(hr))
        return hr;
    if (m_engine)
        m_engine->Release();
    m_engine = engine;
    crypt::SecurityParameters& params = host->GetSecurityParameters();
    return m_engine->SetPassword(params.GetMasterKey(), params.GetMasterKeySize());
}

} // namespace vora::vaultora

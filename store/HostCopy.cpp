#include "store/HostCopy.h"

#include "store/StoreEngine.h"
#include "util/ReplaceBeside.h"
#include "util/StatusCodes.h"

namespace vora::vaultora {

namespace {

HRESULT StatusOf(int error)
{
    return error == 0 ? S_OK : util::StatusFromErrorCode(static_cast<std::uint32_t>(error));
}

} // namespace

HRESULT DecryptToHostFile(const std::wstring& storeFile, const std::wstring& target, unsigned mode,
                          crypt::CryptProgressCallback callback, void* userData)
{
    crypt::ComPtr<crypt::ICrypt> engine;
    HRESULT hr = CreateStoreEngine(&engine);
    if (FAILED(hr))
        return hr;
    // A host folder holds the user's files: the temporary gets a name of its own, never one that is taken.
    util::ReplaceBesideWriter writer(target, util::ReplaceBesideWriter::TemporaryName::Unique(".vora-"));
    hr = StatusOf(writer.Create(mode));
    if (SUCCEEDED(hr))
        hr = StatusOf(writer.Close());
    if (FAILED(hr))
        return hr;
    // The engine writes into the file created here, which keeps its mode.
    hr = engine->DecryptFile(storeFile.c_str(), writer.WidePath().c_str(), callback, userData, 0);
    if (FAILED(hr))
        return hr;
    const HRESULT committed = StatusOf(writer.Commit());
    return FAILED(committed) ? committed : hr;
}

} // namespace vora::vaultora

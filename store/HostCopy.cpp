#include "store/HostCopy.h"

#include "store/StoreEngine.h"
#include "util/FileSystem.h"
#include "util/StatusCodes.h"
#include "util/UniqueFd.h"
#include "util/WideString.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

namespace vora::vaultora {

namespace {

constexpr int kNameAttempts = 100;

std::wstring FolderOf(const std::wstring& path)
{
    const std::size_t slash = path.rfind(L'/');
    if (slash == std::wstring::npos)
        return L".";
    return slash == 0 ? std::wstring(L"/") : path.substr(0, slash);
}

// Reserves a fresh name beside target; the descriptor only proves the name is ours.
HRESULT CreateTemporaryBeside(const std::wstring& target, unsigned mode, std::wstring& temporary)
{
    std::wstring folder = FolderOf(target);
    if (folder.back() != L'/')
        folder += L'/';
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        wchar_t name[32];
        std::swprintf(name, std::size(name), L".vora-%08x.tmp", QRandomGenerator::global()->generate());
        const std::wstring candidate = folder + name;
        util::UniqueFd fd(util::CreateDeviceFile(candidate.c_str(), mode));
        if (fd) {
            if (!fd.Close()) {
                const HRESULT hr = util::StatusFromLastError();
                util::DeleteFileIfPresent(candidate.c_str());
                return hr;
            }
            temporary = candidate;
            return S_OK;
        }
        if (errno != EEXIST)
            return util::StatusFromLastError();
    }
    return util::StatusFromErrorCode(EEXIST);
}

} // namespace

HRESULT DecryptToHostFile(const std::wstring& storeFile, const std::wstring& target, unsigned mode,
                          crypt::CryptProgressCallback callback, void* userData)
{
    StoreEngine engine;
    HRESULT hr = engine.Create();
    if (FAILED(hr))
        return hr;
    std::wstring temporary;
    hr = CreateTemporaryBeside(target, mode, temporary);
    if (FAILED(hr))
        return hr;
    // The engine writes into the file we created (it keeps that file's mode) and removes it when it fails.
    hr = engine->DecryptFile(storeFile.c_str(), temporary.c_str(), callback, userData, 0);
    if (FAILED(hr)) {
        util::DeleteFileIfPresent(temporary.c_str());
        return hr;
    }
    if (std::rename(util::WidePathToNarrow(temporary).c_str(), util::WidePathToNarrow(target).c_str()) != 0) {
        const HRESULT renameFailure = util::StatusFromLastError();
        util::DeleteFileIfPresent(temporary.c_str());
        return renameFailure;
    }
    return hr;
}

} // namespace vora::vaultora

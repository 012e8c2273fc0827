#pragma once

#include "crypt/ICrypt.h"
#include "store/FolderManifest.h"
#include "util/StatusCodes.h"

#include <cstdint>
#include <string>

namespace vora::util {
class IProgressDlg;
}

namespace vora::vaultora {

// The description of a host file or folder handed to the add operations.
struct FileInfoRecord
{
    std::uint32_t attributes; // 16 for a folder, 0 for a file
    std::uint64_t time; // last-write time in _FILETIME ticks, 0 when unreadable
    wchar_t name[1024]; // NUL-terminated display name
};

// What a folder copy reports to: the progress dialog (for cancel checks, the folder step and the second text
// line), the per-file byte count, and every source inside the folder that did not reach the store (so that a
// move keeps it). The engine callback receives the context as its user data, as an IStoreCopyContext*.
class IStoreCopyContext
{
public:
    virtual util::IProgressDlg* GetProgressDialog() = 0;
    virtual void SetCompletedBytes(std::uint64_t bytes) = 0;
    virtual void NoteFailedSource(const std::wstring& sourcePath, HRESULT status) = 0;

protected:
    ~IStoreCopyContext() = default;
};

// A name the store accepts: not empty, no ':' or '/', not "." or "..".
bool IsValidStoreName(const wchar_t* name);

HRESULT AddFileToStore(const wchar_t* sourceFile, const wchar_t* storeFolder, const FileInfoRecord* record,
                       std::uint32_t* newId, crypt::CryptProgressCallback callback, void* callbackData, bool overwrite);
HRESULT AddDirectoryToStore(const wchar_t* sourceFolder, const wchar_t* storeFolder, const FileInfoRecord* record,
                            std::uint32_t* newId, crypt::CryptProgressCallback callback, IStoreCopyContext* context,
                            bool overwrite);
HRESULT MakeStoreDirectory(const wchar_t* parentFolder, const wchar_t* displayName, std::wstring& newPath,
                           FolderManifestItem& newItem);
HRESULT MakeStorePath(const wchar_t* baseFolder, const wchar_t* displayPath, std::wstring& storePath);
std::wstring DisplayNameOf(const wchar_t* storePath);
HRESULT DeleteStoreItem(const wchar_t* storePath, util::IProgressDlg* dialog);
bool DeleteStoreTree(const wchar_t* storeFolder, util::IProgressDlg* dialog, bool showFolderNames, bool holdManifests);

std::wstring ManifestPathOf(const wchar_t* storeFolder);
bool DeleteManifestFiles(const wchar_t* storeFolder);
std::wstring ItemPathOf(const FolderManifestItem& item, const wchar_t* storeFolder);
void EnsureTrailingSlash(std::wstring& path);

} // namespace vora::vaultora

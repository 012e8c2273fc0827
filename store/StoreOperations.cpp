#include "store/StoreOperations.h"

#include "store/StoreHost.h"
#include "store/StoreInternal.h"
#include "util/Entries.h"
#include "util/FileSystem.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <iterator>
#include <memory>
#include <unordered_map>

// The store's names and paths: the store root, the records of host items, the manifest and item paths, the display
// name of an entry, and the folders made by name.

namespace vora::vaultora {

namespace {

// The texts of the store's own codes (StoreOperations.h), given to the status-code table when the store is linked in.
constexpr util::StatusText kStoreStatusTexts[] = {
    {E_CASE_TWIN,
     QT_TRANSLATE_NOOP("MainPrj",
                       "The encrypted store does not tell names apart that differ only in case, and an item of "
                       "that name is already there.")},
    {E_SOURCE_CHANGED, QT_TRANSLATE_NOOP("MainPrj", "The file changed while it was being read.")},
    {E_NAME_NOT_UTF8, QT_TRANSLATE_NOOP("MainPrj", "The name is not valid UTF-8.")},
    {E_NOT_REGULAR_FILE, QT_TRANSLATE_NOOP("MainPrj", "It is not a regular file.")},
    {E_DESTINATION_GONE, QT_TRANSLATE_NOOP("MainPrj", "The store folder it was being copied into is no longer there.")},
};

const bool kStoreStatusTextsRegistered
    = (util::RegisterStatusTexts(kStoreStatusTexts, std::size(kStoreStatusTexts)), true);

} // namespace

HRESULT EnsureStoreRoot()
{
    const std::wstring root = GetStoreRoot().toStdWString();
    if (root.empty())
        return E_UNEXPECTED;
    if (!QFileInfo(GetStoreRoot()).isDir()) {
        if (const int error = util::CreateDirectoryPath(root.c_str(), false, 0))
            return MapNoSpace(util::StatusFromErrorNumber(error));
        util::SetPathAttributes(root.c_str(), util::GetPathAttributes(root.c_str()) | util::kAttributeHidden);
    }
    return S_OK;
}

std::unique_ptr<FileInfoRecord> MakeFileInfoRecord(const QFileInfo& entry)
{
    auto record = std::make_unique<FileInfoRecord>();
    record->attributes = entry.isDir() ? util::kAttributeDirectory : 0;
    // The write time of the look QFileInfo made already (whole seconds, as the store keeps them), for a file or a
    // folder only.
    const bool timed = entry.isFile() || entry.isDir();
    record->time = timed ? StoreTimeOf(static_cast<time_t>(entry.lastModified().toSecsSinceEpoch())) : 0;
    SetRecordName(*record, entry.fileName().toStdWString());
    return record;
}

bool IsValidStoreName(const wchar_t* name)
{
    if (!name)
        return false;
    // Any character but '/' and NUL may name a file here; ':' included.
    const QString text = QString::fromWCharArray(name);
    return !text.isEmpty() && !text.contains(QLatin1Char('/')) && text != QLatin1String(".")
        && text != QLatin1String("..");
}

std::wstring ManifestPathOf(const wchar_t* storeFolder)
{
    std::wstring path = storeFolder ? storeFolder : L"";
    EnsureTrailingSlash(path);
    return path + L".manifest";
}

std::wstring ItemPathOf(const FolderManifestItem& item, const wchar_t* storeFolder)
{
    return std::wstring(storeFolder ? storeFolder : L"") + L"/" + item.ItemFileName();
}

void EnsureTrailingSlash(std::wstring& path)
{
    if (!path.empty() && path.back() != L'/')
        path += L'/';
}

namespace {

HRESULT MakeDirectoryIn(const wchar_t* parentFolder, const wchar_t* displayName, std::wstring& newPath,
                        FolderManifestItem& newItem)
{
    newPath.clear();
    if (!parentFolder)
        return E_INVALIDARG;
    if (!IsValidStoreName(displayName))
        return E_INVALID_NAME;
    HRESULT hr = EnsureStoreRoot();
    if (FAILED(hr))
        return hr;
    if (IsLink(parentFolder))
        return E_STORE_TAMPERED;
    const std::wstring manifestPath = ManifestPathOf(parentFolder);
    FolderManifest manifest(manifestPath.c_str(), false);
    if (!manifest.IsLoaded())
        return E_STORE_TAMPERED;
    auto existing = manifest.FindItemByName(displayName);
    if (existing != manifest.End()) {
        newPath = ItemPathOf(*existing, parentFolder);
        return E_FILE_ALREADY_EXISTS;
    }
    const FolderManifestItem* added = manifest.AddItem(displayName, true, 0, parentFolder);
    if (!added)
        return E_OUT_OF_RANGE;
    const FolderManifestItem item = *added;
    const std::wstring path = ItemPathOf(item, parentFolder);
    if (const int error = util::CreateDirectoryPath(path.c_str(), false, 0))
        return util::StatusFromErrorNumber(error);
    newPath = path;
    util::SetPathAttributes(path.c_str(), util::GetPathAttributes(path.c_str()) | util::kAttributeHidden);
    // The folder is on the device before the listing that names it.
    hr = manifest.Save(true);
    if (FAILED(hr)) {
        util::DeleteDirectoryTree(path.c_str(), nullptr, 0);
        return hr;
    }
    newItem = item;
    return S_OK;
}

HRESULT MakePathIn(const wchar_t* baseFolder, const wchar_t* displayPath, std::wstring& storePath)
{
    std::wstring current;
    if (baseFolder && *baseFolder) {
        current = baseFolder;
    } else {
        const HRESULT hr = EnsureStoreRoot();
        if (FAILED(hr))
            return hr;
        current = GetStoreRoot().toStdWString();
    }
    storePath = current;
    HRESULT hr = S_OK;
    const QStringList parts
        = QString::fromWCharArray(displayPath ? displayPath : L"").split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        std::wstring next;
        FolderManifestItem item;
        hr = MakeDirectoryIn(current.c_str(), part.toStdWString().c_str(), next, item);
        if (hr == E_FILE_ALREADY_EXISTS)
            hr = S_OK;
        if (FAILED(hr))
            return hr;
        current = next;
        storePath = current;
    }
    return hr;
}

} // namespace

HRESULT MakeStoreDirectory(const wchar_t* parentFolder, const wchar_t* displayName, std::wstring& newPath,
                           FolderManifestItem& newItem)
{
    return MapNoSpace(MakeDirectoryIn(parentFolder, displayName, newPath, newItem));
}

HRESULT MakeStorePath(const wchar_t* baseFolder, const wchar_t* displayPath, std::wstring& storePath)
{
    return MapNoSpace(MakePathIn(baseFolder, displayPath, storePath));
}

std::wstring DisplayNameOf(const wchar_t* storePath)
{
    const std::wstring path = storePath ? storePath : L"";
    if (path == GetStoreRoot().toStdWString())
        return L"Encrypted";
    const std::size_t slash = path.rfind(L'/');
    if (slash == std::wstring::npos)
        return std::wstring();
    const std::wstring parent = path.substr(0, slash);
    const std::wstring id = path.substr(slash + 1);
    FolderManifest manifest(ManifestPathOf(parent.c_str()).c_str(), true);
    if (!manifest.IsLoaded())
        return std::wstring();
    auto it = manifest.FindItemById(id.c_str());
    return it != manifest.End() ? it->GetName() : std::wstring();
}

std::map<std::wstring, std::wstring> DisplayNamesOf(const std::vector<std::wstring>& storePaths)
{
    // Grouped by folder: a selection of a whole folder would otherwise decrypt its listing once per item.
    std::map<std::wstring, std::vector<std::wstring>> byFolder;
    std::map<std::wstring, std::wstring> names;
    const std::wstring root = GetStoreRoot().toStdWString();
    for (const std::wstring& path : storePaths) {
        const std::size_t slash = path.rfind(L'/');
        if (path == root)
            names[path] = L"Encrypted";
        else if (slash != std::wstring::npos)
            byFolder[path.substr(0, slash)].push_back(path);
    }
    for (const auto& [folder, paths] : byFolder) {
        FolderManifest manifest(ManifestPathOf(folder.c_str()).c_str(), true);
        if (!manifest.IsLoaded())
            continue;
        // By entry name: a whole folder selected must not search the listing once per item.
        std::unordered_map<std::wstring, const FolderManifestItem*> listed;
        for (auto it = manifest.Begin(); it != manifest.End(); ++it)
            listed.emplace(it->ItemFileName(), &*it);
        for (const std::wstring& path : paths) {
            const auto found = listed.find(path.substr(folder.size() + 1));
            if (found != listed.end())
                names[path] = found->second->GetName();
        }
    }
    return names;
}

bool IsUnlistedStorePath(const wchar_t* storePath)
{
    const std::wstring path = storePath ? storePath : L"";
    const std::size_t slash = path.rfind(L'/');
    // Without the store root the device is gone, which tells nothing of the item.
    if (slash == std::wstring::npos || path == GetStoreRoot().toStdWString()
        || util::EntryKindOf(GetStoreRoot()) != util::EntryKind::Folder)
        return false;
    const std::wstring folder = path.substr(0, slash);
    FolderManifest manifest(ManifestPathOf(folder.c_str()).c_str(), true);
    return manifest.IsLoaded() && manifest.FindItemById(path.substr(slash + 1).c_str()) == manifest.End();
}

} // namespace vora::vaultora

/*
 * Maps between the store's entries and the names users see. It ensures that the store root exists,
 * builds records of host items, and forms manifest and item paths. It makes store folders one name
 * at a time, with each new folder on the device before the listing that names it. It reads names
 * back from folder manifests, and Listings caches each folder's names so that a batch of paths
 * reads each listing only once.
 */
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

// The comma expression runs RegisterStatusTexts during this file's dynamic initialization; the
// bool itself is not read here.
const bool kStoreStatusTextsRegistered
    = (util::RegisterStatusTexts(kStoreStatusTexts, std::size(kStoreStatusTexts)), true);

} // namespace

HRESULT EnsureStoreRoot()
{
    const std::wstring root = GetStoreRoot().toStdWString();
    // An empty root means there is no host or the variable is unset; nothing can be made then.
    if (root.empty())
        return E_UNEXPECTED;
    // A root that is already a folder keeps its attributes; only a root made here is marked
    // hidden. A creation error becomes a status, and a full device becomes E_NOT_ENOUGH_SPACE.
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
    // Only a folder gets the directory attribute; a file, link or missing entry gets none.
    record->attributes = entry.isDir() ? util::kAttributeDirectory : 0;
    // The write time of the look QFileInfo made already (whole seconds, as the store keeps them), for a file or a
    // folder only.
    const bool timed = entry.isFile() || entry.isDir();
    record->time = timed ? StoreTimeOf(static_cast<time_t>(entry.lastModified().toSecsSinceEpoch())) : 0;
    // SetRecordName cuts a name that is longer than the record's array, so a long host name is
    // stored truncated.
    SetRecordName(*record, entry.fileName().toStdWString());
    return record;
}

bool IsValidStoreName(const wchar_t* name)
{
    if (!name)
        return false;
    // Any character but '/' and NUL may name a file here; ':' included.
    const QString text = QString::fromWCharArray(name);
    // Examples: "a:b" passes; "", "a/b", "." and ".." fail.
    return !text.isEmpty() && !text.contains(QLatin1Char('/')) && text != QLatin1String(".")
        && text != QLatin1String("..");
}

std::wstring ManifestPathOf(const wchar_t* storeFolder)
{
    // A null folder is treated as empty, which yields the bare relative name ".manifest".
    std::wstring path = storeFolder ? storeFolder : L"";
    EnsureTrailingSlash(path);
    return path + L".manifest";
}

std::wstring ItemPathOf(const FolderManifestItem& item, const wchar_t* storeFolder)
{
    // Always inserts one '/': a folder "/s/A" and an item file name "7" give "/s/A/7".
    return std::wstring(storeFolder ? storeFolder : L"") + L"/" + item.ItemFileName();
}

void EnsureTrailingSlash(std::wstring& path)
{
    // An empty path stays empty rather than becoming "/".
    if (!path.empty() && path.back() != L'/')
        path += L'/';
}

namespace {

HRESULT MakeDirectoryIn(const wchar_t* parentFolder, const wchar_t* displayName, std::wstring& newPath,
                        FolderManifestItem& newItem)
{
    // Cleared so that an early failure reports no path; on E_FILE_ALREADY_EXISTS it is set to the
    // listed item's path, which MakePathIn descends into.
    newPath.clear();
    if (!parentFolder)
        return E_INVALIDARG;
    if (!IsValidStoreName(displayName))
        return E_INVALID_NAME;
    HRESULT hr = EnsureStoreRoot();
    if (FAILED(hr))
        return hr;
    // A link in place of the parent folder, or a listing that cannot be loaded, is reported as a
    // tampered store, not as a missing folder.
    if (IsLink(parentFolder))
        return E_STORE_TAMPERED;
    const std::wstring manifestPath = ManifestPathOf(parentFolder);
    FolderManifest manifest(manifestPath.c_str(), false);
    if (!manifest.IsLoaded())
        return E_STORE_TAMPERED;
    // A name that is already listed (as a file or a folder) is not added again.
    auto existing = manifest.FindItemByName(displayName);
    if (existing != manifest.End()) {
        newPath = ItemPathOf(*existing, parentFolder);
        return E_FILE_ALREADY_EXISTS;
    }
    // Null from AddItem means the listing takes no more items.
    const FolderManifestItem* added = manifest.AddItem(displayName, true, 0, parentFolder);
    if (!added)
        return E_OUT_OF_RANGE;
    // Copied out of the manifest; newItem receives this copy only after the listing is saved.
    const FolderManifestItem item = *added;
    const std::wstring path = ItemPathOf(item, parentFolder);
    // Failing here returns before Save, so the listing on the device is unchanged.
    if (const int error = util::CreateDirectoryPath(path.c_str(), false, 0))
        return util::StatusFromErrorNumber(error);
    newPath = path;
    util::SetPathAttributes(path.c_str(), util::GetPathAttributes(path.c_str()) | util::kAttributeHidden);
    // The folder is on the device before the listing that names it.
    hr = manifest.Save(true);
    if (FAILED(hr)) {
        // The new folder is removed again, so a failed save leaves no unlisted folder behind.
        util::DeleteDirectoryTree(path.c_str(), nullptr, 0);
        return hr;
    }
    newItem = item;
    return S_OK;
}

HRESULT MakePathIn(const wchar_t* baseFolder, const wchar_t* displayPath, std::wstring& storePath)
{
    std::wstring current;
    // With no base folder, the path is made under the store root, which is ensured first.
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
    // Empty parts are skipped: "A//B/" gives "A" then "B".
    const QStringList parts
        = QString::fromWCharArray(displayPath ? displayPath : L"").split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        std::wstring next;
        FolderManifestItem item;
        hr = MakeDirectoryIn(current.c_str(), part.toStdWString().c_str(), next, item);
        // An already listed name is reused: the walk continues into its path instead of failing.
        if (hr == E_FILE_ALREADY_EXISTS)
            hr = S_OK;
        if (FAILED(hr))
            return hr;
        current = next;
        // storePath follows the deepest folder reached, so after a failure it names the last
        // folder that exists.
        storePath = current;
    }
    // With no parts this is S_OK and storePath is the base folder itself.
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

namespace {

// The item a folder's listing names by its entry's name; End when none: WideToInt reads "7x" or "007" as 7.
FolderManifest::iterator ListedItem(FolderManifest& manifest, const std::wstring& entryName)
{
    const auto it = manifest.FindItemById(entryName.c_str());
    return it != manifest.End() && it->ItemFileName() == entryName ? it : manifest.End();
}

// The listings of store folders, each read once: the names they give their entries, by entry name.
class Listings
{
public:
    // The name the listing of the path's folder gives it; null when it names none or cannot be read.
    const std::wstring* NameOf(const std::wstring& path)
    {
        // A path without '/' has no parent listing to ask.
        const std::size_t slash = path.rfind(L'/');
        if (slash == std::wstring::npos)
            return nullptr;
        const auto& names = NamesIn(path.substr(0, slash));
        const auto found = names.find(path.substr(slash + 1));
        return found == names.end() ? nullptr : &found->second;
    }

private:
    const std::unordered_map<std::wstring, std::wstring>& NamesIn(const std::wstring& folder)
    {
        const auto known = m_folders.find(folder);
        if (known != m_folders.end())
            return known->second;
        // Inserted before the read, so a listing that cannot be loaded is remembered as empty and
        // not read again.
        std::unordered_map<std::wstring, std::wstring>& names = m_folders[folder];
        FolderManifest manifest(ManifestPathOf(folder.c_str()).c_str(), true);
        if (manifest.IsLoaded()) {
            // Keyed by the item's file name on the device; the value is the name the user gave it.
            for (auto it = manifest.Begin(); it != manifest.End(); ++it)
                names.emplace(it->ItemFileName(), it->GetName());
        }
        return names;
    }

    // A std::map keeps references to its values valid across insertions, so the map that NamesIn
    // returns stays valid while other folders are added.
    std::map<std::wstring, std::unordered_map<std::wstring, std::wstring>> m_folders;
};

} // namespace

std::wstring DisplayNameOf(const wchar_t* storePath)
{
    const std::wstring path = storePath ? storePath : L"";
    // Only an exact match is the root; the same path with a trailing '/' is looked up like any
    // other entry.
    if (path == GetStoreRoot().toStdWString())
        return L"Encrypted";
    const std::size_t slash = path.rfind(L'/');
    if (slash == std::wstring::npos)
        return std::wstring();
    FolderManifest manifest(ManifestPathOf(path.substr(0, slash).c_str()).c_str(), true);
    if (!manifest.IsLoaded())
        return std::wstring();
    const auto it = ListedItem(manifest, path.substr(slash + 1));
    return it != manifest.End() ? it->GetName() : std::wstring();
}

SeenStoreItems LookAtStoreItems(const std::vector<std::wstring>& storePaths)
{
    // A selection of a whole folder would otherwise decrypt its listing once per item.
    Listings listings;
    SeenStoreItems items;
    const std::wstring root = GetStoreRoot().toStdWString();
    for (const std::wstring& path : storePaths) {
        // The root is named without a listing, since no listing lists it.
        const std::wstring* name = path == root ? nullptr : listings.NameOf(path);
        if (path == root)
            items[path] = {L"Encrypted", util::LookAtEntry(path)};
        else if (name)
            items[path] = {*name, util::LookAtEntry(path)};
    }
    return items;
}

bool IsSameStoreItem(const StoreItemSeen& now, const StoreItemSeen& seen)
{
    if (now.name != seen.name)
        return false;
    // A folder stays the same item while its identity does, whatever its contents; any other kind
    // must be the same version by IsSameVersion.
    if (now.look.kind == util::EntryKind::Folder)
        return seen.look.kind == util::EntryKind::Folder && now.look.identity == seen.look.identity;
    return now.look.IsSameVersion(seen.look);
}

std::map<std::wstring, std::wstring> DisplayPathsOf(const std::vector<std::wstring>& storePaths)
{
    Listings listings;
    const std::wstring root = GetStoreRoot().toStdWString();
    // Of the folders met on the way up, each looked up once; empty for one that is not listed.
    std::map<std::wstring, std::wstring> known {{root, std::wstring()}};
    // The lambda takes itself as a parameter so it can recurse up the parents. Example: if /s
    // lists 3 as "Docs" and /s/3 lists 5 as "a.txt", then "/s/3/5" first resolves "/s/3" to "Docs"
    // and becomes "Docs/a.txt".
    const auto displayPathOf = [&](const std::wstring& path, const auto& self) -> const std::wstring* {
        const auto found = known.find(path);
        if (found != known.end())
            return path == root || !found->second.empty() ? &found->second : nullptr;
        const std::wstring* name = listings.NameOf(path);
        const std::wstring* parent = name ? self(path.substr(0, path.rfind(L'/')), self) : nullptr;
        // Recorded even when the parent failed, leaving the empty marker that later lookups stop
        // on.
        std::wstring& shown = known[path];
        if (!parent)
            return nullptr;
        shown = parent->empty() ? *name : *parent + L'/' + *name;
        return &shown;
    };
    std::map<std::wstring, std::wstring> paths;
    for (const std::wstring& path : storePaths) {
        // Only paths strictly below the root are shown: "/s" itself, "/sx/1" and "/t/1" are
        // skipped for root "/s".
        if (path.size() <= root.size() || path.compare(0, root.size(), root) != 0 || path[root.size()] != L'/')
            continue;
        if (const std::wstring* shown = displayPathOf(path, displayPathOf))
            paths[path] = *shown;
    }
    return paths;
}

bool IsUnlistedStorePath(const wchar_t* storePath)
{
    const std::wstring path = storePath ? storePath : L"";
    const std::size_t slash = path.rfind(L'/');
    // Without the store root the device is gone, which tells nothing of the item.
    if (slash == std::wstring::npos || path == GetStoreRoot().toStdWString()
        || util::EntryKindOf(GetStoreRoot()) != util::EntryKind::Folder)
        return false;
    FolderManifest manifest(ManifestPathOf(path.substr(0, slash).c_str()).c_str(), true);
    // True only when the parent's listing is loaded and does not name the entry; an unreadable
    // listing tells nothing, so the result is false.
    return manifest.IsLoaded() && ListedItem(manifest, path.substr(slash + 1)) == manifest.End();
}

} // namespace vora::vaultora

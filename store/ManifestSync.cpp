/*
 * Reconciles a store folder's manifest with the numbered entries on disk. Synchronize holds one
 * writable FolderManifest for the whole pass, and with it the folder's lock. It lists the folder
 * and turns each numbered entry into an IdNamePair, and CompareSequences then splits stale items
 * from unlisted entries by number and kind. Stale items are removed, and each unlisted entry gets
 * an item with a fresh number and is renamed to it. The manifest is saved once, only when
 * something changed.
 */
#include "store/ManifestSync.h"

#include "store/FolderManifest.h"
#include "store/StoreEngine.h"
#include "store/StoreOperations.h"
#include "util/Entries.h"
#include "util/ReplaceBeside.h"
#include "util/WideString.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <set>

namespace vora::vaultora {

bool ManifestSync::NameComparator::operator()(const IdNamePair& a, const IdNamePair& b) const
{
    const int byName
        = QString::compare(QString::fromStdWString(a.name), QString::fromStdWString(b.name), Qt::CaseInsensitive);
    if (byName != 0)
        return byName < 0;
    // Ties go by numeric id, so names equal but for case sort in a fixed order, e.g. "A" at 7
    // after "a" at 3.
    return util::WideToInt(a.id.c_str()) < util::WideToInt(b.id.c_str());
}

void ManifestSync::CompareSequences(const std::vector<IdNamePair>& a, const std::vector<IdNamePair>& b,
                                    std::vector<IdNamePair>* onlyInA, std::vector<IdNamePair>* onlyInB)
{
    auto missingFrom
        = [](const std::vector<IdNamePair>& from, const std::vector<IdNamePair>& other, std::vector<IdNamePair>* out) {
              // A key is the numeric id with the kind: an item listing 12 as a file while 12 is a
              // folder on disk counts as stale, and the folder as new.
              std::set<std::pair<int, bool>> keys;
              for (const IdNamePair& r : other)
                  keys.emplace(util::WideToInt(r.id.c_str()), r.isDirectory);
              for (const IdNamePair& r : from) {
                  // The output keeps the order of from.
                  if (!keys.count({util::WideToInt(r.id.c_str()), r.isDirectory}))
                      out->push_back(r);
              }
          };
    if (onlyInA)
        missingFrom(a, b, onlyInA);
    if (onlyInB)
        missingFrom(b, a, onlyInB);
}

HRESULT ManifestSync::Synchronize(const wchar_t* storeFolder)
{
    if (!storeFolder || !*storeFolder)
        return E_INVALIDARG;
    const std::wstring folder = storeFolder;
    FolderManifest manifest(ManifestPathOf(folder.c_str()).c_str(), false);
    if (!manifest.IsLoaded())
        return E_STORE_TAMPERED;
    crypt::ComPtr<crypt::ICrypt> engine;
    HRESULT hr = CreateStoreEngine(&engine);
    if (FAILED(hr))
        return hr;

    // A folder that cannot be listed must not pass for an empty one: every item would be dropped. (A missing folder
    // has no manifest either, so nothing is dropped.)
    std::vector<std::string> names;
    if (const int error = util::ListEntryNames(folder, &names); error != 0 && error != ENOENT)
        return error == ELOOP ? E_STORE_TAMPERED : util::StatusFromErrorCode(static_cast<std::uint32_t>(error));
    std::vector<IdNamePair> entries;
    for (const std::string& narrow : names) {
        const std::wstring name = QFile::decodeName(narrow.c_str()).toStdWString();
        // Only positive decimals without leading zeros name entries: "0" and "12a" are skipped,
        // and so is "007", since to_wstring(7) gives "7".
        if (!util::IsAllDigits(name.c_str()) || util::WideToInt(name.c_str()) <= 0
            || std::to_wstring(util::WideToInt(name.c_str())) != name)
            continue;
        // Entries that are neither folder nor file are left out; a folder has no header, so its
        // number serves as its name.
        const util::EntryKind kind = util::EntryKindOf(folder + L"/" + name);
        if (kind == util::EntryKind::Folder) {
            entries.push_back({name, name, true});
        } else if (kind == util::EntryKind::File) {
            wchar_t original[1024] = {};
            const std::wstring path = folder + L"/" + name;
            // The header's name must come back with a result of exactly 1 and fit the
            // 1024-character buffer.
            if (engine->GetOriginalFileName(path.c_str(), original, 1024) != 1 || !IsValidStoreName(original))
                continue; // not a store file, or a name the store cannot hold
            entries.push_back({name, original, false});
        }
    }
    std::vector<IdNamePair> items;
    for (auto it = manifest.Begin(); it != manifest.End(); ++it)
        items.push_back({it->ItemFileName(), it->GetName(), it->IsDirectory()});
    // The match goes by id and kind, so the sort only sets the order in which new entries take
    // numbers, and which of two names equal but for case keeps its name.
    std::sort(entries.begin(), entries.end(), NameComparator());
    std::sort(items.begin(), items.end(), NameComparator());

    std::vector<IdNamePair> staleItems, newEntries;
    CompareSequences(items, entries, &staleItems, &newEntries);
    bool changed = false;
    // Stale items go first, so their names no longer count as clashes for the new entries.
    for (const IdNamePair& stale : staleItems)
        changed = manifest.RemoveItemById(stale.id.c_str()) || changed;
    for (const IdNamePair& entry : newEntries) {
        // Keep names unique ignoring case: a clash gets the entry's number appended.
        std::wstring name = entry.name;
        if (manifest.FindItemByName(name.c_str()) != manifest.End())
            name += L" (" + entry.id + L")";
        // Even the suffixed name can be taken, e.g. by an item already called "x (5)"; that entry
        // then stays unlisted.
        if (manifest.FindItemByName(name.c_str()) != manifest.End())
            continue;
        // AddItem picks a number free both in the manifest and on disk; the item gets time 0.
        FolderManifestItem* item = manifest.AddItem(name.c_str(), entry.isDirectory, 0, folder.c_str());
        if (!item)
            break; // no number left
        const std::uint32_t id = item->GetId();
        const std::wstring from = folder + L"/" + entry.id;
        const std::wstring to = folder + L"/" + item->ItemFileName();
        // Never over anything that took the number meanwhile.
        if (util::RenameNoReplace(from, to) != 0) {
            // The item goes again, so no item names a number its entry was not moved to; the entry
            // keeps its old number.
            manifest.RemoveItemById(id);
            continue;
        }
        changed = true;
    }
    // S_OK: nothing changed and the manifest files were not written.
    if (!changed)
        return S_OK;
    hr = manifest.Save();
    // S_FALSE tells the caller the listing changed and was saved.
    return FAILED(hr) ? hr : S_FALSE;
}

} // namespace vora::vaultora

#include "store/EditedCopy.h"

#include "store/FolderManifest.h"
#include "store/StoreHost.h"
#include "store/StoreInternal.h"
#include "store/StoreOperations.h"
#include "util/UniqueFd.h"
#include "util/WideString.h"

#include <QString>
#include <QStringList>

#include <utility>

#include <fcntl.h>
#include <unistd.h>

// The write-back of an edited plain copy into the store, over the version it came from or beside a newer one.

namespace vora::vaultora {

namespace {

// Covers the header's fixed fields and the key blob's IV.
constexpr std::size_t kVersionHeadBytes = 96;

// The store folder at displayFolder as far as it is listed now: the deepest folder on the way that is there, and
// whether that is the whole way.
std::pair<std::wstring, bool> ListedPartOf(const std::wstring& displayFolder)
{
    std::wstring current = GetStoreRoot().toStdWString();
    for (const QString& part : QString::fromStdWString(displayFolder).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        FolderManifest manifest(ManifestPathOf(current.c_str()).c_str(), true);
        if (!manifest.IsLoaded())
            return {current, false};
        const auto item = manifest.FindItemByName(part.toStdWString().c_str());
        if (item == manifest.End() || !item->IsDirectory())
            return {current, false};
        current = ItemPathOf(*item, current.c_str());
    }
    return {current, true};
}

// The item called name in storeFolder still holds the version opened, or there is no such item.
bool HoldsOpenedVersion(const std::wstring& storeFolder, const std::wstring& name, const StoredVersion& opened)
{
    FolderManifest manifest(ManifestPathOf(storeFolder.c_str()).c_str(), true);
    if (!manifest.IsLoaded())
        return true; // the store refuses the folder below, and the copy is kept
    const auto item = manifest.FindItemByName(name.c_str());
    return item == manifest.End() || StoredVersion::Of(ItemPathOf(*item, storeFolder.c_str())).IsSame(opened);
}

// path leads to the entry that was seen through the copy's folder.
bool LeadsTo(const std::wstring& path, const util::EntryStatus& seen)
{
    const util::EntryStatus named = util::LookAtEntry(path);
    return named.kind == seen.kind && named.identity == seen.identity;
}

std::wstring NameOf(const std::wstring& path)
{
    const std::size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

} // namespace

StoredVersion StoredVersion::Of(const std::wstring& entryPath)
{
    StoredVersion version;
    util::UniqueFd file;
    if (util::OpenFile(util::WidePathToNarrow(entryPath).c_str(), O_RDONLY, &file) != 0)
        return version;
    version.entry = util::LookAtOpenFile(file.Get());
    version.head.resize(kVersionHeadBytes);
    const ssize_t got = ::pread(file.Get(), version.head.data(), version.head.size(), 0);
    version.head.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return version;
}

std::wstring RetryName(const std::wstring& path, int number)
{
    const std::size_t slash = path.rfind(L'/');
    const std::size_t nameStart = slash == std::wstring::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind(L'.');
    const bool hasExtension = dot != std::wstring::npos && dot > nameStart;
    const std::wstring stem = hasExtension ? path.substr(0, dot) : path;
    const std::wstring extension = hasExtension ? path.substr(dot) : std::wstring();
    std::vector<wchar_t> buffer(stem.size() + extension.size() + 16);
    if (util::FormatWide(buffer.data(), static_cast<int>(buffer.size()), L"%s.%03d%s", stem.c_str(), number,
                         extension.c_str())
        < 0)
        return std::wstring();
    return std::wstring(buffer.data());
}

HRESULT StoreEditedCopy(const EditedCopy& copy, StoredEdit* stored)
{
    if (!stored || copy.folderFd < 0 || copy.name.empty() || !IsValidStoreName(copy.item.c_str()))
        return E_INVALIDARG;
    *stored = StoredEdit();
    // The copy is read by its path: it must lead to the file in the copy's folder, before and after, so that a
    // folder swapped for a link on the way brings nothing of another place into the store.
    const util::EntryStatus before = util::LookAtEntryAt(copy.folderFd, copy.name.c_str());
    if (!before.Exists())
        return util::StatusFromErrorNumber(before.error != 0 ? before.error : ENOENT);
    if (before.kind != util::EntryKind::File)
        return E_NOT_REGULAR_FILE;
    if (!LeadsTo(copy.path, before)) {
        stored->pathElsewhere = true;
        return E_STORE_TAMPERED;
    }

    const auto [listed, whole] = ListedPartOf(copy.displayFolder);
    std::wstring folder;
    HRESULT hr = MakeStorePath(nullptr, copy.displayFolder.c_str(), folder);
    if (!whole)
        stored->changedFolders.push_back(listed);
    if (FAILED(hr))
        return hr;

    FileInfoRecord record {};
    record.attributes = 0;
    record.time = StoreTimeOf(before.writeTime.tv_sec);
    std::uint32_t id = 0;
    stored->beside = copy.opened && !HoldsOpenedVersion(folder, copy.item, *copy.opened);
    if (stored->beside) {
        // Both are the user's: the version stored meanwhile stays, and the edit goes beside it.
        const std::wstring base = NameOf(copy.path);
        hr = E_FILE_ALREADY_EXISTS;
        for (int number = 1; number <= kMaxRetryNumber && hr == E_FILE_ALREADY_EXISTS; ++number) {
            const std::wstring candidate = RetryName(base, number);
            if (candidate.empty())
                continue;
            SetRecordName(record, candidate);
            hr = AddFileToStore(copy.path.c_str(), folder.c_str(), &record, &id, nullptr, nullptr, false);
        }
    } else {
        SetRecordName(record, copy.item);
        hr = AddFileToStore(copy.path.c_str(), folder.c_str(), &record, &id, nullptr, nullptr, true);
    }
    if (FAILED(hr))
        return hr;

    stored->storeFolder = folder;
    stored->storedAs = record.name;
    stored->version = StoredVersion::Of(folder + L"/" + std::to_wstring(id));
    stored->changedFolders.push_back(folder);
    // The encryption read the version the copy had all along, or the copy changed meanwhile: only then is the look
    // before it the look of what was stored.
    const util::EntryStatus after = util::LookAtEntryAt(copy.folderFd, copy.name.c_str());
    if (!LeadsTo(copy.path, after)) {
        stored->pathElsewhere = true;
        return E_STORE_TAMPERED;
    }
    if (after.IsSameVersion(before))
        stored->copy = before;
    return S_OK;
}

} // namespace vora::vaultora

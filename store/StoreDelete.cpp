#include "store/StoreOperations.h"

#include "store/FileTrace.h"
#include "store/StoreInternal.h"
#include "util/Entries.h"
#include "util/FileSystem.h"
#include "util/Progress.h"
#include "util/WideString.h"

#include <QFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

// The removal of store items and trees: an item leaves its saved manifest before its content goes, except on a full
// device, where only the content can make room for the new manifest.

namespace vora::vaultora {

namespace {

const wchar_t kUnknownFileName[] = L"unknown_file_name";

// The store's part in removing a folder tree: each folder's manifest is held while the folder is walked, the
// manifests go only with their folder, and the dialog shows the folders and counts a step for each file and folder.
class StoreTreeRemoval final : public util::IFolderRemoval
{
public:
    StoreTreeRemoval(util::IProgressDlg* dialog, bool showFolderNames, bool holdManifests)
        : m_dialog(dialog)
        , m_showFolderNames(showFolderNames)
        , m_holdManifests(holdManifests)
    {
    }

    void FolderEntered(int folderFd, const std::string& path, int depth) override
    {
        if (depth > 0 && m_dialog && m_showFolderNames)
            m_dialog->SetMessageText2(QFile::decodeName(path.c_str()).toStdWString().c_str());
        if (!m_holdManifests)
            return;
        // Named through the open folder: a deep folder's path may be past the system's limit, and the manifest
        // held must be this very folder's.
        const std::wstring manifest = L"/proc/self/fd/" + std::to_wstring(folderFd) + L"/./.manifest";
        m_held.push_back(std::make_unique<FolderManifest>(manifest.c_str(), false));
    }

    bool IsLeftToCaller(const char* name) const override
    {
        return IsManifestFileName(QFile::decodeName(name).toStdWString().c_str());
    }

    void EntryRemoved(int) override { Step(); }

    int FolderLeaving(int folderFd, bool failed, int) override
    {
        if (m_holdManifests) {
            m_held.pop_back();
            // A walk that failed with manifests held leaves the folder and its manifests in place.
            if (failed)
                return ENOTEMPTY;
        }
        for (const char* name : {".manifest", ".manifest.bak"}) {
            if (::unlinkat(folderFd, name, 0) != 0 && errno != ENOENT) {
                const int error = errno;
                Step();
                return error;
            }
        }
        return 0;
    }

    void FolderRemoved(int) override { Step(); }

private:
    void Step()
    {
        if (m_dialog)
            m_dialog->JobIoCompletedSteps(1);
    }

    util::IProgressDlg* m_dialog;
    bool m_showFolderNames;
    bool m_holdManifests;
    std::vector<std::unique_ptr<FolderManifest>> m_held;
};

// Removes a store folder's tree; 0, or the error number of the first failure (ENOENT for a missing folder).
int RemoveStoreTree(const std::wstring& storeFolder, util::IProgressDlg* dialog, bool showFolderNames,
                    bool holdManifests)
{
    if (storeFolder.empty())
        return EINVAL;
    // A folder that cannot be looked at (nested past the path limit) is not a folder that is gone.
    const util::EntryStatus status = util::LookAtEntry(storeFolder);
    if (status.error != 0 && status.error != ENOENT)
        return status.error;
    const std::string path = util::WidePathToNarrow(storeFolder);
    if (status.kind == util::EntryKind::Link) {
        // Removed as a link: what it leads to is not part of the store.
        const int error = ::unlink(path.c_str()) == 0 ? 0 : errno;
        if (dialog)
            dialog->JobIoCompletedSteps(1);
        return error;
    }
    if (status.kind != util::EntryKind::Folder)
        return ENOENT;
    StoreTreeRemoval removal(dialog, showFolderNames, holdManifests);
    return util::RemoveFolderTreeAt(AT_FDCWD, path.c_str(), &removal);
}

// Removes an item's entry: a folder's tree or a file. An entry that is already gone counts as removed.
HRESULT RemoveEntry(const std::wstring& path, const std::wstring& name, bool folder, util::IProgressDlg* dialog)
{
    if (folder) {
        const int error = RemoveStoreTree(path, dialog, true, true);
        return error == ENOENT ? S_OK : util::StatusFromErrorNumber(error);
    }
    if (dialog)
        dialog->SetMessageText2(path.c_str());
    if (!util::DeleteFileIfPresent(path.c_str()))
        return util::StatusFromLastError();
    if (IsFileTracingEnabled())
        TraceFileDeleted(QString::fromStdWString(path), QString::fromStdWString(name));
    return S_OK;
}

HRESULT DeleteItemIn(const wchar_t* storePath, util::IProgressDlg* dialog)
{
    const std::wstring path = storePath ? storePath : L"";
    const std::size_t slash = path.rfind(L'/');
    if (slash == std::wstring::npos)
        return E_INVALIDARG;
    const std::wstring parent = path.substr(0, slash);
    const std::wstring id = path.substr(slash + 1);
    if (IsLink(parent))
        return E_STORE_TAMPERED;
    FolderManifest manifest(ManifestPathOf(parent.c_str()).c_str(), false);
    if (!manifest.IsLoaded())
        return E_STORE_TAMPERED;
    auto it = manifest.FindItemById(id.c_str());
    // Only the item whose entry this is: WideToInt reads "7x" or "007" as 7.
    if (it != manifest.End() && it->ItemFileName() != id)
        it = manifest.End();
    const bool listed = it != manifest.End();
    const std::wstring name = listed ? it->GetName() : std::wstring(kUnknownFileName);
    const bool folder = listed && it->IsDirectory();
    if (!listed) {
        if (const HRESULT removed = RemoveEntry(path, name, false, dialog); FAILED(removed))
            return removed;
        return manifest.Save();
    }
    // The item leaves the saved manifest, which is on the device once Save confirms it, before its content goes: a
    // removal that fails or a pulled stick then leaves an unlisted entry, never a listed item without content.
    manifest.RemoveItemById(it->GetId());
    bool confirmed = false;
    const HRESULT saved = manifest.Save(false, &confirmed);
    if (SUCCEEDED(saved))
        return confirmed ? RemoveEntry(path, name, folder, dialog) : E_NOT_CONFIRMED;
    if (!IsNoSpace(saved))
        return saved;
    // A full device has no room for the new listing: the content goes first, it is what the user asked to lose and
    // it makes the room. A pulled stick in between leaves this item listed without content (damaged), no other.
    if (const HRESULT removed = RemoveEntry(path, name, folder, dialog); FAILED(removed))
        return removed;
    const HRESULT resaved = manifest.Save(false, &confirmed);
    return SUCCEEDED(resaved) && !confirmed ? E_NOT_CONFIRMED : resaved;
}

} // namespace

bool DeleteManifestFiles(const wchar_t* storeFolder)
{
    const std::wstring manifest = ManifestPathOf(storeFolder);
    if (!util::DeleteFileIfPresent(manifest.c_str()))
        return false;
    return util::DeleteFileIfPresent((manifest + L".bak").c_str());
}

HRESULT DeleteStoreItem(const wchar_t* storePath, util::IProgressDlg* dialog)
{
    return MapNoSpace(DeleteItemIn(storePath, dialog));
}

bool DeleteStoreTree(const wchar_t* storeFolder, util::IProgressDlg* dialog, bool showFolderNames, bool holdManifests)
{
    if (!storeFolder || !*storeFolder)
        return false;
    const int error = RemoveStoreTree(storeFolder, dialog, showFolderNames, holdManifests);
    util::SetLastErrorCode(static_cast<std::uint32_t>(error));
    return error == 0;
}

} // namespace vora::vaultora

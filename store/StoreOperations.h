#pragma once

#include "crypt/ICrypt.h"
#include "store/FolderManifest.h"
#include "util/Entries.h"
#include "util/StatusCodes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QFileInfo;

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

// A source that would replace an item the same copy stored: the store does not tell names apart that differ only
// in case.
inline constexpr HRESULT E_CASE_TWIN = util::MakeStatus(0x80040380u);
// A source that grew, shrank, was written or was replaced while it was encrypted: the store would hold what it no
// longer is.
inline constexpr HRESULT E_SOURCE_CHANGED = util::MakeStatus(0x80040381u);
// A source whose name is no UTF-8, which the store's names are: under any other name it would come out renamed.
inline constexpr HRESULT E_NAME_NOT_UTF8 = util::MakeStatus(0x80040382u);
// A source that is no regular file (a pipe, socket or device): it has no contents to store.
inline constexpr HRESULT E_NOT_REGULAR_FILE = util::MakeStatus(0x80040383u);
// The store folder a copy goes into was removed while the copy ran (another program deleted it): nothing more can be
// stored there, and the folder is never made again in its place, where no listing would name it.
inline constexpr HRESULT E_DESTINATION_GONE = util::MakeStatus(0x80040384u);

// The names one copy stored into one store folder, as the store compares them (case folded).
class AddedNames
{
public:
    // The name stored by this copy that the store takes for name; empty when there is none.
    std::wstring TwinOf(const wchar_t* name) const;
    void Note(const wchar_t* name);

private:
    std::map<std::wstring, std::wstring> m_names;
};

// What a folder copy reports to: the progress dialog (for cancel checks, the folder step and the second text
// line), the per-file byte count, and every source inside the folder that did not reach the store, once, with why
// (so that a move keeps it and the user learns of it). A folder that holds such a source is not reported for it,
// unless its walk was cut short: the store folder it went into vanished, and what the walk had not reached is in no
// listing either.
// The engine callback receives the context as its user data, as an IStoreCopyContext*.
class IStoreCopyContext
{
public:
    virtual util::IProgressDlg* GetProgressDialog() = 0;
    virtual void SetCompletedBytes(std::uint64_t bytes) = 0;
    virtual void NoteFailedSource(const std::wstring& sourcePath, HRESULT status) = 0;
    // A source left out because the copy stored storedName, which the store does not tell apart from it.
    virtual void NoteCaseTwin(const std::wstring& sourcePath, const std::wstring& storedName)
    {
        (void)storedName;
        NoteFailedSource(sourcePath, E_CASE_TWIN);
    }

protected:
    ~IStoreCopyContext() = default;
};

// Fills one store folder with many items while its manifest stays loaded (and the manifest mutex held): the items
// of a folder copy, or the sources of one copy into a folder. The manifest is saved whenever the items added since
// the last save match those saved before, and by Finish (or the destructor), so the writes grow with the folder and
// not with its square. A saved manifest lists only complete entries, put on the device with it by one flush of the
// file system: an interruption or a pulled stick leaves at worst unlisted entries, which numbering skips. A save that
// fails (a full device) takes the items it would have listed with it: their entries are removed, so that what could
// not be stored gives its room back. Used by one thread, which must be the one that made it.
class StoreFolderFill
{
public:
    explicit StoreFolderFill(const wchar_t* storeFolder);
    ~StoreFolderFill();
    StoreFolderFill(const StoreFolderFill&) = delete;
    StoreFolderFill& operator=(const StoreFolderFill&) = delete;

    // False when the folder's manifest did not load: every add then returns E_STORE_TAMPERED.
    bool IsLoaded() const;
    // AddFileToStore and AddDirectoryToStore into this folder, saving its manifest only when due.
    HRESULT AddFile(const wchar_t* sourceFile, const FileInfoRecord* record, std::uint32_t* newId,
                    crypt::CryptProgressCallback callback, void* callbackData, bool overwrite);
    HRESULT AddDirectory(const wchar_t* sourceFolder, const FileInfoRecord* record, std::uint32_t* newId,
                         crypt::CryptProgressCallback callback, IStoreCopyContext* context, bool overwrite);
    // Items were added since the last save: a move must not delete their sources yet.
    bool HasUnsavedItems() const { return !m_unsaved.empty(); }
    // Saves what was added since the last save (S_OK when nothing was); the destructor does the same. After a
    // failure none of it is stored: the items are forgotten and their entries removed.
    HRESULT Finish();

private:
    struct Walk;
    friend HRESULT AddFileToStore(const wchar_t*, const wchar_t*, const FileInfoRecord*, std::uint32_t*,
                                  crypt::CryptProgressCallback, void*, bool);
    friend HRESULT AddDirectoryToStore(const wchar_t*, const wchar_t*, const FileInfoRecord*, std::uint32_t*,
                                       crypt::CryptProgressCallback, IStoreCopyContext*, bool);

    StoreFolderFill(const wchar_t* storeFolder, bool saveEachItem);
    // The public operations without their last step: statuses come as they arose, and only the public ones turn a
    // full device into E_NOT_ENOUGH_SPACE.
    // timeOfSource: the item's time is the write time of the opened source, not the record's. batch: a
    // replacement of a listed item waits for the batch's flush, and a failure of its rename is told to batch.
    HRESULT AddFileIn(const wchar_t* sourceFile, const FileInfoRecord* record, std::uint32_t* newId,
                      crypt::CryptProgressCallback callback, void* callbackData, bool overwrite,
                      bool timeOfSource = false, IStoreCopyContext* batch = nullptr);
    // filled (may be null) is set once what failed was reported here: the walk went into the folder, or the folder
    // could not be listed at all.
    HRESULT AddDirectoryIn(const wchar_t* sourceFolder, const FileInfoRecord* record, std::uint32_t* newId,
                           crypt::CryptProgressCallback callback, IStoreCopyContext* context, bool overwrite,
                           Walk& walk, bool* filled = nullptr);
    // The steps of the folder walk: the folder's own item and entry, then its sources one by one. The steps that
    // take result return false when the walk of the folder stops there.
    HRESULT OpenFolderItem(const FileInfoRecord* record, std::uint32_t* newId, IStoreCopyContext* context,
                           bool overwrite, std::wstring& folderPath);
    // entries: the source folder's listing; listError: why it is incomplete (0 when whole).
    HRESULT FillFolder(const std::wstring& source, const wchar_t* sourceFolder,
                       const std::vector<util::ListedEntry>& entries, int listError,
                       crypt::CryptProgressCallback callback, IStoreCopyContext* context, bool overwrite, Walk& walk);
    bool AddChild(const util::ListedEntry& entry, const std::wstring& source, crypt::CryptProgressCallback callback,
                  IStoreCopyContext* context, bool overwrite, Walk& walk, HRESULT& result);
    bool AddChildFolder(const std::wstring& childSource, const FileInfoRecord& child,
                        crypt::CryptProgressCallback callback, IStoreCopyContext* context, bool overwrite, Walk& walk,
                        HRESULT& result);
    bool AddChildFile(util::EntryKind kind, const std::wstring& childSource, const FileInfoRecord& child,
                      crypt::CryptProgressCallback callback, IStoreCopyContext* context, HRESULT& result);
    // Flushes the entries written since the last save, then saves the manifest.
    HRESULT SaveManifest();
    // A replacement written beside its entry, renamed at the next flush of the batch.
    struct PendingReplacement;
    void QueueReplacement(std::unique_ptr<util::ReplaceBesideWriter> writer, const wchar_t* sourceFile,
                          const std::wstring& entryPath, std::uint64_t size, IStoreCopyContext* context);
    // Puts the waiting replacements on the device and renames each over its entry; failures go to their contexts
    // and to m_replacementFailure.
    void FlushReplacements();
    HRESULT SaveAdded();
    // E_DESTINATION_GONE in place of a failure (not a cancel) once this fill's folder is no longer the one it
    // loaded; hr otherwise.
    HRESULT GoneOr(HRESULT hr) const;
    // Counts a new, complete item and saves when due. An item whose save failed is forgotten; those added before it
    // wait for the next save.
    HRESULT ItemAdded(std::uint32_t id, bool folder);
    // A new item that no saved listing names yet.
    struct NewItem
    {
        std::uint32_t id = 0;
        bool folder = false;
    };
    // Takes the items out of the manifest and removes their entries (a folder with all it holds).
    void Forget(const std::vector<NewItem>& items);

    std::wstring m_folder;
    // Null when the folder is a link: nothing is added through it.
    std::unique_ptr<FolderManifest> m_manifest;
    bool m_saveEachItem;
    // The new items since the last save, in the order they were added.
    std::vector<NewItem> m_unsaved;
    bool m_finishFailed = false;
    // Entries were written (or folders made) since the last flush: the next save flushes them first.
    bool m_entriesUnsynced = false;
    std::vector<PendingReplacement> m_replacements;
    std::uint64_t m_replacementBytes = 0;
    // The first failure of a replacement since the walk of the folder last took it.
    HRESULT m_replacementFailure = S_OK;
    // What the walk stored here: a later source of the same name, but for case, is left out.
    AddedNames m_added;
};

// The record of a host file or folder as the add operations take it: its kind, last-write time and name. On the
// heap: a folder copy keeps one per level.
std::unique_ptr<FileInfoRecord> MakeFileInfoRecord(const QFileInfo& entry);
// Creates the store root, hidden, with its missing parents when it is not there yet.
HRESULT EnsureStoreRoot();

// A name the store accepts: not empty, no '/', not "." or "..".
bool IsValidStoreName(const wchar_t* name);

// Whether a host folder is the store root, lies inside it or holds it: copying such a folder into the store
// would copy its own output, level after level.
bool IsStoreOverlap(const wchar_t* sourceFolder);

HRESULT AddFileToStore(const wchar_t* sourceFile, const wchar_t* storeFolder, const FileInfoRecord* record,
                       std::uint32_t* newId, crypt::CryptProgressCallback callback, void* callbackData, bool overwrite);
// Goes on past a source inside the folder that cannot be stored (told to the context) and returns the first such
// failure, or the full device or cancel that ended the walk early; S_OK only when every source was stored.
HRESULT AddDirectoryToStore(const wchar_t* sourceFolder, const wchar_t* storeFolder, const FileInfoRecord* record,
                            std::uint32_t* newId, crypt::CryptProgressCallback callback, IStoreCopyContext* context,
                            bool overwrite);
HRESULT MakeStoreDirectory(const wchar_t* parentFolder, const wchar_t* displayName, std::wstring& newPath,
                           FolderManifestItem& newItem);
HRESULT MakeStorePath(const wchar_t* baseFolder, const wchar_t* displayPath, std::wstring& storePath);
std::wstring DisplayNameOf(const wchar_t* storePath);
// A store item as it was seen at one moment: the name its folder listed it under and its entry's look. A store path
// is only a number in a folder, which the next item stored there may take: what is handed across time (a clipboard
// item, a dragged item, a moved item waiting for its copy to be flushed) carries this.
struct StoreItemSeen
{
    std::wstring name;
    util::EntryStatus look;
};
// By store path.
using SeenStoreItems = std::map<std::wstring, StoreItemSeen>;
// The store items at several store paths as they are now, each folder's listing read once; a path that its folder
// does not list is left out.
SeenStoreItems LookAtStoreItems(const std::vector<std::wstring>& storePaths);
// Whether now (LookAtStoreItems) is still the item seen: listed under the same name, and its entry the same version
// (util::EntryStatus::IsSameVersion). A folder is the same folder while it is the same entry: what changed inside it
// is the versions of its items.
bool IsSameStoreItem(const StoreItemSeen& now, const StoreItemSeen& seen);
// The display paths below the store root (names joined by '/') of several store paths, each folder's listing read
// once; a path whose folders do not all list it is left out.
std::map<std::wstring, std::wstring> DisplayPathsOf(const std::vector<std::wstring>& storePaths);
// The listing of the path's folder reads and does not name it (a folder that is gone lists nothing): the item has
// left the store, which a listing that cannot be read does not tell.
bool IsUnlistedStorePath(const wchar_t* storePath);
// The item left its listing, but the device did not confirm that it holds the new listing (the flush of its folder
// failed): the item's content stays, so that a listing the device kept in its place names a whole item.
inline constexpr HRESULT E_NOT_CONFIRMED = util::MakeStatus(0x80040385u);
// Removes a store item: first from its saved listing, then its content. A failure once the item has left the listing
// (IsUnlistedStorePath) leaves its content, or what is left of it, unlisted.
HRESULT DeleteStoreItem(const wchar_t* storePath, util::IProgressDlg* dialog);
bool DeleteStoreTree(const wchar_t* storeFolder, util::IProgressDlg* dialog, bool showFolderNames, bool holdManifests);

std::wstring ManifestPathOf(const wchar_t* storeFolder);
bool DeleteManifestFiles(const wchar_t* storeFolder);
std::wstring ItemPathOf(const FolderManifestItem& item, const wchar_t* storeFolder);
void EnsureTrailingSlash(std::wstring& path);

} // namespace vora::vaultora

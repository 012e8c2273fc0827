#include "store/StoreOperations.h"

#include "store/FileTrace.h"
#include "store/StoreEngine.h"
#include "store/StoreHost.h"
#include "store/StoreInternal.h"
#include "util/Entries.h"
#include "util/FileSystem.h"
#include "util/Paths.h"
#include "util/Progress.h"
#include "util/ReplaceBeside.h"
#include "util/UniqueFd.h"
#include "util/WideString.h"

#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <cwchar>
#include <fcntl.h>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

// The copy into the store: host files and folders encrypted into a store folder whose manifest stays loaded.

namespace vora::vaultora {

namespace {

// A failed source inside a folder copy, told to the copy context.
void ReportFailure(IStoreCopyContext* context, const std::wstring& path, HRESULT hr)
{
    if (context)
        context->NoteFailedSource(path, MapNoSpace(hr));
}

// Failures that end a folder walk: nothing after them can be stored.
bool StopsWalk(HRESULT hr)
{
    return IsNoSpace(hr) || hr == E_REQUEST_ABORTED;
}

// A folder's result takes its first failure, so that one failed source is not hidden by the successes after it; a
// failure that ends the walk takes its place, since the caller acts on it.
void MergeResult(HRESULT& result, HRESULT hr)
{
    if (FAILED(hr) && (SUCCEEDED(result) || StopsWalk(hr)))
        result = hr;
}

// The source grew, shrank, was written or was replaced since it was looked at.
bool SourceChanged(int fd, const util::EntryStatus& before, const wchar_t* path)
{
    const util::EntryStatus now = util::LookAtOpenFile(fd);
    const std::optional<util::EntryIdentity> named = util::TargetIdentityOf(std::wstring(path));
    return !now.IsSameVersion(before) || !named || *named != before.identity;
}

// The entries of a host folder being copied (which may be reached through a link: folder copies follow links to
// folders), each with its kind as listed; 0, or the error that kept it from being listed. A missing folder lists
// nothing.
int ListSourceFolder(const std::wstring& folder, std::vector<util::ListedEntry>* entries)
{
    const int error = util::ListEntries(folder, entries, util::FolderLinks::Followed);
    return error == ENOENT ? 0 : error;
}

// The record of a listed source and what the walk takes it for, links followed: a file, a folder, a link that leads
// to neither or something else. Only a folder and a link are looked at here; a file's time comes from the look at it
// once it is open. utf8 is false for a name that is no UTF-8: the store keeps names as text, and any other name would
// bring the file back renamed.
std::unique_ptr<FileInfoRecord> ListedRecord(const std::wstring& source, const util::ListedEntry& entry,
                                             util::EntryKind* kind, bool* utf8)
{
    std::wstring wide;
    *utf8 = NameFromUtf8(entry.name, &wide);
    const QString name = *utf8 ? NameToQString(wide) : QFile::decodeName(entry.name.c_str());
    auto record = std::make_unique<FileInfoRecord>();
    *kind = entry.kind;
    record->time = 0;
    if (entry.kind == util::EntryKind::Link) {
        const QFileInfo target(QString::fromStdWString(source) + name);
        if (target.isDir() || target.isFile()) {
            *kind = target.isDir() ? util::EntryKind::Folder : util::EntryKind::File;
            record->time = StoreTimeOf(static_cast<time_t>(target.lastModified().toSecsSinceEpoch()));
        }
    } else if (entry.kind == util::EntryKind::Folder) {
        const util::EntryStatus folder = util::LookAtEntry(source + name.toStdWString());
        *kind = folder.kind;
        if (folder.kind == util::EntryKind::Folder)
            record->time = StoreTimeOf(folder.writeTime.tv_sec);
    }
    record->attributes = *kind == util::EntryKind::Folder ? util::kAttributeDirectory : 0;
    SetRecordName(*record, name.toStdWString());
    return record;
}

// The path below the store root with every link resolved; empty when it cannot be resolved.
QString CanonicalPath(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

// A source folder that is the store root, lies inside it or holds it would copy the store into itself, level after
// level.
bool OverlapsStore(const wchar_t* sourceFolder, const QString& storeRoot)
{
    if (storeRoot.isEmpty())
        return false;
    const QString source = CanonicalPath(QString::fromWCharArray(sourceFolder));
    return !source.isEmpty() && (util::IsSameOrInside(source, storeRoot) || util::IsSameOrInside(storeRoot, source));
}

// A folder copy that overwrites renames its replacements in batches of this many files or bytes: one flush of the
// file system puts a batch on the device before its renames.
constexpr std::size_t kReplacementBatchFiles = 1000;
constexpr std::uint64_t kReplacementBatchBytes = 64 << 20;
// New entries between two saves of their listing whose folder's identity is looked at once.
constexpr std::size_t kFolderCheckFiles = 1000;

void TraceStored(const wchar_t* sourceFile, const std::wstring& entryPath)
{
    if (IsFileTracingEnabled())
        TraceFileEncrypted(QString::fromWCharArray(sourceFile), QString::fromStdWString(entryPath));
}

// The status of a create that found the entry's name taken.
const HRESULT kNameTaken = util::StatusFromErrorNumber(EEXIST);

// Encrypts the open source into the entry. A new entry (newEntry: an item just given the next number) is written
// straight into its name, created exclusively with no look first: a number that an unlisted entry holds fails with
// kNameTaken and leaves that entry alone. An overwrite goes beside the entry and is renamed over it only when
// complete, so a failed or cancelled overwrite leaves the stored version as it was. The replacement is on the device
// before its rename, so that a pulled stick leaves one whole version or the other: synced here, or, when deferred is
// given, handed back unrenamed for the batch's flush. A new entry is left for the batch's flush before its listing.
HRESULT EncryptEntry(const wchar_t* sourceFile, const util::UniqueFd& source, const util::EntryStatus& before,
                     const std::wstring& entryPath, bool newEntry, crypt::CryptProgressCallback callback,
                     void* callbackData, std::unique_ptr<util::ReplaceBesideWriter>* deferred)
{
    using Placement = util::ReplaceBesideWriter::Placement;
    auto owned = std::make_unique<util::ReplaceBesideWriter>(
        entryPath, StoreTemporaryName(), newEntry ? Placement::NewTarget : Placement::BesideOnlyToReplace);
    util::ReplaceBesideWriter& writer = *owned;
    crypt::ComPtr<crypt::ICrypt> engine;
    HRESULT hr = CreateStoreEngine(&engine);
    if (FAILED(hr))
        return hr;
    const wchar_t* slash = std::wcsrchr(sourceFile, L'/');
    crypt::OpenSource open;
    open.fd = source.Get();
    open.name = slash ? slash + 1 : L"";
    open.size = before.size;
    open.accessTime = before.accessTime.tv_sec;
    open.writeTime = before.writeTime.tv_sec;
    // The engine makes the file exclusively and fills it; only a file it made and kept becomes the writer's.
    HRESULT encrypted = S_OK;
    const int created = writer.CreateBy([&](const std::string& path) {
        encrypted = engine->EncryptOpenFile(open, QString::fromStdString(path).toStdWString().c_str(), callback,
                                            callbackData);
        return SUCCEEDED(encrypted) ? 0 : encrypted == kNameTaken ? EEXIST : EIO;
    });
    if (FAILED(encrypted))
        return encrypted;
    hr = StoreWriterStatus(created);
    if (FAILED(hr))
        return hr;
    // What was stored is not what the source holds now: a move must not delete it.
    if (SourceChanged(source.Get(), before, sourceFile))
        return E_SOURCE_CHANGED;
    if (deferred && !writer.WritesIntoTarget()) {
        *deferred = std::move(owned);
        return S_OK;
    }
    const util::ReplaceBesideWriter::CommitOptions commit {.replace = true, .durable = !writer.WritesIntoTarget()};
    const int committed = writer.Commit(commit);
    // Only the folder's flush after the rename failed: the new version is the entry now.
    hr = committed != 0 && !writer.IsCommitted() ? util::StatusFromErrorNumber(committed) : S_OK;
    if (SUCCEEDED(hr))
        TraceStored(sourceFile, entryPath);
    return hr;
}

// Makes the numbered folder of a folder item.
HRESULT MakeEntryFolder(const std::wstring& folderPath, util::IProgressDlg* dialog)
{
    if (IsLink(folderPath))
        return E_STORE_TAMPERED;
    // The folder it goes into was there when its manifest loaded. Gone now, it was removed meanwhile: made again, it
    // would be listed nowhere, and what the copy put into it would be lost from view.
    const int error = ::mkdir(util::WidePathToNarrow(folderPath).c_str(), 0777) == 0 || errno == EEXIST ? 0 : errno;
    if (error == ENOENT)
        return E_DESTINATION_GONE;
    util::SetPathAttributes(folderPath.c_str(), util::GetPathAttributes(folderPath.c_str()) | util::kAttributeHidden);
    if (dialog)
        dialog->JobIoCompletedSteps(1);
    // An existing folder counts as made (an overwritten item); anything else of that name does not, and one that is
    // gone already went with the folder it was made in.
    const util::EntryKind made = error == 0 ? util::EntryKindOf(folderPath) : util::EntryKind::Folder;
    if (made == util::EntryKind::Missing)
        return E_DESTINATION_GONE;
    if (made != util::EntryKind::Folder)
        return util::StatusFromErrorNumber(EEXIST);
    return util::StatusFromErrorNumber(error);
}

} // namespace

std::wstring AddedNames::TwinOf(const wchar_t* name) const
{
    const auto found = m_names.find(FoldedName(name));
    return found == m_names.end() ? std::wstring() : found->second;
}

void AddedNames::Note(const wchar_t* name)
{
    m_names.emplace(FoldedName(name), name ? name : L"");
}

struct StoreFolderFill::PendingReplacement
{
    std::unique_ptr<util::ReplaceBesideWriter> writer;
    std::wstring source;
    std::wstring entry;
    IStoreCopyContext* context = nullptr;
};

struct StoreFolderFill::Walk
{
    // The source folders being copied, to notice a symbolic link that leads back into one of them.
    std::set<util::EntryIdentity> ancestors;
    // The store folders that hold what the walk writes: the folder copied into with every folder above it, and the
    // entry folders being filled. A source folder below the first that is one of them would copy its own output;
    // comparing identities costs no walk of the path at each level.
    std::set<util::EntryIdentity> destinations;
    // The store root with every link resolved, for the check of the first folder and of links; empty when
    // unresolved.
    QString storeRoot;
    int depth = 0;
};

namespace {

// The identities of a folder and of every folder above it.
void NoteFolderAndAbove(const QString& folder, std::set<util::EntryIdentity>& identities)
{
    for (QString path = CanonicalPath(folder); !path.isEmpty();) {
        if (const std::optional<util::EntryIdentity> id = util::TargetIdentityOf(path))
            identities.insert(*id);
        const QString above = QFileInfo(path).path();
        if (above == path)
            break;
        path = above;
    }
}

} // namespace

bool IsStoreOverlap(const wchar_t* sourceFolder)
{
    return sourceFolder && OverlapsStore(sourceFolder, CanonicalPath(GetStoreRoot()));
}

StoreFolderFill::StoreFolderFill(const wchar_t* storeFolder)
    : StoreFolderFill(storeFolder, false)
{
}

StoreFolderFill::StoreFolderFill(const wchar_t* storeFolder, bool saveEachItem)
    : m_folder(storeFolder ? storeFolder : L"")
    , m_saveEachItem(saveEachItem)
{
    if (!IsLink(m_folder))
        m_manifest = std::make_unique<FolderManifest>(ManifestPathOf(m_folder.c_str()).c_str(), false);
}

StoreFolderFill::~StoreFolderFill()
{
    FlushReplacements();
    if (!m_finishFailed)
        SaveAdded();
}

bool StoreFolderFill::IsLoaded() const
{
    return m_manifest && m_manifest->IsLoaded();
}

HRESULT StoreFolderFill::Finish()
{
    return MapNoSpace(SaveAdded());
}

HRESULT StoreFolderFill::AddFile(const wchar_t* sourceFile, const FileInfoRecord* record, std::uint32_t* newId,
                                 crypt::CryptProgressCallback callback, void* callbackData, bool overwrite)
{
    return MapNoSpace(AddFileIn(sourceFile, record, newId, callback, callbackData, overwrite));
}

HRESULT StoreFolderFill::AddDirectory(const wchar_t* sourceFolder, const FileInfoRecord* record, std::uint32_t* newId,
                                      crypt::CryptProgressCallback callback, IStoreCopyContext* context, bool overwrite)
{
    // One read of the trace settings and one write of the trace records for the whole folder.
    TraceBatch trace;
    Walk walk;
    walk.storeRoot = CanonicalPath(GetStoreRoot());
    NoteFolderAndAbove(walk.storeRoot, walk.destinations);
    NoteFolderAndAbove(QString::fromStdWString(m_folder), walk.destinations);
    return MapNoSpace(AddDirectoryIn(sourceFolder, record, newId, callback, context, overwrite, walk));
}

void StoreFolderFill::QueueReplacement(std::unique_ptr<util::ReplaceBesideWriter> writer, const wchar_t* sourceFile,
                                       const std::wstring& entryPath, std::uint64_t size, IStoreCopyContext* context)
{
    m_replacements.push_back({std::move(writer), sourceFile, entryPath, context});
    m_replacementBytes += size;
    if (m_replacements.size() >= kReplacementBatchFiles || m_replacementBytes >= kReplacementBatchBytes)
        FlushReplacements();
}

void StoreFolderFill::FlushReplacements()
{
    if (m_replacements.empty())
        return;
    std::vector<PendingReplacement> batch = std::move(m_replacements);
    m_replacements.clear();
    m_replacementBytes = 0;
    // The whole batch onto the device in one flush, then each renamed over its entry, then the folder that holds
    // the new names.
    HRESULT synced = util::StatusFromErrorNumber(util::SyncFileSystemOf(m_folder));
    if (SUCCEEDED(synced))
        m_entriesUnsynced = false;
    std::vector<const PendingReplacement*> renamed;
    for (const PendingReplacement& replacement : batch) {
        const HRESULT hr = FAILED(synced) ? synced : util::StatusFromErrorNumber(replacement.writer->Commit());
        if (FAILED(hr)) {
            ReportFailure(replacement.context, replacement.source, hr);
            MergeResult(m_replacementFailure, hr);
            continue;
        }
        TraceStored(replacement.source.c_str(), replacement.entry);
        renamed.push_back(&replacement);
    }
    if (renamed.empty())
        return;
    util::UniqueFd folder;
    int error = util::OpenFolder(util::WidePathToNarrow(m_folder).c_str(), &folder);
    if (error == 0)
        error = util::DurableSteps::Current().SyncFolder(folder.Get());
    // The new versions are the entries now, but they may not survive a pulled stick: a move keeps their sources.
    if (error != 0) {
        for (const PendingReplacement* replacement : renamed)
            ReportFailure(replacement->context, replacement->source, util::StatusFromErrorNumber(error));
        MergeResult(m_replacementFailure, util::StatusFromErrorNumber(error));
    }
}

HRESULT StoreFolderFill::SaveManifest()
{
    // Entries go into the folder by path, its identity looked at once per save: a listing saved into another folder
    // of the same name (the first one removed and made again meanwhile) would name entries that are not there.
    if (!m_manifest->IsFolderInPlace())
        return E_DESTINATION_GONE;
    // What the manifest lists is on the device before it: one flush of the stick's file system for every entry
    // written since the last save (and the manifest's copies), never one round trip per file.
    const HRESULT hr = m_manifest->Save(m_entriesUnsynced);
    if (SUCCEEDED(hr))
        m_entriesUnsynced = false;
    return hr;
}

HRESULT StoreFolderFill::SaveAdded()
{
    if (!IsLoaded() || m_unsaved.empty())
        return S_OK;
    const HRESULT hr = SaveManifest();
    m_finishFailed = FAILED(hr);
    // Nothing lists what was added since the last save: left on disk, its entries would take the device's room until
    // a reset, since nothing removes an unlisted entry.
    if (FAILED(hr))
        Forget(m_unsaved);
    m_unsaved.clear();
    return hr;
}

void StoreFolderFill::Forget(const std::vector<NewItem>& forgotten)
{
    std::vector<std::uint32_t> ids;
    ids.reserve(forgotten.size());
    for (const NewItem& item : forgotten)
        ids.push_back(item.id);
    m_manifest->RemoveItemsById(ids);
    for (const NewItem& item : forgotten) {
        const std::wstring entryPath = ItemPathOf(FolderManifestItem(item.id, {}, item.folder, 0), m_folder.c_str());
        if (item.folder)
            util::DeleteDirectoryTree(entryPath.c_str(), nullptr, 0);
        else
            util::DeleteFileIfPresent(entryPath.c_str());
    }
}

HRESULT StoreFolderFill::GoneOr(HRESULT hr) const
{
    if (SUCCEEDED(hr) || hr == E_REQUEST_ABORTED || !IsLoaded() || m_manifest->IsFolderInPlace())
        return hr;
    return E_DESTINATION_GONE;
}

HRESULT StoreFolderFill::ItemAdded(std::uint32_t id, bool folder)
{
    m_unsaved.push_back({id, folder});
    // A growing manifest is saved when it has doubled since its last save: the saves of n items write O(n) in all.
    // Between two saves far apart the folder's identity is looked at once per batch of entries, so that a folder
    // replaced meanwhile takes no more than a batch.
    HRESULT hr = S_OK;
    if (m_saveEachItem || m_unsaved.size() * 2 >= m_manifest->Count())
        hr = SaveManifest();
    else if (m_unsaved.size() % kFolderCheckFiles == 0 && !m_manifest->IsFolderInPlace())
        hr = E_DESTINATION_GONE;
    else
        return S_OK;
    if (SUCCEEDED(hr)) {
        m_unsaved.clear();
        return hr;
    }
    // The saved manifest does not list the item, whose source is told as not stored: it goes with its entry. Those
    // added before it wait for the next save; a folder that vanished takes none, and its final save forgets them.
    Forget({m_unsaved.back()});
    m_unsaved.pop_back();
    return hr;
}

HRESULT StoreFolderFill::AddFileIn(const wchar_t* sourceFile, const FileInfoRecord* record, std::uint32_t* newId,
                                   crypt::CryptProgressCallback callback, void* callbackData, bool overwrite,
                                   bool timeOfSource, IStoreCopyContext* batch)
{
    if (!record || !sourceFile)
        return E_INVALIDARG;
    if (!IsValidStoreName(record->name))
        return E_INVALID_NAME;
    if (!IsLoaded())
        return E_STORE_TAMPERED;
    FolderManifest& manifest = *m_manifest;
    auto existing = manifest.FindItemByName(record->name);
    const bool exists = existing != manifest.End();
    if (exists && !overwrite)
        return E_FILE_ALREADY_EXISTS;
    // A new entry's create fails in a folder that is gone, and the listing's save looks at the folder's identity once
    // for its batch; a replacement goes over an entry that only this folder lists.
    if (exists && !manifest.IsFolderInPlace())
        return E_DESTINATION_GONE;
    // Held open over the encryption to see whether the source changed meanwhile (a pipe would block the open).
    const util::UniqueFd source(::open(util::WidePathToNarrow(sourceFile).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!source)
        return util::StatusFromLastError();
    const util::EntryStatus before = util::LookAtOpenFile(source.Get());
    if (!before.Exists())
        return util::StatusFromErrorNumber(before.error);
    // What was listed as a file may have been replaced since; a pipe or a folder has no content to store.
    if (before.kind != util::EntryKind::File)
        return E_NOT_REGULAR_FILE;
    const std::uint64_t time = timeOfSource ? StoreTimeOf(before.writeTime.tv_sec) : record->time;
    const FolderManifestItem* added = exists ? &*existing : manifest.AddItemToCreate(record->name, false, time);
    if (!added)
        return E_OUT_OF_RANGE;
    FolderManifestItem item = *added;
    std::wstring entryPath = ItemPathOf(item, m_folder.c_str());
    std::unique_ptr<util::ReplaceBesideWriter> replacement;
    HRESULT hr = S_OK;
    for (;;) {
        hr = EncryptEntry(sourceFile, source, before, entryPath, !exists, callback, callbackData,
                          batch ? &replacement : nullptr);
        if (exists || hr != kNameTaken)
            break;
        // The number is held by an entry that no item lists (numbers are never reused), unless the folder is
        // another one now: the next free number is looked up only here.
        const bool inPlace = manifest.IsFolderInPlace();
        added = inPlace ? manifest.TakeNextFreeNumber(m_folder.c_str()) : nullptr;
        if (!added) {
            hr = inPlace ? E_OUT_OF_RANGE : E_DESTINATION_GONE;
            break;
        }
        item = *added;
        entryPath = ItemPathOf(item, m_folder.c_str());
    }
    if (newId)
        *newId = item.GetId();
    if (FAILED(hr)) {
        if (!exists)
            manifest.RemoveItemById(item.GetId());
        return GoneOr(hr);
    }
    if (replacement) {
        QueueReplacement(std::move(replacement), sourceFile, entryPath, before.size, batch);
        return S_OK;
    }
    if (!exists) {
        m_entriesUnsynced = true;
        return GoneOr(ItemAdded(item.GetId(), false));
    }
    // The item was listed already and now holds the new content: a failed save changes nothing saved.
    return m_saveEachItem ? SaveManifest() : S_OK;
}

HRESULT StoreFolderFill::AddDirectoryIn(const wchar_t* sourceFolder, const FileInfoRecord* record, std::uint32_t* newId,
                                        crypt::CryptProgressCallback callback, IStoreCopyContext* context,
                                        bool overwrite, Walk& walk, bool* filled)
{
    if (!record || !sourceFolder)
        return E_INVALIDARG;
    if (!IsValidStoreName(record->name))
        return E_INVALID_NAME;
    if (!IsLoaded())
        return E_STORE_TAMPERED;
    if (walk.depth == 0 && OverlapsStore(sourceFolder, walk.storeRoot))
        return util::StatusFromErrorNumber(ELOOP);
    std::wstring source = sourceFolder;
    EnsureTrailingSlash(source);
    // Listed before its item is made: a folder that cannot be listed at all is left out whole, never stored as an
    // empty folder that looks copied. One listed in part is stored with what could be listed, and reported.
    std::vector<util::ListedEntry> entries;
    const int listError = ListSourceFolder(source, &entries);
    if (listError != 0 && entries.empty()) {
        ReportFailure(context, sourceFolder, util::StatusFromErrorNumber(listError));
        if (filled)
            *filled = true;
        return util::StatusFromErrorNumber(listError);
    }
    std::wstring folderPath;
    const HRESULT opened = OpenFolderItem(record, newId, context, overwrite, folderPath);
    // A cancel before the folder was made ends the walk with nothing done.
    if (FAILED(opened) || folderPath.empty())
        return opened;

    const std::optional<util::EntryIdentity> self = util::TargetIdentityOf(source);
    if (self)
        walk.ancestors.insert(*self);
    const util::EntryStatus made = util::LookAtEntry(folderPath);
    const bool noted = made.Exists() && walk.destinations.insert(made.identity).second;
    HRESULT result = S_OK;
    {
        ++walk.depth;
        StoreFolderFill inner(folderPath.c_str(), false);
        result = inner.FillFolder(source, sourceFolder, entries, listError, callback, context, overwrite, walk);
        --walk.depth;
    }
    if (filled)
        *filled = true;
    if (noted)
        walk.destinations.erase(made.identity);
    if (self)
        walk.ancestors.erase(*self);
    return result;
}

HRESULT StoreFolderFill::OpenFolderItem(const FileInfoRecord* record, std::uint32_t* newId, IStoreCopyContext* context,
                                        bool overwrite, std::wstring& folderPath)
{
    FolderManifest& manifest = *m_manifest;
    auto existing = manifest.FindItemByName(record->name);
    const bool exists = existing != manifest.End();
    if (exists && !overwrite)
        return E_FILE_ALREADY_EXISTS;

    util::IProgressDlg* dialog = context ? context->GetProgressDialog() : nullptr;
    if (util::IsCancelRequested(dialog))
        return S_OK;
    if (!manifest.IsFolderInPlace())
        return E_DESTINATION_GONE;

    const FolderManifestItem* added
        = exists ? &*existing : manifest.AddItem(record->name, true, record->time, m_folder.c_str());
    if (!added)
        return E_OUT_OF_RANGE;
    const FolderManifestItem item = *added;
    if (newId)
        *newId = item.GetId();
    const std::wstring path = ItemPathOf(item, m_folder.c_str());

    if (const HRESULT made = MakeEntryFolder(path, dialog); FAILED(made)) {
        if (!exists)
            manifest.RemoveItemById(item.GetId());
        return made;
    }
    if (!exists) {
        m_entriesUnsynced = true;
        const HRESULT saved = ItemAdded(item.GetId(), true);
        if (FAILED(saved))
            return GoneOr(saved);
    }
    folderPath = path;
    return S_OK;
}

HRESULT StoreFolderFill::FillFolder(const std::wstring& source, const wchar_t* sourceFolder,
                                    const std::vector<util::ListedEntry>& entries, int listError,
                                    crypt::CryptProgressCallback callback, IStoreCopyContext* context, bool overwrite,
                                    Walk& walk)
{
    HRESULT result = S_OK;
    // A folder listed only in part is a failed source, never a folder a move deletes whole.
    if (listError != 0) {
        result = util::StatusFromErrorNumber(listError);
        ReportFailure(context, sourceFolder, result);
    }
    util::IProgressDlg* dialog = context ? context->GetProgressDialog() : nullptr;
    for (const util::ListedEntry& entry : entries) {
        if (util::IsCancelRequested(dialog) || !AddChild(entry, source, callback, context, overwrite, walk, result))
            break;
    }
    // Every way out saves what was stored: success, cancel, failure and a full device. A replacement that failed
    // was reported on its own.
    FlushReplacements();
    MergeResult(result, m_replacementFailure);
    m_replacementFailure = S_OK;
    const HRESULT saved = SaveAdded();
    if (FAILED(saved)) {
        ReportFailure(context, sourceFolder, GoneOr(saved));
        MergeResult(result, GoneOr(saved));
    } else if (result == E_DESTINATION_GONE && IsLoaded() && !m_manifest->IsFolderInPlace()) {
        // The walk stopped at the folder's removal: what it had not reached yet is in no listing either.
        ReportFailure(context, sourceFolder, result);
    }
    return result;
}

bool StoreFolderFill::AddChild(const util::ListedEntry& entry, const std::wstring& source,
                               crypt::CryptProgressCallback callback, IStoreCopyContext* context, bool overwrite,
                               Walk& walk, HRESULT& result)
{
    util::EntryKind kind = util::EntryKind::Missing;
    bool utf8 = false;
    const std::unique_ptr<FileInfoRecord> child = ListedRecord(source, entry, &kind, &utf8);
    const std::wstring childSource = source + child->name;
    // Its name as text is not its name on disk: opening by it would find nothing.
    if (!utf8) {
        MergeResult(result, E_NAME_NOT_UTF8);
        ReportFailure(context, childSource, E_NAME_NOT_UTF8);
        return true;
    }
    // The walk adds with overwrite on: a twin would replace (or merge into) what this copy has just stored.
    if (const std::wstring twin = m_added.TwinOf(child->name); !twin.empty()) {
        MergeResult(result, E_CASE_TWIN);
        if (context)
            context->NoteCaseTwin(childSource, twin);
        return true;
    }
    const bool go = kind == util::EntryKind::Folder
        ? AddChildFolder(childSource, *child, callback, context, overwrite, walk, result)
        : AddChildFile(kind, childSource, *child, callback, context, result);
    if (IsLoaded() && m_manifest->FindItemByName(child->name) != m_manifest->End())
        m_added.Note(child->name);
    return go;
}

bool StoreFolderFill::AddChildFolder(const std::wstring& childSource, const FileInfoRecord& child,
                                     crypt::CryptProgressCallback callback, IStoreCopyContext* context, bool overwrite,
                                     Walk& walk, HRESULT& result)
{
    const std::optional<util::EntryIdentity> key = util::TargetIdentityOf(childSource);
    // A link back into a folder being copied, or to one that holds the copy: copying it would never end. Only a
    // link can lead from the first folder into the store, so only a link gets the check of the whole path.
    if ((key && (walk.ancestors.count(*key) || walk.destinations.count(*key)))
        || (util::EntryKindOf(childSource) == util::EntryKind::Link
            && OverlapsStore(childSource.c_str(), walk.storeRoot))) {
        MergeResult(result, util::StatusFromErrorNumber(ELOOP));
        ReportFailure(context, childSource, util::StatusFromErrorNumber(ELOOP));
        return true;
    }
    bool filled = false;
    const HRESULT hr
        = AddDirectoryIn(childSource.c_str(), &child, nullptr, callback, context, overwrite, walk, &filled);
    // What failed inside the folder was reported there; the folder itself only when it could not be made.
    if (FAILED(hr) && !filled)
        ReportFailure(context, childSource, hr);
    MergeResult(result, hr);
    // A folder below that vanished ends only its own walk, unless this one went with it.
    return !StopsWalk(hr) && GoneOr(hr) != E_DESTINATION_GONE;
}

bool StoreFolderFill::AddChildFile(util::EntryKind kind, const std::wstring& childSource, const FileInfoRecord& child,
                                   crypt::CryptProgressCallback callback, IStoreCopyContext* context, HRESULT& result)
{
    if (context) {
        util::IProgressDlg* dialog = context->GetProgressDialog();
        context->SetCompletedBytes(0);
        if (dialog)
            dialog->SetMessageText2(childSource.c_str());
        if (util::IsCancelRequested(dialog))
            return false;
    }
    // Devices, pipes and dangling links have no content to store (a pipe would block the copy). An entry that
    // could not be looked at (its path past the limit) keeps the system's reason.
    HRESULT hr = S_OK;
    if (kind == util::EntryKind::File) {
        hr = AddFileIn(childSource.c_str(), &child, nullptr, callback, context, true, true, context);
    } else {
        const int unseen = util::LookAtEntry(childSource).error;
        const bool link = kind == util::EntryKind::Link || kind == util::EntryKind::Missing;
        hr = unseen != 0 && unseen != ENOENT ? util::StatusFromErrorNumber(unseen)
            : link                           ? util::StatusFromErrorNumber(ENOENT)
                                             : E_NOT_REGULAR_FILE;
    }
    if (FAILED(hr))
        ReportFailure(context, childSource, hr);
    MergeResult(result, hr);
    // Once this folder is gone, nothing more can be stored in it.
    return !StopsWalk(hr) && hr != E_DESTINATION_GONE;
}

HRESULT AddFileToStore(const wchar_t* sourceFile, const wchar_t* storeFolder, const FileInfoRecord* record,
                       std::uint32_t* newId, crypt::CryptProgressCallback callback, void* callbackData, bool overwrite)
{
    if (!record || !sourceFile || !storeFolder)
        return E_INVALIDARG;
    if (!IsValidStoreName(record->name))
        return E_INVALID_NAME;
    StoreFolderFill fill(storeFolder, true);
    return fill.AddFile(sourceFile, record, newId, callback, callbackData, overwrite);
}

HRESULT AddDirectoryToStore(const wchar_t* sourceFolder, const wchar_t* storeFolder, const FileInfoRecord* record,
                            std::uint32_t* newId, crypt::CryptProgressCallback callback, IStoreCopyContext* context,
                            bool overwrite)
{
    if (!record || !sourceFolder || !storeFolder)
        return E_INVALIDARG;
    if (!IsValidStoreName(record->name))
        return E_INVALID_NAME;
    StoreFolderFill fill(storeFolder, true);
    return fill.AddDirectory(sourceFolder, record, newId, callback, context, overwrite);
}

} // namespace vora::vaultora

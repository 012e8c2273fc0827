#include "store/StoreOperations.h"

#include "store/FileTrace.h"
#include "store/StoreEngine.h"
#include "store/StoreHost.h"
#include "util/FileSystem.h"
#include "util/Progress.h"
#include "util/UniqueFd.h"
#include "util/WideString.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace vora::vaultora {

namespace {

const wchar_t kUnknownFileName[] = L"unknown_file_name";
// Beside an entry while its new content is written.
const wchar_t kTemporarySuffix[] = L".new";

bool IsCancelled(util::IProgressDlg* dialog)
{
    return dialog && dialog->IsCancelEnabled() && dialog->IsCancelled();
}

bool IsNoSpace(HRESULT hr)
{
    return hr == E_DISK_FULL || hr == util::StatusFromErrorCode(ENOSPC);
}

// Disk-full conditions reach callers as E_NOT_ENOUGH_SPACE, whichever form they arrived in.
HRESULT MapNoSpace(HRESULT hr)
{
    return IsNoSpace(hr) ? E_NOT_ENOUGH_SPACE : hr;
}

QString ToQString(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

std::wstring ToWide(const QString& text)
{
    return text.toStdWString();
}

// Identity of a folder on disk, to notice a symbolic link that leads back into a folder being copied.
struct FolderKey
{
    dev_t device;
    ino_t inode;
    bool operator<(const FolderKey& o) const { return device != o.device ? device < o.device : inode < o.inode; }
};

bool GetFolderKey(const std::wstring& path, FolderKey* key)
{
    struct stat st
    {
    };
    if (::stat(util::WidePathToNarrow(path).c_str(), &st) != 0)
        return false;
    *key = FolderKey {st.st_dev, st.st_ino};
    return true;
}

// Inside the store nothing is reached through a link: a link where a folder should be is a tampered store.
bool IsLink(const std::wstring& path)
{
    struct stat st
    {
    };
    return ::lstat(util::WidePathToNarrow(path).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The source grew, shrank, was written or was replaced since it was looked at.
bool SourceChanged(int fd, const struct stat& before, const wchar_t* path)
{
    struct stat now
    {
    }, named {};
    if (::fstat(fd, &now) != 0 || ::stat(util::WidePathToNarrow(path).c_str(), &named) != 0)
        return true;
    return now.st_size != before.st_size || now.st_mtim.tv_sec != before.st_mtim.tv_sec
        || now.st_mtim.tv_nsec != before.st_mtim.tv_nsec || named.st_ino != before.st_ino
        || named.st_dev != before.st_dev;
}

// The entries of a host folder being copied; 0, or the error that kept it from being listed (a folder that
// cannot be read must not pass for an empty one). A missing folder lists nothing.
int ListSourceFolder(const std::wstring& folder, QFileInfoList* entries)
{
    DIR* dir = ::opendir(util::WidePathToNarrow(folder).c_str());
    if (!dir)
        return errno == ENOENT ? 0 : errno;
    const QString prefix = ToQString(folder);
    int error = 0;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            error = errno;
            break;
        }
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        entries->append(QFileInfo(prefix + QFile::decodeName(name)));
    }
    ::closedir(dir);
    return error;
}

QFileInfoList ListFolder(const QString& folder)
{
    QDir dir(folder);
    return dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
}

} // namespace

HRESULT EnsureStoreRoot()
{
    const std::wstring root = ToWide(GetStoreRoot());
    if (root.empty())
        return E_UNEXPECTED;
    if (!QFileInfo(ToQString(root)).isDir()) {
        const int error = util::CreateDirectoryPath(root.c_str(), false, 0);
        if (error != 0)
            return util::StatusFromErrorCode(static_cast<std::uint32_t>(error));
        util::SetPathAttributes(root.c_str(), util::GetPathAttributes(root.c_str()) | util::kAttributeHidden);
    }
    return S_OK;
}

std::unique_ptr<FileInfoRecord> MakeFileInfoRecord(const QFileInfo& entry)
{
    auto record = std::make_unique<FileInfoRecord>();
    record->attributes = entry.isDir() ? util::kAttributeDirectory : 0;
    const std::wstring path = ToWide(entry.filePath());
    util::_FILETIME lastWrite {};
    // GetFileTimes opens the entry: never a pipe or a device, whose open may block.
    const bool openable = entry.isFile() || entry.isDir();
    record->time = openable && util::GetFileTimes(path.c_str(), nullptr, nullptr, &lastWrite)
        ? util::FileTimeToTicks(lastWrite)
        : 0;
    const std::wstring name = ToWide(entry.fileName());
    const std::size_t n = std::min<std::size_t>(name.size(), std::size(record->name) - 1);
    std::wmemcpy(record->name, name.data(), n);
    record->name[n] = L'\0';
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

bool DeleteManifestFiles(const wchar_t* storeFolder)
{
    const std::wstring manifest = ManifestPathOf(storeFolder);
    if (!util::DeleteFileIfPresent(manifest.c_str()))
        return false;
    return util::DeleteFileIfPresent((manifest + L".bak").c_str());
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

struct StoreFolderFill::Walk
{
    // The source folders being copied, to notice a symbolic link that leads back into one of them.
    std::set<FolderKey> ancestors;
    // The store root with every link resolved; empty when it cannot be resolved.
    std::string storeRoot;
};

namespace {

std::string CanonicalPath(const std::wstring& path)
{
    char* resolved = ::realpath(util::WidePathToNarrow(path).c_str(), nullptr);
    std::string result = resolved ? resolved : "";
    std::free(resolved);
    return result;
}

bool IsWithin(const std::string& path, const std::string& folder)
{
    if (folder == "/")
        return true;
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// A source folder that is the store root, lies inside it or holds it would copy the store into itself, level after
// level.
bool OverlapsStore(const wchar_t* sourceFolder, const std::string& storeRoot)
{
    if (storeRoot.empty())
        return false;
    const std::string source = CanonicalPath(sourceFolder);
    return !source.empty() && (source == storeRoot || IsWithin(source, storeRoot) || IsWithin(storeRoot, source));
}

} // namespace

bool IsStoreOverlap(const wchar_t* sourceFolder)
{
    return sourceFolder && OverlapsStore(sourceFolder, CanonicalPath(ToWide(GetStoreRoot())));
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
    if (!m_finishFailed)
        Finish();
}

bool StoreFolderFill::IsLoaded() const
{
    return m_manifest && m_manifest->IsLoaded();
}

HRESULT StoreFolderFill::Finish()
{
    if (!IsLoaded() || m_unsaved == 0)
        return S_OK;
    const HRESULT hr = m_manifest->Save();
    m_finishFailed = FAILED(hr);
    if (SUCCEEDED(hr))
        m_unsaved = 0;
    return MapNoSpace(hr);
}

HRESULT StoreFolderFill::ItemAdded(std::uint32_t id, const std::wstring& entryPath, bool folder)
{
    ++m_unsaved;
    if (!m_saveEachItem && m_unsaved * 10 < m_manifest->Count())
        return S_OK;
    const HRESULT hr = m_manifest->Save();
    if (SUCCEEDED(hr)) {
        m_unsaved = 0;
        return hr;
    }
    if (m_saveEachItem) {
        // The saved manifest does not list the item: remove what would become an orphan.
        const int saved = errno;
        m_manifest->RemoveItemById(id);
        --m_unsaved;
        if (folder)
            util::DeleteDirectoryTree(entryPath.c_str(), nullptr, 0);
        else
            util::DeleteFileIfPresent(entryPath.c_str());
        errno = saved;
    }
    return MapNoSpace(hr);
}

HRESULT StoreFolderFill::AddFile(const wchar_t* sourceFile, const FileInfoRecord* record, std::uint32_t* newId,
                                 crypt::CryptProgressCallback callback, void* callbackData, bool overwrite)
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
    // Held open over the encryption to see whether the source changed meanwhile (a pipe would block the open).
    const util::UniqueFd source(::open(util::WidePathToNarrow(sourceFile).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat before
    {
    };
    if (!source || ::fstat(source.Get(), &before) != 0)
        return MapNoSpace(util::StatusFromLastError());
    const FolderManifestItem* added
        = exists ? &*existing : manifest.AddItem(record->name, false, record->time, m_folder.c_str());
    if (!added)
        return E_OUT_OF_RANGE;
    const FolderManifestItem item = *added;
    if (newId)
        *newId = item.GetId();
    const std::wstring entryPath = ItemPathOf(item, m_folder.c_str());
    auto forgetNew = [&] {
        if (!exists) {
            const int saved = errno;
            manifest.RemoveItemById(item.GetId());
            errno = saved;
        }
    };

    // The content is written beside the entry and renamed over it only when complete, so a failed or cancelled
    // overwrite leaves the stored version as it was.
    const std::wstring temporary = entryPath + kTemporarySuffix;
    if (!util::RemoveStaleDeviceFile(temporary.c_str())) {
        const HRESULT hr = errno == EISDIR ? E_STORE_TAMPERED : util::StatusFromLastError();
        forgetNew();
        return MapNoSpace(hr);
    }
    HRESULT hr;
    {
        StoreEngine engine;
        hr = engine.Create();
        if (FAILED(hr)) {
            forgetNew();
            return hr;
        }
        // The no-space test below reads the last error: start from a clean one.
        util::SetLastErrorCode(0);
        hr = engine->EncryptFile(sourceFile, temporary.c_str(), callback, callbackData, 0);
        if (SUCCEEDED(hr) && SourceChanged(source.Get(), before, sourceFile)) {
            // What was stored is not what the source holds now: a move must not delete it.
            hr = util::StatusFromErrorCode(EBUSY);
            errno = EBUSY;
        }
        if (SUCCEEDED(hr)
            && ::rename(util::WidePathToNarrow(temporary).c_str(), util::WidePathToNarrow(entryPath).c_str()) != 0)
            hr = util::StatusFromLastError();
        if (SUCCEEDED(hr) && IsFileTracingEnabled())
            TraceFileEncrypted(QString::fromWCharArray(sourceFile), ToQString(entryPath));
    }
    if (hr == E_DISK_FULL)
        hr = E_NOT_ENOUGH_SPACE;
    if (FAILED(hr)) {
        const int error = errno;
        util::DeleteFileIfPresent(temporary.c_str());
        forgetNew();
        if (error == ENOSPC)
            return E_NOT_ENOUGH_SPACE;
        return MapNoSpace(hr);
    }
    if (!exists)
        return ItemAdded(item.GetId(), entryPath, false);
    // The item was listed already and now holds the new content: a failed save changes nothing saved.
    return m_saveEachItem ? MapNoSpace(manifest.Save()) : S_OK;
}

HRESULT StoreFolderFill::AddDirectory(const wchar_t* sourceFolder, const FileInfoRecord* record, std::uint32_t* newId,
                                      crypt::CryptProgressCallback callback, IStoreCopyContext* context, bool overwrite)
{
    // One read of the trace settings and one write of the trace records for the whole folder.
    TraceBatch trace;
    Walk walk;
    walk.storeRoot = CanonicalPath(ToWide(GetStoreRoot()));
    return AddDirectoryIn(sourceFolder, record, newId, callback, context, overwrite, walk);
}

HRESULT StoreFolderFill::AddDirectoryIn(const wchar_t* sourceFolder, const FileInfoRecord* record, std::uint32_t* newId,
                                        crypt::CryptProgressCallback callback, IStoreCopyContext* context,
                                        bool overwrite, Walk& walk)
{
    if (!record || !sourceFolder)
        return E_INVALIDARG;
    if (!IsValidStoreName(record->name))
        return E_INVALID_NAME;
    if (!IsLoaded())
        return E_STORE_TAMPERED;
    if (OverlapsStore(sourceFolder, walk.storeRoot))
        return util::StatusFromErrorCode(ELOOP);
    FolderManifest& manifest = *m_manifest;
    auto existing = manifest.FindItemByName(record->name);
    const bool exists = existing != manifest.End();
    if (exists && !overwrite)
        return E_FILE_ALREADY_EXISTS;

    util::IProgressDlg* dialog = context ? context->GetProgressDialog() : nullptr;
    if (IsCancelled(dialog))
        return S_OK;

    const FolderManifestItem* added
        = exists ? &*existing : manifest.AddItem(record->name, true, record->time, m_folder.c_str());
    if (!added)
        return E_OUT_OF_RANGE;
    const FolderManifestItem item = *added;
    if (newId)
        *newId = item.GetId();
    const std::wstring folderPath = ItemPathOf(item, m_folder.c_str());

    if (IsLink(folderPath)) {
        if (!exists)
            manifest.RemoveItemById(item.GetId());
        return E_STORE_TAMPERED;
    }
    util::SetLastErrorCode(0);
    const bool made = QDir().mkpath(ToQString(folderPath));
    util::SetPathAttributes(folderPath.c_str(), util::GetPathAttributes(folderPath.c_str()) | util::kAttributeHidden);
    if (dialog)
        dialog->JobIoCompletedSteps(1);
    if (!made) {
        if (QFileInfo(ToQString(folderPath)).isDir()) {
            util::SetLastErrorCode(0);
        } else {
            const std::uint32_t error = util::GetLastErrorCode();
            if (!exists)
                manifest.RemoveItemById(item.GetId());
            if (error == ENOSPC)
                return E_NOT_ENOUGH_SPACE;
            return util::StatusFromErrorCode(error ? error : 5);
        }
    }
    if (!exists) {
        const HRESULT saved = ItemAdded(item.GetId(), folderPath, true);
        if (FAILED(saved))
            return saved;
    }

    HRESULT result = S_OK;
    std::wstring source = sourceFolder;
    EnsureTrailingSlash(source);
    FolderKey self {};
    const bool haveKey = GetFolderKey(source, &self);
    if (haveKey)
        walk.ancestors.insert(self);
    auto report = [context](const std::wstring& path, HRESULT hr) {
        if (context)
            context->NoteFailedSource(path, hr);
    };

    StoreFolderFill inner(folderPath.c_str(), false);
    QFileInfoList entries;
    if (const int error = ListSourceFolder(source, &entries)) {
        result = util::StatusFromErrorCode(static_cast<std::uint32_t>(error));
        report(sourceFolder, result);
    }
    for (const QFileInfo& entry : entries) {
        if (IsCancelled(dialog))
            break;
        const std::unique_ptr<FileInfoRecord> child = MakeFileInfoRecord(entry);
        const std::wstring childSource = source + child->name;
        if (entry.isDir()) {
            FolderKey key {};
            if (GetFolderKey(childSource, &key) && walk.ancestors.count(key)) {
                // A link back into a folder being copied: copying it would never end.
                result = util::StatusFromErrorCode(ELOOP);
                report(childSource, result);
                continue;
            }
            const HRESULT hr
                = inner.AddDirectoryIn(childSource.c_str(), child.get(), nullptr, callback, context, overwrite, walk);
            if (hr == E_INVALID_NAME) {
                result = hr;
                report(childSource, hr);
                continue;
            }
            if (FAILED(hr)) {
                report(childSource, hr);
                result = hr;
                break;
            }
            continue;
        }
        if (context) {
            context->SetCompletedBytes(0);
            if (dialog)
                dialog->SetMessageText2(childSource.c_str());
            if (IsCancelled(dialog))
                break;
        }
        HRESULT hr;
        if (!entry.isFile()) {
            // Devices, pipes and dangling links have no content to store (a pipe would block the copy).
            hr = util::StatusFromErrorCode(entry.isSymLink() ? ENOENT : EINVAL);
        } else {
            hr = inner.AddFile(childSource.c_str(), child.get(), nullptr, callback, context, true);
        }
        if (FAILED(hr))
            report(childSource, hr);
        if (hr == E_NOT_ENOUGH_SPACE || hr == E_REQUEST_ABORTED) {
            result = hr;
            break;
        }
        result = hr;
    }
    // Every way out saves what was stored: success, cancel, failure and a full device.
    const HRESULT saved = inner.Finish();
    if (FAILED(saved)) {
        report(sourceFolder, saved);
        if (SUCCEEDED(result) || saved == E_NOT_ENOUGH_SPACE)
            result = saved;
    }
    if (haveKey)
        walk.ancestors.erase(self);
    return result;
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

HRESULT MakeStoreDirectory(const wchar_t* parentFolder, const wchar_t* displayName, std::wstring& newPath,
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
    const int error = util::CreateDirectoryPath(path.c_str(), false, 0);
    if (error == ENOSPC)
        return E_NOT_ENOUGH_SPACE;
    if (error != 0)
        return util::StatusFromErrorCode(static_cast<std::uint32_t>(error));
    newPath = path;
    util::SetPathAttributes(path.c_str(), util::GetPathAttributes(path.c_str()) | util::kAttributeHidden);
    hr = manifest.Save();
    if (FAILED(hr)) {
        util::DeleteDirectoryTree(path.c_str(), nullptr, 0);
        return MapNoSpace(hr);
    }
    newItem = item;
    return S_OK;
}

HRESULT MakeStorePath(const wchar_t* baseFolder, const wchar_t* displayPath, std::wstring& storePath)
{
    std::wstring current;
    if (baseFolder && *baseFolder) {
        current = baseFolder;
    } else {
        const HRESULT hr = EnsureStoreRoot();
        if (FAILED(hr))
            return hr;
        current = ToWide(GetStoreRoot());
    }
    storePath = current;
    HRESULT hr = S_OK;
    const QStringList parts
        = QString::fromWCharArray(displayPath ? displayPath : L"").split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        std::wstring next;
        FolderManifestItem item;
        hr = MakeStoreDirectory(current.c_str(), ToWide(part).c_str(), next, item);
        if (hr == E_FILE_ALREADY_EXISTS)
            hr = S_OK;
        if (FAILED(hr))
            return hr;
        current = next;
        storePath = current;
    }
    return hr;
}

std::wstring DisplayNameOf(const wchar_t* storePath)
{
    const std::wstring path = storePath ? storePath : L"";
    if (path == ToWide(GetStoreRoot()))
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

HRESULT DeleteStoreItem(const wchar_t* storePath, util::IProgressDlg* dialog)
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
    if (listed) {
        // The item leaves the saved manifest before its content goes: a removal that fails then leaves an
        // unlisted entry, never a listed item without content.
        manifest.RemoveItemById(it->GetId());
        const HRESULT saved = manifest.Save();
        if (FAILED(saved))
            return MapNoSpace(saved);
    }

    if (folder) {
        // An entry folder that is already gone counts as removed.
        if (!DeleteStoreTree(path.c_str(), dialog, true, true) && errno != ENOENT)
            return util::StatusFromLastError();
        return S_OK;
    }
    if (dialog)
        dialog->SetMessageText2(path.c_str());
    if (!util::DeleteFileIfPresent(path.c_str()))
        return util::StatusFromLastError();
    if (IsFileTracingEnabled())
        TraceFileDeleted(ToQString(path), ToQString(name));
    return listed ? S_OK : manifest.Save();
}

bool DeleteStoreTree(const wchar_t* storeFolder, util::IProgressDlg* dialog, bool showFolderNames, bool holdManifests)
{
    if (!storeFolder || !*storeFolder)
        return false;
    if (IsLink(storeFolder)) {
        // Removed as a link: what it leads to is not part of the store.
        const bool removed = ::unlink(util::WidePathToNarrow(storeFolder).c_str()) == 0;
        if (dialog)
            dialog->JobIoCompletedSteps(1);
        return removed;
    }
    std::unique_ptr<FolderManifest> held;
    if (holdManifests)
        held = std::make_unique<FolderManifest>(ManifestPathOf(storeFolder).c_str(), false);
    const QString folder = QString::fromWCharArray(storeFolder);
    if (!QFileInfo(folder).isDir()) {
        util::SetLastErrorCode(ENOENT);
        return false;
    }
    bool failed = false;
    for (const QFileInfo& entry : ListFolder(folder)) {
        const std::wstring entryPath = ToWide(entry.filePath());
        if (entry.isDir() && !entry.isSymLink()) {
            if (dialog && showFolderNames)
                dialog->SetMessageText2(entryPath.c_str());
            if (!DeleteStoreTree(entryPath.c_str(), dialog, showFolderNames, holdManifests))
                failed = true;
            continue;
        }
        if (IsManifestFileName(ToWide(entry.fileName()).c_str()))
            continue;
        if (!util::DeleteFileIfPresent(entryPath.c_str()))
            failed = true;
        if (dialog)
            dialog->JobIoCompletedSteps(1);
    }
    held.reset();
    if (failed && holdManifests)
        return false;
    const bool removed = DeleteManifestFiles(storeFolder) && util::RemoveEmptyDirectory(storeFolder);
    const std::uint32_t error = util::GetLastErrorCode();
    if (dialog)
        dialog->JobIoCompletedSteps(1);
    return removed || error == ENOENT;
}

} // namespace vora::vaultora

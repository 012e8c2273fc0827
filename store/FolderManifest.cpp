#include "store/FolderManifest.h"

#include "store/StoreEngine.h"
#include "store/StoreInternal.h"
#include "util/Entries.h"
#include "util/UniqueFd.h"
#include "util/WideString.h"

#include <QChar>
#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cwchar>
#include <istream>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <unordered_set>

namespace vora::vaultora {

namespace {

const wchar_t kBackupSuffix[] = L".bak";
// Beside a store file while its new content is written.
const char kTemporarySuffix[] = ".new";

// Folders first, then names ignoring case.
struct FolderManifestItemComparator
{
    bool operator()(const FolderManifestItem& a, const FolderManifestItem& b) const
    {
        if (a.IsDirectory() != b.IsDirectory())
            return a.IsDirectory();
        return QString::compare(QString::fromStdWString(a.GetName()), QString::fromStdWString(b.GetName()),
                                Qt::CaseInsensitive)
            < 0;
    }
};

bool IsSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Byte-wise reads straight from the buffer: a manifest of many items is read on every change of its folder.
int Get(std::istream& in)
{
    std::streambuf* buf = in.rdbuf();
    const int c = buf ? buf->sbumpc() : std::char_traits<char>::eof();
    if (c == std::char_traits<char>::eof())
        in.setstate(std::ios::eofbit);
    return c;
}

int Peek(std::istream& in)
{
    std::streambuf* buf = in.rdbuf();
    return buf ? buf->sgetc() : std::char_traits<char>::eof();
}

// Next byte after white space, or EOF.
int NextNonSpace(std::istream& in)
{
    int c;
    do {
        c = Get(in);
    } while (c != std::char_traits<char>::eof() && IsSpace(c));
    return c;
}

// An unsigned decimal number after optional white space: at least one digit, no sign, no overflow.
template<typename T> bool ReadNumber(std::istream& in, T* value)
{
    int c = NextNonSpace(in);
    if (c < '0' || c > '9')
        return false;
    T result = 0;
    for (;;) {
        const T digit = static_cast<T>(c - '0');
        if (result > (std::numeric_limits<T>::max() - digit) / 10)
            return false;
        result = result * 10 + digit;
        c = Peek(in);
        if (c < '0' || c > '9')
            break;
        Get(in);
    }
    *value = result;
    return true;
}

bool ReadSeparator(std::istream& in)
{
    return NextNonSpace(in) == '/';
}

std::wstring WithBackupSuffix(const std::wstring& path)
{
    return path + kBackupSuffix;
}

std::wstring FolderOfManifest(const std::wstring& manifestPath)
{
    const std::size_t slash = manifestPath.rfind(L'/');
    if (slash == std::wstring::npos)
        return L".";
    return slash == 0 ? std::wstring(L"/") : manifestPath.substr(0, slash);
}

// The folders this process holds the cross-process lock of, with how many writable manifests hold each. Another
// program instance on the same stick locks the same folder: flock on the folder itself, so that the format gains no
// file. A second flock on another descriptor would wait for this process itself: nested manifests of one folder share
// the first one's. Used under the manifest mutex only.
struct HeldFolder
{
    util::UniqueFd fd;
    int holders = 0;
};

std::map<util::EntryIdentity, HeldFolder>& HeldFolders()
{
    static std::map<util::EntryIdentity, HeldFolder> folders;
    return folders;
}

// The manifest mutex already orders the callers; this one says so to the thread checker, which cannot see into the
// toolkit's mutex.
std::mutex& HeldFoldersMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

FolderManifestItem::FolderManifestItem()
    : id(0)
    , name(L"Encrypted")
    , isDirectory(true)
    , time(0)
{
}

FolderManifestItem::FolderManifestItem(std::uint32_t id, std::wstring name, bool isDirectory, std::uint64_t time)
    : id(id)
    , name(std::move(name))
    , isDirectory(isDirectory)
    , time(time)
{
}

std::wstring FolderManifestItem::ItemFileName() const
{
    return std::to_wstring(id);
}

HRESULT FolderManifestItem::WriteItem(std::ostream& out) const
{
    const QByteArray utf8 = NameToQString(name).toUtf8();
    out << (isDirectory ? 'D' : 'F') << '/' << id << '/' << time << '/';
    out.write(utf8.constData(), utf8.size());
    out.put('\0');
    out.put('\n');
    return out.good() ? S_OK : E_FAIL;
}

HRESULT FolderManifestItem::ReadItem(std::istream& in)
{
    if (in.bad())
        return E_FAIL;
    const int kind = NextNonSpace(in);
    if (kind == std::char_traits<char>::eof())
        return S_FALSE;
    if (kind != 'D' && kind != 'F')
        return E_FAIL;
    std::uint32_t newId = 0;
    std::uint64_t newTime = 0;
    if (!ReadSeparator(in) || !ReadNumber(in, &newId) || !ReadSeparator(in) || !ReadNumber(in, &newTime)
        || !ReadSeparator(in))
        return E_FAIL;

    std::string bytes;
    for (;;) {
        const int c = Get(in);
        if (c == std::char_traits<char>::eof())
            return E_FAIL;
        if (c == '\0')
            break;
        bytes.push_back(static_cast<char>(c));
    }
    // Up to two further bytes, then the line feed.
    bool endOfLine = false;
    for (int i = 0; i < 3 && !endOfLine; ++i) {
        const int c = Get(in);
        if (c == std::char_traits<char>::eof())
            return E_FAIL;
        endOfLine = c == '\n';
    }
    if (!endOfLine || in.bad())
        return E_FAIL;

    id = newId;
    time = newTime;
    isDirectory = kind == 'D';
    NameFromUtf8(bytes, &name);
    return S_OK;
}

util::ReplaceBesideWriter::TemporaryName StoreTemporaryName()
{
    return util::ReplaceBesideWriter::TemporaryName::Suffix(kTemporarySuffix);
}

HRESULT ReserveStoreTemporary(util::ReplaceBesideWriter& writer)
{
    return StoreWriterStatus(writer.Reserve());
}

HRESULT StoreWriterStatus(int error)
{
    if (error == EISDIR)
        return E_STORE_TAMPERED;
    return error == 0 ? S_OK : util::StatusFromErrorCode(static_cast<std::uint32_t>(error));
}

QRecursiveMutex& GetManifestMutex()
{
    static QRecursiveMutex mutex;
    return mutex;
}

bool NameFromUtf8(std::string_view bytes, std::wstring* name)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (name)
        *name = text.toStdWString();
    return !decoder.hasError();
}

QString NameToQString(const std::wstring& name)
{
    constexpr wchar_t kByteOrderMark = 0xFEFF;
    QString text = QString::fromStdWString(name);
    if (!name.empty() && name.front() == kByteOrderMark)
        text.prepend(QChar(kByteOrderMark));
    return text;
}

bool IsManifestFileName(const wchar_t* name)
{
    if (!name)
        return false;
    const std::wstring_view n(name);
    return n == L".manifest" || n == L".manifest.bak";
}

std::wstring FoldedName(const wchar_t* name)
{
    std::wstring folded = name ? name : L"";
    for (wchar_t& c : folded)
        c = static_cast<wchar_t>(QChar::toCaseFolded(static_cast<char32_t>(c)));
    return folded;
}

bool NamesEqualIgnoringCase(const std::wstring& a, const wchar_t* b)
{
    return b && a.size() == std::wcslen(b) && FoldedName(a.c_str()) == FoldedName(b);
}

FolderManifest::FolderManifest(const wchar_t* path, bool readOnly)
    : readOnly(readOnly)
{
    if (!readOnly) {
        GetManifestMutex().lock();
        // From the load to the last save no other process changes this folder: its items, numbers and temporaries
        // stay this writer's.
        const HRESULT locked = LockFolder(FolderOfManifest(path ? path : L""));
        if (FAILED(locked)) {
            manifestPath = path ? path : L"";
            loadStatus = locked;
            return;
        }
    }
    loadStatus = Load(path);
    loaded = SUCCEEDED(loadStatus);
}

FolderManifest::~FolderManifest()
{
    if (!readOnly) {
        UnlockFolder();
        GetManifestMutex().unlock();
    }
}

HRESULT FolderManifest::LockFolder(const std::wstring& folder)
{
    util::UniqueFd fd;
    if (const int error = util::OpenFolder(util::WidePathToNarrow(folder).c_str(), &fd)) {
        // A folder not made yet has nothing to guard; a link or a file in its place is a tampered store.
        if (error == ENOENT)
            return S_FALSE;
        return error == ELOOP || error == ENOTDIR ? E_STORE_TAMPERED : util::StatusFromErrorNumber(error);
    }
    const util::EntryStatus status = util::LookAtOpenFile(fd.Get());
    if (!status.Exists())
        return util::StatusFromErrorCode(static_cast<std::uint32_t>(status.error ? status.error : EIO));
    const std::lock_guard<std::mutex> guard(HeldFoldersMutex());
    auto& held = HeldFolders();
    auto it = held.find(status.identity);
    if (it == held.end()) {
        int result;
        do {
            result = ::flock(fd.Get(), LOCK_EX);
        } while (result != 0 && errno == EINTR);
        if (result != 0)
            return util::StatusFromLastError();
        it = held.emplace(status.identity, HeldFolder {std::move(fd), 0}).first;
    }
    ++it->second.holders;
    lockedFolder = status.identity;
    return S_OK;
}

bool FolderManifest::IsFolderInPlace() const
{
    if (!lockedFolder)
        return false;
    const util::EntryStatus now = util::LookAtEntry(FolderOfManifest(manifestPath));
    return now.kind == util::EntryKind::Folder && now.identity == *lockedFolder;
}

void FolderManifest::UnlockFolder()
{
    if (!lockedFolder)
        return;
    const std::lock_guard<std::mutex> guard(HeldFoldersMutex());
    auto& held = HeldFolders();
    const auto it = held.find(*lockedFolder);
    if (it != held.end() && --it->second.holders == 0)
        held.erase(it); // closing the descriptor releases the lock
    lockedFolder.reset();
}

HRESULT FolderManifest::ParseItems(const char* data, std::size_t size, Items* items)
{
    std::istringstream in(std::string(data, size), std::ios::in | std::ios::binary);
    HRESULT hr;
    for (;;) {
        FolderManifestItem item;
        hr = item.ReadItem(in);
        if (hr != S_OK)
            break;
        items->push_back(std::move(item));
    }
    return hr;
}

std::string FolderManifest::SerializeItems(const Items& items)
{
    std::ostringstream out(std::ios::out | std::ios::binary);
    for (const FolderManifestItem& item : items) {
        if (FAILED(item.WriteItem(out)))
            break;
    }
    return std::move(out).str();
}

HRESULT FolderManifest::Load(const wchar_t* path)
{
    manifestPath = path ? path : L"";
    // Both copies are looked at without being opened: a link is never followed and a pipe never read.
    for (const std::wstring& file : {manifestPath, WithBackupSuffix(manifestPath)}) {
        const util::EntryKind kind = util::EntryKindOf(file);
        if (kind != util::EntryKind::Missing && kind != util::EntryKind::File)
            return E_STORE_TAMPERED;
    }
    crypt::ComPtr<crypt::ICrypt> engine;
    const HRESULT created = CreateStoreEngine(&engine);
    if (FAILED(created))
        return created;
    // The copy is taken whenever the first cannot be used: unreadable, not authentic, or decrypted into a text that
    // is no listing (the contents carry no MAC of their own, so one damaged byte there decrypts fine).
    const HRESULT first = LoadCopy(*engine, manifestPath);
    if (SUCCEEDED(first))
        return first;
    const HRESULT second = LoadCopy(*engine, WithBackupSuffix(manifestPath));
    if (SUCCEEDED(second))
        return second;
    if (first == E_FILE_NOT_FOUND && second == E_FILE_NOT_FOUND)
        return S_FALSE; // a new folder: no manifest yet
    // A damaged ".manifest" without a copy is a failure, never an empty folder.
    return second == E_FILE_NOT_FOUND ? first : second;
}

HRESULT FolderManifest::LoadCopy(crypt::ICrypt& engine, const std::wstring& file)
{
    items.clear();
    void* data = nullptr;
    std::uint32_t size = 0;
    HRESULT hr = engine.DecryptFileToMemory(file.c_str(), &data, &size);
    const std::unique_ptr<char[]> buffer(static_cast<char*>(data));
    if (FAILED(hr))
        return hr;
    hr = ParseItems(buffer.get(), size, &items);
    // One entry listed as two items (a folder and a file sharing a number): deleting one would delete the other's
    // content. Only a crafted or damaged manifest lists a number twice.
    std::unordered_set<std::uint32_t> ids;
    ids.reserve(items.size());
    if (SUCCEEDED(hr) && std::any_of(items.begin(), items.end(), [&ids](const FolderManifestItem& item) {
            return !ids.insert(item.GetId()).second;
        }))
        hr = E_STORE_TAMPERED;
    if (FAILED(hr)) {
        items.clear();
        return hr;
    }
    RebuildIndex();
    return hr;
}

void FolderManifest::RebuildIndex()
{
    nameIndex.clear();
    nameIndex.reserve(items.size());
    exactIndex.clear();
    exactIndex.reserve(items.size());
    largestId = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        nameIndex.emplace(FoldedName(items[i].GetName().c_str()), i);
        exactIndex.emplace(items[i].GetName(), i);
        largestId = std::max(largestId, items[i].GetId());
    }
}

HRESULT FolderManifest::Save(bool flushFileSystem, bool* confirmed)
{
    if (confirmed)
        *confirmed = false;
    if (readOnly)
        return E_READ_ONLY;
    const std::string text = SerializeItems(items);
    crypt::ComPtr<crypt::ICrypt> engine;
    HRESULT hr = CreateStoreEngine(&engine);
    if (FAILED(hr))
        return hr;
    util::ReplaceBesideWriter copies[2]
        = {{manifestPath, StoreTemporaryName()}, {WithBackupSuffix(manifestPath), StoreTemporaryName()}};
    const auto write = [&](util::ReplaceBesideWriter& copy) {
        const HRESULT reserved = ReserveStoreTemporary(copy);
        if (FAILED(reserved))
            return reserved;
        return engine->EncryptMemoryToFile(text.data(), static_cast<std::uint32_t>(text.size()),
                                           copy.WidePath().c_str(), 0);
    };
    // Both copies are written beside the old ones before either is renamed, so a save that fails leaves the saved
    // manifests as they were. A device with room for one copy only (a full stick being emptied) gets the copy once
    // the renamed ".manifest" has freed the old one's room.
    hr = write(copies[0]);
    if (FAILED(hr))
        return hr;
    hr = write(copies[1]);
    const bool copyLater = IsNoSpace(hr);
    if (FAILED(hr) && !copyLater)
        return hr;
    if (copyLater)
        copies[1].Discard();
    // What the listing names and both copies onto the device at once.
    if (flushFileSystem) {
        if (const int error = util::SyncFileSystemOf(manifestPath))
            return util::StatusFromErrorCode(static_cast<std::uint32_t>(error));
    }
    // Each copy is whole on the device before its rename, so whichever of the two renames a pulled stick keeps, both
    // names hold a whole listing, the old or the new one: one flush of the folder after both puts them there.
    // ".manifest" is the listing: once it is in place, the save has happened, and callers must not undo what it
    // records (also when only the folder's flush after the renames failed). The copy is read only when ".manifest"
    // cannot be; one that cannot be renewed (an unplugged stick) keeps the older listing there until the next save.
    const util::ReplaceBesideWriter::CommitOptions synced {.replace = true, .durable = true, .folderSyncedLater = true};
    const util::ReplaceBesideWriter::CommitOptions flushed {
        .replace = true, .durable = true, .contentSynced = flushFileSystem, .folderSyncedLater = true};
    if (const int error = copies[0].Commit(flushed))
        return util::StatusFromErrorCode(static_cast<std::uint32_t>(error));
    if (!copyLater)
        copies[1].Commit(flushed);
    else if (SUCCEEDED(write(copies[1])))
        copies[1].Commit(synced);
    const int folderError = util::SyncFolderOf(util::WidePathToNarrow(manifestPath));
    if (confirmed)
        *confirmed = folderError == 0;
    return S_OK;
}

FolderManifest::iterator FolderManifest::FindItemById(const wchar_t* idText)
{
    return FindItemById(static_cast<std::uint32_t>(util::WideToInt(idText)));
}

FolderManifest::iterator FolderManifest::FindItemById(std::uint32_t id)
{
    return std::find_if(items.begin(), items.end(), [id](const FolderManifestItem& i) { return i.GetId() == id; });
}

FolderManifest::iterator FolderManifest::FindItemByName(const wchar_t* name)
{
    if (!name)
        return items.end();
    // A folder may list names that differ only in case: the one of exactly this name is the one meant.
    if (const auto exact = exactIndex.find(name); exact != exactIndex.end())
        return items.begin() + static_cast<std::ptrdiff_t>(exact->second);
    const auto found = nameIndex.find(FoldedName(name));
    return found == nameIndex.end() ? items.end() : items.begin() + static_cast<std::ptrdiff_t>(found->second);
}

namespace {

// The first number from first on that nothing below folderPath has: anything of that name, a dangling link included,
// holds it. None when the numbers run out.
std::optional<std::uint32_t> FreeNumberFrom(std::uint32_t first, const wchar_t* folderPath)
{
    std::wstring prefix = folderPath ? folderPath : L"";
    if (prefix.empty() || prefix.back() != L'/')
        prefix += L'/';
    for (std::uint32_t id = first;; ++id) {
        if (!util::LookAtEntry(prefix + std::to_wstring(id)).Exists())
            return id;
        if (id == std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
    }
}

} // namespace

FolderManifestItem* FolderManifest::AddItem(const wchar_t* name, bool folder, std::uint64_t time,
                                            const wchar_t* folderPath)
{
    // Numbers are never reused, so none is left once the largest is taken; wrapping would reuse a listed one.
    if (largestId == std::numeric_limits<std::uint32_t>::max())
        return nullptr;
    const std::optional<std::uint32_t> id = FreeNumberFrom(largestId + 1, folderPath);
    return id ? Append(*id, name, folder, time) : nullptr;
}

FolderManifestItem* FolderManifest::AddItemToCreate(const wchar_t* name, bool folder, std::uint64_t time)
{
    if (largestId == std::numeric_limits<std::uint32_t>::max())
        return nullptr;
    return Append(largestId + 1, name, folder, time);
}

FolderManifestItem* FolderManifest::TakeNextFreeNumber(const wchar_t* folderPath)
{
    if (items.empty() || items.back().GetId() == std::numeric_limits<std::uint32_t>::max())
        return nullptr;
    FolderManifestItem& last = items.back();
    const std::optional<std::uint32_t> id = FreeNumberFrom(last.GetId() + 1, folderPath);
    if (!id)
        return nullptr;
    last = FolderManifestItem(*id, last.GetName(), last.IsDirectory(), last.GetTime());
    largestId = std::max(largestId, *id);
    return &last;
}

FolderManifestItem* FolderManifest::Append(std::uint32_t id, const wchar_t* name, bool folder, std::uint64_t time)
{
    items.emplace_back(id, name ? name : L"", folder, time);
    nameIndex.emplace(FoldedName(items.back().GetName().c_str()), items.size() - 1);
    exactIndex.emplace(items.back().GetName(), items.size() - 1);
    largestId = id;
    return &items.back();
}

bool FolderManifest::RemoveItemById(std::uint32_t id)
{
    const auto it = FindItemById(id);
    if (it == items.end())
        return false;
    if (it + 1 == items.end()) {
        // The item just added, which a failed store operation forgets: no positions move.
        const auto indexed = nameIndex.find(FoldedName(it->GetName().c_str()));
        if (indexed != nameIndex.end() && indexed->second == items.size() - 1)
            nameIndex.erase(indexed);
        const auto exact = exactIndex.find(it->GetName());
        if (exact != exactIndex.end() && exact->second == items.size() - 1)
            exactIndex.erase(exact);
        items.pop_back();
        if (id == largestId) {
            largestId = 0;
            for (const FolderManifestItem& item : items)
                largestId = std::max(largestId, item.GetId());
        }
        return true;
    }
    items.erase(it);
    RebuildIndex();
    return true;
}

std::size_t FolderManifest::RemoveItemsById(const std::vector<std::uint32_t>& ids)
{
    const std::unordered_set<std::uint32_t> gone(ids.begin(), ids.end());
    const auto kept = std::remove_if(items.begin(), items.end(),
                                     [&gone](const FolderManifestItem& item) { return gone.count(item.GetId()) > 0; });
    const auto removed = static_cast<std::size_t>(items.end() - kept);
    items.erase(kept, items.end());
    if (removed > 0)
        RebuildIndex();
    return removed;
}

bool FolderManifest::RemoveItemById(const wchar_t* idText)
{
    return RemoveItemById(static_cast<std::uint32_t>(util::WideToInt(idText)));
}

bool FolderManifest::RemoveItemByName(const wchar_t* name)
{
    const auto it = std::find_if(items.begin(), items.end(),
                                 [name](const FolderManifestItem& i) { return name && i.GetName() == name; });
    if (it == items.end())
        return false;
    items.erase(it);
    RebuildIndex();
    return true;
}

void FolderManifest::SortItems()
{
    std::sort(items.begin(), items.end(), FolderManifestItemComparator());
    RebuildIndex();
}

} // namespace vora::vaultora

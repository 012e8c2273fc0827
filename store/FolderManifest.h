#pragma once

#include "util/Entries.h"
#include "util/ReplaceBeside.h"
#include "util/StatusCodes.h"

#include <QRecursiveMutex>
#include <QString>

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vora::crypt {
class ICrypt;
}

namespace vora::vaultora {

// One entry of a store folder: the display name of the numbered file or folder that holds it on disk.
class FolderManifestItem
{
public:
    // The item that stands for the store root: id 0, "Encrypted", a folder.
    FolderManifestItem();
    FolderManifestItem(std::uint32_t id, std::wstring name, bool isDirectory, std::uint64_t time);

    std::uint32_t GetId() const { return id; }
    const std::wstring& GetName() const { return name; }
    bool IsDirectory() const { return isDirectory; }
    std::uint64_t GetTime() const { return time; }

    // The entry's name on disk: the id in decimal.
    std::wstring ItemFileName() const;

    // One line: kind '/' id '/' time '/' UTF-8 name, NUL, LF. S_OK or E_FAIL.
    HRESULT WriteItem(std::ostream& out) const;
    // S_OK for a good line, S_FALSE at the end of the data, E_FAIL for a malformed line.
    HRESULT ReadItem(std::istream& in);

private:
    std::uint32_t id;
    std::wstring name;
    bool isDirectory;
    std::uint64_t time;
};

// The decrypted manifest of one store folder (".manifest", copy ".manifest.bak"). A writable instance holds the
// process-wide manifest mutex and a lock of its folder shared with other processes (flock on the folder) from
// construction to destruction; nothing is saved implicitly.
class FolderManifest
{
public:
    using Items = std::vector<FolderManifestItem>;
    using iterator = Items::iterator;
    using const_iterator = Items::const_iterator;

    FolderManifest(const wchar_t* manifestPath, bool readOnly);
    ~FolderManifest();
    FolderManifest(const FolderManifest&) = delete;
    FolderManifest& operator=(const FolderManifest&) = delete;

    bool IsLoaded() const { return loaded; }
    // Why the manifest did not load (S_OK or S_FALSE once loaded).
    HRESULT LoadStatus() const { return loadStatus; }
    // A writable manifest's folder is still the one it was loaded from: false once that folder was removed or
    // replaced after the load (another program deleted it), and for a read-only manifest.
    bool IsFolderInPlace() const;
    bool IsReadOnly() const { return readOnly; }
    const std::wstring& GetManifestPath() const { return manifestPath; }

    // S_OK once ".manifest" holds the items, also when its copy ".manifest.bak" could not be renewed after it, or
    // when only the flush of the folder after the renames failed; a failure leaves ".manifest" as it was. Each copy
    // is on the device before its rename, and the folder is synced once after both. The entries it lists must be on
    // the device before it: flushFileSystem, when some were written since the last flush, puts them there with both
    // copies in one flush of the file system (in place of a sync of each copy). confirmed, when given, says whether
    // the device confirmed that it holds the new listing: false after a failure, and after an S_OK whose flush of
    // the folder failed.
    HRESULT Save(bool flushFileSystem = false, bool* confirmed = nullptr);

    iterator Begin() { return items.begin(); }
    iterator End() { return items.end(); }
    const_iterator Begin() const { return items.begin(); }
    const_iterator End() const { return items.end(); }
    std::size_t Count() const { return items.size(); }

    iterator FindItemById(const wchar_t* idText);
    iterator FindItemById(std::uint32_t id);
    // The item of exactly that name; when there is none, the first one ignoring case, as Qt's case-insensitive
    // comparison does.
    iterator FindItemByName(const wchar_t* name);

    // Appends an item with the next free number (also free on disk below folderPath). Valid until the next
    // insertion or removal. The name is not checked against the others. Null when no number is left after the
    // largest listed one.
    FolderManifestItem* AddItem(const wchar_t* name, bool folder, std::uint64_t time, const wchar_t* folderPath);
    // Appends an item with the number after the largest listed one, not looked up on disk: for an entry that its
    // caller creates exclusively. A create that finds the number taken (an entry that no item lists) moves the item
    // on with TakeNextFreeNumber. Null when no number is left.
    FolderManifestItem* AddItemToCreate(const wchar_t* name, bool folder, std::uint64_t time);
    // The item added last takes the first number after its own that nothing below folderPath has. Null, the item
    // unchanged, when no number is left.
    FolderManifestItem* TakeNextFreeNumber(const wchar_t* folderPath);

    bool RemoveItemById(std::uint32_t id);
    bool RemoveItemById(const wchar_t* idText);
    // Removes the items of all those ids in one pass, however many they are; returns how many went.
    std::size_t RemoveItemsById(const std::vector<std::uint32_t>& ids);
    bool RemoveItemByName(const wchar_t* name);

    // Folders before files, then by name ignoring case.
    void SortItems();

    // Parses a whole decrypted manifest text; returns the last ReadItem result (S_FALSE for good data).
    static HRESULT ParseItems(const char* data, std::size_t size, Items* items);
    // The plain text that Save encrypts.
    static std::string SerializeItems(const Items& items);

private:
    HRESULT Load(const wchar_t* path);
    // Decrypts and parses one of the two files into items; S_FALSE for a good listing, items empty otherwise.
    HRESULT LoadCopy(crypt::ICrypt& engine, const std::wstring& file);
    void RebuildIndex();
    FolderManifestItem* Append(std::uint32_t id, const wchar_t* name, bool folder, std::uint64_t time);
    // The cross-process lock of the manifest's folder, held by a writable instance; S_FALSE when the folder does
    // not exist yet.
    HRESULT LockFolder(const std::wstring& folder);
    void UnlockFolder();

    bool loaded = false;
    HRESULT loadStatus = E_FAIL;
    std::wstring manifestPath;
    Items items;
    bool readOnly;
    // A folder copy adds thousands of items to one loaded manifest: name lookup and numbering must not walk
    // the list. Case-folded name -> position of the first item of that name; the largest id.
    std::unordered_map<std::wstring, std::size_t> nameIndex;
    // Name as listed -> position of the first item of exactly that name.
    std::unordered_map<std::wstring, std::size_t> exactIndex;
    std::uint32_t largestId = 0;
    std::optional<util::EntryIdentity> lockedFolder;
};

QRecursiveMutex& GetManifestMutex();

// Every store file but the numbered folders is written beside its target under the target's name and ".new", and
// renamed over it once complete.
util::ReplaceBesideWriter::TemporaryName StoreTemporaryName();
// Frees the temporary's name for the engine, which creates the file there. A folder of that name is a tampered store.
HRESULT ReserveStoreTemporary(util::ReplaceBesideWriter& writer);
// The status of a store file writer's error number: a folder where a store file goes is a tampered store.
HRESULT StoreWriterStatus(int error);

// The UTF-8 bytes of a name as the store keeps it: a leading U+FEFF is a character of the name, not a byte-order mark
// to drop. False when the bytes are no UTF-8; name then holds them with replacement characters.
bool NameFromUtf8(std::string_view bytes, std::wstring* name);

// A name as Qt text, a leading U+FEFF kept: Qt's conversions from wide or UTF-16 text drop it as a byte-order mark.
QString NameToQString(const std::wstring& name);

// ".manifest" or ".manifest.bak", case-sensitive.
bool IsManifestFileName(const wchar_t* name);

// A name as the store compares it: every code point by simple Unicode case folding. Two names of one folded name
// are one name to the store; null folds to "".
std::wstring FoldedName(const wchar_t* name);
// Case-insensitive equality of two names: the same FoldedName.
bool NamesEqualIgnoringCase(const std::wstring& a, const wchar_t* b);

} // namespace vora::vaultora

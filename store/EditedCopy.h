#pragma once

#include "util/Entries.h"
#include "util/StatusCodes.h"

#include <optional>
#include <string>
#include <vector>

namespace vora::vaultora {

// One version of a stored file: its entry as it was seen (identity, size, write time), and its first bytes, which
// hold the random IV of that version's key: a version written anew differs there even when the file system gave it
// the inode, size and clock tick of the one before.
struct StoredVersion
{
    util::EntryStatus entry;
    std::string head;

    // The version the entry at entryPath holds now; one of no entry when it is no regular file.
    static StoredVersion Of(const std::wstring& entryPath);
    bool IsSame(const StoredVersion& other) const { return entry.IsSameVersion(other.entry) && head == other.head; }
};

// A name beside path that keeps another version: "name.NNN.ext" for NNN = number (1 to 999). A leading dot starts a
// hidden name, not an extension.
std::wstring RetryName(const std::wstring& path, int number);
inline constexpr int kMaxRetryNumber = 999;

// A plain copy of a stored file that was edited outside the store: the file called name in the open folder folderFd,
// which path leads to (the trace names it by path).
struct EditedCopy
{
    int folderFd = -1;
    std::string name;
    std::wstring path;
    // Where it goes: its folder's display path below the store root ("" for the root; folders missing on the way are
    // made), and the item it is stored as.
    std::wstring displayFolder;
    std::wstring item;
    // The version of that item the copy came from; none for a file no store item was opened as (one the editing
    // application made), which is stored over the item of that name.
    std::optional<StoredVersion> opened;
};

// What StoreEditedCopy stored.
struct StoredEdit
{
    std::wstring storeFolder; // the store folder it went into
    std::wstring storedAs; // the item's name: the item's own, or a name beside it
    bool beside = false; // the item held another version, which stays
    StoredVersion version; // the version the item holds now: the copy's target from now on
    // The copy as the encryption read it; one of no entry when the copy changed while it was read, so that nothing
    // takes it for stored.
    util::EntryStatus copy;
    // path did not lead to the copy in its folder (E_STORE_TAMPERED): a folder on the way was swapped.
    bool pathElsewhere = false;
    // The store folders whose listings changed: the folder that lists the first of the folders made on the way, and
    // the item's folder.
    std::vector<std::wstring> changedFolders;
};

// Stores the edited copy as its item, unless the item no longer holds the version the copy came from (another copy
// was stored over it, or it was deleted and stored anew): then beside it, under the first free name of RetryName of
// the copy's name, so that both versions stay. An item that is gone is stored anew. A copy that is no regular file
// reached through its folder, or one that path does not lead to, is not stored (E_NOT_REGULAR_FILE,
// E_STORE_TAMPERED). The entry is on the device only after the caller's flush of the store's file system.
HRESULT StoreEditedCopy(const EditedCopy& copy, StoredEdit* stored);

} // namespace vora::vaultora

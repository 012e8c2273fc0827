#pragma once

#include "util/Entries.h"
#include "util/StatusCodes.h"

#include <QString>

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace vora::util {
class IProgressDlg;
}

namespace vora::vaultora {

// One version of a stored file: its entry's identity, size and write time, and its first bytes, which hold the
// random IV of that version's key.
struct StoredVersion
{
    util::EntryIdentity identity;
    std::uint64_t size = 0;
    timespec writeTime {};
    std::string head;

    bool operator==(const StoredVersion& other) const
    {
        return identity == other.identity && size == other.size && writeTime.tv_sec == other.writeTime.tv_sec
            && writeTime.tv_nsec == other.writeTime.tv_nsec && head == other.head;
    }
};

// One store file decrypted below the launch folder and opened in a host application.
struct LaunchedFile
{
    std::wstring path; // the decrypted copy
    // The copy right after decryption: an edit changes the write time (to the nanosecond, since an edit within
    // the same second as the decryption is an edit too) or the size.
    timespec writeTime {};
    std::uint64_t size = 0;
    // The stored version it was decrypted from. Under the copy's name the write-back finds either that very
    // version or another one stored since, which it must not overwrite.
    StoredVersion stored;
};

// An edited copy that the write-back stored beside a newer version of its item, under a name of its own.
struct CopyStoredBeside
{
    QString item; // the item's display path below the store root
    QString storedAs; // the name the edited copy got in the same folder
};

// The application's record of opened store files. A copy lives at the launch folder, "/" and the item's display
// path below the store root, so the copies mirror the store's folder tree. The launch folder and the folders in
// it are the user's alone (0700, copies 0600), and none of them may be a link: the copies are decrypted there
// and the write-back moves what it finds there into the store. The list is used by one thread at a
// time (the GUI thread waits for every job that touches it) and has no lock of its own. Destroying it leaves the
// copies on disk: the next write-back (also of a later run) offers them to the store.
class LaunchedFileList
{
public:
    // Hands a local file to the desktop; true when that worked.
    using Opener = std::function<bool(const QString& path)>;
    // Gives the launch folder ("" without one) whenever it is needed: the device's folder can change.
    using FolderSource = std::function<QString()>;

    explicit LaunchedFileList(FolderSource launchFolder);

    // Whether Open made the copy or found the one made before.
    enum class CopyOrigin { None, Fresh, Reused };

    // Decrypts the store file into tempFile (or reuses the copy made before) and opens it. The launch folder and
    // the folders below it are made as needed. Returns the decryption's status, E_FAIL when the desktop could not
    // open the copy, or the status of a failure before. A fresh copy that is cancelled or that the desktop could
    // not open is deleted again; a reused one stays. origin, when given, says which the copy was (None when no
    // copy was reached).
    HRESULT Open(const wchar_t* storeFile, const wchar_t* tempFile, util::IProgressDlg* dialog,
                 CopyOrigin* origin = nullptr);
    // Writes every changed copy back into the store, then deletes every copy and the launch folder. The entries
    // stay. A copy that cannot be written back stays where it is (KeptCopies), and so does the launch folder;
    // the result is then the first such failure. A launch folder that is a link is removed as a link, and
    // nothing is taken from behind it (E_STORE_TAMPERED).
    HRESULT WriteBackAll(util::IProgressDlg* dialog);
    // The copies the last WriteBackAll could not write back, kept with the user's changes.
    const std::vector<std::wstring>& KeptCopies() const { return m_keptCopies; }
    // The copies the last WriteBackAll stored beside a version of their item that was stored while they were open
    // (copied in over it, or stored anew under its name). With a dialog that is a window, a box says so.
    const std::vector<CopyStoredBeside>& StoredBeside() const { return m_storedBeside; }
    // Deletes one copy and forgets it; the entry stays when the copy cannot be deleted.
    void Remove(const wchar_t* tempFile);
    // The store item at displayPath (its display path below the store root) left the store: its opened copy goes,
    // or for a folder every copy below it and the folder, so that no write-back stores them again.
    void RemoveCopiesOf(const QString& displayPath, bool folder);
    // Deletes the copies below folder, and the folder, and forgets the copies that went.
    void RemoveTree(const wchar_t* folder);

    const std::vector<LaunchedFile>& Files() const { return m_files; }
    bool IsEmpty() const { return m_files.empty(); }

    // The launch folder, "" without one.
    QString LaunchFolder() const;
    // Replaces how copies are handed to the desktop (process-wide); an empty opener restores the desktop's.
    static void SetOpener(Opener opener);
    // A name beside path that keeps an older copy: "name.NNN.ext" for NNN = number (1 to 999).
    static std::wstring RetryName(const std::wstring& path, int number);

private:
    HRESULT DecryptToTemp(const wchar_t* storeFile, int folderFd, const QString& name, const wchar_t* tempFile);
    HRESULT MoveAsideLeftover(const std::wstring& tempFile, std::wstring& movedTo);
    bool Launch(const QString& path);
    // opened: the record of the copy, null for a file the list does not know.
    HRESULT WriteBack(const std::wstring& tempFile, LaunchedFile* opened);
    void TellStoredBeside(util::IProgressDlg* dialog) const;
    void CollectFiles(const QString& folder, std::vector<std::wstring>& files);
    std::vector<LaunchedFile>::iterator Find(const wchar_t* tempFile);

    FolderSource m_launchFolder;
    std::vector<LaunchedFile> m_files;
    std::vector<std::wstring> m_keptCopies;
    std::vector<CopyStoredBeside> m_storedBeside;
};

} // namespace vora::vaultora

#pragma once

#include "app/StoreChanges.h"
#include "store/EditedCopy.h"
#include "util/Entries.h"
#include "util/StatusCodes.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace vora::util {
class IProgressDlg;
}

namespace vora::vaultora {

// One store file decrypted below the launch folder and opened in a host application.
struct LaunchedFile
{
    std::wstring path; // the decrypted copy
    // The copy as it was when it last held its target's stored version: right after decryption, or as the last
    // write-back read it. An edit changes its identity (a save that replaces the file), its size or its write time
    // (to the nanosecond, since an edit within the second of the decryption is an edit too).
    util::EntryStatus look;
    // The item the copy goes back to (its name in the copy's store folder) and the version that item held then.
    // Under that name the write-back finds either that very version or another one stored since, which it must not
    // overwrite.
    std::wstring target;
    StoredVersion stored;
    // The copy is below the launch folder, as far as the list knows: it was made or found by Open and has not been
    // removed since.
    bool held = false;
};

// An edited copy that the write-back stored beside a newer version of its item, under a name of its own.
struct CopyStoredBeside
{
    QString item; // the item's display path below the store root
    QString storedAs; // the name the edited copy got in the same folder
};

// The application's record of opened store files. A copy lives at the launch folder, "/" and the item's display
// path below the store root, so the copies mirror the store's folder tree; the list works out that place and takes
// it apart again. The launch folder and the folders in it are the user's alone (0700, copies 0600), and none of
// them may be a link: the copies are decrypted there and the write-back moves what it finds there into the store.
// The list is used by one thread at a time (the GUI thread waits for every job that touches it) and has no lock of
// its own. Destroying it leaves the copies on disk: the next write-back (also of a later run) offers them to the
// store.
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

    // One opening of a store item, the job of a timed progress job (RunOpening): the desktop is asked first whether
    // it has an application for the file (an answer may take its time), then Open decrypts and hands it over.
    struct Opening
    {
        LaunchedFileList* files = nullptr;
        std::wstring storeFile; // the item's entry
        QString displayPath; // the item's display path below the store root
        util::IProgressDlg* dialog = nullptr;
        // Set by the job: the desktop has no application for the file, and nothing was decrypted.
        bool noApplication = false;
    };
    // Runs an Opening (on the job's thread). Returns Open's status, or E_REQUEST_ABORTED when the user cancelled
    // before the copy reached the desktop; once it did, the opening cannot be taken back and goes on as one.
    static int RunOpening(void* opening);

    // Decrypts the store file into tempFile (or reuses the copy made before) and opens it. The launch folder and
    // the folders below it are made as needed. Returns the decryption's status, E_FAIL when the desktop could not
    // open the copy, E_REQUEST_ABORTED when the dialog was cancelled before the hand-off, E_STORE_TAMPERED when the
    // copy's path no longer leads to the copy made (a folder on the way was swapped), or the status of a failure
    // before. A fresh copy that is not handed over is deleted again; a reused one stays. origin, when given, says
    // which the copy was (None when no copy was reached).
    HRESULT Open(const wchar_t* storeFile, const wchar_t* tempFile, util::IProgressDlg* dialog,
                 CopyOrigin* origin = nullptr);

    // What becomes of an opened copy that is unchanged since it was decrypted, or that has just been written back:
    // after the user said the editing is done, it stays for the application that may still have it open (a save
    // must not fail on a file taken away), and a change found later is written back then; when the program ends,
    // it goes.
    enum class UnchangedCopies { Remove, Keep };
    // Writes every changed copy back into the store (and every other file found in the launch folder), flushes the
    // store's file system, and then deletes each copy only while it is still the version that was stored: a copy
    // saved again meanwhile is written back once more, or kept and named. The launch folder goes when it is left
    // with nothing that is not known to be in the store. The entries stay. A copy that cannot be written back stays
    // where it is (KeptCopies); the result is then the first such failure. A launch folder that is a link is
    // removed as a link, and nothing is taken from behind it (E_STORE_TAMPERED).
    HRESULT WriteBackAll(util::IProgressDlg* dialog, UnchangedCopies unchanged = UnchangedCopies::Remove);
    // The copies the last WriteBackAll kept with changes that the device may not hold: those it could not write
    // back, and those it stored but whose flush failed (UnconfirmedCopies). The launch folder stays with them.
    const std::vector<std::wstring>& KeptCopies() const { return m_keptCopies; }
    // The kept copies that the store holds, but the device did not confirm it: the next WriteBackAll writes them back
    // again.
    const std::vector<std::wstring>& UnconfirmedCopies() const { return m_unconfirmedCopies; }
    // The opened copies the last WriteBackAll did not find where they were made: something that is no folder or
    // no file (a link) stands on the way, and whatever the application saved through it was not written back.
    const std::vector<std::wstring>& MissingCopies() const { return m_missingCopies; }
    // The copies the last WriteBackAll stored beside a version of their item that was stored while they were open
    // (copied in over it, or stored anew under its name). With a dialog that is a window, a box says so.
    const std::vector<CopyStoredBeside>& StoredBeside() const { return m_storedBeside; }
    // The files in the launch folder that no copy of the list was opened as, which the last WriteBackAll wrote back
    // under their own names and the device confirmed: their display paths below the store root, each once. At a
    // start these are the copies the earlier run left with their edits (the stick was pulled, or their write-back
    // failed).
    const QStringList& OthersWrittenBack() const { return m_othersWrittenBack; }
    // The store folders the last WriteBackAll changed.
    const StoreChanges& Changes() const { return m_changes; }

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
    // Where the copy of the store item at displayPath (below the store root) lies; "" without a launch folder.
    // Open refuses a place that is not inside the launch folder.
    QString CopyPathOf(const QString& displayPath) const;
    // The display path below the store root of an item shown as displayPath by a model whose root is shown as
    // rootDisplayPath.
    static QString BelowStoreRoot(const QString& rootDisplayPath, const QString& displayPath);
    // Replaces how copies are handed to the desktop (process-wide); an empty opener restores the desktop's.
    static void SetOpener(Opener opener);

private:
    struct Round;
    HRESULT DecryptToTemp(const wchar_t* storeFile, int folderFd, const QString& name, const wchar_t* tempFile);
    HRESULT MoveAsideLeftover(const std::wstring& tempFile, std::wstring& movedTo);
    bool Launch(const QString& path);
    // Stores the copies that changed, once: true when the next round has something to do.
    bool WriteBackRound(int launchFd, const QString& folder, UnchangedCopies unchanged, Round& round, HRESULT& result);
    // Removes the launch folder's folders (and links, pipes and devices) once no file is left in it.
    void RemoveEmptyLaunchFolder(const QString& folder);
    void TellStoredBeside(util::IProgressDlg* dialog) const;
    std::vector<LaunchedFile>::iterator Find(const wchar_t* tempFile);

    FolderSource m_launchFolder;
    std::vector<LaunchedFile> m_files;
    std::vector<std::wstring> m_keptCopies;
    std::vector<std::wstring> m_unconfirmedCopies;
    std::vector<std::wstring> m_missingCopies;
    std::vector<CopyStoredBeside> m_storedBeside;
    QStringList m_othersWrittenBack;
    StoreChanges m_changes;
};

} // namespace vora::vaultora

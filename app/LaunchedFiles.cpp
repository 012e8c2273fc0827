#include "app/LaunchedFiles.h"

#include "app/DesktopOpener.h"
#include "app/Translate.h"
#include "app/WTMessageBoxDialog.h"
#include "store/FileTrace.h"
#include "store/HostCopy.h"
#include "store/StoreHost.h"
#include "store/StoreOperations.h"
#include "util/Entries.h"
#include "util/FileSystem.h"
#include "util/MovedSources.h"
#include "util/Paths.h"
#include "util/Progress.h"
#include "util/ReplaceBeside.h"
#include "util/UniqueFd.h"
#include "util/WideString.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vora::vaultora {

namespace {

std::mutex& OpenerMutex()
{
    static std::mutex mutex;
    return mutex;
}

LaunchedFileList::Opener& CurrentOpener()
{
    static LaunchedFileList::Opener opener;
    return opener;
}

// How many times one write-back stores a copy that is saved again while it is stored and flushed (an editor's
// autosave); after that the latest save stays in its copy for the next write-back.
constexpr int kWriteBackRounds = 3;

// The copy was edited since it last held its target's stored version.
bool ChangedSince(const util::EntryStatus& now, const LaunchedFile& recorded)
{
    return !now.IsSameVersion(recorded.look);
}

void KeepFirstFailure(HRESULT& result, HRESULT hr)
{
    if (SUCCEEDED(result) && FAILED(hr))
        result = hr;
}

// Where a copy lies below the launch folder: the folders on the way ("" for none) and its own name. Display
// names come from the device's manifests and must not lead a copy out of the launch folder: none of the names
// may be empty, "." or "..".
struct CopyPlace
{
    QString folders;
    QString name;
};

std::optional<CopyPlace> PlaceBelow(const QString& launchFolder, const QString& copy)
{
    if (!util::IsStrictlyInside(copy, launchFolder))
        return std::nullopt;
    const QString relative = copy.mid(launchFolder.size() + 1);
    const QStringList names = relative.split(QLatin1Char('/'));
    if (std::any_of(names.begin(), names.end(), [](const QString& name) {
            return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..");
        }))
        return std::nullopt;
    return CopyPlace {relative.left(std::max<qsizetype>(relative.lastIndexOf(QLatin1Char('/')), 0)), names.last()};
}

// The kind of the first entry on the way down relative from the open folder baseFd that is no folder: what stopped
// a walk below it with ENOTDIR.
util::EntryKind FirstNonFolder(int baseFd, const std::string& relative)
{
    for (std::size_t end = relative.find('/');; end = relative.find('/', end + 1)) {
        const util::EntryKind kind = util::LookAtEntryAt(baseFd, relative.substr(0, end).c_str()).kind;
        if (kind != util::EntryKind::Folder || end == std::string::npos)
            return kind;
    }
}

// A folder on the way to a copy that is no folder: a file there is an ordinary obstacle, while a pipe or a device
// node was planted, as a link is (which the opens report as ELOOP).
HRESULT NotAFolderStatus(util::EntryKind kind)
{
    return kind == util::EntryKind::File ? util::StatusFromErrorCode(ENOTDIR) : E_STORE_TAMPERED;
}

// Opens the folder a copy goes in, making the launch folder (hidden) and the folders below it for the user alone
// where they are missing. One that is there is taken as it is: changing its mode would follow a planted link.
HRESULT OpenCopyFolder(const QString& launchFolder, const CopyPlace& place, util::UniqueFd* folder)
{
    const QByteArray launchPath = QFile::encodeName(launchFolder);
    if (::mkdir(launchPath.constData(), kPrivateFolderMode) == 0)
        util::SetPathAttributes(launchFolder.toStdWString().c_str(), util::kAttributeHidden);
    else if (errno != EEXIST)
        return util::StatusFromLastError();

    util::UniqueFd launch;
    int error = util::OpenFolder(launchPath.constData(), &launch);
    if (error == ENOTDIR)
        return NotAFolderStatus(util::EntryKindOf(launchFolder));
    if (error == 0) {
        const std::string folders = QFile::encodeName(place.folders).toStdString();
        error = util::OpenFolderBelow(launch.Get(), folders, folder, kPrivateFolderMode);
        if (error == ENOTDIR)
            return NotAFolderStatus(FirstNonFolder(launch.Get(), folders));
    }
    return error == ELOOP ? E_STORE_TAMPERED : util::StatusFromErrorNumber(error);
}

bool SameContent(const QString& a, const QString& b)
{
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    constexpr qint64 kChunk = 1 << 16;
    while (!fa.atEnd()) {
        const QByteArray ca = fa.read(kChunk);
        if (ca.isEmpty() || ca != fb.read(kChunk))
            return false;
    }
    return true;
}

// Whether anything, a dangling link included, has that name.
bool NameTaken(const std::wstring& path)
{
    return util::LookAtEntry(path).Exists();
}

// Where the copy at a path below the launch folder stands, looked at from the open launch folder, through real
// folders only.
struct Found
{
    enum class State {
        Plain, // a regular file
        Missing, // nothing there
        Blocked, // something else stands there or on the way: a link, a pipe, a file where a folder belongs
    };
    State state = State::Missing;
    CopyPlace place;
    util::UniqueFd folder; // the copy's folder, open
    util::EntryStatus look;
};

Found Locate(int launchFd, const QString& launchFolder, const std::wstring& path)
{
    Found found;
    const std::optional<CopyPlace> place = PlaceBelow(launchFolder, QString::fromStdWString(path));
    if (!place) {
        found.state = Found::State::Blocked;
        return found;
    }
    found.place = *place;
    const int error = util::OpenFolderBelow(launchFd, QFile::encodeName(place->folders).toStdString(), &found.folder);
    if (error != 0) {
        found.state = error == ENOENT ? Found::State::Missing : Found::State::Blocked;
        return found;
    }
    found.look = util::LookAtEntryAt(found.folder.Get(), QFile::encodeName(place->name).constData());
    found.state = found.look.kind == util::EntryKind::File ? Found::State::Plain
        : found.look.Exists()                              ? Found::State::Blocked
                                                           : Found::State::Missing;
    return found;
}

// The regular files below folder, links not followed: links hold none of the store's data (editors leave lock
// links) and a link to a folder could lead back into the walk.
void CollectFiles(const QString& folder, std::vector<std::wstring>& files)
{
    std::vector<util::ListedEntry> entries;
    util::ListEntries(QFile::encodeName(folder).constData(), &entries);
    for (const util::ListedEntry& entry : entries) {
        const QString path = folder + QLatin1Char('/') + QFile::decodeName(entry.name.c_str());
        if (entry.kind == util::EntryKind::Folder)
            CollectFiles(path, files);
        else if (entry.kind == util::EntryKind::File)
            files.push_back(path.toStdWString());
    }
}

// What is below folder besides its files: its folders (the deepest later, folder itself first) and its links,
// pipes and devices with their looks. False when it holds a regular file or cannot be listed whole.
bool HoldsNoFile(const std::string& folder, util::MovedSources& rest)
{
    std::vector<util::ListedEntry> entries;
    if (util::ListEntries(folder.c_str(), &entries) != 0)
        return false;
    rest.AddFolder(folder);
    for (const util::ListedEntry& entry : entries) {
        const std::string path = folder + '/' + entry.name;
        const util::EntryStatus look = util::LookAtEntry(path.c_str());
        if (look.kind == util::EntryKind::File)
            return false;
        if (look.kind == util::EntryKind::Folder) {
            if (!HoldsNoFile(path, rest))
                return false;
        } else if (look.Exists()) {
            rest.AddFile(path, look);
        }
    }
    return true;
}

} // namespace

// The state one write-back keeps across its rounds.
struct LaunchedFileList::Round
{
    // Files not tried again in this write-back: their write-back failed, or they are not where they were opened.
    std::set<std::wstring> done;
    // Files no copy of the list was opened as, stored by this write-back, as they were read.
    std::map<std::wstring, util::EntryStatus> storedOthers;
    // The last round: what changed is kept, not stored.
    bool last = false;
};

LaunchedFileList::LaunchedFileList(FolderSource launchFolder)
    : m_launchFolder(std::move(launchFolder))
{
}

QString LaunchedFileList::LaunchFolder() const
{
    return m_launchFolder ? m_launchFolder() : QString();
}

QString LaunchedFileList::CopyPathOf(const QString& displayPath) const
{
    const QString folder = LaunchFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + displayPath;
}

QString LaunchedFileList::BelowStoreRoot(const QString& rootDisplayPath, const QString& displayPath)
{
    QString relative = displayPath.mid(rootDisplayPath.size());
    if (relative.size() > 1 && relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    return relative;
}

void LaunchedFileList::SetOpener(Opener opener)
{
    std::lock_guard<std::mutex> lock(OpenerMutex());
    CurrentOpener() = std::move(opener);
}

std::vector<LaunchedFile>::iterator LaunchedFileList::Find(const wchar_t* tempFile)
{
    return std::find_if(m_files.begin(), m_files.end(),
                        [tempFile](const LaunchedFile& file) { return file.path == tempFile; });
}

HRESULT LaunchedFileList::DecryptToTemp(const wchar_t* storeFile, int folderFd, const QString& name,
                                        const wchar_t* tempFile)
{
    // Without a callback: a half-written copy would be worth nothing to the application that opens it.
    const HRESULT hr = DecryptToHostFileAt(storeFile, folderFd, QFile::encodeName(name).toStdString(), kPrivateCopyMode,
                                           nullptr, nullptr);
    if (SUCCEEDED(hr) && IsFileTracingEnabled())
        TraceFileDecrypted(QString::fromWCharArray(storeFile), QString::fromWCharArray(tempFile));
    return hr;
}

HRESULT LaunchedFileList::MoveAsideLeftover(const std::wstring& tempFile, std::wstring& movedTo)
{
    for (int number = 1; number <= kMaxRetryNumber; ++number) {
        const std::wstring candidate = RetryName(tempFile, number);
        if (candidate.empty())
            continue;
        // Never over an older leftover: the name is looked at and taken in one step.
        const int error = util::RenameNoReplace(tempFile, candidate);
        if (error == EEXIST)
            continue;
        if (error != 0)
            return util::StatusFromErrorCode(static_cast<std::uint32_t>(error));
        movedTo = candidate;
        return S_OK;
    }
    return E_FILE_ALREADY_EXISTS;
}

bool LaunchedFileList::Launch(const QString& path)
{
    Opener opener;
    {
        std::lock_guard<std::mutex> lock(OpenerMutex());
        opener = CurrentOpener();
    }
    if (opener)
        return opener(path);
    return DesktopOpener::Launch(QUrl::fromLocalFile(path));
}

int LaunchedFileList::RunOpening(void* data)
{
    auto* opening = static_cast<Opening*>(data);
    if (!opening || !opening->files)
        return E_INVALIDARG;
    const QString copy = opening->files->CopyPathOf(opening->displayPath);
    if (copy.isEmpty())
        return E_UNEXPECTED;
    // Nothing is decrypted for a file that no application would show. The question is asked here, under the
    // dialog, and not on the GUI thread: the desktop may take its time to answer.
    const auto cancelled = [opening] { return util::IsCancelRequested(opening->dialog); };
    if (DesktopOpener::Ask(QUrl::fromLocalFile(copy), cancelled) == DesktopOpener::Answer::NoApplication) {
        opening->noApplication = true;
        return S_OK;
    }
    if (cancelled())
        return E_REQUEST_ABORTED;
    return opening->files->Open(opening->storeFile.c_str(), copy.toStdWString().c_str(), opening->dialog);
}

HRESULT LaunchedFileList::Open(const wchar_t* storeFile, const wchar_t* tempFile, util::IProgressDlg* dialog,
                               CopyOrigin* origin)
{
    if (origin)
        *origin = CopyOrigin::None;
    if (!storeFile || !tempFile)
        return E_INVALIDARG;
    const QString folder = LaunchFolder();
    if (folder.isEmpty())
        return E_UNEXPECTED;
    const QString tempPath = QString::fromWCharArray(tempFile);
    const std::optional<CopyPlace> place = PlaceBelow(folder, tempPath);
    if (!place)
        return E_INVALIDARG;
    util::UniqueFd copyFolder;
    const HRESULT folders = OpenCopyFolder(folder, *place, &copyFolder);
    if (FAILED(folders))
        return folders;
    // Everything below is done in the folder just opened, whatever its path leads to by now.
    const QByteArray name = QFile::encodeName(place->name);
    const std::wstring copy
        = (QString::fromStdString(util::DescriptorPath(copyFolder.Get())) + QLatin1Char('/') + place->name)
              .toStdWString();

    auto entry = Find(tempFile);
    HRESULT hr = S_OK;
    const bool fresh = entry == m_files.end() || !util::PathExists(copy.c_str());
    if (fresh) {
        // A file at that place that the list does not know comes from a run that ended before writing it back
        // and may hold the only copy of its changes: it moves aside and goes to the store with the next
        // write-back, unless it turns out to hold exactly what the store holds.
        std::wstring leftover;
        if (entry == m_files.end() && NameTaken(copy)) {
            hr = MoveAsideLeftover(copy, leftover);
            if (FAILED(hr))
                return hr;
        }
        // Looked at before it is read: a version stored meanwhile then counts as another one.
        StoredVersion stored = StoredVersion::Of(storeFile);
        hr = DecryptToTemp(storeFile, copyFolder.Get(), place->name, tempFile);
        if (FAILED(hr)) {
            if (!leftover.empty())
                util::RenameNoReplace(leftover, copy);
            return hr;
        }
        if (!leftover.empty() && SameContent(QString::fromStdWString(leftover), QString::fromStdWString(copy)))
            util::DeleteFileIfPresent(leftover.c_str());
        // The record is of this copy: one kept from a copy that was written back and removed would make the
        // unchanged fresh copy look edited.
        LaunchedFile made {tempFile, util::LookAtEntryAt(copyFolder.Get(), name.constData()),
                           place->name.toStdWString(), std::move(stored), true};
        if (entry == m_files.end()) {
            m_files.push_back(std::move(made));
            entry = m_files.end() - 1;
        } else {
            *entry = std::move(made);
        }
    }
    entry->held = true;
    if (origin)
        *origin = fresh ? CopyOrigin::Fresh : CopyOrigin::Reused;

    // Only a copy made by this call goes again: a reused one may hold changes not yet written back.
    const auto dropFreshCopy = [&] {
        if (fresh && util::DeleteFileIfPresent(copy.c_str()))
            m_files.erase(entry);
    };
    if (util::IsCancelRequested(dialog)) {
        dropFreshCopy();
        return E_REQUEST_ABORTED;
    }
    // The application gets a path, not the file: only while the path still leads to the copy in the folder opened
    // above, so that a folder swapped for a link meanwhile gets it nowhere else.
    const util::EntryStatus inFolder = util::LookAtEntryAt(copyFolder.Get(), name.constData());
    const util::EntryStatus named = util::LookAtEntry(tempPath);
    if (inFolder.kind != util::EntryKind::File || named.kind != util::EntryKind::File
        || named.identity != inFolder.identity) {
        dropFreshCopy();
        return E_STORE_TAMPERED;
    }

    if (dialog) {
        const QString text = QCoreApplication::translate("DeviceLaunch", "Opening %1").arg(tempPath);
        dialog->SetMessageText(text.toStdWString().c_str());
    }
    // From here the opening cannot be taken back: the desktop's opener may start the application at any moment.
    if (!Launch(tempPath)) {
        // A decrypted copy that no application holds must not stay behind.
        dropFreshCopy();
        return E_FAIL;
    }
    return hr;
}

void LaunchedFileList::TellStoredBeside(util::IProgressDlg* dialog) const
{
    // Asked from the job's thread: the box goes over the job's dialog when that is a window.
    auto* parent = dynamic_cast<QWidget*>(dialog);
    if (m_storedBeside.empty() || !parent)
        return;
    QStringList lines;
    for (const CopyStoredBeside& beside : m_storedBeside) {
        lines << Translate(QT_TRANSLATE_NOOP("MainPrj",
                                             "%1 was stored anew while you had it open. Your edited copy "
                                             "is stored beside it as %2."))
                     .arg(QDir::toNativeSeparators(beside.item), beside.storedAs);
    }
    const std::wstring title = Translate(QT_TRANSLATE_NOOP("MainPrj", "Attention!")).toStdWString();
    const std::wstring text = lines.join(QStringLiteral("\n\n")).toStdWString();
    ShowMessageBoxBlocking(parent, title.c_str(), text.c_str(), QMessageBox::Ok, QMessageBox::Information);
}

bool LaunchedFileList::WriteBackRound(int launchFd, const QString& folder, UnchangedCopies unchanged, Round& round,
                                      HRESULT& result)
{
    struct Candidate
    {
        std::wstring path;
        LaunchedFile* opened; // null for a file that no copy of the list was opened as
        Found found;
    };
    std::vector<Candidate> candidates;
    // Unchanged copies hold their stored version: they go as they are, and only while they are.
    util::MovedSources unchangedCopies;
    std::set<std::wstring> opened;
    for (LaunchedFile& file : m_files) {
        opened.insert(file.path);
        if (round.done.count(file.path))
            continue;
        Found found = Locate(launchFd, folder, file.path);
        if (found.state == Found::State::Missing) {
            file.held = false;
            continue;
        }
        if (found.state == Found::State::Blocked) {
            // The application was handed a path that no longer leads to its copy: what it saved went elsewhere.
            if (file.held) {
                m_missingCopies.push_back(file.path);
                KeepFirstFailure(result, E_STORE_TAMPERED);
            }
            round.done.insert(file.path);
            continue;
        }
        if (!ChangedSince(found.look, file)) {
            if (unchanged == UnchangedCopies::Remove)
                unchangedCopies.AddFile(util::WidePathToNarrow(file.path), found.look);
            continue;
        }
        candidates.push_back({file.path, &file, std::move(found)});
    }
    // What else is there: copies of an earlier run and files that the editing applications put beside the copies.
    std::vector<std::wstring> files;
    CollectFiles(folder, files);
    for (const std::wstring& path : files) {
        if (opened.count(path) || round.done.count(path))
            continue;
        Found found = Locate(launchFd, folder, path);
        const auto stored = round.storedOthers.find(path);
        if (found.state != Found::State::Plain
            || (stored != round.storedOthers.end() && found.look.IsSameVersion(stored->second)))
            continue;
        candidates.push_back({path, nullptr, std::move(found)});
    }
    unchangedCopies.Remove({});
    if (candidates.empty())
        return false;
    if (round.last) {
        // Saved again in every round: the latest save stays in its copy, named, for the next write-back.
        for (const Candidate& candidate : candidates)
            m_keptCopies.push_back(candidate.path);
        KeepFirstFailure(result, E_SOURCE_CHANGED);
        return false;
    }

    struct Written
    {
        Candidate* candidate;
        StoredEdit edit;
    };
    std::vector<Written> written;
    for (Candidate& candidate : candidates) {
        const CopyPlace& place = candidate.found.place;
        EditedCopy copy;
        copy.folderFd = candidate.found.folder.Get();
        copy.name = QFile::encodeName(place.name).toStdString();
        copy.path = candidate.path;
        copy.displayFolder = place.folders.toStdWString();
        copy.item = candidate.opened && !candidate.opened->target.empty() ? candidate.opened->target
                                                                          : place.name.toStdWString();
        if (candidate.opened)
            copy.opened = candidate.opened->stored;
        StoredEdit edit;
        const HRESULT hr = StoreEditedCopy(copy, &edit);
        for (const std::wstring& changed : edit.changedFolders)
            m_changes.Add(QString::fromStdWString(changed));
        if (FAILED(hr)) {
            // A copy that its path no longer leads to is not where it was opened; any other stays with its changes.
            if (edit.pathElsewhere && candidate.opened)
                m_missingCopies.push_back(candidate.path);
            else
                m_keptCopies.push_back(candidate.path);
            round.done.insert(candidate.path);
            KeepFirstFailure(result, hr);
            continue;
        }
        if (candidate.opened) {
            // What was stored is the copy's version from now on, also beside a newer one: a later save goes over
            // it, not beside it once more.
            candidate.opened->target = edit.storedAs;
            candidate.opened->stored = edit.version;
        }
        if (edit.beside) {
            const QString item = QString::fromStdWString(copy.item);
            m_storedBeside.push_back({place.folders.isEmpty() ? item : place.folders + QLatin1Char('/') + item,
                                      QString::fromStdWString(edit.storedAs)});
        }
        written.push_back({&candidate, std::move(edit)});
    }
    if (written.empty())
        return false;

    // One flush of the device for all the entries and listings written back; until then the copies are the edits'
    // only sure place.
    if (const int error = util::SyncFileSystemOf(GetStoreRoot().toStdWString())) {
        // The store holds the edits, but the device did not say that it keeps them: the copies stay, and, still
        // counted as changed, go to the store again with the next write-back.
        for (const Written& done : written) {
            m_keptCopies.push_back(done.candidate->path);
            m_unconfirmedCopies.push_back(done.candidate->path);
            round.done.insert(done.candidate->path);
        }
        KeepFirstFailure(result, util::StatusFromErrorNumber(error));
        return false;
    }
    // Each copy goes only while it is the version that was stored: one saved again meanwhile stays for the next
    // round. An opened copy that is kept for its application is now unchanged, and stays as such.
    util::MovedSources stored;
    for (const Written& done : written) {
        if (!done.candidate->opened) {
            const CopyPlace& place = done.candidate->found.place;
            const QString item = place.folders.isEmpty() ? place.name : place.folders + QLatin1Char('/') + place.name;
            if (!m_othersWrittenBack.contains(item))
                m_othersWrittenBack << item;
        }
        if (done.candidate->opened)
            done.candidate->opened->look = done.edit.copy;
        else
            round.storedOthers[done.candidate->path] = done.edit.copy;
        const bool keep = done.candidate->opened && unchanged == UnchangedCopies::Keep;
        if (done.edit.copy.Exists() && !keep)
            stored.AddFile(util::WidePathToNarrow(done.candidate->path), done.edit.copy);
    }
    stored.Remove({});
    return true;
}

void LaunchedFileList::RemoveEmptyLaunchFolder(const QString& folder)
{
    // Links, pipes and devices hold nothing of the user's: they go, as links, with the folders. A file of any kind
    // keeps the whole folder.
    util::MovedSources rest;
    if (HoldsNoFile(QFile::encodeName(folder).toStdString(), rest))
        rest.Remove({});
}

HRESULT LaunchedFileList::WriteBackAll(util::IProgressDlg* dialog, UnchangedCopies unchanged)
{
    // Under a timed job this call comes from the job's thread and leaves the bars to the clock.
    if (dialog)
        dialog->JobIoBegin(0);
    m_keptCopies.clear();
    m_unconfirmedCopies.clear();
    m_missingCopies.clear();
    m_storedBeside.clear();
    m_othersWrittenBack.clear();
    m_changes = StoreChanges();

    HRESULT result = S_OK;
    const QString folder = LaunchFolder();
    const util::EntryKind state = folder.isEmpty() ? util::EntryKind::Missing : util::EntryKindOf(folder);
    util::UniqueFd launch;
    if (state == util::EntryKind::Folder) {
        if (const int error = util::OpenFolder(QFile::encodeName(folder).constData(), &launch))
            result = error == ELOOP ? E_STORE_TAMPERED : util::StatusFromErrorNumber(error);
    } else if (state != util::EntryKind::Missing) {
        // Whatever lies behind a planted link is not ours to store or delete.
        if (QFileInfo(folder).isSymLink())
            util::DeleteFileIfPresent(folder.toStdWString().c_str());
        result = E_STORE_TAMPERED;
    }
    if (launch) {
        Round round;
        for (int number = 0; number <= kWriteBackRounds; ++number) {
            round.last = number == kWriteBackRounds;
            if (!WriteBackRound(launch.Get(), folder, unchanged, round, result))
                break;
        }
        RemoveEmptyLaunchFolder(folder);
    }
    for (LaunchedFile& file : m_files) {
        if (file.held && !launch && state != util::EntryKind::Missing)
            m_missingCopies.push_back(file.path);
        if (!launch || !NameTaken(file.path))
            file.held = false;
    }

    TellStoredBeside(dialog);
    if (dialog)
        dialog->JobIoEnd(result);
    return result;
}

void LaunchedFileList::Remove(const wchar_t* tempFile)
{
    if (!tempFile)
        return;
    auto entry = Find(tempFile);
    if (entry != m_files.end() && util::DeleteFileIfPresent(tempFile))
        m_files.erase(entry);
}

void LaunchedFileList::RemoveCopiesOf(const QString& displayPath, bool folder)
{
    const QString launchFolder = LaunchFolder();
    const QString copy = CopyPathOf(displayPath);
    // A display name comes from the device: it must not lead out of the launch folder.
    if (copy.isEmpty() || !PlaceBelow(launchFolder, copy))
        return;
    const std::wstring wide = copy.toStdWString();
    if (folder)
        RemoveTree(wide.c_str());
    else
        Remove(wide.c_str());
}

void LaunchedFileList::RemoveTree(const wchar_t* folder)
{
    if (!folder)
        return;
    util::DeleteDirectoryTree(folder);
    const QString path = QString::fromWCharArray(folder);
    std::erase_if(m_files, [&path](const LaunchedFile& file) {
        return util::IsStrictlyInside(QString::fromStdWString(file.path), path) && !NameTaken(file.path);
    });
}

} // namespace vora::vaultora

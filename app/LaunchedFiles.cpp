#include "app/LaunchedFiles.h"

#include "app/DesktopOpener.h"
#include "app/Translate.h"
#include "app/WTMessageBoxDialog.h"
#include "store/FileTrace.h"
#include "store/FolderManifest.h"
#include "store/HostCopy.h"
#include "store/StoreHost.h"
#include "store/StoreOperations.h"
#include "util/Entries.h"
#include "util/FileSystem.h"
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
#include <mutex>
#include <optional>
#include <set>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vora::vaultora {

namespace {

constexpr int kMaxRetryNumber = 999;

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

// The copy as it is now: its full-precision write time and its size (both zero when it cannot be looked at).
LaunchedFile Snapshot(const std::wstring& path)
{
    LaunchedFile file;
    file.path = path;
    const util::EntryStatus status = util::LookAtEntry(path);
    if (status.kind == util::EntryKind::File) {
        file.writeTime = status.writeTime;
        file.size = status.size;
    }
    return file;
}

// Covers the header's fixed fields and the key blob's IV: a version written anew differs there even when the
// file system gave it the inode, size and clock tick of the one before.
constexpr std::size_t kVersionHeadBytes = 96;

// The version a store entry holds now; an empty one when it is no regular file.
StoredVersion StoredVersionOf(const std::wstring& entry)
{
    StoredVersion version;
    util::UniqueFd file;
    if (util::OpenFile(util::WidePathToNarrow(entry).c_str(), O_RDONLY, &file) != 0)
        return version;
    const util::EntryStatus status = util::LookAtOpenFile(file.Get());
    version.identity = status.identity;
    version.size = status.size;
    version.writeTime = status.writeTime;
    version.head.resize(kVersionHeadBytes);
    const ssize_t got = ::pread(file.Get(), version.head.data(), version.head.size(), 0);
    version.head.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return version;
}

// The copy as it is now, with the stored version it came from.
LaunchedFile SnapshotOfOpened(const std::wstring& path, StoredVersion stored)
{
    LaunchedFile file = Snapshot(path);
    file.stored = std::move(stored);
    return file;
}

// The store folder holds, under name, the very version the copy was decrypted from, or nothing of that name.
// Anything else (another entry, or the entry written anew) was stored while the copy was open.
bool HoldsOpenedVersion(const LaunchedFile& opened, const std::wstring& storeFolder, const std::wstring& name)
{
    FolderManifest manifest(ManifestPathOf(storeFolder.c_str()).c_str(), true);
    if (!manifest.IsLoaded())
        return true; // the write-back fails on it and keeps the copy
    const auto item = manifest.FindItemByName(name.c_str());
    if (item == manifest.End())
        return true;
    return StoredVersionOf(ItemPathOf(*item, storeFolder.c_str())) == opened.stored;
}

bool ChangedSince(const LaunchedFile& recorded)
{
    const LaunchedFile now = Snapshot(recorded.path);
    return now.writeTime.tv_sec != recorded.writeTime.tv_sec || now.writeTime.tv_nsec != recorded.writeTime.tv_nsec
        || now.size != recorded.size;
}

// The copy's last-write time in ticks, 0 when it cannot be read.
std::uint64_t WriteTimeOf(const wchar_t* path)
{
    util::_FILETIME time {};
    if (!util::GetFileTimes(path, nullptr, nullptr, &time))
        return 0;
    return util::FileTimeToTicks(time);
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

// The copy is a regular file reached through real folders only, from the open launch folder launchFd.
bool IsPlainCopy(int launchFd, const QString& launchFolder, const QString& copy)
{
    const std::optional<CopyPlace> place = PlaceBelow(launchFolder, copy);
    util::UniqueFd folder;
    return place && util::OpenFolderBelow(launchFd, QFile::encodeName(place->folders).toStdString(), &folder) == 0
        && util::LookAtEntryAt(folder.Get(), QFile::encodeName(place->name).constData()).kind == util::EntryKind::File;
}

} // namespace

LaunchedFileList::LaunchedFileList(FolderSource launchFolder)
    : m_launchFolder(std::move(launchFolder))
{
}

QString LaunchedFileList::LaunchFolder() const
{
    return m_launchFolder ? m_launchFolder() : QString();
}

void LaunchedFileList::SetOpener(Opener opener)
{
    std::lock_guard<std::mutex> lock(OpenerMutex());
    CurrentOpener() = std::move(opener);
}

std::wstring LaunchedFileList::RetryName(const std::wstring& path, int number)
{
    const std::size_t slash = path.rfind(L'/');
    const std::size_t nameStart = slash == std::wstring::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind(L'.');
    // A leading dot starts a hidden name, not an extension.
    const bool hasExtension = dot != std::wstring::npos && dot > nameStart;
    const std::wstring stem = hasExtension ? path.substr(0, dot) : path;
    const std::wstring extension = hasExtension ? path.substr(dot) : std::wstring();
    std::vector<wchar_t> buffer(stem.size() + extension.size() + 16);
    if (util::FormatWide(buffer.data(), static_cast<int>(buffer.size()), L"%s.%03d%s", stem.c_str(), number,
                         extension.c_str())
        < 0)
        return std::wstring();
    return std::wstring(buffer.data());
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
        StoredVersion stored = StoredVersionOf(storeFile);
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
        if (entry == m_files.end()) {
            m_files.push_back(SnapshotOfOpened(tempFile, std::move(stored)));
            entry = m_files.end() - 1;
        } else {
            *entry = SnapshotOfOpened(tempFile, std::move(stored));
        }
    }
    if (origin)
        *origin = fresh ? CopyOrigin::Fresh : CopyOrigin::Reused;

    // Only a copy made by this call goes again: a reused one may hold changes not yet written back.
    const auto dropFreshCopy = [&] {
        if (fresh && util::DeleteFileIfPresent(copy.c_str()))
            m_files.erase(entry);
    };
    if (util::IsCancelRequested(dialog)) {
        dropFreshCopy();
        return hr;
    }

    if (dialog) {
        const QString text = QCoreApplication::translate("DeviceLaunch", "Opening %1").arg(tempPath);
        dialog->SetMessageText(text.toStdWString().c_str());
    }
    if (!Launch(tempPath)) {
        // A decrypted copy that no application holds must not stay behind.
        dropFreshCopy();
        return E_FAIL;
    }
    return hr;
}

HRESULT LaunchedFileList::WriteBack(const std::wstring& tempFile, LaunchedFile* opened)
{
    const std::wstring folder = LaunchFolder().toStdWString();
    const std::size_t skip = std::min(folder.size() + 1, tempFile.size());
    const std::wstring relative = tempFile.substr(skip);
    const std::size_t slash = relative.rfind(L'/');
    const std::wstring relativeFolder = slash == std::wstring::npos ? std::wstring() : relative.substr(0, slash);
    const std::wstring name = slash == std::wstring::npos ? relative : relative.substr(slash + 1);

    // A copy that vanished leaves the store as it is, without folders made for it.
    if (!QFileInfo(QString::fromStdWString(tempFile)).isFile())
        return E_FAIL;

    std::wstring storeFolder;
    HRESULT hr = MakeStorePath(nullptr, relativeFolder.c_str(), storeFolder);
    if (FAILED(hr))
        return hr;

    FileInfoRecord record {};
    record.attributes = 0;
    record.time = WriteTimeOf(tempFile.c_str());
    const auto setName = [&record](const std::wstring& itemName) {
        const std::size_t length = std::min<std::size_t>(itemName.size(), std::size(record.name) - 1);
        std::copy_n(itemName.c_str(), length, record.name);
        record.name[length] = L'\0';
    };
    setName(name);

    std::uint32_t id = 0;
    if (opened && !HoldsOpenedVersion(*opened, storeFolder, name)) {
        // Both are the user's: the newer version stays, and the edit goes beside it under the first free name of
        // the rule that keeps an older copy.
        hr = E_FILE_ALREADY_EXISTS;
        for (int number = 1; number <= kMaxRetryNumber && hr == E_FILE_ALREADY_EXISTS; ++number) {
            const std::wstring candidate = RetryName(name, number);
            if (candidate.empty())
                continue;
            setName(candidate);
            hr = AddFileToStore(tempFile.c_str(), storeFolder.c_str(), &record, &id, nullptr, nullptr, false);
        }
        if (SUCCEEDED(hr)) {
            const QString folder = QString::fromStdWString(relativeFolder);
            const QString item = QString::fromStdWString(name);
            m_storedBeside.push_back(
                {folder.isEmpty() ? item : folder + QLatin1Char('/') + item, QString::fromWCharArray(record.name)});
        }
    } else {
        hr = AddFileToStore(tempFile.c_str(), storeFolder.c_str(), &record, &id, nullptr, nullptr, true);
        // The version just stored is the copy's own: an application that saves the copy again later goes over it.
        if (SUCCEEDED(hr) && opened)
            opened->stored = StoredVersionOf(storeFolder + L"/" + std::to_wstring(id));
    }
    // The copy stays until the stored version is on the device (WriteBackAll).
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

void LaunchedFileList::CollectFiles(const QString& folder, std::vector<std::wstring>& files)
{
    QString base = folder;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    std::vector<std::string> names;
    util::ListEntryNames(QFile::encodeName(base).constData(), &names);
    for (const std::string& name : names) {
        const QString path = base + QFile::decodeName(name.c_str());
        // Links hold none of the store's data (editors leave lock links) and a link to a folder could lead
        // back into the walk; they go with the folder, and so do pipes and devices.
        const util::EntryKind kind = util::EntryKindOf(path);
        if (kind == util::EntryKind::Folder)
            CollectFiles(path, files);
        else if (kind == util::EntryKind::File)
            files.push_back(path.toStdWString());
    }
}

HRESULT LaunchedFileList::WriteBackAll(util::IProgressDlg* dialog)
{
    // Under a timed job this call comes from the job's thread and leaves the bars to the clock.
    if (dialog)
        dialog->JobIoBegin(0);
    m_keptCopies.clear();
    m_storedBeside.clear();

    HRESULT result = S_OK;
    const QString folder = LaunchFolder();
    const util::EntryKind state = folder.isEmpty() ? util::EntryKind::Missing : util::EntryKindOf(folder);
    if (state != util::EntryKind::Missing && state != util::EntryKind::Folder) {
        // Whatever lies behind a planted link is not ours to store or delete.
        if (QFileInfo(folder).isSymLink())
            util::DeleteFileIfPresent(folder.toStdWString().c_str());
        result = E_STORE_TAMPERED;
    } else if (state == util::EntryKind::Folder) {
        util::UniqueFd launch;
        util::OpenFolder(QFile::encodeName(folder).constData(), &launch);
        // The copies written back, deleted only once their stored versions are on the device.
        std::set<std::wstring> written;
        for (LaunchedFile& file : m_files) {
            if (!launch || !IsPlainCopy(launch.Get(), folder, QString::fromStdWString(file.path)))
                continue;
            if (!ChangedSince(file))
                util::DeleteFileIfPresent(file.path.c_str());
            else if (SUCCEEDED(WriteBack(file.path, &file)))
                written.insert(file.path);
        }

        // What is still there: copies whose write-back failed above, copies of an earlier run and files that
        // the editing applications put beside the copies. A copy that still cannot be stored stays, with the
        // folder, so that the user's changes are not lost; the caller tells the user where it is.
        std::vector<std::wstring> files;
        CollectFiles(folder, files);
        for (const std::wstring& file : files) {
            if (written.count(file))
                continue;
            const auto opened = Find(file.c_str());
            const HRESULT hr = WriteBack(file, opened != m_files.end() ? &*opened : nullptr);
            if (SUCCEEDED(hr)) {
                written.insert(file);
            } else {
                m_keptCopies.push_back(file);
                if (SUCCEEDED(result))
                    result = hr;
            }
        }
        // One flush of the device for all the entries and listings written back; until then the copies are the
        // edits' only sure place.
        if (!written.empty()) {
            const int error = util::SyncFileSystemOf(GetStoreRoot().toStdWString());
            for (const std::wstring& file : written) {
                if (error != 0)
                    m_keptCopies.push_back(file);
                else
                    util::DeleteFileIfPresent(file.c_str());
            }
            if (error != 0 && SUCCEEDED(result))
                result = util::StatusFromErrorNumber(error);
        }
        if (m_keptCopies.empty())
            util::DeleteDirectoryTree(folder.toStdWString().c_str());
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
    if (launchFolder.isEmpty())
        return;
    const QString copy = launchFolder + QLatin1Char('/') + displayPath;
    // A display name comes from the device: it must not lead out of the launch folder.
    if (!PlaceBelow(launchFolder, copy))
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

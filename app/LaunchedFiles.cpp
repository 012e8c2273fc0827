#include "app/LaunchedFiles.h"

#include "app/DesktopOpener.h"
#include "store/FileTrace.h"
#include "store/HostCopy.h"
#include "store/StoreOperations.h"
#include "util/Entries.h"
#include "util/FileSystem.h"
#include "util/Paths.h"
#include "util/Progress.h"
#include "util/ReplaceBeside.h"
#include "util/WideString.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <utility>

#include <sys/stat.h>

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
    LaunchedFile file {path};
    const util::EntryStatus status = util::LookAtEntry(path);
    if (status.kind == util::EntryKind::File) {
        file.writeTime = status.writeTime;
        file.size = status.size;
    }
    return file;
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

// tempFile lies below folder: folder, '/', then names that are neither empty nor "." nor "..". Display names come
// from the device's manifests and must not lead a copy out of the launch folder.
bool IsBelowFolder(const QString& tempFile, const QString& folder)
{
    if (!util::IsStrictlyInside(tempFile, folder))
        return false;
    const QStringList names = tempFile.mid(folder.size() + 1).split(QLatin1Char('/'));
    return std::none_of(names.begin(), names.end(), [](const QString& name) {
        return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..");
    });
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

// Makes each missing folder from the launch folder down to the copy's folder, for the user alone; one that
// exists must be a real folder, never a link that would lead the copy elsewhere.
HRESULT MakeCopyFolders(const QString& launchFolder, const QString& copy)
{
    QStringList names = copy.mid(launchFolder.size() + 1).split(QLatin1Char('/'));
    names.removeLast();
    QString path = launchFolder;
    for (int i = -1; i < names.size(); ++i) {
        if (i >= 0)
            path += QLatin1Char('/') + names[i];
        util::EntryKind kind = util::EntryKindOf(path);
        if (kind == util::EntryKind::Missing) {
            if (::mkdir(QFile::encodeName(path).constData(), kPrivateFolderMode) != 0 && errno != EEXIST)
                return util::StatusFromLastError();
            kind = util::EntryKindOf(path);
        }
        if (kind == util::EntryKind::File)
            return util::StatusFromErrorCode(ENOTDIR);
        if (kind != util::EntryKind::Folder)
            return E_STORE_TAMPERED;
    }
    return S_OK;
}

// The copy is a regular file reached through real folders only.
bool IsPlainCopy(const QString& launchFolder, const QString& copy)
{
    QString path = launchFolder;
    const QStringList names = copy.mid(launchFolder.size() + 1).split(QLatin1Char('/'));
    for (int i = -1; i < names.size() - 1; ++i) {
        if (i >= 0)
            path += QLatin1Char('/') + names[i];
        if (util::EntryKindOf(path) != util::EntryKind::Folder)
            return false;
    }
    return util::EntryKindOf(copy) == util::EntryKind::File;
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

bool LaunchedFileList::IsDamagedStoreFile(HRESULT code)
{
    // A length that is no whole number of cipher blocks comes back as a buffer too small for the last block.
    return code == E_FILE_NOT_FOUND || code == E_CRYPT_INVALID_HEADER || code == E_CRYPT_NOT_AUTHENTIC
        || code == E_CRYPT_ALGORITHM_MISMATCH || code == E_CRYPT_READ_FILE_FAILED || code == E_CRYPT_BUFFER_TOO_SMALL;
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

HRESULT LaunchedFileList::DecryptToTemp(const wchar_t* storeFile, const wchar_t* tempFile)
{
    // Without a callback: a half-written copy would be worth nothing to the application that opens it.
    const HRESULT hr = DecryptToHostFile(storeFile, tempFile, kPrivateCopyMode, nullptr, nullptr);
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
    return DesktopOpener::Hand(QUrl::fromLocalFile(path));
}

HRESULT LaunchedFileList::Open(const wchar_t* storeFile, const wchar_t* tempFile, util::IProgressDlg* dialog)
{
    if (!storeFile || !tempFile)
        return E_INVALIDARG;
    const QString folder = LaunchFolder();
    if (folder.isEmpty())
        return E_UNEXPECTED;
    const QString tempPath = QString::fromWCharArray(tempFile);
    if (!IsBelowFolder(tempPath, folder))
        return E_INVALIDARG;

    const HRESULT folders = MakeCopyFolders(folder, tempPath);
    if (FAILED(folders))
        return folders;

    auto entry = Find(tempFile);
    HRESULT hr = S_OK;
    bool fresh = false;
    if (entry == m_files.end() || !util::PathExists(tempFile)) {
        // A file at that place that the list does not know comes from a run that ended before writing it back
        // and may hold the only copy of its changes: it moves aside and goes to the store with the next
        // write-back, unless it turns out to hold exactly what the store holds.
        std::wstring leftover;
        if (entry == m_files.end() && NameTaken(tempFile)) {
            hr = MoveAsideLeftover(tempFile, leftover);
            if (FAILED(hr))
                return hr;
        }
        hr = DecryptToTemp(storeFile, tempFile);
        if (FAILED(hr)) {
            if (!leftover.empty())
                util::RenameNoReplace(leftover, tempFile);
            return hr;
        }
        if (!leftover.empty() && SameContent(QString::fromStdWString(leftover), tempPath))
            util::DeleteFileIfPresent(leftover.c_str());
        // The record is of this copy: one kept from a copy that was written back and removed would make the
        // unchanged fresh copy look edited.
        if (entry == m_files.end()) {
            m_files.push_back(Snapshot(tempFile));
            entry = m_files.end() - 1;
        } else {
            *entry = Snapshot(tempFile);
        }
        fresh = true;
    }

    if (util::IsCancelRequested(dialog)) {
        // Only a copy made by this call goes: a reused one may hold changes not yet written back.
        if (fresh && util::DeleteFileIfPresent(tempFile))
            m_files.erase(entry);
        return hr;
    }

    if (dialog) {
        const QString text = QCoreApplication::translate("DeviceLaunch", "Opening %1").arg(tempPath);
        dialog->SetMessageText(text.toStdWString().c_str());
    }
    if (!Launch(tempPath))
        hr = E_FAIL;
    return hr;
}

HRESULT LaunchedFileList::WriteBack(const std::wstring& tempFile)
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
    const std::size_t length = std::min<std::size_t>(name.size(), std::size(record.name) - 1);
    std::copy_n(name.c_str(), length, record.name);
    record.name[length] = L'\0';

    std::uint32_t id = 0;
    hr = AddFileToStore(tempFile.c_str(), storeFolder.c_str(), &record, &id, nullptr, nullptr, true);
    if (SUCCEEDED(hr))
        util::DeleteFileIfPresent(tempFile.c_str());
    return hr;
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

    HRESULT result = S_OK;
    const QString folder = LaunchFolder();
    const util::EntryKind state = folder.isEmpty() ? util::EntryKind::Missing : util::EntryKindOf(folder);
    if (state != util::EntryKind::Missing && state != util::EntryKind::Folder) {
        // Whatever lies behind a planted link is not ours to store or delete.
        if (QFileInfo(folder).isSymLink())
            util::DeleteFileIfPresent(folder.toStdWString().c_str());
        result = E_STORE_TAMPERED;
    } else if (state == util::EntryKind::Folder) {
        for (const LaunchedFile& file : m_files) {
            if (!IsPlainCopy(folder, QString::fromStdWString(file.path)))
                continue;
            if (ChangedSince(file))
                WriteBack(file.path);
            else
                util::DeleteFileIfPresent(file.path.c_str());
        }

        // What is still there: copies whose write-back failed above, copies of an earlier run and files that
        // the editing applications put beside the copies. A copy that still cannot be stored stays, with the
        // folder, so that the user's changes are not lost; the caller tells the user where it is.
        std::vector<std::wstring> files;
        CollectFiles(folder, files);
        for (const std::wstring& file : files) {
            const HRESULT hr = WriteBack(file);
            if (FAILED(hr)) {
                m_keptCopies.push_back(file);
                if (SUCCEEDED(result))
                    result = hr;
            }
        }
        if (m_keptCopies.empty())
            util::DeleteDirectoryTree(folder.toStdWString().c_str());
    }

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

#include "transfer/CopyToTempThread.h"

#include "app/Translate.h"
#include "store/FileTrace.h"
#include "store/FolderManifest.h"
#include "store/HostCopy.h"
#include "store/StoreOperations.h"
#include "transfer/TransferSources.h"
#include "util/Entries.h"
#include "util/FileSystem.h"
#include "util/Progress.h"
#include "util/StatusCodes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include <cerrno>
#include <map>
#include <set>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

namespace vora::vaultora {

namespace {

const char kTitle[] = QT_TRANSLATE_NOOP("MainPrj", "Decrypting...");
const char kFileExists[] = QT_TRANSLATE_NOOP("MainPrj", "File '%s' already exists.\nDo you want to overwrite it?");
const char kSameName[] = QT_TRANSLATE_NOOP("MainPrj", "Another of the selected items has the same name.");

// Failures that come from the store item itself, not from the host: the item is left out, the rest goes on.
bool IsDamagedItemStatus(HRESULT hr)
{
    // A length that is no whole number of cipher blocks reaches here as a buffer too small for the last block.
    return hr == E_STORE_TAMPERED || hr == E_FILE_NOT_FOUND || hr == E_CRYPT_INVALID_HEADER
        || hr == E_CRYPT_NOT_AUTHENTIC || hr == E_CRYPT_ALGORITHM_MISMATCH || hr == E_CRYPT_READ_FILE_FAILED
        || hr == E_CRYPT_BUFFER_TOO_SMALL;
}

// A failure that concerns the item alone, so that the items after it still come out: a damaged store item, or a
// host name that the host refuses or that an entry of the other kind holds. A failure of the destination as a
// whole (full, read-only, gone) would meet every item after it.
bool IsItemOwnFailure(HRESULT hr)
{
    if (IsDamagedItemStatus(hr))
        return true;
    for (const int error : {EEXIST, EISDIR, ENOTDIR, ENAMETOOLONG, ELOOP, EILSEQ, EINVAL}) {
        if (hr == util::StatusFromErrorCode(static_cast<std::uint32_t>(error)))
            return true;
    }
    return false;
}

// What a store entry is comes from util::EntryKindOf, which follows no link: a link, pipe or device where a file
// or folder belongs is foreign to the store.
using util::EntryKind;

bool IsForeign(EntryKind kind)
{
    return kind == EntryKind::Link || kind == EntryKind::Other;
}

// A name from a manifest becomes one component of a host path: it must not climb out of the destination or
// reach below it. The store itself never writes such names, so one of them means the store was tampered with.
bool IsSafeHostName(const std::wstring& name)
{
    return name.find(L'\0') == std::wstring::npos && IsValidStoreName(name.c_str());
}

QString JoinPath(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace

CopyToTempThread::CopyToTempThread(ProgressDialog* dialog, const QList<QUrl>& storeItems, const QString& hostFolder)
    : CopyThread(dialog, storeItems)
    , m_hostFolder(hostFolder)
    , m_fileMode(kUserCopyMode)
    , m_folderMode(0777)
{
}

void CopyToTempThread::SetPrivateCopies(bool privateCopies)
{
    m_fileMode = privateCopies ? kPrivateCopyMode : kUserCopyMode;
    m_folderMode = privateCopies ? kPrivateFolderMode : 0777;
}

QList<QUrl> CopyToTempThread::GetCopiedUrls() const
{
    return m_produced;
}

int CopyToTempThread::CountProgressSteps()
{
    int steps = 0;
    for (const QUrl& url : m_sources) {
        QCoreApplication::processEvents();
        if (IsCancelRequested())
            break;
        steps += CountEntrySteps(SourcePath(url));
    }
    return steps;
}

int CopyToTempThread::CountEntrySteps(const QString& path)
{
    const std::wstring wide = path.toStdWString();
    switch (util::EntryKindOf(path)) {
    case EntryKind::Folder:
        return CountFolderSteps(wide.c_str(), m_dialog);
    case EntryKind::File:
        return util::GetFileProgressSteps(wide.c_str());
    default:
        return 0;
    }
}

int CopyToTempThread::CountFolderSteps(const wchar_t* storeFolder, util::IProgressDlg* dialog)
{
    const QString folder = QString::fromWCharArray(storeFolder ? storeFolder : L"");
    // The copy refuses a link in the store, so the count must not follow one either: a link upwards would
    // walk the host's folders round the loop.
    if (util::EntryKindOf(folder) != EntryKind::Folder)
        return 0;
    QDir dir(folder);
    int steps = 0;
    const QFileInfoList entries
        = dir.entryInfoList(dir.filter() | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        QCoreApplication::processEvents();
        if (util::IsCancelRequested(dialog))
            break;
        const QString path = entry.filePath();
        const std::wstring wide = path.toStdWString();
        const EntryKind kind = util::EntryKindOf(path);
        if (kind == EntryKind::Folder)
            steps += CountFolderSteps(wide.c_str(), dialog);
        else if (kind == EntryKind::File && !IsManifestFileName(entry.fileName().toStdWString().c_str()))
            steps += util::GetFileProgressSteps(wide.c_str());
    }
    return steps + 1;
}

HRESULT CopyToTempThread::DecryptOneFile(const std::wstring& storeFile, int folder, const QString& name,
                                         const QString& shown)
{
    const HRESULT hr = DecryptToHostFileAt(storeFile, folder, QFile::encodeName(name).toStdString(), m_fileMode,
                                           &CryptProgress, ProgressData());
    if (hr == E_REQUEST_ABORTED)
        m_aborted = true;
    if (SUCCEEDED(hr) && IsFileTracingEnabled())
        TraceFileDecrypted(QString::fromStdWString(storeFile), shown);
    return hr;
}

bool CopyToTempThread::LeaveOutFailed(const QString& hostPath, HRESULT hr)
{
    LeaveOut(QDir::toNativeSeparators(hostPath), hr);
    if (IsItemOwnFailure(hr))
        return true;
    if (SUCCEEDED(m_stop))
        m_stop = hr;
    return false;
}

bool CopyToTempThread::Stopping() const
{
    return FAILED(m_stop) || m_aborted || IsCancelRequested();
}

int CopyToTempThread::DecryptItems()
{
    if (!StartJob(kTitle))
        return 0;
    if (m_sources.isEmpty() || m_hostFolder.isEmpty()) {
        const HRESULT result = m_sources.isEmpty() ? S_FALSE : E_FAIL;
        if (m_dialog) {
            m_dialog->JobIoBegin(0);
            m_dialog->JobIoEnd(result);
        }
        return result;
    }
    if (m_dialog)
        BeginSteps(CountProgressSteps());
    // Opened once, as the user named it: what the copy makes below it is reached through it.
    m_host.Reset(::open(QFile::encodeName(m_hostFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    m_hostError = m_host ? S_OK : util::StatusFromLastError();

    HRESULT code = S_OK;
    // Items of one name selected together come out under one host name: the second is left out. The store lists a
    // name once per folder, so two of one folder mean a tampered manifest; two of different folders (the tree view
    // selects across folders) are only the user's choice.
    std::map<std::wstring, QString> names;
    for (const QUrl& url : m_sources) {
        const QString path = SourcePath(url);
        const std::wstring name = DisplayNameOf(path.toStdWString().c_str());
        if (!name.empty()) {
            const QString parent = QFileInfo(path).path();
            const auto [first, inserted] = names.emplace(name, parent);
            if (!inserted) {
                const QString target = QDir::toNativeSeparators(JoinPath(m_hostFolder, QString::fromStdWString(name)));
                if (first->second == parent)
                    LeaveOut(target, E_STORE_TAMPERED);
                else
                    LeaveOut(target, E_FILE_ALREADY_EXISTS, Translate(kSameName));
                if (m_dialog)
                    CompleteSteps(CountEntrySteps(path));
                continue;
            }
        }
        if (DecryptSource(url, code) == Next::Stop)
            break;
    }
    if (FAILED(m_stop))
        code = m_stop;
    return EndJob(code);
}

CopyToTempThread::Next CopyToTempThread::DecryptSource(const QUrl& url, HRESULT& code)
{
    const QString path = SourcePath(url);
    const std::wstring widePath = path.toStdWString();
    m_declined = false;
    m_aborted = false;
    m_sourceFailed = false;
    const EntryKind kind = util::EntryKindOf(path);
    const std::wstring wideName = DisplayNameOf(widePath.c_str());
    const bool safeName = !wideName.empty() && IsSafeHostName(wideName);
    const QString name = QString::fromStdWString(wideName);
    if (kind == EntryKind::Missing || IsForeign(kind) || !safeName) {
        LeaveOut(safeName ? name : path, E_STORE_TAMPERED);
        return Next::Go;
    }
    if (m_dialog)
        m_dialog->SetMessageText2(wideName.c_str());
    const QString target = JoinPath(m_hostFolder, name);
    if (!m_host) {
        // The destination itself cannot be written into: nothing can come out.
        LeaveOut(QDir::toNativeSeparators(target), m_hostError);
        m_stop = m_hostError;
        return Next::Stop;
    }
    if (kind == EntryKind::File)
        return DecryptTopFile(url, widePath, name, target, code);

    bool overwriteAll = false;
    bool present = false;
    if (!DecryptFolderInto(path, m_host.Get(), name, target, overwriteAll, present) || Stopping())
        return Next::Stop;
    if (!present)
        return Next::Go;
    code = S_OK;
    m_produced.append(QUrl::fromLocalFile(target));
    if (!m_declined && !m_sourceFailed)
        m_transferred.append(url);
    return Next::Go;
}

CopyToTempThread::Next CopyToTempThread::DecryptTopFile(const QUrl& url, const std::wstring& storeFile,
                                                        const QString& name, const QString& target, HRESULT& code)
{
    const util::EntryStatus existing = util::LookAtEntryAt(m_host.Get(), QFile::encodeName(name).constData());
    if (existing.Exists() && existing.kind != EntryKind::Folder) {
        const bool replace = AskReplace(kFileExists, target) == QMessageBox::Yes;
        // Cancelled while asked: nothing more is started, whatever the answer.
        if (IsCancelRequested())
            return Next::Stop;
        if (!replace) {
            // What was counted for this item: the store file's size.
            if (m_dialog)
                CompleteSteps(util::GetFileProgressSteps(storeFile.c_str()));
            return Next::Go;
        }
    }
    const HRESULT hr = DecryptOneFile(storeFile, m_host.Get(), name, target);
    if (hr == E_REQUEST_ABORTED)
        return Next::Stop;
    if (m_dialog)
        m_dialog->SetMessageText3(L"");
    if (FAILED(hr))
        return LeaveOutFailed(target, hr) ? Next::Go : Next::Stop;
    code = hr;
    m_produced.append(QUrl::fromLocalFile(target));
    m_transferred.append(url);
    return Next::Go;
}

HRESULT CopyToTempThread::DecryptFolder(const wchar_t* storeFolder, const wchar_t* hostFolder, bool& overwriteAll)
{
    const QString store = QString::fromWCharArray(storeFolder ? storeFolder : L"");
    const QString host = SourcePath(QUrl::fromLocalFile(QString::fromWCharArray(hostFolder ? hostFolder : L"")));
    const QFileInfo info(host);
    const util::UniqueFd parent(::open(QFile::encodeName(info.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent)
        return util::StatusFromLastError();
    bool present = false;
    const bool go = DecryptFolderInto(store, parent.Get(), info.fileName(), host, overwriteAll, present);
    if (m_aborted)
        return E_REQUEST_ABORTED;
    return go || SUCCEEDED(m_stop) ? S_OK : m_stop;
}

bool CopyToTempThread::DecryptFolderInto(const QString& storeFolder, int parent, const QString& name,
                                         const QString& host, bool& overwriteAll, bool& present)
{
    present = false;
    const EntryKind kind = util::EntryKindOf(storeFolder);
    if (storeFolder.isEmpty() || (kind != EntryKind::Folder && kind != EntryKind::Missing)) {
        LeaveOut(QDir::toNativeSeparators(host), E_STORE_TAMPERED);
        return true;
    }
    const HostFolder folder = OpenHostFolder(storeFolder, parent, name, host, overwriteAll, present);
    if (!folder.fd)
        return !Stopping();
    CompleteSteps(1);
    // A folder whose entry is gone comes out empty, as one without a manifest does.
    if (kind == EntryKind::Missing) {
        LeaveOut(QDir::toNativeSeparators(host), E_STORE_TAMPERED);
        return true;
    }
    return DecryptListedItems(storeFolder, folder, overwriteAll);
}

CopyToTempThread::HostFolder CopyToTempThread::OpenHostFolder(const QString& storeFolder, int parent,
                                                              const QString& name, const QString& host,
                                                              bool& overwriteAll, bool& present)
{
    HostFolder folder;
    folder.path = host;
    const QByteArray entry = QFile::encodeName(name);
    const util::EntryStatus existing = util::LookAtEntryAt(parent, entry.constData());
    int error = 0;
    if (existing.kind == EntryKind::Folder) {
        present = true;
        if (!overwriteAll) {
            overwriteAll = AskReplace(kDirectoryExists, host) == QMessageBox::Yes;
            if (IsCancelRequested())
                return folder;
            if (!overwriteAll) {
                m_declined = true;
                if (m_dialog) {
                    const std::wstring wide = storeFolder.toStdWString();
                    CompleteSteps(CountFolderSteps(wide.c_str(), m_dialog));
                }
                return folder;
            }
        }
        error = util::OpenFolderAt(parent, entry.constData(), &folder.fd);
    } else if (existing.error == ENOENT) {
        error = util::MakeFolderAt(parent, entry.constData(), m_folderMode, &folder.fd);
    } else {
        // A file, link or other entry has the name (a link is not followed), or it cannot be looked at.
        error = existing.error != 0 ? existing.error : EEXIST;
    }
    if (error != 0) {
        present = false;
        folder.fd.Reset();
        LeaveOutFailed(host, util::StatusFromErrorCode(static_cast<std::uint32_t>(error)));
        return folder;
    }
    present = true;
    return folder;
}

bool CopyToTempThread::DecryptListedItems(const QString& storeFolder, const HostFolder& host, bool& overwriteAll)
{
    std::wstring prefix = storeFolder.toStdWString();
    const std::wstring manifestPath = ManifestPathOf(prefix.c_str());
    const FolderManifest manifest(manifestPath.c_str(), true);
    if (!manifest.IsLoaded()) {
        LeaveOut(QDir::toNativeSeparators(host.path), E_STORE_TAMPERED);
        return true;
    }
    EnsureTrailingSlash(prefix);

    // The store never lists a name twice: a repeat would replace on the host what its first came out as.
    std::set<std::wstring> names;
    for (auto item = manifest.Begin(); item != manifest.End(); ++item) {
        const QString name = QString::fromStdWString(item->GetName());
        const QString hostChild = JoinPath(host.path, name);
        if (!IsSafeHostName(item->GetName()) || !names.insert(item->GetName()).second) {
            LeaveOut(QDir::toNativeSeparators(hostChild), E_STORE_TAMPERED);
            continue;
        }
        const std::wstring storeChild = prefix + item->ItemFileName();
        const EntryKind childKind = util::EntryKindOf(QString::fromStdWString(storeChild));
        if (item->IsDirectory()) {
            if (childKind == EntryKind::File || IsForeign(childKind)) {
                LeaveOut(QDir::toNativeSeparators(hostChild), E_STORE_TAMPERED);
                continue;
            }
            bool present = false;
            if (!DecryptFolderInto(QString::fromStdWString(storeChild), host.fd.Get(), name, hostChild, overwriteAll,
                                   present)
                || Stopping())
                return false;
            continue;
        }
        if (childKind != EntryKind::File) {
            LeaveOut(QDir::toNativeSeparators(hostChild),
                     childKind == EntryKind::Missing ? E_FILE_NOT_FOUND : E_STORE_TAMPERED);
            continue;
        }
        if (!DecryptChildFile(storeChild, host, name))
            return false;
    }
    return true;
}

bool CopyToTempThread::DecryptChildFile(const std::wstring& storeChild, const HostFolder& host, const QString& name)
{
    if (m_dialog)
        m_dialog->SetMessageText2(name.toStdWString().c_str());
    const QString hostChild = JoinPath(host.path, name);
    const HRESULT hr = DecryptOneFile(storeChild, host.fd.Get(), name, hostChild);
    if (hr == E_REQUEST_ABORTED)
        return false;
    if (m_dialog)
        m_dialog->SetMessageText3(L"");
    if (FAILED(hr))
        return LeaveOutFailed(hostChild, hr);
    return true;
}

} // namespace vora::vaultora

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
#include <set>
#include <string>

#include <sys/stat.h>

namespace vora::vaultora {

namespace {

const char kTitle[] = QT_TRANSLATE_NOOP("MainPrj", "Decrypting...");
const char kFileExists[] = QT_TRANSLATE_NOOP("MainPrj", "File '%s' already exists.\nDo you want to overwrite it?");
const char kDirectoryExists[] = QT_TRANSLATE_NOOP(
    "MainPrj", "Directory '%s' already exists.\nContinuing will overwrite existing files.\nDo you want to continue?");
const char kLeftOut[] = QT_TRANSLATE_NOOP("MainPrj", "%1 was left out:\n%2");

// Failures that come from the store item itself, not from the host: the item is left out, the rest goes on.
bool IsDamagedItemStatus(HRESULT hr)
{
    // A length that is no whole number of cipher blocks reaches here as a buffer too small for the last block.
    return hr == E_STORE_TAMPERED || hr == E_FILE_NOT_FOUND || hr == E_CRYPT_INVALID_HEADER
        || hr == E_CRYPT_NOT_AUTHENTIC || hr == E_CRYPT_ALGORITHM_MISMATCH || hr == E_CRYPT_READ_FILE_FAILED
        || hr == E_CRYPT_BUFFER_TOO_SMALL;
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

HRESULT CopyToTempThread::DecryptOneFile(const std::wstring& storeFile, const std::wstring& hostFile)
{
    const HRESULT hr = DecryptToHostFile(storeFile, hostFile, m_fileMode, &CryptProgress, ProgressData());
    if (hr == E_REQUEST_ABORTED)
        m_aborted = true;
    if (SUCCEEDED(hr) && IsFileTracingEnabled())
        TraceFileDecrypted(QString::fromStdWString(storeFile), QString::fromStdWString(hostFile));
    return hr;
}

void CopyToTempThread::ReportDamaged(HRESULT code, const QString& hostPath)
{
    m_damagedBelow = true;
    if (SUCCEEDED(m_firstDamage))
        m_firstDamage = code;
    if (m_dialog)
        ShowError(Translate(kLeftOut).arg(QDir::toNativeSeparators(hostPath), util::ErrorText(code)), m_dialog);
}

HRESULT CopyToTempThread::MakeHostFolder(const QString& host)
{
    if (host.isEmpty())
        return util::StatusFromErrorCode(ENOENT);
    if (::mkdir(QFile::encodeName(host).constData(), m_folderMode) == 0)
        return S_OK;
    return util::StatusFromLastError();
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

    HRESULT code = S_OK;
    m_firstDamage = S_OK;
    // Items of one name selected together come out under one host name: the second is a repeat, as in a folder.
    std::set<std::wstring> names;
    for (const QUrl& url : m_sources) {
        const QString path = SourcePath(url);
        const std::wstring name = DisplayNameOf(path.toStdWString().c_str());
        if (!name.empty() && !names.insert(name).second) {
            ReportDamaged(E_STORE_TAMPERED, JoinPath(m_hostFolder, QString::fromStdWString(name)));
            if (m_dialog)
                CompleteSteps(CountEntrySteps(path));
            continue;
        }
        if (DecryptSource(url, code) == Next::Stop)
            break;
    }
    if (SUCCEEDED(code) && FAILED(m_firstDamage))
        code = m_firstDamage;
    EndJob(code);
    return code;
}

CopyToTempThread::Next CopyToTempThread::DecryptSource(const QUrl& url, HRESULT& code)
{
    const QString path = SourcePath(url);
    const std::wstring widePath = path.toStdWString();
    m_declined = false;
    m_aborted = false;
    m_damagedBelow = false;
    const EntryKind kind = util::EntryKindOf(path);
    const std::wstring name = DisplayNameOf(widePath.c_str());
    const bool safeName = !name.empty() && IsSafeHostName(name);
    if (kind == EntryKind::Missing || IsForeign(kind) || !safeName) {
        ReportDamaged(E_STORE_TAMPERED, safeName ? QString::fromStdWString(name) : path);
        return Next::Go;
    }
    if (m_dialog)
        m_dialog->SetMessageText2(name.c_str());
    const QString target = JoinPath(m_hostFolder, QString::fromStdWString(name));
    if (kind == EntryKind::File)
        return DecryptTopFile(url, widePath, target, code);

    bool overwriteAll = false;
    const std::wstring wideTarget = target.toStdWString();
    code = DecryptFolder(widePath.c_str(), wideTarget.c_str(), overwriteAll);
    if (code == E_REQUEST_ABORTED) {
        code = S_OK;
        return Next::Stop;
    }
    if (FAILED(code) || m_aborted || IsCancelRequested())
        return Next::Stop;
    m_produced.append(QUrl::fromLocalFile(target));
    if (!m_declined && !m_damagedBelow)
        m_transferred.append(url);
    return Next::Go;
}

CopyToTempThread::Next CopyToTempThread::DecryptTopFile(const QUrl& url, const std::wstring& storeFile,
                                                        const QString& target, HRESULT& code)
{
    const QFileInfo existing(target);
    if (existing.exists() && !existing.isDir() && AskReplace(kFileExists, target) != QMessageBox::Yes) {
        // What was counted for this item: the store file's size.
        if (m_dialog)
            CompleteSteps(util::GetFileProgressSteps(storeFile.c_str()));
        return Next::Go;
    }
    const HRESULT hr = DecryptOneFile(storeFile, target.toStdWString());
    if (hr == E_REQUEST_ABORTED) {
        code = S_OK;
        return Next::Stop;
    }
    if (m_dialog)
        m_dialog->SetMessageText3(L"");
    if (FAILED(hr) && IsDamagedItemStatus(hr)) {
        ReportDamaged(hr, target);
        return Next::Go;
    }
    code = hr;
    if (FAILED(code))
        return Next::Stop;
    m_produced.append(QUrl::fromLocalFile(target));
    m_transferred.append(url);
    return Next::Go;
}

HRESULT CopyToTempThread::DecryptFolder(const wchar_t* storeFolder, const wchar_t* hostFolder, bool& overwriteAll)
{
    const QString store = QString::fromWCharArray(storeFolder ? storeFolder : L"");
    const QString host = QString::fromWCharArray(hostFolder ? hostFolder : L"");
    const EntryKind kind = util::EntryKindOf(store);
    if (store.isEmpty() || (kind != EntryKind::Folder && kind != EntryKind::Missing))
        return E_STORE_TAMPERED;
    HRESULT result = S_OK;
    if (!OpenHostFolder(store, host, overwriteAll, result))
        return result;
    CompleteSteps(1);
    // A folder whose entry is gone comes out empty, as one without a manifest does.
    if (kind == EntryKind::Missing) {
        ReportDamaged(E_STORE_TAMPERED, host);
        return S_OK;
    }
    return DecryptListedItems(store, host, overwriteAll);
}

bool CopyToTempThread::OpenHostFolder(const QString& storeFolder, const QString& host, bool& overwriteAll,
                                      HRESULT& result)
{
    if (!QFileInfo(host).isDir()) {
        result = MakeHostFolder(host);
        return SUCCEEDED(result);
    }
    if (overwriteAll)
        return true;
    overwriteAll = AskReplace(kDirectoryExists, host) == QMessageBox::Yes;
    if (overwriteAll)
        return true;
    m_declined = true;
    if (m_dialog) {
        const std::wstring wide = storeFolder.toStdWString();
        CompleteSteps(CountFolderSteps(wide.c_str(), m_dialog));
    }
    result = S_OK;
    return false;
}

HRESULT CopyToTempThread::DecryptListedItems(const QString& storeFolder, const QString& host, bool& overwriteAll)
{
    std::wstring prefix = storeFolder.toStdWString();
    const std::wstring manifestPath = ManifestPathOf(prefix.c_str());
    const FolderManifest manifest(manifestPath.c_str(), true);
    if (!manifest.IsLoaded()) {
        ReportDamaged(E_STORE_TAMPERED, host);
        return S_OK;
    }
    EnsureTrailingSlash(prefix);

    HRESULT code = S_OK;
    // The store never lists a name twice: a repeat would replace on the host what its first came out as.
    std::set<std::wstring> names;
    for (auto item = manifest.Begin(); item != manifest.End(); ++item) {
        const QString hostChild = JoinPath(host, QString::fromStdWString(item->GetName()));
        if (!IsSafeHostName(item->GetName()) || !names.insert(item->GetName()).second) {
            ReportDamaged(E_STORE_TAMPERED, hostChild);
            continue;
        }
        const std::wstring storeChild = prefix + item->ItemFileName();
        const EntryKind childKind = util::EntryKindOf(QString::fromStdWString(storeChild));
        if (item->IsDirectory()) {
            if (childKind == EntryKind::File || IsForeign(childKind)) {
                ReportDamaged(E_STORE_TAMPERED, hostChild);
                continue;
            }
            const std::wstring wideHostChild = hostChild.toStdWString();
            code = DecryptFolder(storeChild.c_str(), wideHostChild.c_str(), overwriteAll);
            if (FAILED(code) || m_aborted || IsCancelRequested())
                break;
            continue;
        }
        if (childKind != EntryKind::File) {
            ReportDamaged(childKind == EntryKind::Missing ? E_FILE_NOT_FOUND : E_STORE_TAMPERED, hostChild);
            continue;
        }
        if (!DecryptChildFile(storeChild, hostChild, item->GetName(), code))
            break;
    }
    return code;
}

bool CopyToTempThread::DecryptChildFile(const std::wstring& storeChild, const QString& hostChild,
                                        const std::wstring& name, HRESULT& code)
{
    if (m_dialog)
        m_dialog->SetMessageText2(name.c_str());
    code = DecryptOneFile(storeChild, hostChild.toStdWString());
    if (code == E_REQUEST_ABORTED) {
        code = S_OK;
        return false;
    }
    if (m_dialog)
        m_dialog->SetMessageText3(L"");
    if (FAILED(code) && IsDamagedItemStatus(code)) {
        ReportDamaged(code, hostChild);
        code = S_OK;
        return true;
    }
    return SUCCEEDED(code);
}

} // namespace vora::vaultora

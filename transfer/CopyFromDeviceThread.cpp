/*
 * CopyToTempThread decrypts chosen store items, files or folders, into a host folder on a worker
 * thread. RunAsync starts ThreadProc, which runs DecryptItems: it counts progress steps, then
 * checks each top-level item's kind and name. A file goes to DecryptOneFile after an overwrite
 * question; a folder goes to DecryptFolder, which walks the folder manifest recursively. Damaged
 * items are reported and skipped, and the first damage code becomes the final result only when
 * nothing worse happened; any other failure stops the job. Per-item flags (m_declined, m_aborted,
 * m_damagedBelow) decide which sources land in m_transferred, while m_produced lists the host
 * paths created.
 */
#include "transfer/CopyFromDeviceThread.h"

#include "app/SingleApplication.h"
#include "app/Translate.h"
#include "app/WTMessageBoxDialog.h"
#include "store/FileTrace.h"
#include "store/FolderManifest.h"
#include "store/HostCopy.h"
#include "store/StoreOperations.h"
#include "transfer/CryptProgressReport.h"
#include "transfer/TransferSources.h"
#include "util/FileSystem.h"
#include "util/Progress.h"
#include "util/StatusCodes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <string>

#include <sys/stat.h>

namespace vora::vaultora {

namespace {

// The texts are only marked for extraction here and translated at use; the two "exists" texts
// carry a printf-style "%s" that Ask turns into "%1".
const char kTitle[] = QT_TRANSLATE_NOOP("MainPrj", "Decrypting...");
const char kAttention[] = QT_TRANSLATE_NOOP("MainPrj", "Attention!");
const char kFileExists[] = QT_TRANSLATE_NOOP("MainPrj", "File '%s' already exists.\nDo you want to overwrite it?");
const char kDirectoryExists[] = QT_TRANSLATE_NOOP(
    "MainPrj", "Directory '%s' already exists.\nContinuing will overwrite existing files.\nDo you want to continue?");
const char kError[] = QT_TRANSLATE_NOOP("MainPrj", "Error");
const char kLeftOut[] = QT_TRANSLATE_NOOP("MainPrj", "%1 was left out:\n%2");

// Failures that come from the store item itself, not from the host: the item is left out, the rest goes on.
bool IsDamagedItemStatus(HRESULT hr)
{
    // Any failure outside this list, such as a host write error, ends the whole job in
    // DecryptItems instead of skipping one item.
    return hr == E_STORE_TAMPERED || hr == E_FILE_NOT_FOUND || hr == E_CRYPT_INVALID_HEADER
        || hr == E_CRYPT_NOT_AUTHENTIC || hr == E_CRYPT_ALGORITHM_MISMATCH || hr == E_CRYPT_READ_FILE_FAILED;
}

// Missing also covers an empty path and any failure of lstat, not only a path that does not exist.
enum class EntryKind { Missing, File, Folder, Foreign };

// What a store entry is, without following a link: a link, pipe or device where a file or folder belongs is
// foreign to the store.
EntryKind KindOf(const QString& path)
{
    struct stat st
    {
    };
    // lstat reports a symlink as a link, so a link falls through to Foreign; the path is encoded
    // in the file system's byte encoding.
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return EntryKind::Missing;
    if (S_ISREG(st.st_mode))
        return EntryKind::File;
    if (S_ISDIR(st.st_mode))
        return EntryKind::Folder;
    return EntryKind::Foreign;
}

// A name from a manifest becomes one component of a host path: it must not climb out of the destination or
// reach below it. The store itself never writes such names, so one of them means the store was tampered with.
bool IsSafeHostName(const std::wstring& name)
{
    // The NUL check must come first, because c_str() would end the name at the first zero and
    // IsValidStoreName would only see the part before it.
    return name.find(L'\0') == std::wstring::npos && IsValidStoreName(name.c_str());
}

QString JoinPath(const QString& folder, const QString& name)
{
    // A slash is added only when neither side has one at the join, so "/out" + "a" and "/out/" +
    // "a" both give "/out/a".
    if (folder.endsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace

// The default modes are kUserCopyMode for files and 0777 for folders, with the process umask
// applying to mkdir; the message-box parent is taken on the constructing thread.
CopyToTempThread::CopyToTempThread(ProgressDialog* dialog, const QList<QUrl>& storeItems, const QString& hostFolder)
    : m_dialog(dialog)
    , m_sources(storeItems)
    , m_hostFolder(hostFolder)
    , m_fileMode(kUserCopyMode)
    , m_folderMode(0777)
    , m_boxParent(SingleApplication::CurrentActivationWindow())
{
    // Items are processed and reported in QUrl order, not in the order the caller gave.
    std::sort(m_sources.begin(), m_sources.end());
}

void CopyToTempThread::SetPrivateCopies(bool privateCopies)
{
    // The worker reads the modes as it creates each file and folder, so this call belongs before
    // RunAsync.
    m_fileMode = privateCopies ? kPrivateCopyMode : kUserCopyMode;
    m_folderMode = privateCopies ? kPrivateFolderMode : 0777;
}

void CopyToTempThread::RunAsync()
{
    WorkerThread::RunAsync(&CopyToTempThread::ThreadProc, this);
}

// Static trampoline for the worker: self is the object passed by RunAsync, and DecryptItems'
// HRESULT is returned as int.
int CopyToTempThread::ThreadProc(void* self)
{
    return static_cast<CopyToTempThread*>(self)->DecryptItems();
}

// A folder is listed here even when part of it was declined or left out; GetTransferredUrls lists
// only sources that were copied whole.
QList<QUrl> CopyToTempThread::GetCopiedUrls() const
{
    return m_produced;
}

QList<QUrl> CopyToTempThread::GetTransferredUrls() const
{
    return m_transferred;
}

ProgressDialog* CopyToTempThread::GetProgressDialog()
{
    return m_dialog;
}

void CopyToTempThread::SetCompletedBytes(std::uint32_t value)
{
    // Sets the byte counter that OnCryptProgress passes to ReportCryptProgress and then replaces
    // with its result.
    m_completedBytes = value;
}

bool CopyToTempThread::IsCancelRequested() const
{
    // Cancel counts only when a dialog exists and its cancel button is enabled.
    return m_dialog && m_dialog->IsCancelEnabled() && m_dialog->IsCancelled();
}

int CopyToTempThread::CountProgressSteps()
{
    // Pending events are processed between items; a cancel stops counting early and returns the
    // partial sum.
    int steps = 0;
    for (const QUrl& url : m_sources) {
        QCoreApplication::processEvents();
        if (IsCancelRequested())
            break;
        const QString path = SourcePath(url);
        const std::wstring wide = path.toStdWString();
        if (QFileInfo(path).isDir())
            steps += CountFolderSteps(wide.c_str(), m_dialog);
        else
            steps += util::GetFileProgressSteps(wide.c_str());
    }
    return steps;
}

// Each folder counts one step for itself plus the steps of its files, recursively, and manifest
// files are not counted; for example, two one-step files plus an empty subfolder give 1 + 1 + 1 +
// 1 = 4. A missing folder or empty path gives 0.
int CopyToTempThread::CountFolderSteps(const wchar_t* storeFolder, util::IProgressDlg* dialog)
{
    const QString folder = QString::fromWCharArray(storeFolder ? storeFolder : L"");
    QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return 0;
    int steps = 0;
    const QFileInfoList entries
        = dir.entryInfoList(dir.filter() | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        QCoreApplication::processEvents();
        if (dialog && dialog->IsCancelEnabled() && dialog->IsCancelled())
            break;
        const std::wstring path = entry.filePath().toStdWString();
        if (entry.isDir())
            steps += CountFolderSteps(path.c_str(), dialog);
        else if (!IsManifestFileName(entry.fileName().toStdWString().c_str()))
            steps += util::GetFileProgressSteps(path.c_str());
    }
    return steps + 1;
}

int CopyToTempThread::Ask(bool directory, const QString& hostPath)
{
    // With no dialog the answer is No, so an existing target is never overwritten without a
    // question.
    if (!m_dialog)
        return QMessageBox::No;
    // Only the first "%s" is turned into "%1", which then receives the path with native
    // separators.
    QString text = Translate(directory ? kDirectoryExists : kFileExists);
    const qsizetype at = text.indexOf(QLatin1String("%s"));
    if (at >= 0)
        text.replace(at, 2, QLatin1String("%1"));
    text = text.arg(QDir::toNativeSeparators(hostPath), 0, QLatin1Char(' '));
    const std::wstring title = Translate(kAttention).toStdWString();
    const std::wstring wideText = text.toStdWString();
    return ShowMessageBoxBlocking(m_boxParent.data(), title.c_str(), wideText.c_str(),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Information, QMessageBox::No);
}

HRESULT CopyToTempThread::DecryptOneFile(const std::wstring& storeFile, const std::wstring& hostFile)
{
    // The abort flag is recorded so DecryptItems and DecryptFolder stop after an abort reported
    // from inside a nested file; only successful decryptions are traced.
    const HRESULT hr = DecryptToHostFile(storeFile, hostFile, m_fileMode, &CopyToTempThread::CryptProgress, this);
    if (hr == E_REQUEST_ABORTED)
        m_aborted = true;
    if (SUCCEEDED(hr) && IsFileTracingEnabled())
        TraceFileDecrypted(QString::fromStdWString(storeFile), QString::fromStdWString(hostFile));
    return hr;
}

void CopyToTempThread::ReportDamaged(HRESULT code, const QString& hostPath)
{
    // m_damagedBelow keeps the top-level item out of m_transferred, and m_firstDamage keeps only
    // the first code, because later codes arrive once it has already failed.
    m_damagedBelow = true;
    if (SUCCEEDED(m_firstDamage))
        m_firstDamage = code;
    // Without a dialog the damage is still recorded; only the message box is skipped.
    if (!m_dialog)
        return;
    const QString text = Translate(kLeftOut).arg(QDir::toNativeSeparators(hostPath), util::ErrorText(code));
    const std::wstring title = Translate(kError).toStdWString();
    const std::wstring wideText = text.toStdWString();
    ShowMessageBoxBlocking(m_dialog, title.c_str(), wideText.c_str(), QMessageBox::Ok, QMessageBox::Critical);
}

HRESULT CopyToTempThread::MakeHostFolder(const QString& host)
{
    util::SetLastErrorCode(0);
    // An empty host path is treated as ENOENT; a successful mkdir returns S_OK at once.
    if (!host.isEmpty() && ::mkdir(QFile::encodeName(host).constData(), m_folderMode) == 0)
        return S_OK;
    const int error = host.isEmpty() ? ENOENT : errno;
    // errno is packed into the low 16 bits of a 0x8007xxxx status; for example, errno 13 gives
    // 0x8007000D, the same form StatusFromErrorCode gives EACCES in the tests.
    if (error > 0)
        return util::MakeStatus(0x80070000u | (static_cast<std::uint32_t>(error) & 0xFFFFu));
    // A zero errno still returns a failure, E_FILE_NOT_FOUND, so a failed mkdir is never reported
    // as success.
    return error < 0 ? error : E_FILE_NOT_FOUND;
}

int CopyToTempThread::DecryptItems()
{
    if (m_dialog) {
        m_dialog->SetWorkerThread(pthread_self());
        m_dialog->SetDialogTitle(Translate(kTitle).toStdWString().c_str());
        // When cancel was requested before anything started, the job is still begun and ended so
        // the dialog sees a complete job.
        if (IsCancelRequested()) {
            m_dialog->JobIoBegin(0);
            m_dialog->JobIoEnd(0);
            return 0;
        }
    }
    if (m_sources.isEmpty() || m_hostFolder.isEmpty()) {
        // No sources gives S_FALSE, while sources with no host folder give E_FAIL; either way the
        // dialog gets an empty job.
        const HRESULT result = m_sources.isEmpty() ? S_FALSE : E_FAIL;
        if (m_dialog) {
            m_dialog->JobIoBegin(0);
            m_dialog->JobIoEnd(result);
        }
        return result;
    }
    if (m_dialog)
        m_dialog->JobIoBegin(CountProgressSteps());

    HRESULT code = S_OK;
    m_firstDamage = S_OK;
    for (const QUrl& url : m_sources) {
        const QString path = SourcePath(url);
        const std::wstring widePath = path.toStdWString();
        // A Yes to the overwrite question covers every folder below this item, but the next
        // top-level item asks again.
        bool overwriteAll = false;
        m_declined = false;
        m_aborted = false;
        m_damagedBelow = false;
        const EntryKind kind = KindOf(path);
        const std::wstring name = DisplayNameOf(widePath.c_str());
        // A missing, foreign or badly named item counts as tampered; the message shows the raw
        // store path when the name itself cannot be shown safely.
        if (kind == EntryKind::Missing || kind == EntryKind::Foreign || name.empty() || !IsSafeHostName(name)) {
            ReportDamaged(E_STORE_TAMPERED,
                          name.empty() || !IsSafeHostName(name) ? path : QString::fromStdWString(name));
            continue;
        }
        if (m_dialog)
            m_dialog->SetMessageText2(name.c_str());
        const QString target = JoinPath(m_hostFolder, QString::fromStdWString(name));
        const std::wstring wideTarget = target.toStdWString();

        if (kind == EntryKind::File) {
            const QFileInfo existing(target);
            // Only an existing non-folder target prompts the question, and a declined file still
            // credits its counted steps so the progress total is reached.
            if (existing.exists() && !existing.isDir() && Ask(false, target) != QMessageBox::Yes) {
                // What was counted for this item: the store file's size.
                if (m_dialog)
                    m_dialog->JobIoCompletedSteps(util::GetFileProgressSteps(widePath.c_str()));
                continue;
            }
            const HRESULT hr = DecryptOneFile(widePath, wideTarget);
            // A user abort ends the loop as success; items finished so far stay listed.
            if (hr == E_REQUEST_ABORTED) {
                code = S_OK;
                break;
            }
            if (m_dialog)
                m_dialog->SetMessageText3(L"");
            if (FAILED(hr) && IsDamagedItemStatus(hr)) {
                ReportDamaged(hr, target);
                continue;
            }
            // A non-damage failure becomes the job's result and stops the loop; a success is
            // recorded as a produced and transferred item.
            code = hr;
            if (FAILED(code))
                break;
            m_produced.append(QUrl::fromLocalFile(target));
            m_transferred.append(url);
            continue;
        }

        // Unlike the file branch, a failure returned here, damage codes included, ends the job.
        code = DecryptFolder(widePath.c_str(), wideTarget.c_str(), overwriteAll);
        if (code == E_REQUEST_ABORTED) {
            code = S_OK;
            break;
        }
        if (FAILED(code) || m_aborted || IsCancelRequested())
            break;
        // The host folder exists at this point even if part of it was declined or left out, so it
        // is listed as produced; its source is listed as transferred only when neither happened.
        m_produced.append(QUrl::fromLocalFile(target));
        if (!m_declined && !m_damagedBelow)
            m_transferred.append(url);
    }
    // The first damage code becomes the result only when no harder failure or abort replaced it.
    if (SUCCEEDED(code) && FAILED(m_firstDamage))
        code = m_firstDamage;

    if (m_dialog) {
        m_dialog->SetMessageText2(L"");
        m_dialog->JobIoEnd(code);
    }
    return code;
}

HRESULT CopyToTempThread::DecryptFolder(const wchar_t* storeFolder, const wchar_t* hostFolder, bool& overwriteAll)
{
    const QString store = QString::fromWCharArray(storeFolder ? storeFolder : L"");
    const QString host = QString::fromWCharArray(hostFolder ? hostFolder : L"");
    const EntryKind kind = KindOf(store);
    // Only a folder or a missing entry is accepted here; a missing store folder still gets a host
    // folder, created below.
    if (store.isEmpty() || (kind != EntryKind::Folder && kind != EntryKind::Missing))
        return E_STORE_TAMPERED;

    if (!QFileInfo(host).isDir()) {
        const HRESULT hr = MakeHostFolder(host);
        if (FAILED(hr))
            return hr;
    } else if (!overwriteAll) {
        // The overwrite question for an existing host folder is asked once and then carried down
        // through overwriteAll; a No credits the folder's counted steps and skips it without
        // error.
        overwriteAll = Ask(true, host) == QMessageBox::Yes;
        if (!overwriteAll) {
            m_declined = true;
            if (m_dialog)
                m_dialog->JobIoCompletedSteps(CountFolderSteps(storeFolder, m_dialog));
            return S_OK;
        }
    }
    // This single step matches the +1 that CountFolderSteps adds for every folder.
    if (m_dialog)
        m_dialog->JobIoCompletedSteps(1);
    // A folder whose entry is gone comes out empty, as one without a manifest does.
    if (kind == EntryKind::Missing) {
        ReportDamaged(E_STORE_TAMPERED, host);
        return S_OK;
    }

    std::wstring prefix = store.toStdWString();
    const std::wstring manifestPath = ManifestPathOf(prefix.c_str());
    const FolderManifest manifest(manifestPath.c_str(), true);
    if (!manifest.IsLoaded()) {
        ReportDamaged(E_STORE_TAMPERED, host);
        return S_OK;
    }
    // The trailing slash lets each item's file name be appended directly to the store path.
    EnsureTrailingSlash(prefix);

    HRESULT code = S_OK;
    for (auto item = manifest.Begin(); item != manifest.End(); ++item) {
        const QString displayName = QString::fromStdWString(item->GetName());
        const QString hostChild = JoinPath(host, displayName);
        // The host path of an unsafe name is built only for the message; nothing is written under
        // it.
        if (!IsSafeHostName(item->GetName())) {
            ReportDamaged(E_STORE_TAMPERED, hostChild);
            continue;
        }
        // The store side uses the item's file name on disk, while the host side uses its display
        // name from the manifest.
        const std::wstring storeChild = prefix + item->ItemFileName();
        const std::wstring wideHostChild = hostChild.toStdWString();
        const EntryKind childKind = KindOf(QString::fromStdWString(storeChild));
        if (item->IsDirectory()) {
            // A manifest folder backed by a file or a foreign entry is tampering; a missing one is
            // still recursed into and reported there, leaving an empty host folder.
            if (childKind == EntryKind::File || childKind == EntryKind::Foreign) {
                ReportDamaged(E_STORE_TAMPERED, hostChild);
                continue;
            }
            code = DecryptFolder(storeChild.c_str(), wideHostChild.c_str(), overwriteAll);
            if (FAILED(code) || m_aborted || IsCancelRequested())
                break;
            continue;
        }
        if (childKind != EntryKind::File) {
            // A missing file reports E_FILE_NOT_FOUND, while a folder or foreign entry where a
            // file belongs counts as tampering.
            ReportDamaged(childKind == EntryKind::Missing ? E_FILE_NOT_FOUND : E_STORE_TAMPERED, hostChild);
            continue;
        }
        if (m_dialog)
            m_dialog->SetMessageText2(item->GetName().c_str());
        code = DecryptOneFile(storeChild, wideHostChild);
        if (code == E_REQUEST_ABORTED) {
            code = S_OK;
            break;
        }
        if (m_dialog)
            m_dialog->SetMessageText3(L"");
        if (FAILED(code) && IsDamagedItemStatus(code)) {
            ReportDamaged(code, hostChild);
            // The code is reset so that a damaged last item does not turn the whole folder into a
            // failure.
            code = S_OK;
            continue;
        }
        if (FAILED(code))
            break;
    }
    return code;
}

int CopyToTempThread::CryptProgress(std::uint64_t total, std::uint64_t done, int phase, void* thread)
{
    // A C-style callback: thread is the object passed to DecryptToHostFile; it returns 1 to ask
    // the decryption to stop and 0 to go on.
    return thread ? static_cast<CopyToTempThread*>(thread)->OnCryptProgress(total, done, phase) : 0;
}

int CopyToTempThread::OnCryptProgress(std::uint64_t total, std::uint64_t done, int phase)
{
    if (!m_dialog)
        return 0;
    // The running byte total comes back from ReportCryptProgress and is kept for the next call;
    // cancel is checked after each report.
    m_completedBytes = ReportCryptProgress(m_dialog, m_completedBytes, total, done, phase);
    return IsCancelRequested() ? 1 : 0;
}

} // namespace vora::vaultora

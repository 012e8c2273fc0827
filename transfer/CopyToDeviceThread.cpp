#include "transfer/CopyToDeviceThread.h"

#include "app/SingleApplication.h"
#include "app/Translate.h"
#include "app/WTMessageBoxDialog.h"
#include "store/StoreHost.h"
#include "transfer/CryptProgressReport.h"
#include "transfer/TransferSources.h"
#include "util/FileSystem.h"
#include "util/Progress.h"
#include "util/StatusCodes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <memory>
#include <optional>
#include <string>

namespace vora::vaultora {

namespace {

const char kTitle[] = QT_TRANSLATE_NOOP("MainPrj", "Copying and Encrypting...");
const char kAttention[] = QT_TRANSLATE_NOOP("MainPrj", "Attention!");
const char kError[] = QT_TRANSLATE_NOOP("MainPrj", "Error");
const char kDeviceFull[]
    = QT_TRANSLATE_NOOP("MainPrj", "Your Device is full. Please delete some files to free up space.");
const char kHoldsStore[] = QT_TRANSLATE_NOOP(
    "MainPrj", "%1 is the encrypted store, lies inside it or holds it, and cannot be copied into it.");
const char kDirectoryExists[] = QT_TRANSLATE_NOOP(
    "MainPrj", "Directory '%s' already exists.\nContinuing will overwrite existing files.\nDo you want to continue?");
const char kFileExists[] = QT_TRANSLATE_NOOP(
    "MainPrj", "File '%s' already exists.\nContinuing will overwrite the existing file.\nDo you want to continue?");

// The local path of a source URL without a trailing '/' (the root "/" stays as it is).

} // namespace

CopyToDeviceThread::CopyToDeviceThread(ProgressDialog* dialog, const QList<QUrl>& sources, const QString& storeFolder)
    : m_dialog(dialog)
    , m_sources(sources)
    , m_storeFolder(storeFolder)
    , m_boxParent(SingleApplication::CurrentActivationWindow())
{
    std::sort(m_sources.begin(), m_sources.end());
}

void CopyToDeviceThread::RunAsync()
{
    WorkerThread::RunAsync(&CopyToDeviceThread::ThreadProc, this);
}

int CopyToDeviceThread::ThreadProc(void* self)
{
    return static_cast<CopyToDeviceThread*>(self)->EncryptItems();
}

ProgressDialog* CopyToDeviceThread::GetProgressDialog()
{
    return m_dialog;
}

void CopyToDeviceThread::SetCompletedBytes(std::uint64_t bytes)
{
    m_completedBytes = bytes;
}

void CopyToDeviceThread::NoteFailedSource(const std::wstring&, HRESULT)
{
    m_sourceFailed = true;
}

QList<QUrl> CopyToDeviceThread::GetTransferredUrls() const
{
    return m_transferred;
}

bool CopyToDeviceThread::IsCancelRequested() const
{
    return m_dialog && m_dialog->IsCancelEnabled() && m_dialog->IsCancelled();
}

int CopyToDeviceThread::CountProgressSteps()
{
    int steps = 0;
    for (const QUrl& url : m_sources) {
        if (IsCancelRequested())
            break;
        const QString path = SourcePath(url);
        if (util::HasPathSeparator(path, true))
            continue;
        const std::wstring wide = path.toStdWString();
        if (QFileInfo(path).isDir())
            steps += util::GetDirectoryProgressSteps(wide.c_str(), m_dialog);
        else
            steps += util::GetFileProgressSteps(wide.c_str());
    }
    return steps;
}

int CopyToDeviceThread::AskOverwrite(bool directory, const QString& fileName)
{
    if (!m_dialog)
        return QMessageBox::No;
    const std::wstring folder = m_storeFolder.toStdWString();
    const QString item = QString::fromStdWString(DisplayNameOf(folder.c_str())) + QLatin1Char('/') + fileName;
    QString text = Translate(directory ? kDirectoryExists : kFileExists);
    const qsizetype at = text.indexOf(QLatin1String("%s"));
    if (at >= 0)
        text.replace(at, 2, QLatin1String("%1"));
    text = text.arg(QDir::toNativeSeparators(item), 0, QLatin1Char(' '));
    const std::wstring title = Translate(kAttention).toStdWString();
    const std::wstring wideText = text.toStdWString();
    return ShowMessageBoxBlocking(m_boxParent.data(), title.c_str(), wideText.c_str(),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Information, QMessageBox::No);
}

void CopyToDeviceThread::ShowError(const QString& text)
{
    if (!m_dialog)
        return;
    const std::wstring title = Translate(kError).toStdWString();
    const std::wstring wideText = text.toStdWString();
    ShowMessageBoxBlocking(m_boxParent.data(), title.c_str(), wideText.c_str(), QMessageBox::Ok, QMessageBox::Critical);
}

int CopyToDeviceThread::EncryptItems()
{
    if (m_dialog) {
        m_dialog->SetWorkerThread(pthread_self());
        m_dialog->SetDialogTitle(Translate(kTitle).toStdWString().c_str());
        if (IsCancelRequested()) {
            m_dialog->JobIoBegin(0);
            m_dialog->JobIoEnd(0);
            return 0;
        }
        m_dialog->JobIoBegin(CountProgressSteps());
    }

    HRESULT code = S_OK;
    bool rootReady = true;
    const QString root = GetStoreRoot();
    if (!QFileInfo(root).isDir()) {
        const std::wstring wideRoot = root.toStdWString();
        const int error = root.isEmpty() ? EINVAL : util::CreateDirectoryPath(wideRoot.c_str(), false, 0);
        if (error != 0) {
            code = error > 0 ? util::MakeStatus(0x80070000u | (static_cast<std::uint32_t>(error) & 0xFFFFu)) : error;
            ShowError(util::ErrorText(code));
            rootReady = false;
        } else {
            util::SetPathAttributes(wideRoot.c_str(),
                                    util::GetPathAttributes(wideRoot.c_str()) | util::kAttributeHidden);
        }
    }

    const std::wstring storeFolder = m_storeFolder.toStdWString();
    // The destination's manifest stays loaded over the sources and is saved as it grows; a source counts as
    // transferred only once a saved manifest lists it.
    std::optional<StoreFolderFill> fill;
    QList<QUrl> unsaved;
    auto settle = [&]() -> HRESULT {
        const HRESULT saved = fill ? fill->Finish() : S_OK;
        // After a failed save the fill is dropped: what it did not save is never listed.
        if (SUCCEEDED(saved))
            m_transferred.append(unsaved);
        unsaved.clear();
        return saved;
    };
    for (int i = 0; rootReady && i < m_sources.size(); ++i) {
        if (IsCancelRequested())
            break;
        const QUrl& url = m_sources.at(i);
        const QString path = SourcePath(url);
        const QFileInfo info(path);
        if (path.isEmpty() || !info.exists()) {
            code = E_INVALIDARG;
            continue;
        }
        const bool directory = info.isDir();
        const std::wstring widePath = path.toStdWString();

        std::unique_ptr<FileInfoRecord> record(new FileInfoRecord {});
        record->attributes = directory ? util::kAttributeDirectory : 0;
        util::_FILETIME lastWrite {};
        // Only files and folders are opened for their times: opening a pipe would block.
        const bool openable = directory || info.isFile();
        record->time = openable && util::GetFileTimes(widePath.c_str(), nullptr, nullptr, &lastWrite)
            ? util::FileTimeToTicks(lastWrite)
            : 0;
        const std::wstring name = info.fileName().toStdWString();
        const std::size_t n = std::min<std::size_t>(name.size(), 1023);
        std::wmemcpy(record->name, name.data(), n);
        record->name[n] = L'\0';

        if (m_dialog)
            m_dialog->SetMessageText2(QDir::toNativeSeparators(path).toStdWString().c_str());

        if (!openable) {
            // A pipe, socket or device has no content to store, and reading a pipe would never end.
            code = util::StatusFromErrorCode(EINVAL);
            ShowError(util::ErrorText(code));
            continue;
        }
        if (directory && IsStoreOverlap(widePath.c_str())) {
            code = util::StatusFromErrorCode(ELOOP);
            ShowError(Translate(kHoldsStore).arg(QDir::toNativeSeparators(path)));
            continue;
        }

        bool overwrite = false;
        bool stop = false;
        for (;;) {
            std::uint32_t itemId = 0;
            m_sourceFailed = false;
            if (!fill)
                fill.emplace(storeFolder.c_str());
            if (directory) {
                code = fill->AddDirectory(widePath.c_str(), record.get(), &itemId, &CopyToDeviceThread::CryptProgress,
                                          this, overwrite);
            } else {
                code = fill->AddFile(widePath.c_str(), record.get(), &itemId, &CopyToDeviceThread::CryptProgress,
                                     static_cast<IStoreCopyContext*>(this), overwrite);
                if (m_dialog)
                    m_dialog->SetMessageText3(L"");
            }
            if (code != E_FILE_ALREADY_EXISTS || overwrite)
                break;
            // No manifest stays locked while the user is asked.
            const HRESULT saved = settle();
            fill.reset();
            if (FAILED(saved)) {
                code = saved;
                break;
            }
            if (AskOverwrite(directory, info.fileName()) == QMessageBox::Yes) {
                overwrite = true;
                continue;
            }
            if (IsCancelRequested()) {
                stop = true;
            } else if (m_dialog) {
                const int steps = directory ? util::GetDirectoryProgressSteps(widePath.c_str(), m_dialog)
                                            : util::BytesToProgressSteps(static_cast<std::uint64_t>(info.size()));
                m_dialog->JobIoCompletedSteps(steps);
            }
            break;
        }
        if (stop)
            break;
        if (code == E_FILE_ALREADY_EXISTS)
            continue;
        if (code == E_NOT_ENOUGH_SPACE) {
            ShowError(Translate(kDeviceFull));
            break;
        }
        if (SUCCEEDED(code)) {
            // A folder copy goes on past failed files and stops early on a cancel, both with a success code:
            // such a folder did not reach the store completely.
            if (!directory || (!m_sourceFailed && !IsCancelRequested()))
                unsaved.append(url);
            if (!fill->HasUnsavedItems())
                settle();
            continue;
        }
        if (code == E_REQUEST_ABORTED)
            continue;
        ShowError(util::ErrorText(code));
    }

    const HRESULT saved = settle();
    fill.reset();
    if (FAILED(saved)) {
        if (code != saved)
            ShowError(saved == E_NOT_ENOUGH_SPACE ? Translate(kDeviceFull) : util::ErrorText(saved));
        code = saved;
    }

    if (m_dialog) {
        m_dialog->SetMessageText2(L"");
        m_dialog->JobIoEnd(code);
    }
    return code;
}

int CopyToDeviceThread::CryptProgress(std::uint64_t total, std::uint64_t done, int phase, void* thread)
{
    auto* context = static_cast<IStoreCopyContext*>(thread);
    return context ? static_cast<CopyToDeviceThread*>(context)->OnCryptProgress(total, done, phase) : 0;
}

int CopyToDeviceThread::OnCryptProgress(std::uint64_t total, std::uint64_t done, int phase)
{
    if (!m_dialog)
        return 0;
    m_completedBytes = ReportCryptProgress(m_dialog, m_completedBytes, total, done, phase);
    return IsCancelRequested() ? 1 : 0;
}

} // namespace vora::vaultora

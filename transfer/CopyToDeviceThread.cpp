#include "transfer/CopyToDeviceThread.h"

#include "app/Translate.h"
#include "store/StoreHost.h"
#include "transfer/TransferSources.h"
#include "util/FileSystem.h"
#include "util/Progress.h"
#include "util/StatusCodes.h"
#include "util/WideString.h"

#include <QDir>
#include <QMessageBox>

#include <cerrno>
#include <memory>
#include <string>

namespace vora::vaultora {

namespace {

const char kTitle[] = QT_TRANSLATE_NOOP("MainPrj", "Copying and Encrypting...");
const char kDeviceFull[]
    = QT_TRANSLATE_NOOP("MainPrj", "Your Device is full. Please delete some files to free up space.");
const char kHoldsStore[] = QT_TRANSLATE_NOOP(
    "MainPrj", "%1 is the encrypted store, lies inside it or holds it, and cannot be copied into it.");
const char kCaseTwin[] = QT_TRANSLATE_NOOP("MainPrj",
                                           "%1 was not copied: the encrypted store does not tell names apart that "
                                           "differ only in case, and %2 is already there.");
const char kFileExists[] = QT_TRANSLATE_NOOP(
    "MainPrj", "File '%s' already exists.\nContinuing will overwrite the existing file.\nDo you want to continue?");

} // namespace

CopyToDeviceThread::CopyToDeviceThread(ProgressDialog* dialog, const QList<QUrl>& sources, const QString& storeFolder)
    : CopyThread(dialog, sources)
    , m_storeFolder(storeFolder)
    , m_wideStoreFolder(storeFolder.toStdWString())
{
}

int CopyToDeviceThread::CountProgressSteps()
{
    int steps = 0;
    for (const QUrl& url : m_sources) {
        if (IsCancelRequested())
            break;
        // Every source the job copies is counted, a name with ':' too: the bar ends where the byte counts do.
        const QString path = SourcePath(url);
        if (path.isEmpty())
            continue;
        const std::wstring wide = path.toStdWString();
        if (QFileInfo(path).isDir())
            steps += util::GetDirectoryProgressSteps(wide.c_str(), m_dialog);
        else
            steps += util::GetFileProgressSteps(wide.c_str());
    }
    return steps;
}

int CopyToDeviceThread::EncryptItems()
{
    if (!StartJob(kTitle))
        return 0;
    if (m_dialog)
        BeginSteps(CountProgressSteps());

    HRESULT code = PrepareStoreRoot();
    const bool rootReady = SUCCEEDED(code);
    for (int i = 0; rootReady && i < m_sources.size(); ++i) {
        if (IsCancelRequested() || EncryptSource(m_sources.at(i), code) == AfterSource::StopJob)
            break;
    }

    // The last listing is saved, and the save puts what it names onto the device first: that flush is the job's last,
    // and a source counts as transferred only once a listing that names it is on the device.
    if (rootReady && !IsCancelRequested() && m_dialog && m_fill && m_fill->HasUnsavedItems())
        m_dialog->JobIoFlushBegin(true);
    const HRESULT saved = SaveManifestAndMarkTransferred();
    m_fill.reset();
    if (FAILED(saved)) {
        if (code != saved)
            ShowError(saved == E_NOT_ENOUGH_SPACE ? Translate(kDeviceFull) : util::ErrorText(saved));
        code = saved;
    }
    // Even a cancelled or failed copy may have added items.
    if (rootReady)
        m_effects.changes.Add(m_storeFolder);
    if (MayDeleteSources(code))
        DeleteMovedSources();
    return EndJob(code);
}

void CopyToDeviceThread::DeleteMovedSources()
{
    MovedStoreItems originals;
    for (const QUrl& url : m_transferred) {
        const auto original = m_originals.find(url);
        if (original != m_originals.end())
            originals.Add(original->second.path, original->second.seen);
    }
    if (m_moved.IsEmpty() && originals.IsEmpty())
        return;
    ShowDeleting();
    // What arrived in a moved folder meanwhile stays, and so does its folder: no failure of the move.
    m_moved.Remove([this](const std::string&, int error) {
        if (error != ENOTEMPTY)
            m_sourcesStayed = true;
        return util::MovedSources::Answer::Skip;
    });
    originals.Remove(nullptr, MovedStoreItems::OnFailure::GoOn);
    m_effects.Add(originals.Effects());
    if (originals.Failed())
        m_sourcesStayed = true;
}

HRESULT CopyToDeviceThread::PrepareStoreRoot()
{
    const HRESULT code = EnsureStoreRoot();
    if (FAILED(code))
        ShowError(util::ErrorText(code));
    return code;
}

CopyToDeviceThread::AfterSource CopyToDeviceThread::EncryptSource(const QUrl& url, HRESULT& code)
{
    const QString path = SourcePath(url);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        code = E_INVALIDARG;
        return AfterSource::NextSource;
    }
    const bool directory = info.isDir();
    const std::unique_ptr<FileInfoRecord> record = MakeFileInfoRecord(info);
    const QString shown = QDir::toNativeSeparators(path);
    if (m_dialog)
        m_dialog->SetMessageText2(shown.toStdWString().c_str());

    if (!directory && !info.isFile()) {
        // A pipe, socket or device has no content to store, and reading a pipe would never end.
        LeaveOut(shown, E_NOT_REGULAR_FILE);
        return AfterSource::NextSource;
    }
    const std::wstring widePath = path.toStdWString();
    if (directory && IsStoreOverlap(widePath.c_str())) {
        LeaveOutWithText(Translate(kHoldsStore).arg(shown), util::StatusFromErrorCode(ELOOP));
        return AfterSource::NextSource;
    }

    if (const std::wstring twin = m_added.TwinOf(record->name); !twin.empty()) {
        // Several sources dropped together: this one would replace its twin stored a moment ago.
        NoteCaseTwin(widePath, twin);
        if (m_dialog)
            CompleteSteps(directory ? util::GetDirectoryProgressSteps(widePath.c_str(), m_dialog)
                                    : util::BytesToProgressSteps(static_cast<std::uint64_t>(info.size())));
        return AfterSource::NextSource;
    }

    // A move deletes no more than the source holds now, and only what is still as it was: what arrives meanwhile
    // may not be stored.
    util::MovedSources seen;
    if (m_move)
        seen.AddTree(util::WidePathToNarrow(widePath));

    bool stop = false;
    const HRESULT added = AddSource(info, *record, stop);
    if (added != E_FILE_ALREADY_EXISTS && (SUCCEEDED(added) || directory))
        m_added.Note(record->name);
    if (stop || added == E_FILE_ALREADY_EXISTS || added == E_REQUEST_ABORTED) {
        code = added;
        return stop ? AfterSource::StopJob : AfterSource::NextSource;
    }
    if (added == E_NOT_ENOUGH_SPACE) {
        code = added;
        ShowError(Translate(kDeviceFull));
        return AfterSource::StopJob;
    }
    // A source left out keeps the job's code as it was; what failed inside a folder was named already.
    if (FAILED(added)) {
        if (!m_sourceFailed)
            LeaveOut(shown, added);
        return AfterSource::NextSource;
    }
    code = added;
    // A folder copy stops early on a cancel with a success code: such a folder did not reach the store completely.
    if (!directory || (!m_sourceFailed && !IsCancelRequested())) {
        m_unsaved.append(url);
        if (m_move)
            m_seen[url] = std::move(seen);
    }
    if (!m_fill->HasUnsavedItems())
        SaveManifestAndMarkTransferred();
    return AfterSource::NextSource;
}

HRESULT CopyToDeviceThread::AddSource(const QFileInfo& info, const FileInfoRecord& record, bool& stop)
{
    const bool directory = info.isDir();
    HRESULT code = AddOnce(info, record, false);
    if (code != E_FILE_ALREADY_EXISTS)
        return code;
    // No manifest stays locked while the user is asked.
    const HRESULT saved = SaveManifestAndMarkTransferred();
    m_fill.reset();
    if (FAILED(saved))
        return saved;
    const QString item
        = QString::fromStdWString(DisplayNameOf(m_wideStoreFolder.c_str())) + QLatin1Char('/') + info.fileName();
    if (AskReplace(directory ? kDirectoryExists : kFileExists, item) == QMessageBox::Yes)
        return AddOnce(info, record, true);
    if (IsCancelRequested()) {
        stop = true;
    } else if (m_dialog) {
        const std::wstring widePath = info.filePath().toStdWString();
        CompleteSteps(directory ? util::GetDirectoryProgressSteps(widePath.c_str(), m_dialog)
                                : util::BytesToProgressSteps(static_cast<std::uint64_t>(info.size())));
    }
    return code;
}

HRESULT CopyToDeviceThread::AddOnce(const QFileInfo& info, const FileInfoRecord& record, bool overwrite)
{
    m_sourceFailed = false;
    if (!m_fill)
        m_fill.emplace(m_wideStoreFolder.c_str());
    const std::wstring widePath = info.filePath().toStdWString();
    std::uint32_t itemId = 0;
    if (info.isDir())
        return m_fill->AddDirectory(widePath.c_str(), &record, &itemId, &CryptProgress, this, overwrite);
    const HRESULT code = m_fill->AddFile(widePath.c_str(), &record, &itemId, &CryptProgress, ProgressData(), overwrite);
    if (m_dialog)
        m_dialog->SetMessageText3(L"");
    return code;
}

void CopyToDeviceThread::NoteCaseTwin(const std::wstring& sourcePath, const std::wstring& storedName)
{
    LeaveOutWithText(Translate(kCaseTwin).arg(QDir::toNativeSeparators(QString::fromStdWString(sourcePath)),
                                              QString::fromStdWString(storedName)),
                     E_CASE_TWIN);
}

HRESULT CopyToDeviceThread::SaveManifestAndMarkTransferred()
{
    const HRESULT saved = m_fill ? m_fill->Finish() : S_OK;
    // After a failed save the fill is dropped: what it did not save is never listed.
    if (SUCCEEDED(saved))
        m_transferred.append(m_unsaved);
    for (const QUrl& url : m_unsaved) {
        const auto seen = m_seen.find(url);
        if (seen == m_seen.end())
            continue;
        if (SUCCEEDED(saved))
            m_moved.Append(std::move(seen->second));
        m_seen.erase(seen);
    }
    m_unsaved.clear();
    return saved;
}

} // namespace vora::vaultora

#include "transfer/CopyToTempThread.h"

#include "app/Translate.h"
#include "store/StoreOperations.h"
#include "transfer/TransferSources.h"
#include "util/Entries.h"
#include "util/Progress.h"
#include "util/StatusCodes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include <map>
#include <string>

#include <fcntl.h>

namespace vora::vaultora {

namespace {

const char kTitle[] = QT_TRANSLATE_NOOP("MainPrj", "Decrypting...");
const char kFileExists[] = QT_TRANSLATE_NOOP("MainPrj", "File '%s' already exists.\nDo you want to overwrite it?");
const char kSameName[] = QT_TRANSLATE_NOOP("MainPrj", "Another of the selected items has the same name.");

// What a store entry is comes from util::EntryKindOf, which follows no link.
using util::EntryKind;

} // namespace

CopyToTempThread::CopyToTempThread(ProgressDialog* dialog, const QList<QUrl>& storeItems, const QString& hostFolder)
    : CopyThread(dialog, storeItems)
    , m_hostFolder(hostFolder)
    , m_walk(*this, dialog, &CryptProgress, ProgressData())
{
}

void CopyToTempThread::SetPrivateCopies(bool privateCopies)
{
    m_walk.SetPrivateCopies(privateCopies);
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
        steps += CountStoreEntrySteps(SourcePath(url), m_dialog);
    }
    return steps;
}

bool CopyToTempThread::MayFillExistingFolder(const QString& hostFolder)
{
    return AskReplace(kDirectoryExists, hostFolder) == QMessageBox::Yes;
}

void CopyToTempThread::NoteLeftOutItem(const QString& hostItem, HRESULT status)
{
    LeaveOut(hostItem, status);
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
                const QString target
                    = QDir::toNativeSeparators(JoinHostPath(m_hostFolder, QString::fromStdWString(name)));
                if (first->second == parent)
                    LeaveOut(target, E_STORE_TAMPERED);
                else
                    LeaveOut(target, E_FILE_ALREADY_EXISTS, Translate(kSameName));
                if (m_dialog)
                    CompleteSteps(CountStoreEntrySteps(path, m_dialog));
                continue;
            }
        }
        if (DecryptSource(url, code) == AfterSource::StopJob)
            break;
    }
    if (FAILED(m_walk.StopStatus()))
        code = m_walk.StopStatus();
    // A move deletes the store items once their copies are on the disk: one flush of it for the whole job.
    if (m_move && !m_transferred.isEmpty() && !IsCancelRequested()) {
        const HRESULT flushed = FlushToDisk(m_hostFolder, false);
        if (FAILED(flushed))
            code = flushed;
    }
    return EndJob(code);
}

CopyToTempThread::AfterSource CopyToTempThread::DecryptSource(const QUrl& url, HRESULT& code)
{
    const QString path = SourcePath(url);
    const std::wstring widePath = path.toStdWString();
    m_walk.BeginSource();
    m_sourceFailed = false;
    const EntryKind kind = util::EntryKindOf(path);
    const std::wstring wideName = DisplayNameOf(widePath.c_str());
    const bool safeName = !wideName.empty() && IsSafeHostName(wideName);
    const QString name = QString::fromStdWString(wideName);
    if (kind == EntryKind::Missing || IsForeignStoreEntry(kind) || !safeName) {
        LeaveOut(safeName ? name : path, E_STORE_TAMPERED);
        return AfterSource::NextSource;
    }
    if (m_dialog)
        m_dialog->SetMessageText2(wideName.c_str());
    const QString target = JoinHostPath(m_hostFolder, name);
    if (!m_host) {
        // The destination itself cannot be written into: nothing can come out.
        LeaveOut(QDir::toNativeSeparators(target), m_hostError);
        m_walk.StopWith(m_hostError);
        return AfterSource::StopJob;
    }
    if (kind == EntryKind::File)
        return DecryptTopFile(url, widePath, name, target, code);

    bool overwriteAll = false;
    bool present = false;
    if (!m_walk.DecryptFolderInto(path, m_host.Get(), name, target, overwriteAll, present) || m_walk.Stopping())
        return AfterSource::StopJob;
    if (!present)
        return AfterSource::NextSource;
    code = S_OK;
    m_produced.append(QUrl::fromLocalFile(target));
    if (!m_walk.Declined() && !m_sourceFailed)
        m_transferred.append(url);
    return AfterSource::NextSource;
}

CopyToTempThread::AfterSource CopyToTempThread::DecryptTopFile(const QUrl& url, const std::wstring& storeFile,
                                                               const QString& name, const QString& target,
                                                               HRESULT& code)
{
    const util::EntryStatus existing = util::LookAtEntryAt(m_host.Get(), QFile::encodeName(name).constData());
    if (existing.Exists() && existing.kind != EntryKind::Folder) {
        const bool replace = AskReplace(kFileExists, target) == QMessageBox::Yes;
        // Cancelled while asked: nothing more is started, whatever the answer.
        if (IsCancelRequested())
            return AfterSource::StopJob;
        if (!replace) {
            // What was counted for this item: the store file's size.
            if (m_dialog)
                CompleteSteps(util::GetFileProgressSteps(storeFile.c_str()));
            return AfterSource::NextSource;
        }
    }
    const HRESULT hr = m_walk.DecryptOneFile(storeFile, m_host.Get(), name, target);
    if (hr == E_REQUEST_ABORTED)
        return AfterSource::StopJob;
    if (m_dialog)
        m_dialog->SetMessageText3(L"");
    if (FAILED(hr))
        return m_walk.LeaveOutFailed(target, hr) ? AfterSource::NextSource : AfterSource::StopJob;
    code = hr;
    m_produced.append(QUrl::fromLocalFile(target));
    m_transferred.append(url);
    return AfterSource::NextSource;
}

HRESULT CopyToTempThread::DecryptFolder(const wchar_t* storeFolder, const wchar_t* hostFolder, bool& overwriteAll)
{
    const QString store = QString::fromWCharArray(storeFolder ? storeFolder : L"");
    const QString host = SourcePath(QUrl::fromLocalFile(QString::fromWCharArray(hostFolder ? hostFolder : L"")));
    return m_walk.DecryptFolder(store, host, overwriteAll);
}

} // namespace vora::vaultora

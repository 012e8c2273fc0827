#include "transfer/CopyToTempThread.h"

#include "app/Translate.h"
#include "store/HostCopy.h"
#include "store/StoreOperations.h"
#include "transfer/TransferSources.h"
#include "util/Entries.h"
#include "util/Progress.h"
#include "util/ReplaceBeside.h"
#include "util/StatusCodes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSet>

#include <map>
#include <string>

#include <fcntl.h>

namespace vora::vaultora {

namespace {

const char kTitle[] = QT_TRANSLATE_NOOP("MainPrj", "Decrypting...");
const char kFileExists[] = QT_TRANSLATE_NOOP("MainPrj", "File '%s' already exists.\nDo you want to overwrite it?");
const char kSameName[] = QT_TRANSLATE_NOOP("MainPrj", "Another of the selected items has the same name.");
const char kNoLongerInStore[] = QT_TRANSLATE_NOOP("MainPrj", "The item is no longer in the store.");
const char kDamaged[] = QT_TRANSLATE_NOOP("MainPrj", "The stored item is damaged.");
const char kDiskFlushFailed[] = QT_TRANSLATE_NOOP(
    "MainPrj",
    "The copied items could not be written to %1:\n%2\nThey may be incomplete there, and no source was deleted.");

// What a store entry is comes from util::LookAtEntry, which follows no link.
using util::EntryKind;

// The item is there as its folder lists it, under a name that can come out.
bool IsPresent(const StoreItemSeen& item)
{
    return item.look.kind != EntryKind::Missing && !IsForeignStoreEntry(item.look.kind) && !item.name.empty()
        && IsSafeHostName(item.name);
}

} // namespace

CopyToTempThread::CopyToTempThread(ProgressDialog* dialog, const QList<QUrl>& storeItems, const QString& hostFolder)
    : CopyThread(dialog, storeItems)
    , m_hostFolder(hostFolder)
    , m_walk(*this, dialog, &CryptProgress, ProgressData())
{
}

void CopyToTempThread::SetPrivateCopies(bool privateCopies)
{
    m_namesBelow = privateCopies;
    m_walk.SetPrivateCopies(privateCopies);
}

void CopyToTempThread::SetSeenItems(const SeenStoreItems& seen)
{
    m_chosen = seen;
}

QList<QUrl> CopyToTempThread::GetCopiedUrls() const
{
    return m_produced;
}

QString CopyToTempThread::Shown(const QString& hostPath) const
{
    const QString path = QDir::toNativeSeparators(hostPath);
    if (!m_namesBelow)
        return path;
    QString folder = QDir::toNativeSeparators(m_hostFolder);
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return path.startsWith(folder) ? path.mid(folder.size()) : path;
}

void CopyToTempThread::LeaveOutAbsentSource(const QString& path, const QString& name, EntryKind kind)
{
    // Gone and listed nowhere: the user deleted or moved it after choosing it (copied to the clipboard, dragged).
    // That is no tampering, and the numbered path would mean nothing to them. An entry still there but not listed
    // is a store out of order.
    if (name.isEmpty() && kind == EntryKind::Missing && IsUnlistedStorePath(path.toStdWString().c_str())) {
        LeaveOutGoneSource(path);
        return;
    }
    const bool safeName = !name.isEmpty() && IsSafeHostName(name.toStdWString());
    LeaveOut(safeName ? name : path, E_STORE_TAMPERED);
}

void CopyToTempThread::LeaveOutGoneSource(const QString& path)
{
    const auto chosen = m_chosen.find(path.toStdWString());
    const bool known = chosen != m_chosen.end() && IsSafeHostName(chosen->second.name);
    LeaveOut(known ? QString::fromStdWString(chosen->second.name) : QDir::toNativeSeparators(path), E_FILE_NOT_FOUND,
             Translate(kNoLongerInStore));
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
    // Damaged by the rule of the opening, said in words rather than by the engine's code for the symptom.
    if (IsDamagedItem(status))
        LeaveOut(Shown(hostItem), status, Translate(kDamaged));
    else
        LeaveOut(Shown(hostItem), status);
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

    // The sources as they are copied, each folder's listing read once: a move deletes an item only while it is still
    // the item it copied.
    std::vector<std::wstring> paths;
    for (const QUrl& url : m_sources)
        paths.push_back(SourcePath(url).toStdWString());
    const SeenStoreItems looked = LookAtStoreItems(paths);

    HRESULT code = S_OK;
    // Items of one name selected together come out under one host name: the second is left out. The store lists a
    // name once per folder, so two of one folder mean a tampered manifest; two of different folders (the tree view
    // selects across folders) are only the user's choice.
    std::map<std::wstring, QString> names;
    for (const QUrl& url : m_sources) {
        const QString path = SourcePath(url);
        const auto listed = looked.find(path.toStdWString());
        const StoreItemSeen now
            = listed != looked.end() ? listed->second : StoreItemSeen {{}, util::LookAtEntry(path.toStdWString())};
        // Its number may hold another item by now: the one chosen has left the store.
        const auto chosen = m_chosen.find(path.toStdWString());
        if (chosen != m_chosen.end() && IsPresent(now) && !IsSameStoreItem(now, chosen->second)) {
            LeaveOutGoneSource(path);
            if (m_dialog)
                CompleteSteps(CountStoreEntrySteps(path, m_dialog));
            continue;
        }
        const std::wstring& name = now.name;
        if (!name.empty()) {
            const QString parent = QFileInfo(path).path();
            const auto [first, inserted] = names.emplace(name, parent);
            if (!inserted) {
                const QString target = Shown(JoinHostPath(m_hostFolder, QString::fromStdWString(name)));
                if (first->second == parent)
                    LeaveOut(target, E_STORE_TAMPERED);
                else
                    LeaveOut(target, E_FILE_ALREADY_EXISTS, Translate(kSameName));
                if (m_dialog)
                    CompleteSteps(CountStoreEntrySteps(path, m_dialog));
                continue;
            }
        }
        if (DecryptSource(url, now, code) == AfterSource::StopJob)
            break;
    }
    if (FAILED(m_walk.StopStatus()))
        code = m_walk.StopStatus();
    // A move deletes the store items once their copies are on the disk: one flush of it for the whole job.
    if (m_move && !m_transferred.isEmpty() && !IsCancelRequested()) {
        const HRESULT flushed = FlushDestination();
        if (FAILED(flushed))
            code = flushed;
    }
    if (MayDeleteSources(FAILED(code)))
        DeleteMovedItems();
    return EndJob(code);
}

HRESULT CopyToTempThread::FlushDestination()
{
    if (m_dialog)
        m_dialog->JobIoFlushBegin(false);
    // Through the folder the copies went into: its path may end in a link to another file system.
    const int error = util::SyncFileSystemAt(m_host.Get());
    if (error == 0)
        return S_OK;
    m_transferred.clear();
    const HRESULT status = util::StatusFromErrorNumber(error);
    ShowError(Translate(kDiskFlushFailed).arg(QDir::toNativeSeparators(m_hostFolder), util::ErrorText(status)));
    return status;
}

QStringList CopyToTempThread::GetPartialSources() const
{
    std::vector<std::wstring> partial;
    for (const QUrl& url : m_partial)
        partial.push_back(SourcePath(url).toStdWString());
    QStringList shown;
    for (const auto& [path, display] : DisplayPathsOf(partial))
        shown.append(QString::fromStdWString(display));
    return shown;
}

void CopyToTempThread::DeleteMovedItems()
{
    // A folder that came out without some of its items stays whole in the store: the user learns why.
    for (const QString& shown : GetPartialSources())
        NoteKept(Translate(kKeptWhole).arg(shown), true);

    MovedStoreItems items;
    const QSet<QUrl> transferred(m_transferred.begin(), m_transferred.end());
    for (const WholeCopy& copy : m_whole) {
        if (transferred.contains(copy.source))
            items.Add(SourcePath(copy.source).toStdWString(), copy.seen);
    }
    if (items.IsEmpty())
        return;
    ShowDeleting();
    items.Remove(nullptr, MovedStoreItems::OnFailure::GoOn);
    m_effects.Add(items.Effects());
    if (items.Failed())
        m_sourcesStayed = true;
    for (const MovedStoreItems::Failure& failure : items.Failures())
        NoteKept(DeletionFailureText(failure.displayPath, failure.status, failure.unlisted), true);
}

void CopyToTempThread::NoteWhole(const QUrl& source, const QString& target, const StoreItemSeen& seen)
{
    m_transferred.append(source);
    m_whole.push_back({QUrl::fromLocalFile(target), source, seen});
}

CopyToTempThread::AfterSource CopyToTempThread::DecryptSource(const QUrl& url, const StoreItemSeen& now, HRESULT& code)
{
    const QString path = SourcePath(url);
    const std::wstring widePath = path.toStdWString();
    m_walk.BeginSource();
    m_sourceFailed = false;
    m_leftOutBelow.clear();
    const EntryKind kind = now.look.kind;
    const std::wstring& wideName = now.name;
    const QString name = QString::fromStdWString(wideName);
    if (!IsPresent(now)) {
        LeaveOutAbsentSource(path, name, kind);
        return AfterSource::NextSource;
    }
    if (m_dialog)
        m_dialog->SetMessageText2(wideName.c_str());
    const QString target = JoinHostPath(m_hostFolder, name);
    if (!m_host) {
        // The destination itself cannot be written into: nothing can come out.
        LeaveOut(Shown(target), m_hostError);
        m_walk.StopWith(m_hostError);
        return AfterSource::StopJob;
    }
    if (kind == EntryKind::File)
        return DecryptTopFile(url, widePath, name, target, now, code);

    bool overwriteAll = false;
    bool present = false;
    if (!m_walk.DecryptFolderInto(path, m_host.Get(), name, target, overwriteAll, present) || m_walk.Stopping())
        return AfterSource::StopJob;
    if (!present)
        return AfterSource::NextSource;
    code = S_OK;
    m_produced.append(QUrl::fromLocalFile(target));
    if (m_sourceFailed)
        m_partial.append(url);
    else if (!m_walk.Declined())
        NoteWhole(url, target, now);
    return AfterSource::NextSource;
}

CopyToTempThread::AfterSource CopyToTempThread::DecryptTopFile(const QUrl& url, const std::wstring& storeFile,
                                                               const QString& name, const QString& target,
                                                               const StoreItemSeen& seen, HRESULT& code)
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
        return m_walk.LeaveOutFailed(target, hr, storeFile) ? AfterSource::NextSource : AfterSource::StopJob;
    code = hr;
    m_produced.append(QUrl::fromLocalFile(target));
    NoteWhole(url, target, seen);
    return AfterSource::NextSource;
}

HRESULT CopyToTempThread::DecryptFolder(const wchar_t* storeFolder, const wchar_t* hostFolder, bool& overwriteAll)
{
    const QString store = QString::fromWCharArray(storeFolder ? storeFolder : L"");
    const QString host = SourcePath(QUrl::fromLocalFile(QString::fromWCharArray(hostFolder ? hostFolder : L"")));
    return m_walk.DecryptFolder(store, host, overwriteAll);
}

} // namespace vora::vaultora

#include "store/StoreCopyOut.h"

#include "store/FileTrace.h"
#include "store/FolderManifest.h"
#include "store/HostCopy.h"
#include "store/StoreInternal.h"
#include "store/StoreOperations.h"
#include "util/Entries.h"
#include "util/Progress.h"
#include "util/StatusCodes.h"
#include "util/UniqueFd.h"
#include "util/WideString.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace vora::vaultora {

namespace {

// What a store entry is comes from util::EntryKindOf, which follows no link.
using util::EntryKind;

// A failure that concerns the item alone, so that the items after it still come out: a damaged stored item, a
// tampered listing, or a host name that the host refuses or that an entry of the other kind holds. A failure of the
// destination as a whole (full, read-only, gone) would meet every item after it.
bool IsItemOwnFailure(HRESULT hr)
{
    if (hr == E_STORE_TAMPERED || IsDamagedItem(hr))
        return true;
    for (const int error : {EEXIST, EISDIR, ENOTDIR, ENAMETOOLONG, ELOOP, EILSEQ, EINVAL}) {
        if (hr == util::StatusFromErrorNumber(error))
            return true;
    }
    return false;
}

// A failure that meets the destination as a whole: every item after it would meet it too.
bool IsDestinationFailure(HRESULT hr)
{
    return IsNoSpace(hr) || hr == util::StatusFromErrorNumber(EDQUOT) || hr == util::StatusFromErrorNumber(EROFS);
}

// Whether the stored file can be read through to its end. Asked only after a failure that could be either side's (an
// I/O error, a refused read): a store file that cannot be read is the item's own failure, and the items after it
// still come out; one that reads was failed by the destination.
bool IsStoreFileReadable(const std::wstring& storeFile)
{
    util::UniqueFd fd;
    if (util::OpenFile(util::WidePathToNarrow(storeFile).c_str(), O_RDONLY, &fd) != 0)
        return false;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer.data(), buffer.size());
        if (n == 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
    }
}

} // namespace

bool IsForeignStoreEntry(EntryKind kind)
{
    return kind == EntryKind::Link || kind == EntryKind::Other;
}

bool IsSafeHostName(const std::wstring& name)
{
    return name.find(L'\0') == std::wstring::npos && IsValidStoreName(name.c_str());
}

QString JoinHostPath(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

int CountStoreEntrySteps(const QString& path, util::IProgressDlg* dialog)
{
    const std::wstring wide = path.toStdWString();
    switch (util::EntryKindOf(path)) {
    case EntryKind::Folder:
        return CountStoreFolderSteps(wide.c_str(), dialog);
    case EntryKind::File:
        return util::GetFileProgressSteps(wide.c_str());
    default:
        return 0;
    }
}

int CountStoreFolderSteps(const wchar_t* storeFolder, util::IProgressDlg* dialog)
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
            steps += CountStoreFolderSteps(wide.c_str(), dialog);
        else if (kind == EntryKind::File && !IsManifestFileName(entry.fileName().toStdWString().c_str()))
            steps += util::GetFileProgressSteps(wide.c_str());
    }
    return steps + 1;
}

StoreCopyOut::StoreCopyOut(IStoreCopyOutJob& job, util::IProgressDlg* dialog, crypt::CryptProgressCallback callback,
                           void* callbackData)
    : m_job(job)
    , m_dialog(dialog)
    , m_callback(callback)
    , m_callbackData(callbackData)
    , m_fileMode(kUserCopyMode)
    , m_folderMode(0777)
{
}

void StoreCopyOut::SetPrivateCopies(bool privateCopies)
{
    m_fileMode = privateCopies ? kPrivateCopyMode : kUserCopyMode;
    m_folderMode = privateCopies ? kPrivateFolderMode : 0777;
}

void StoreCopyOut::BeginSource()
{
    m_declined = false;
    m_aborted = false;
}

bool StoreCopyOut::IsCancelRequested() const
{
    return util::IsCancelRequested(m_dialog);
}

bool StoreCopyOut::Stopping() const
{
    return FAILED(m_stop) || m_aborted || IsCancelRequested();
}

void StoreCopyOut::CompleteSteps(int steps)
{
    if (m_dialog)
        m_dialog->JobIoCompletedSteps(steps);
}

void StoreCopyOut::LeaveOut(const QString& hostPath, HRESULT status)
{
    m_job.NoteLeftOutItem(QDir::toNativeSeparators(hostPath), status);
}

HRESULT StoreCopyOut::DecryptOneFile(const std::wstring& storeFile, int folder, const QString& name,
                                     const QString& shown)
{
    const HRESULT hr = DecryptToHostFileAt(storeFile, folder, QFile::encodeName(name).toStdString(), m_fileMode,
                                           m_callback, m_callbackData);
    if (hr == E_REQUEST_ABORTED)
        m_aborted = true;
    if (SUCCEEDED(hr) && IsFileTracingEnabled())
        TraceFileDecrypted(QString::fromStdWString(storeFile), shown);
    return hr;
}

bool StoreCopyOut::LeaveOutFailed(const QString& hostPath, HRESULT hr, const std::wstring& storeFile)
{
    LeaveOut(hostPath, hr);
    if (IsItemOwnFailure(hr)
        || (!storeFile.empty() && !IsDestinationFailure(hr) && hr != E_REQUEST_ABORTED
            && !IsStoreFileReadable(storeFile)))
        return true;
    if (SUCCEEDED(m_stop))
        m_stop = hr;
    return false;
}

HRESULT StoreCopyOut::DecryptFolder(const QString& storeFolder, const QString& hostFolder, bool& overwriteAll)
{
    const QFileInfo info(hostFolder);
    const util::UniqueFd parent(::open(QFile::encodeName(info.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent)
        return util::StatusFromLastError();
    bool present = false;
    const bool go = DecryptFolderInto(storeFolder, parent.Get(), info.fileName(), hostFolder, overwriteAll, present);
    if (m_aborted)
        return E_REQUEST_ABORTED;
    return go || SUCCEEDED(m_stop) ? S_OK : m_stop;
}

bool StoreCopyOut::DecryptFolderInto(const QString& storeFolder, int parent, const QString& name, const QString& host,
                                     bool& overwriteAll, bool& present)
{
    present = false;
    const EntryKind kind = util::EntryKindOf(storeFolder);
    if (storeFolder.isEmpty() || (kind != EntryKind::Folder && kind != EntryKind::Missing)) {
        LeaveOut(host, E_STORE_TAMPERED);
        return true;
    }
    const HostFolder folder = OpenHostFolder(storeFolder, parent, name, host, overwriteAll, present);
    if (!folder.fd)
        return !Stopping();
    CompleteSteps(1);
    // A folder whose entry is gone comes out empty, as one without a manifest does.
    if (kind == EntryKind::Missing) {
        LeaveOut(host, E_STORE_TAMPERED);
        return true;
    }
    return DecryptListedItems(storeFolder, folder, overwriteAll);
}

StoreCopyOut::HostFolder StoreCopyOut::OpenHostFolder(const QString& storeFolder, int parent, const QString& name,
                                                      const QString& host, bool& overwriteAll, bool& present)
{
    HostFolder folder;
    folder.path = host;
    const QByteArray entry = QFile::encodeName(name);
    const util::EntryStatus existing = util::LookAtEntryAt(parent, entry.constData());
    int error = 0;
    if (existing.kind == EntryKind::Folder) {
        present = true;
        if (!overwriteAll) {
            overwriteAll = m_job.MayFillExistingFolder(host);
            if (IsCancelRequested())
                return folder;
            if (!overwriteAll) {
                m_declined = true;
                if (m_dialog) {
                    const std::wstring wide = storeFolder.toStdWString();
                    CompleteSteps(CountStoreFolderSteps(wide.c_str(), m_dialog));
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
        LeaveOutFailed(host, util::StatusFromErrorNumber(error));
        return folder;
    }
    present = true;
    return folder;
}

bool StoreCopyOut::DecryptListedItems(const QString& storeFolder, const HostFolder& host, bool& overwriteAll)
{
    std::wstring prefix = storeFolder.toStdWString();
    const std::wstring manifestPath = ManifestPathOf(prefix.c_str());
    const FolderManifest manifest(manifestPath.c_str(), true);
    if (!manifest.IsLoaded()) {
        // Why the listing cannot be read: damaged, refused or tampered with.
        LeaveOut(host.path, FAILED(manifest.LoadStatus()) ? manifest.LoadStatus() : E_STORE_TAMPERED);
        return true;
    }
    EnsureTrailingSlash(prefix);

    // The store never lists a name twice: a repeat would replace on the host what its first came out as.
    std::set<std::wstring> names;
    for (auto item = manifest.Begin(); item != manifest.End(); ++item) {
        const QString name = NameToQString(item->GetName());
        const QString hostChild = JoinHostPath(host.path, name);
        if (!IsSafeHostName(item->GetName()) || !names.insert(item->GetName()).second) {
            LeaveOut(hostChild, E_STORE_TAMPERED);
            continue;
        }
        const std::wstring storeChild = prefix + item->ItemFileName();
        const EntryKind childKind = util::EntryKindOf(QString::fromStdWString(storeChild));
        if (item->IsDirectory()) {
            if (childKind == EntryKind::File || IsForeignStoreEntry(childKind)) {
                LeaveOut(hostChild, E_STORE_TAMPERED);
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
            LeaveOut(hostChild, childKind == EntryKind::Missing ? E_FILE_NOT_FOUND : E_STORE_TAMPERED);
            continue;
        }
        if (!DecryptChildFile(storeChild, host, name))
            return false;
    }
    return true;
}

bool StoreCopyOut::DecryptChildFile(const std::wstring& storeChild, const HostFolder& host, const QString& name)
{
    if (m_dialog)
        m_dialog->SetMessageText2(name.toStdWString().c_str());
    const QString hostChild = JoinHostPath(host.path, name);
    const HRESULT hr = DecryptOneFile(storeChild, host.fd.Get(), name, hostChild);
    if (hr == E_REQUEST_ABORTED)
        return false;
    if (m_dialog)
        m_dialog->SetMessageText3(L"");
    if (FAILED(hr))
        return LeaveOutFailed(hostChild, hr, storeChild);
    return true;
}

} // namespace vora::vaultora

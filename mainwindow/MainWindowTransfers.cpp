#include "mainwindow/MainWindow.h"

#include "app/MessageBox.h"
#include "app/ProgressDialog.h"
#include "app/ProgressRun.h"
#include "app/Translate.h"
#include "browser/EncryptedFileSystemMimeData.h"
#include "browser/Panel.h"
#include "browser/PanelManager.h"
#include "browser/VirtualFileSystemModel.h"
#include "filecopier/QtFileCopier.h"
#include "transfer/CopyToDeviceThread.h"
#include "transfer/CopyToTempThread.h"
#include "util/FileSystem.h"
#include "util/MovedSources.h"
#include "util/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <functional>

namespace vora::vaultora {

namespace {

QList<QUrl> Sorted(const QList<QUrl>& urls)
{
    QList<QUrl> sorted = urls;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// How a copy thread's job ended.
struct CopyOutcome
{
    ProgressRunResult run;
    // The sources that reached the folder completely.
    QList<QUrl> transferred;
    // Of a move into the store: what of the transferred sources was stored (CopyToDeviceThread::GetMovedSources).
    util::MovedSources moved;
    // The job failed only because items were left out (each named by the job).
    bool failedOnlyByLeftOut = false;

    // A move deletes the sources that arrived whole unless the job was cancelled or stopped: items left out keep
    // their sources, the others need not stay twice.
    bool MayDeleteTransferred() const { return !run.cancelled && (run.code >= 0 || failedOnlyByLeftOut); }
};

// One copy thread (into or out of the store) under its progress dialog; prepare, when given, sets it up first.
template<typename CopyThread>
CopyOutcome RunCopy(QWidget* parent, const QList<QUrl>& sources, const QString& folder, bool move,
                    const std::function<void(CopyThread&)>& prepare = {})
{
    ProgressDialog dialog(parent);
    dialog.SetPartialBarVisible(true);
    dialog.SetCancelEnabled(true);
    CopyThread thread(&dialog, sources, folder);
    thread.SetMove(move);
    if (prepare)
        prepare(thread);
    thread.RunAsync();
    CopyOutcome outcome;
    outcome.run = RunUnderProgress(dialog, thread);
    outcome.transferred = thread.GetTransferredUrls();
    if constexpr (requires { thread.GetMovedSources(); })
        outcome.moved = thread.GetMovedSources();
    outcome.failedOnlyByLeftOut = thread.FailedOnlyByLeftOutItems();
    return outcome;
}

// Host sources of a finished move: what the copy stored of them, while it is as it was, then the folders left
// empty. What arrived in a moved folder meanwhile stays, and so does its folder; a failed deletion does not stop the
// others.
bool DeleteHostSources(const util::MovedSources& moved)
{
    bool failed = false;
    moved.Remove([&failed](const std::string&, int error) {
        // A folder that keeps what arrived in it is no failure of the move.
        if (error != ENOTEMPTY)
            failed = true;
        return util::MovedSources::Answer::Skip;
    });
    return !failed;
}

} // namespace

void MainWindow::Copy()
{
    TransferBetweenPanels(false);
}

void MainWindow::Move()
{
    TransferBetweenPanels(true);
}

void MainWindow::TransferBetweenPanels(bool move)
{
    if (m_pPanelManager->IsSinglePanelMode())
        return;
    Panel* source = m_pPanelManager->GetActivePanel();
    QModelIndexList items;
    if (!(move ? source->CanMove(items) : source->CanCopy(items)))
        return;
    Panel* target = m_pPanelManager->GetInactivePanel();
    QModelIndex folder;
    if (!(move ? target->CanMoveTo(folder) : target->CanCopyTo(folder)))
        return;

    QList<QUrl> urls;
    for (const QModelIndex& item : items)
        urls.append(QUrl::fromLocalFile(source->GetModel()->filePath(item)));
    const QString destination = target->GetModel()->filePath(folder);
    if (target->IsHostPanel())
        Transfer(TransferRoute::FromDevice, move, urls, destination, destination, false);
    else
        Transfer(TransferRoute::ToDevice, move, urls, destination, target->GetModel()->DisplayFilePath(folder), false);
}

// The eight transfer operations (copy and move into, out of, on the host and within the store) and the pastes
// share one entry.

bool MainWindow::CopyToDevice(const QList<QUrl>& sources, const QString& storeFolder, const QString& displayFolder,
                              TransferConfirmation confirmation)
{
    return Transfer(TransferRoute::ToDevice, false, sources, storeFolder, displayFolder, confirmation);
}

bool MainWindow::MoveToDevice(const QList<QUrl>& sources, const QString& storeFolder, const QString& displayFolder,
                              TransferConfirmation confirmation)
{
    return Transfer(TransferRoute::ToDevice, true, sources, storeFolder, displayFolder, confirmation);
}

bool MainWindow::CopyFromDevice(const QList<QUrl>& storeItems, const QString& hostFolder,
                                TransferConfirmation confirmation)
{
    return Transfer(TransferRoute::FromDevice, false, storeItems, hostFolder, hostFolder, confirmation);
}

bool MainWindow::MoveFromDevice(const QList<QUrl>& storeItems, const QString& hostFolder,
                                TransferConfirmation confirmation)
{
    return Transfer(TransferRoute::FromDevice, true, storeItems, hostFolder, hostFolder, confirmation);
}

bool MainWindow::CopyOnHost(const QList<QUrl>& sources, const QString& hostFolder, TransferConfirmation confirmation)
{
    return Transfer(TransferRoute::OnHost, false, sources, hostFolder, hostFolder, confirmation);
}

bool MainWindow::MoveOnHost(const QList<QUrl>& sources, const QString& hostFolder, TransferConfirmation confirmation)
{
    return Transfer(TransferRoute::OnHost, true, sources, hostFolder, hostFolder, confirmation);
}

bool MainWindow::CopyInStore(const QList<QUrl>& storeItems, const QString& storeFolder, const QString& displayFolder,
                             TransferConfirmation confirmation)
{
    return Transfer(TransferRoute::InStore, false, storeItems, storeFolder, displayFolder, confirmation);
}

bool MainWindow::MoveInStore(const QList<QUrl>& storeItems, const QString& storeFolder, const QString& displayFolder,
                             TransferConfirmation confirmation)
{
    return Transfer(TransferRoute::InStore, true, storeItems, storeFolder, displayFolder, confirmation);
}

bool MainWindow::Transfer(TransferRoute route, bool move, const QList<QUrl>& sources, const QString& folder,
                          const QString& displayFolder, TransferConfirmation confirmation)
{
    if (sources.isEmpty())
        return true;
    QList<QUrl> items = Sorted(sources);
    if (!CheckDestination(this, folder))
        return false;
    const bool ask = move ? GetConfirmMove() : GetConfirmCopy();
    if (!confirmation.IsConfirmed() && ask
        && !ConfirmTransfer(move, confirmation.IsPaste(), int(items.size()), displayFolder))
        return false;
    // A copy within the store onto its own place asks about the existing item instead.
    if (move || route == TransferRoute::OnHost) {
        items = FilterSameDestination(this, items, folder);
        if (items.isEmpty())
            return true;
    }

    switch (route) {
    case TransferRoute::ToDevice:
        return EncryptInto(items, folder, move);
    case TransferRoute::FromDevice:
        return DecryptInto(items, folder, move);
    case TransferRoute::OnHost:
        items = FilterSubfolderDestination(items, folder);
        if (!items.isEmpty())
            QueueOnHost(move, items, folder);
        return true;
    case TransferRoute::InStore:
        return ReencryptInto(items, folder, move);
    }
    return false;
}

bool MainWindow::CheckDestination(QWidget* parent, const QString& folder)
{
    const QFileInfo info(folder);
    if (info.exists() && info.isDir())
        return true;
    const QString text = info.exists() ? tr("Destination %1 is not a directory") : tr("Destination %1 does not exist");
    MessageBox::ShowCritical(parent, Translate(QT_TRANSLATE_NOOP("MainPrj", "Error")),
                             text.arg(QDir::toNativeSeparators(folder)), QMessageBox::Ok, QMessageBox::NoButton);
    return false;
}

bool MainWindow::ConfirmTransfer(bool move, bool paste, int count, const QString& destination)
{
    const QString text
        = paste ? tr("Paste %1 item(s) to %2") : (move ? tr("Move %1 item(s) to %2") : tr("Copy %1 item(s) to %2"));
    const int answer = MessageBox::ShowQuestion(this, Translate(QT_TRANSLATE_NOOP("MainPrj", "Attention!")),
                                                text.arg(count).arg(QDir::toNativeSeparators(destination)),
                                                QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    return answer == QMessageBox::Yes;
}

QString MainWindow::ShownPath(const QString& path) const
{
    // Store paths are shown by their display names, host paths as they are.
    VirtualFileSystemModel* store = m_pPanelManager->GetEncryptedFileSystemPanel()->GetModel();
    if (store && !store->rootPath().isEmpty() && util::IsSameOrInside(path, store->rootPath())) {
        if (util::WithoutTrailingSeparator(path) == util::WithoutTrailingSeparator(store->rootPath()))
            return store->DisplayRootPath();
        const QModelIndex item = store->index(path, 0);
        if (item.isValid())
            return store->DisplayFilePath(item);
    }
    return path;
}

bool MainWindow::EncryptInto(const QList<QUrl>& sources, const QString& storeFolder, bool move)
{
    const CopyOutcome outcome = RunCopy<CopyToDeviceThread>(this, sources, storeFolder, move);
    // Even a cancelled or failed copy may have added items.
    emit m_pPanelManager->StoreFolderChanged(storeFolder);
    if (!move || !outcome.MayDeleteTransferred())
        return outcome.run.Succeeded();
    // Only what reached the store completely, and is on the device, leaves the host.
    return DeleteHostSources(outcome.moved) && outcome.run.Succeeded();
}

bool MainWindow::DecryptInto(const QList<QUrl>& storeItems, const QString& hostFolder, bool move)
{
    const QHash<QString, QString> names = ClipboardStoreNames();
    const CopyOutcome outcome = RunCopy<CopyToTempThread>(
        this, storeItems, hostFolder, move, [&names](CopyToTempThread& thread) { thread.SetChosenNames(names); });
    if (!move || !outcome.MayDeleteTransferred())
        return outcome.run.Succeeded();
    return m_pPanelManager->GetEncryptedFileSystemPanel()->DeleteUrls(outcome.transferred) && outcome.run.Succeeded();
}

bool MainWindow::ReencryptInto(const QList<QUrl>& storeItems, const QString& storeFolder, bool move)
{
    // Plain copies in a private temporary folder, which goes when the copies have been encrypted again. An item
    // that cannot come out (damaged, gone) has been named and is left out; the others still go.
    EncryptedFileSystemMimeData plain;
    plain.SetStoreUrls(storeItems);
    plain.AddChosenNames(ClipboardStoreNames());
    const QList<QUrl> plainUrls = Sorted(plain.ExtractedUrls());
    const bool allOut = plain.ExtractedAll();
    if (plainUrls.isEmpty())
        return false;
    // A move within the store deletes its items once their new copies are on the device: the copy flushes it.
    const CopyOutcome outcome = RunCopy<CopyToDeviceThread>(this, plainUrls, storeFolder, false);
    emit m_pPanelManager->StoreFolderChanged(storeFolder);
    if (!move || !outcome.MayDeleteTransferred())
        return outcome.run.Succeeded() && allOut;
    // A folder that came out without its damaged item went in as it came out; its original stays whole.
    const QList<QUrl> whole = plain.WholeExtractedUrls();
    QList<QUrl> arrived;
    for (const QUrl& copy : outcome.transferred) {
        if (whole.contains(copy))
            arrived.append(copy);
    }
    return m_pPanelManager->GetEncryptedFileSystemPanel()->DeleteUrls(StoreItemsOf(storeItems, arrived))
        && outcome.run.Succeeded() && allOut;
}

QList<QUrl> MainWindow::StoreItemsOf(const QList<QUrl>& storeItems, const QList<QUrl>& plainCopies) const
{
    // A plain copy carries its store item's display name. Two items of one name share one plain copy: which of
    // them it came from is unknown, so neither is taken.
    VirtualFileSystemModel* store = m_pPanelManager->GetEncryptedFileSystemPanel()->GetModel();
    QHash<QString, QList<QUrl>> byName;
    for (const QUrl& url : storeItems) {
        const QModelIndex item = store ? store->index(url.toLocalFile(), 0) : QModelIndex();
        if (item.isValid())
            byName[store->DisplayFileName(item)].append(url);
    }
    QList<QUrl> items;
    for (const QUrl& copy : plainCopies) {
        const QList<QUrl> named = byName.value(QFileInfo(copy.toLocalFile()).fileName());
        if (named.size() == 1)
            items.append(named.first());
    }
    return items;
}

QHash<QString, QString> MainWindow::ClipboardStoreNames()
{
    const auto* payload = qobject_cast<const EncryptedFileSystemMimeData*>(
        QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard));
    return payload ? payload->ChosenNames() : QHash<QString, QString>();
}

void MainWindow::QueueOnHost(bool move, const QList<QUrl>& sources, const QString& hostFolder)
{
    // The copier works on its own thread; its dialog shows the progress and asks about existing files.
    for (const QUrl& url : sources) {
        const QString path = url.toLocalFile();
        const QFileInfo info(path);
        if (info.isDir()) {
            if (move)
                m_pFileCopier->moveDirectory(path, hostFolder, 0);
            else
                m_pFileCopier->copyDirectory(path, hostFolder, 0);
        } else if (info.isFile()) {
            if (move)
                m_pFileCopier->move(path, hostFolder, 0);
            else
                m_pFileCopier->copy(path, hostFolder, 0);
        }
    }
}

QList<QUrl> MainWindow::FilterSameDestination(QWidget* parent, const QList<QUrl>& sources, const QString& folder)
{
    QList<QUrl> kept;
    const QDir destination(folder);
    for (const QUrl& url : sources) {
        const QString sourcePath = url.toLocalFile();
        if (destination.filePath(QFileInfo(sourcePath).fileName()) == sourcePath && QFileInfo::exists(sourcePath)) {
            const QString item = QDir::toNativeSeparators(ShownPath(sourcePath));
            MessageBox::ShowCritical(parent, Translate(QT_TRANSLATE_NOOP("MainPrj", "Error")),
                                     tr("Skipping %1.\nThe destination\n%2\nis the same as the source\n%3")
                                         .arg(item, QDir::toNativeSeparators(ShownPath(folder)), item),
                                     QMessageBox::Ok, QMessageBox::NoButton);
            continue;
        }
        kept.append(url);
    }
    return kept;
}

QList<QUrl> MainWindow::FilterSubfolderDestination(const QList<QUrl>& sources, const QString& hostFolder)
{
    // The paths themselves: the host panel's model has no row for an entry it hides (".config").
    QList<QUrl> kept;
    for (const QUrl& url : sources) {
        const QString folder = QDir::cleanPath(url.toLocalFile());
        if (folder.isEmpty() || !util::IsSameOrInside(hostFolder, folder)) {
            kept.append(url);
            continue;
        }
        MessageBox::ShowCritical(this, Translate(QT_TRANSLATE_NOOP("MainPrj", "Error")),
                                 tr("Skipping %1.\nThe destination folder %2 is a subfolder of the source folder %3")
                                     .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(hostFolder),
                                          QDir::toNativeSeparators(folder)),
                                 QMessageBox::Ok, QMessageBox::NoButton);
    }
    return kept;
}

} // namespace vora::vaultora

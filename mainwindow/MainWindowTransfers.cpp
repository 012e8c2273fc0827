/*
 * Moves and copies items between the host file system and the encrypted store, in four routes,
 * each as a copy or a move. Copy and Move take the active panel's selection to the other panel's
 * current folder, and the public CopyToDevice-style methods fix a route. Everything ends in
 * Transfer. Transfer sorts the URLs, checks the destination, asks for confirmation if the settings
 * say so, and filters out items that would land on themselves. It then hands the items to a store
 * routine or queues host work on m_pFileCopier. A skipped item is reported in its own error box
 * while the others go on.
 */
#include "mainwindow/MainWindow.h"

#include "app/MessageBox.h"
#include "app/Translate.h"
#include "browser/EncryptedFileSystemMimeData.h"
#include "browser/Panel.h"
#include "browser/PanelManager.h"
#include "browser/VirtualFileSystemModel.h"
#include "filecopier/QtFileCopier.h"
#include "transfer/TransferJobs.h"
#include "util/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace vora::vaultora {

namespace {

QList<QUrl> Sorted(const QList<QUrl>& urls)
{
    // Works on a copy and leaves the caller's list untouched; QUrl's operator< sets the order.
    QList<QUrl> sorted = urls;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

} // namespace

void MainWindow::Copy()
{
    // false means a copy; Move passes true on the same path.
    TransferBetweenPanels(false);
}

void MainWindow::Move()
{
    TransferBetweenPanels(true);
}

void MainWindow::TransferBetweenPanels(bool move)
{
    // With one panel there is no other panel to send to, so the command does nothing.
    if (m_pPanelManager->IsSinglePanelMode())
        return;
    Panel* source = m_pPanelManager->GetActivePanel();
    QModelIndexList items;
    // The check fills items with the selection to act on. A false result cancels the command
    // without a message.
    if (!(move ? source->CanMove(items) : source->CanCopy(items)))
        return;
    Panel* target = m_pPanelManager->GetInactivePanel();
    QModelIndex folder;
    // The inactive panel supplies the destination folder through folder, in the same way.
    if (!(move ? target->CanMoveTo(folder) : target->CanCopyTo(folder)))
        return;

    QList<QUrl> urls;
    for (const QModelIndex& item : items)
        urls.append(QUrl::fromLocalFile(source->GetModel()->filePath(item)));
    // The store model's filePath is a real path. The user sees DisplayFilePath, so the two strings
    // differ on the store side.
    const QString destination = target->GetModel()->filePath(folder);
    // A host-panel target means the route is FromDevice, where the real and shown paths are the
    // same. ChosenNow keeps Transfer from running the payload check used for pastes and drops.
    if (target->IsHostPanel())
        Transfer(TransferRoute::FromDevice, move, urls, destination, destination, false, ChosenNow);
    else
        Transfer(TransferRoute::ToDevice, move, urls, destination, target->GetModel()->DisplayFilePath(folder), false,
                 ChosenNow);
}

// The eight transfer operations (copy and move into, out of, on the host and within the store) and the pastes
// share one entry.

bool MainWindow::CopyToDevice(const QList<QUrl>& sources, const QString& storeFolder, const QString& displayFolder,
                              TransferConfirmation confirmation)
{
    // Each wrapper only fixes the route and the copy-or-move flag. The default Chosen value
    // applies.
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

// Returns false when the destination is bad, the user declines, or a store routine fails. An empty
// list and host work that is only queued both count as success.
bool MainWindow::Transfer(TransferRoute route, bool move, const QList<QUrl>& sources, const QString& folder,
                          const QString& displayFolder, TransferConfirmation confirmation, Chosen chosen)
{
    if (sources.isEmpty())
        return true;
    // Sorting happens before the count is shown, so the confirmation and every later step see the
    // same list.
    QList<QUrl> items = Sorted(sources);
    if (!CheckDestination(this, folder))
        return false;
    // The settings flag is read only when the caller has not already confirmed. It then decides
    // whether to ask at all.
    const bool ask = move ? GetConfirmMove() : GetConfirmCopy();
    if (!confirmation.IsConfirmed() && ask
        && !ConfirmTransfer(move, confirmation.IsPaste(), int(items.size()), displayFolder))
        return false;
    // Store items chosen through a payload (a paste, a drop) are acted on only while they are still those items.
    const bool storeItems = route == TransferRoute::FromDevice || route == TransferRoute::InStore;
    const bool throughPayload = storeItems && chosen == ChosenThroughPayload;
    // The payload's item snapshot is taken before FilterSameDestination drops anything.
    const SeenStoreItems seen = throughPayload ? EncryptedFileSystemMimeData::SeenItemsOf(items) : SeenStoreItems();
    // A copy within the store onto its own place asks about the existing item instead.
    if (move || route == TransferRoute::OnHost) {
        // Moves on every route, and host copies, drop items already in folder. Host copies onto
        // themselves would otherwise go to the copier, which cannot place an item onto itself.
        items = FilterSameDestination(this, items, folder);
        if (items.isEmpty())
            return true;
    }

    switch (route) {
    case TransferRoute::ToDevice:
        return CopyIntoStore(this, items, folder, move);
    case TransferRoute::FromDevice:
        // Gets the seen snapshot; it is empty unless the items came through a payload.
        return CopyOutOfStore(this, items, folder, move, seen);
    case TransferRoute::OnHost:
        // The subfolder check is done only for host work, after the same-place filter.
        items = FilterSubfolderDestination(items, folder);
        if (!items.isEmpty())
            QueueOnHost(move, items, folder);
        // The copier runs in the background, so success here only means the work was queued.
        return true;
    case TransferRoute::InStore:
        return CopyWithinStore(this, items, folder, move, seen);
    }
    // Reached only for a route value none of the cases names.
    return false;
}

bool MainWindow::CheckDestination(QWidget* parent, const QString& folder)
{
    const QFileInfo info(folder);
    // A missing folder and a path that is a file are both refused, each with its own wording.
    if (info.exists() && info.isDir())
        return true;
    const QString text = info.exists() ? tr("Destination %1 is not a directory") : tr("Destination %1 does not exist");
    MessageBox::ShowCritical(parent, Translate(QT_TRANSLATE_NOOP("MainPrj", "Error")),
                             text.arg(QDir::toNativeSeparators(folder)), QMessageBox::Ok, QMessageBox::NoButton);
    return false;
}

bool MainWindow::ConfirmTransfer(bool move, bool paste, int count, const QString& destination)
{
    // The paste wording wins over move and copy. A move of 3 items gives "Move 3 item(s) to
    // <folder>".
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
    // An empty root path means no store is open, so every path is shown as it is.
    if (store && !store->rootPath().isEmpty() && util::IsSameOrInside(path, store->rootPath())) {
        if (util::WithoutTrailingSeparator(path) == util::WithoutTrailingSeparator(store->rootPath()))
            return store->DisplayRootPath();
        // A path with no row in the model, such as one not yet loaded, falls through and is shown
        // raw.
        const QModelIndex item = store->index(path, 0);
        if (item.isValid())
            return store->DisplayFilePath(item);
    }
    return path;
}

void MainWindow::QueueOnHost(bool move, const QList<QUrl>& sources, const QString& hostFolder)
{
    // The copier works on its own thread; its dialog shows the progress and asks about existing files.
    for (const QUrl& url : sources) {
        const QString path = url.toLocalFile();
        const QFileInfo info(path);
        // A path that is neither a folder nor a file, for example one already gone, is skipped
        // silently.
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
        // Exact string comparison: with folder "/a/b", source "/a/b/x.txt" matches "/a/b/x.txt"
        // and is skipped if it still exists. A source that is already gone is kept.
        if (destination.filePath(QFileInfo(sourcePath).fileName()) == sourcePath && QFileInfo::exists(sourcePath)) {
            // Shown through ShownPath, so a store item appears by its display name.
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
        // Folder "/h/docs" with destination "/h/docs/sub" or "/h/docs" itself is skipped. A file
        // source is kept, since no folder lies inside a file.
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
    // The list can come back empty. Transfer then queues nothing and still returns true.
    return kept;
}

} // namespace vora::vaultora

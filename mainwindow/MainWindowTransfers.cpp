#include "mainwindow/MainWindow.h"

#include "app/MessageBox.h"
#include "app/ProgressDialog.h"
#include "app/Translate.h"
#include "browser/Panel.h"
#include "browser/PanelManager.h"
#include "browser/VirtualFileSystemModel.h"
#include "filecopier/QtFileCopier.h"
#include "transfer/CopyFromDeviceThread.h"
#include "transfer/CopyToDeviceThread.h"
#include "transfer/TransferSources.h"
#include "util/FileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace vora::vaultora {

namespace {

QList<QUrl> Sorted(const QList<QUrl>& urls)
{
    QList<QUrl> sorted = urls;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

bool WasCancelled(ProgressDialog& dialog)
{
    return dialog.IsCancelEnabled() && dialog.IsCancelled();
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
    if (target->IsHostPanel()) {
        move ? MoveFromDevice(urls, destination, false) : CopyFromDevice(urls, destination, false);
        return;
    }
    const QString display = target->GetModel()->DisplayFilePath(folder);
    move ? MoveToDevice(urls, destination, display, false) : CopyToDevice(urls, destination, display, false);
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

bool MainWindow::ConfirmTransfer(bool move, int count, const QString& destination)
{
    const QString text = move ? tr("Move %1 item(s) to %2") : tr("Copy %1 item(s) to %2");
    const int answer = MessageBox::ShowQuestion(this, Translate(QT_TRANSLATE_NOOP("MainPrj", "Attention!")),
                                                text.arg(count).arg(QDir::toNativeSeparators(destination)),
                                                QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    return answer == QMessageBox::Yes;
}

bool MainWindow::RunToDevice(const QList<QUrl>& sources, const QString& storeFolder, QList<QUrl>* transferred)
{
    ProgressDialog dialog(this);
    dialog.SetPartialBarVisible(true);
    dialog.SetCancelEnabled(true);
    CopyToDeviceThread thread(&dialog, sources, storeFolder);
    thread.RunAsync();
    dialog.Exec();
    thread.wait();
    RefreshStoreFolder(storeFolder);
    if (transferred)
        *transferred = thread.GetTransferredUrls();
    return !WasCancelled(dialog) && thread.GetReturnCode() >= 0;
}

bool MainWindow::RunFromDevice(const QList<QUrl>& storeItems, const QString& hostFolder, QList<QUrl>* transferred)
{
    ProgressDialog dialog(this);
    dialog.SetPartialBarVisible(true);
    dialog.SetCancelEnabled(true);
    CopyToTempThread thread(&dialog, storeItems, hostFolder);
    thread.RunAsync();
    dialog.Exec();
    thread.wait();
    if (transferred)
        *transferred = thread.GetTransferredUrls();
    return !WasCancelled(dialog) && thread.GetReturnCode() >= 0;
}

void MainWindow::RefreshStoreFolder(const QString& storeFolder)
{
    VirtualFileSystemModel* model = m_pPanelManager->GetEncryptedFileSystemPanel()->GetModel();
    if (model)
        model->RefreshDirectory(model->index(storeFolder, 0));
}

bool MainWindow::CopyToDevice(const QList<QUrl>& sources, const QString& storeFolder, const QString& displayFolder,
                              bool confirmed)
{
    if (sources.isEmpty())
        return true;
    const QList<QUrl> sorted = Sorted(sources);
    if (!CheckDestination(this, storeFolder))
        return false;
    if (!confirmed && GetConfirmCopy() && !ConfirmTransfer(false, int(sorted.size()), displayFolder))
        return false;
    return RunToDevice(sorted, storeFolder, nullptr);
}

bool MainWindow::MoveToDevice(const QList<QUrl>& sources, const QString& storeFolder, const QString& displayFolder,
                              bool confirmed)
{
    if (sources.isEmpty())
        return true;
    const QList<QUrl> sorted = Sorted(sources);
    if (!CheckDestination(this, storeFolder))
        return false;
    if (!confirmed && GetConfirmMove() && !ConfirmTransfer(true, int(sorted.size()), displayFolder))
        return false;
    QList<QUrl> transferred;
    if (!RunToDevice(sorted, storeFolder, &transferred))
        return false;

    // Only what reached the store completely leaves the host; a failed deletion does not stop the others.
    bool allDeleted = true;
    for (const QUrl& url : transferred) {
        const QString path = SourcePath(url);
        const QFileInfo info(path);
        const std::wstring widePath = path.toStdWString();
        if (info.isDir() && !info.isSymLink())
            allDeleted = util::DeleteDirectoryTree(widePath.c_str()) && allDeleted;
        else if (info.isFile() || info.isSymLink())
            allDeleted = util::DeleteFileIfPresent(widePath.c_str()) && allDeleted;
    }
    return allDeleted;
}

bool MainWindow::CopyFromDevice(const QList<QUrl>& storeItems, const QString& hostFolder, bool confirmed)
{
    if (storeItems.isEmpty())
        return true;
    const QList<QUrl> sorted = Sorted(storeItems);
    if (!CheckDestination(this, hostFolder))
        return false;
    if (!confirmed && GetConfirmCopy() && !ConfirmTransfer(false, int(sorted.size()), hostFolder))
        return false;
    return RunFromDevice(sorted, hostFolder, nullptr);
}

bool MainWindow::MoveFromDevice(const QList<QUrl>& storeItems, const QString& hostFolder, bool confirmed)
{
    if (storeItems.isEmpty())
        return true;
    const QList<QUrl> sorted = Sorted(storeItems);
    if (!CheckDestination(this, hostFolder))
        return false;
    if (!confirmed && GetConfirmMove() && !ConfirmTransfer(true, int(sorted.size()), hostFolder))
        return false;
    QList<QUrl> transferred;
    if (!RunFromDevice(sorted, hostFolder, &transferred))
        return false;
    return m_pPanelManager->GetEncryptedFileSystemPanel()->DeleteUrls(transferred);
}

bool MainWindow::CopyOnHost(const QList<QUrl>& sources, const QString& hostFolder, bool confirmed)
{
    return QueueOnHost(false, sources, hostFolder, confirmed);
}

bool MainWindow::MoveOnHost(const QList<QUrl>& sources, const QString& hostFolder, bool confirmed)
{
    return QueueOnHost(true, sources, hostFolder, confirmed);
}

bool MainWindow::QueueOnHost(bool move, const QList<QUrl>& sources, const QString& hostFolder, bool confirmed)
{
    if (sources.isEmpty())
        return true;
    const QList<QUrl> sorted = Sorted(sources);
    if (!CheckDestination(this, hostFolder))
        return false;
    const bool ask = move ? GetConfirmMove() : GetConfirmCopy();
    if (!confirmed && ask && !ConfirmTransfer(move, int(sorted.size()), hostFolder))
        return false;
    QList<QUrl> kept = FilterSameDestination(this, sorted, hostFolder);
    if (kept.isEmpty())
        return true;
    kept = FilterSubfolderDestination(kept, hostFolder);
    if (kept.isEmpty())
        return true;

    // The copier works on its own thread; its dialog shows the progress and asks about existing files.
    for (const QUrl& url : kept) {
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
    return true;
}

QList<QUrl> MainWindow::FilterSameDestination(QWidget* parent, const QList<QUrl>& sources, const QString& hostFolder)
{
    QList<QUrl> kept;
    for (const QUrl& url : sources) {
        const QString sourcePath = url.toLocalFile();
        QString target = hostFolder;
        if (!target.endsWith(QLatin1Char('/')))
            target += QLatin1Char('/');
        target += QFileInfo(sourcePath).fileName();
        if (target == sourcePath && QFileInfo::exists(sourcePath)) {
            const QString native = QDir::toNativeSeparators(sourcePath);
            MessageBox::ShowCritical(parent, Translate(QT_TRANSLATE_NOOP("MainPrj", "Error")),
                                     tr("Skipping %1.\nThe destination\n%2\nis the same as the source\n%3")
                                         .arg(native, QDir::toNativeSeparators(hostFolder), native),
                                     QMessageBox::Ok, QMessageBox::NoButton);
            continue;
        }
        kept.append(url);
    }
    return kept;
}

QList<QUrl> MainWindow::FilterSubfolderDestination(const QList<QUrl>& sources, const QString& hostFolder)
{
    VirtualFileSystemModel* model = m_pPanelManager->GetFileSystemPanel()->GetModel();
    if (!model)
        return sources;

    // The paths are taken before the first box: the host model goes on updating while a box is open, and an
    // update can drop and re-add rows, which would lose the sources' indexes.
    QStringList paths;
    for (const QUrl& url : sources)
        paths.append(model->filePath(model->index(url.toLocalFile(), 0)));
    QStringList ancestors;
    for (QModelIndex at = model->index(hostFolder, 0); at.isValid(); at = at.parent())
        ancestors.append(model->filePath(at));

    for (const QString& folder : ancestors) {
        const qsizetype found = paths.indexOf(folder);
        if (found < 0)
            continue;
        MessageBox::ShowCritical(this, Translate(QT_TRANSLATE_NOOP("MainPrj", "Error")),
                                 tr("Skipping %1.\nThe destination folder %2 is a subfolder of the source folder %3")
                                     .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(hostFolder),
                                          QDir::toNativeSeparators(folder)),
                                 QMessageBox::Ok, QMessageBox::NoButton);
        paths.removeAt(found);
    }

    QList<QUrl> kept;
    for (const QString& path : paths)
        kept.append(QUrl::fromLocalFile(path));
    return kept;
}

} // namespace vora::vaultora

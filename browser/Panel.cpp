#include "browser/Panel.h"

#include "app/Application.h"
#include "app/DesktopOpener.h"
#include "app/LaunchedFiles.h"
#include "app/MessageBox.h"
#include "app/ProgressDialog.h"
#include "app/TimedProgressJob.h"
#include "app/Translate.h"
#include "browser/EncryptedFileSystemModel.h"
#include "browser/FileSystemModel.h"
#include "browser/VfsView.h"
#include "store/HostCopy.h"
#include "util/Platform.h"
#include "util/StatusCodes.h"
#include "util/StyleSheets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QPair>
#include <QPersistentModelIndex>
#include <QUrl>

#include <algorithm>
#include <string>
#include <typeinfo>

namespace {

void ShowOpenFailure(QWidget* parent, const QString& text)
{
    vora::vaultora::MessageBox::ShowCritical(parent, vora::vaultora::Translate(QT_TRANSLATE_NOOP("MainPrj", "Error")),
                                             text, QMessageBox::Ok);
}

} // namespace

Panel::Panel(QWidget* parent)
    : QWidget(parent)
{
    setupUi(this);
    vora::util::ApplyWidgetStyleSheet(this, QStringLiteral(":/StyleSheets/Panel.qss"), false);
}

Panel::~Panel()
{
    // The focus moves while the children go; no call may reach a panel that is half gone.
    disconnect(qApp, nullptr, this, nullptr);
}

void Panel::Init(vora::vaultora::VirtualFileSystemModel* model, QAction* goToParent, QAction* goToRoot,
                 QAction* goToHome, QAction* goToDesktop)
{
    m_model = model;
    if (IsHostPanel()) {
        m_model->setRootPath(QStringLiteral("/"));
        // The toolkit's model makes its top-level entry at once; the bound only guards against one that never
        // comes.
        for (int tries = 0; m_model->rowCount(QModelIndex()) < 1 && tries < 50; ++tries)
            vora::util::SleepMicroseconds(100000);
        m_model->setRootPath(QString());
    } else {
        // The store model reads nothing until it is started; the path is not used.
        m_model->setRootPath(QString());
    }
    m_pHeader->Init(m_model->DisplayRootPath(), IsStorePanel(), goToParent, goToRoot, goToHome, goToDesktop);
    m_pVfsViewManager->SetModel(m_model);

    connect(qApp, &QApplication::focusChanged, this, &Panel::OnFocusChanged, Qt::UniqueConnection);
    connect(m_pHeader, &PanelHeader::GotFocus, this, &Panel::GotFocus, Qt::UniqueConnection);
    connect(m_pVfsViewManager, &VfsViewManager::GotFocus, this, &Panel::GotFocus, Qt::UniqueConnection);
    connect(m_pVfsViewManager, &VfsViewManager::CurrentViewChanged, this, &Panel::CurrentViewChanged,
            Qt::UniqueConnection);
    ConnectView(m_pVfsViewManager->GetCurrentView());

    ShowHiddenFiles(false);
    ShowSystemFiles(false);
    Activate();

    ShowTreeView();
    Refresh();
    ShowListView();
    Refresh();
    ShowDetailedView();
    Refresh();
    ShowTreeView();
    Refresh();
    ShowDetailedView();
    Refresh();

    if (IsHostPanel())
        GoToHomeDirectory();
    Deactivate();
}

bool Panel::IsStorePanel() const
{
    return dynamic_cast<vora::vaultora::EncryptedFileSystemModel*>(m_model) != nullptr;
}

bool Panel::IsHostPanel() const
{
    return dynamic_cast<vora::vaultora::FileSystemModel*>(m_model) != nullptr;
}

VfsViewManager::VfsViewId Panel::GetCurrentViewId() const
{
    return m_pVfsViewManager->GetCurrentViewId();
}

vora::vaultora::VfsView& Panel::View() const
{
    QAbstractItemView* view = m_pVfsViewManager->GetCurrentView();
    if (!view)
        throw std::bad_cast();
    return dynamic_cast<vora::vaultora::VfsView&>(*view);
}

// The signals of the view shown

void Panel::ConnectView(QAbstractItemView* view)
{
    connect(view, SIGNAL(CurrentItemChanged(QModelIndex, QModelIndex)), this,
            SLOT(OnViewCurrentItemChanged(QModelIndex, QModelIndex)), Qt::UniqueConnection);
    connect(view, SIGNAL(SelectionChanged(QItemSelection, QItemSelection)), this,
            SIGNAL(SelectionChanged(QItemSelection, QItemSelection)), Qt::UniqueConnection);
    connect(view, SIGNAL(RequestOpenFile(QModelIndex)), this, SLOT(OpenFile(QModelIndex)), Qt::UniqueConnection);
    // Entering a folder whose entries are not read yet changes no current item. Queued: the view's own
    // connection, which enters the folder, may be made after this one.
    connect(view, &QAbstractItemView::activated, this, &Panel::ShowFolderInTitle,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
}

void Panel::DisconnectView(QAbstractItemView* view)
{
    disconnect(view, SIGNAL(CurrentItemChanged(QModelIndex, QModelIndex)), this,
               SLOT(OnViewCurrentItemChanged(QModelIndex, QModelIndex)));
    disconnect(view, SIGNAL(SelectionChanged(QItemSelection, QItemSelection)), this,
               SIGNAL(SelectionChanged(QItemSelection, QItemSelection)));
    disconnect(view, SIGNAL(RequestOpenFile(QModelIndex)), this, SLOT(OpenFile(QModelIndex)));
    disconnect(view, &QAbstractItemView::activated, this, &Panel::ShowFolderInTitle);
}

void Panel::ShowView(VfsViewManager::VfsViewId id)
{
    if (m_pVfsViewManager->GetCurrentViewId() == id)
        return;
    DisconnectView(m_pVfsViewManager->GetCurrentView());
    ConnectView(m_pVfsViewManager->GetView(id));
    m_pVfsViewManager->SetCurrentView(id);
    ShowFolderInTitle();
}

void Panel::ShowTreeView()
{
    ShowView(VfsViewManager::TreeViewId);
}

void Panel::ShowDetailedView()
{
    ShowView(VfsViewManager::DetailedViewId);
}

void Panel::ShowListView()
{
    ShowView(VfsViewManager::ListViewId);
}

// Queries

bool Panel::CanRename()
{
    return View().CanRename();
}

bool Panel::CanMakeDirectory()
{
    return View().CanMakeDirectory();
}

bool Panel::CanCopy()
{
    return View().CanCopy();
}

bool Panel::CanCopy(QModelIndexList& items)
{
    return View().CanCopy(items);
}

bool Panel::CanCopyTo()
{
    return View().CanCopyTo();
}

bool Panel::CanCopyTo(QModelIndex& target)
{
    return View().CanCopyTo(target);
}

bool Panel::CanMove()
{
    return View().CanMove();
}

bool Panel::CanMove(QModelIndexList& items)
{
    return View().CanMove(items);
}

bool Panel::CanMoveTo()
{
    return View().CanMoveTo();
}

bool Panel::CanMoveTo(QModelIndex& target)
{
    return View().CanMoveTo(target);
}

bool Panel::CanDelete()
{
    return View().CanDelete();
}

bool Panel::CanDelete(QModelIndexList& items)
{
    return View().CanDelete(items);
}

bool Panel::CanCutToClipboard()
{
    return View().CanCutToClipboard();
}

bool Panel::CanCopyToClipboard()
{
    return View().CanCopyToClipboard();
}

bool Panel::CanPasteFromClipboard(QClipboard::Mode mode)
{
    return View().CanPasteFromClipboard(mode);
}

void Panel::CopyToClipboard()
{
    View().CopyToClipboard();
}

void Panel::PasteFromClipboard()
{
    View().PasteFromClipboard();
}

bool Panel::IsShowingSystemFiles() const
{
    return m_model && m_model->filter().testFlag(QDir::System);
}

bool Panel::IsShowingHiddenFiles() const
{
    return m_model && m_model->filter().testFlag(QDir::Hidden);
}

// Actions

void Panel::MakeDirectory()
{
    View().MakeDirectory();
}

void Panel::Delete()
{
    View().Delete(false);
}

void Panel::Delete(const QModelIndexList& modelIndexesToDelete)
{
    View().Delete(modelIndexesToDelete, false);
}

bool Panel::DeleteUrls(const QList<QUrl>& urls)
{
    if (urls.isEmpty() || !m_model)
        return true;
    QModelIndexList items;
    for (const QUrl& url : urls) {
        const QModelIndex index = m_model->index(url.toLocalFile(), 0);
        if (index.isValid())
            items.append(index);
    }
    if (items.isEmpty())
        return true;
    return View().Delete(items, true);
}

void Panel::Rename()
{
    View().Rename();
}

void Panel::SelectAll()
{
    m_pVfsViewManager->GetCurrentView()->selectAll();
}

void Panel::DeselectAll()
{
    m_pVfsViewManager->GetCurrentView()->clearSelection();
}

void Panel::SetFilterFlag(QDir::Filter flag, bool set)
{
    if (!m_model)
        return;
    QDir::Filters filters = m_model->filter();
    filters.setFlag(flag, set);
    m_model->setFilter(filters);
}

void Panel::ShowHiddenFiles(bool show)
{
    SetFilterFlag(QDir::Hidden, show);
}

void Panel::ShowSystemFiles(bool show)
{
    SetFilterFlag(QDir::System, show);
}

void Panel::Refresh()
{
    m_pHeader->Refresh();
    View().Refresh();
    ShowFolderInTitle();
}

void Panel::RefreshFromDisk()
{
    if (IsHostPanel()) {
        QAbstractItemView* view = m_pVfsViewManager->GetCurrentView();
        const QModelIndex current = view->currentIndex();
        const QModelIndex shown
            = GetCurrentViewId() == VfsViewManager::TreeViewId ? current.parent() : view->rootIndex();
        if (shown.isValid())
            RefreshFolder(m_model->filePath(shown));
    }
    Refresh();
}

namespace {

// An item and the folders above it, each held as it follows its item through a re-read, with the row it had.
using HeldPath = QList<QPair<QPersistentModelIndex, int>>;

HeldPath HoldPath(const QModelIndex& item)
{
    HeldPath path;
    for (QModelIndex index = item; index.isValid(); index = index.parent())
        path.append({QPersistentModelIndex(index.siblingAtColumn(0)), index.row()});
    return path;
}

// The nearest folder of the path, from position from up, that is still there (the top when none is), and the row
// that the path's item below it had.
QPair<QModelIndex, int> NearestLeft(const HeldPath& path, qsizetype from)
{
    for (qsizetype at = from; at < path.size(); ++at) {
        if (path.at(at).first.isValid())
            return {path.at(at).first, path.at(at - 1).second};
    }
    return {QModelIndex(), path.last().second};
}

} // namespace

void Panel::RefreshFolder(const QString& folder)
{
    // The views hold their folder, current item and selection as persistent indexes, which the store model's
    // re-read keeps on the items still listed. What may go is the folder shown (the tree view's: the current
    // item's), and then the view shows the nearest folder left.
    QAbstractItemView* view = m_pVfsViewManager->GetCurrentView();
    const bool tree = GetCurrentViewId() == VfsViewManager::TreeViewId;
    const HeldPath path = HoldPath(tree ? view->currentIndex() : view->rootIndex());
    // A row the view manager chose is the current item now, and moves with it.
    m_pVfsViewManager->KeepCurrentItem();

    if (auto* store = dynamic_cast<vora::vaultora::EncryptedFileSystemModel*>(m_model))
        store->RefreshFolder(folder);
    else
        m_model->RefreshDirectory(m_model->index(folder, 0));

    if (!path.isEmpty() && !path.first().first.isValid()) {
        QModelIndex next;
        if (tree && (path.size() == 1 || path.at(1).first.isValid())) {
            // The current item went and its folder stays: the neighbour that took its place, or the folder.
            if (!view->currentIndex().isValid() && path.size() > 1)
                next = path.at(1).first;
        } else {
            const auto [nearest, row] = NearestLeft(path, 1);
            if (!tree)
                view->setRootIndex(nearest);
            const int rows = m_model->rowCount(nearest);
            if (tree && nearest.isValid())
                next = nearest;
            else if (rows > 0)
                next = m_model->index(std::min(row, rows - 1), 0, nearest);
            else
                next = nearest;
        }
        if (next.isValid()) {
            view->setCurrentIndex(next);
            view->scrollTo(next);
        }
    }
    ShowFolderInTitle();
}

void Panel::GoToParentDirectory()
{
    View().GoToParentDirectory();
    ShowFolderInTitle();
}

void Panel::GoToRootDirectory()
{
    View().GoToRootDirectory();
    ShowFolderInTitle();
}

void Panel::GoToHomeDirectory()
{
    View().GoToHomeDirectory();
    ShowFolderInTitle();
}

void Panel::GoToDesktopDirectory()
{
    View().GoToDesktopDirectory();
    ShowFolderInTitle();
}

void Panel::EmitCurrentState()
{
    View().EmitCurrentState();
    emit CurrentViewChanged(GetCurrentViewId());
}

void Panel::Activate()
{
    if (!m_pHeader->IsMarkedActive())
        m_pHeader->MarkActive(true);
    if (!m_pVfsViewManager->HasFocus())
        m_pVfsViewManager->SetFocusOnCurrentView();
}

void Panel::Deactivate()
{
    if (m_pHeader->IsMarkedActive())
        m_pHeader->MarkActive(false);
}

void Panel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
}

void Panel::OnFocusChanged(QWidget* pOld, QWidget* pNow)
{
    if (!isActiveWindow())
        return;
    const auto inside = [this](const QWidget* widget) { return widget && (widget == this || isAncestorOf(widget)); };
    if (inside(pNow) && !inside(pOld))
        emit GotFocus();
}

// The title names the folder shown, not the current item: an empty folder must not read as the store's root.
// The tree shows every folder; there the folder is the current one, or the current file's.
void Panel::ShowFolderInTitle()
{
    QAbstractItemView* view = m_pVfsViewManager->GetCurrentView();
    if (!view || !m_model)
        return;
    QModelIndex folder;
    if (GetCurrentViewId() == VfsViewManager::TreeViewId) {
        const QModelIndex current = view->currentIndex();
        folder = !current.isValid() || m_model->isDir(current) ? current : current.parent();
    } else {
        folder = view->rootIndex();
    }
    m_pHeader->SetCurrentPath(m_model->DisplayFilePath(folder));
}

void Panel::OnViewCurrentItemChanged(const QModelIndex& current, const QModelIndex& previous)
{
    ShowFolderInTitle();
    emit CurrentItemChanged(current, previous);
}

// Opening files

void Panel::OpenFile(const QModelIndex& modelIndex)
{
    if (IsStorePanel())
        OpenStoreFile(modelIndex);
    else
        OpenHostFile(modelIndex);
}

void Panel::OpenHostFile(const QModelIndex& index)
{
    const QString path = m_model->filePath(index);
    vora::vaultora::DesktopOpener::Open(
        QUrl::fromLocalFile(path), this, [this, path](vora::vaultora::DesktopOpener::Outcome outcome) {
            if (outcome == vora::vaultora::DesktopOpener::Outcome::Opened)
                return;
            ShowOpenFailure(this,
                            vora::vaultora::DesktopOpener::FailureText(
                                outcome, tr("Failed to open %1").arg(QDir::toNativeSeparators(path))));
        });
}

void Panel::OpenStoreFile(const QModelIndex& index)
{
    vora::vaultora::Application* application = vora::vaultora::Application::Instance();
    if (!application)
        return;
    const QString shownName = QDir::toNativeSeparators(m_model->DisplayFilePath(index));

    vora::vaultora::ProgressDialog dialog(this);
    dialog.SetPartialBarVisible(false);
    dialog.SetCancelEnabled(true);
    dialog.SetDialogTitle(vora::vaultora::Translate(QT_TRANSLATE_NOOP("MainPrj", "Open")).toStdWString().c_str());

    // Worked out on the GUI thread, which alone touches the model; the job only reads it.
    vora::vaultora::LaunchedFileList::Opening opening;
    opening.files = &application->GetLaunchedFiles();
    opening.storeFile = m_model->filePath(index).toStdWString();
    opening.displayPath
        = vora::vaultora::LaunchedFileList::BelowStoreRoot(m_model->DisplayRootPath(), m_model->DisplayFilePath(index));
    opening.dialog = &dialog;
    vora::vaultora::TimedProgressJob job(100);
    const int code = job.Run(&vora::vaultora::LaunchedFileList::RunOpening, &opening, dialog);

    if (opening.noApplication) {
        ShowOpenFailure(this, vora::vaultora::DesktopOpener::NoApplicationText());
    } else if (code == vora::util::E_FAIL) {
        // The desktop has an application for the type, and its opener said it could not start it; the copy
        // made for it is gone again.
        ShowOpenFailure(this,
                        tr("Failed to open %1").arg(shownName) + QStringLiteral("\n\n")
                            + tr("The application for this type of file could not be started."));
    } else if (code == vora::util::E_REQUEST_ABORTED) {
        // Cancelled before the desktop got the copy: nothing to say, nothing to write back.
    } else if (vora::vaultora::IsDamagedItem(code)) {
        ShowOpenFailure(this, tr("%1 is damaged and cannot be opened.").arg(shownName));
    } else if (code < 0) {
        ShowOpenFailure(this,
                        tr("Failed to open %1").arg(shownName) + QStringLiteral("\n\n") + vora::util::ErrorText(code));
    } else {
        // Handed over, also when Cancel came too late to stop the desktop's opener: an opening like any other.
        vora::vaultora::MessageBox::ShowInformation(
            this, vora::vaultora::Translate(QT_TRANSLATE_NOOP("MainPrj", "Attention!")),
            tr("%1 will remain locked while you edit the file you just opened.\nAfter finishing editing and saving "
               "the file click \"OK\".\nThis action is for your own protection to not lose any data.")
                .arg(QStringLiteral("Vaultora")),
            QMessageBox::Ok);
        // The application may still have the file open: a copy it has not changed stays for it.
        application->ScanModifiedOpenedFiles(this, vora::vaultora::LaunchedFileList::UnchangedCopies::Keep);
    }
}

/*
 * Shared behaviour of the file views, written as a mix-in that reaches its widget through ItemView
 * and its model as a VirtualFileSystemModel. Each Can query checks the model, the selection and
 * the clipboard, and fills an out parameter that the matching action then uses, so the actions
 * never act past their own check. Copies and the folder moves behind navigation go through the
 * window's IPanelRequests or through the detail helpers. Deletes go straight to the host file
 * system, or to the store's delete job. CommitRename sets m_endingEditor until the next turn of
 * the event loop, and OnActivated reads it.
 */
#include "browser/VfsView.h"

#include "app/MessageBox.h"
#include "app/Translate.h"
#include "browser/EncryptedFileSystemMimeData.h"
#include "browser/EncryptedFileSystemModel.h"
#include "browser/FileSystemModel.h"
#include "browser/NewDirectoryDialog.h"
#include "browser/PanelRequests.h"
#include "transfer/StoreDeleteJob.h"
#include "util/FileSystem.h"
#include "util/StatusCodes.h"
#include "util/StyleSheets.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

namespace vora::vaultora {

// A paste accepts either format: plain file URLs, or store items.
const QString VfsView::kUriListMimeType = QStringLiteral("text/uri-list");
const QString VfsView::kStoreMimeType = QStringLiteral("application/vaultora-efs-uri-list");

VfsView::VfsView() = default;
VfsView::~VfsView() = default;

// These bodies do nothing; each concrete view declares Qt signals with the same names.
void VfsView::CurrentItemChanged(const QModelIndex&, const QModelIndex&) { }
void VfsView::SelectionChanged(const QItemSelection&, const QItemSelection&) { }
void VfsView::RequestOpenFile(const QModelIndex&) { }

QAbstractItemView& VfsView::ItemView()
{
    // dynamic_cast to a reference throws std::bad_cast if the object is not also an item view.
    return dynamic_cast<QAbstractItemView&>(*this);
}

VirtualFileSystemModel* VfsView::GetModel()
{
    QAbstractItemModel* model = ItemView().model();
    if (!model)
        return nullptr;
    // The cast throws std::bad_cast for a model of any other type; only a missing model gives
    // null.
    return &dynamic_cast<VirtualFileSystemModel&>(*model);
}

bool VfsView::IsWritable()
{
    VirtualFileSystemModel* model = GetModel();
    return model && !model->isReadOnly();
}

// With whole rows selected, every cell of a row is selected. Keeping only column 0 gives one index
// per row: a row with four columns yields one item, not four. The sort puts rows in order.
QModelIndexList VfsView::SelectedItems()
{
    QAbstractItemView& view = ItemView();
    QModelIndexList items;
    if (!view.selectionModel())
        return items;
    for (const QModelIndex& index : view.selectionModel()->selectedIndexes()) {
        if (index.isValid() && index.model() == view.model() && index.column() == 0)
            items.append(index);
    }
    std::sort(items.begin(), items.end());
    return items;
}

// Connections

void VfsView::MakeConnections()
{
    // String-based connections are used because the mix-in is not a QObject. UniqueConnection
    // stops a second call from doubling the signals. A selection model must already exist, so this
    // runs after a model is set.
    QAbstractItemView& view = ItemView();
    QObject::connect(view.selectionModel(), SIGNAL(currentChanged(QModelIndex, QModelIndex)), &view,
                     SIGNAL(CurrentItemChanged(QModelIndex, QModelIndex)), Qt::UniqueConnection);
    QObject::connect(view.selectionModel(), SIGNAL(selectionChanged(QItemSelection, QItemSelection)), &view,
                     SIGNAL(SelectionChanged(QItemSelection, QItemSelection)), Qt::UniqueConnection);
    QObject::connect(&view, SIGNAL(activated(QModelIndex)), &view, SLOT(OnActivated(QModelIndex)),
                     Qt::UniqueConnection);
    QObject::connect(&view, SIGNAL(customContextMenuRequested(QPoint)), &view, SLOT(ShowCustomContextMenu(QPoint)),
                     Qt::UniqueConnection);
}

// Undoes exactly the four connections made above.
void VfsView::BreakConnections()
{
    QAbstractItemView& view = ItemView();
    QObject::disconnect(view.selectionModel(), SIGNAL(currentChanged(QModelIndex, QModelIndex)), &view,
                        SIGNAL(CurrentItemChanged(QModelIndex, QModelIndex)));
    QObject::disconnect(view.selectionModel(), SIGNAL(selectionChanged(QItemSelection, QItemSelection)), &view,
                        SIGNAL(SelectionChanged(QItemSelection, QItemSelection)));
    QObject::disconnect(&view, SIGNAL(activated(QModelIndex)), &view, SLOT(OnActivated(QModelIndex)));
    QObject::disconnect(&view, SIGNAL(customContextMenuRequested(QPoint)), &view, SLOT(ShowCustomContextMenu(QPoint)));
}

void VfsView::OnActivated(const QModelIndex& index)
{
    // The Enter key that closes the rename editor also fires activated, and is ignored here.
    if (!index.isValid() || IsEndingEditor())
        return;
    auto& model = dynamic_cast<const VirtualFileSystemModel&>(*index.model());
    // Folders are not opened here; only files are passed on.
    if (model.isDir(index))
        return;
    RequestOpenFile(index);
}

// Queries

bool VfsView::CanCopy(QModelIndexList& items)
{
    // There can be a selection and still no items, when no selected cell is a column-0 cell of
    // this model; that also counts as nothing to copy.
    QItemSelectionModel* selection = ItemView().selectionModel();
    if (!selection || !selection->hasSelection())
        return false;
    items = SelectedItems();
    return !items.isEmpty();
}

bool VfsView::CanCopy()
{
    QModelIndexList items;
    return CanCopy(items);
}

bool VfsView::CanMove(QModelIndexList& items)
{
    // Moving and deleting also need a writable model.
    return IsWritable() && CanCopy(items);
}

bool VfsView::CanMove()
{
    QModelIndexList items;
    return CanMove(items);
}

bool VfsView::CanDelete(QModelIndexList& items)
{
    return IsWritable() && CanCopy(items);
}

bool VfsView::CanDelete()
{
    QModelIndexList items;
    return CanDelete(items);
}

bool VfsView::CanMakeDirectory()
{
    QModelIndex target;
    return CanMakeDirectory(target);
}

bool VfsView::CanCopyTo()
{
    QModelIndex target;
    return CanCopyTo(target);
}

bool VfsView::CanMoveTo()
{
    QModelIndex target;
    return CanMoveTo(target);
}

bool VfsView::CanCutToClipboard()
{
    QItemSelectionModel* selection = ItemView().selectionModel();
    return IsWritable() && !(selection && selection->hasSelection());
}

bool VfsView::CanCopyToClipboard(QMimeData*& data)
{
    // The caller owns the data it gets back: the no-argument overload deletes it, and
    // CopyToClipboard hands it to the clipboard.
    data = nullptr;
    QModelIndexList items;
    if (!CanCopy(items))
        return false;
    data = GetModel()->mimeData(items);
    return data != nullptr;
}

bool VfsView::CanCopyToClipboard()
{
    QMimeData* data = nullptr;
    const bool result = CanCopyToClipboard(data);
    delete data;
    return result;
}

bool VfsView::CanPasteFromClipboard(QClipboard::Mode mode, QMimeData*& data, QModelIndex& target)
{
    data = nullptr;
    // Only the main clipboard is pasted from, never the mouse selection.
    if (!IsWritable() || mode != QClipboard::Clipboard)
        return false;
    // The clipboard keeps ownership; the data is only read here.
    data = const_cast<QMimeData*>(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard));
    if (!data || !(data->hasFormat(kUriListMimeType) || data->hasFormat(kStoreMimeType)))
        return false;
    // The target folder comes from the view's own CanPasteTo rule.
    return CanPasteTo(target);
}

bool VfsView::CanPasteFromClipboard(QClipboard::Mode mode)
{
    QMimeData* data = nullptr;
    QModelIndex target;
    return CanPasteFromClipboard(mode, data, target);
}

// Actions

void VfsView::Refresh()
{
    QAbstractItemView& view = ItemView();
    VirtualFileSystemModel* model = GetModel();
    if (!model)
        return;
    // Paths are kept rather than indexes, and looked up again after the view's reset.
    const QString rootPath = model->filePath(view.rootIndex());
    const QModelIndex current = view.currentIndex();
    const QString currentPath = current.isValid() ? model->filePath(current) : QString();
    view.reset();
    const QModelIndex root = model->index(rootPath, 0);
    view.setRootIndex(root);
    // An empty path (no current item) or a vanished item gives an invalid index, which is handled
    // by the fall-backs below.
    const QModelIndex found = currentPath.isEmpty() ? QModelIndex() : model->index(currentPath, 0);
    if (found.isValid()) {
        // The tree view closed its folders with the reset: the ones above the item open again.
        view.setCurrentIndex(found);
        view.scrollTo(found);
        return;
    }
    // A flat view whose folder is still there stays in it, as the keys of the next job act on it.
    const bool folderThere = root.isValid() || rootPath == model->filePath(QModelIndex());
    // A tree that lost its current item, or a flat view that lost its folder, goes home.
    if (view.inherits("VfsTreeView") || !folderThere) {
        GoToHomeDirectory();
        return;
    }
    const QModelIndex first = model->index(0, 0, root);
    // The first row of the folder becomes current; an empty folder makes the folder itself
    // current.
    if (first.isValid() || root.isValid())
        view.setCurrentIndex(first.isValid() ? first : root);
}

void VfsView::MakeDirectory()
{
    QAbstractItemView& view = ItemView();
    QModelIndex target;
    if (!CanMakeDirectory(target)) {
        MessageBox::ShowCritical(&view, Translate(QT_TRANSLATE_NOOP("MainPrj", "Error")),
                                 tr("Can not create directory"), QMessageBox::Ok);
        return;
    }
    VirtualFileSystemModel* model = GetModel();
    const QString targetDisplayPath = model->DisplayFilePath(target);
    QString name;
    {
        NewDirectoryDialog dialog(targetDisplayPath, &view);
        if (dialog.exec() != QDialog::Accepted)
            return;
        name = dialog.GetDirectoryName();
    }
    // The error is cleared so that a failure which sets no system code shows no reason.
    util::SetLastErrorCode(0);
    const QModelIndex created = model->mkdir(target, name);
    if (created.isValid()) {
        view.setCurrentIndex(created);
        view.scrollTo(created);
        return;
    }
    const auto error = static_cast<std::int32_t>(util::GetLastErrorCode());
    // The folder first, then the reason when the system gave one.
    QString text = tr("Failed to create directory\n%1\nin\n%2").arg(name, targetDisplayPath);
    // Positive codes are system codes, turned into statuses first; negative codes are already
    // statuses and shown as they are.
    if (error > 0)
        text += QStringLiteral("\n\n") + util::ErrorText(util::StatusFromErrorCode(static_cast<std::uint32_t>(error)));
    else if (error < 0)
        text += QStringLiteral("\n\n") + util::ErrorText(error);
    MessageBox::ShowCritical(&view, Translate(QT_TRANSLATE_NOOP("MainPrj", "Error")), text, QMessageBox::Ok);
}

void VfsView::Rename()
{
    if (!CanRename())
        return;
    QAbstractItemView& view = ItemView();
    view.edit(view.currentIndex());
}

void VfsView::CommitRename(QWidget* editor, const std::function<void()>& commit)
{
    QAbstractItemView& view = ItemView();
    VirtualFileSystemModel* model = GetModel();
    auto* line = qobject_cast<QLineEdit*>(editor);
    const QModelIndex index = view.currentIndex();
    if (!line || !model || !index.isValid()) {
        commit();
        return;
    }
    // Read before the commit, which may rename the item and change what the index points to.
    const QString oldPath = model->filePath(index);
    const QString oldName = model->DisplayFileName(index);
    const QString wanted = line->text();
    commit();

    // Stays true until the next turn of the event loop, long enough to swallow the activation from
    // the same key press.
    m_endingEditor = true;
    QTimer::singleShot(0, &view, [this] { m_endingEditor = false; });
    const QFileInfo old(oldPath);
    // The rename counts as done when the name did not change, or when nothing is left at the old
    // path.
    if (wanted == oldName || (!old.exists() && !old.isSymLink()))
        return;
    QString text = tr("Failed to rename\n%1\nto\n%2").arg(oldName, wanted);
    // If an entry with the wanted name already sits in the same folder, that reason is added to
    // the message.
    const QFileInfo taken(old.dir(), wanted);
    if (!wanted.isEmpty() && (taken.exists() || taken.isSymLink()))
        text += QStringLiteral("\n\n") + util::ErrorText(E_FILE_ALREADY_EXISTS);
    // After the editor is gone: a box while it closes would take its focus and commit it once more.
    QPointer<QAbstractItemView> guard(&view);
    // The guard drops the message if the view is destroyed before the timer fires.
    QTimer::singleShot(0, &view, [guard, text] {
        if (guard)
            MessageBox::ShowCritical(guard, Translate(QT_TRANSLATE_NOOP("MainPrj", "Error")), text, QMessageBox::Ok);
    });
}

void VfsView::CopyToClipboard()
{
    QMimeData* data = nullptr;
    if (CanCopyToClipboard(data) && data)
        QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

void VfsView::PasteFromClipboard()
{
    QMimeData* data = nullptr;
    QModelIndex target;
    if (!CanPasteFromClipboard(QClipboard::Clipboard, data, target))
        return;
    VirtualFileSystemModel* model = GetModel();
    IPanelRequests* commands = IPanelRequests::FromWidget(&ItemView());
    if (!commands)
        return;
    // The main window asks the paste's question before anything is read or copied.
    const TransferConfirmation paste = TransferConfirmation::Paste();
    // The type of the target model decides the direction of the copy.
    const bool intoStore = dynamic_cast<EncryptedFileSystemModel*>(model) != nullptr;
    const QString targetPath = model->filePath(target);
    const QString targetDisplayPath = model->DisplayFilePath(target);

    // When both formats are present, the store items take precedence over the plain URLs.
    if (data->hasFormat(kStoreMimeType)) {
        // Data that is not an EncryptedFileSystemMimeData gives an empty list, so nothing is
        // pasted.
        auto* storeData = dynamic_cast<const EncryptedFileSystemMimeData*>(data);
        const QList<QUrl> storeItems = storeData ? storeData->StoreUrls() : QList<QUrl>();
        if (storeItems.isEmpty())
            return;
        // Into the store they go through plain copies that exist only while the copy runs.
        if (intoStore)
            commands->CopyInStore(storeItems, targetPath, targetDisplayPath, paste);
        else
            commands->CopyFromDevice(storeItems, targetPath, paste);
        return;
    }
    QList<QUrl> urls = data->urls();
    if (urls.isEmpty())
        return;
    // URLs are handed over in sorted order.
    std::sort(urls.begin(), urls.end());
    if (intoStore)
        commands->CopyToDevice(urls, targetPath, targetDisplayPath, paste);
    else
        commands->CopyOnHost(urls, targetPath, paste);
}

bool VfsView::Delete(bool withoutConfirmation)
{
    QModelIndexList items;
    // Takes the current selection, after the same writable check.
    if (!CanDelete(items))
        return false;
    return Delete(items, withoutConfirmation);
}

bool VfsView::Delete(const QModelIndexList& list, bool withoutConfirmation)
{
    QAbstractItemView& view = ItemView();
    VirtualFileSystemModel* model = GetModel();
    if (!model || model->isReadOnly())
        return false;
    // A read-only model fails, while an empty list counts as done.
    if (list.isEmpty())
        return true;
    QModelIndexList items;
    for (const QModelIndex& index : list) {
        // Only column-0 cells of this model are kept, one per row, as in SelectedItems.
        if (index.isValid() && index.model() == model && index.column() == 0)
            items.append(index);
    }
    if (items.isEmpty())
        return true;
    std::sort(items.begin(), items.end());

    if (!withoutConfirmation) {
        // Outside a main window there is no setting to turn the question off.
        IPanelRequests* commands = IPanelRequests::FromWidget(&view);
        if (!commands || commands->GetConfirmDelete()) {
            QString question = Translate(
                QT_TRANSLATE_NOOP("MainPrj", "You are about to delete %d files or folders.\nDo you want to continue?"));
            // A translation without the number is shown as it is.
            const qsizetype at = question.indexOf(QStringLiteral("%d"));
            if (at >= 0)
                question.replace(at, 2, QString::number(items.size()));
            const int answer
                = MessageBox::ShowQuestion(&view, Translate(QT_TRANSLATE_NOOP("MainPrj", "Attention!")), question,
                                           QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
            if (answer != QMessageBox::Yes)
                return false;
        }
    }

    // Store items go to the store's delete job; everything else is removed on the host.
    if (dynamic_cast<EncryptedFileSystemModel*>(model))
        return DeleteInStore(items);
    return DeleteOnHost(items);
}

bool VfsView::DeleteOnHost(const QModelIndexList& items)
{
    VirtualFileSystemModel* model = GetModel();
    // The paths first: the host model may drop rows as the entries vanish.
    QStringList paths;
    for (const QModelIndex& index : items)
        paths.append(model->filePath(index));
    bool result = true;
    // Every path is tried even after one fails; the result is false if any delete failed.
    for (const QString& path : paths) {
        const QFileInfo info(path);
        const std::wstring wide = path.toStdWString();
        // A link to a folder is not treated as a folder tree, so only the link itself is removed.
        // A path that no longer exists is neither, so it is skipped and not counted as a failure.
        if (info.isDir() && !info.isSymLink()) {
            if (!util::DeleteDirectoryTree(wide.c_str()))
                result = false;
        } else if (info.isFile() || info.isSymLink()) {
            if (!util::DeleteFileIfPresent(wide.c_str()))
                result = false;
        }
    }
    return result;
}

bool VfsView::DeleteInStore(const QModelIndexList& items)
{
    QAbstractItemView& view = ItemView();
    VirtualFileSystemModel* model = GetModel();
    std::vector<std::wstring> paths;
    QStringList shownNames;
    for (const QModelIndex& index : items) {
        paths.push_back(model->filePath(index).toStdWString());
        shownNames.append(model->DisplayFilePath(index));
    }
    const StoreDeleteOutcome outcome = DeleteStoreItems(&view, paths);
    // A delete that stopped says which item and why; a cancel was the user's own.
    if (!outcome.cancelled && outcome.code < 0 && outcome.failedAt < paths.size()) {
        MessageBox::ShowCritical(&view, Translate(QT_TRANSLATE_NOOP("MainPrj", "Error")),
                                 outcome.FailureText(shownNames[static_cast<qsizetype>(outcome.failedAt)]),
                                 QMessageBox::Ok);
    }
    return outcome.Succeeded();
}

void VfsView::EmitCurrentState()
{
    QItemSelectionModel* selection = ItemView().selectionModel();
    if (!selection)
        return;
    // A previous index and selection that are both empty let a listener that connected late catch
    // up on the present state.
    CurrentItemChanged(selection->currentIndex(), QModelIndex());
    SelectionChanged(selection->selection(), QItemSelection());
}

bool VfsView::IsDropOntoDraggedItems(QDropEvent* event, const QModelIndex& target)
{
    QAbstractItemView& view = ItemView();
    // In internal-move mode, every drop is a move, whatever the event says.
    Qt::DropAction action = event->dropAction();
    if (view.dragDropMode() == QAbstractItemView::InternalMove)
        action = Qt::MoveAction;
    if (event->source() != &view)
        return false;
    const Qt::DropActions possible = event->possibleActions();
    // Only a move or a copy that the source allows is checked; other actions pass.
    if (!((possible & Qt::MoveAction) && action == Qt::MoveAction)
        && !((possible & Qt::CopyAction) && action == Qt::CopyAction))
        return false;
    QItemSelectionModel* selection = view.selectionModel();
    if (!selection)
        return false;
    const QModelIndexList selected = selection->selectedIndexes();
    // The target's ancestors are walked up to the view's root. Dragging /a and dropping on /a/b/c
    // visits c, then b, then a; a is selected, so the drop is refused.
    for (QModelIndex index = target; index.isValid() && index != view.rootIndex(); index = index.parent()) {
        if (selected.contains(index))
            return true;
    }
    return false;
}

void VfsView::ShowCustomContextMenu(const QPoint& position)
{
    QAbstractItemView& view = ItemView();
    // A right click on empty space in the tree clears the current item, so actions that read it
    // find none.
    if (!view.indexAt(position).isValid() && view.inherits("VfsTreeView"))
        view.setCurrentIndex(QModelIndex());
    IPanelRequests* commands = IPanelRequests::FromWidget(&view);
    if (!commands)
        return;
    QMenu menu(&view);
    // Hidden and missing actions are left out, so a separator can sit at either edge.
    auto add = [&menu](QAction* action) {
        if (action && action->isVisible())
            menu.addAction(action);
    };
    add(commands->GetRenameAction());
    add(commands->GetMakeDirectoryAction());
    add(commands->GetDeleteAction());
    menu.addSeparator();
    add(commands->GetCopyToClipboardAction());
    add(commands->GetCutToClipboardAction());
    add(commands->GetPasteFromClipboardAction());
    menu.addSeparator();
    add(commands->GetRefreshAction());
    // The click position is in viewport coordinates.
    menu.exec(view.viewport()->mapToGlobal(position));
}

} // namespace vora::vaultora

namespace vora::vaultora::detail {

namespace {

VirtualFileSystemModel& ModelOf(QAbstractItemView& view)
{
    // A missing model throws the same std::bad_cast as a model of the wrong type.
    if (!view.model())
        throw std::bad_cast();
    return dynamic_cast<VirtualFileSystemModel&>(*view.model());
}

void MakeCurrent(QAbstractItemView& view, const QModelIndex& index)
{
    view.setCurrentIndex(index);
    view.scrollTo(index);
}

} // namespace

void SetUpView(QAbstractItemView& view, const QString& styleSheet)
{
    util::ApplyWidgetStyleSheet(&view, styleSheet, false);
    view.setStyleSheet(view.styleSheet() + QStringLiteral("QTreeView::item {padding: 1px}"));
    view.setFrameShape(QFrame::NoFrame);
    // Editing starts by clicking an already selected item, or by the platform's edit key.
    view.setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    view.setTabKeyNavigation(false);
    view.setAcceptDrops(true);
    view.setDragDropMode(QAbstractItemView::DragDrop);
    view.setDragDropOverwriteMode(false);
    // A drop with no modifier copies.
    view.setDefaultDropAction(Qt::CopyAction);
    view.setDropIndicatorShown(true);
    view.setDragEnabled(true);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view.setTextElideMode(Qt::ElideMiddle);
    view.setContextMenuPolicy(Qt::CustomContextMenu);
}

void SetUpHeader(QTreeView& view)
{
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setWordWrap(false);
    view.setHeaderHidden(false);
    view.setSortingEnabled(true);
    view.header()->setSortIndicator(0, Qt::AscendingOrder);
    view.header()->setStretchLastSection(true);
    view.header()->setSectionsMovable(false);
}

QString HomeFolder(QAbstractItemView& view, bool desktop)
{
    VirtualFileSystemModel& model = ModelOf(view);
    // The store has no home or desktop folder; the empty result sends callers to the root.
    if (dynamic_cast<EncryptedFileSystemModel*>(&model))
        return QString();
    (void)dynamic_cast<FileSystemModel&>(model);
    return desktop ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) : QDir::homePath();
}

void GoToRootDirectory(QAbstractItemView& view)
{
    VirtualFileSystemModel& model = ModelOf(view);
    view.setRootIndex(model.index(model.rootPath(), 0));
    // The first row of the top level, not of the root folder, becomes current.
    const QModelIndex first = model.index(0, 0, QModelIndex());
    if (first.isValid())
        MakeCurrent(view, first);
}

void TreeGoToParentDirectory(QAbstractItemView& view)
{
    VirtualFileSystemModel& model = ModelOf(view);
    const QModelIndex current = view.currentIndex();
    // A top-level item has no parent folder to go to.
    if (!current.isValid() || !current.parent().isValid())
        return;
    const QModelIndex parent = current.parent();
    // A tree keeps its root at the model's root and only moves the current item up.
    view.setRootIndex(model.index(model.rootPath(), 0));
    MakeCurrent(view, parent);
}

void TreeGoToFolder(QAbstractItemView& view, const QString& path)
{
    VirtualFileSystemModel& model = ModelOf(view);
    // The root is reset before the lookup; a path the model cannot find leaves the current item
    // where it was.
    view.setRootIndex(model.index(model.rootPath(), 0));
    const QModelIndex folder = model.index(path, 0);
    if (folder.isValid())
        MakeCurrent(view, folder);
}

void FlatGoToParentDirectory(QAbstractItemView& view)
{
    VirtualFileSystemModel& model = ModelOf(view);
    // At the top, with an invalid root, there is no parent to go to.
    const QModelIndex oldRoot = view.rootIndex();
    if (!oldRoot.isValid())
        return;
    const QModelIndex newRoot = oldRoot.parent();
    const QModelIndex current = view.currentIndex();
    view.setRootIndex(newRoot);
    QModelIndex next;
    // Inside /a with /a/x current, the root becomes the parent of /a and /a becomes current. A
    // current item that is elsewhere gives the new root's first row; no current item gives the old
    // folder.
    if (current.isValid() && current.parent() == oldRoot)
        next = oldRoot;
    else if (current.isValid())
        next = newRoot.isValid() ? model.index(0, 0, newRoot) : QModelIndex();
    else if (newRoot.isValid())
        next = oldRoot;
    if (next.isValid())
        MakeCurrent(view, next);
}

void FlatGoToFolder(QAbstractItemView& view, const QString& path)
{
    VirtualFileSystemModel& model = ModelOf(view);
    const QModelIndex folder = model.index(path, 0);
    if (!folder.isValid())
        return;
    view.setRootIndex(folder);
    // In an empty folder, the folder itself becomes current.
    const QModelIndex first = model.index(0, 0, folder);
    MakeCurrent(view, first.isValid() ? first : folder);
}

void FlatOpenFolder(QAbstractItemView& view, const QModelIndex& index)
{
    VirtualFileSystemModel& model = ModelOf(view);
    if (!index.isValid() || !model.isDir(index))
        return;
    // A click on a size or date cell opens the folder through that row's name cell.
    const QModelIndex folder = index.sibling(index.row(), 0);
    view.setRootIndex(folder);
    const QModelIndex first = model.index(0, 0, folder);
    if (first.isValid())
        MakeCurrent(view, first);
}

} // namespace vora::vaultora::detail

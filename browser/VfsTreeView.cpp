/*
 * The tree form of the file views: one model shown whole, with a sortable header whose widths are
 * kept by m_columns. The rename, folder, copy, move and paste queries all accept only a current
 * item that is a folder in a writable model, and they pass back its name cell as the target.
 * Navigation is done by the detail helpers, which keep the root at the model's root and move only
 * the current item. The drag handlers refuse the view's own drags when asked to, and any drop onto
 * an item being dragged.
 */
#include "browser/VfsTreeView.h"

#include "browser/VirtualFileSystemModel.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEvent>
#include <QHeaderView>

// m_columns is built from *this, so it installs its event filters on the view, its viewport and
// its header as the view is constructed.
VfsTreeView::VfsTreeView(QWidget* parent)
    : QTreeView(parent)
    , m_columns(*this)
{
    vora::vaultora::detail::SetUpView(*this, QStringLiteral(":/StyleSheets/VfsTreeView.qss"));
    // Sorting starts on column 0, ascending.
    vora::vaultora::detail::SetUpHeader(*this);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    setExpandsOnDoubleClick(true);
}

int VfsTreeView::SortColumn()
{
    // With sorting off, the name column in ascending order is reported.
    return isSortingEnabled() ? header()->sortIndicatorSection() : 0;
}

Qt::SortOrder VfsTreeView::SortOrder()
{
    return isSortingEnabled() ? header()->sortIndicatorOrder() : Qt::AscendingOrder;
}

void VfsTreeView::ResizeHeader()
{
    m_columns.Fit();
}

bool VfsTreeView::CanRename()
{
    vora::vaultora::VirtualFileSystemModel* model = GetModel();
    const QModelIndex current = currentIndex();
    // Both checks are needed: the model must be writable, and its flags must let the current cell
    // be edited.
    return model && !model->isReadOnly() && current.isValid() && model->flags(current).testFlag(Qt::ItemIsEditable);
}

bool VfsTreeView::CanMakeDirectory(QModelIndex& target)
{
    vora::vaultora::VirtualFileSystemModel* model = GetModel();
    const QModelIndex current = currentIndex();
    if (!model || model->isReadOnly() || !current.isValid() || !model->isDir(current))
        return false;
    // With whole rows selected, the current index can sit in a size or date cell, so the target is
    // the name cell of that row.
    target = current.sibling(current.row(), 0);
    return true;
}

bool VfsTreeView::CanCopyTo(QModelIndex& target)
{
    // Copy, move and paste all go into the current folder, under the same rule as a new folder.
    return CanMakeDirectory(target);
}

bool VfsTreeView::CanMoveTo(QModelIndex& target)
{
    return CanMakeDirectory(target);
}

bool VfsTreeView::CanPasteTo(QModelIndex& target)
{
    return CanCopyTo(target);
}

void VfsTreeView::GoToParentDirectory()
{
    vora::vaultora::detail::TreeGoToParentDirectory(*this);
}

void VfsTreeView::GoToRootDirectory()
{
    vora::vaultora::detail::GoToRootDirectory(*this);
}

void VfsTreeView::GoToHomeDirectory()
{
    // HomeFolder is empty for the encrypted store, so the view goes to the root.
    const QString folder = vora::vaultora::detail::HomeFolder(*this, false);
    if (folder.isEmpty())
        GoToRootDirectory();
    else
        vora::vaultora::detail::TreeGoToFolder(*this, folder);
}

void VfsTreeView::GoToDesktopDirectory()
{
    const QString folder = vora::vaultora::detail::HomeFolder(*this, true);
    if (folder.isEmpty())
        GoToRootDirectory();
    else
        vora::vaultora::detail::TreeGoToFolder(*this, folder);
}

void VfsTreeView::commitData(QWidget* editor)
{
    // CommitRename reads the old name and the edited text before it calls the base commit.
    CommitRename(editor, [this, editor] { QTreeView::commitData(editor); });
}

void VfsTreeView::OnActivated(const QModelIndex& modelIndex)
{
    // The Enter that ends the rename editor opens nothing.
    if (IsEndingEditor())
        return;
    VfsView::OnActivated(modelIndex);
}

void VfsTreeView::dragEnterEvent(QDragEnterEvent* event)
{
    if (IsIgnoringOwnDrops() && event->source() == this) {
        event->ignore();
        return;
    }
    QTreeView::dragEnterEvent(event);
}

void VfsTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    // The target is the item under the cursor, so dragging a folder into itself or into one of its
    // subfolders is refused.
    if (IsDropOntoDraggedItems(event, indexAt(event->position().toPoint()))) {
        event->ignore();
        return;
    }
    QTreeView::dragMoveEvent(event);
}

void VfsTreeView::dropEvent(QDropEvent* event)
{
    if (IsDropOntoDraggedItems(event, indexAt(event->position().toPoint()))) {
        event->ignore();
        return;
    }
    QAbstractItemView::dropEvent(event);
}

void VfsTreeView::changeEvent(QEvent* event)
{
    QTreeView::changeEvent(event);
}

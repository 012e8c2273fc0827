/*
 * Lists one folder's items as names that flow top to bottom and wrap into columns. The flat
 * helpers decide renaming, targets and navigation exactly as they do for the detailed view. The
 * list has no header and a fixed sort, and it opens items and filters drops the same way the
 * detailed view does.
 */
#include "browser/VfsListView.h"

#include "browser/VfsFlatView.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEvent>
#include <QHeaderView>
#include <QPersistentModelIndex>

VfsListView::VfsListView(QWidget* parent)
    : QListView(parent)
{
    vora::vaultora::detail::SetUpView(*this, QStringLiteral(":/StyleSheets/VfsListView.qss"));
    setMovement(QListView::Snap);
    // Top-to-bottom flow with wrapping makes columns; Adjust lays the items out again whenever the
    // view is resized.
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    // All items are laid out in a single pass rather than in batches.
    setLayoutMode(QListView::SinglePass);
    setViewMode(QListView::ListMode);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
}

int VfsListView::SortColumn()
{
    // A list has no sort column, so column 0 ascending is always reported.
    return 0;
}

Qt::SortOrder VfsListView::SortOrder()
{
    return Qt::AscendingOrder;
}

// There is no header, so there is nothing to fit.
void VfsListView::ResizeHeader() { }

bool VfsListView::CanRename()
{
    return vora::vaultora::detail::FlatCanRename(*this, GetModel());
}

bool VfsListView::CanMakeDirectory(QModelIndex& target)
{
    return vora::vaultora::detail::FlatTargetFolder(*this, GetModel(), target);
}

bool VfsListView::CanCopyTo(QModelIndex& target)
{
    return CanMakeDirectory(target);
}

bool VfsListView::CanMoveTo(QModelIndex& target)
{
    return CanMakeDirectory(target);
}

bool VfsListView::CanPasteTo(QModelIndex& target)
{
    return CanCopyTo(target);
}

void VfsListView::GoToParentDirectory()
{
    vora::vaultora::detail::FlatGoToParentDirectory(*this);
}

void VfsListView::GoToRootDirectory()
{
    vora::vaultora::detail::GoToRootDirectory(*this);
}

void VfsListView::GoToHomeDirectory()
{
    vora::vaultora::detail::FlatGoToHomeFolder(*this, false);
}

void VfsListView::GoToDesktopDirectory()
{
    vora::vaultora::detail::FlatGoToHomeFolder(*this, true);
}

void VfsListView::commitData(QWidget* editor)
{
    CommitRename(editor, [this, editor] { QListView::commitData(editor); });
}

void VfsListView::OnActivated(const QModelIndex& modelIndex)
{
    // The Enter that ends the rename editor opens nothing.
    if (IsEndingEditor())
        return;
    // Opening a file runs the opening and, after the user's OK, the write-back, which re-reads the store: the item
    // is held as it follows its row (or goes), never as the plain index of the moment it was activated.
    const QPersistentModelIndex activated(modelIndex);
    VfsView::OnActivated(activated);
    vora::vaultora::detail::FlatOpenFolder(*this, activated);
}

void VfsListView::dragEnterEvent(QDragEnterEvent* event)
{
    // While own drops are ignored, a drag that began in this list is refused on entering.
    if (IsIgnoringOwnDrops() && event->source() == this) {
        event->ignore();
        return;
    }
    QListView::dragEnterEvent(event);
}

void VfsListView::dragMoveEvent(QDragMoveEvent* event)
{
    // A position over one of the dragged items is refused, for the move and for the drop alike.
    if (IsDropOntoDraggedItems(event, indexAt(event->position().toPoint()))) {
        event->ignore();
        return;
    }
    QListView::dragMoveEvent(event);
}

void VfsListView::dropEvent(QDropEvent* event)
{
    if (IsDropOntoDraggedItems(event, indexAt(event->position().toPoint()))) {
        event->ignore();
        return;
    }
    QListView::dropEvent(event);
}

void VfsListView::changeEvent(QEvent* event)
{
    QListView::changeEvent(event);
}

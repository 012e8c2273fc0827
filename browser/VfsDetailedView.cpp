/*
 * Shows one folder at a time as rows with columns, with the tree view's expanding turned off so it
 * stays flat. Its answers on renaming, targets and navigation come from the flat helpers it shares
 * with the list view. Its column widths follow each new root folder through the columns member.
 */
#include "browser/VfsDetailedView.h"

#include "browser/VfsFlatView.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEvent>
#include <QHeaderView>
#include <QPersistentModelIndex>

VfsDetailedView::VfsDetailedView(QWidget* parent)
    : QTreeView(parent)
    , m_columns(*this)
{
    vora::vaultora::detail::SetUpView(*this, QStringLiteral(":/StyleSheets/VfsDetailedView.qss"));
    vora::vaultora::detail::SetUpHeader(*this);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
}

int VfsDetailedView::SortColumn()
{
    // With sorting off, the view reports column 0 ascending, which is what the list view always
    // reports.
    return isSortingEnabled() ? header()->sortIndicatorSection() : 0;
}

Qt::SortOrder VfsDetailedView::SortOrder()
{
    return isSortingEnabled() ? header()->sortIndicatorOrder() : Qt::AscendingOrder;
}

void VfsDetailedView::ResizeHeader()
{
    m_columns.Fit();
}

void VfsDetailedView::setRootIndex(const QModelIndex& index)
{
    QTreeView::setRootIndex(index);
    // setRootIndex is virtual, so every root change made through the view reaches this override
    // and the columns follow it.
    m_columns.Follow();
}

bool VfsDetailedView::CanRename()
{
    return vora::vaultora::detail::FlatCanRename(*this, GetModel());
}

bool VfsDetailedView::CanMakeDirectory(QModelIndex& target)
{
    // Every target question gets the same answer: the folder shown, when the model is writable and
    // the root is a folder.
    return vora::vaultora::detail::FlatTargetFolder(*this, GetModel(), target);
}

bool VfsDetailedView::CanCopyTo(QModelIndex& target)
{
    return CanMakeDirectory(target);
}

bool VfsDetailedView::CanMoveTo(QModelIndex& target)
{
    return CanMakeDirectory(target);
}

bool VfsDetailedView::CanPasteTo(QModelIndex& target)
{
    return CanCopyTo(target);
}

void VfsDetailedView::GoToParentDirectory()
{
    vora::vaultora::detail::FlatGoToParentDirectory(*this);
}

void VfsDetailedView::GoToRootDirectory()
{
    vora::vaultora::detail::GoToRootDirectory(*this);
}

void VfsDetailedView::GoToHomeDirectory()
{
    vora::vaultora::detail::FlatGoToHomeFolder(*this, false);
}

void VfsDetailedView::GoToDesktopDirectory()
{
    vora::vaultora::detail::FlatGoToHomeFolder(*this, true);
}

void VfsDetailedView::commitData(QWidget* editor)
{
    CommitRename(editor, [this, editor] { QTreeView::commitData(editor); });
}

void VfsDetailedView::OnActivated(const QModelIndex& modelIndex)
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

void VfsDetailedView::dragEnterEvent(QDragEnterEvent* event)
{
    // While own drops are ignored, drags started in this view are refused on entering; drags from
    // elsewhere go on to the base handler.
    if (IsIgnoringOwnDrops() && event->source() == this) {
        event->ignore();
        return;
    }
    QTreeView::dragEnterEvent(event);
}

void VfsDetailedView::dragMoveEvent(QDragMoveEvent* event)
{
    // A position over one of the items being dragged is refused, so they cannot be dropped into
    // themselves.
    if (IsDropOntoDraggedItems(event, indexAt(event->position().toPoint()))) {
        event->ignore();
        return;
    }
    QTreeView::dragMoveEvent(event);
}

void VfsDetailedView::dropEvent(QDropEvent* event)
{
    if (IsDropOntoDraggedItems(event, indexAt(event->position().toPoint()))) {
        event->ignore();
        return;
    }
    QAbstractItemView::dropEvent(event);
}

void VfsDetailedView::changeEvent(QEvent* event)
{
    QTreeView::changeEvent(event);
}

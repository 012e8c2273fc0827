#include "browser/VfsDetailedView.h"

#include "browser/VirtualFileSystemModel.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEvent>
#include <QHeaderView>

VfsDetailedView::VfsDetailedView(QWidget* parent)
    : QTreeView(parent)
{
    vora::vaultora::detail::SetUpView(*this, QStringLiteral(":/StyleSheets/VfsDetailedView.qss"));
    vora::vaultora::detail::SetUpHeader(*this);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
}

int VfsDetailedView::SortColumn()
{
    return isSortingEnabled() ? header()->sortIndicatorSection() : 0;
}

Qt::SortOrder VfsDetailedView::SortOrder()
{
    return isSortingEnabled() ? header()->sortIndicatorOrder() : Qt::AscendingOrder;
}

void VfsDetailedView::ResizeHeader()
{
    vora::vaultora::detail::ResizeHeaderSections(*this);
}

bool VfsDetailedView::CanRename()
{
    vora::vaultora::VirtualFileSystemModel* model = GetModel();
    const QModelIndex current = currentIndex();
    return model && !model->isReadOnly() && current.isValid() && model->flags(current).testFlag(Qt::ItemIsEditable)
        && current.parent() == rootIndex();
}

bool VfsDetailedView::CanMakeDirectory(QModelIndex& target)
{
    vora::vaultora::VirtualFileSystemModel* model = GetModel();
    if (!model || model->isReadOnly() || !model->isDir(rootIndex()))
        return false;
    target = rootIndex();
    return true;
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
    const QString folder = vora::vaultora::detail::HomeFolder(*this, false);
    if (folder.isEmpty())
        GoToRootDirectory();
    else
        vora::vaultora::detail::FlatGoToFolder(*this, folder);
}

void VfsDetailedView::GoToDesktopDirectory()
{
    const QString folder = vora::vaultora::detail::HomeFolder(*this, true);
    if (folder.isEmpty())
        GoToRootDirectory();
    else
        vora::vaultora::detail::FlatGoToFolder(*this, folder);
}

void VfsDetailedView::OnActivated(const QModelIndex& modelIndex)
{
    VfsView::OnActivated(modelIndex);
    vora::vaultora::detail::FlatOpenFolder(*this, modelIndex);
}

void VfsDetailedView::dragEnterEvent(QDragEnterEvent* event)
{
    if (IsIgnoringOwnDrops() && event->source() == this) {
        event->ignore();
        return;
    }
    QTreeView::dragEnterEvent(event);
}

void VfsDetailedView::dragMoveEvent(QDragMoveEvent* event)
{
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

#pragma once

#include "browser/VfsView.h"
#include "browser/VirtualFileSystemModel.h"

#include <QAbstractItemView>

namespace vora::vaultora::detail {

// What the flat views (the detailed and the list view: one folder shown at a time) decide alike.

// The current item can be renamed where it is shown.
inline bool FlatCanRename(const QAbstractItemView& view, VirtualFileSystemModel* model)
{
    const QModelIndex current = view.currentIndex();
    return model && !model->isReadOnly() && current.isValid() && model->flags(current).testFlag(Qt::ItemIsEditable)
        && current.parent() == view.rootIndex();
}

// New folders, copies, moves and pastes go into the folder shown.
inline bool FlatTargetFolder(const QAbstractItemView& view, VirtualFileSystemModel* model, QModelIndex& target)
{
    if (!model || model->isReadOnly() || !model->isDir(view.rootIndex()))
        return false;
    target = view.rootIndex();
    return true;
}

// Shows the home or the desktop folder; the store, which has neither, shows its root.
inline void FlatGoToHomeFolder(QAbstractItemView& view, bool desktop)
{
    const QString folder = HomeFolder(view, desktop);
    if (folder.isEmpty())
        GoToRootDirectory(view);
    else
        FlatGoToFolder(view, folder);
}

} // namespace vora::vaultora::detail

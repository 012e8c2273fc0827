#pragma once

#include "browser/VfsTreeViewColumns.h"
#include "browser/VfsView.h"

#include <QTreeView>

// The whole model as an expandable tree with a sortable header. Its root never changes: navigation moves
// the current item, and a new folder goes into the current item.
class VfsTreeView
    : public QTreeView
    , public vora::vaultora::VfsView
{
    Q_OBJECT
    Q_INTERFACES(vora::vaultora::VfsView)

public:
    explicit VfsTreeView(QWidget* parent = nullptr);

    int SortColumn() override;
    Qt::SortOrder SortOrder() override;
    bool CanRename() override;
    bool CanMakeDirectory(QModelIndex& target) override;
    bool CanCopyTo(QModelIndex& target) override;
    bool CanMoveTo(QModelIndex& target) override;
    bool CanPasteTo(QModelIndex& target) override;
    using VfsView::CanCopyTo;
    using VfsView::CanMakeDirectory;
    using VfsView::CanMoveTo;
    // The widths of its columns, fitted to their contents.
    vora::vaultora::detail::HeaderColumns& Columns() { return m_columns; }

Q_SIGNALS:
    // The mix-in's signals; emitted also by a call through it.
    void CurrentItemChanged(const QModelIndex& currentModelIndex, const QModelIndex& previousModelIndex);
    void SelectionChanged(const QItemSelection& selectedItems, const QItemSelection& deselectedItems);
    void RequestOpenFile(const QModelIndex& modelIndex);

public Q_SLOTS:
    void ResizeHeader() override;
    void Refresh() { VfsView::Refresh(); }
    void MakeConnections() override { VfsView::MakeConnections(); }
    void BreakConnections() override { VfsView::BreakConnections(); }
    void GoToParentDirectory() override;
    void GoToRootDirectory() override;
    void GoToHomeDirectory() override;
    void GoToDesktopDirectory() override;

protected Q_SLOTS:
    void OnActivated(const QModelIndex& modelIndex) override;
    void ShowCustomContextMenu(const QPoint& position) override { VfsView::ShowCustomContextMenu(position); }

protected:
    void commitData(QWidget* editor) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    vora::vaultora::detail::HeaderColumns m_columns;
};

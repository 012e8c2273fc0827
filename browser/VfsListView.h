/*
 * Declares the list form of a folder view: a QListView joined with the VfsView mix-in. It
 * overrides the mix-in's virtuals and republishes its slots, so Qt can connect to them through
 * this class.
 */
#pragma once

#include "browser/VfsView.h"

#include <QListView>

// One folder as names flowing in columns, always sorted by name ascending; navigation changes the folder
// shown.
class VfsListView
    : public QListView
    , public vora::vaultora::VfsView
{
    Q_OBJECT
    Q_INTERFACES(vora::vaultora::VfsView)

public:
    explicit VfsListView(QWidget* parent = nullptr);

    // Fixed at column 0 ascending.
    int SortColumn() override;
    Qt::SortOrder SortOrder() override;
    bool CanRename() override;
    bool CanMakeDirectory(QModelIndex& target) override;
    bool CanCopyTo(QModelIndex& target) override;
    bool CanMoveTo(QModelIndex& target) override;
    // Copy, move and paste targets come out the same as the target for a new folder: the folder
    // shown.
    bool CanPasteTo(QModelIndex& target) override;
    using VfsView::CanCopyTo;
    using VfsView::CanMakeDirectory;
    using VfsView::CanMoveTo;

Q_SIGNALS:
    // The mix-in's signals; emitted also by a call through it.
    void CurrentItemChanged(const QModelIndex& currentModelIndex, const QModelIndex& previousModelIndex);
    void SelectionChanged(const QItemSelection& selectedItems, const QItemSelection& deselectedItems);
    void RequestOpenFile(const QModelIndex& modelIndex);

public Q_SLOTS:
    void ResizeHeader() override;
    // Non-virtual forwards that make the mix-in's behaviour callable as slots of this class.
    void Refresh() { VfsView::Refresh(); }
    void MakeConnections() override { VfsView::MakeConnections(); }
    void BreakConnections() override { VfsView::BreakConnections(); }
    void GoToParentDirectory() override;
    void GoToRootDirectory() override;
    void GoToHomeDirectory() override;
    void GoToDesktopDirectory() override;

protected Q_SLOTS:
    void OnActivated(const QModelIndex& modelIndex) override;
    // Declared here so the mix-in's context menu is a slot of this QObject.
    void ShowCustomContextMenu(const QPoint& position) override { VfsView::ShowCustomContextMenu(position); }

protected:
    void commitData(QWidget* editor) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
};

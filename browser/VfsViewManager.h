#pragma once

#include "ui_VfsViewManager.h"

#include <QPersistentModelIndex>
#include <QStackedWidget>
#include <QTimer>

class QAbstractItemView;

namespace vora::vaultora {
class VfsView;
class VirtualFileSystemModel;
} // namespace vora::vaultora

// The three views of one panel as the pages of a stack, one shown at a time. All three share the panel's model;
// only the shown view is connected to its own signals, and a view that is shown is sorted its way and takes over
// the folder and the current item of the view it replaces (the first views of a panel start at the home folder or
// the store's root). The shown view keeps a selected current row while its folder has rows, also when the rows
// arrive late (the host model reads folders on its own thread) or the current one was deleted. The background
// picture tells a host panel from a store panel.
class VfsViewManager
    : public QStackedWidget
    , private Ui::VfsViewManager
{
    Q_OBJECT

public:
    // The page numbers of the stack; the main window's view actions use the same numbers.
    enum VfsViewId { TreeViewId = 0, DetailedViewId = 1, ListViewId = 2 };
    Q_ENUM(VfsViewId)

    explicit VfsViewManager(QWidget* parent = nullptr);
    ~VfsViewManager() override;

    // Once, with the panel's model; std::bad_cast for a model of neither panel's class. Ends showing the
    // detailed view.
    void SetModel(vora::vaultora::VirtualFileSystemModel* model);

    VfsTreeView* GetTreeView() const { return m_pVfsTreeView; }
    VfsDetailedView* GetDetailedView() const { return m_pVfsDetailedView; }
    VfsListView* GetListView() const { return m_pVfsListView; }
    QAbstractItemView* GetView(VfsViewId id) const;
    VfsViewId GetViewId(const QAbstractItemView* view) const;
    QAbstractItemView* GetCurrentView() const;
    VfsViewId GetCurrentViewId() const;
    bool HasFocus() const;
    void IgnoreOwnDrops();
    // How much wider the shown view must be for its columns to show their texts whole; 0 for the list view.
    int ColumnsShortfall() const;
    // The model is about to change what it lists (a folder read again): the row this manager put there stays the
    // current item, as the user's would, rather than the current row.
    void KeepCurrentItem() { m_placed = QPersistentModelIndex(); }

Q_SIGNALS:
    void GotFocus();
    void CurrentViewChanged(VfsViewManager::VfsViewId newCurrentVfsViewId);

public Q_SLOTS:
    void SetFocusOnCurrentView();
    void SetCurrentView(VfsViewManager::VfsViewId vfsViewId);
    void SetCurrentView(QAbstractItemView& abstractItemView);
    void ShowTreeView();
    void ShowDetailedView();
    void ShowListView();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void OnFocusChanged(QWidget* pOld, QWidget* pNow);
    void OnCurrentPageChanged(int index);

private:
    // Where a view stands, by on-disk paths (a re-sort moves the rows): the folder shown and the current item.
    struct Place
    {
        QString folder;
        QString current;
    };

    static vora::vaultora::VfsView& AsVfsView(QAbstractItemView* view);
    bool Contains(const QWidget* widget) const;
    void ShowView(VfsViewId vfsViewId, bool keepPlace);
    Place PlaceOf(QAbstractItemView& view) const;
    bool MoveTo(QAbstractItemView& view, const Place& place) const;
    void OnCurrentItemChanged(const QModelIndex& current);
    void KeepCurrentRow();

    // The row of the shown view's last current item in the folder it was in; a current row lost to a removal
    // or to a folder whose rows came late is put back near it.
    QPersistentModelIndex m_lastFolder;
    int m_lastRow = 0;
    // The current row this manager put there, kept at its row through the re-sort that may follow.
    QPersistentModelIndex m_placed;
    int m_placedRow = 0;
    bool m_rowsRemoved = false;
    QTimer m_keepCurrentTimer;
};

#pragma once

#include "ui_VfsViewManager.h"

#include <QStackedWidget>

class QAbstractItemView;

namespace vora::vaultora {
class VfsView;
class VirtualFileSystemModel;
} // namespace vora::vaultora

// The three views of one panel as the pages of a stack, one shown at a time. All three share the panel's model;
// only the shown view is connected to its own signals, and a view that is shown is sorted its way and starts at
// the home folder (host) or the store's root. The background picture tells a host panel from a store panel.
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

private Q_SLOTS:
    void OnFocusChanged(QWidget* pOld, QWidget* pNow);
    void OnCurrentPageChanged(int index);

private:
    static vora::vaultora::VfsView& AsVfsView(QAbstractItemView* view);
    bool Contains(const QWidget* widget) const;
};

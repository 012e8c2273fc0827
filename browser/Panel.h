#pragma once

#include "ui_Panel.h"

#include <QClipboard>
#include <QDir>
#include <QItemSelection>
#include <QList>
#include <QModelIndex>
#include <QModelIndexList>
#include <QUrl>
#include <QWidget>

class QAction;

namespace vora::vaultora {
class VfsView;
class VirtualFileSystemModel;
} // namespace vora::vaultora

// One file panel: a header above the three views, bound to one model (the host's or the store's). The main
// window asks the panel what may be done and tells it what to do; the panel forwards to the view shown. It also
// opens files a view asks to open: host files with the desktop's application, store files through a decrypted
// copy that is written back after the user confirms the editing is done.
class Panel
    : public QWidget
    , private Ui::Panel
{
    Q_OBJECT

public:
    explicit Panel(QWidget* parent = nullptr);
    ~Panel() override;

    // Once, by the panel manager; the model is a child of the panel. Leaves the panel inactive, showing the
    // detailed view (the host panel at the home folder).
    void Init(vora::vaultora::VirtualFileSystemModel* model, QAction* goToParent, QAction* goToRoot, QAction* goToHome,
              QAction* goToDesktop);

    bool IsStorePanel() const;
    bool IsHostPanel() const;
    vora::vaultora::VirtualFileSystemModel* GetModel() const { return m_model; }
    VfsViewManager::VfsViewId GetCurrentViewId() const;
    PanelHeader* GetHeader() const { return m_pHeader; }
    VfsViewManager* GetViewManager() const { return m_pVfsViewManager; }

    bool CanRename();
    bool CanMakeDirectory();
    bool CanCopy();
    bool CanCopy(QModelIndexList& items);
    bool CanCopyTo();
    bool CanCopyTo(QModelIndex& target);
    bool CanMove();
    bool CanMove(QModelIndexList& items);
    bool CanMoveTo();
    bool CanMoveTo(QModelIndex& target);
    bool CanDelete();
    bool CanDelete(QModelIndexList& items);
    bool CanCutToClipboard();
    bool CanCopyToClipboard();
    bool CanPasteFromClipboard(QClipboard::Mode mode);
    void CopyToClipboard();
    void PasteFromClipboard();
    bool IsShowingSystemFiles() const;
    bool IsShowingHiddenFiles() const;

    // Deletes the sources of a finished move without asking; URLs not in the model are skipped.
    bool DeleteUrls(const QList<QUrl>& urls);
    // The view's current item and selection and the current view, announced again.
    void EmitCurrentState();

Q_SIGNALS:
    void GotFocus();
    void CurrentViewChanged(VfsViewManager::VfsViewId newCurrentVfsViewId);
    void CurrentItemChanged(const QModelIndex& currentModelIndex, const QModelIndex& previousModelIndex);
    void SelectionChanged(const QItemSelection& selectedItems, const QItemSelection& deselectedItems);

public Q_SLOTS:
    void MakeDirectory();
    void Delete();
    void Delete(const QModelIndexList& modelIndexesToDelete);
    void Rename();
    void SelectAll();
    void DeselectAll();
    void ShowTreeView();
    void ShowDetailedView();
    void ShowListView();
    void ShowHiddenFiles(bool show);
    void ShowSystemFiles(bool show);
    void Refresh();
    // Reads one folder of the model (by its on-disk path) again, with the store's loaded folders below it; the view
    // stays in its folder with its current item, or shows the nearest folder left when its own went. A path that
    // names no loaded folder changes nothing.
    void RefreshFolder(const QString& folder);
    // Refresh, after reading the host folder shown (the tree's: the current item's) again from the disk: other
    // programs change its files unseen. The store changes only through this program, which says so each time.
    void RefreshFromDisk();
    void GoToParentDirectory();
    void GoToRootDirectory();
    void GoToHomeDirectory();
    void GoToDesktopDirectory();
    void Activate();
    void Deactivate();

protected:
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void OnFocusChanged(QWidget* pOld, QWidget* pNow);
    void OnViewCurrentItemChanged(const QModelIndex& current, const QModelIndex& previous);
    void OpenFile(const QModelIndex& modelIndex);

private:
    vora::vaultora::VfsView& View() const;
    void ConnectView(QAbstractItemView* view);
    void DisconnectView(QAbstractItemView* view);
    void ShowView(VfsViewManager::VfsViewId id);
    void SetFilterFlag(QDir::Filter flag, bool set);
    void OpenHostFile(const QModelIndex& index);
    void OpenStoreFile(const QModelIndex& index);
    void ShowFolderInTitle();

    vora::vaultora::VirtualFileSystemModel* m_model = nullptr;
};

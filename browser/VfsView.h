#pragma once

#include <QClipboard>
#include <QCoreApplication>
#include <QItemSelection>
#include <QModelIndex>
#include <QModelIndexList>
#include <QObject>
#include <QPoint>
#include <functional>

class QAbstractItemView;
class QDropEvent;
class QMimeData;
class QTreeView;

namespace vora::vaultora {

class VirtualFileSystemModel;

// Set-up and navigation that the three views share in two forms: the tree form moves the current item, the
// flat form (detailed and list views) changes the folder shown.
namespace detail {

// The item-view settings all three views make.
void SetUpView(QAbstractItemView& view, const QString& styleSheet);
void SetUpHeader(QTreeView& view);
// The home or desktop folder on the host; empty on the store, which goes to its root instead.
QString HomeFolder(QAbstractItemView& view, bool desktop);
void GoToRootDirectory(QAbstractItemView& view);
void TreeGoToParentDirectory(QAbstractItemView& view);
void TreeGoToFolder(QAbstractItemView& view, const QString& path);
void FlatGoToParentDirectory(QAbstractItemView& view);
void FlatGoToFolder(QAbstractItemView& view, const QString& path);
// A folder activated in a flat view is shown, with its first entry as the current item.
void FlatOpenFolder(QAbstractItemView& view, const QModelIndex& index);

} // namespace detail

// What every file view of a panel does beside being a Qt item view: the queries behind the main window's
// actions, making folders, renaming, deleting, the clipboard, the context menu, re-reading, and refusing a drop
// onto the items being dragged. Each view derives from a Qt item view first and from this second; the mix-in
// reaches its item view by a cross cast and throws std::bad_cast when there is none. What differs between the
// views (the target folder, sorting, navigation, header sizes) is theirs.
class VfsView
{
    Q_DECLARE_TR_FUNCTIONS(vora::vaultora::VfsView)

public:
    // The formats of the clipboard and drag payloads.
    static const QString kUriListMimeType;
    static const QString kStoreMimeType;

    VfsView();
    VfsView(const VfsView&) = delete;
    VfsView& operator=(const VfsView&) = delete;

    // Signals of the views; a call through the interface emits them.
    virtual void CurrentItemChanged(const QModelIndex& current, const QModelIndex& previous);
    virtual void SelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    virtual void RequestOpenFile(const QModelIndex& index);

    virtual void ResizeHeader() = 0;
    // Only the view that is shown is connected to its own signals.
    virtual void MakeConnections();
    virtual void BreakConnections();
    virtual void GoToParentDirectory() = 0;
    virtual void GoToRootDirectory() = 0;
    virtual void GoToHomeDirectory() = 0;
    virtual void GoToDesktopDirectory() = 0;
    virtual int SortColumn() = 0;
    virtual Qt::SortOrder SortOrder() = 0;
    // A file (not a folder) asks to be opened.
    virtual void OnActivated(const QModelIndex& index);
    virtual void ShowCustomContextMenu(const QPoint& position);

    virtual ~VfsView();

    virtual bool CanRename() = 0;
    // On true, target is the folder that a new folder, a copy or a paste goes into.
    virtual bool CanMakeDirectory(QModelIndex& target) = 0;
    virtual bool CanCopyTo(QModelIndex& target) = 0;
    virtual bool CanMoveTo(QModelIndex& target) = 0;
    virtual bool CanPasteTo(QModelIndex& target) = 0;

    // Null without a model; std::bad_cast for a model of another class.
    VirtualFileSystemModel* GetModel();

    // The selected items: valid, of this model, column 0, sorted; a selected row counts once.
    bool CanCopy(QModelIndexList& items);
    bool CanCopy();
    bool CanMove(QModelIndexList& items);
    bool CanMove();
    bool CanDelete(QModelIndexList& items);
    bool CanDelete();
    bool CanMakeDirectory();
    bool CanCopyTo();
    bool CanMoveTo();
    bool CanCutToClipboard();
    // The caller owns data.
    bool CanCopyToClipboard(QMimeData*& data);
    bool CanCopyToClipboard();
    // data belongs to the clipboard.
    bool CanPasteFromClipboard(QClipboard::Mode mode, QMimeData*& data, QModelIndex& target);
    bool CanPasteFromClipboard(QClipboard::Mode mode);
    bool IsIgnoringOwnDrops() const { return m_ignoreOwnDrops; }

    // Finds its folder and its current item again by path; goes home when the item is gone.
    void Refresh();
    void MakeDirectory();
    void Rename();
    void CopyToClipboard();
    void PasteFromClipboard();
    bool Delete(bool withoutConfirmation);
    bool Delete(const QModelIndexList& items, bool withoutConfirmation);
    // Tells listeners the current item and the selection of a view that has just been shown.
    void EmitCurrentState();
    void IgnoreOwnDrops() { m_ignoreOwnDrops = true; }

protected:
    // A drag that started in this view, dropped onto one of its dragged items or a folder inside one.
    bool IsDropOntoDraggedItems(QDropEvent* event, const QModelIndex& target);
    // Runs the view's own commit of a rename editor, then says why a rename did not happen. Until the events
    // of the moment are handled, activations are the editor's Enter and open nothing (IsEndingEditor).
    void CommitRename(QWidget* editor, const std::function<void()>& commit);
    bool IsEndingEditor() const { return m_endingEditor; }

private:
    QAbstractItemView& ItemView();
    QModelIndexList SelectedItems();
    bool IsWritable();
    bool DeleteOnHost(const QModelIndexList& items);
    bool DeleteInStore(const QModelIndexList& items);

    bool m_ignoreOwnDrops = false;
    bool m_endingEditor = false;
};

} // namespace vora::vaultora

#define VORA_VFS_VIEW_IID "vora::vaultora::VfsView"
Q_DECLARE_INTERFACE(vora::vaultora::VfsView, VORA_VFS_VIEW_IID)

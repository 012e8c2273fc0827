/*
 * Three item views are kept as pages of one stack and share a single model. SetModel gives every
 * view the model and its top folder, filters the views' input, and sends all model change signals
 * to a zero-interval single-shot timer, so KeepCurrentRow runs once after each burst. ShowView
 * disconnects the old view, connects the new one, re-sorts the shared model its way and moves it
 * to the old view's Place by path, or sends it home when that fails. OnCurrentItemChanged records
 * the shown view's last folder and row, which KeepCurrentRow uses to put back a lost current row;
 * user input clears m_placed.
 */
#include "browser/VfsViewManager.h"

#include "browser/EncryptedFileSystemModel.h"
#include "browser/FileSystemModel.h"
#include "browser/VfsDetailedView.h"
#include "browser/VfsListView.h"
#include "browser/VfsTreeView.h"
#include "util/StyleSheets.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>

#include <algorithm>
#include <typeinfo>
#include <utility>

namespace {

// A stylesheet rule that draws the given picture once, centred and fixed, over a white background
// in every item view below this widget.
QString BackgroundRule(const QString& image)
{
    return QStringLiteral("QAbstractItemView {background-image: url(%1);background-repeat: "
                          "no-repeat;background-position: center;background-clip: content;background-origin: "
                          "content;background-attachment: fixed;background-color: white;}")
        .arg(image);
}

} // namespace

VfsViewManager::VfsViewManager(QWidget* parent)
    : QStackedWidget(parent)
{
    // Creates the pages and the view members; everything below reaches the views through the
    // pointers this fills in.
    setupUi(this);
    vora::util::ApplyWidgetStyleSheet(this, QStringLiteral(":/StyleSheets/VfsViewManager.qss"), false);
    // A model changes in bursts (rows, then a re-sort): the current row is looked at once the burst is over.
    m_keepCurrentTimer.setSingleShot(true);
    // With a zero interval the timeout waits until the pending events are handled, and each
    // start() while it is waiting restarts the same timer, so many signals in a row cause one
    // KeepCurrentRow.
    m_keepCurrentTimer.setInterval(0);
    connect(&m_keepCurrentTimer, &QTimer::timeout, this, &VfsViewManager::KeepCurrentRow);
}

VfsViewManager::~VfsViewManager()
{
    // The focus moves while the views go; no call may reach a manager that is half gone.
    disconnect(qApp, nullptr, this, nullptr);
}

// A null view throws the same std::bad_cast as a failed reference cast, so callers see one failure
// for both.
vora::vaultora::VfsView& VfsViewManager::AsVfsView(QAbstractItemView* view)
{
    if (!view)
        throw std::bad_cast();
    return dynamic_cast<vora::vaultora::VfsView&>(*view);
}

void VfsViewManager::SetModel(vora::vaultora::VirtualFileSystemModel* model)
{
    const bool store = dynamic_cast<vora::vaultora::EncryptedFileSystemModel*>(model) != nullptr;
    // A null model fails both casts and throws here, before any view is touched.
    if (!store && !dynamic_cast<vora::vaultora::FileSystemModel*>(model))
        throw std::bad_cast();

    QAbstractItemView* views[] = {m_pVfsTreeView, m_pVfsDetailedView, m_pVfsListView};
    for (QAbstractItemView* view : views)
        view->setModel(model);
    // Set after setModel, which resets each view's root index.
    for (QAbstractItemView* view : views)
        view->setRootIndex(model->index(model->rootPath(), 0));
    // The first top-level row; while the model has no rows yet this index is invalid, and
    // KeepCurrentRow picks a row once they arrive.
    for (QAbstractItemView* view : views)
        view->setCurrentIndex(model->index(0, 0, QModelIndex()));

    // Added after the rules the constructor applied.
    setStyleSheet(styleSheet()
                  + BackgroundRule(store ? QStringLiteral(":/Images/EncryptedFileSystemView.png")
                                         : QStringLiteral(":/Images/FileSystemView.png")));
    // Done after the model is set, because the columns to size come from it.
    for (QAbstractItemView* view : views)
        AsVfsView(view).ResizeHeader();

    connect(qApp, &QApplication::focusChanged, this, &VfsViewManager::OnFocusChanged, Qt::UniqueConnection);
    connect(this, &QStackedWidget::currentChanged, this, &VfsViewManager::OnCurrentPageChanged, Qt::UniqueConnection);
    // Each model change restarts the timer; see the constructor.
    const auto later = [this] { m_keepCurrentTimer.start(); };
    connect(model, &QAbstractItemModel::rowsInserted, this, later);
    connect(model, &QAbstractItemModel::layoutChanged, this, later);
    connect(model, &QAbstractItemModel::modelReset, this, later);
    // The flag tells KeepCurrentRow to select the row that took over from a deleted one.
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] {
        m_rowsRemoved = true;
        m_keepCurrentTimer.start();
    });
    for (QAbstractItemView* view : views) {
        view->installEventFilter(this);
        // Both are filtered because key presses go to the view and mouse presses to its viewport.
        view->viewport()->installEventFilter(this);
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, view](const QModelIndex& current) {
                    // Each view keeps its own selection model, and only the shown view's moves are
                    // recorded.
                    if (view == GetCurrentView())
                        OnCurrentItemChanged(current);
                });
    }
    AsVfsView(GetCurrentView()).MakeConnections();

    // Every view is shown, sorted and sent home once; the panel starts with the detailed view.
    ShowView(TreeViewId, false);
    ShowView(ListViewId, false);
    ShowView(DetailedViewId, false);
    ShowView(TreeViewId, false);
    // ShowView ignores the page already shown, so the order makes each view a real change at least
    // once whatever page the stack starts on. Starting on the tree page, the first call does
    // nothing and the fourth shows the tree.
    ShowView(DetailedViewId, false);
}

// Null for a value outside the enum, such as an int cast to VfsViewId.
QAbstractItemView* VfsViewManager::GetView(VfsViewId id) const
{
    switch (id) {
    case TreeViewId:
        return m_pVfsTreeView;
    case DetailedViewId:
        return m_pVfsDetailedView;
    case ListViewId:
        return m_pVfsListView;
    }
    return nullptr;
}

VfsViewManager::VfsViewId VfsViewManager::GetViewId(const QAbstractItemView* view) const
{
    // Anything that is neither the tree view nor the detailed view, null included, counts as the
    // list view.
    if (view == m_pVfsTreeView)
        return TreeViewId;
    if (view == m_pVfsDetailedView)
        return DetailedViewId;
    return ListViewId;
}

QAbstractItemView* VfsViewManager::GetCurrentView() const
{
    QWidget* page = currentWidget();
    if (page == m_pVfsTreeViewPage)
        return m_pVfsTreeView;
    if (page == m_pVfsDetailedViewPage)
        return m_pVfsDetailedView;
    return m_pVfsListView;
}

VfsViewManager::VfsViewId VfsViewManager::GetCurrentViewId() const
{
    return GetViewId(GetCurrentView());
}

bool VfsViewManager::HasFocus() const
{
    const QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return false;
    const QWidget* view = GetCurrentView();
    // Also true when focus is on a child of the view, such as a rename editor.
    return focus == view || view->isAncestorOf(focus);
}

int VfsViewManager::ColumnsShortfall() const
{
    switch (GetCurrentViewId()) {
    case TreeViewId:
        return m_pVfsTreeView->Columns().Shortfall();
    case DetailedViewId:
        return m_pVfsDetailedView->Columns().Shortfall();
    case ListViewId:
        break;
    }
    return 0;
}

void VfsViewManager::IgnoreOwnDrops()
{
    // All three are set, since any of them can be shown later.
    m_pVfsTreeView->IgnoreOwnDrops();
    m_pVfsDetailedView->IgnoreOwnDrops();
    m_pVfsListView->IgnoreOwnDrops();
}

void VfsViewManager::SetFocusOnCurrentView()
{
    GetCurrentView()->setFocus(Qt::OtherFocusReason);
}

void VfsViewManager::SetCurrentView(VfsViewId vfsViewId)
{
    ShowView(vfsViewId, true);
}

void VfsViewManager::ShowView(VfsViewId vfsViewId, bool keepPlace)
{
    QAbstractItemView* next = GetView(vfsViewId);
    // Returning for the shown view avoids a second reconnect and re-sort.
    if (!next || vfsViewId == GetCurrentViewId())
        return;
    vora::vaultora::VfsView& nextView = AsVfsView(next);
    QAbstractItemView* previous = GetCurrentView();
    // Taken before the re-sort, which moves the rows.
    const Place place = PlaceOf(*previous);
    AsVfsView(previous).BreakConnections();
    // The old view is disconnected first, so at no moment do two views emit.
    nextView.MakeConnections();
    // The page number is the id, which relies on the enum matching the page order. This emits
    // currentChanged, which reaches OnCurrentPageChanged.
    setCurrentIndex(static_cast<int>(vfsViewId));

    if (QAbstractItemModel* model = next->model())
        model->sort(nextView.SortColumn(), nextView.SortOrder());
    nextView.Refresh();
    if (keepPlace && MoveTo(*next, place))
        return;
    // Reached when keepPlace is false or MoveTo fails.
    nextView.GoToHomeDirectory();
    nextView.Refresh();
}

VfsViewManager::Place VfsViewManager::PlaceOf(QAbstractItemView& view) const
{
    Place place;
    auto* model = dynamic_cast<vora::vaultora::VirtualFileSystemModel*>(view.model());
    // Without a model both paths stay empty.
    if (!model)
        return place;
    const QModelIndex root = view.rootIndex();
    const QModelIndex current = view.currentIndex();
    // The tree view shows every folder from the top: its folder is the one that holds the current item.
    if (GetViewId(&view) == TreeViewId) {
        place.folder = model->filePath(current.isValid() ? current.parent() : root);
    } else {
        place.folder = model->filePath(root);
    }
    // The current item is not recorded when it is the root; its path comes from column 0 of its
    // row, whatever column the view marks as current.
    if (current.isValid() && current != root)
        place.current = model->filePath(current.sibling(current.row(), 0));
    return place;
}

bool VfsViewManager::MoveTo(QAbstractItemView& view, const Place& place) const
{
    auto* model = dynamic_cast<vora::vaultora::VirtualFileSystemModel*>(view.model());
    if (!model)
        return false;
    // The top of both models has no index: an invalid index names it, any other path must still be there.
    const QModelIndex top = model->index(model->rootPath(), 0);
    const QModelIndex folder = model->index(place.folder, 0);
    // A folder with no index is accepted only when its path is the top's path; for any other
    // missing folder this returns false and ShowView goes home.
    if (!folder.isValid() && place.folder != model->filePath(top))
        return false;
    const QModelIndex current = place.current.isEmpty() ? QModelIndex() : model->index(place.current, 0);

    QModelIndex next;
    if (GetViewId(&view) == TreeViewId) {
        view.setRootIndex(top);
        // The tree's root is always the top. The item is tried first, then the folder, then the
        // top's first row.
        next = current.isValid() ? current : folder;
        if (!next.isValid())
            next = model->index(0, 0, top);
    } else {
        view.setRootIndex(folder);
        // The flat view keeps the item only if it lies directly in the folder; otherwise the first
        // row, or the folder itself when it is empty.
        if (current.isValid() && current.parent() == folder)
            next = current;
        else if (model->rowCount(folder) > 0)
            next = model->index(0, 0, folder);
        else
            next = folder;
    }
    if (next.isValid()) {
        // The tree view opens the folders above the item to show it.
        view.setCurrentIndex(next);
        view.scrollTo(next);
    }
    // True even when no index could be made current.
    return true;
}

void VfsViewManager::SetCurrentView(QAbstractItemView& abstractItemView)
{
    SetCurrentView(GetViewId(&abstractItemView));
}

void VfsViewManager::ShowTreeView()
{
    SetCurrentView(TreeViewId);
}

void VfsViewManager::ShowDetailedView()
{
    SetCurrentView(DetailedViewId);
}

void VfsViewManager::ShowListView()
{
    SetCurrentView(ListViewId);
}

void VfsViewManager::changeEvent(QEvent* event)
{
    QStackedWidget::changeEvent(event);
    // A new language is also a new default locale: the views format the store's dates with their own locale,
    // which Qt sets only when a widget is made.
    if (event->type() == QEvent::LanguageChange && locale() != QLocale()) {
        // setLocale passes the locale on to children that have none of their own.
        setLocale(QLocale());
        for (QAbstractItemView* view : {GetView(TreeViewId), GetView(DetailedViewId), GetView(ListViewId)})
            view->viewport()->update();
    }
}

bool VfsViewManager::Contains(const QWidget* widget) const
{
    // Null is never contained.
    return widget && (widget == this || isAncestorOf(widget));
}

void VfsViewManager::OnFocusChanged(QWidget* pOld, QWidget* pNow)
{
    if (!isActiveWindow())
        return;
    // Emitted only when focus enters the manager from outside, not when it moves between its
    // children.
    if (Contains(pNow) && !Contains(pOld))
        emit GotFocus();
}

bool VfsViewManager::eventFilter(QObject* watched, QEvent* event)
{
    // Once the user acts in a view, the row this manager chose is the user's.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
        m_placed = QPersistentModelIndex();
    // The event is never consumed.
    return QStackedWidget::eventFilter(watched, event);
}

void VfsViewManager::OnCurrentItemChanged(const QModelIndex& current)
{
    if (current != m_placed)
        m_placed = QPersistentModelIndex();
    QAbstractItemView* view = GetCurrentView();
    const QModelIndex root = view->rootIndex();
    // Nothing is recorded for an invalid current, the root, or, in a flat view, an item outside
    // the shown folder.
    if (!current.isValid() || current == root || (GetViewId(view) != TreeViewId && current.parent() != root))
        return;
    m_lastFolder = current.parent();
    m_lastRow = current.row();
}

void VfsViewManager::KeepCurrentRow()
{
    // Reads and clears the flag in one step, so a removal burst selects at most once.
    const bool removed = std::exchange(m_rowsRemoved, false);
    QAbstractItemView* view = GetCurrentView();
    QAbstractItemModel* model = view->model();
    QItemSelectionModel* selection = view->selectionModel();
    // Not in the middle of a rename (its editor has the focus) or of a drag.
    const QWidget* focus = QApplication::focusWidget();
    if (!model || !selection || (focus && focus != view && view->isAncestorOf(focus))
        || QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    const QModelIndex root = view->rootIndex();
    const QModelIndex current = view->currentIndex();
    const bool tree = GetViewId(view) == TreeViewId;
    // The row is recorded so that a later re-sort that moves the placed item can be seen.
    const auto place = [&](const QModelIndex& index) {
        m_placed = index;
        m_placedRow = index.row();
        view->setCurrentIndex(index);
    };

    if (current.isValid() && current != root && (tree || current.parent() == root)) {
        // The manager placed row 3 and a re-sort moved that item to row 7; the persistent index
        // follows it to 7, so row 3 is made current again.
        if (m_placed.isValid() && current == m_placed && current.row() != m_placedRow) {
            // A re-sort moved the row this manager chose: the same row, not the same item, stays current.
            const QModelIndex again = model->index(m_placedRow, 0, current.parent());
            if (again.isValid())
                place(again);
        } else if (removed && !selection->hasSelection()) {
            // The neighbour that took over from a deleted row shows as current.
            selection->select(current, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        return;
    }
    // The current row is gone (its folder was re-read) or the folder's rows came after it was entered.
    const int rows = model->rowCount(root);
    if (rows == 0)
        return;
    // Same folder as before: if the last row was 5 and 3 rows are left, row 2 is placed. Any other
    // folder starts at row 0.
    const int row = root == QModelIndex(m_lastFolder) ? std::min(m_lastRow, rows - 1) : 0;
    place(model->index(row, 0, root));
}

void VfsViewManager::OnCurrentPageChanged(int index)
{
    // Other indexes, such as -1 for an empty stack, emit no view change.
    if (index >= TreeViewId && index <= ListViewId)
        emit CurrentViewChanged(static_cast<VfsViewId>(index));
    AsVfsView(GetCurrentView()).EmitCurrentState();
}

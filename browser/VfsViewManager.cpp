#include "browser/VfsViewManager.h"

#include "browser/EncryptedFileSystemModel.h"
#include "browser/FileSystemModel.h"
#include "browser/VfsDetailedView.h"
#include "browser/VfsListView.h"
#include "browser/VfsTreeView.h"
#include "util/StyleSheets.h"

#include <QApplication>
#include <QEvent>

#include <typeinfo>

namespace {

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
    setupUi(this);
    vora::util::ApplyWidgetStyleSheet(this, QStringLiteral(":/StyleSheets/VfsViewManager.qss"), false);
}

VfsViewManager::~VfsViewManager()
{
    // The focus moves while the views go; no call may reach a manager that is half gone.
    disconnect(qApp, nullptr, this, nullptr);
}

vora::vaultora::VfsView& VfsViewManager::AsVfsView(QAbstractItemView* view)
{
    if (!view)
        throw std::bad_cast();
    return dynamic_cast<vora::vaultora::VfsView&>(*view);
}

void VfsViewManager::SetModel(vora::vaultora::VirtualFileSystemModel* model)
{
    const bool store = dynamic_cast<vora::vaultora::EncryptedFileSystemModel*>(model) != nullptr;
    if (!store && !dynamic_cast<vora::vaultora::FileSystemModel*>(model))
        throw std::bad_cast();

    QAbstractItemView* views[] = {m_pVfsTreeView, m_pVfsDetailedView, m_pVfsListView};
    for (QAbstractItemView* view : views)
        view->setModel(model);
    for (QAbstractItemView* view : views)
        view->setRootIndex(model->index(model->rootPath(), 0));
    for (QAbstractItemView* view : views)
        view->setCurrentIndex(model->index(0, 0, QModelIndex()));

    setStyleSheet(styleSheet()
                  + BackgroundRule(store ? QStringLiteral(":/Images/EncryptedFileSystemView.png")
                                         : QStringLiteral(":/Images/FileSystemView.png")));
    for (QAbstractItemView* view : views)
        AsVfsView(view).ResizeHeader();

    connect(qApp, &QApplication::focusChanged, this, &VfsViewManager::OnFocusChanged, Qt::UniqueConnection);
    connect(this, &QStackedWidget::currentChanged, this, &VfsViewManager::OnCurrentPageChanged, Qt::UniqueConnection);
    AsVfsView(GetCurrentView()).MakeConnections();

    // Every view is shown, sorted and sent home once; the panel starts with the detailed view.
    ShowTreeView();
    ShowListView();
    ShowDetailedView();
    ShowTreeView();
    ShowDetailedView();
}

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
    return focus == view || view->isAncestorOf(focus);
}

void VfsViewManager::IgnoreOwnDrops()
{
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
    QAbstractItemView* next = GetView(vfsViewId);
    if (!next || vfsViewId == GetCurrentViewId())
        return;
    vora::vaultora::VfsView& nextView = AsVfsView(next);
    AsVfsView(GetCurrentView()).BreakConnections();
    nextView.MakeConnections();
    setCurrentIndex(static_cast<int>(vfsViewId));

    if (QAbstractItemModel* model = next->model())
        model->sort(nextView.SortColumn(), nextView.SortOrder());
    nextView.Refresh();
    nextView.GoToHomeDirectory();
    nextView.Refresh();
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
}

bool VfsViewManager::Contains(const QWidget* widget) const
{
    return widget && (widget == this || isAncestorOf(widget));
}

void VfsViewManager::OnFocusChanged(QWidget* pOld, QWidget* pNow)
{
    if (!isActiveWindow())
        return;
    if (Contains(pNow) && !Contains(pOld))
        emit GotFocus();
}

void VfsViewManager::OnCurrentPageChanged(int index)
{
    if (index >= TreeViewId && index <= ListViewId)
        emit CurrentViewChanged(static_cast<VfsViewId>(index));
    AsVfsView(GetCurrentView()).EmitCurrentState();
}

/*
 * Holds which of the two panels is active and keeps the splitter, single-panel mode and window
 * width consistent with it. Every change of the active panel goes through ActivatePanel: it swaps
 * the pointer under the mutex, then deactivates one panel, activates the other and announces the
 * change. Init builds both models, passes store changes to the store panel and primes every view
 * before leaving the host panel active. Widening happens at fit time and once more, through a
 * zero-interval single-shot timer, when the host model first lists the home folder.
 */
#include "browser/PanelManager.h"

#include "app/StoreChanges.h"
#include "browser/EncryptedFileSystemModel.h"
#include "browser/FileSystemModel.h"
#include "browser/VfsViewManager.h"
#include "util/StyleSheets.h"

#include <QDir>
#include <QFileSystemModel>
#include <QMutexLocker>
#include <QScreen>

#include <algorithm>
#include <memory>
#include <utility>

PanelManager::PanelManager(QWidget* parent)
    : QWidget(parent)
{
    setupUi(this);
    m_activePanel = m_pFileSystemPanel;
    vora::util::ApplyWidgetStyleSheet(this, QStringLiteral(":/StyleSheets/PanelManager.qss"), false);
    m_widenLater.setSingleShot(true);
    m_widenLater.setInterval(0);
    connect(&m_widenLater, &QTimer::timeout, this, &PanelManager::WidenWindowForColumns);
}

bool PanelManager::ArePanelsSwapped() const
{
    if (m_singlePanelMode)
        return false;
    // With the host panel hidden, splitter order means nothing; otherwise the store panel at index
    // 0 means the panels are swapped.
    return m_pSplitter->widget(0) == m_pEncryptedFileSystemPanel;
}

Panel* PanelManager::GetActivePanel() const
{
    QMutexLocker lock(&m_activePanelMutex);
    // Any value other than the store panel maps to the host panel, so the result is always one of
    // the two form panels.
    return m_activePanel == m_pEncryptedFileSystemPanel ? m_pEncryptedFileSystemPanel : m_pFileSystemPanel;
}

Panel* PanelManager::GetInactivePanel() const
{
    QMutexLocker lock(&m_activePanelMutex);
    return m_activePanel == m_pEncryptedFileSystemPanel ? m_pFileSystemPanel : m_pEncryptedFileSystemPanel;
}

void PanelManager::Init(QAction* parentAction, QAction* rootAction, QAction* homeAction, QAction* desktopAction)
{
    m_pFileSystemPanel->Init(new vora::vaultora::FileSystemModel(m_pFileSystemPanel), parentAction, rootAction,
                             homeAction, desktopAction);
    m_pEncryptedFileSystemPanel->Init(new vora::vaultora::EncryptedFileSystemModel(m_pEncryptedFileSystemPanel),
                                      parentAction, rootAction, homeAction, desktopAction);
    connect(m_pFileSystemPanel, &Panel::GotFocus, this, &PanelManager::OnPanelGotFocus, Qt::UniqueConnection);
    connect(m_pEncryptedFileSystemPanel, &Panel::GotFocus, this, &PanelManager::OnPanelGotFocus, Qt::UniqueConnection);
    // Every job that changed the store says so through the one announcer; the store panel follows it.
    connect(&vora::vaultora::StoreChangeAnnouncer::Instance(),
            &vora::vaultora::StoreChangeAnnouncer::StoreFolderChanged, this, &PanelManager::StoreFolderChanged,
            Qt::UniqueConnection);
    connect(this, &PanelManager::StoreFolderChanged, m_pEncryptedFileSystemPanel, &Panel::RefreshFolder,
            Qt::UniqueConnection);
    // The host model reads the home folder on its own thread; its answer comes through the event loop, so nothing
    // can have come yet. Later listings of that folder (a rename, a refresh) are not the first.
    if (auto* host = qobject_cast<QFileSystemModel*>(m_pFileSystemPanel->GetModel())) {
        // The connection is held by a shared pointer that the lambda copies, so the lambda can
        // disconnect itself after the connection was made.
        auto loaded = std::make_shared<QMetaObject::Connection>();
        *loaded = connect(host, &QFileSystemModel::directoryLoaded, this, [this, loaded](const QString& folder) {
            // QDir equality compares the folders rather than the raw strings; listings of other
            // folders are ignored and leave the connection in place.
            if (QDir(folder) != QDir::home())
                return;
            disconnect(*loaded);
            m_homeLoaded = true;
            // Widens only if FitWindowToColumns asked for it before the home folder came in, and
            // at most once; the timer defers the widening until the views have measured the new
            // rows.
            if (std::exchange(m_widenWhenHomeLoaded, false))
                m_widenLater.start();
        });
    }

    // First the store panel, then the host panel: each builds and refreshes all three views.
    for (int pass = 0; pass < 2; ++pass) {
        ToggleActivePanel();
        Panel* panel = GetActivePanel();
        panel->ShowTreeView();
        panel->Refresh();
        panel->ShowListView();
        panel->Refresh();
        panel->ShowDetailedView();
        panel->Refresh();
        panel->ShowTreeView();
        panel->Refresh();
        panel->ShowDetailedView();
        panel->Refresh();
    }

    // Turning single mode on and then off leaves the host panel shown and active, and emits
    // NumPanelsChanged with 1, then 2.
    SetSinglePanelMode(true);
    SetSinglePanelMode(false);
    if (GetActivePanel() != m_pFileSystemPanel)
        ToggleActivePanel();
    m_pFileSystemPanel->GoToHomeDirectory();
}

void PanelManager::ActivatePanel(const Panel& panel)
{
    Panel* next = nullptr;
    Panel* previous = nullptr;
    {
        QMutexLocker lock(&m_activePanelMutex);
        next = &panel == m_pEncryptedFileSystemPanel ? m_pEncryptedFileSystemPanel : m_pFileSystemPanel;
        const Panel* current
            = m_activePanel == m_pEncryptedFileSystemPanel ? m_pEncryptedFileSystemPanel : m_pFileSystemPanel;
        if (next == current)
            return;
        m_activePanel = next;
        previous = next == m_pEncryptedFileSystemPanel ? m_pFileSystemPanel : m_pEncryptedFileSystemPanel;
    }
    previous->Deactivate();
    next->Activate();
    emit ActivePanelChanged(*next);
    // The panel's state is emitted after ActivePanelChanged, so listeners to that signal hear of
    // the change first.
    GetActivePanel()->EmitCurrentState();
}

void PanelManager::ActivateFileSystemPanel()
{
    ActivatePanel(*m_pFileSystemPanel);
}

void PanelManager::ActivateEncryptedFileSystemPanel()
{
    ActivatePanel(*m_pEncryptedFileSystemPanel);
}

void PanelManager::ToggleActivePanel()
{
    bool storeActive = false;
    {
        QMutexLocker lock(&m_activePanelMutex);
        storeActive = m_activePanel == m_pEncryptedFileSystemPanel;
    }
    if (storeActive)
        ActivateFileSystemPanel();
    else
        ActivateEncryptedFileSystemPanel();
}

void PanelManager::SwapPanels()
{
    // Adding a splitter's own child moves it to the end, so with two panels indexes 0 and 1 trade
    // places.
    m_pSplitter->addWidget(m_pSplitter->widget(0));
}

void PanelManager::SetSinglePanelMode(bool enabled)
{
    if (m_singlePanelMode == enabled)
        return;
    m_singlePanelMode = enabled;
    m_pFileSystemPanel->setVisible(!enabled);
    if (enabled) {
        ActivateEncryptedFileSystemPanel();
        emit NumPanelsChanged(1);
    } else {
        ActivateFileSystemPanel();
        emit NumPanelsChanged(2);
    }
    GetActivePanel()->EmitCurrentState();
}

void PanelManager::FitWindowToColumns()
{
    WidenWindowForColumns();
    // Set only while the home folder has not yet come in; once it has, the widening just done is
    // the last one.
    m_widenWhenHomeLoaded = !m_homeLoaded;
}

void PanelManager::WidenWindowForColumns()
{
    QWidget* frame = window();
    // Skips when the manager is its own window, when the window has no screen, or when it is
    // maximized or full screen.
    if (frame == this || frame->isMaximized() || frame->isFullScreen() || !frame->screen())
        return;
    int shown = 0;
    int shortfall = 0;
    for (Panel* panel : {m_pFileSystemPanel, m_pEncryptedFileSystemPanel}) {
        if (!panel->isVisible())
            continue;
        ++shown;
        // The largest shortfall among the shown panels is added once for each shown panel.
        shortfall = std::max(shortfall, panel->GetViewManager()->ColumnsShortfall());
    }
    if (shortfall == 0)
        return;
    // The splitter shares the new width between the panels: each panel's shortfall is given to both.
    const QRect room = frame->screen()->availableGeometry();
    const QRect outer = frame->frameGeometry();
    const int border = outer.width() - frame->width();
    // Example: a frame 800 wide with two shown panels short by 60 asks for 920; a screen 1920 wide
    // with a border of 16 caps it at 1904.
    const int width = std::min(frame->width() + shown * shortfall, room.width() - border);
    if (width <= frame->width())
        return;
    frame->resize(width, frame->height());
    // A window that would pass the screen's right edge moves left, but never past its left edge:
    // at x 1000 with width 920 and border 16 it would end at 1936, so x becomes 984.
    if (outer.x() + width + border > room.right() + 1)
        frame->move(std::max(room.x(), room.right() + 1 - width - border), outer.y());
}

void PanelManager::OnPanelGotFocus()
{
    if (auto* panel = qobject_cast<Panel*>(sender()))
        ActivatePanel(*panel);
}

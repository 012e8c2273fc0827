/*
 * Builds the main window's actions and widgets, keeps the enabling of menu actions and
 * function-key buttons in step with the active panel, and saves and restores window geometry,
 * toolbar state and view choices in the INI settings file. Slots for panel count, current item,
 * selection, clipboard and view changes each recompute only the actions they affect; copy and move
 * apply only when two panels are shown. Saving and restoring run the Application's own settings
 * first, then confirmations, geometry and view settings in that order, and stop at the first
 * failure. A saved geometry the toolkit rejects is parsed by hand and fitted to the screen the
 * window opens on.
 */
#include "mainwindow/MainWindow.h"

#include "app/Application.h"
#include "app/VariableTable.h"
#include "browser/EncryptedFileSystemModel.h"
#include "browser/Panel.h"
#include "browser/PanelManager.h"
#include "filecopier/QtCopyDialog.h"
#include "filecopier/QtFileCopier.h"
#include "util/StyleSheets.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QSettings>
#include <QSplashScreen>

#include <algorithm>

namespace vora::vaultora {

namespace {

// Keys of the INI file; geometry and state hold the byte arrays of saveGeometry and saveState, the
// others bools.
const QString kGeometryKey = QStringLiteral("MainWindow/Geometry");
const QString kStateKey = QStringLiteral("MainWindow/State");
const QString kViewMyComputerPanelKey = QStringLiteral("MainWindow/ViewMyComputerPanel");
const QString kViewFunctionKeysButtonBoxKey = QStringLiteral("MainWindow/ViewFunctionKeysButtonBox");
const QString kViewStatusBarKey = QStringLiteral("MainWindow/ViewStatusBar");
const QString kSwapPanelsKey = QStringLiteral("MainWindow/SwapPanels");

// Reads a bool key when present and sets it as the action's check state; false on a read error.
bool RestoreCheckState(QSettings& settings, const QString& key, QAction* action)
{
    // An absent key is not an error: the action keeps the check state it has.
    if (!settings.contains(key))
        return true;
    const bool value = settings.value(key).toBool();
    if (settings.status() != QSettings::NoError)
        return false;
    action->setChecked(value);
    return true;
}

// What QWidget::saveGeometry wrote (its layout of versions 1 to 3, the last the one of this toolkit).
struct SavedGeometry
{
    QRect frame; // with the desktop's frame
    QRect normal; // the window's own area, when neither maximized nor full screen
    bool maximized = false;
    bool fullScreen = false;
    QRect geometry; // the window's own area as it was, beside frame
};

// Reads the fields in the order they were written, then checks everything at once; screen number
// and width are read only to get past them. Fails on a stream error, a wrong magic, a major
// version outside 1 to 3 or an invalid normal rectangle.
bool ReadSavedGeometry(const QByteArray& data, SavedGeometry* saved)
{
    QDataStream stream(data);
    // A fixed stream version keeps the layout of QRect and the integers independent of the running
    // toolkit's default.
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    qint32 screenNumber = 0;
    quint8 maximized = 0;
    quint8 fullScreen = 0;
    qint32 screenWidth = 0;
    // A short array sets the stream's status, which the single check below catches, so no read is
    // tested on its own.
    stream >> magic >> major >> minor >> saved->frame >> saved->normal >> screenNumber >> maximized >> fullScreen;
    if (major >= 2)
        stream >> screenWidth;
    // Versions 1 and 2 carry no separate geometry, so it falls back to the normal area.
    saved->geometry = saved->normal;
    if (major >= 3)
        stream >> saved->geometry;
    if (stream.status() != QDataStream::Ok || magic != 0x1D9D0CB || major < 1 || major > 3 || !saved->normal.isValid())
        return false;
    saved->maximized = maximized != 0;
    saved->fullScreen = fullScreen != 0;
    return true;
}

} // namespace

MainWindow::MainWindow(QSplashScreen* splash, QWidget* parent)
    : QMainWindow(parent)
    , m_pSplashScreen(splash)
{
    // The copier comes first because the dialog is built around it; both are children of the
    // window.
    m_pFileCopier = new QtFileCopier(this);
    m_pCopyDialog = new QtCopyDialog(m_pFileCopier, this);

    // Creates the actions and widgets that every m_p member used below refers to.
    setupUi(this);
    // The form checks the status bar; it starts hidden.
    m_pViewStatusBarAction->setChecked(false);

    setWindowIcon(QIcon());
    util::ApplyWidgetStyleSheet(this, QStringLiteral(":/StyleSheets/MainWindow.qss"), false);

    m_pFileCopier->setAutoReset(true);
    m_pCopyDialog->setAutoClose(true);
    m_pCopyDialog->setMinimumDuration(0);

    RetranslateTexts();
    SetShortcuts();
    BuildToolbarsMenu();

    // Applies the three view actions' initial check states, so panels, button box and status bar
    // match the menu before any settings are restored.
    ViewMyComputerPanel(m_pViewMyComputerPanelAction->isChecked());
    ViewFunctionKeysButtonBox(m_pViewFunctionKeysButtonBoxAction->isChecked());
    ViewStatusBar(m_pViewStatusBarAction->isChecked());
}

MainWindow::~MainWindow() = default;

// ---- View toggles and the status bar

void MainWindow::ViewMyComputerPanel(bool checked)
{
    // A checked My Computer panel means two panels; unchecked gives single-panel mode.
    m_pPanelManager->SetSinglePanelMode(!checked);
}

void MainWindow::ViewFunctionKeysButtonBox(bool checked)
{
    m_pFunctionKeysButtonBox->setVisible(checked);
}

void MainWindow::ViewStatusBar(bool checked)
{
    m_pStatusBar->setVisible(checked);
}

void MainWindow::ShowStatusBarMessage(const QString& message, int timeout)
{
    m_pStatusBar->showMessage(message, timeout);
}

void MainWindow::ShowStatusBarMessage(const QString& message)
{
    ShowStatusBarMessage(message, 0);
}

void MainWindow::ClearStatusBarMessage()
{
    m_pStatusBar->clearMessage();
}

// ---- Enabling of actions and function-key buttons

bool MainWindow::IsDualMode() const
{
    return !m_pPanelManager->IsSinglePanelMode();
}

// Menu action and function-key button are always set together. In single-panel mode dual is false,
// so the inactive panel is never asked.
void MainWindow::UpdateCopyAndMove()
{
    Panel* active = m_pPanelManager->GetActivePanel();
    Panel* inactive = m_pPanelManager->GetInactivePanel();
    const bool dual = IsDualMode();
    const bool canCopy = dual && active->CanCopy() && inactive->CanCopyTo();
    const bool canMove = dual && active->CanMove() && inactive->CanMoveTo();
    m_pCopyAction->setEnabled(canCopy);
    m_pFunctionKeysButtonBox->SetCopyEnabled(canCopy);
    m_pMoveAction->setEnabled(canMove);
    m_pFunctionKeysButtonBox->SetMoveEnabled(canMove);
}

void MainWindow::OnActivePanelChanged(const Panel&)
{
    // The panels repeat their state on every activation; the handlers below follow that.
}

// With one panel swap, copy and move have no target and are all disabled; with two, swap is
// enabled and copy and move follow the panels.
void MainWindow::OnNumPanelsChanged(int numPanels)
{
    if (numPanels == 1) {
        m_pSwapPanelsAction->setEnabled(false);
        m_pCopyAction->setEnabled(false);
        m_pFunctionKeysButtonBox->SetCopyEnabled(false);
        m_pMoveAction->setEnabled(false);
        m_pFunctionKeysButtonBox->SetMoveEnabled(false);
        return;
    }
    m_pSwapPanelsAction->setEnabled(true);
    UpdateCopyAndMove();
}

// Rename and make-directory depend only on the active panel; copy and move are recomputed only in
// dual mode.
void MainWindow::OnCurrentItemChanged(const QModelIndex&, const QModelIndex&)
{
    Panel* active = m_pPanelManager->GetActivePanel();
    const bool canRename = active->CanRename();
    m_pRenameAction->setEnabled(canRename);
    m_pFunctionKeysButtonBox->SetRenameEnabled(canRename);
    const bool canMakeDirectory = active->CanMakeDirectory();
    m_pMakeDirectoryAction->setEnabled(canMakeDirectory);
    m_pFunctionKeysButtonBox->SetMakeDirectoryEnabled(canMakeDirectory);
    if (IsDualMode())
        UpdateCopyAndMove();
    m_pPasteFromClipboardAction->setEnabled(active->CanPasteFromClipboard(QClipboard::Clipboard));
}

void MainWindow::OnSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    Panel* active = m_pPanelManager->GetActivePanel();
    const bool canDelete = active->CanDelete();
    m_pDeleteAction->setEnabled(canDelete);
    m_pFunctionKeysButtonBox->SetDeleteEnabled(canDelete);
    if (IsDualMode())
        UpdateCopyAndMove();
    m_pCopyToClipboardAction->setEnabled(active->CanCopyToClipboard());
}

void MainWindow::OnClipboardChanged(QClipboard::Mode mode)
{
    // On X11 any text selected in any program changes the selection; the files on the clipboard are still there.
    if (mode != QClipboard::Clipboard)
        return;
    m_pPasteFromClipboardAction->setEnabled(
        m_pPanelManager->GetActivePanel()->CanPasteFromClipboard(QClipboard::Clipboard));
}

void MainWindow::OnCurrentViewChanged(VfsViewManager::VfsViewId)
{
    // Tree 0, detailed 1, list 2: the pages of the view manager.
    switch (static_cast<int>(m_pPanelManager->GetActivePanel()->GetCurrentViewId())) {
    case 0:
        m_pShowTreeViewAction->setChecked(true);
        break;
    case 1:
        m_pShowDetailedViewAction->setChecked(true);
        break;
    case 2:
        m_pShowListViewAction->setChecked(true);
        break;
    // An unknown view id leaves the check states as they are.
    default:
        break;
    }
}

void MainWindow::OnAboutToShowViewMenu()
{
    Panel* active = m_pPanelManager->GetActivePanel();
    // Hidden and system files do not apply to a store panel: both are unchecked and disabled.
    // Otherwise they are enabled again, since an earlier opening may have disabled them.
    if (active->IsStorePanel()) {
        m_pShowHiddenFilesAction->setChecked(false);
        m_pShowHiddenFilesAction->setEnabled(false);
        m_pShowSystemFilesAction->setChecked(false);
        m_pShowSystemFilesAction->setEnabled(false);
        return;
    }
    m_pShowHiddenFilesAction->setEnabled(true);
    m_pShowHiddenFilesAction->setChecked(active->IsShowingHiddenFiles());
    m_pShowSystemFilesAction->setEnabled(true);
    m_pShowSystemFilesAction->setChecked(active->IsShowingSystemFiles());
}

void MainWindow::OnAboutToShowOptionsMenu()
{
    // Choosing a language only makes sense with more than one locale.
    m_pLanguageMenu->setEnabled(Application::GetAvailableLocales().size() > 1);
}

// ---- Settings

QString MainWindow::SettingsFilePath()
{
    return Application::GetSettingsFileName();
}

// The && chain stops at the first failing group, so later groups are then not written; each group
// syncs the file itself.
bool MainWindow::SaveSettings()
{
    QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return false;
    Application* application = Application::Instance();
    if (application && !application->SaveSettings())
        return false;
    return SaveConfirmationSettings(settings) && SaveWindowGeometry(settings) && SaveViewSettings(settings);
}

bool MainWindow::SaveWindowGeometry(QSettings& settings)
{
    settings.setValue(kGeometryKey, saveGeometry());
    return Application::SyncSettings(settings);
}

bool MainWindow::SaveViewSettings(QSettings& settings)
{
    settings.setValue(kViewMyComputerPanelKey, m_pViewMyComputerPanelAction->isChecked());
    settings.setValue(kViewFunctionKeysButtonBoxKey, m_pViewFunctionKeysButtonBoxAction->isChecked());
    settings.setValue(kViewStatusBarKey, m_pViewStatusBarAction->isChecked());
    settings.setValue(kSwapPanelsKey, m_pPanelManager->ArePanelsSwapped());
    // Version 0 here must match the version restoreState is given.
    settings.setValue(kStateKey, saveState(0));
    return Application::SyncSettings(settings);
}

bool MainWindow::RestoreSettings()
{
    QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return false;
    Application* application = Application::Instance();
    if (application && !application->RestoreSettings())
        return false;
    return RestoreConfirmationSettings(settings) && RestoreWindowGeometry(settings) && RestoreViewSettings(settings);
}

bool MainWindow::RestoreWindowGeometry(QSettings& settings)
{
    if (!settings.contains(kGeometryKey))
        return true;
    const QByteArray geometry = settings.value(kGeometryKey).toByteArray();
    if (settings.status() != QSettings::NoError)
        return false;
    // FitSavedGeometry is tried only when the toolkit refuses the data; m_geometryRestored stays
    // false when both fail, as it does when no key is stored.
    m_geometryRestored = restoreGeometry(geometry) || FitSavedGeometry(geometry);
    return m_geometryRestored;
}

bool MainWindow::FitSavedGeometry(const QByteArray& geometry)
{
    // The toolkit restores nothing that was saved on a screen much wider or narrower than this one, as a stick
    // moves from computer to computer: the window keeps its size as far as the screen it opens on has room, stands
    // on that screen, and is maximized or full screen again when it was.
    SavedGeometry saved;
    if (!ReadSavedGeometry(geometry, &saved))
        return false;
    // The screen under the centre of the saved normal area, else the window's current screen;
    // without either nothing is fitted.
    QScreen* screen = QGuiApplication::screenAt(saved.normal.center());
    if (!screen)
        screen = this->screen();
    if (!screen)
        return false;
    const QRect room = screen->availableGeometry();
    // The desktop's frame around the window then; it takes as much room now.
    const QMargins border(std::max(0, saved.geometry.left() - saved.frame.left()),
                          std::max(0, saved.geometry.top() - saved.frame.top()),
                          std::max(0, saved.frame.right() - saved.geometry.right()),
                          std::max(0, saved.frame.bottom() - saved.geometry.bottom()));
    // Example: a saved 1600x1000 in a room of 1280x1024 with that border shrinks to 1270x994, but
    // never below the window's minimum size; the outer size is then 1280x1024.
    const QSize size = saved.normal.size().boundedTo(room.size().shrunkBy(border)).expandedTo(minimumSize());
    const QSize outer = size.grownBy(border);
    // The frame's corner is kept inside the room; the upper bound never falls below the room's
    // left or top, so std::clamp gets an ordered range even when the frame is larger than the
    // room. With room 0 to 1279 and outer width 1280 the bound is 0 and x is 0.
    const QPoint corner(std::clamp(saved.normal.left() - border.left(), room.left(),
                                   std::max(room.left(), room.right() + 1 - outer.width())),
                        std::clamp(saved.normal.top() - border.top(), room.top(),
                                   std::max(room.top(), room.bottom() + 1 - outer.height())));
    resize(size);
    move(corner);
    // Full screen wins over maximized; size and place were set first, so the window has them when
    // it leaves that state.
    if (saved.fullScreen)
        setWindowState(windowState() | Qt::WindowFullScreen);
    else if (saved.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    return true;
}

bool MainWindow::RestoreViewSettings(QSettings& settings)
{
    if (settings.contains(kStateKey)) {
        const QByteArray state = settings.value(kStateKey).toByteArray();
        // A stored state that restoreState refuses fails the restore, before any check state is
        // touched.
        if (settings.status() != QSettings::NoError || !restoreState(state, 0))
            return false;
    }
    if (!RestoreCheckState(settings, kViewStatusBarKey, m_pViewStatusBarAction)
        || !RestoreCheckState(settings, kViewFunctionKeysButtonBoxKey, m_pViewFunctionKeysButtonBoxAction)
        || !RestoreCheckState(settings, kViewMyComputerPanelKey, m_pViewMyComputerPanelAction))
        return false;
    if (settings.contains(kSwapPanelsKey)) {
        const bool swap = settings.value(kSwapPanelsKey).toBool();
        if (settings.status() != QSettings::NoError)
            return false;
        // A saved swap is applied only when two panels are shown; in single-panel mode it is
        // ignored.
        if (swap && !m_pPanelManager->IsSinglePanelMode())
            m_pPanelManager->SwapPanels();
    }
    return true;
}

} // namespace vora::vaultora

/*
 * Splits each shared translated string into the parts a menu, a tooltip and a status bar need, and
 * applies them to the form's actions. It sets the keys, the exclusive view group and the toolbar
 * toggles, and wires actions, the function-key box, menus, the panel manager, both panels and the
 * clipboard to this window's slots. Most slots pass the request to whichever panel the
 * PanelManager reports as active, so a command always acts on the panel that has focus. On a
 * language change the form's texts are rebuilt first and then overwritten here.
 */
#include "mainwindow/MainWindow.h"

#include "app/Translate.h"
#include "browser/FunctionKeysButtonBox.h"
#include "browser/Panel.h"
#include "browser/PanelManager.h"
#include "dialogs/RecoverDataDialog.h"

#include <QAbstractSpinBox>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QTextEdit>

namespace vora::vaultora {

namespace {

// A shared text up to its last tab: the part behind it names a key for translators and is never shown.
QString MenuText(const char* sourceText)
{
    // Translated first, so the cut applies to the translator's text as well as the English one.
    const QString text = Translate(sourceText);
    // Only the last tab counts: "&New directory\tCtrl+D" gives "&New directory", and a text with
    // no tab comes back whole.
    const qsizetype tab = text.lastIndexOf(QLatin1Char('\t'));
    return tab < 0 ? text : text.left(tab);
}

// The first and the second line of a shared two-line tip.
QString ToolTipText(const char* sourceText)
{
    // The tooltip is everything before the last newline: "Insert Clipboard contents\nPaste" gives
    // "Insert Clipboard contents".
    const QString text = Translate(sourceText);
    const qsizetype lineBreak = text.lastIndexOf(QLatin1Char('\n'));
    return lineBreak < 0 ? text : text.left(lineBreak);
}

QString StatusTipText(const char* sourceText)
{
    // The status tip is what follows the last newline. With no newline, lastIndexOf returns -1, so
    // mid(0) returns the whole text.
    const QString text = Translate(sourceText);
    // For "Delete selected item(s)\nDelete" the tooltip is "Delete selected item(s)" and the
    // status tip is "Delete".
    return text.mid(text.lastIndexOf(QLatin1Char('\n')) + 1);
}

// Both tips come from the same source string, so one translation entry feeds both of them.
void SetTips(QAction* action, const char* sourceText)
{
    action->setToolTip(ToolTipText(sourceText));
    action->setStatusTip(StatusTipText(sourceText));
}

} // namespace

// Overwrites texts that retranslateUi has just reset from the form. It must run after that call,
// or the form's versions would stay on screen.
void MainWindow::RetranslateTexts()
{
    m_pFileMenu->setTitle(Translate(QT_TRANSLATE_NOOP("MainPrj", "&File")));
    m_pEditMenu->setTitle(Translate(QT_TRANSLATE_NOOP("MainPrj", "&Edit")));
    m_pViewMenu->setTitle(Translate(QT_TRANSLATE_NOOP("MainPrj", "&View")));
    m_pOptionsMenu->setTitle(Translate(QT_TRANSLATE_NOOP("MainPrj", "&Options")));
    m_pHelpMenu->setTitle(Translate(QT_TRANSLATE_NOOP("MainPrj", "&Help")));
    // Each toolbar title copies its menu's title, so these lines must follow the setTitle calls
    // above or they would pick up the previous language.
    m_pFileToolBar->setWindowTitle(m_pFileMenu->title());
    m_pEditToolBar->setWindowTitle(m_pEditMenu->title());
    m_pViewToolBar->setWindowTitle(m_pViewMenu->title());
    m_pOptionsToolBar->setWindowTitle(m_pOptionsMenu->title());
    m_pHelpToolBar->setWindowTitle(m_pHelpMenu->title());
    m_pLanguageMenu->setTitle(Translate(QT_TRANSLATE_NOOP("MainPrj", "&Language")));

    SetTips(m_pQuitAction, QT_TRANSLATE_NOOP("MainPrj", "Quit the application; prompts to save documents\nExit"));
    SetTips(m_pCopyToClipboardAction,
            QT_TRANSLATE_NOOP("MainPrj", "Copy the selection and put it on the Clipboard\nCopy"));
    SetTips(m_pCutToClipboardAction,
            QT_TRANSLATE_NOOP("MainPrj", "Cut the selection and put it on the Clipboard\nCut"));
    SetTips(m_pPasteFromClipboardAction, QT_TRANSLATE_NOOP("MainPrj", "Insert Clipboard contents\nPaste"));
    // The "\tCtrl+D" part is dropped from the shown text. This line does not set the key itself.
    m_pMakeDirectoryAction->setText(MenuText(QT_TRANSLATE_NOOP("MainPrj", "&New directory\tCtrl+D")));
    SetTips(m_pMakeDirectoryAction,
            QT_TRANSLATE_NOOP("MainPrj", "Creates a new directory in the active view\nNew directory"));
    m_pDeleteAction->setText(MenuText(QT_TRANSLATE_NOOP("MainPrj", "&Delete\tDel")));
    SetTips(m_pDeleteAction, QT_TRANSLATE_NOOP("MainPrj", "Delete selected item(s)\nDelete"));
    m_pViewMyComputerPanelAction->setText(MenuText(QT_TRANSLATE_NOOP("MainPrj", "&My Computer\tCtrl+M")));
    SetTips(m_pViewMyComputerPanelAction,
            QT_TRANSLATE_NOOP("MainPrj", "Show or hide My Computer Panel\nShow or hide My Computer Panel"));
    m_pRefreshAction->setText(MenuText(QT_TRANSLATE_NOOP("MainPrj", "&Refresh\tCtrl+R")));
    SetTips(m_pRefreshAction, QT_TRANSLATE_NOOP("MainPrj", "Refresh the active view\nRefresh active view"));
    // Plain Translate: this text has no tab, so nothing needs cutting.
    m_pViewStatusBarAction->setText(Translate(QT_TRANSLATE_NOOP("MainPrj", "&Status Bar")));
    SetTips(m_pViewStatusBarAction, QT_TRANSLATE_NOOP("MainPrj", "Show or hide the status bar\nToggle StatusBar"));
    m_pAboutAction->setText(Translate(QT_TRANSLATE_NOOP("MainPrj", "&About Vaultora...")));
    SetTips(m_pAboutAction,
            QT_TRANSLATE_NOOP("MainPrj", "Display program information, version number and copyright\nAbout"));
    m_pLicenseAgreementAction->setText(Translate(QT_TRANSLATE_NOOP("MainPrj", "&License Agreement")));
    m_pOnlineSupportAction->setText(Translate(QT_TRANSLATE_NOOP("MainPrj", "&Online Support")));
    m_pUserManualAction->setText(Translate(QT_TRANSLATE_NOOP("MainPrj", "User &Manual")));
}

// Gives the platform's standard keys to the common commands. It also hides Cut, groups the three
// view actions so only one is checked, and hides icons in every menu.
void MainWindow::SetShortcuts()
{
    // Quit and Delete answer to the desktop's standard keys beside their function keys. The form gives them no
    // key, so a retranslation leaves these as they are.
    m_pQuitAction->setShortcuts({QKeySequence(QKeySequence::Quit), QKeySequence(Qt::Key_F10)});
    // keyBindings can return several sequences on one platform. F8 is appended after all of them,
    // so each still works.
    m_pDeleteAction->setShortcuts(QKeySequence::keyBindings(QKeySequence::Delete) << QKeySequence(Qt::Key_F8));
    m_pCopyToClipboardAction->setShortcut(QKeySequence::Copy);
    m_pCutToClipboardAction->setShortcut(QKeySequence::Cut);
    m_pPasteFromClipboardAction->setShortcut(QKeySequence::Paste);
    m_pSelectAllAction->setShortcut(QKeySequence::SelectAll);
    m_pPreferencesAction->setShortcut(QKeySequence::Preferences);
    m_pUserManualAction->setShortcut(QKeySequence::HelpContents);
    // The keys of a desktop file manager for going up a folder.
    m_pGoToParentDirectoryAction->setShortcuts({QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::ALT | Qt::Key_Up)});

    // Cutting is offered nowhere: an invisible action shows in no menu or toolbar and its key does not fire.
    m_pCutToClipboardAction->setVisible(false);

    // Checking one view action in this exclusive group unchecks the one before, which emits
    // toggled(false). The ShowXView slots ignore that signal.
    m_pViewGroup = new QActionGroup(this);
    m_pViewGroup->setExclusive(true);
    m_pViewGroup->addAction(m_pShowTreeViewAction);
    m_pViewGroup->addAction(m_pShowDetailedViewAction);
    m_pViewGroup->addAction(m_pShowListViewAction);

    // findChildren searches recursively, so every action under the window loses its menu icon,
    // including form actions that sit inside menus. Toolbars still show the icons.
    for (QAction* action : findChildren<QAction*>())
        action->setIconVisibleInMenu(false);
}

// A toolbar's toggleViewAction stays checked while the toolbar is visible, so these entries show
// and hide the toolbars directly.
void MainWindow::BuildToolbarsMenu()
{
    m_pToolbarsMenu->addAction(m_pFileToolBar->toggleViewAction());
    m_pToolbarsMenu->addAction(m_pEditToolBar->toggleViewAction());
    m_pToolbarsMenu->addAction(m_pViewToolBar->toggleViewAction());
    m_pToolbarsMenu->addAction(m_pOptionsToolBar->toggleViewAction());
    m_pToolbarsMenu->addAction(m_pHelpToolBar->toggleViewAction());
}

void MainWindow::changeEvent(QEvent* event)
{
    // The base class handles the event first. Only a language change leads to the retranslation
    // below.
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // Resets every form text to the new language. RetranslateTexts then puts back the texts that
    // are built from shared strings.
    retranslateUi(this);
    RetranslateTexts();
}

void MainWindow::ConnectSignalsAndSlots()
{
    connect(m_pCopyAction, &QAction::triggered, this, &MainWindow::Copy);
    // close() raises closeEvent, which saves settings and cleans up before the window goes.
    connect(m_pQuitAction, &QAction::triggered, this, &QWidget::close);
    connect(m_pCopyToClipboardAction, &QAction::triggered, this, &MainWindow::CopyToClipboard);
    connect(m_pCutToClipboardAction, &QAction::triggered, this, &MainWindow::CutToClipboard);
    connect(m_pPasteFromClipboardAction, &QAction::triggered, this, &MainWindow::PasteFromClipboard);
    connect(m_pMakeDirectoryAction, &QAction::triggered, this, &MainWindow::MakeDirectory);
    connect(m_pRenameAction, &QAction::triggered, this, &MainWindow::Rename);
    connect(m_pDeleteAction, &QAction::triggered, this, &MainWindow::Delete);
    connect(m_pSelectAllAction, &QAction::triggered, this, &MainWindow::SelectAll);
    connect(m_pDeselectAllAction, &QAction::triggered, this, &MainWindow::DeselectAll);
    // toggled, not triggered: a setChecked call from code (PreparePanels uses several) reaches the
    // slot as well as a click does.
    connect(m_pViewMyComputerPanelAction, &QAction::toggled, this, &MainWindow::ViewMyComputerPanel);
    connect(m_pShowTreeViewAction, &QAction::toggled, this, &MainWindow::ShowTreeView);
    connect(m_pShowDetailedViewAction, &QAction::toggled, this, &MainWindow::ShowDetailedView);
    // triggered carries the new checked state, and the slot passes it on to the panel.
    connect(m_pShowHiddenFilesAction, &QAction::triggered, this, &MainWindow::ShowHiddenFiles);
    connect(m_pRefreshAction, &QAction::triggered, this, &MainWindow::RefreshFromDisk);
    connect(m_pViewFunctionKeysButtonBoxAction, &QAction::toggled, this, &MainWindow::ViewFunctionKeysButtonBox);
    connect(m_pViewStatusBarAction, &QAction::toggled, this, &MainWindow::ViewStatusBar);
    connect(m_pGoToParentDirectoryAction, &QAction::triggered, this, &MainWindow::GoToParentDirectory);
    connect(m_pGoToRootDirectoryAction, &QAction::triggered, this, &MainWindow::GoToRootDirectory);
    connect(m_pGoToHomeDirectoryAction, &QAction::triggered, this, &MainWindow::GoToHomeDirectory);
    connect(m_pPreferencesAction, &QAction::triggered, this, &MainWindow::Preferences);
    connect(m_pAboutQtAction, &QAction::triggered, this, &MainWindow::AboutQt);
    connect(m_pAboutAction, &QAction::triggered, this, &MainWindow::About);
    connect(m_pLicenseAgreementAction, &QAction::triggered, this, &MainWindow::LicenseAgreement);
    connect(m_pOnlineSupportAction, &QAction::triggered, this, &MainWindow::OnlineSupport);
    connect(m_pUserManualAction, &QAction::triggered, this, &MainWindow::UserManual);
    connect(m_pMoveAction, &QAction::triggered, this, &MainWindow::Move);
    connect(m_pShowListViewAction, &QAction::toggled, this, &MainWindow::ShowListView);
    connect(m_pLogoAction, &QAction::triggered, this, &MainWindow::OpenCompanyHomepage);
    connect(m_pShowSystemFilesAction, &QAction::triggered, this, &MainWindow::ShowSystemFiles);
    connect(m_pSwapPanelsAction, &QAction::triggered, this, &MainWindow::SwapPanels);
    connect(m_pChangePasswordAction, &QAction::triggered, this, &MainWindow::ChangePassword);
    connect(m_pGoToDesktopDirectoryAction, &QAction::triggered, this, &MainWindow::GoToDesktopDirectory);
    // The window stands only after a successful login: the master key that the recovery needs is there.
    connect(m_pRecoverDataAction, &QAction::triggered, this, [this] {
        // A modal dialog on the stack; exec returns only once it is closed.
        RecoverDataDialog dialog(this);
        dialog.exec();
    });

    FunctionKeysButtonBox* keys = m_pFunctionKeysButtonBox;
    // The buttons trigger the actions rather than the slots. A disabled action ignores trigger, so
    // a button cannot run a command its menu entry currently refuses.
    connect(keys, &FunctionKeysButtonBox::HelpClicked, m_pUserManualAction, &QAction::trigger);
    connect(keys, &FunctionKeysButtonBox::CopyClicked, m_pCopyAction, &QAction::trigger);
    connect(keys, &FunctionKeysButtonBox::MoveClicked, m_pMoveAction, &QAction::trigger);
    connect(keys, &FunctionKeysButtonBox::MakeDirectoryClicked, m_pMakeDirectoryAction, &QAction::trigger);
    connect(keys, &FunctionKeysButtonBox::DeleteClicked, m_pDeleteAction, &QAction::trigger);
    connect(keys, &FunctionKeysButtonBox::RenameClicked, m_pRenameAction, &QAction::trigger);
    // Quit calls close directly, the same way the Quit action does.
    connect(keys, &FunctionKeysButtonBox::QuitClicked, this, &QWidget::close);

    connect(m_pViewMenu, &QMenu::aboutToShow, this, &MainWindow::OnAboutToShowViewMenu);
    connect(m_pOptionsMenu, &QMenu::aboutToShow, this, &MainWindow::OnAboutToShowOptionsMenu);
    // The language menu is filled the first time it opens, not at startup.
    connect(m_pLanguageMenu, &QMenu::aboutToShow, this, &MainWindow::OnAboutToShowLanguageMenu);

    connect(m_pPanelManager, &PanelManager::ActivePanelChanged, this, &MainWindow::OnActivePanelChanged);
    connect(m_pPanelManager, &PanelManager::NumPanelsChanged, this, &MainWindow::OnNumPanelsChanged);

    // Both panels are connected, active or not, because activation can move between them at any
    // time.
    for (Panel* panel : {m_pPanelManager->GetFileSystemPanel(), m_pPanelManager->GetEncryptedFileSystemPanel()}) {
        connect(panel, &Panel::CurrentViewChanged, this, &MainWindow::OnCurrentViewChanged);
        connect(panel, &Panel::CurrentItemChanged, this, &MainWindow::OnCurrentItemChanged);
        connect(panel, &Panel::SelectionChanged, this, &MainWindow::OnSelectionChanged);
    }

    // Lets the window react when the clipboard content changes, whether the change comes from this
    // program or another one.
    connect(QApplication::clipboard(), &QClipboard::changed, this, &MainWindow::OnClipboardChanged);
}

// ---- Slots that forward to the active panel

void MainWindow::MakeDirectory()
{
    // Every forwarding slot calls GetActivePanel with no null check, so the manager must have an
    // active panel whenever an action fires.
    m_pPanelManager->GetActivePanel()->MakeDirectory();
}

// Still connected, but the action is invisible, so nothing triggers it.
void MainWindow::CutToClipboard()
{
    // Cutting is not offered.
}

void MainWindow::CopyToClipboard()
{
    m_pPanelManager->GetActivePanel()->CopyToClipboard();
}

void MainWindow::PasteFromClipboard()
{
    m_pPanelManager->GetActivePanel()->PasteFromClipboard();
}

void MainWindow::Delete()
{
    m_pPanelManager->GetActivePanel()->Delete();
}

void MainWindow::Rename()
{
    m_pPanelManager->GetActivePanel()->Rename();
}

void MainWindow::SelectAll()
{
    m_pPanelManager->GetActivePanel()->SelectAll();
}

void MainWindow::DeselectAll()
{
    m_pPanelManager->GetActivePanel()->DeselectAll();
}

// Acts only on a checked signal, so each switch in the group makes exactly one view call.
void MainWindow::ShowTreeView(bool checked)
{
    // The exclusive group switches the previous view off; that signal is not a request.
    if (checked)
        m_pPanelManager->GetActivePanel()->ShowTreeView();
}

void MainWindow::ShowDetailedView(bool checked)
{
    // Same rule as the tree view: the unchecking of the old view does nothing.
    if (checked)
        m_pPanelManager->GetActivePanel()->ShowDetailedView();
}

void MainWindow::ShowListView(bool checked)
{
    if (checked)
        m_pPanelManager->GetActivePanel()->ShowListView();
}

void MainWindow::ShowHiddenFiles(bool checked)
{
    m_pPanelManager->GetActivePanel()->ShowHiddenFiles(checked);
}

void MainWindow::ShowSystemFiles(bool checked)
{
    m_pPanelManager->GetActivePanel()->ShowSystemFiles(checked);
}

// No action is connected to this slot. PreparePanels calls it between view switches, while the
// Refresh action goes to RefreshFromDisk.
void MainWindow::Refresh()
{
    m_pPanelManager->GetActivePanel()->Refresh();
}

void MainWindow::RefreshFromDisk()
{
    m_pPanelManager->GetActivePanel()->RefreshFromDisk();
}

void MainWindow::SwapPanels()
{
    // This slot goes to the manager, not to the active panel, because a swap involves both panels.
    m_pPanelManager->SwapPanels();
}

void MainWindow::GoToParentDirectory()
{
    // A text editor (the rename editor) keeps its keys: Backspace and Alt+Up there never leave the folder.
    QWidget* focus = QApplication::focusWidget();
    // Covers line edits, text edits and spin boxes. Focus in any other widget lets the key reach
    // the panel.
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus))
        return;
    m_pPanelManager->GetActivePanel()->GoToParentDirectory();
}

void MainWindow::GoToRootDirectory()
{
    m_pPanelManager->GetActivePanel()->GoToRootDirectory();
}

void MainWindow::GoToHomeDirectory()
{
    m_pPanelManager->GetActivePanel()->GoToHomeDirectory();
}

void MainWindow::GoToDesktopDirectory()
{
    m_pPanelManager->GetActivePanel()->GoToDesktopDirectory();
}

} // namespace vora::vaultora

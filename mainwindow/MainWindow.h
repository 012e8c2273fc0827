#pragma once

#include "ui_MainWindow.h"

#include "browser/PanelRequests.h"
#include "browser/VfsViewManager.h"

#include <QClipboard>
#include <QHash>
#include <QItemSelection>
#include <QList>
#include <QMainWindow>
#include <QModelIndex>
#include <QString>
#include <QUrl>

class Panel;
class QActionGroup;
class QCloseEvent;
class QSettings;
class QSplashScreen;

namespace vora::vaultora {

class QtCopyDialog;
class QtFileCopier;

// The two-panel file manager the user works in after the login. It holds the panels, the function-key bar, the
// menus and toolbars with their actions and the confirmation flags; every copy and move of the program goes
// through its transfer operations. It is created hidden before the login and built up by ShowFirstTime.
class MainWindow
    : public QMainWindow
    , private Ui::MainWindow
    , public IPanelRequests
{
    Q_OBJECT

public:
    MainWindow(QSplashScreen* splash, QWidget* parent = nullptr);
    ~MainWindow() override;

    // IPanelRequests
    QAction* GetRenameAction() const override { return m_pRenameAction; }
    QAction* GetMakeDirectoryAction() const override { return m_pMakeDirectoryAction; }
    QAction* GetDeleteAction() const override { return m_pDeleteAction; }
    QAction* GetCopyToClipboardAction() const override { return m_pCopyToClipboardAction; }
    QAction* GetCutToClipboardAction() const override { return m_pCutToClipboardAction; }
    QAction* GetPasteFromClipboardAction() const override { return m_pPasteFromClipboardAction; }
    QAction* GetRefreshAction() const override { return m_pRefreshAction; }
    PanelManager* GetPanelManager() const override { return m_pPanelManager; }

    bool CopyToDevice(const QList<QUrl>& sources, const QString& storeFolder, const QString& displayFolder,
                      TransferConfirmation confirmation) override;
    bool MoveToDevice(const QList<QUrl>& sources, const QString& storeFolder, const QString& displayFolder,
                      TransferConfirmation confirmation) override;
    bool CopyFromDevice(const QList<QUrl>& storeItems, const QString& hostFolder,
                        TransferConfirmation confirmation) override;
    bool MoveFromDevice(const QList<QUrl>& storeItems, const QString& hostFolder,
                        TransferConfirmation confirmation) override;
    bool CopyOnHost(const QList<QUrl>& sources, const QString& hostFolder, TransferConfirmation confirmation) override;
    bool MoveOnHost(const QList<QUrl>& sources, const QString& hostFolder, TransferConfirmation confirmation) override;
    bool CopyInStore(const QList<QUrl>& storeItems, const QString& storeFolder, const QString& displayFolder,
                     TransferConfirmation confirmation) override;
    bool MoveInStore(const QList<QUrl>& storeItems, const QString& storeFolder, const QString& displayFolder,
                     TransferConfirmation confirmation) override;

    // Checks made before a transfer; each shows its own box for what it refuses.
    bool CheckDestination(QWidget* parent, const QString& folder);
    QList<QUrl> FilterSameDestination(QWidget* parent, const QList<QUrl>& sources, const QString& folder);
    QList<QUrl> FilterSubfolderDestination(const QList<QUrl>& sources, const QString& hostFolder);

    // "Settings.ini" in the device's settings folder.
    bool SaveSettings();
    bool RestoreSettings();

    bool RemoveTemporaryFolders();

public Q_SLOTS:
    void ShowFirstTime();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void Copy();
    void Move();
    void MakeDirectory();
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    void Delete();
    void Rename();
    void SelectAll();
    void DeselectAll();
    void ViewMyComputerPanel(bool checked);
    void ViewFunctionKeysButtonBox(bool checked);
    void ViewStatusBar(bool checked);
    void ShowTreeView(bool checked);
    void ShowDetailedView(bool checked);
    void ShowListView(bool checked);
    void ShowHiddenFiles(bool checked);
    void ShowSystemFiles(bool checked);
    void Refresh();
    void RefreshFromDisk();
    void SwapPanels();
    void GoToParentDirectory();
    void GoToRootDirectory();
    void GoToHomeDirectory();
    void GoToDesktopDirectory();
    void ChangeLanguage(QAction* action);
    void Preferences();
    void ChangePassword();
    void AboutQt();
    void About();
    void LicenseAgreement();
    void OnlineSupport();
    void UserManual();
    void OpenCompanyHomepage();
    void ClearStatusBarMessage();
    void ShowStatusBarMessage(const QString& message, int timeout);
    void ShowStatusBarMessage(const QString& message);
    void OnAboutToShowViewMenu();
    void OnAboutToShowOptionsMenu();
    void OnAboutToShowLanguageMenu();
    void OnActivePanelChanged(const Panel& panel);
    void OnNumPanelsChanged(int numPanels);
    void OnCurrentViewChanged(VfsViewManager::VfsViewId viewId);
    void OnCurrentItemChanged(const QModelIndex& current, const QModelIndex& previous);
    void OnSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void OnClipboardChanged(QClipboard::Mode mode);

private:
    // Actions and menus.
    void RetranslateTexts();
    void SetShortcuts();
    void BuildToolbarsMenu();
    void ConnectSignalsAndSlots();
    void BuildLanguageMenu();

    // Enabling.
    bool IsDualMode() const;
    void UpdateCopyAndMove();

    // Settings.
    static QString SettingsFilePath();
    bool SaveWindowGeometry(QSettings& settings);
    bool SaveViewSettings(QSettings& settings);
    bool RestoreWindowGeometry(QSettings& settings);
    // A saved geometry that the toolkit would not restore, fitted to the screen the window opens on.
    bool FitSavedGeometry(const QByteArray& geometry);
    bool RestoreViewSettings(QSettings& settings);

    void PreparePanels();

    enum class TransferRoute {
        ToDevice,
        FromDevice,
        OnHost,
        InStore,
    };
    // How the sources were chosen: in a panel just now (F5, F6), or earlier, through a payload (a paste, a drop) that
    // noted the store items as they were then.
    enum Chosen { ChosenNow, ChosenThroughPayload };
    // The one entry of every transfer: asks, filters what would land on itself, and hands the job to transfer/, which
    // runs it to its end (a move's deletions, the announcement of what changed in the store).
    bool Transfer(TransferRoute route, bool move, const QList<QUrl>& sources, const QString& folder,
                  const QString& displayFolder, TransferConfirmation confirmation,
                  Chosen chosen = ChosenThroughPayload);
    // The confirmation question of a transfer (of a paste: "Paste %1 item(s) to %2"); true on Yes.
    bool ConfirmTransfer(bool move, bool paste, int count, const QString& destination);
    // F5 and F6: the active panel's selection to the other panel's folder.
    void TransferBetweenPanels(bool move);
    void QueueOnHost(bool move, const QList<QUrl>& sources, const QString& hostFolder);
    // A path as the boxes show it: store paths by their display names.
    QString ShownPath(const QString& path) const;

    QSplashScreen* m_pSplashScreen;
    // The settings gave the window its size; otherwise the first show makes room for the panels' columns.
    bool m_geometryRestored = false;
    QActionGroup* m_pLanguageGroup = nullptr;
    QActionGroup* m_pViewGroup = nullptr;
    QtFileCopier* m_pFileCopier = nullptr;
    QtCopyDialog* m_pCopyDialog = nullptr;
};

} // namespace vora::vaultora

#pragma once

#include "ui_PanelManager.h"

#include <QMutex>
#include <QTimer>
#include <QWidget>

class QAction;

// The main window's two file panels side by side in a splitter: the host panel and the store panel. One of
// them is the active panel, the one the main window's commands act on; in single-panel mode only the store
// panel is shown (and active). The models are made on the main window's first show (Init).
class PanelManager
    : public QWidget
    , private Ui::PanelManager
{
    Q_OBJECT

public:
    explicit PanelManager(QWidget* parent = nullptr);

    Panel* GetFileSystemPanel() const { return m_pFileSystemPanel; }
    Panel* GetEncryptedFileSystemPanel() const { return m_pEncryptedFileSystemPanel; }
    bool IsSinglePanelMode() const { return m_singlePanelMode; }
    bool ArePanelsSwapped() const;
    Panel* GetActivePanel() const;
    Panel* GetInactivePanel() const;

    // Once, from the main window's first show, before it connects its slots: makes both models and sets the
    // panels up with the main window's go-to actions. Ends with the host panel active at the home folder.
    void Init(QAction* parentAction, QAction* rootAction, QAction* homeAction, QAction* desktopAction);
    // Makes the window wider, up to the room its screen has, until the shown panels' columns show their texts
    // whole; a maximized or full-screen window stays as it is.
    void WidenWindowForColumns();
    // For a window without a width of the user's: widens it now, and once more when the home folder's rows
    // first come from the host model's thread. Nothing else widens the window: once shown, it keeps the width
    // it has, whatever the user renames, refreshes or switches to.
    void FitWindowToColumns();

Q_SIGNALS:
    void ActivePanelChanged(const Panel& panel);
    void NumPanelsChanged(int numPanels);
    // The items of a store folder (its on-disk path) changed: the store panel reads it again. Passes on what the
    // one announcer of store changes says (StoreChangeAnnouncer), to which every job hands its changes at its end.
    void StoreFolderChanged(const QString& folder);

public Q_SLOTS:
    void SetSinglePanelMode(bool enabled);
    void ActivatePanel(const Panel& panel);
    void ActivateFileSystemPanel();
    void ActivateEncryptedFileSystemPanel();
    void ToggleActivePanel();
    void SwapPanels();

private Q_SLOTS:
    void OnPanelGotFocus();

private:
    bool m_singlePanelMode = false;
    // Once the home folder's first rows are in and the views measured them.
    QTimer m_widenLater;
    bool m_homeLoaded = false;
    bool m_widenWhenHomeLoaded = false;
    // Only ever one of the two form panels. The lock is released before any call into a panel or any signal:
    // their receivers ask for the active panel again.
    Panel* m_activePanel = nullptr;
    mutable QMutex m_activePanelMutex;
};

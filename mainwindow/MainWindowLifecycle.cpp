#include "mainwindow/MainWindow.h"

#include "app/Application.h"
#include "app/DesktopOpener.h"
#include "app/MessageBox.h"
#include "app/Translate.h"
#include "app/VariableTable.h"
#include "browser/Panel.h"
#include "browser/PanelManager.h"
#include "dialogs/ChangePasswordDialog.h"
#include "dialogs/EulaDialog.h"
#include "dialogs/SettingsDialog.h"
#include "util/Entries.h"
#include "util/FileSystem.h"
#include "util/Paths.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QMessageBox>
#include <QSplashScreen>
#include <QUrl>

#include <cerrno>
#include <memory>

namespace vora::vaultora {

namespace {

void ProcessEvents()
{
    QCoreApplication::processEvents();
}

// The start wrote back what the earlier run left in the launch folder: the user may not know those edits were still
// waiting, nor where they are now.
void TellWrittenBackAtStart(QWidget* parent, const LaunchedFileList& files)
{
    if (files.OthersWrittenBack().empty())
        return;
    QStringList items;
    for (const QString& item : files.OthersWrittenBack())
        items << QDir::toNativeSeparators(item);
    MessageBox::ShowInformation(
        parent, Translate(QT_TRANSLATE_NOOP("MainPrj", "Attention!")),
        Translate(QT_TRANSLATE_NOOP("MainPrj",
                                    "These files were edited while Vaultora last ran, and their changes have "
                                    "now been written back into the store:\n%1"))
            .arg(items.join(QLatin1Char('\n'))),
        QMessageBox::Ok);
}

// Removes a folder tree; true when it is gone or was never there.
bool RemoveFolder(const QString& path)
{
    if (path.isEmpty())
        return true;
    const std::wstring wide = util::WithoutTrailingSeparator(path).toStdWString();
    errno = 0;
    return util::DeleteDirectoryTree(wide.c_str()) || errno == ENOENT;
}

} // namespace

void MainWindow::ShowFirstTime()
{
    Application* application = Application::Instance();
    application->setActivationWindow(this, true);

    if (m_pSplashScreen) {
        m_pSplashScreen->show();
        ProcessEvents();
    }

    m_pPanelManager->Init(m_pGoToParentDirectoryAction, m_pGoToRootDirectoryAction, m_pGoToHomeDirectoryAction,
                          m_pGoToDesktopDirectoryAction);
    ConnectSignalsAndSlots();

    if (!RestoreSettings()) {
        if (m_pSplashScreen) {
            m_pSplashScreen->hide();
            ProcessEvents();
        }
        MessageBox::ShowCritical(this, Translate(QT_TRANSLATE_NOOP("MainPrj", "Error")),
                                 tr("Failed to restore main window settings"), QMessageBox::Ok, QMessageBox::NoButton);
        if (m_pSplashScreen) {
            m_pSplashScreen->show();
            ProcessEvents();
        }
    }

    show();
    if (m_pSplashScreen)
        m_pSplashScreen->finish(this);

    PreparePanels();
    ProcessEvents();
    // The form's size is a floor: the panels' columns in this language may need more.
    if (!m_geometryRestored)
        m_pPanelManager->FitWindowToColumns();

    Panel* active = m_pPanelManager->GetActivePanel();
    m_pCopyToClipboardAction->setEnabled(active->CanCopyToClipboard());
    m_pPasteFromClipboardAction->setEnabled(active->CanPasteFromClipboard(QClipboard::Clipboard));

    const bool closedProperly = application->WasClosedProperly();
    if (!closedProperly) {
        MessageBox::ShowInformation(
            this, Translate(QT_TRANSLATE_NOOP("MainPrj", "Attention!")),
            tr("The Vaultora application was not closed properly last time.\nThis can happen when you unplug the "
               "device without first closing the application.\nPlease close the application before unplugging "
               "your device, otherwise you risk data loss or corruption."),
            QMessageBox::Ok, QMessageBox::NoButton);
    }
    // A launch folder left by a proper close holds copies that could not be written back then: try again, and
    // say again where they are when that fails once more.
    if (!closedProperly || util::EntryKindOf(application->GetLaunchBinPath()) != util::EntryKind::Missing) {
        application->ScanModifiedOpenedFiles(this);
        TellWrittenBackAtStart(this, application->GetLaunchedFiles());
    }
}

void MainWindow::PreparePanels()
{
    const bool bothShown = m_pViewMyComputerPanelAction->isChecked();
    if (!bothShown)
        m_pViewMyComputerPanelAction->setChecked(true);

    m_pPanelManager->ToggleActivePanel();

    // The active panel builds every view once and ends in the detailed view.
    for (int pass = 0; pass < 2; ++pass) {
        m_pShowTreeViewAction->setChecked(true);
        Refresh();
        m_pShowListViewAction->setChecked(true);
        Refresh();
        m_pShowDetailedViewAction->setChecked(true);
        Refresh();
        m_pShowTreeViewAction->setChecked(true);
        Refresh();
        m_pShowDetailedViewAction->setChecked(true);
    }

    m_pViewMyComputerPanelAction->setChecked(false);
    m_pViewMyComputerPanelAction->setChecked(true);

    if (m_pPanelManager->GetActivePanel() != m_pPanelManager->GetFileSystemPanel())
        m_pPanelManager->ToggleActivePanel();
    m_pPanelManager->GetFileSystemPanel()->GoToHomeDirectory();

    if (!bothShown)
        m_pViewMyComputerPanelAction->setChecked(false);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    Application* application = Application::Instance();
    if (application)
        application->ScanModifiedOpenedFiles(this);

    // A save waits for its lock file without end: one whose place the stick keeps taken is not tried at all.
    const bool canSave = !application || application->PrepareSettingsFile();
    if (!canSave || !SaveSettings())
        MessageBox::ShowCritical(this, Translate(QT_TRANSLATE_NOOP("MainPrj", "Error")),
                                 tr("Failed to save main window settings"), QMessageBox::Ok, QMessageBox::NoButton);

    QApplication::clipboard()->clear(QClipboard::Clipboard);
    RemoveTemporaryFolders();
    if (application)
        application->WriteClosedProperly(true, true);

    QMainWindow::closeEvent(event);
    event->accept();
    QApplication::closeAllWindows();
    // closeAllWindows passes over windows that are never drawn, the hidden main widget among them; the event
    // loop ends only when that one closes too.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != this && widget->isVisible())
            widget->close();
}

bool MainWindow::RemoveTemporaryFolders()
{
    Application* application = Application::Instance();
    if (!application)
        return false;
    // Every folder is tried, whatever happened to the one before.
    bool removed = application->RemoveResourceFiles();
    // The copies that the scan could not write back stay with the launch folder, as its box told the user.
    if (application->GetLaunchedFiles().KeptCopies().empty())
        removed = RemoveFolder(application->GetLaunchBinPath()) && removed;
    removed = RemoveFolder(application->GetVariable(QString::fromLatin1(kHostTempPath))) && removed;
    removed = RemoveFolder(application->GetVariable(QString::fromLatin1(kHostProductPath))) && removed;
    return removed;
}

// ---- Language

void MainWindow::OnAboutToShowLanguageMenu()
{
    if (!m_pLanguageMenu->isEmpty())
        return;
    BuildLanguageMenu();
    connect(m_pLanguageGroup, &QActionGroup::triggered, this, &MainWindow::ChangeLanguage);
}

void MainWindow::BuildLanguageMenu()
{
    m_pLanguageGroup = new QActionGroup(m_pLanguageMenu);
    m_pLanguageGroup->setExclusive(true);
    const QString current = Application::GetLanguageName(Application::Instance()->GetLocale());
    for (const QString& name : Application::GetAvailableLanguageNames()) {
        QAction* action = m_pLanguageGroup->addAction(name);
        action->setCheckable(true);
        action->setChecked(name == current);
        m_pLanguageMenu->addAction(action);
    }
}

void MainWindow::ChangeLanguage(QAction* action)
{
    if (!action)
        return;
    Application::Instance()->SetLocale(Application::GetLocaleByLanguageName(action->text()));
}

// ---- Help and options

void MainWindow::About()
{
    QMessageBox::about(this, tr("About %1").arg(QCoreApplication::applicationName()),
                       Translate(QT_TRANSLATE_NOOP("MainPrj", "Vaultora Version")) + QLatin1Char(' ')
                           + Application::Version() + QStringLiteral("\n\n") + QStringLiteral(VORA_COPYRIGHT_LINE));
}

void MainWindow::AboutQt()
{
    QMessageBox::aboutQt(this, tr("About Qt"));
}

void MainWindow::UserManual()
{
    Application* application = Application::Instance();
    if (!application)
        return;
    application->ShowUserManual(this);
}

namespace {

void OpenWebPage(QWidget* parent, const QString& address, const QString& failureText)
{
    const QUrl page(address, QUrl::TolerantMode);
    DesktopOpener::Open(page, parent, [parent, page, text = failureText.arg(address)](DesktopOpener::Outcome outcome) {
        if (outcome == DesktopOpener::Outcome::Opened)
            return;
        MessageBox::ShowCritical(parent, Translate(QT_TRANSLATE_NOOP("MainPrj", "Error")),
                                 DesktopOpener::FailureText(outcome, text, page), QMessageBox::Ok,
                                 QMessageBox::NoButton);
    });
}

} // namespace

void MainWindow::OnlineSupport()
{
    OpenWebPage(this, QStringLiteral(VORA_SUPPORT_URL), tr("Failed to open URL %1 in default web browser"));
}

void MainWindow::OpenCompanyHomepage()
{
    OpenWebPage(this, QStringLiteral(VORA_HOMEPAGE_URL), tr("Failed to open URL %1 in default web browser"));
}

void MainWindow::LicenseAgreement()
{
    // The licence was accepted at the first start; reading it again decides nothing, so Decline, Escape and the
    // close box only close the viewer.
    EulaDialog dialog(this);
    dialog.exec();
}

void MainWindow::Preferences()
{
    SettingsDialog dialog(this);
    dialog.exec();
}

void MainWindow::ChangePassword()
{
    ChangePasswordDialog dialog(this);
    dialog.exec();
}

} // namespace vora::vaultora

#include "app/Application.h"
#include "app/HiddenWidget.h"
#include "app/MessageBox.h"
#include "app/Translate.h"
#include "dialogs/LoginDialog.h"
#include "dialogs/SetupWizard.h"
#include "mainwindow/MainWindow.h"
#include "util/HostEnvironment.h"
#include "util/WideString.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QSplashScreen>

#include <exception>
#include <memory>

using vora::vaultora::Application;

namespace {

void ShowExceptionBox(const QString& text)
{
    vora::vaultora::MessageBox::ShowCritical(nullptr,
                                             QCoreApplication::applicationName() + QLatin1Char(' ')
                                                 + vora::vaultora::Translate(QT_TRANSLATE_NOOP("MainPrj", "Error")),
                                             text, QMessageBox::Ok, QMessageBox::NoButton);
}

// The chain of windows from the splash screen to the event loop's end; returns the loop's result.
int RunWindows(Application& application, vora::vaultora::HiddenWidget& hidden, QSplashScreen& splash)
{
    splash.show();
    QCoreApplication::processEvents();
    splash.clearMessage();

    vora::vaultora::SetupWizard wizard(&splash);
    vora::vaultora::LoginDialog login(&splash);
    vora::vaultora::MainWindow mainWindow(&splash);

    if (application.GetFirstRun()) {
        splash.showMessage(vora::vaultora::Translate(QT_TRANSLATE_NOOP("MainPrj", "Initializing Wizard...")),
                           Qt::AlignCenter, Qt::black);
        QObject::connect(&wizard, &QDialog::accepted, &login, &vora::vaultora::LoginDialog::ShowFirstTime);
        QObject::connect(&wizard, &QDialog::rejected, &hidden, &QWidget::close);
    }
    QObject::connect(&login, &QDialog::accepted, &mainWindow, &vora::vaultora::MainWindow::ShowFirstTime);
    QObject::connect(&login, &QDialog::rejected, &hidden, &QWidget::close);

    if (application.GetFirstRun())
        wizard.ShowFirstTime();
    else
        login.ShowFirstTime();

    // Unplugged before the loop ran: the warning has been shown, end as the loop would have.
    if (application.IsDeviceRemoved())
        return 0;
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    // Narrow paths are UTF-8 on this system; the default C++ locale would refuse every non-ASCII name.
    vora::util::InstallUtf8GlobalLocale();
    QCoreApplication::setApplicationName(QStringLiteral("Vaultora"));
    QCoreApplication::setApplicationVersion(Application::Version().replace(QLatin1Char('.'), QLatin1Char(',')));
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrane Ltd."));
    QCoreApplication::setOrganizationDomain(QStringLiteral(VORA_ORGANIZATION_DOMAIN));

    std::unique_ptr<Application> application;
    try {
        application = std::make_unique<Application>(argc, argv);
    } catch (...) {
        // The constructor has shown its own message where it has one.
        return 1;
    }
    // Started through the stick's launcher: children such as the desktop opener get the host's own environment.
    vora::util::RestoreHostEnvironment();

    int exitCode = 1;
    try {
        vora::vaultora::HiddenWidget hidden;
        hidden.show();

        const QPixmap splashImage(QStringLiteral(":/Images/SplashScreen.png"));
        QSplashScreen splash(splashImage, Qt::WindowFlags());

        if (!application->Initialize(&splash)) {
            splash.close();
            hidden.close();
            exitCode = application->GetExitCode();
            QCoreApplication::quit();
        } else {
            exitCode = RunWindows(*application, hidden, splash);
        }
    } catch (const std::exception& e) {
        ShowExceptionBox(QString::fromLocal8Bit(e.what()));
        exitCode = 1;
    } catch (...) {
        ShowExceptionBox(QCoreApplication::translate("main", "Caught unknown exception"));
        exitCode = 1;
    }
    application.reset();
    return exitCode;
}

// Starts a program with only the environment it is given and waits until a window of that title shows, read
// through the accessibility bus as the end-to-end tests read it. Exit code 0 when it showed, 1 otherwise.
//
//   BundleWindowProbe [--detached] TITLE [NAME=VALUE | NAME]... -- PROGRAM [ARGUMENTS]
// NAME=VALUE sets a variable of the program's environment; a bare NAME passes the probe's own value on. With
// --detached the program only starts the one that shows the window (a desktop's launcher) and may end at once; the
// process that owns the window is ended once it has shown.

#include "AtSpi.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>
#include <cstdio>

namespace {

const QString kApplicationName = QStringLiteral("Vaultora");
constexpr int kTimeoutMs = 60000;

int Usage()
{
    std::fprintf(stderr, "usage: BundleWindowProbe [--detached] TITLE [NAME=VALUE | NAME]... -- PROGRAM [ARGUMENTS]\n");
    return 2;
}

// Ends the process that owns a bus name of the accessibility bus; false when it cannot be told.
bool EndOwner(const QString& service)
{
    QDBusInterface launcher(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                            QStringLiteral("org.a11y.Bus"), QDBusConnection::sessionBus());
    const QDBusReply<QString> address = launcher.call(QStringLiteral("GetAddress"));
    if (!address.isValid())
        return false;
    QDBusConnection bus = QDBusConnection::connectToBus(address.value(), QStringLiteral("probe-owner"));
    const QDBusReply<uint> pid = bus.interface()->servicePid(service);
    if (!pid.isValid() || pid.value() == 0)
        return false;
    return ::kill(static_cast<pid_t>(pid.value()), SIGTERM) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool detached = !arguments.isEmpty() && arguments.first() == QStringLiteral("--detached");
    if (detached)
        arguments.removeFirst();
    const qsizetype separator = arguments.indexOf(QStringLiteral("--"));
    if (arguments.size() < 3 || separator < 1 || separator + 1 >= arguments.size())
        return Usage();

    const QString title = arguments.first();
    const QProcessEnvironment own = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment environment;
    for (const QString& setting : arguments.mid(1, separator - 1)) {
        const qsizetype eq = setting.indexOf(QLatin1Char('='));
        if (eq > 0)
            environment.insert(setting.left(eq), setting.mid(eq + 1));
        else if (own.contains(setting))
            environment.insert(setting, own.value(setting));
    }
    const QString program = arguments.at(separator + 1);
    const QStringList programArguments = arguments.mid(separator + 2);

    AtSpi atspi;
    if (!atspi.IsConnected()) {
        std::fprintf(stderr, "no accessibility bus: %s\n", qPrintable(atspi.Error()));
        return 1;
    }

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, programArguments);
    if (!process.waitForStarted()) {
        std::fprintf(stderr, "cannot start %s: %s\n", qPrintable(program), qPrintable(process.errorString()));
        return 1;
    }

    bool shown = false;
    QString owner;
    QElapsedTimer clock;
    clock.start();
    while (!shown && clock.elapsed() < kTimeoutMs && (detached || process.state() != QProcess::NotRunning)) {
        for (const AtSpi::Node& window : atspi.Windows(kApplicationName)) {
            if (window.name == title && window.showing) {
                std::printf("%s\n", qPrintable(window.Dump()));
                shown = true;
                owner = window.service;
            }
        }
        if (!shown && !process.waitForFinished(250) && process.state() == QProcess::NotRunning)
            QThread::msleep(250);
    }

    if (detached) {
        if (!shown)
            std::fprintf(stderr, "no window \"%s\" within %d s\n", qPrintable(title), kTimeoutMs / 1000);
        else if (!EndOwner(owner))
            std::fprintf(stderr, "cannot end the process that showed \"%s\"\n", qPrintable(title));
        if (!process.waitForFinished(5000))
            process.kill();
    } else if (process.state() == QProcess::NotRunning) {
        if (!shown)
            std::fprintf(stderr, "the program ended (exit code %d) before \"%s\" showed\n", process.exitCode(),
                         qPrintable(title));
    } else {
        if (!shown)
            std::fprintf(stderr, "no window \"%s\" within %d s\n", qPrintable(title), kTimeoutMs / 1000);
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished();
        }
    }
    return shown ? 0 : 1;
}

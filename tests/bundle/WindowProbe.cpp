// Starts a program with only the environment it is given and waits until a window of that title shows, read
// through the accessibility bus as the end-to-end tests read it. Exit code 0 when it showed, 1 otherwise.
//
//   BundleWindowProbe TITLE [NAME=VALUE | NAME]... -- PROGRAM [ARGUMENTS]
// NAME=VALUE sets a variable of the program's environment; a bare NAME passes the probe's own value on.

#include "AtSpi.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>

namespace {

const QString kApplicationName = QStringLiteral("Vaultora");
constexpr int kTimeoutMs = 30000;

int Usage()
{
    std::fprintf(stderr, "usage: BundleWindowProbe TITLE [NAME=VALUE | NAME]... -- PROGRAM [ARGUMENTS]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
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
    QElapsedTimer clock;
    clock.start();
    while (!shown && clock.elapsed() < kTimeoutMs && process.state() != QProcess::NotRunning) {
        for (const AtSpi::Node& window : atspi.Windows(kApplicationName)) {
            if (window.name == title && window.showing) {
                std::printf("%s\n", qPrintable(window.Dump()));
                shown = true;
            }
        }
        if (!shown)
            process.waitForFinished(250);
    }

    if (process.state() == QProcess::NotRunning) {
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

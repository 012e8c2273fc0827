// Stands in for the program on the stick: prints the platform Qt was started with, then gives the host's
// environment back as the program does and starts `env`, whose output shows what a program started from Vaultora
// (the desktop's file opener) gets.

#include "util/HostEnvironment.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    std::printf("started with QT_QPA_PLATFORM=%s\n", qgetenv("QT_QPA_PLATFORM").constData());
    vora::util::RestoreHostEnvironment();
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QStringLiteral("env"), QStringList());
    if (!child.waitForFinished(30000))
        return 1;
    return child.exitCode();
}

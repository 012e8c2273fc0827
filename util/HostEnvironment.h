#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>

namespace vora::util {

// The stick's launcher changes a few variables for the bundled Qt (the platform, library and plugin paths) and
// keeps the host's values: VORA_HOST_ENV names the variables, VORA_HOST_<NAME> holds each one the host had set.
// Called once Qt has started, this puts the host's values back, so that the programs this one starts (the desktop's
// file opener) run with the host's own environment and not with the bundle's Qt or libraries. Qt keeps the plugin
// paths it has read; the loader keeps the library path it started with.
inline void RestoreHostEnvironment()
{
    const QByteArray names = qgetenv("VORA_HOST_ENV");
    if (names.isEmpty())
        return;
    (void)QCoreApplication::libraryPaths();
    for (const QByteArray& name : names.split(' ')) {
        if (name.isEmpty())
            continue;
        const QByteArray saved = "VORA_HOST_" + name;
        if (qEnvironmentVariableIsSet(saved.constData())) {
            qputenv(name.constData(), qgetenv(saved.constData()));
            qunsetenv(saved.constData());
        } else {
            qunsetenv(name.constData());
        }
    }
    qunsetenv("VORA_HOST_ENV");
}

} // namespace vora::util

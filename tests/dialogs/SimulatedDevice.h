#pragma once

#include <QString>
#include <QTemporaryDir>

// A USB stick for in-process tests: a folder as its mount point, a mount table naming it and a sysfs tree whose
// block device has a USB ancestor. The constructor points the application's device layer at them through the
// environment, so it must run before the Application object is made.
class SimulatedDevice
{
public:
    SimulatedDevice();

    bool IsValid() const { return m_valid; }
    QString Root() const { return m_root; }
    QString LaunchArgument() const { return QStringLiteral("-l=") + m_root; }
    QString StoreFolder() const { return m_root + QStringLiteral("/.Encrypted Data"); }
    QString SecurityFile() const { return StoreFolder() + QStringLiteral("/secparams.enc"); }
    QString SettingsFile() const { return m_root + QStringLiteral("/.Vaultora Settings/Settings.ini"); }

private:
    QTemporaryDir m_dir;
    QString m_root;
    bool m_valid = false;
};

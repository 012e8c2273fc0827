#pragma once

#include "util/UniqueFd.h"

#include <QEvent>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class QSocketNotifier;
class QFileSystemWatcher;

namespace vora::vaultora {

// Posted to the application when the volume of its device was unmounted.
class DeviceRemovedEvent : public QEvent
{
public:
    // One trailing '/' is removed from a path longer than one character.
    explicit DeviceRemovedEvent(const QString& devicePath);

    static QEvent::Type EventType();
    QString DevicePath() const { return m_devicePath; }

private:
    QString m_devicePath;
};

// The counterpart for a mounted volume; nothing posts it.
class DeviceAddedEvent : public QEvent
{
public:
    explicit DeviceAddedEvent(const QString& devicePath);

    static QEvent::Type EventType();
    QString DevicePath() const { return m_devicePath; }

private:
    QString m_devicePath;
};

// Watches the mount table for the disappearance of one mount: the mount point together with the volume's device
// number. The kernel's /proc/self/mountinfo signals every change with POLLPRI; another table file (a simulated
// device) is watched for changes on disk and read in /proc/mounts format. When the mount is gone the watcher
// posts one DeviceRemovedEvent with the mount point to the receiver and stops.
class MountTableWatcher : public QObject
{
    Q_OBJECT

public:
    static QString KernelMountTable() { return QStringLiteral("/proc/self/mountinfo"); }

    MountTableWatcher(const QString& mountPoint, std::uint64_t volumeId, const QString& tableFile, QObject* receiver,
                      QObject* parent = nullptr);
    ~MountTableWatcher() override;

    // False when the table cannot be opened or watched.
    bool Start();
    bool IsWatching() const { return m_watching; }

    // Whether the table text lists the mount. mountinfo lines carry the device number; /proc/mounts lines do
    // not, so there the mount point's current device number must match.
    static bool IsMounted(const QByteArray& table, const QString& mountPoint, std::uint64_t volumeId);

Q_SIGNALS:
    void DeviceRemoved(const QString& mountPoint);

private:
    void Check();
    QByteArray ReadTable();

    QString m_mountPoint;
    std::uint64_t m_volumeId;
    QString m_tableFile;
    QObject* m_receiver;
    util::UniqueFd m_fd;
    // Goes before the descriptor it watches (members go in reverse order).
    std::unique_ptr<QSocketNotifier> m_notifier;
    // A child of the watcher, which lets it go while it may still be delivering a signal.
    QFileSystemWatcher* m_fileWatcher = nullptr;
    bool m_watching = false;
};

} // namespace vora::vaultora

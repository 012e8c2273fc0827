#pragma once

#include "util/Platform.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace vora::util {

// The removable USB device that holds the program and its store. The volume identifier is the device number
// (st_dev) of the mount point, the one the volume-unmounted notification compares against; the names are the
// USB properties of the first sysfs ancestor of the block device that reports all five of them. The block device
// is the one the mount table names (/dev/sdb1 -> /sys/class/block/sdb1), so that FUSE mounts, whose device
// numbers are anonymous, are found too; a table entry that names no block device falls back to the mount
// point's own numbers (/sys/dev/block/MAJ:MIN).
class UsbDevice
{
public:
    using VolumeId = std::uint64_t;

    UsbDevice() = default;
    // Throws std::runtime_error when the mount point cannot be described.
    explicit UsbDevice(const QString& mountPoint);

    // sysfsRoot and mountTable let tests describe a device from a fixture tree.
    bool Setup(const QString& mountPoint, const QString& sysfsRoot = QStringLiteral("/sys"),
               const QString& mountTable = QString::fromLatin1(kDefaultMountTable));

    QString MountPoint() const { return m_mountPoint; }
    VolumeId VolumeRefNum() const { return m_volumeRefNum; }
    QString VendorName() const { return m_vendorName; }
    QString ProductName() const { return m_productName; }

    // Mount points of the mounted volumes that report storage.
    static QStringList ListMountPoints();

private:
    QString m_mountPoint;
    QString m_vendorName;
    QString m_productName;
    VolumeId m_volumeRefNum = 0;
};

} // namespace vora::util

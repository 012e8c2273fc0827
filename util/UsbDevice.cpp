#include "util/UsbDevice.h"

#include "util/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mntent.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

namespace vora::util {

namespace {

// sysfs attribute values end in a newline; a value that is not ASCII, or longer than the 1023 characters the
// device description allows, counts as missing.
bool ReadAsciiAttribute(const QString& dir, const char* name, QString* value)
{
    QFile file(dir + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.read(1025);
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.size() > 1023)
        return false;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) > 0x7F || c == '\0')
            return false;
    }
    *value = QString::fromLatin1(bytes);
    return true;
}

// idVendor and idProduct are four hexadecimal digits.
bool ReadHexAttribute(const QString& dir, const char* name, qint32* value)
{
    QString text;
    if (!ReadAsciiAttribute(dir, name, &text))
        return false;
    bool ok = false;
    const qint32 v = text.trimmed().toInt(&ok, 16);
    if (ok)
        *value = v;
    return ok;
}

struct UsbProperties
{
    qint32 vendorId = 0;
    qint32 productId = 0;
    QString serial;
    QString product;
    QString manufacturer;
};

bool ReadUsbProperties(const QString& dir, UsbProperties* props)
{
    return ReadHexAttribute(dir, "idVendor", &props->vendorId) && ReadHexAttribute(dir, "idProduct", &props->productId)
        && ReadAsciiAttribute(dir, "serial", &props->serial) && ReadAsciiAttribute(dir, "product", &props->product)
        && ReadAsciiAttribute(dir, "manufacturer", &props->manufacturer);
}

// The kernel's name of the block device that a mount table entry names ("/dev/sdb1" gives "sdb1", a link such as
// /dev/disk/by-label/STICK the name it leads to); empty for anything else (a FUSE file system's own name, a
// network share). FUSE lets the mounting user choose that text, so only one plain name below /dev counts.
QString BlockDeviceName(const QString& device)
{
    QString path = device;
    const QFileInfo info(device);
    if (info.isSymLink() && device.startsWith(QLatin1String("/dev/")))
        path = info.canonicalFilePath();
    const QLatin1String dev("/dev/");
    if (!path.startsWith(dev))
        return QString();
    const QString name = path.mid(dev.size());
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}

// Walks up from a device directory to the first one that reports the five USB properties, staying below root.
bool FindUsbAncestor(QString dir, const QString& root, UsbProperties* props)
{
    if (root.isEmpty())
        return false;
    while (!dir.isEmpty() && dir != root && dir.startsWith(root + QLatin1Char('/'))) {
        if (ReadUsbProperties(dir, props))
            return true;
        const int slash = dir.lastIndexOf(QLatin1Char('/'));
        dir = slash > 0 ? dir.left(slash) : QString();
    }
    return false;
}

} // namespace

UsbDevice::UsbDevice(const QString& mountPoint)
{
    if (!Setup(mountPoint))
        throw std::runtime_error(std::string("Failed to setup UsbDevice; mount point: ")
                                 + mountPoint.toLocal8Bit().toStdString());
}

bool UsbDevice::Setup(const QString& mountPoint, const QString& sysfsRoot, const QString& mountTable)
{
    struct stat st
    {
    };
    const QByteArray native = QFile::encodeName(mountPoint);
    if (native.isEmpty() || ::stat(native.constData(), &st) != 0)
        return false;
    m_volumeRefNum = static_cast<VolumeId>(st.st_dev);

    // Both lead to the block device (or partition) in the device tree; its ancestors lead through the SCSI host
    // and the USB interface up to the USB device.
    QStringList candidates;
    const QString name = BlockDeviceName(GetMountDevice(mountPoint, false, mountTable));
    if (!name.isEmpty())
        candidates << QStringLiteral("%1/class/block/%2").arg(sysfsRoot, name);
    candidates << QStringLiteral("%1/dev/block/%2:%3").arg(sysfsRoot).arg(major(st.st_dev)).arg(minor(st.st_dev));

    const QString root = QFileInfo(sysfsRoot).canonicalFilePath();
    for (const QString& candidate : candidates) {
        UsbProperties props;
        if (!FindUsbAncestor(QFileInfo(candidate).canonicalFilePath(), root, &props))
            continue;
        m_mountPoint = mountPoint;
        m_vendorName = props.manufacturer;
        m_productName = props.product;
        const QString prefix = m_vendorName + QLatin1Char(' ');
        if (m_productName.startsWith(prefix, Qt::CaseSensitive))
            m_productName.remove(0, prefix.size());
        return true;
    }
    return false;
}

QStringList UsbDevice::ListMountPoints()
{
    QStringList result;
    FILE* table = ::setmntent("/proc/self/mounts", "r");
    if (!table)
        return result;
    struct mntent entry
    {
    };
    char buffer[4096];
    while (::getmntent_r(table, &entry, buffer, sizeof buffer)) {
        struct statfs fs
        {
        };
        if (::statfs(entry.mnt_fsname, &fs) != 0 || ::statfs(entry.mnt_dir, &fs) != 0 || fs.f_blocks == 0)
            continue;
        QString mountPoint = QFile::decodeName(entry.mnt_dir);
        if (mountPoint.size() > 1 && mountPoint.endsWith(QLatin1Char('/')))
            mountPoint.chop(1);
        result.append(mountPoint);
    }
    ::endmntent(table);
    return result;
}

} // namespace vora::util

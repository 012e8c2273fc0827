#include "util/UsbDevice.h"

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

} // namespace

UsbDevice::UsbDevice(const QString& mountPoint)
{
    if (!Setup(mountPoint))
        throw std::runtime_error(std::string("Failed to setup UsbDevice; mount point: ")
                                 + mountPoint.toLocal8Bit().toStdString());
}

bool UsbDevice::Setup(const QString& mountPoint, const QString& sysfsRoot)
{
    struct stat st
    {
    };
    const QByteArray native = QFile::encodeName(mountPoint);
    if (native.isEmpty() || ::stat(native.constData(), &st) != 0)
        return false;
    m_volumeRefNum = static_cast<VolumeId>(st.st_dev);

    // /sys/dev/block/MAJ:MIN links to the block device (or partition) in the device tree; its ancestors lead
    // through the SCSI host and the USB interface up to the USB device.
    const QString link
        = QStringLiteral("%1/dev/block/%2:%3").arg(sysfsRoot).arg(major(st.st_dev)).arg(minor(st.st_dev));
    QString dir = QFileInfo(link).canonicalFilePath();
    if (dir.isEmpty())
        return false;
    const QString root = QFileInfo(sysfsRoot).canonicalFilePath();
    while (!dir.isEmpty() && dir != root && dir != QLatin1String("/")) {
        UsbProperties props;
        if (ReadUsbProperties(dir, &props)) {
            m_mountPoint = mountPoint;
            m_vendorName = props.manufacturer;
            m_productName = props.product;
            const QString prefix = m_vendorName + QLatin1Char(' ');
            if (m_productName.startsWith(prefix, Qt::CaseSensitive))
                m_productName.remove(0, prefix.size());
            return true;
        }
        const int slash = dir.lastIndexOf(QLatin1Char('/'));
        dir = slash > 0 ? dir.left(slash) : QString();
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

/*
 * Builds, in a temporary directory, what the application's device layer reads to take its launch
 * folder for a USB stick: a folder, a mount table listing it and a sysfs tree. It then points the
 * application at them through two environment variables. Any failed step returns early, which
 * leaves IsValid false and the environment unset.
 */
#include "SimulatedDevice.h"

#include "app/Application.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

bool WriteFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size();
}

} // namespace

SimulatedDevice::SimulatedDevice()
{
    if (!m_dir.isValid())
        return;
    // Canonical, so symbolic links in the temporary path cannot make the root written into the
    // mount table differ from the folder's real path.
    const QString base = QDir(m_dir.path()).canonicalPath();
    m_root = base + QStringLiteral("/stick");
    if (!QDir().mkpath(m_root))
        return;

    struct stat st
    {
    };
    // stat gives the device number of the filesystem holding the root. The sysfs link below is
    // named by its major:minor pair, so a lookup from the root's device reaches the fake block
    // device and its USB ancestors.
    if (::stat(QFile::encodeName(m_root).constData(), &st) != 0)
        return;

    // The USB device with its interface, SCSI host and the block device below it, as the kernel lays them out.
    const QString sys = base + QStringLiteral("/sys");
    const QString usb = sys + QStringLiteral("/devices/pci0000:00/0000:00:14.0/usb1/1-1");
    const QString block = usb + QStringLiteral("/1-1:1.0/host6/target6:0:0/6:0:0:0/block/sdz");
    const QString link = sys + QStringLiteral("/dev/block/%1:%2").arg(major(st.st_dev)).arg(minor(st.st_dev));
    if (!QDir().mkpath(block) || !QDir().mkpath(sys + QStringLiteral("/dev/block")) || !QFile::link(block, link))
        return;
    if (!WriteFile(usb + QStringLiteral("/idVendor"), "0951\n")
        || !WriteFile(usb + QStringLiteral("/idProduct"), "1666\n")
        || !WriteFile(usb + QStringLiteral("/serial"), "0019E06B9C00F0A0E0000123\n")
        || !WriteFile(usb + QStringLiteral("/product"), "Test Stick\n")
        || !WriteFile(usb + QStringLiteral("/manufacturer"), "Test Maker\n"))
        return;

    const QString mounts = base + QStringLiteral("/mounts");
    const QByteArray line = "/dev/sdz " + QFile::encodeName(m_root) + " vfat rw,nosuid,nodev 0 0\n";
    if (!WriteFile(mounts, "/dev/root / ext4 rw 0 0\n" + line))
        return;

    // Set last, only after every file exists.
    qputenv(vora::vaultora::Application::kMountTableVariable, QFile::encodeName(mounts));
    qputenv(vora::vaultora::Application::kSysfsRootVariable, QFile::encodeName(sys));
    m_valid = true;
}

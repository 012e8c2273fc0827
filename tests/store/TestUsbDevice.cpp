/*
 * Checks UsbDevice against fixture sysfs trees built in temporary folders. BuildSysfs links
 * dev/block/MAJ:MIN, named from the mount point's own device number, to a deep block path whose
 * USB ancestor holds the identity files. Each case then calls Setup with that tree as its sysfs
 * root. The data-driven cases vary the product, manufacturer and serial files and compare the
 * names Setup reports. Other cases give a mount table whose source names the device, drive the
 * failure paths and the throwing constructor, and list real mounts; describe and tableDevice also
 * check that VolumeRefNum equals the mount point's st_dev.
 */
#include "util/UsbDevice.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using vora::util::UsbDevice;

namespace {

// The identity files of the fixture's USB device, each ending in a newline as sysfs values do; a
// null QByteArray leaves that file out altogether.
struct Attributes
{
    QByteArray idVendor = "0781\n";
    QByteArray idProduct = "5583\n";
    QByteArray serial = "4C530001230817118090\n";
    QByteArray product = "Acme Stick Ultra\n";
    QByteArray manufacturer = "Acme\n";
};

void WriteAttribute(const QString& dir, const char* name, const QByteArray& value)
{
    // Only a null array is skipped: QByteArray() is null, so the "no serial" row writes no serial
    // file, while QByteArray("") would still write an empty one.
    if (value.isNull())
        return;
    QFile file(dir + QLatin1Char('/') + QLatin1String(name));
    // A failed QVERIFY here returns from this helper only; the test records the failure and goes
    // on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(value);
}

} // namespace

// A fixture sysfs tree: dev/block/MAJ:MIN of the mount point's device links into a device path whose USB device
// carries the properties; the interface and the SCSI levels below it carry none (or only some) of them.
class TestUsbDevice : public QObject
{
    Q_OBJECT

    QString BuildSysfs(const QString& root, const QString& mountPoint, const Attributes& attrs)
    {
        struct stat st
        {
        };
        // Without the mount point's device number no link can be named, so the empty result makes
        // the caller's QVERIFY fail.
        if (::stat(QFile::encodeName(mountPoint).constData(), &st) != 0)
            return QString();
        const QString usb = root + QStringLiteral("/devices/pci0000:00/0000:00:14.0/usb2/2-1");
        // The block path lies below the USB device path, so walking up from sdb1 passes the SCSI
        // levels and the 2-1:1.0 interface before reaching 2-1.
        const QString block = usb + QStringLiteral("/2-1:1.0/host6/target6:0:0/6:0:0:0/block/sdb/sdb1");
        QDir().mkpath(block);
        QDir().mkpath(root + QStringLiteral("/dev/block"));
        // The interface level reports a vendor id only: it must not qualify.
        WriteAttribute(usb + QStringLiteral("/2-1:1.0"), "idVendor", "dead\n");
        WriteAttribute(usb, "idVendor", attrs.idVendor);
        WriteAttribute(usb, "idProduct", attrs.idProduct);
        WriteAttribute(usb, "serial", attrs.serial);
        WriteAttribute(usb, "product", attrs.product);
        WriteAttribute(usb, "manufacturer", attrs.manufacturer);
        // The link is named after the mount point's device, e.g. a device 8:17 gives
        // dev/block/8:17, so Setup can find it from a stat of the mount point alone.
        const QString link = root + QStringLiteral("/dev/block/%1:%2").arg(major(st.st_dev)).arg(minor(st.st_dev));
        QFile::link(block, link);
        return link;
    }

private slots:
    // Rows: the manufacturer followed by a space is removed from the front of the product only in
    // the same case, and a missing serial or a non-ASCII product makes Setup fail.
    void describe_data()
    {
        QTest::addColumn<QByteArray>("product");
        QTest::addColumn<QByteArray>("manufacturer");
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("expectedProduct");

        QTest::newRow("vendor prefix removed")
            << QByteArray("Acme Stick Ultra\n") << QByteArray("Acme\n") << QByteArray("123\n") << true << "Stick Ultra";
        QTest::newRow("other product kept")
            << QByteArray("Stick Ultra\n") << QByteArray("Acme\n") << QByteArray("123\n") << true << "Stick Ultra";
        QTest::newRow("prefix in other case kept")
            << QByteArray("ACME Stick\n") << QByteArray("Acme\n") << QByteArray("123\n") << true << "ACME Stick";
        QTest::newRow("prefix without space kept")
            << QByteArray("AcmeStick\n") << QByteArray("Acme\n") << QByteArray("123\n") << true << "AcmeStick";
        QTest::newRow("no serial") << QByteArray("Acme Stick\n") << QByteArray("Acme\n") << QByteArray() << false
                                   << QString();
        // The literal is split so the 'c' after the last hex escape is not read as another hex
        // digit of that escape.
        QTest::newRow("non-ASCII product") << QByteArray("Acme St\xc3\xbc"
                                                         "ck\n")
                                           << QByteArray("Acme\n") << QByteArray("123\n") << false << QString();
    }

    void describe()
    {
        QFETCH(QByteArray, product);
        QFETCH(QByteArray, manufacturer);
        QFETCH(QByteArray, serial);
        QFETCH(bool, ok);
        QFETCH(QString, expectedProduct);

        QTemporaryDir sysfs, mount;
        Attributes attrs;
        attrs.product = product;
        attrs.manufacturer = manufacturer;
        attrs.serial = serial;
        // The mount folder is a plain directory; its device number is that of the file system
        // holding the temporary folders, and the tree is keyed by it.
        QVERIFY(!BuildSysfs(sysfs.path(), mount.path(), attrs).isEmpty());

        UsbDevice device;
        QCOMPARE(device.Setup(mount.path(), sysfs.path()), ok);
        struct stat st
        {
        };
        QCOMPARE(::stat(QFile::encodeName(mount.path()).constData(), &st), 0);
        // Checked even when Setup fails: the volume number comes from the mount point itself, not
        // from the sysfs lookup.
        QCOMPARE(device.VolumeRefNum(), static_cast<UsbDevice::VolumeId>(st.st_dev));
        if (ok) {
            QCOMPARE(device.MountPoint(), mount.path());
            // The vendor name is the manufacturer file without its trailing newline.
            QCOMPARE(device.VendorName(), QString::fromLatin1(manufacturer).trimmed());
            QCOMPARE(device.ProductName(), expectedProduct);
        } else {
            QVERIFY(device.MountPoint().isEmpty());
        }
    }

    // A FUSE mount (ntfs-3g, exfat-fuse) has an anonymous device number that no block device answers to: the
    // device is the one the mount table names. The fixture tree has no dev/block entry at all.
    void tableDevice_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("ok");

        QTest::newRow("NTFS through FUSE") << QByteArray("/dev/sdb1") << QByteArray("fuseblk") << true;
        QTest::newRow("whole disk") << QByteArray("/dev/sdb") << QByteArray("exfat") << true;
        QTest::newRow("disk that is not on USB") << QByteArray("/dev/sda1") << QByteArray("fuseblk") << false;
        QTest::newRow("FUSE name of its own") << QByteArray("ntfs-3g") << QByteArray("fuseblk") << false;
        QTest::newRow("name leading out of /dev") << QByteArray("/dev/../sdb1") << QByteArray("fuseblk") << false;
        QTest::newRow("unknown block device") << QByteArray("/dev/sdq1") << QByteArray("vfat") << false;
    }

    void tableDevice()
    {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, type);
        QFETCH(bool, ok);

        QTemporaryDir dir;
        const QString mountPoint = dir.filePath(QStringLiteral("stick"));
        QVERIFY(QDir().mkpath(mountPoint));
        const QString table = dir.filePath(QStringLiteral("mounts"));
        // The table follows the mount-table line layout (source, mount point, type, options, two
        // numbers); a root entry comes first so the stick's line is not the only one.
        WriteAttribute(dir.path(), "mounts",
                       "/dev/sda2 / ext4 rw 0 0\n" + source + ' ' + QFile::encodeName(mountPoint) + ' ' + type
                           + " rw,nosuid,nodev 0 0\n");

        UsbDevice stick;
        // The shared fixture tree has no dev/block entry, so only the table's source can lead
        // Setup to the USB device.
        QCOMPARE(stick.Setup(mountPoint, QStringLiteral(VORA_TEST_DATA_DIR "/util/sysfs"), table), ok);
        if (ok) {
            QCOMPARE(stick.MountPoint(), mountPoint);
            QCOMPARE(stick.VendorName(), QStringLiteral("Acme"));
            QCOMPARE(stick.ProductName(), QStringLiteral("Stick Ultra"));
        }
        // The volume is still known by the mount point's own number, the one the removal notice carries.
        struct stat st
        {
        };
        QCOMPARE(::stat(QFile::encodeName(mountPoint).constData(), &st), 0);
        QCOMPARE(stick.VolumeRefNum(), static_cast<UsbDevice::VolumeId>(st.st_dev));
    }

    void failedSetupKeepsNames()
    {
        QTemporaryDir sysfs, mount;
        QVERIFY(!BuildSysfs(sysfs.path(), mount.path(), Attributes()).isEmpty());
        UsbDevice device;
        QVERIFY(device.Setup(mount.path(), sysfs.path()));
        QTemporaryDir emptySysfs;
        // The second Setup finds nothing under an empty sysfs root; the names from the first must
        // survive the failure.
        QVERIFY(!device.Setup(mount.path(), emptySysfs.path()));
        QCOMPARE(device.VendorName(), QStringLiteral("Acme"));
        QCOMPARE(device.ProductName(), QStringLiteral("Stick Ultra"));
    }

    void missingMountPoint()
    {
        QTemporaryDir sysfs;
        UsbDevice device;
        QVERIFY(!device.Setup(sysfs.path() + QStringLiteral("/no-such-volume"), sysfs.path()));
        // An empty path must fail as well as one that does not exist.
        QVERIFY(!device.Setup(QString(), sysfs.path()));
    }

    void throwingConstructor()
    {
        try {
            // The space in the path checks that the thrown message carries the mount point as
            // given.
            UsbDevice device(QStringLiteral("/no/such/mount point"));
            QFAIL("no exception");
        } catch (const std::runtime_error& e) {
            QCOMPARE(QString::fromLatin1(e.what()),
                     QStringLiteral("Failed to setup UsbDevice; mount point: /no/such/mount point"));
        }
    }

    void listMountPoints()
    {
        // A mount of the test's own whose source is an existing path, as a stick's device node is.
        QTemporaryDir dir;
        const QString point = dir.path() + QStringLiteral("/mount point");
        QVERIFY(QDir().mkpath(point));
        // A real mount is needed because ListMountPoints reads the system's own table; the source
        // is the parent folder, so a listing of sources would show up as a wrong entry.
        if (::mount(QFile::encodeName(dir.path()).constData(), QFile::encodeName(point).constData(), "tmpfs", 0,
                    "size=1m")
            != 0) {
            const QByteArray reason = "SKIPPED: mounting a tmpfs needs root (" + QByteArray(std::strerror(errno))
                + "), so the listing of a known mount is not checked";
            QSKIP(reason.constData());
        }
        // The guard runs on every way out, including a failed QVERIFY, and MNT_DETACH lets the
        // unmount go through even while the folder is busy.
        const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(point).constData(), MNT_DETACH); });
        const QStringList points = UsbDevice::ListMountPoints();
        // The point's name has a space, which the mount table escapes; the listing must give it
        // back as written.
        QVERIFY2(points.contains(point), qPrintable(points.join(QLatin1Char('|'))));
        QVERIFY(!points.contains(dir.path()));
        for (const QString& p : points)
            QVERIFY2(p == QLatin1String("/") || !p.endsWith(QLatin1Char('/')), qPrintable(p));
    }
};

QTEST_GUILESS_MAIN(TestUsbDevice)
#include "TestUsbDevice.moc"

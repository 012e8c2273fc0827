/*
 * Tests the removal event that reports a device path and the mount-table watcher that posts it.
 * The event's rows check how a path is normalised. IsMounted is fed both mountinfo lines and
 * mounts-format lines against a device number. Live watchers then observe either a temporary table
 * file or the kernel's own table, and post removal events to a Receiver whose collected paths each
 * test inspects. The real mount test needs mount rights and is skipped when the first tmpfs mount
 * fails.
 */
#include "app/DeviceEvents.h"
#include "support/SkipNoTmpfs.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using vora::vaultora::DeviceRemovedEvent;
using vora::vaultora::MountTableWatcher;

namespace {

// Counts the removal events posted to it and keeps their paths.
class Receiver : public QObject
{
public:
    // Paths in arrival order; the tests compare the whole list, so a duplicate event would show up
    // as an extra entry.
    QStringList paths;

protected:
    bool event(QEvent* e) override
    {
        // Only the removal type is consumed here; every other event goes to the base class so
        // normal QObject handling still works.
        if (e->type() == DeviceRemovedEvent::EventType()) {
            paths.append(static_cast<DeviceRemovedEvent*>(e)->DevicePath());
            return true;
        }
        return QObject::event(e);
    }
};

// Returns the st_dev of the file system holding the path, or 0 when stat fails.
std::uint64_t DeviceNumberOf(const QString& path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return static_cast<std::uint64_t>(st.st_dev);
}

// True only if the open succeeds and every byte is written; Truncate rewrites the same file in
// place, unlike the write-then-rename used later to replace it.
bool WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

} // namespace

class TestDeviceEvents : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eventPath_data();
    void eventPath();
    void isMountedInMountinfo_data();
    void isMountedInMountinfo();
    void isMountedInMountsFormat();
    void watchesTableFile();
    void ignoresOtherMounts();
    void kernelTableCanBeWatched();
    void kernelReportsUnmount();
    void missingTableFails();
};

// Only one trailing slash is stripped: "/media/stick//" keeps one. The root "/" stays whole, and
// an empty path stays empty.
void TestDeviceEvents::eventPath_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "/media/stick"
                           << "/media/stick";
    QTest::newRow("trailing slash removed") << "/media/stick/"
                                            << "/media/stick";
    QTest::newRow("only one slash removed") << "/media/stick//"
                                            << "/media/stick/";
    QTest::newRow("root kept") << "/"
                               << "/";
    QTest::newRow("empty") << ""
                           << "";
}

void TestDeviceEvents::eventPath()
{
    QFETCH(QString, given);
    QFETCH(QString, expected);
    DeviceRemovedEvent removed(given);
    QCOMPARE(removed.DevicePath(), expected);
    QCOMPARE(removed.type(), DeviceRemovedEvent::EventType());
    // The event type must be registered apart from the added-device type and lie in Qt's user
    // range, so the two kinds never collide.
    QVERIFY(DeviceRemovedEvent::EventType() != vora::vaultora::DeviceAddedEvent::EventType());
    QVERIFY(DeviceRemovedEvent::EventType() >= QEvent::User);
}

// In mountinfo the third field is major:minor and must equal the requested number; the mount point
// field has \040 decoded to a space before comparing.
void TestDeviceEvents::isMountedInMountinfo_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("mountPoint");
    QTest::addColumn<bool>("mounted");

    // 8:17 is makedev(8, 17).
    const QByteArray table = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                             "40 22 8:17 / /media/my\\040stick rw,nosuid shared:20 - vfat /dev/sdb1 rw\n"
                             "41 22 8:33 / /media/other rw - vfat /dev/sdc1 rw\n";
    QTest::newRow("listed with its number") << table << "/media/my stick" << true;
    QTest::newRow("trailing slash") << table << "/media/my stick/" << true;
    // Same decoded mount point, but 8:33 is not 8:17, so it is not the watched device.
    QTest::newRow("same place, other device")
        << QByteArray("41 22 8:33 / /media/my\\040stick rw - vfat /dev/sdc1 rw\n") << "/media/my stick" << false;
    QTest::newRow("gone") << QByteArray("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n") << "/media/my stick" << false;
    // The query is matched against the decoded field, so a caller passing the escaped form finds
    // nothing.
    QTest::newRow("escape not decoded") << QByteArray("40 22 8:17 / /media/my\\040stick rw - vfat /dev/sdb1 rw\n")
                                        << "/media/my\\040stick" << false;
    QTest::newRow("empty table") << QByteArray() << "/media/my stick" << false;
}

void TestDeviceEvents::isMountedInMountinfo()
{
    QFETCH(QByteArray, table);
    QFETCH(QString, mountPoint);
    QFETCH(bool, mounted);
    // makedev(8, 17) is the number the 8:17 row carries, so only rows with that row's data count
    // as mounted.
    QCOMPARE(MountTableWatcher::IsMounted(table, mountPoint, makedev(8, 17)), mounted);
}

void TestDeviceEvents::isMountedInMountsFormat()
{
    // /proc/mounts lines carry no device number: the mount point's own must match.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString point = dir.path() + QStringLiteral("/with space");
    QVERIFY(QDir().mkpath(point));
    QByteArray escaped = QFile::encodeName(point);
    escaped.replace(" ", "\\040");
    const QByteArray table = "simdev " + escaped + " ext4 rw 0 0\n";
    QVERIFY(MountTableWatcher::IsMounted(table, point, DeviceNumberOf(point)));
    // Adding 1 gives a number that surely differs from the real one, so a matching path alone is
    // not enough.
    QVERIFY(!MountTableWatcher::IsMounted(table, point, DeviceNumberOf(point) + 1));
    QVERIFY(!MountTableWatcher::IsMounted("simdev /elsewhere ext4 rw 0 0\n", point, DeviceNumberOf(point)));
    QVERIFY(QDir(point).removeRecursively());
    // The parent shares the removed point's file system, so its number is the one the point had;
    // the false result shows a vanished mount point never matches.
    QVERIFY(!MountTableWatcher::IsMounted(table, point, DeviceNumberOf(dir.path())));
}

void TestDeviceEvents::watchesTableFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString device = dir.path() + QStringLiteral("/device");
    QVERIFY(QDir().mkpath(device));
    const QString table = dir.path() + QStringLiteral("/mounts");
    const QByteArray line = "simdev " + QFile::encodeName(device) + " ext4 rw 0 0\n";
    QVERIFY(WriteFile(table, "other /media/other vfat rw 0 0\n" + line));

    Receiver receiver;
    // Given with a trailing slash; the expected event path has none, matching the event's own
    // normalisation.
    MountTableWatcher watcher(device + QLatin1Char('/'), DeviceNumberOf(device), table, &receiver);
    QVERIFY(watcher.Start());

    // Rewriting the table with the device still in it changes nothing.
    QVERIFY(WriteFile(table, line));
    // A fixed wait rather than QTRY, since this step checks that nothing arrives.
    QTest::qWait(200);
    QVERIFY(receiver.paths.isEmpty());

    // Replaced by a new file without the device, as tools that rewrite a file do.
    QVERIFY(WriteFile(table + QStringLiteral(".new"), "other /media/other vfat rw 0 0\n"));
    // Removing and renaming gives the table a new file, so the watcher has to keep following the
    // path, not the old file.
    QVERIFY(QFile::remove(table));
    QVERIFY(QFile::rename(table + QStringLiteral(".new"), table));
    QTRY_COMPARE(receiver.paths, QStringList {device});
    // After reporting, the watcher stops watching, which is why the later change brings no second
    // event.
    QVERIFY(!watcher.IsWatching());

    // One warning only, even when the table keeps changing.
    QVERIFY(WriteFile(table, "x /y vfat rw 0 0\n"));
    QTest::qWait(200);
    QCOMPARE(receiver.paths.size(), 1);
}

void TestDeviceEvents::ignoresOtherMounts()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString device = dir.path() + QStringLiteral("/device");
    QVERIFY(QDir().mkpath(device));
    const QString table = dir.path() + QStringLiteral("/mounts");
    const QByteArray line = "simdev " + QFile::encodeName(device) + " ext4 rw 0 0\n";
    QVERIFY(WriteFile(table, "other /media/other vfat rw 0 0\n" + line));

    Receiver receiver;
    // No trailing slash this time; the watcher must still be active after the in-place rewrite.
    MountTableWatcher watcher(device, DeviceNumberOf(device), table, &receiver);
    QVERIFY(watcher.Start());
    QVERIFY(WriteFile(table, line));
    QTest::qWait(300);
    QVERIFY(receiver.paths.isEmpty());
    QVERIFY(watcher.IsWatching());
}

void TestDeviceEvents::kernelTableCanBeWatched()
{
    // The root file system stays mounted: the kernel's table opens, and nothing is reported.
    Receiver receiver;
    // KernelMountTable() gives the system table path, and "/" never goes away while the test runs.
    MountTableWatcher watcher(QStringLiteral("/"), DeviceNumberOf(QStringLiteral("/")),
                              MountTableWatcher::KernelMountTable(), &receiver);
    QVERIFY(watcher.Start());
    QTest::qWait(100);
    QVERIFY(receiver.paths.isEmpty());
}

void TestDeviceEvents::kernelReportsUnmount()
{
    // A real mount and unmount, where the machine lets us mount (root with the mount capability).
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString stick = dir.path() + QStringLiteral("/stick");
    const QString other = dir.path() + QStringLiteral("/other");
    QVERIFY(QDir().mkpath(stick) && QDir().mkpath(other));
    // Mounting fails without privilege; the skip macro turns that into a skipped test with the
    // errno text.
    if (::mount("tmpfs", QFile::encodeName(stick).constData(), "tmpfs", 0, "size=64k") != 0)
        VORA_SKIP_NO_TMPFS(QString::fromLocal8Bit(std::strerror(errno)));
    // MNT_DETACH detaches the mount even if something still holds it open.
    auto unmount = [](const QString& path) { return ::umount2(QFile::encodeName(path).constData(), MNT_DETACH) == 0; };
    // Nothing stays mounted when a check fails half-way.
    const auto guard = qScopeGuard([&] {
        unmount(other);
        unmount(stick);
    });

    Receiver receiver;
    MountTableWatcher watcher(stick, DeviceNumberOf(stick), MountTableWatcher::KernelMountTable(), &receiver);
    QVERIFY(watcher.Start());

    // Another volume comes and goes: nothing to report.
    QVERIFY(::mount("tmpfs", QFile::encodeName(other).constData(), "tmpfs", 0, "size=64k") == 0);
    QTest::qWait(100);
    QVERIFY(unmount(other));
    QTest::qWait(200);
    QVERIFY(receiver.paths.isEmpty());

    QVERIFY(unmount(stick));
    // QTRY_COMPARE keeps the event loop running until the posted event is delivered or the timeout
    // passes.
    QTRY_COMPARE(receiver.paths, QStringList {stick});
}

void TestDeviceEvents::missingTableFails()
{
    Receiver receiver;
    MountTableWatcher watcher(QStringLiteral("/media/x"), 1, QStringLiteral("/nonexistent/mounts"), &receiver);
    // A table that cannot be opened makes Start fail and leaves the watcher idle.
    QVERIFY(!watcher.Start());
    QVERIFY(!watcher.IsWatching());
}

// A GUI-less main still supplies the QCoreApplication event loop that qWait and posted events
// need.
QTEST_GUILESS_MAIN(TestDeviceEvents)
#include "TestDeviceEvents.moc"

/*
 * Tests the platform helpers for reading text files, applying style sheets, reading mount tables,
 * querying caps lock, sleeping, parsing process listings, running shell commands and checking for
 * the installed client. Most mount tests pass the fixture table path explicitly, so their results
 * do not depend on the machine running them. Only systemMountTable reads the running system's
 * table. Files a test needs are written into a QTemporaryDir that is removed when the test ends.
 * The client test uses a temporary directory as the root for the client's paths, and it skips its
 * ownership checks unless it runs as user id 0.
 */
#include "util/CapsLock.h"
#include "util/Platform.h"
#include "util/StyleSheets.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

using namespace vora::util;

namespace {

// The list, volume-root and device tests read this fixture table, and their expected values mirror
// its entries, including their order and duplicates. Editing the file means editing those rows.
const QString kFixtureTable = QStringLiteral(VORA_TEST_DATA_DIR "/util/mounts");

// A failing QVERIFY or QCOMPARE here returns only from this helper, so the calling test records
// the failure but carries on with a missing or short file.
void WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(data), data.size());
}

} // namespace

// Each private slot is one test. A slot ending in _data supplies the rows that the slot of the
// same name fetches with QFETCH.
class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void readTextFile_data();
    void readTextFile();
    void widgetStyleSheet();
    void applicationStyleSheet();
    void listMountPoints();
    void listMountPointsWithStorage();
    void volumeRoot_data();
    void volumeRoot();
    void mountDevice_data();
    void mountDevice();
    void unreadableMountTable();
    void systemMountTable();
    void capsLockWithoutDisplay();
    void sleepMicroseconds_data();
    void sleepMicroseconds();
    void processListPieces_data();
    void processListPieces();
    void shellCommand();
    void qvtClient();
};

void TestPlatform::readTextFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << QByteArray("QLabel { color: red; }\n") << "QLabel { color: red; }\n";
    // The leading byte order mark is dropped and the rest is decoded as UTF-8.
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBFZ\xC3\xBCrich") << QString::fromUtf8("Zürich");
    // The explicit length of 6 keeps the zero bytes, which would otherwise end the literal after
    // "\xFF\xFEO".
    QTest::newRow("UTF-16LE with mark") << QByteArray("\xFF\xFEO\0k\0", 6) << "Ok";
    // CR LF is normalized to LF, and a lone LF is kept.
    QTest::newRow("line ends") << QByteArray("a\r\nb\n") << "a\nb\n";
    // An empty file still counts as a successful read, and it yields an empty string.
    QTest::newRow("empty") << QByteArray() << "";
}

void TestPlatform::readTextFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    WriteFile(dir.filePath("text"), bytes);
    // The text is preset so that the test shows a successful read overwrites it. In the "empty"
    // row the result must become "" rather than stay "old".
    QString text = QStringLiteral("old");
    QVERIFY(ReadTextFile(dir.filePath("text"), &text));
    QCOMPARE(text, expected);

    // A missing file fails the read. The text is not checked after a failure.
    QVERIFY(!ReadTextFile(dir.filePath("missing"), &text));
    // A directory path fails the read as well.
    QVERIFY(!ReadTextFile(dir.path(), &text));
}

void TestPlatform::widgetStyleSheet()
{
    QTemporaryDir dir;
    WriteFile(dir.filePath("LoginDialog.qss"), "QLabel { color: blue; }");
    QLabel label;
    // A sheet is already set, so the test can see whether a load keeps it, appends to it or
    // replaces it.
    label.setStyleSheet(QStringLiteral("QLabel { margin: 1px; }"));

    // A missing file returns false and leaves the widget's sheet untouched.
    QVERIFY(!ApplyWidgetStyleSheet(&label, dir.filePath("missing.qss"), false));
    QCOMPARE(label.styleSheet(), QStringLiteral("QLabel { margin: 1px; }"));

    // With true, the file's content is appended directly after the existing sheet, with no
    // separator between them.
    QVERIFY(ApplyWidgetStyleSheet(&label, dir.filePath("LoginDialog.qss"), true));
    QCOMPARE(label.styleSheet(), QStringLiteral("QLabel { margin: 1px; }QLabel { color: blue; }"));

    // With false, the file's content replaces the whole sheet.
    QVERIFY(ApplyWidgetStyleSheet(&label, dir.filePath("LoginDialog.qss"), false));
    QCOMPARE(label.styleSheet(), QStringLiteral("QLabel { color: blue; }"));
    // A null widget is rejected with false.
    QVERIFY(!ApplyWidgetStyleSheet(nullptr, dir.filePath("LoginDialog.qss"), false));
}

void TestPlatform::applicationStyleSheet()
{
    QTemporaryDir dir;
    WriteFile(dir.filePath("Application.qss"), "QWidget { font-size: 12px; }");
    // qApp is shared by every test in this process, so its sheet is cleared before the test and
    // again afterwards.
    qApp->setStyleSheet(QString());
    QVERIFY(!ApplyApplicationStyleSheet(qApp, dir.filePath("missing.qss"), false));
    QCOMPARE(qApp->styleSheet(), QString());
    QVERIFY(ApplyApplicationStyleSheet(qApp, dir.filePath("Application.qss"), false));
    QCOMPARE(qApp->styleSheet(), QStringLiteral("QWidget { font-size: 12px; }"));
    qApp->setStyleSheet(QString());
}

void TestPlatform::listMountPoints()
{
    // The entries are in table order. Pseudo file systems are kept, the mount point containing a
    // space is returned with that space, the table's trailing slash on /mnt/trail is gone, and the
    // duplicate /mnt/stacked appears twice.
    const QStringList expected {"/",
                                "/proc",
                                "/run",
                                "/run/media/user/STICK",
                                "/media/usb1",
                                "/media/usb10",
                                "/media/My Stick",
                                "/mnt/trail",
                                "/mnt/ram",
                                "/mnt/stacked",
                                "/mnt/stacked"};
    // false means no storage filter, so every parsed entry is listed.
    QCOMPARE(ListMountPoints(false, kFixtureTable), expected);
}

void TestPlatform::listMountPointsWithStorage()
{
    QTemporaryDir dir;
    const QString table = dir.filePath("mounts");
    // encodeName gives the path's local 8-bit bytes, so the path can be joined into the QByteArray
    // table lines.
    const QByteArray here = QFile::encodeName(dir.path());
    WriteFile(table,
              "/dev/null " + here
                  + " ext4 rw 0 0\n" // kept
                    "nodevice "
                  + here
                  + " tmpfs rw 0 0\n" // device cannot be queried
                    "/dev/null /no/such/mount/point ext4 rw 0 0\n" // mount point cannot be queried
                    "/dev/null /proc proc rw 0 0\n"); // no blocks
    // With the storage filter on, only the first line survives, and it comes back as the directory
    // path.
    QCOMPARE(ListMountPoints(true, table), QStringList {dir.path()});
    // Without the filter, all four lines are listed, the unqueryable ones included.
    QCOMPARE(ListMountPoints(false, table).size(), 4);
}

void TestPlatform::volumeRoot_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    // The volume root is the longest mount point that prefixes the path on whole components. The
    // path itself may be that mount point.
    QTest::newRow("on the stick below /run") << "/run/media/user/STICK/Vaultora/App"
                                             << "/run/media/user/STICK";
    QTest::newRow("the mount point itself") << "/run/media/user/STICK"
                                            << "/run/media/user/STICK";
    QTest::newRow("mount point with slash") << "/run/media/user/STICK/"
                                            << "/run/media/user/STICK";
    QTest::newRow("usb1") << "/media/usb1/doc.txt"
                          << "/media/usb1";
    // "/media/usb1" is a string prefix of "/media/usb10" but not a component prefix, so the longer
    // entry wins.
    QTest::newRow("usb10 is not usb1") << "/media/usb10/doc.txt"
                                       << "/media/usb10";
    // No entry matches on a component boundary, so the lookup falls back to "/".
    QTest::newRow("no volume usb100") << "/media/usb100/doc.txt"
                                      << "/";
    QTest::newRow("system disk") << "/home/user/file"
                                 << "/";
    QTest::newRow("space in mount point") << "/media/My Stick/a"
                                          << "/media/My Stick";
    QTest::newRow("trailing slash in table") << "/mnt/trail/x"
                                             << "/mnt/trail";
    // A relative path matches nothing, not even "/", and yields an empty string.
    QTest::newRow("relative path") << "relative/path"
                                   << "";
}

void TestPlatform::volumeRoot()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(GetVolumeRoot(path, kFixtureTable), expected);
}

void TestPlatform::mountDevice_data()
{
    QTest::addColumn<QString>("mountPoint");
    QTest::addColumn<bool>("strip");
    QTest::addColumn<QString>("expected");

    // With strip set to true, the "/dev/" prefix is removed from the device name.
    QTest::newRow("stripped") << "/media/usb1" << true << "sdc1";
    QTest::newRow("full") << "/media/usb1" << false << "/dev/sdc1";
    QTest::newRow("root") << "/" << true << "sda1";
    QTest::newRow("trailing slash in table") << "/mnt/trail" << false << "/dev/sdf1";
    QTest::newRow("space") << "/media/My Stick" << true << "sde1";
    // A device name outside /dev is returned unchanged even when strip is set.
    QTest::newRow("not below /dev") << "/mnt/ram" << true << "tmpfs";
    // /mnt/stacked has two fixture entries, and the test expects only the one device the row
    // names.
    QTest::newRow("the visible one of two") << "/mnt/stacked" << true << "sdi1";
    QTest::newRow("not mounted") << "/media/usb2" << true << "";
    // Matching is exact. "/media/usb" prefixes "/media/usb1" but is not itself a mount point.
    QTest::newRow("prefix of a mount point") << "/media/usb" << false << "";
}

void TestPlatform::mountDevice()
{
    QFETCH(QString, mountPoint);
    QFETCH(bool, strip);
    QFETCH(QString, expected);
    QCOMPARE(GetMountDevice(mountPoint, strip, kFixtureTable), expected);
}

void TestPlatform::unreadableMountTable()
{
    // When the table cannot be read, all three queries return empty results rather than failing.
    const QString missing = QStringLiteral("/no/such/mount/table");
    QVERIFY(ListMountPoints(false, missing).isEmpty());
    QVERIFY(GetVolumeRoot(QStringLiteral("/home"), missing).isEmpty());
    QVERIFY(GetMountDevice(QStringLiteral("/"), true, missing).isEmpty());
}

void TestPlatform::systemMountTable()
{
    // The table argument is left out, so the running system's table is read. Only loose checks
    // hold on an unknown machine.
    QVERIFY(ListMountPoints(false).contains(QStringLiteral("/")));
    QCOMPARE(GetVolumeRoot(QStringLiteral("/")), QStringLiteral("/"));
    // /proc/self sits on some mount, so the root is an absolute path, but its exact value varies.
    QVERIFY(GetVolumeRoot(QStringLiteral("/proc/self")).startsWith(QLatin1Char('/')));
    QVERIFY(!GetMountDevice(QStringLiteral("/"), false).isEmpty());
}

void TestPlatform::capsLockWithoutDisplay()
{
    // The offscreen platform has no X display to ask, like a native Wayland session: false is "not known".
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QVERIFY(!IsCapsLockOn());
    // Callers can tell "off" from "unknown" only by asking this second question.
    QVERIFY(!IsCapsLockStateKnown());
}

void TestPlatform::sleepMicroseconds_data()
{
    QTest::addColumn<quint32>("microseconds");
    QTest::addColumn<int>("atLeastMs");
    QTest::addColumn<int>("belowMs");

    // The rows expect whole seconds with halves rounded up: 999999 and 1499999 µs each take about
    // 1 s, and 1500000 µs about 2 s. Each lower bound sits 10 ms under the whole second to allow
    // for timer granularity.
    QTest::newRow("just under a second") << quint32(999999) << 990 << 1900;
    QTest::newRow("one and a half seconds") << quint32(1500000) << 1990 << 100000;
    QTest::newRow("just under one and a half") << quint32(1499999) << 990 << 1900;
}

void TestPlatform::sleepMicroseconds()
{
    QFETCH(quint32, microseconds);
    QFETCH(int, atLeastMs);
    QFETCH(int, belowMs);
    QElapsedTimer timer;
    timer.start();
    SleepMicroseconds(microseconds);
    const qint64 elapsed = timer.elapsed();
    // On failure, the message shows the measured milliseconds.
    QVERIFY2(elapsed >= atLeastMs && elapsed < belowMs, qPrintable(QString::number(elapsed)));
}

void TestPlatform::processListPieces_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("found");

    // Per the row names, 3000 bytes makes a line long enough to be read in more than one piece.
    const QByteArray pad(3000, 'x');
    QTest::newRow("short lines") << QByteArray("init\nsshd\nQvtClient\nbash\n") << true;
    // The name is split across two lines here, which must not match, because matching works within
    // a line.
    QTest::newRow("absent") << QByteArray("init\nQvtClien\nt\n") << false;
    QTest::newRow("in the first piece of a long line") << "ab QvtClient " + pad + "\n" << true;
    QTest::newRow("in a later piece of a long line") << pad.left(2000) + "QvtClient" + pad + "\n" << true;
    QTest::newRow("after a long line") << pad + "\nQvtClient\n" << true;
    // The final line has no newline, and it must still be parsed.
    QTest::newRow("last line without newline") << pad + "\n" + pad.left(1200) + "QvtClient" << true;
}

void TestPlatform::processListPieces()
{
    QFETCH(QByteArray, output);
    QFETCH(bool, found);
    // fmemopen gives a FILE* over the bytes, so FeedLines reads them just as it reads a stream.
    // The stream is closed before found is compared.
    std::FILE* stream = ::fmemopen(output.data(), size_t(output.size()), "r");
    QVERIFY(stream);
    FindProcessParser parser {"QvtClient", false};
    detail::FeedLines(stream, parser);
    std::fclose(stream);
    QCOMPARE(parser.found, found);
}

void TestPlatform::shellCommand()
{
    FindProcessParser hit {"QvtClient", false};
    // The echoed line contains the name, so the command succeeds and the parser records a match.
    QVERIFY(runSynchronousShellCommand<FindProcessParser>("/bin/echo running QvtClient now", hit));
    QVERIFY(hit.found);

    FindProcessParser miss {"QvtClient", false};
    // The exit status of 3 makes the call return false, even though the output was still fed to
    // the parser.
    QVERIFY(!runSynchronousShellCommand("/bin/echo other; exit 3", miss));
    QVERIFY(!miss.found);

    FindProcessParser silent {"QvtClient", false};
    // The call returns true with no match, which shows that the return value follows the command's
    // status and not the parser's result.
    QVERIFY(runSynchronousShellCommand("true", silent));
    QVERIFY(!silent.found);
}

void TestPlatform::qvtClient()
{
    QTemporaryDir root;
    // Nothing is installed under the empty root, so the check fails.
    QVERIFY(!IsQvtClientRunning(root.path()));

    // The three files of an installed client.
    for (const QvtRequiredFile& file : kQvtRequiredFiles) {
        // The entries in kQvtRequiredFiles are joined directly to the root path, so each one
        // begins with a slash.
        const QString path = root.path() + QString::fromLatin1(file.path);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        WriteFile(path, "x");
        // A file whose permissionMask is 0111 gets execute bits (0755). Each other file gets 0644.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), file.permissionMask == 0111 ? 0755 : 0644), 0);
    }
    // Files created by a non-root user belong to that user, and the checks below need owner id 0,
    // so the rest of the test is skipped.
    if (::geteuid() != 0)
        QSKIP("the client's files must belong to user id 0");

    // Installed, but no process of that name.
    QVERIFY(!IsQvtClientRunning(root.path()));

    // A process whose command name is the client's.
    const QString fakeClient = root.filePath("QvtClient");
    // The copy of sleep carries the client's file name, so the running process has the client's
    // command name.
    QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), fakeClient));
    QProcess process;
    process.start(fakeClient, {QStringLiteral("30")});
    QVERIFY(process.waitForStarted());
    // QTRY_VERIFY polls until the check passes or times out, because the new process may not show
    // up in the listing at once.
    QTRY_VERIFY(IsQvtClientRunning(root.path()));

    const QByteArray client = QFile::encodeName(root.path() + "/Library/Kestrane/Sentrelle/QvtClient");
    // The client owned by another user fails the check.
    QCOMPARE(::chown(client.constData(), 1000, 1000), 0);
    QVERIFY(!IsQvtClientRunning(root.path()));
    QCOMPARE(::chown(client.constData(), 0, 0), 0);
    QCOMPARE(::chmod(client.constData(), 0644), 0); // no execute bit
    QVERIFY(!IsQvtClientRunning(root.path()));
    QCOMPARE(::chmod(client.constData(), 0700), 0); // the owner's execute bit suffices
    // Restoring the execute bit only for the owner makes the check pass again.
    QVERIFY(IsQvtClientRunning(root.path()));

    const QByteArray plist
        = QFile::encodeName(root.path() + "/Library/LaunchDaemons/com.kestrane.qvtclient.launchdaemon.plist");
    QCOMPARE(::chmod(plist.constData(), 0200), 0); // no read bit
    // Taking away the plist's read bit also fails the check.
    QVERIFY(!IsQvtClientRunning(root.path()));

    // Kill the sleep process explicitly. If an earlier check fails, QProcess's destructor kills it
    // instead.
    process.kill();
    process.waitForFinished();
}

QTEST_MAIN(TestPlatform)
#include "TestPlatform.moc"

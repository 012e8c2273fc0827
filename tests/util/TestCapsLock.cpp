#include "support/PrivateXServer.h"
#include "util/CapsLock.h"
#include "util/Platform.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>

using namespace vora::util;

namespace vora::util {
// The seam of CapsLock.cpp: the same query with the indicator looked up under another name.
bool IsCapsLockOnIndicator(const char* indicatorName);
} // namespace vora::util

// Asks a real X server: Caps Lock is toggled with the XTEST extension and read back through XKB.
class TestCapsLock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void followsTheLock();
    void fallbackFollowsTheLock();
    void watcherHearsTheChange();

private:
    static void PressCapsLock() { QCOMPARE(QProcess::execute("xdotool", {"key", "Caps_Lock"}), 0); }
};

void TestCapsLock::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing");
    QVERIFY(IsCapsLockStateKnown());
}

void TestCapsLock::followsTheLock()
{
    const bool before = IsCapsLockOn();
    PressCapsLock();
    QTRY_COMPARE(IsCapsLockOn(), !before);
    PressCapsLock();
    QTRY_COMPARE(IsCapsLockOn(), before);
}

void TestCapsLock::fallbackFollowsTheLock()
{
    // A keymap without a "Caps Lock" indicator: the state of the first indicator answers instead.
    const char* missing = "Vaultora No Such Indicator";
    const bool before = IsCapsLockOn();
    QCOMPARE(IsCapsLockOnIndicator(missing), before);
    PressCapsLock();
    QTRY_COMPARE(IsCapsLockOnIndicator(missing), !before);
    PressCapsLock();
    QTRY_COMPARE(IsCapsLockOnIndicator(missing), before);
}

void TestCapsLock::watcherHearsTheChange()
{
    // No window of this program has the focus, so no key event arrives: the keyboard's own notice must.
    int notices = 0;
    CapsLockWatcher watcher([&notices] { ++notices; });
    const bool before = IsCapsLockOn();
    PressCapsLock();
    QTRY_VERIFY(notices > 0);
    QCOMPARE(IsCapsLockOn(), !before);
    notices = 0;
    PressCapsLock();
    QTRY_VERIFY(notices > 0);
    QTRY_COMPARE(IsCapsLockOn(), before);
}

int main(int argc, char** argv)
{
    PrivateXServer server;
    if (!server.IsRunning()) {
        std::fprintf(stderr, "no private X server: %s\n", qPrintable(server.Error()));
        return 1;
    }
    QApplication app(argc, argv);
    TestCapsLock test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestCapsLock.moc"

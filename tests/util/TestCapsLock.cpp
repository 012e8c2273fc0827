#include "util/Platform.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <memory>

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

private:
    static void PressCapsLock() { QCOMPARE(QProcess::execute("xdotool", {"key", "Caps_Lock"}), 0); }
};

void TestCapsLock::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("no X server to ask");
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        QSKIP("xdotool is missing");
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

int main(int argc, char** argv)
{
    // A private X server, so that the test neither needs nor disturbs the user's display.
    std::unique_ptr<QProcess> server;
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (!xvfb.isEmpty()) {
        for (int display = 87; display < 93 && !server; ++display) {
            if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display))
                || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)))
                continue;
            auto candidate = std::make_unique<QProcess>();
            candidate->start(xvfb, {QStringLiteral(":%1").arg(display), "-nolisten", "tcp"});
            if (!candidate->waitForStarted())
                continue;
            for (int i = 0; i < 50 && !QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)); ++i)
                QThread::msleep(100);
            if (candidate->state() != QProcess::Running)
                continue;
            qputenv("DISPLAY", QByteArray(":") + QByteArray::number(display));
            qputenv("QT_QPA_PLATFORM", "xcb");
            server = std::move(candidate);
        }
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        TestCapsLock test;
        result = QTest::qExec(&test, argc, argv);
    }
    if (server) {
        server->terminate();
        server->waitForFinished();
    }
    return result;
}

#include "TestCapsLock.moc"

// The Caps Lock indicator of the three password windows on a real X server of the test's own: Caps Lock is
// switched with the XTEST extension (xdotool), as a keyboard would, while the password field has the focus.

#include "DialogTestMain.h"
#include "DialogTestSupport.h"
#include "support/PrivateXServer.h"

#include "dialogs/ChangePasswordDialog.h"
#include "dialogs/LoginDialog.h"
#include "dialogs/SetupPasswordWizardPage.h"
#include "dialogs/SetupWizard.h"
#include "util/Platform.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>
#include <memory>

using vora::vaultora::ChangePasswordDialog;
using vora::vaultora::LoginDialog;
using vora::vaultora::SetupPasswordWizardPage;
using vora::vaultora::SetupWizard;

namespace {

bool Xdotool(const char* action)
{
    return QProcess::execute(QStringLiteral("xdotool"), {QString::fromLatin1(action), QStringLiteral("Caps_Lock")})
        == 0;
}

// As a person presses it: the window sees the key go down well before it comes up again.
bool PressCapsLock()
{
    if (!Xdotool("keydown"))
        return false;
    QTest::qWait(300);
    return Xdotool("keyup");
}

// One of the password windows, opened where its indicator shows.
struct Window
{
    std::unique_ptr<QWidget> window;
    QLabel* indicator = nullptr;
    QLabel* caption = nullptr;
    QLineEdit* password = nullptr;
};

Window Open(const QString& which)
{
    Window w;
    if (which == QLatin1String("login")) {
        auto* login = new LoginDialog(nullptr);
        w.window.reset(login);
        login->show();
        w.indicator = login->findChild<QLabel*>(QStringLiteral("m_pCapsLockStatusLabel"));
        w.caption = login->findChild<QLabel*>(QStringLiteral("label"));
        w.password = login->findChild<QLineEdit*>(QStringLiteral("m_pPasswordLineEdit"));
    } else if (which == QLatin1String("setup")) {
        auto* wizard = new SetupWizard(nullptr);
        w.window.reset(wizard);
        wizard->show();
        wizard->next();
        wizard->findChild<QRadioButton*>(QStringLiteral("m_pAcceptRadioButton"))->setChecked(true);
        wizard->next();
        QWidget* page = wizard->currentPage();
        w.indicator = page->findChild<QLabel*>(QStringLiteral("m_pCapsLockLabel"));
        w.password = page->findChild<QLineEdit*>(QStringLiteral("m_pPasswordLineEdit"));
    } else {
        auto* dialog = new ChangePasswordDialog(nullptr);
        w.window.reset(dialog);
        dialog->show();
        w.indicator = dialog->findChild<QLabel*>(QStringLiteral("m_pCapsLockLabel"));
        w.password = dialog->findChild<QLineEdit*>(QStringLiteral("m_pOldPasswordLineEdit"));
    }
    return w;
}

} // namespace

class TestCapsLockIndicator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void followsTheLock_data();
    void followsTheLock();
};

void TestCapsLockIndicator::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(), "xdotool is missing");
}

void TestCapsLockIndicator::cleanup()
{
    // The next case, and whoever uses the server after it, starts with Caps Lock off.
    if (vora::util::IsCapsLockOn())
        QVERIFY(PressCapsLock());
    QTRY_VERIFY(!vora::util::IsCapsLockOn());
}

void TestCapsLockIndicator::followsTheLock_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("on");
    QTest::addColumn<QString>("off");

    QTest::newRow("login") << "login"
                           << "ON"
                           << "OFF";
    QTest::newRow("setup password page") << "setup"
                                         << "Caps Lock: ON"
                                         << "Caps Lock: OFF";
    QTest::newRow("change password") << "change"
                                     << "Caps Lock: ON"
                                     << "Caps Lock: OFF";
}

void TestCapsLockIndicator::followsTheLock()
{
    QFETCH(QString, window);
    QFETCH(QString, on);
    QFETCH(QString, off);

    if (vora::util::IsCapsLockOn())
        QVERIFY(PressCapsLock());
    const Window w = Open(window);
    QVERIFY(w.indicator && w.password);
    w.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    w.password->setFocus();
    QTRY_VERIFY(w.password->hasFocus());

    // The state is known on X11: the indicator shows, with its caption.
    QVERIFY(w.indicator->isVisible());
    if (w.caption)
        QVERIFY(w.caption->isVisible());
    QTRY_COMPARE(w.indicator->text(), off);

    // Switched on and off again, with nothing typed in between: the indicator follows each change.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(PressCapsLock());
        QTRY_COMPARE(w.indicator->text(), on);
        QVERIFY(PressCapsLock());
        QTRY_COMPARE(w.indicator->text(), off);
    }
    QVERIFY(w.password->text().isEmpty());
}

int main(int argc, char** argv)
{
    PrivateXServer server;
    if (!server.IsRunning()) {
        std::fprintf(stderr, "no private X server: %s\n", qPrintable(server.Error()));
        return 1;
    }
    return RunDialogTest<TestCapsLockIndicator>(argc, argv);
}

#include "TestCapsLockIndicator.moc"

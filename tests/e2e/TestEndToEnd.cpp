// Drives the real program on a virtual X display and a simulated USB stick, as a person would: the mouse and the
// keyboard of the display (xdotool), and what a screen reader sees (the accessibility bus) to read the windows.

#include "AtSpi.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString kApplicationName = QStringLiteral("Vaultora");
const QString kWizardTitle = QStringLiteral("Vaultora - Setup Wizard");
const QString kLoginTitle = QStringLiteral("Login");
const QString kPassword = QStringLiteral("Blue-kettle-42");
const QString kReminder = QStringLiteral("the kettle");

const QString kIncorrect = QStringLiteral(
    "Your password is incorrect.\nPasswords are case sensitive, please make sure Caps Lock is off and try again.");
const QString kBeware = QStringLiteral("Beware! You have almost exceeded the allotted number of password retries.\n"
                                       "One more incorrect retry and all of your data will be wiped!");
const QString kExceeded = QStringLiteral(
    "The allotted number of password retries has been exceeded!.\nYour data and password have all been deleted.");
const QString kUnplugged = QStringLiteral("Please close the Vaultora application before unplugging your device!\n"
                                          "Otherwise you risk data loss or corruption.");
const QString kNotCompleted
    = QStringLiteral("The Setup Wizard was not completed. Your device is not yet configured.\n"
                     "Please try again by running the Vaultora application or re-plugging your device.");

constexpr int kWindowTimeout = 20000;

// Runs a helper command to its end; its standard output.
QString Run(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
    }
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void firstStartRunsWizard();
    void loginRefusesWrongPassword();
    void secondInstanceEnds();
    void unpluggingWarnsAndEnds();
    void tenWrongPasswordsWipe();

private:
    std::unique_ptr<QProcess> Start(const QStringList& extra = {});
    bool WaitForExit(QProcess& program, int timeout, int* exitCode);

    // The window with this title once it is shown, with everything in it.
    AtSpi::Node WaitForWindow(const QString& title, int timeout = kWindowTimeout);
    bool WaitUntilGone(const QString& title, int timeout = kWindowTimeout);
    bool IsShown(const QString& title);
    // Reads the message box with this title, saves a picture of it and closes it with Return.
    QStringList AnswerBox(const QString& title, const QString& screenshot);

    void Focus(const QString& title);
    void Click(const AtSpi::Node& window, const QString& role, const QString& name);
    void Type(const QString& text);
    void Key(const QString& keys);
    void Screenshot(const QString& name);
    void TypeLogin(const QString& password);

    QTemporaryDir m_work;
    QString m_program;
    QString m_simulator;
    QString m_deviceDir;
    QString m_device;
    QString m_screens;
    QProcessEnvironment m_environment;
    std::unique_ptr<AtSpi> m_atspi;
    std::unique_ptr<QProcess> m_running;
};

void TestEndToEnd::initTestCase()
{
    m_program = qEnvironmentVariable("VORA_E2E_PROGRAM");
    QVERIFY2(QFile::exists(m_program), "VORA_E2E_PROGRAM names no program");
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "needs an X display (xvfb-run)");
    QVERIFY(m_work.isValid());
    m_atspi = std::make_unique<AtSpi>();
    QVERIFY2(m_atspi->IsConnected(), qPrintable(m_atspi->Error()));

    m_screens = QStringLiteral(VORA_BINARY_DIR) + QStringLiteral("/tests/e2e/screens");
    QDir().mkpath(m_screens);

    m_simulator = QStringLiteral(VORA_SOURCE_DIR) + QStringLiteral("/tools/simulate-device.sh");
    m_deviceDir = m_work.path() + QStringLiteral("/stick");
    int code = -1;
    const QString variables = Run(m_simulator, {QStringLiteral("create"), m_deviceDir}, &code);
    QCOMPARE(code, 0);

    m_environment = QProcessEnvironment::systemEnvironment();
    for (const QString& line : variables.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        QVERIFY(eq > 0);
        // The simulator quotes for the shell; the test's paths need none.
        const QString name = line.left(eq);
        const QString value = line.mid(eq + 1);
        if (name == QLatin1String("DEVICE"))
            m_device = value;
        else
            m_environment.insert(name, value);
    }
    QVERIFY(QDir(m_device).exists());
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    // The host's temporary folders of the program stay inside the test's folder.
    const QString hostTemp = m_work.path() + QStringLiteral("/host-tmp");
    QDir().mkpath(hostTemp);
    m_environment.insert(QStringLiteral("TMPDIR"), hostTemp);
}

void TestEndToEnd::cleanup()
{
    Run(m_simulator, {QStringLiteral("plug"), m_deviceDir});
    if (m_running && m_running->state() != QProcess::NotRunning) {
        m_running->kill();
        m_running->waitForFinished(5000);
    }
    m_running.reset();
}

std::unique_ptr<QProcess> TestEndToEnd::Start(const QStringList& extra)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(m_environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(m_program, QStringList {QStringLiteral("-l=") + m_device} + extra);
    process->waitForStarted();
    return process;
}

bool TestEndToEnd::WaitForExit(QProcess& program, int timeout, int* exitCode)
{
    if (program.state() != QProcess::NotRunning && !program.waitForFinished(timeout))
        return false;
    // The exit code of the process as the shell sees it, -1 being 255.
    *exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1000;
    return true;
}

AtSpi::Node TestEndToEnd::WaitForWindow(const QString& title, int timeout)
{
    QElapsedTimer clock;
    clock.start();
    do {
        for (const AtSpi::Node& window : m_atspi->Windows(kApplicationName))
            if (window.name == title && window.showing)
                return window;
        QTest::qWait(200);
    } while (clock.elapsed() < timeout);
    QStringList shown;
    for (const AtSpi::Node& window : m_atspi->Windows(kApplicationName))
        if (window.showing)
            shown.append(window.Dump());
    qWarning().noquote() << "no window" << title << "among:" << shown.join(QLatin1String("\n"));
    if (m_running)
        qWarning() << "the program is" << m_running->state() << "with exit code" << m_running->exitCode();
    return AtSpi::Node();
}

bool TestEndToEnd::IsShown(const QString& title)
{
    for (const AtSpi::Node& window : m_atspi->Windows(kApplicationName))
        if (window.name == title && window.showing)
            return true;
    return false;
}

bool TestEndToEnd::WaitUntilGone(const QString& title, int timeout)
{
    QElapsedTimer clock;
    clock.start();
    while (IsShown(title)) {
        if (clock.elapsed() > timeout)
            return false;
        QTest::qWait(200);
    }
    return true;
}

void TestEndToEnd::Focus(const QString& title)
{
    const QString ids = Run(QStringLiteral("xdotool"),
                            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                             QLatin1Char('^') + title + QLatin1Char('$')});
    const QStringList list = ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!list.isEmpty())
        Run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), list.last()});
    QTest::qWait(200);
}

void TestEndToEnd::Click(const AtSpi::Node& window, const QString& role, const QString& name)
{
    const AtSpi::Node* node = window.Find(role, name);
    if (!node)
        qWarning().noquote() << window.Dump();
    QVERIFY2(node, qPrintable(QStringLiteral("no %1 \"%2\" in \"%3\"").arg(role, name, window.name)));
    const QRect rect = m_atspi->Extents(*node);
    QVERIFY2(!rect.isEmpty(), qPrintable(name));
    const QPoint centre = rect.center();
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(centre.x()),
         QString::number(centre.y()), QStringLiteral("click"), QStringLiteral("1")});
    QTest::qWait(300);
}

void TestEndToEnd::Type(const QString& text)
{
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("--"), text});
    QTest::qWait(200);
}

void TestEndToEnd::Key(const QString& keys)
{
    Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50"), keys});
    QTest::qWait(300);
}

void TestEndToEnd::Screenshot(const QString& name)
{
    Run(QStringLiteral("import"),
        {QStringLiteral("-window"), QStringLiteral("root"),
         m_screens + QLatin1Char('/') + name + QStringLiteral(".png")});
}

QStringList TestEndToEnd::AnswerBox(const QString& title, const QString& screenshot)
{
    const AtSpi::Node box = WaitForWindow(title);
    if (box.name.isEmpty())
        return {QStringLiteral("<no box titled %1>").arg(title)};
    Screenshot(screenshot);
    const QStringList texts = box.Names(QStringLiteral("label"));
    Focus(title);
    Key(QStringLiteral("Return"));
    WaitUntilGone(title, 5000);
    return texts;
}

void TestEndToEnd::TypeLogin(const QString& password)
{
    Focus(kLoginTitle);
    // The field keeps the last attempt; replace it.
    Key(QStringLiteral("ctrl+a"));
    Type(password);
    Key(QStringLiteral("Return"));
}

void TestEndToEnd::firstStartRunsWizard()
{
    m_running = Start();
    AtSpi::Node wizard = WaitForWindow(kWizardTitle);
    QVERIFY2(!wizard.name.isEmpty(), "the first start shows no setup wizard");
    Screenshot(QStringLiteral("01-wizard-introduction"));
    QVERIFY(wizard.Names().contains(QStringLiteral("Protecting your sensitive data in transit")));

    // Language: the box offers every translation; English stays chosen.
    Click(wizard, QStringLiteral("combo box"), QStringLiteral("English"));
    if (QTest::currentTestFailed())
        return;
    Screenshot(QStringLiteral("02-wizard-language"));
    Key(QStringLiteral("Escape"));
    Click(WaitForWindow(kWizardTitle), QStringLiteral("push button"), QStringLiteral("Next >"));
    if (QTest::currentTestFailed())
        return;

    // Licence: Next only after Accept.
    wizard = WaitForWindow(kWizardTitle);
    Screenshot(QStringLiteral("03-wizard-licence"));
    Click(wizard, QStringLiteral("radio button"), QStringLiteral("Accept"));
    if (QTest::currentTestFailed())
        return;
    Click(WaitForWindow(kWizardTitle), QStringLiteral("push button"), QStringLiteral("Next >"));
    if (QTest::currentTestFailed())
        return;

    // Password, confirmation and reminder.
    wizard = WaitForWindow(kWizardTitle);
    Click(wizard, QStringLiteral("text"), QStringLiteral("Password:"));
    if (QTest::currentTestFailed())
        return;
    Type(kPassword);
    Click(wizard, QStringLiteral("text"), QStringLiteral("Confirm Password:"));
    if (QTest::currentTestFailed())
        return;
    Type(kPassword);
    Click(wizard, QStringLiteral("text"), QStringLiteral("Password Reminder:"));
    if (QTest::currentTestFailed())
        return;
    Type(kReminder);
    wizard = WaitForWindow(kWizardTitle);
    QVERIFY(wizard.Names(QStringLiteral("label")).contains(QStringLiteral("Please click <Next> to continue")));
    Screenshot(QStringLiteral("04-wizard-password"));
    Click(wizard, QStringLiteral("push button"), QStringLiteral("Next >"));
    if (QTest::currentTestFailed())
        return;

    wizard = WaitForWindow(kWizardTitle);
    QVERIFY(wizard.Names().contains(QStringLiteral("Your security parameters are successfully configured!")));
    Screenshot(QStringLiteral("05-wizard-finalize"));
    Click(wizard, QStringLiteral("push button"), QStringLiteral("Finish"));
    if (QTest::currentTestFailed())
        return;

    // The login follows; leaving it ends this run.
    QVERIFY(WaitUntilGone(kWizardTitle));
    const AtSpi::Node login = WaitForWindow(kLoginTitle);
    QVERIFY2(!login.name.isEmpty(), "no login after the wizard");
    Screenshot(QStringLiteral("06-login-after-wizard"));
    Focus(kLoginTitle);
    Key(QStringLiteral("Escape"));
    int code = -1;
    QVERIFY(WaitForExit(*m_running, 10000, &code));
    QCOMPARE(code, 0);

    QVERIFY(QFile::exists(m_device + QStringLiteral("/.Encrypted Data/secparams.enc")));
    const QString settings = m_device + QStringLiteral("/.Vaultora Settings/Settings.ini");
    QVERIFY(QFile::exists(settings));
    QCOMPARE(QSettings(settings, QSettings::IniFormat).value(QStringLiteral("Application/LocaleName")).toString(),
             QStringLiteral("en_US"));
}

void TestEndToEnd::loginRefusesWrongPassword()
{
    m_running = Start();
    AtSpi::Node login = WaitForWindow(kLoginTitle);
    QVERIFY2(!login.name.isEmpty(), "a configured device shows no login");
    QVERIFY(!IsShown(kWizardTitle));
    Screenshot(QStringLiteral("10-login"));

    // The reminder that the wizard stored.
    Click(login, QStringLiteral("label"), QStringLiteral("Password Reminder"));
    if (QTest::currentTestFailed())
        return;
    login = WaitForWindow(kLoginTitle);
    QVERIFY(login.Names(QStringLiteral("label")).contains(kReminder));

    TypeLogin(QStringLiteral("Blue-kettle-43"));
    QCOMPARE(AnswerBox(QStringLiteral("Error"), QStringLiteral("11-login-wrong-password")), QStringList {kIncorrect});
    QCOMPARE(m_running->state(), QProcess::Running);

    TypeLogin(kPassword);
    // Until the main window exists a successful login ends the program with 0.
    int code = -1;
    QVERIFY2(WaitForExit(*m_running, 15000, &code), "the right password does not end the login");
    QCOMPARE(code, 0);
}

void TestEndToEnd::secondInstanceEnds()
{
    m_running = Start();
    QVERIFY(!WaitForWindow(kLoginTitle).name.isEmpty());

    std::unique_ptr<QProcess> second = Start();
    int code = 0;
    QVERIFY2(WaitForExit(*second, 15000, &code), "the second instance does not end");
    QCOMPARE(code, 255);
    QCOMPARE(m_running->state(), QProcess::Running);
    QVERIFY(!WaitForWindow(kLoginTitle).name.isEmpty());
    Screenshot(QStringLiteral("20-first-instance-stays"));

    Focus(kLoginTitle);
    Key(QStringLiteral("Escape"));
    QVERIFY(WaitForExit(*m_running, 10000, &code));
}

void TestEndToEnd::unpluggingWarnsAndEnds()
{
    m_running = Start();
    QVERIFY(!WaitForWindow(kLoginTitle).name.isEmpty());
    int code = -1;
    Run(m_simulator, {QStringLiteral("unplug"), m_deviceDir}, &code);
    QCOMPARE(code, 0);
    QCOMPARE(AnswerBox(QStringLiteral("Attention!"), QStringLiteral("30-unplugged")), QStringList {kUnplugged});
    QVERIFY2(WaitForExit(*m_running, 10000, &code), "the program goes on after the device was unplugged");
}

void TestEndToEnd::tenWrongPasswordsWipe()
{
    m_running = Start();
    QVERIFY(!WaitForWindow(kLoginTitle).name.isEmpty());
    for (int attempt = 1; attempt <= 10; ++attempt) {
        TypeLogin(QStringLiteral("wrong-%1").arg(attempt));
        const QString shot = QStringLiteral("40-attempt-%1").arg(attempt, 2, 10, QLatin1Char('0'));
        QCOMPARE(AnswerBox(QStringLiteral("Error"), shot), QStringList {kIncorrect});
        if (attempt == 9)
            QCOMPARE(AnswerBox(QStringLiteral("Error"), QStringLiteral("41-warning")), QStringList {kBeware});
    }
    // The wipe runs under a progress dialog, then the box tells what happened.
    const AtSpi::Node box = WaitForWindow(QStringLiteral("Error"), 90000);
    QVERIFY2(!box.name.isEmpty(), "no message after the tenth failure");
    QCOMPARE(AnswerBox(QStringLiteral("Error"), QStringLiteral("42-wiped")), QStringList {kExceeded});
    int code = -1;
    QVERIFY(WaitForExit(*m_running, 10000, &code));
    QVERIFY(!QDir(m_device + QStringLiteral("/.Encrypted Data")).exists());

    // The next start is a first run again.
    m_running = Start();
    QVERIFY2(!WaitForWindow(kWizardTitle).name.isEmpty(), "no setup wizard after the wipe");
    Screenshot(QStringLiteral("43-wizard-after-wipe"));
    Focus(kWizardTitle);
    Key(QStringLiteral("Escape"));
    QCOMPARE(AnswerBox(QStringLiteral("Error"), QStringLiteral("44-wizard-cancelled")), QStringList {kNotCompleted});
    QVERIFY(WaitForExit(*m_running, 10000, &code));
}

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "TestEndToEnd.moc"

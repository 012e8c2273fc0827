// Drives the real program on a virtual X display and a simulated USB stick, as a person would: the mouse and the
// keyboard of the display (xdotool), and what a screen reader sees (the accessibility bus) to read the windows.
// The journeys run in order on one device: each starts where the one before left the store. What the program
// wrote is checked on disk afterwards, the store through its manifests and the password.

#include "AtSpi.h"
#include "StoreReader.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

#include <sys/mount.h>
#include <unistd.h>

namespace {

const QString kApplicationName = QStringLiteral("Vaultora");
const QString kMainWindowTitle = QStringLiteral("Vaultora");
const QString kWizardTitle = QStringLiteral("Vaultora - Setup Wizard");
const QString kLoginTitle = QStringLiteral("Login");
const QString kAttention = QStringLiteral("Attention!");
const QString kPassword = QStringLiteral("Blue-kettle-42");
const QString kReminder = QStringLiteral("the kettle");

const QString kIncorrect = QStringLiteral(
    "Your password is incorrect.\nPasswords are case sensitive, please make sure Caps Lock is off and try again.");
const QString kBeware = QStringLiteral("Beware! You have almost exceeded the allotted number of password retries.\n"
                                       "One more incorrect retry and all of your data will be wiped!");
const QString kExceeded = QStringLiteral(
    "The allotted number of password retries has been exceeded!\nYour data and password have all been deleted.");
const QString kUnplugged = QStringLiteral("Please close the Vaultora application before unplugging your device!\n"
                                          "Otherwise you risk data loss or corruption.");
const QString kNotCompleted
    = QStringLiteral("The Setup Wizard was not completed. Your device is not yet configured.\n"
                     "Please try again by running the Vaultora application or re-plugging your device.");
const QString kNotClosedProperly = QStringLiteral(
    "The Vaultora application was not closed properly last time.\nThis can happen when you unplug the device without "
    "first closing the application.\nPlease close the application before unplugging your device, otherwise you risk "
    "data loss or corruption.");

// A name beyond ASCII, with a space: the store keeps names in its manifests, the disk only numbers.
const QString kBigFileName = QStringLiteral("Grüße – 日本語 данные.bin");
const QString kNoteName = QStringLiteral("note.txt");
const QByteArray kNoteText = "first line\n";
const QByteArray kHandlerLine = "edited by the handler\n";
// Big enough that copying or opening it is still running when the stick is pulled out.
const QString kLargeName = QStringLiteral("large.txt");
constexpr qint64 kLargeSize = 1536LL * 1024 * 1024;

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

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QByteArray RandomBytes(qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator generator(20261216);
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char(generator.generate() & 0xff);
    return data;
}

// Waits until the condition holds, polling; false on time-out.
bool WaitFor(const std::function<bool()>& condition, int timeout = kWindowTimeout)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeout)
            return false;
        QTest::qWait(100);
    }
    return true;
}

// Whether one of the labels shows path, whole or elided in its middle (a panel header too narrow for a long
// temporary path shows its two ends around an ellipsis).
bool ShowsPath(const QStringList& labels, const QString& path)
{
    for (const QString& label : labels) {
        if (label == path)
            return true;
        const qsizetype dots = label.indexOf(QChar(0x2026));
        if (dots > 0 && dots + 1 < label.size() && label.size() < path.size() && path.startsWith(label.left(dots))
            && path.endsWith(label.mid(dots + 1)))
            return true;
    }
    return false;
}

// Writes a text file of the given size (every byte written, nothing sparse); the hash of its contents.
QByteArray WriteLargeText(const QString& path, qint64 size)
{
    QByteArray block;
    for (int line = 0; block.size() < 1024 * 1024; ++line)
        block += QByteArray("line ") + QByteArray::number(line).rightJustified(8, '0') + " of a large text\n";
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QByteArray();
    for (qint64 left = size; left > 0;) {
        const QByteArray part = block.left(int(std::min<qint64>(left, block.size())));
        if (file.write(part) != part.size())
            return QByteArray();
        hash.addData(part);
        left -= part.size();
    }
    return hash.result();
}

QByteArray FileHash(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result() : QByteArray();
}

// Every entry below a folder, relative to it, for failure reports.
QStringList Entries(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.append(QDir(folder).relativeFilePath(it.next()));
    return entries;
}

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void firstStartRunsWizardThenMainWindow();
    void loginRefusesWrongPassword();
    void secondInstanceEnds();
    void copyIntoStoreAndBack();
    void moveFolderIntoStore();
    void openedFileIsWrittenBack();
    void leftoverCopyIsWrittenBackAtClose();
    void deleteStoreItems();
    void editInSubfolderKeepsPanelInFolder();
    void licenceViewerClosesAlone();
    void viewSwitchKeepsFolderAndCurrentRow();
    void unpluggingWarnsAndEnds();
    void unpluggingDuringJobEnds_data();
    void unpluggingDuringJobEnds();
    void settingsSurviveRestart();
    void closeEndsWhateverHoldsTheSettingsLock_data();
    void closeEndsWhateverHoldsTheSettingsLock();
    void tenWrongPasswordsWipe();

private:
    std::unique_ptr<QProcess> Start(const QStringList& extra = {});
    bool WaitForExit(QProcess& program, int timeout, int* exitCode);
    // Starts the program, logs in and waits for the main window.
    AtSpi::Node StartAndLogin();
    // F10 in the main window; the program must end with 0 and leave nothing on the host.
    void Quit();
    void CheckNothingLeftOnHost();

    // The window with this title once it is shown, with everything in it.
    AtSpi::Node WaitForWindow(const QString& title, int timeout = kWindowTimeout);
    AtSpi::Node MainWindow();
    bool WaitUntilGone(const QString& title, int timeout = kWindowTimeout);
    bool IsShown(const QString& title);
    // Reads the message box with this title, saves a picture of it and closes it with Return.
    QStringList AnswerBox(const QString& title, const QString& screenshot);
    // Reads the question box with this title and presses the button; its texts.
    QStringList AnswerQuestion(const QString& title, const QString& button, const QString& screenshot);

    // An item of a file view of the main window, by its shown name; null when not shown.
    const AtSpi::Node* FindItem(const AtSpi::Node& window, const QString& name);
    bool WaitForItem(const QString& name, bool shown);
    void ClickItem(const QString& name, const QString& keys = QString());
    // The texts of the main window's labels (the panel headers among them).
    QStringList Labels();

    void Focus(const QString& title);
    void Click(const AtSpi::Node& window, const QString& role, const QString& name);
    void ClickAt(const QRect& rect, const QString& keys = QString());
    void Type(const QString& text);
    void Key(const QString& keys);
    void Screenshot(const QString& name);
    void TypeLogin(const QString& password);

    QTemporaryDir m_work;
    QString m_program;
    QString m_simulator;
    QString m_deviceDir;
    QString m_device;
    QString m_home;
    QString m_hostTemp;
    QString m_handlerLog;
    QString m_screens;
    QProcessEnvironment m_environment;
    std::unique_ptr<AtSpi> m_atspi;
    std::unique_ptr<QProcess> m_running;
    // The contents of the folder moved into the store, by path below it.
    QHash<QString, QByteArray> m_movedTree;
    // The hash of the large file that the unplugged jobs work on.
    QByteArray m_largeHash;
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
    m_hostTemp = m_work.path() + QStringLiteral("/host-tmp");
    QDir().mkpath(m_hostTemp);
    m_environment.insert(QStringLiteral("TMPDIR"), m_hostTemp);
    // A home of the test's own: the host panel starts there.
    m_home = m_work.path() + QStringLiteral("/home");
    QDir().mkpath(m_home + QStringLiteral("/Desktop"));
    m_environment.insert(QStringLiteral("HOME"), m_home);

    // The desktop's handler of text files is a script that records what it was given and appends a line, found
    // the way a desktop finds it: a desktop file under XDG_DATA_HOME, the default in XDG_CONFIG_HOME.
    const QString data = m_work.path() + QStringLiteral("/xdg-data");
    const QString config = m_work.path() + QStringLiteral("/xdg-config");
    const QString handler = m_work.path() + QStringLiteral("/handler.sh");
    m_handlerLog = m_work.path() + QStringLiteral("/handler-seen");
    QVERIFY(WriteFile(
        handler,
        QStringLiteral("#!/bin/sh\n"
                       "# What the application was given, then the user's edit.\n"
                       "cp \"$1\" \"%1.tmp\"\n"
                       "printf '%2' >> \"$1\"\n"
                       "mv \"%1.tmp\" \"%1\"\n")
            .arg(m_handlerLog, QString::fromLatin1(kHandlerLine).replace(QLatin1String("\n"), QLatin1String("\\n")))
            .toUtf8()));
    QVERIFY(QFile::setPermissions(handler, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(WriteFile(data + QStringLiteral("/applications/vora-test-editor.desktop"),
                      QStringLiteral("[Desktop Entry]\nType=Application\nName=Test editor\nExec=%1 %f\n"
                                     "MimeType=text/plain;\nNoDisplay=true\n")
                          .arg(handler)
                          .toUtf8()));
    QVERIFY(WriteFile(config + QStringLiteral("/mimeapps.list"),
                      "[Default Applications]\ntext/plain=vora-test-editor.desktop\n"));
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    // No desktop environment: the generic opener (xdg-open) resolves the handler.
    m_environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    m_environment.remove(QStringLiteral("DESKTOP_SESSION"));
    m_environment.remove(QStringLiteral("KDE_FULL_SESSION"));
    m_environment.remove(QStringLiteral("GNOME_DESKTOP_SESSION_ID"));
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
    process->setWorkingDirectory(m_home);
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
            if (window.name == title && window.showing && (title != kMainWindowTitle || window.role == "frame"))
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

AtSpi::Node TestEndToEnd::MainWindow()
{
    return WaitForWindow(kMainWindowTitle);
}

bool TestEndToEnd::IsShown(const QString& title)
{
    for (const AtSpi::Node& window : m_atspi->Windows(kApplicationName))
        if (window.name == title && window.showing && (title != kMainWindowTitle || window.role == "frame"))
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
    // The splash screen and the hidden main widget carry the application's name too: take the largest window.
    QString best;
    qint64 bestArea = -1;
    for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString geometry = Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), id});
        const QRegularExpressionMatch size
            = QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(geometry);
        const qint64 area = size.hasMatch() ? size.captured(1).toLongLong() * size.captured(2).toLongLong() : 0;
        if (area >= bestArea) {
            bestArea = area;
            best = id;
        }
    }
    if (!best.isEmpty())
        Run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), best});
    QTest::qWait(200);
}

void TestEndToEnd::ClickAt(const QRect& rect, const QString& keys)
{
    const QPoint centre = rect.center();
    QStringList arguments {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(centre.x()),
                           QString::number(centre.y())};
    if (!keys.isEmpty())
        arguments << QStringLiteral("keydown") << keys;
    arguments << QStringLiteral("click") << QStringLiteral("1");
    if (!keys.isEmpty())
        arguments << QStringLiteral("keyup") << keys;
    Run(QStringLiteral("xdotool"), arguments);
    QTest::qWait(300);
}

void TestEndToEnd::Click(const AtSpi::Node& window, const QString& role, const QString& name)
{
    const AtSpi::Node* node = window.Find(role, name);
    if (!node)
        qWarning().noquote() << window.Dump();
    QVERIFY2(node, qPrintable(QStringLiteral("no %1 \"%2\" in \"%3\"").arg(role, name, window.name)));
    const QRect rect = m_atspi->Extents(*node);
    QVERIFY2(!rect.isEmpty(), qPrintable(name));
    ClickAt(rect);
}

const AtSpi::Node* TestEndToEnd::FindItem(const AtSpi::Node& window, const QString& name)
{
    for (const QString& role : {QStringLiteral("table cell"), QStringLiteral("tree item"), QStringLiteral("list item")})
        if (const AtSpi::Node* node = window.Find(role, name))
            return node;
    return nullptr;
}

bool TestEndToEnd::WaitForItem(const QString& name, bool shown)
{
    return WaitFor([&] {
        const AtSpi::Node window = MainWindow();
        return (FindItem(window, name) != nullptr) == shown;
    });
}

void TestEndToEnd::ClickItem(const QString& name, const QString& keys)
{
    QVERIFY2(WaitForItem(name, true), qPrintable(QStringLiteral("no item \"%1\" shown").arg(name)));
    const AtSpi::Node window = MainWindow();
    const AtSpi::Node* node = FindItem(window, name);
    QVERIFY(node);
    const QRect rect = m_atspi->Extents(*node);
    QVERIFY2(!rect.isEmpty(), qPrintable(name));
    ClickAt(rect, keys);
}

QStringList TestEndToEnd::Labels()
{
    return MainWindow().Names(QStringLiteral("label"));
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

QStringList TestEndToEnd::AnswerQuestion(const QString& title, const QString& button, const QString& screenshot)
{
    const AtSpi::Node box = WaitForWindow(title);
    if (box.name.isEmpty())
        return {QStringLiteral("<no box titled %1>").arg(title)};
    Screenshot(screenshot);
    const QStringList texts = box.Names(QStringLiteral("label"));
    Click(box, QStringLiteral("push button"), button);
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

AtSpi::Node TestEndToEnd::StartAndLogin()
{
    m_running = Start();
    if (WaitForWindow(kLoginTitle).name.isEmpty())
        return AtSpi::Node();
    TypeLogin(kPassword);
    const AtSpi::Node window = MainWindow();
    if (!window.name.isEmpty())
        Focus(kMainWindowTitle);
    return window;
}

void TestEndToEnd::Quit()
{
    // A key pressed while a progress dialog is up goes to that dialog: wait until the main window stands alone
    // (beside the hidden main widget, which shows nothing).
    const bool alone = WaitFor([&] {
        for (const AtSpi::Node& window : m_atspi->Windows(kApplicationName))
            if (window.showing && window.role != QLatin1String("filler")
                && !(window.name == kMainWindowTitle && window.role == QLatin1String("frame")))
                return false;
        return true;
    });
    QVERIFY2(alone, "a dialog stays open over the main window");
    Focus(kMainWindowTitle);
    Key(QStringLiteral("F10"));
    int code = -1;
    if (!WaitForExit(*m_running, 20000, &code)) {
        Screenshot(QStringLiteral("99-not-ended"));
        for (const AtSpi::Node& window : m_atspi->Windows(kApplicationName))
            if (window.showing)
                qWarning().noquote() << window.Dump();
        QFAIL("F10 does not end the program");
    }
    QCOMPARE(code, 0);
    CheckNothingLeftOnHost();
}

void TestEndToEnd::CheckNothingLeftOnHost()
{
    // The program's temporary folders (the product folder under TMPDIR, the clipboard's and the drag's copies)
    // and the decrypted copies of opened files on the device.
    QCOMPARE(Entries(m_hostTemp), QStringList());
    QVERIFY2(!QFileInfo::exists(m_device + QStringLiteral("/.LaunchBin")),
             qPrintable(Entries(m_device + QStringLiteral("/.LaunchBin")).join(QLatin1Char(' '))));
}

void TestEndToEnd::firstStartRunsWizardThenMainWindow()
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

    // The login follows, then the main window: the host panel in the home folder, the store panel at its root.
    QVERIFY(WaitUntilGone(kWizardTitle));
    QVERIFY2(!WaitForWindow(kLoginTitle).name.isEmpty(), "no login after the wizard");
    Screenshot(QStringLiteral("06-login-after-wizard"));
    TypeLogin(kPassword);
    const AtSpi::Node window = MainWindow();
    QVERIFY2(!window.name.isEmpty(), "no main window after the login");
    QVERIFY(!IsShown(kLoginTitle));
    QVERIFY(WaitForItem(QStringLiteral("Desktop"), true));
    Screenshot(QStringLiteral("07-main-window"));
    const QStringList labels = Labels();
    QVERIFY2(labels.contains(QStringLiteral("Encrypted")), qPrintable(MainWindow().Dump()));
    QVERIFY2(ShowsPath(labels, m_home) || ShowsPath(labels, m_home + QStringLiteral("/Desktop")),
             qPrintable(labels.join(QLatin1Char('|'))));
    Quit();

    QVERIFY(QFile::exists(m_device + QStringLiteral("/.Encrypted Data/secparams.enc")));
    const QString settings = m_device + QStringLiteral("/.Vaultora Settings/Settings.ini");
    QVERIFY(QFile::exists(settings));
    QSettings ini(settings, QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("Application/LocaleName")).toString(), QStringLiteral("en_US"));
    QVERIFY(ini.contains(QStringLiteral("MainWindow/Geometry")));
    QCOMPARE(ini.value(QStringLiteral("MainWindow/ConfirmCopy")).toBool(), true);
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
    QVERIFY2(!MainWindow().name.isEmpty(), "the right password shows no main window");
    QVERIFY(!IsShown(QStringLiteral("Error")));
    Quit();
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

void TestEndToEnd::copyIntoStoreAndBack()
{
    const QByteArray content = RandomBytes(3 * 1024 * 1024 + 123);
    QVERIFY(WriteFile(m_home + QLatin1Char('/') + kBigFileName, content));
    QVERIFY(QDir().mkpath(m_home + QStringLiteral("/out")));

    QVERIFY(!StartAndLogin().name.isEmpty());
    // F5 from the host panel (active at the home folder) into the store panel's root.
    ClickItem(kBigFileName);
    if (QTest::currentTestFailed())
        return;
    Key(QStringLiteral("F5"));
    QCOMPARE(AnswerQuestion(kAttention, QStringLiteral("Yes"), QStringLiteral("50-copy-question")),
             QStringList {QStringLiteral("Copy 1 item(s) to Encrypted")});
    // Shown twice when the store panel lists it as well.
    QVERIFY2(WaitFor([&] {
                 int count = 0;
                 std::function<void(const AtSpi::Node&)> walk = [&](const AtSpi::Node& node) {
                     if (node.showing && node.name == kBigFileName && node.role == QLatin1String("tree item"))
                         ++count;
                     for (const AtSpi::Node& child : node.children)
                         walk(child);
                 };
                 walk(MainWindow());
                 return count == 2;
             }),
             "the copied file does not show in the store panel");
    Screenshot(QStringLiteral("51-copied-into-store"));

    // Into host folder "out", then F5 from the store panel back out to it.
    ClickItem(QStringLiteral("out"));
    Key(QStringLiteral("Return"));
    QVERIFY(WaitForItem(kBigFileName, true));
    QVERIFY(WaitFor([&] { return !Labels().filter(QStringLiteral("/out")).isEmpty(); }));
    ClickItem(kBigFileName);
    if (QTest::currentTestFailed())
        return;
    Key(QStringLiteral("F5"));
    const QString out = m_home + QStringLiteral("/out");
    QCOMPARE(AnswerQuestion(kAttention, QStringLiteral("Yes"), QStringLiteral("52-copy-out-question")),
             QStringList {QStringLiteral("Copy 1 item(s) to %1").arg(out)});
    const QString copied = out + QLatin1Char('/') + kBigFileName;
    QVERIFY2(WaitFor([&] { return QFileInfo(copied).size() == content.size() && !IsShown(QStringLiteral("Copy")); }),
             qPrintable(Entries(out).join(QLatin1Char(' '))));
    Screenshot(QStringLiteral("53-copied-out"));

    // The store's file on the clipboard, read by another program: it gets a decrypted copy, which goes when
    // Vaultora ends.
    ClickItem(kBigFileName);
    Key(QStringLiteral("ctrl+c"));
    int code = -1;
    const QString uris = Run(QStringLiteral("xclip"),
                             {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                              QStringLiteral("-t"), QStringLiteral("text/uri-list")},
                             &code);
    QCOMPARE(code, 0);
    const QString pasted
        = QUrl(uris.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts).value(0)).toLocalFile();
    QVERIFY2(pasted.endsWith(QLatin1Char('/') + kBigFileName), qPrintable(uris));
    QCOMPARE(ReadFile(pasted), content);
    Quit();
    QVERIFY2(!QFileInfo::exists(pasted), qPrintable(pasted));
    QCOMPARE(ReadFile(copied), content);

    StoreReader store(m_device, kPassword);
    QVERIFY(store.IsValid());
    QVERIFY2(store.Names().contains(kBigFileName), qPrintable(store.Names().join(QLatin1Char('|'))));
    QCOMPARE(store.Decrypt(store.PathOf(kBigFileName)), content);
    QVERIFY(QFile::remove(m_home + QLatin1Char('/') + kBigFileName));
    QVERIFY(QDir(m_home + QStringLiteral("/out")).removeRecursively());
}

void TestEndToEnd::moveFolderIntoStore()
{
    m_movedTree = {{QStringLiteral("a.txt"), "alpha\n"},
                   {QStringLiteral("sub/b.bin"), RandomBytes(200000)},
                   {QStringLiteral("sub/deeper/c.txt"), "gamma\n"}};
    const QString tree = m_home + QStringLiteral("/tree");
    for (auto it = m_movedTree.cbegin(); it != m_movedTree.cend(); ++it)
        QVERIFY(WriteFile(tree + QLatin1Char('/') + it.key(), it.value()));

    QVERIFY(!StartAndLogin().name.isEmpty());
    // F7 in the store panel: a new folder "Vault", then into it.
    ClickItem(kBigFileName);
    if (QTest::currentTestFailed())
        return;
    Key(QStringLiteral("F7"));
    QVERIFY(!WaitForWindow(QStringLiteral("New directory")).name.isEmpty());
    Focus(QStringLiteral("New directory"));
    Key(QStringLiteral("ctrl+a"));
    Type(QStringLiteral("Vault"));
    Screenshot(QStringLiteral("60-new-store-folder"));
    Key(QStringLiteral("Return"));
    QVERIFY(WaitUntilGone(QStringLiteral("New directory")));
    ClickItem(QStringLiteral("Vault"));
    Key(QStringLiteral("Return"));
    QVERIFY(WaitFor([&] { return !Labels().filter(QStringLiteral("Vault")).isEmpty(); }));

    // F6 of the host folder into it: the folder leaves the host only once the move has succeeded.
    ClickItem(QStringLiteral("tree"));
    if (QTest::currentTestFailed())
        return;
    Key(QStringLiteral("F6"));
    QCOMPARE(AnswerQuestion(kAttention, QStringLiteral("Yes"), QStringLiteral("61-move-question")),
             QStringList {QStringLiteral("Move 1 item(s) to Encrypted/Vault")});
    QVERIFY2(WaitFor([&] { return !QFileInfo::exists(tree); }), "the moved folder stays on the host");
    Screenshot(QStringLiteral("62-moved-into-store"));

    // The same folder again, answered No at the overwrite question: the source stays.
    QVERIFY(WriteFile(tree + QStringLiteral("/a.txt"), "second alpha\n"));
    Key(QStringLiteral("F5")); // nothing selected in the store panel's new folder: nothing happens
    QVERIFY(!IsShown(kAttention));
    ClickItem(QStringLiteral("tree"));
    if (QTest::currentTestFailed())
        return;
    Key(QStringLiteral("F6"));
    QCOMPARE(AnswerQuestion(kAttention, QStringLiteral("Yes"), QStringLiteral("63-move-again-question")).size(), 1);
    const QStringList overwrite = AnswerQuestion(kAttention, QStringLiteral("No"), QStringLiteral("64-overwrite"));
    QVERIFY2(!overwrite.isEmpty() && overwrite.first().contains(QStringLiteral("tree")),
             qPrintable(overwrite.join(QLatin1Char('|'))));
    QVERIFY(WaitUntilGone(kAttention));
    QVERIFY(WaitFor([&] { return !IsShown(QStringLiteral("Copy")); }));
    QCOMPARE(ReadFile(tree + QStringLiteral("/a.txt")), QByteArray("second alpha\n"));
    Quit();
    QVERIFY(QFileInfo::exists(tree + QStringLiteral("/a.txt")));

    StoreReader store(m_device, kPassword);
    QVERIFY(store.IsValid());
    const QString vault = store.PathOf(QStringLiteral("Vault"));
    QVERIFY(!vault.isEmpty());
    const QString stored = store.PathOf(QStringLiteral("tree"), vault);
    QVERIFY(!stored.isEmpty());
    for (auto it = m_movedTree.cbegin(); it != m_movedTree.cend(); ++it) {
        QString folder = stored;
        const QStringList parts = it.key().split(QLatin1Char('/'));
        for (int i = 0; i + 1 < parts.size(); ++i)
            folder = store.PathOf(parts[i], folder);
        QCOMPARE(store.Decrypt(store.PathOf(parts.last(), folder)), it.value());
    }
    QVERIFY(QDir(tree).removeRecursively());
}

void TestEndToEnd::openedFileIsWrittenBack()
{
    QVERIFY(WriteFile(m_home + QLatin1Char('/') + kNoteName, kNoteText));
    QVERIFY(!StartAndLogin().name.isEmpty());
    ClickItem(kNoteName);
    if (QTest::currentTestFailed())
        return;
    Key(QStringLiteral("F5"));
    AnswerQuestion(kAttention, QStringLiteral("Yes"), QStringLiteral("70-copy-note"));
    QVERIFY(QFile::remove(m_home + QLatin1Char('/') + kNoteName));

    // Enter on the stored file: the desktop's handler gets the decrypted copy and changes it.
    QVERIFY(WaitFor([&] {
        int count = 0;
        std::function<void(const AtSpi::Node&)> walk = [&](const AtSpi::Node& node) {
            if (node.showing && node.name == kNoteName)
                ++count;
            for (const AtSpi::Node& child : node.children)
                walk(child);
        };
        walk(MainWindow());
        return count >= 1;
    }));
    ClickItem(kNoteName);
    Key(QStringLiteral("Return"));
    const AtSpi::Node notice = WaitForWindow(kAttention);
    QVERIFY2(!notice.name.isEmpty(), "no notice after opening the stored file");
    QVERIFY(WaitFor([&] { return QFileInfo::exists(m_handlerLog); }));
    QCOMPARE(ReadFile(m_handlerLog), kNoteText);
    QVERIFY(notice.Names(QStringLiteral("label"))
                .join(QString())
                .startsWith(QStringLiteral("Vaultora will remain locked while you edit the file you just opened.")));
    AnswerBox(kAttention, QStringLiteral("71-open-notice"));
    Quit();

    {
        StoreReader store(m_device, kPassword);
        QVERIFY(store.IsValid());
        QCOMPARE(store.Decrypt(store.PathOf(kNoteName)), kNoteText + kHandlerLine);
    }

    // The next start opens the new content.
    QVERIFY(QFile::remove(m_handlerLog));
    QVERIFY(!StartAndLogin().name.isEmpty());
    Key(QStringLiteral("Tab"));
    ClickItem(kNoteName);
    Key(QStringLiteral("Return"));
    QVERIFY(WaitFor([&] { return QFileInfo::exists(m_handlerLog); }));
    QCOMPARE(ReadFile(m_handlerLog), kNoteText + kHandlerLine);
    AnswerBox(kAttention, QStringLiteral("72-open-again-notice"));
    Quit();
}

void TestEndToEnd::leftoverCopyIsWrittenBackAtClose()
{
    // A decrypted copy that an earlier run left on the device (its editor saved after the last scan): closing the
    // main window stores it, so the change is in the store once the program has ended, not only after a later
    // start.
    QByteArray stored;
    {
        StoreReader store(m_device, kPassword);
        QVERIFY(store.IsValid());
        stored = store.Decrypt(store.PathOf(kNoteName));
    }
    QVERIFY(!stored.isEmpty());
    const QString launchBin = m_device + QStringLiteral("/.LaunchBin");
    QVERIFY(QDir().mkpath(launchBin));
    QVERIFY(QFile::setPermissions(launchBin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray edited = stored + "saved after the last scan\n";
    QVERIFY(WriteFile(launchBin + QLatin1Char('/') + kNoteName, edited));

    QVERIFY(!StartAndLogin().name.isEmpty());
    // The start that finds it stores it, and says which file it wrote back.
    QCOMPARE(AnswerBox(kAttention, QStringLiteral("73-written-back-at-start")),
             QStringList {QStringLiteral("These files were edited while Vaultora last ran, and their changes have now "
                                         "been written back into the store:\n")
                          + kNoteName});
    QVERIFY(WaitForItem(kNoteName, true));
    Quit();

    StoreReader store(m_device, kPassword);
    QVERIFY(store.IsValid());
    QCOMPARE(store.Decrypt(store.PathOf(kNoteName)), edited);
}

void TestEndToEnd::deleteStoreItems()
{
    QString vault;
    QString note;
    {
        StoreReader store(m_device, kPassword);
        QVERIFY(store.IsValid());
        vault = store.PathOf(QStringLiteral("Vault"));
        note = store.PathOf(kNoteName);
    }
    QVERIFY(QFileInfo(vault).isDir());
    QVERIFY(QFileInfo(note).isFile());

    QVERIFY(!StartAndLogin().name.isEmpty());
    ClickItem(kNoteName);
    ClickItem(QStringLiteral("Vault"), QStringLiteral("ctrl"));
    if (QTest::currentTestFailed())
        return;
    Key(QStringLiteral("F8"));
    const QStringList question = AnswerQuestion(kAttention, QStringLiteral("Yes"), QStringLiteral("80-delete"));
    QCOMPARE(question.size(), 1);
    QVERIFY(WaitForItem(QStringLiteral("Vault"), false));
    QVERIFY(WaitForItem(kNoteName, false));
    Screenshot(QStringLiteral("81-deleted"));
    Quit();

    StoreReader store(m_device, kPassword);
    QVERIFY(store.IsValid());
    QCOMPARE(store.Names(), QStringList {kBigFileName});
    QVERIFY(!QFileInfo::exists(vault));
    QVERIFY(!QFileInfo::exists(note));
}

void TestEndToEnd::editInSubfolderKeepsPanelInFolder()
{
    // A stored file in a folder among siblings, opened, edited, OK'd, and the folder entered again, round after round:
    // each write-back's announcement leaves the store panel in its folder, and the program alive.
    const QString tree = m_home + QStringLiteral("/tree");
    const QString notes = QStringLiteral("notes.txt");
    QVERIFY(WriteFile(tree + QStringLiteral("/docs/") + notes, kNoteText));
    QVERIFY(WriteFile(tree + QStringLiteral("/deep/d.txt"), "d\n"));
    QVERIFY(WriteFile(tree + QStringLiteral("/x y/e.txt"), "e\n"));
    QVERIFY(WriteFile(tree + QStringLiteral("/a.txt"), "a\n"));
    bool parsed = false;
    const int rounds = qEnvironmentVariableIntValue("VORA_E2E_EDIT_ROUNDS", &parsed);

    QVERIFY(!StartAndLogin().name.isEmpty());
    ClickItem(QStringLiteral("tree"));
    if (QTest::currentTestFailed())
        return;
    Key(QStringLiteral("F5"));
    AnswerQuestion(kAttention, QStringLiteral("Yes"), QStringLiteral("90-copy-tree"));
    // Once stored, the host's folder goes: every name below is then the store panel's alone.
    QVERIFY(WaitFor([&] { return !IsShown(QStringLiteral("Copying and Encrypting...")); }));
    QVERIFY(QDir(tree).removeRecursively());
    QVERIFY(WaitFor([&] {
        int count = 0;
        std::function<void(const AtSpi::Node&)> walk = [&](const AtSpi::Node& node) {
            if (node.showing && node.name == QLatin1String("tree"))
                ++count;
            for (const AtSpi::Node& child : node.children)
                walk(child);
        };
        walk(MainWindow());
        return count == 1;
    }));

    ClickItem(QStringLiteral("tree"));
    Key(QStringLiteral("Return"));
    QVERIFY(WaitForItem(QStringLiteral("docs"), true));
    const auto inDocs = [&] {
        return !Labels().filter(QStringLiteral("/tree/docs")).isEmpty() && FindItem(MainWindow(), notes)
            && !FindItem(MainWindow(), QStringLiteral("d.txt")) && !FindItem(MainWindow(), QStringLiteral("e.txt"));
    };
    QByteArray expected = kNoteText;
    for (int round = 0; round < (parsed && rounds > 0 ? rounds : 3); ++round) {
        ClickItem(QStringLiteral("docs"));
        Key(QStringLiteral("Return"));
        QVERIFY2(WaitFor(inDocs), qPrintable(Labels().join(QLatin1Char('|'))));
        QFile::remove(m_handlerLog);
        ClickItem(notes);
        Key(QStringLiteral("Return"));
        QVERIFY(WaitFor([&] { return QFileInfo::exists(m_handlerLog); }));
        QCOMPARE(ReadFile(m_handlerLog), expected);
        expected += kHandlerLine;
        AnswerBox(kAttention, QStringLiteral("91-edit-notice-%1").arg(round));
        // The write-back's announcement has been followed by now; nothing was pressed since the OK.
        QTest::qWait(1000);
        QVERIFY2(m_running->state() == QProcess::Running, "the program ended after the OK");
        Screenshot(QStringLiteral("92-after-ok-%1").arg(round));
        QVERIFY2(inDocs(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(Labels().join(QLatin1Char('|')))));
        Focus(kMainWindowTitle);
        Key(QStringLiteral("BackSpace"));
        QVERIFY(WaitForItem(QStringLiteral("docs"), true));
    }
    Quit();

    StoreReader store(m_device, kPassword);
    QVERIFY(store.IsValid());
    const QString docs = store.PathOf(QStringLiteral("docs"), store.PathOf(QStringLiteral("tree")));
    QCOMPARE(store.Decrypt(store.PathOf(notes, docs)), expected);
}

void TestEndToEnd::licenceViewerClosesAlone()
{
    const QString title = QStringLiteral("License Agreement");
    QVERIFY(!StartAndLogin().name.isEmpty());
    // Escape, then Decline: each closes the viewer and the program goes on.
    for (const QString& how : {QStringLiteral("Escape"), QStringLiteral("Decline")}) {
        Click(MainWindow(), QStringLiteral("menu item"), QStringLiteral("Help"));
        Click(MainWindow(), QStringLiteral("menu item"), title);
        if (QTest::currentTestFailed())
            return;
        const AtSpi::Node viewer = WaitForWindow(title);
        QVERIFY2(!viewer.name.isEmpty(), "Help > License Agreement shows no licence");
        Screenshot(QStringLiteral("A0-licence-viewer-") + how);
        if (how == QLatin1String("Escape")) {
            Focus(title);
            Key(QStringLiteral("Escape"));
        } else {
            Click(viewer, QStringLiteral("push button"), how);
        }
        QVERIFY2(WaitUntilGone(title), qPrintable(how));
        QTest::qWait(1000);
        QCOMPARE(m_running->state(), QProcess::Running);
        QVERIFY(IsShown(kMainWindowTitle));
    }
    Screenshot(QStringLiteral("A1-after-licence-viewer"));
    Quit();
}

void TestEndToEnd::viewSwitchKeepsFolderAndCurrentRow()
{
    const QString folder = m_home + QStringLiteral("/pics");
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        QVERIFY(WriteFile(folder + QLatin1Char('/') + QLatin1String(name), "x\n"));
    QVERIFY(!StartAndLogin().name.isEmpty());

    // Return on a host folder enters it; the folder's rows come from the host model's thread after that. F5
    // finds a selected current row there: the copy question counts it.
    ClickItem(QStringLiteral("pics"));
    Key(QStringLiteral("Return"));
    QVERIFY(WaitForItem(QStringLiteral("a.txt"), true));
    QTest::qWait(500);
    Screenshot(QStringLiteral("A2-entered-folder"));
    Key(QStringLiteral("F5"));
    QCOMPARE(AnswerQuestion(kAttention, QStringLiteral("No"), QStringLiteral("A3-copy-after-entering")),
             QStringList {QStringLiteral("Copy 1 item(s) to Encrypted")});

    // The other views show the same folder with the same current row (the panel's title names the current item).
    for (const QString& view :
         {QStringLiteral("List View"), QStringLiteral("Tree View"), QStringLiteral("Detailed View")}) {
        Click(MainWindow(), QStringLiteral("menu item"), QStringLiteral("View"));
        Click(MainWindow(), QStringLiteral("menu item"), view);
        if (QTest::currentTestFailed())
            return;
        QTest::qWait(500);
        Screenshot(QStringLiteral("A4-") + QString(view).remove(QLatin1Char(' ')));
        QVERIFY2(!Labels().filter(QStringLiteral("/pics")).isEmpty(),
                 qPrintable(view + QStringLiteral(": ") + Labels().join(QLatin1Char('|'))));
        Focus(kMainWindowTitle);
        Key(QStringLiteral("F5"));
        QCOMPARE(AnswerQuestion(kAttention, QStringLiteral("No"), QStringLiteral("A5-copy-after-switch")),
                 QStringList {QStringLiteral("Copy 1 item(s) to Encrypted")});
    }

    // F8 of the current row: its neighbour is the selected current row after it, and F8 finds it.
    Focus(kMainWindowTitle);
    Key(QStringLiteral("Down"));
    Key(QStringLiteral("F8"));
    AnswerQuestion(kAttention, QStringLiteral("Yes"), QStringLiteral("A6-delete-question"));
    QVERIFY(WaitFor([&] { return QDir(folder).entryList(QDir::Files).size() == 2; }));
    QVERIFY(WaitForItem(QStringLiteral("b.txt"), false));
    QTest::qWait(500);
    Screenshot(QStringLiteral("A7-after-delete"));
    Focus(kMainWindowTitle);
    Key(QStringLiteral("F8"));
    QCOMPARE(AnswerQuestion(kAttention, QStringLiteral("No"), QStringLiteral("A8-delete-again")),
             QStringList {QStringLiteral("You are about to delete 1 files or folders.\nDo you want to continue?")});
    Quit();
    QVERIFY(QDir(folder).removeRecursively());
}

void TestEndToEnd::unpluggingWarnsAndEnds()
{
    QVERIFY(!StartAndLogin().name.isEmpty());
    int code = -1;
    Run(m_simulator, {QStringLiteral("unplug"), m_deviceDir}, &code);
    QCOMPARE(code, 0);
    QCOMPARE(AnswerBox(kAttention, QStringLiteral("30-unplugged")), QStringList {kUnplugged});
    QVERIFY2(WaitForExit(*m_running, 10000, &code), "the program goes on after the device was unplugged");
    Run(m_simulator, {QStringLiteral("plug"), m_deviceDir}, &code);

    // The next start tells about it, over the main window.
    m_running = Start();
    QVERIFY(!WaitForWindow(kLoginTitle).name.isEmpty());
    TypeLogin(kPassword);
    QVERIFY(!WaitForWindow(kAttention).name.isEmpty());
    QVERIFY2(IsShown(kMainWindowTitle), "the notice comes before the main window");
    QCOMPARE(AnswerBox(kAttention, QStringLiteral("31-not-closed-properly")), QStringList {kNotClosedProperly});
    Quit();

    // A proper end is recorded: the start after it shows no notice.
    QVERIFY(!StartAndLogin().name.isEmpty());
    QVERIFY(WaitForItem(QStringLiteral("Desktop"), true));
    QVERIFY(!IsShown(kAttention));
    Quit();
}

void TestEndToEnd::unpluggingDuringJobEnds_data()
{
    QTest::addColumn<QString>("progressTitle");
    // Opening decrypts the whole file before it looks at the cancel: the warning is answered once it stopped.
    QTest::addColumn<bool>("answerWhenStopped");
    QTest::newRow("copy in") << QStringLiteral("Copying and Encrypting...") << false;
    QTest::newRow("copy out") << QStringLiteral("Decrypting...") << false;
    QTest::newRow("open") << QStringLiteral("Open") << true;
}

void TestEndToEnd::unpluggingDuringJobEnds()
{
    QFETCH(QString, progressTitle);
    QFETCH(bool, answerWhenStopped);
    const QString operation = QString::fromLatin1(QTest::currentDataTag());
    const QString shots = QStringLiteral("unplugged-during-") + QString(operation).replace(QLatin1Char(' '), '-');
    const QString hostFile = m_home + QLatin1Char('/') + kLargeName;

    // The large file on the host for the copy in, in the store (put there as by a finished copy) otherwise.
    QStringList names;
    {
        StoreReader store(m_device, kPassword);
        QVERIFY(store.IsValid());
        names = store.Names();
        if (operation == QLatin1String("copy in")) {
            QVERIFY(!names.contains(kLargeName));
            m_largeHash = WriteLargeText(hostFile, kLargeSize);
        } else if (!names.contains(kLargeName)) {
            const QString source = m_work.path() + QLatin1Char('/') + kLargeName;
            m_largeHash = WriteLargeText(source, kLargeSize);
            QVERIFY(store.AddToRoot(source));
            QVERIFY(QFile::remove(source));
            names = store.Names();
        }
        QVERIFY(!m_largeHash.isEmpty());
    }
    if (operation != QLatin1String("copy in"))
        QFile::remove(hostFile);
    QFile::remove(m_handlerLog);

    QVERIFY(!StartAndLogin().name.isEmpty());
    ClickItem(kLargeName);
    if (QTest::currentTestFailed())
        return;
    if (operation == QLatin1String("open")) {
        Key(QStringLiteral("Return"));
    } else {
        Key(QStringLiteral("F5"));
        QCOMPARE(AnswerQuestion(kAttention, QStringLiteral("Yes"), QStringLiteral("33-") + shots + "-question").size(),
                 1);
    }
    QVERIFY2(!WaitForWindow(progressTitle).name.isEmpty(), qPrintable(progressTitle));

    int code = -1;
    Run(m_simulator, {QStringLiteral("unplug"), m_deviceDir}, &code);
    QElapsedTimer sinceUnplug;
    sinceUnplug.start();
    QCOMPARE(code, 0);
    QVERIFY(!WaitForWindow(kAttention).name.isEmpty());
    if (answerWhenStopped)
        QVERIFY2(WaitUntilGone(progressTitle, 120000), "the job goes on after the unplug");
    QCOMPARE(AnswerBox(kAttention, QStringLiteral("34-") + shots), QStringList {kUnplugged});
    const bool ended = WaitForExit(*m_running, 20000, &code);
    if (!ended)
        Screenshot(QStringLiteral("35-") + shots + QStringLiteral("-not-ended"));
    QVERIFY2(ended, "the program goes on after the device was unplugged during a job");
    qInfo().noquote() << operation << "ended" << sinceUnplug.elapsed() << "ms after the unplug";
    QCOMPARE(code, 0);
    Run(m_simulator, {QStringLiteral("plug"), m_deviceDir}, &code);
    QCOMPARE(code, 0);

    // Nothing of the job is left half done: no partial copy on the host, no handler started.
    if (operation == QLatin1String("copy out")) {
        const QStringList left
            = QDir(m_home).entryList(QDir::AllEntries | QDir::Hidden | QDir::System).filter(kLargeName);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
    }
    QVERIFY(!QFileInfo::exists(m_handlerLog));

    // The store lists only whole items, also after the scan of opened files that the next start runs.
    {
        StoreReader store(m_device, kPassword);
        QVERIFY(store.IsValid());
        QCOMPARE(store.Names(), names);
    }
    m_running = Start();
    QVERIFY(!WaitForWindow(kLoginTitle).name.isEmpty());
    TypeLogin(kPassword);
    QCOMPARE(AnswerBox(kAttention, QStringLiteral("36-") + shots + QStringLiteral("-next-start")),
             QStringList {kNotClosedProperly});
    QVERIFY(WaitForItem(kBigFileName, true));
    Quit();
    StoreReader store(m_device, kPassword);
    QVERIFY(store.IsValid());
    QCOMPARE(store.Names(), names);
    for (const QString& name : names) {
        const QString path = store.PathOf(name);
        if (!QFileInfo(path).isFile())
            continue;
        const QByteArray content = store.Decrypt(path);
        QVERIFY2(!content.isNull(), qPrintable(name));
        if (name == kLargeName)
            QCOMPARE(QCryptographicHash::hash(content, QCryptographicHash::Sha256), m_largeHash);
    }
    if (operation == QLatin1String("copy in")) {
        QCOMPARE(FileHash(hostFile), m_largeHash);
        QVERIFY(QFile::remove(hostFile));
    }
}

void TestEndToEnd::settingsSurviveRestart()
{
    const QString file = m_device + QStringLiteral("/.Vaultora Settings/Settings.ini");
    // The confirmations through the settings dialog of the Options menu.
    AtSpi::Node window = StartAndLogin();
    QVERIFY(!window.name.isEmpty());
    Click(window, QStringLiteral("menu item"), QStringLiteral("Options"));
    if (QTest::currentTestFailed())
        return;
    Click(MainWindow(), QStringLiteral("menu item"), QStringLiteral("Preferences..."));
    if (QTest::currentTestFailed())
        return;
    AtSpi::Node settings = WaitForWindow(QStringLiteral("Settings"));
    QVERIFY(!settings.name.isEmpty());
    Screenshot(QStringLiteral("90-settings-dialog"));
    for (const QString& box : {QStringLiteral("Delete"), QStringLiteral("Copy"), QStringLiteral("Move")}) {
        const QStringList boxes = settings.Names(QStringLiteral("check box"));
        const auto found
            = std::find_if(boxes.cbegin(), boxes.cend(), [&](const QString& name) { return name.contains(box); });
        QVERIFY2(found != boxes.cend(), qPrintable(boxes.join(QLatin1Char('|'))));
        Click(settings, QStringLiteral("check box"), *found);
        settings = WaitForWindow(QStringLiteral("Settings"));
    }
    Click(settings, QStringLiteral("push button"), QStringLiteral("OK"));
    QVERIFY(WaitUntilGone(QStringLiteral("Settings")));

    // Swapped panels, the function-key bar and the status bar from the View menu; a new window size.
    for (const QString& item :
         {QStringLiteral("Swap Panels"), QStringLiteral("Function Keys Button Box"), QStringLiteral("Status Bar")}) {
        Click(MainWindow(), QStringLiteral("menu item"), QStringLiteral("View"));
        Click(MainWindow(), QStringLiteral("menu item"), item);
        if (QTest::currentTestFailed())
            return;
    }
    const QString id = Run(QStringLiteral("xdotool"),
                           {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                            QStringLiteral("^Vaultora$")})
                           .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                           .value(0);
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("windowsize"), QStringLiteral("--sync"), id, QStringLiteral("1000"), QStringLiteral("600")});
    QVERIFY(WaitFor([&] { return m_atspi->Extents(MainWindow()).size() == QSize(1000, 600); }));
    window = MainWindow();
    QVERIFY2(window.Find(QStringLiteral("push button"), QStringLiteral("F5 Copy"))
                 || !window.Names(QStringLiteral("push button")).filter(QStringLiteral("F5")).isEmpty(),
             qPrintable(window.Names(QStringLiteral("push button")).join(QLatin1Char('|'))));
    Screenshot(QStringLiteral("91-before-restart"));
    Quit();

    QSettings saved(file, QSettings::IniFormat);
    QCOMPARE(saved.value(QStringLiteral("MainWindow/ConfirmDelete")).toBool(), false);
    QCOMPARE(saved.value(QStringLiteral("MainWindow/ConfirmCopy")).toBool(), false);
    QCOMPARE(saved.value(QStringLiteral("MainWindow/ConfirmMove")).toBool(), false);
    QCOMPARE(saved.value(QStringLiteral("MainWindow/SwapPanels")).toBool(), true);
    QCOMPARE(saved.value(QStringLiteral("MainWindow/ViewFunctionKeysButtonBox")).toBool(), true);
    QCOMPARE(saved.value(QStringLiteral("MainWindow/ViewStatusBar")).toBool(), true);
    QCOMPARE(saved.value(QStringLiteral("MainWindow/ViewMyComputerPanel")).toBool(), true);

    // The next start shows them all; the store panel stands left of the host panel.
    window = StartAndLogin();
    QVERIFY(!window.name.isEmpty());
    QVERIFY(WaitForItem(QStringLiteral("Desktop"), true));
    QCOMPARE(m_atspi->Extents(MainWindow()).size(), QSize(1000, 600));
    window = MainWindow();
    QVERIFY(!window.Names(QStringLiteral("push button")).filter(QStringLiteral("F5")).isEmpty());
    Screenshot(QStringLiteral("92-after-restart"));
    {
        const AtSpi::Node* hostItem = FindItem(window, QStringLiteral("Desktop"));
        const AtSpi::Node* storeItem = FindItem(window, kBigFileName);
        QVERIFY(hostItem && storeItem);
        QVERIFY(m_atspi->Extents(*storeItem).x() < m_atspi->Extents(*hostItem).x());
    }
    // No confirmation: F5 of the store file into the host home copies at once.
    ClickItem(kBigFileName);
    Key(QStringLiteral("F5"));
    QVERIFY(WaitFor([&] { return QFileInfo(m_home + QLatin1Char('/') + kBigFileName).isFile(); }));
    QVERIFY(!IsShown(kAttention));
    QVERIFY(QFile::remove(m_home + QLatin1Char('/') + kBigFileName));

    // Single-panel mode (Ctrl+M hides My Computer) survives as well.
    Focus(kMainWindowTitle);
    Key(QStringLiteral("ctrl+m"));
    QVERIFY(WaitForItem(QStringLiteral("Desktop"), false));
    Quit();
    QCOMPARE(QSettings(file, QSettings::IniFormat).value(QStringLiteral("MainWindow/ViewMyComputerPanel")).toBool(),
             false);
    QVERIFY(!StartAndLogin().name.isEmpty());
    QVERIFY(WaitForItem(kBigFileName, true));
    QVERIFY(!FindItem(MainWindow(), QStringLiteral("Desktop")));
    Screenshot(QStringLiteral("93-single-panel"));
    Quit();
}

void TestEndToEnd::closeEndsWhateverHoldsTheSettingsLock_data()
{
    QTest::addColumn<bool>("mounted");
    QTest::newRow("folder planted while running") << false;
    // Something mounted on it: the folder cannot be removed at all.
    QTest::newRow("folder that cannot be removed") << true;
}

// Every save of the settings takes a lock file beside them and waits while anything it cannot take over stands in
// its place. The stick's entries can change while the program runs: the close must end all the same.
void TestEndToEnd::closeEndsWhateverHoldsTheSettingsLock()
{
    QFETCH(bool, mounted);
    if (mounted && ::geteuid() != 0)
        QSKIP("NOT CHECKED: this case needs a mount of its own, and mounting needs root; ctest still counts the "
              "program as passed");
    const QString file = m_device + QStringLiteral("/.Vaultora Settings/Settings.ini");
    const QString lock = file + QStringLiteral(".lock");
    const QString held = m_work.path() + QStringLiteral("/held-lock");
    const QByteArray native = QFile::encodeName(lock);
    const auto clear = qScopeGuard([&] {
        if (mounted)
            ::umount2(native.constData(), MNT_DETACH);
        QDir(lock).removeRecursively();
    });

    QVERIFY(!StartAndLogin().name.isEmpty());
    // Saved by the close only if it gets to save.
    QSettings(file, QSettings::IniFormat).remove(QStringLiteral("MainWindow/Geometry"));
    QVERIFY(WriteFile(lock + QStringLiteral("/inside"), "planted"));
    if (mounted) {
        QVERIFY(QDir().mkpath(held));
        QVERIFY2(::mount(QFile::encodeName(held).constData(), native.constData(), nullptr, MS_BIND, nullptr) == 0,
                 std::strerror(errno));
    }

    Focus(kMainWindowTitle);
    Key(QStringLiteral("F10"));
    if (mounted)
        QCOMPARE(AnswerBox(QStringLiteral("Error"), QStringLiteral("95-settings-not-saved")),
                 QStringList {QStringLiteral("Failed to save main window settings")});
    int code = -1;
    if (!WaitForExit(*m_running, 20000, &code)) {
        Screenshot(QStringLiteral("96-close-not-ended"));
        QFAIL("the close does not end");
    }
    QCOMPARE(code, 0);
    CheckNothingLeftOnHost();
    // A lock that could go went, and the settings were saved; one that stays kept them from being saved.
    QCOMPARE(QFileInfo::exists(lock), mounted);
    QCOMPARE(QSettings(file, QSettings::IniFormat).contains(QStringLiteral("MainWindow/Geometry")), !mounted);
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

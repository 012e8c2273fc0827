// The main window's Paste beside other programs on a private X server: text selected in another program changes
// the X11 selection, which leaves Paste as the clipboard has it; another program taking the clipboard turns it off.

#include "DialogTestMain.h"
#include "DialogTestSupport.h"
#include "support/BoxAnswerer.h"
#include "support/PrivateXServer.h"
#include "support/Xclip.h"

#include "app/Application.h"
#include "app/VariableTable.h"
#include "mainwindow/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <memory>

using vora::vaultora::Application;
using vora::vaultora::MainWindow;

class TestMainWindowClipboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void selectionOfAnotherProgramKeepsPaste();

private:
    QAction* Paste() const { return m_window->findChild<QAction*>(QStringLiteral("m_pPasteFromClipboardAction")); }

    std::unique_ptr<SecurityFile> m_file;
    std::unique_ptr<MainWindow> m_window;
    QTemporaryDir m_home;
};

void TestMainWindowClipboard::initTestCase()
{
    if (const QString skip = SkipWithoutXclip(); !skip.isEmpty())
        QSKIP(qPrintable(skip));
    QVERIFY(m_home.isValid());
    qputenv("HOME", m_home.path().toLocal8Bit());
    m_file = std::make_unique<SecurityFile>(*g_device);
    QVERIFY(m_file->IsOpen());
    Application* app = Application::Instance();
    const QString password = QStringLiteral("Blue-kettle-42");
    QCOMPARE(app->GetSecurityParameters().Create(password.utf16(), password.size() * 2), S_OK);
    QCOMPARE(app->GetSecurityParameters().Save(), S_OK);
    QVERIFY(
        QDir().mkpath(Application::Instance()->GetVariable(QString::fromLatin1(vora::vaultora::kDeviceDocumentPath))));
}

void TestMainWindowClipboard::cleanupTestCase()
{
    m_file.reset();
}

void TestMainWindowClipboard::init()
{
    QFile::remove(g_device->SettingsFile());
    m_window = std::make_unique<MainWindow>(nullptr);
    BoxAnswerer answerer;
    m_window->ShowFirstTime();
    QVERIFY(answerer.seen.isEmpty());
}

void TestMainWindowClipboard::cleanup()
{
    m_window.reset();
}

void TestMainWindowClipboard::selectionOfAnotherProgramKeepsPaste()
{
    QClipboard* clipboard = QApplication::clipboard();
    auto* files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(m_home.path())});
    clipboard->setMimeData(files, QClipboard::Clipboard);
    QTRY_VERIFY(Paste()->isEnabled());

    // Another program selects a text: the X server tells this one that the selection changed hands.
    QSignalSpy changed(clipboard, &QClipboard::changed);
    XclipOwner selected("primary", "a few words");
    QVERIFY(selected.IsRunning());
    const auto selectionChanged = [&] {
        return std::any_of(changed.cbegin(), changed.cend(), [](const QList<QVariant>& arguments) {
            return arguments.at(0).value<QClipboard::Mode>() == QClipboard::Selection;
        });
    };
    QVERIFY(QTest::qWaitFor(selectionChanged, 20000));
    QCOMPARE(Xclip({"-selection", "primary", "-o"}), QByteArray("a few words"));
    QVERIFY(Paste()->isEnabled());
    // The files are still there to be pasted.
    QCOMPARE(Xclip({"-selection", "clipboard", "-t", "text/uri-list", "-o"}).trimmed(),
             QUrl::fromLocalFile(m_home.path()).toEncoded());

    // Another program copies a text: nothing left to paste.
    XclipOwner copied("clipboard", "copied text");
    QVERIFY(copied.IsRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!Paste()->isEnabled(), 20000);
}

int main(int argc, char** argv)
{
    // The other programs need an X server; a private one neither needs nor disturbs the user's display.
    PrivateXServer server;
    if (!server.IsRunning())
        std::fprintf(stderr, "X server not started: %s\n", qPrintable(server.Error()));
    return RunDialogTest<TestMainWindowClipboard>(argc, argv);
}

#include "TestMainWindowClipboard.moc"

/*
 * A transfer recorder for the browser tests. Its constructor makes it the SingleApplication's
 * activation window, and its destructor undoes that only if it still holds the role. Every
 * transfer goes through Record, which snapshots each source's bytes with Contents, appends a
 * TransferCall and returns `result`. Every action getter and the panel manager getter return null.
 * App() casts the application instance, so a SingleApplication, as RunBrowserTest makes, must
 * exist before any RecordingCommands is built.
 */
#pragma once

// The main window as the models and the payload see it, for the browser's tests: it records every transfer
// call with its arguments (and the bytes of the sources at the time of the call: plain copies in temporary
// folders are gone once the drop has returned) and answers with a set result. Set as the application's
// activation window; the test program runs inside a SingleApplication.

#include "app/SingleApplication.h"
#include "browser/PanelRequests.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <cstdio>

// One recorded transfer. contents holds one map per URL, in the same order as urls.
struct TransferCall
{
    QString operation;
    QList<QUrl> urls;
    QString folder;
    QString display;
    bool confirmed = false;
    bool paste = false; // asks the paste's question
    // Relative path below each source (the file itself: "") -> its bytes.
    QList<QMap<QString, QByteArray>> contents;
};

class RecordingCommands
    : public QWidget
    , public vora::vaultora::IPanelRequests
{
public:
    // Needs the running application to be a SingleApplication, since App() is used without a
    // check.
    RecordingCommands() { App()->setActivationWindow(this, false); }
    ~RecordingCommands() override
    {
        // Clears the activation window only if it is still this one, so destroying an older
        // recorder does not unregister a newer one.
        if (App()->activationWindow() == this)
            App()->setActivationWindow(nullptr, false);
    }

    static vora::vaultora::SingleApplication* App()
    {
        // qobject_cast gives null when the instance is some other application type.
        return qobject_cast<vora::vaultora::SingleApplication*>(QCoreApplication::instance());
    }

    bool CopyToDevice(const QList<QUrl>& sources, const QString& storeFolder, const QString& displayFolder,
                      vora::vaultora::TransferConfirmation confirmation) override
    {
        return Record("CopyToDevice", sources, storeFolder, displayFolder, confirmation);
    }
    bool MoveToDevice(const QList<QUrl>& sources, const QString& storeFolder, const QString& displayFolder,
                      vora::vaultora::TransferConfirmation confirmation) override
    {
        return Record("MoveToDevice", sources, storeFolder, displayFolder, confirmation);
    }
    bool CopyFromDevice(const QList<QUrl>& storeItems, const QString& hostFolder,
                        vora::vaultora::TransferConfirmation confirmation) override
    {
        return Record("CopyFromDevice", storeItems, hostFolder, QString(), confirmation);
    }
    bool MoveFromDevice(const QList<QUrl>& storeItems, const QString& hostFolder,
                        vora::vaultora::TransferConfirmation confirmation) override
    {
        return Record("MoveFromDevice", storeItems, hostFolder, QString(), confirmation);
    }
    bool CopyOnHost(const QList<QUrl>& sources, const QString& hostFolder,
                    vora::vaultora::TransferConfirmation confirmation) override
    {
        return Record("CopyOnHost", sources, hostFolder, QString(), confirmation);
    }
    bool MoveOnHost(const QList<QUrl>& sources, const QString& hostFolder,
                    vora::vaultora::TransferConfirmation confirmation) override
    {
        return Record("MoveOnHost", sources, hostFolder, QString(), confirmation);
    }

    bool CopyInStore(const QList<QUrl>& storeItems, const QString& storeFolder, const QString& displayFolder,
                     vora::vaultora::TransferConfirmation confirmation) override
    {
        return Record("CopyInStore", storeItems, storeFolder, displayFolder, confirmation);
    }
    bool MoveInStore(const QList<QUrl>& storeItems, const QString& storeFolder, const QString& displayFolder,
                     vora::vaultora::TransferConfirmation confirmation) override
    {
        return Record("MoveInStore", storeItems, storeFolder, displayFolder, confirmation);
    }

    // No actions and no panel manager: every getter returns null.
    QAction* GetRenameAction() const override { return nullptr; }
    QAction* GetMakeDirectoryAction() const override { return nullptr; }
    QAction* GetDeleteAction() const override { return nullptr; }
    QAction* GetCopyToClipboardAction() const override { return nullptr; }
    QAction* GetCutToClipboardAction() const override { return nullptr; }
    QAction* GetPasteFromClipboardAction() const override { return nullptr; }
    QAction* GetRefreshAction() const override { return nullptr; }
    PanelManager* GetPanelManager() const override { return nullptr; }

    QList<TransferCall> calls;
    // The value every transfer returns; true until a test sets it.
    bool result = true;

private:
    // A file maps to one entry under the empty key. A folder maps every file below it, hidden ones
    // included, by relative path, such as "G/c.txt". Unreadable files are left out.
    static QMap<QString, QByteArray> Contents(const QString& path)
    {
        QMap<QString, QByteArray> contents;
        const QFileInfo info(path);
        if (info.isFile()) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                contents.insert(QString(), file.readAll());
            return contents;
        }
        // Only files are entries, so an empty subfolder leaves no trace in the map.
        QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QFile in(file);
            if (in.open(QIODevice::ReadOnly))
                contents.insert(QDir(path).relativeFilePath(file), in.readAll());
        }
        return contents;
    }

    bool Record(const char* operation, const QList<QUrl>& urls, const QString& folder, const QString& display,
                vora::vaultora::TransferConfirmation confirmation)
    {
        // contents starts empty and is filled below.
        TransferCall call {QString::fromLatin1(operation), urls, folder, display, confirmation.IsConfirmed(),
                           confirmation.IsPaste(),         {}};
        for (const QUrl& url : urls)
            call.contents.append(Contents(url.toLocalFile()));
        calls.append(call);
        // The call is recorded before `result` is returned, so calls made to fail are recorded
        // too.
        return result;
    }
};

// Runs the test object inside a SingleApplication of its own (the activation window lives there).
template<typename TestObject> int RunBrowserTest(int argc, char** argv)
{
    // The key includes the process id, so test processes running at once use different keys.
    vora::vaultora::SingleApplication app(
        argc, argv, QStringLiteral("vora-browser-test-%1").arg(QCoreApplication::applicationPid()));
    TestObject test;
    // Lets QFINDTESTDATA look for files relative to the test's source.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#define VORA_BROWSER_TEST_MAIN(TestObject)                                                                             \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        return RunBrowserTest<TestObject>(argc, argv);                                                                 \
    }

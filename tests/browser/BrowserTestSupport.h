/*
 * Scaffolding for the browser tests. RecordingMainWindow implements IPanelRequests: it hands out
 * actions it owns and appends a Call for every transfer request. StoreContent writes files and
 * folders straight into the application's store, reads folder manifests, decrypts stored files and
 * empties the root. Its Decrypt needs the running Application with a master key. RunBrowserTest
 * sets that up and points the host's home and desktop into the device folder. g_device names the
 * device only while RunBrowserTest runs.
 */
#pragma once

// The views and panels reach the application (launch folder, opened files) and the main window's commands, so
// their tests run inside a real Application on a simulated device whose store has a real master key, under a
// stand-in main window that records which transfer operation was asked for.

#include "app/AppTestSupport.h"

#include "app/Application.h"
#include "browser/PanelRequests.h"
#include "crypt/CryptFactory.h"
#include "store/FolderManifest.h"
#include "store/StoreHost.h"
#include "store/StoreOperations.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <string>

// The main window as the browser sees it: its actions, flags and the eight transfer operations, each call recorded.
class RecordingMainWindow
    : public QWidget
    , public vora::vaultora::IPanelRequests
{
public:
    // One entry per transfer call, kept in call order. The from-device and on-host operations
    // leave displayFolder empty.
    struct Call
    {
        QString operation;
        QList<QUrl> urls;
        QString folder;
        QString displayFolder;
        bool confirmed = false;
        bool paste = false; // asks the paste's question
    };

    // The window is the parent of each action, so they are deleted with it. The layout has zero
    // margins so a held widget fills the window.
    RecordingMainWindow()
    {
        auto* layout = new QGridLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // Loops over the members' addresses so that each of the eleven pointers gets its own new
        // action.
        for (QAction** action : {&rename, &makeDirectory, &remove, &copyToClipboard, &cutToClipboard,
                                 &pasteFromClipboard, &refresh, &goToParent, &goToRoot, &goToHome, &goToDesktop}) {
            *action = new QAction(this);
        }
        // Only seven actions get a text; the four go-to actions stay without one.
        rename->setText(QStringLiteral("Rename"));
        makeDirectory->setText(QStringLiteral("New directory"));
        remove->setText(QStringLiteral("Delete"));
        copyToClipboard->setText(QStringLiteral("Copy"));
        cutToClipboard->setText(QStringLiteral("Cut"));
        pasteFromClipboard->setText(QStringLiteral("Paste"));
        refresh->setText(QStringLiteral("Refresh"));
    }

    // Puts a widget into the window, filling it.
    void Hold(QWidget* widget) { static_cast<QGridLayout*>(layout())->addWidget(widget, 0, 0); }

    // Each transfer override forwards to Record under its own operation name.
    bool CopyToDevice(const QList<QUrl>& s, const QString& f, const QString& d,
                      vora::vaultora::TransferConfirmation c) override
    {
        return Record("CopyToDevice", s, f, d, c);
    }
    bool MoveToDevice(const QList<QUrl>& s, const QString& f, const QString& d,
                      vora::vaultora::TransferConfirmation c) override
    {
        return Record("MoveToDevice", s, f, d, c);
    }
    // Operations whose destination is a host folder have no display folder, so an empty one is
    // recorded.
    bool CopyFromDevice(const QList<QUrl>& s, const QString& f, vora::vaultora::TransferConfirmation c) override
    {
        return Record("CopyFromDevice", s, f, QString(), c);
    }
    bool MoveFromDevice(const QList<QUrl>& s, const QString& f, vora::vaultora::TransferConfirmation c) override
    {
        return Record("MoveFromDevice", s, f, QString(), c);
    }
    bool CopyOnHost(const QList<QUrl>& s, const QString& f, vora::vaultora::TransferConfirmation c) override
    {
        return Record("CopyOnHost", s, f, QString(), c);
    }
    bool MoveOnHost(const QList<QUrl>& s, const QString& f, vora::vaultora::TransferConfirmation c) override
    {
        return Record("MoveOnHost", s, f, QString(), c);
    }

    bool CopyInStore(const QList<QUrl>& s, const QString& f, const QString& d,
                     vora::vaultora::TransferConfirmation c) override
    {
        return Record("CopyInStore", s, f, d, c);
    }
    bool MoveInStore(const QList<QUrl>& s, const QString& f, const QString& d,
                     vora::vaultora::TransferConfirmation c) override
    {
        return Record("MoveInStore", s, f, d, c);
    }

    // Each getter returns an action made in the constructor, so it is never null while the window
    // lives.
    QAction* GetRenameAction() const override { return rename; }
    QAction* GetMakeDirectoryAction() const override { return makeDirectory; }
    QAction* GetDeleteAction() const override { return remove; }
    QAction* GetCopyToClipboardAction() const override { return copyToClipboard; }
    QAction* GetCutToClipboardAction() const override { return cutToClipboard; }
    QAction* GetPasteFromClipboardAction() const override { return pasteFromClipboard; }
    QAction* GetRefreshAction() const override { return refresh; }
    // Null unless a test assigns a panel manager.
    PanelManager* GetPanelManager() const override { return panelManager; }

    QList<Call> calls;
    QAction* rename = nullptr;
    QAction* makeDirectory = nullptr;
    QAction* remove = nullptr;
    QAction* copyToClipboard = nullptr;
    QAction* cutToClipboard = nullptr;
    QAction* pasteFromClipboard = nullptr;
    QAction* refresh = nullptr;
    QAction* goToParent = nullptr;
    QAction* goToRoot = nullptr;
    QAction* goToHome = nullptr;
    QAction* goToDesktop = nullptr;
    PanelManager* panelManager = nullptr;

private:
    // Always returns true, so every transfer reports success to its caller. The confirmation is
    // stored only as its two flags.
    bool Record(const char* operation, const QList<QUrl>& urls, const QString& folder, const QString& display,
                vora::vaultora::TransferConfirmation confirmation)
    {
        calls.append({QString::fromLatin1(operation), urls, folder, display, confirmation.IsConfirmed(),
                      confirmation.IsPaste()});
        return true;
    }
};

// Items put straight into the application's store with the store operations.
class StoreContent
{
public:
    // Keeps a reference, so the device must outlive this object.
    explicit StoreContent(const TestDevice& device)
        : m_device(device)
    {
    }

    static QString Root() { return vora::vaultora::GetStoreRoot(); }

    // Returns the item's on-disk path; empty on failure. With overwrite, an item of that name gets the new content
    // and keeps its number, as a write-back stores it.
    QString AddFile(const QString& folder, const QString& name, const QByteArray& content, bool overwrite = false)
    {
        // Each call writes its source into a fresh numbered folder, so sources of the same name
        // never overwrite each other. The first AddFile of "a.txt" writes Base()/sources1/a.txt,
        // the second Base()/sources2/a.txt.
        const QString source = m_device.Base() + QStringLiteral("/sources%1/").arg(++m_count) + name;
        QDir().mkpath(QFileInfo(source).absolutePath());
        QFile file(source);
        // A failed open or a short write gives the empty result before anything reaches the store.
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return QString();
        file.close();
        // Zero-initialised, so the array after the copied name stays zero.
        vora::vaultora::FileInfoRecord record {};
        const std::wstring wide = name.toStdWString();
        std::copy(wide.begin(), wide.end(), record.name);
        std::uint32_t id = 0;
        if (FAILED(vora::vaultora::AddFileToStore(source.toStdWString().c_str(), folder.toStdWString().c_str(), &record,
                                                  &id, nullptr, nullptr, overwrite)))
            return QString();
        // The store names items by number. A folder "/r" and id 7 give "/r/7".
        return folder + QLatin1Char('/') + QString::number(id);
    }

    QString AddFolder(const QString& parent, const QString& name)
    {
        // Receives the new folder's on-disk path, which is returned as it is.
        std::wstring path;
        vora::vaultora::FolderManifestItem item;
        if (FAILED(vora::vaultora::MakeStoreDirectory(parent.toStdWString().c_str(), name.toStdWString().c_str(), path,
                                                      item)))
            return QString();
        return QString::fromStdWString(path);
    }

    // The names a folder's manifest lists.
    static QStringList ManifestNames(const QString& folder)
    {
        vora::vaultora::FolderManifest manifest(vora::vaultora::ManifestPathOf(folder.toStdWString().c_str()).c_str(),
                                                false);
        QStringList names;
        if (!manifest.IsLoaded())
            return {QStringLiteral("<unreadable>")};
        for (auto it = manifest.Begin(); it != manifest.End(); ++it)
            names.append(QString::fromStdWString(it->GetName()));
        // Sorted so that comparisons do not depend on the manifest's order.
        names.sort();
        return names;
    }

    // The on-disk path of the item a folder's manifest lists under a name; empty when there is none.
    static QString PathOf(const QString& folder, const QString& name)
    {
        vora::vaultora::FolderManifest manifest(vora::vaultora::ManifestPathOf(folder.toStdWString().c_str()).c_str(),
                                                false);
        // With duplicate names the first entry listed wins.
        for (auto it = manifest.Begin(); it != manifest.End(); ++it) {
            if (QString::fromStdWString(it->GetName()) == name)
                return folder + QLatin1Char('/') + QString::number(it->GetId());
        }
        return QString();
    }

    // Decrypted contents of a store file, or a null array.
    QByteArray Decrypt(const QString& storeFile)
    {
        // Uses the application's crypt factory and master key, so it needs the Application that
        // RunBrowserTest initialises.
        vora::vaultora::Application* app = vora::vaultora::Application::Instance();
        vora::crypt::ICrypt* engine = nullptr;
        if (FAILED(app->GetCryptFactory().CreateCrypt(&engine)))
            return QByteArray();
        QByteArray result;
        // Decrypts into a temporary file in the device folder and reads it back.
        const QString out = m_device.Base() + QStringLiteral("/decrypted.tmp");
        vora::crypt::SecurityParameters& params = app->GetSecurityParameters();
        if (SUCCEEDED(engine->SetPassword(params.GetMasterKey(), params.GetMasterKeySize()))
            && SUCCEEDED(engine->DecryptFile(storeFile.toStdWString().c_str(), out.toStdWString().c_str(), nullptr,
                                             nullptr, 0))) {
            QFile file(out);
            if (file.open(QIODevice::ReadOnly))
                result = file.readAll();
            // A decrypted empty file yields an empty but non-null array, so callers can tell empty
            // content from failure, which stays null.
            if (result.isNull())
                result = QByteArray("");
        }
        // The temporary file is removed and the engine released on every path after the engine was
        // made.
        QFile::remove(out);
        engine->Release();
        return result;
    }

    // Empties the store root, leaving an empty manifest.
    static void Clear()
    {
        vora::vaultora::FolderManifest manifest(vora::vaultora::ManifestPathOf(Root().toStdWString().c_str()).c_str(),
                                                false);
        // All ids are gathered before any deletion, so the walk over the manifest ends before the
        // store changes.
        QList<std::uint32_t> ids;
        for (auto it = manifest.Begin(); it != manifest.End(); ++it)
            ids.append(it->GetId());
        for (std::uint32_t id : ids)
            vora::vaultora::DeleteStoreItem((Root() + QLatin1Char('/') + QString::number(id)).toStdWString().c_str(),
                                            nullptr);
    }

private:
    const TestDevice& m_device;
    int m_count = 0;
};

// Points at the running device only during RunBrowserTest; null before and after.
inline const TestDevice* g_device = nullptr;

// Runs the cases in an Application on a simulated device with a store that has a master key.
template<typename TestObject> int RunBrowserTest(int argc, char** argv)
{
    // The first lambda gets the device, the second the application. The second returns false to
    // report that setup failed.
    const int result = RunOnSimulatedStick<TestObject>(
        argc, argv,
        [](const TestDevice& device) {
            g_device = &device;
            // The host side of the tests lives in the device's base folder, not in the real home folder.
            const QString home = device.Base() + QStringLiteral("/home");
            QDir().mkpath(home + QStringLiteral("/Desktop"));
            // HOME and XDG_DESKTOP_DIR lead into the device folder, so the home and desktop
            // locations reach the folders made here.
            qputenv("HOME", QFile::encodeName(home));
            qputenv("XDG_DESKTOP_DIR", QFile::encodeName(home + QStringLiteral("/Desktop")));
        },
        [](vora::vaultora::Application& app) {
            // A fixed locale keeps the displayed texts the ones the tests compare with.
            app.SetLocale(QLocale(QStringLiteral("en_US")));
            if (!app.Initialize(nullptr)) {
                std::fprintf(stderr, "the application did not start\n");
                return false;
            }
            const QString password = QStringLiteral("correct horse");
            // The size is in bytes of UTF-16: 13 characters give 26.
            if (FAILED(app.GetSecurityParameters().Create(password.utf16(),
                                                          static_cast<std::uint32_t>(password.size() * 2)))) {
                std::fprintf(stderr, "no master key\n");
                return false;
            }
            return true;
        });
    // Cleared after the run so no pointer to the finished device stays behind.
    g_device = nullptr;
    return result;
}

#define VORA_BROWSER_TEST_MAIN(TestObject)                                                                             \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        return RunBrowserTest<TestObject>(argc, argv);                                                                 \
    }

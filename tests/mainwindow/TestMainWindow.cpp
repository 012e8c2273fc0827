// The main window's decisions, inside a real Application on a simulated device with an unlocked store: the checks
// before a transfer, the confirmation questions and flags, what a move deletes, the hand-over of host copies to
// the file copier, "Settings.ini" and the enabling of the actions.

#include "DialogTestMain.h"
#include "DialogTestSupport.h"
#include "ProgressRecorder.h"
#include "support/BoxAnswerer.h"
#include "support/DesktopHandlers.h"
#include "support/RecordingSteps.h"
#include "support/UrlRecorder.h"

#include "app/Application.h"
#include "app/LaunchedFiles.h"
#include "app/ProgressDialog.h"
#include "app/StoreChanges.h"
#include "app/VariableTable.h"
#include "browser/EncryptedFileSystemMimeData.h"
#include "browser/FunctionKeysButtonBox.h"
#include "browser/Panel.h"
#include "browser/PanelManager.h"
#include "browser/VirtualFileSystemModel.h"
#include "dialogs/RecoverDataDialog.h"
#include "mainwindow/MainWindow.h"
#include "store/StoreOperations.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDataStream>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <memory>

#include <sys/stat.h>

using vora::vaultora::Application;
using vora::vaultora::MainWindow;

namespace {

// The password of the store created in initTestCase, passed as UTF-16 with its length in bytes: 14
// characters, 28 bytes.
const QString kPassword = QStringLiteral("Blue-kettle-42");

// Creates the parent folders, then creates or truncates the file and writes content. True only
// when the open succeeded and every byte was written; a failed mkpath shows up as the open
// failing.
bool WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // The whole file, or an empty array when it cannot be opened, so a missing file and an empty
    // one read alike.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// File URLs of names inside folder, in the order given; nothing checks that the files exist.
QList<QUrl> Urls(const QString& folder, const QStringList& names)
{
    QList<QUrl> urls;
    for (const QString& name : names)
        urls.append(QUrl::fromLocalFile(folder + QLatin1Char('/') + name));
    return urls;
}

// The texts of the boxes seen, in the order they came, for comparisons and failure messages.
QStringList Texts(const QList<SeenBox>& boxes)
{
    QStringList texts;
    for (const SeenBox& box : boxes)
        texts.append(box.text);
    return texts;
}

// A picture of a box as the user sees it, for a look at the failure messages: build/tests/screens/<name>.png.
void Screenshot(QWidget* window, const QString& name)
{
    const QString folder = QStringLiteral(VORA_BINARY_DIR "/tests/screens");
    QDir().mkpath(folder);
    window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The six transfers that Run maps onto the window's methods; confirmation takes them as a data
// column.
enum class Operation { CopyToDevice, MoveToDevice, CopyFromDevice, MoveFromDevice, CopyOnHost, MoveOnHost };

} // namespace

// Lets QTest::addColumn<Operation> and QFETCH carry the enum in data rows.
Q_DECLARE_METATYPE(Operation)

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void checkDestination_data();
    void checkDestination();
    void filterSameDestination_data();
    void filterSameDestination();
    void filterSubfolderDestination_data();
    void filterSubfolderDestination();

    void confirmation_data();
    void confirmation();
    void emptyListAsksNothing();
    void hostCopiesGoToTheCopier_data();
    void hostCopiesGoToTheCopier();
    void hiddenSourcesReachTheCopier_data();
    void hiddenSourcesReachTheCopier();

    void moveToDeviceDeletesOnlyTransferred_data();
    void moveToDeviceDeletesOnlyTransferred();
    void cancelledMoveDeletesNothing();
    void moveToDeviceKeepsCaseTwins_data();
    void moveToDeviceKeepsCaseTwins();
    void cancelAtLastItemDeletesNothing();
    void moveFromDeviceDeletesOnlyTransferred();
    void moveToDeviceKeepsFilesLeftOut();
    void moveFromDeviceKeepsItemThatFailed();
    void copyFromDeviceOfTwoItemsOfOneName();
    void moveFromDeviceCancelledAtQuestion_data();
    void moveFromDeviceCancelledAtQuestion();
    void moveToDeviceDeletesAfterFlush_data();
    void moveToDeviceDeletesAfterFlush();
    void moveFromDeviceDeletesAfterFlush_data();
    void moveFromDeviceDeletesAfterFlush();
    void moveToDeviceKeepsWhatArrived_data();
    void moveToDeviceKeepsWhatArrived();
    void transfersInStore_data();
    void transfersInStore();
    void storeDropAnsweredNoKeepsThatSource();
    void transfersInStoreWithDamagedItem_data();
    void transfersInStoreWithDamagedItem();
    void moveInStoreOfTwoItemsOfOneName();
    void pasteOfItemDeletedSince_data();
    void pasteOfItemDeletedSince();
    void storeChangesAreAnnounced_data();
    void storeChangesAreAnnounced();
    void keyCopiesItemsAsTheyAreNow();
    void pasteAsksItsOwnQuestion_data();
    void pasteAsksItsOwnQuestion();

    void settingsRoundTrip();
    void restoreWithoutFileKeepsDefaults();
    void settingsOfAnotherScreen_data();
    void settingsOfAnotherScreen();
    void swappedSinglePanelRestoresUnswapped();

    void singlePanelModeDisablesCopyAndMove();
    void selectionEnablesCopy();
    void cutIsHidden();
    void fileMenuRecoversData();
    void aboutAndWebPages();
    void handOffsWithoutApplicationSaySo_data();
    void handOffsWithoutApplicationSaySo();
    void languageMenuIsBuiltOnce();
    void closeKeepsCopiesThatCouldNotBeWrittenBack();
    void startSaysWhatItWroteBack();
    void parentFolderKeys_data();
    void parentFolderKeys();
    void copyOutBarsEndOnWhatWasWritten();
    void refreshShowsChangesOfAnotherProgram_data();
    void refreshShowsChangesOfAnotherProgram();

private:
    // The store root: the device document path held in the application's variables.
    QString StoreRoot() const;
    // A top-level store item's path on disk, looked up by the name the store shows; empty when
    // none matches.
    QString StoreItem(const QString& name) const;
    // Host items put into the store root through the window's own copy.
    void PutIntoStore(const QStringList& names);
    // Calls the window's method for operation with these arguments and returns its result;
    // transfers into the store pass "Encrypted" as the destination's display name.
    bool Run(Operation operation, const QList<QUrl>& items, const QString& destination, bool confirmed);
    // A window action by object name, or null.
    QAction* Action(const char* name) const;
    // The store's Docs/a.txt, Docs/b.txt and top.txt; with oldInRoot also an a.txt of its own in the root.
    void PutStoreTree(bool oldInRoot);
    // Stores "Drafts/summary.txt" and "Reports/summary.txt"; items are the two stored files.
    void PutTwoItemsOfOneName(QList<QUrl>& items);
    // An item of a store folder (root for an empty folder) by its display name; empty when there is none.
    QString StoreItemIn(const QString& folder, const QString& name) const;
    // The plain content of a stored file, copied out into a host folder and read; empty when the
    // copy fails or anything other than one file came out.
    QByteArray StoredContent(const QString& storeItem);
    // The display names in a store folder (the root for an empty one), sorted.
    QStringList NamesIn(const QString& folder) const;
    // The current view of the host panel.
    QAbstractItemView* HostView() const;

    // Open from initTestCase until cleanupTestCase resets it.
    std::unique_ptr<SecurityFile> m_file;
    // Made in init and destroyed in cleanup, so every case starts with a new window and no saved
    // settings.
    std::unique_ptr<MainWindow> m_window;
    QTemporaryDir m_home;
    QString m_host; // a fresh host folder for each case
    // Counts the cases, numbering each host folder from case1.
    int m_case = 0;
};

void TestMainWindow::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The host panel starts in the home folder.
    qputenv("HOME", m_home.path().toLocal8Bit());
    // The security file on the simulated device stays open for the whole run.
    m_file = std::make_unique<SecurityFile>(*g_device);
    QVERIFY(m_file->IsOpen());
    Application* app = Application::Instance();
    // Creates and saves the store's security parameters once; every case then works on the same
    // store.
    QCOMPARE(app->GetSecurityParameters().Create(kPassword.utf16(), kPassword.size() * 2), S_OK);
    QCOMPARE(app->GetSecurityParameters().Save(), S_OK);
    // The store root is made once; cleanup empties it after each case but keeps the folder.
    QVERIFY(QDir().mkpath(StoreRoot()));
}

void TestMainWindow::cleanupTestCase()
{
    m_file.reset();
}

void TestMainWindow::init()
{
    // Removing the settings file first makes each window start from the defaults, whatever an
    // earlier case saved.
    QFile::remove(g_device->SettingsFile());
    m_window = std::make_unique<MainWindow>(nullptr);
    {
        BoxAnswerer answerer;
        m_window->ShowFirstTime();
        // A start that asks anything fails the case, with the texts of its boxes joined by '|' as
        // the message.
        QVERIFY2(answerer.seen.isEmpty(), qPrintable(Texts(answerer.seen).join(QLatin1Char('|'))));
    }
    // A new host folder per case, home/case1, home/case2 and on, so the files of earlier cases
    // never meet this one's.
    m_host = m_home.path() + QStringLiteral("/case%1").arg(++m_case);
    QVERIFY(QDir().mkpath(m_host));
}

void TestMainWindow::cleanup()
{
    // The window goes first, before the store is emptied under it.
    m_window.reset();
    // An empty store for the next case.
    QDir store(StoreRoot());
    // Every entry of the store root goes, hidden ones included, except secparams.enc, which stays
    // for the cases to come.
    for (const QString& entry : store.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (entry != QLatin1String("secparams.enc"))
            QFileInfo(store.filePath(entry)).isDir() ? QDir(store.filePath(entry)).removeRecursively()
                                                     : QFile::remove(store.filePath(entry));
}

QString TestMainWindow::StoreRoot() const
{
    return Application::Instance()->GetVariable(QString::fromLatin1(vora::vaultora::kDeviceDocumentPath));
}

QString TestMainWindow::StoreItem(const QString& name) const
{
    // Through the store model, which knows the display names.
    vora::vaultora::VirtualFileSystemModel* model
        = m_window->GetPanelManager()->GetEncryptedFileSystemPanel()->GetModel();
    const QModelIndex root = model->index(StoreRoot(), 0);
    // The root is read again first, so an item stored since the last read is found.
    model->RefreshDirectory(root);
    // Only the root's own rows are searched, and the first of equal display names wins; items
    // inside folders need StoreItemIn.
    for (int row = 0; row < model->rowCount(root); ++row) {
        const QModelIndex item = model->index(row, 0, root);
        if (model->DisplayFileName(item) == name)
            return model->filePath(item);
    }
    return QString();
}

void TestMainWindow::PutIntoStore(const QStringList& names)
{
    // The sources are written under the case's host folder in stored and deleted once they are in
    // the store.
    const QString source = m_host + QStringLiteral("/stored");
    for (const QString& name : names)
        QVERIFY(WriteFile(source + QLatin1Char('/') + name, "stored " + name.toUtf8()));
    BoxAnswerer answerer;
    // confirmed is true, so no question comes; a box of any kind fails the helper.
    QVERIFY(m_window->CopyToDevice(Urls(source, names), StoreRoot(), QStringLiteral("Encrypted"), true));
    QVERIFY(answerer.seen.isEmpty());
    // Each name must then be found at the store root by its display name.
    for (const QString& name : names)
        QVERIFY2(!StoreItem(name).isEmpty(), qPrintable(name));
    // The host copies go, so only the store holds these files.
    QVERIFY(QDir(source).removeRecursively());
}

// The QVERIFY checks here return from this helper alone, so its callers look at
// QTest::currentTestFailed before they go on.
void TestMainWindow::PutTwoItemsOfOneName(QList<QUrl>& items)
{
    const QString source = m_host + QStringLiteral("/tree");
    // Both folders hold a summary.txt; the contents "reports" and "drafts" tell the two apart once
    // they are stored.
    QVERIFY(WriteFile(source + QStringLiteral("/Reports/summary.txt"), "reports"));
    QVERIFY(WriteFile(source + QStringLiteral("/Drafts/summary.txt"), "drafts"));
    BoxAnswerer none;
    // Drafts and Reports go into the store root in one job that must ask nothing.
    QVERIFY(m_window->CopyToDevice(Urls(source, {QStringLiteral("Drafts"), QStringLiteral("Reports")}), StoreRoot(),
                                   QStringLiteral("Encrypted"), true));
    QVERIFY(none.seen.isEmpty());
    const QString drafts = StoreItemIn(QString(), QStringLiteral("Drafts"));
    const QString reports = StoreItemIn(QString(), QStringLiteral("Reports"));
    // items holds Drafts' summary.txt first, then Reports'.
    items = {QUrl::fromLocalFile(StoreItemIn(drafts, QStringLiteral("summary.txt"))),
             QUrl::fromLocalFile(StoreItemIn(reports, QStringLiteral("summary.txt")))};
}

void TestMainWindow::PutStoreTree(bool oldInRoot)
{
    // The tree is built on the host under tree and removed once it is stored.
    const QString source = m_host + QStringLiteral("/tree");
    QVERIFY(WriteFile(source + QStringLiteral("/Docs/a.txt"), "stored a"));
    QVERIFY(WriteFile(source + QStringLiteral("/Docs/b.txt"), "stored b"));
    QVERIFY(WriteFile(source + QStringLiteral("/top.txt"), "stored top"));
    // The root's own a.txt holds "old a", so its content tells it from Docs/a.txt with "stored a".
    if (oldInRoot)
        QVERIFY(WriteFile(source + QStringLiteral("/a.txt"), "old a"));
    QStringList names {QStringLiteral("Docs"), QStringLiteral("top.txt")};
    if (oldInRoot)
        names.append(QStringLiteral("a.txt"));
    BoxAnswerer answerer;
    QVERIFY(m_window->CopyToDevice(Urls(source, names), StoreRoot(), QStringLiteral("Encrypted"), true));
    QVERIFY(answerer.seen.isEmpty());
    QVERIFY(QDir(source).removeRecursively());
}

QString TestMainWindow::StoreItemIn(const QString& folder, const QString& name) const
{
    vora::vaultora::VirtualFileSystemModel* model
        = m_window->GetPanelManager()->GetEncryptedFileSystemPanel()->GetModel();
    // An empty folder stands for the root, read through the invalid index.
    const QModelIndex at = folder.isEmpty() ? QModelIndex() : model->index(folder, 0);
    // Read again first, so items stored since the last read are listed; the first row with the
    // name wins.
    model->RefreshDirectory(at);
    for (int row = 0; row < model->rowCount(at); ++row) {
        const QModelIndex item = model->index(row, 0, at);
        if (model->DisplayFileName(item) == name)
            return model->filePath(item);
    }
    return QString();
}

QStringList TestMainWindow::NamesIn(const QString& folder) const
{
    vora::vaultora::VirtualFileSystemModel* model
        = m_window->GetPanelManager()->GetEncryptedFileSystemPanel()->GetModel();
    const QModelIndex at = folder.isEmpty() ? QModelIndex() : model->index(folder, 0);
    model->RefreshDirectory(at);
    QStringList names;
    for (int row = 0; row < model->rowCount(at); ++row)
        names.append(model->DisplayFileName(model->index(row, 0, at)));
    // Sorted, so comparisons do not depend on the order the model lists its rows.
    names.sort();
    return names;
}

QByteArray TestMainWindow::StoredContent(const QString& storeItem)
{
    // The output folder is read plus the stored file's name on disk, so two items read in one case
    // never share a folder.
    const QString out = m_host + QStringLiteral("/read%1").arg(QFileInfo(storeItem).fileName());
    // confirmed is true, so the copy out asks nothing; a failed mkpath or copy gives an empty
    // result.
    if (!QDir().mkpath(out) || !m_window->CopyFromDevice({QUrl::fromLocalFile(storeItem)}, out, true))
        return QByteArray();
    const QStringList files = QDir(out).entryList(QDir::Files);
    // Exactly one file must have come out; any other count gives an empty result.
    const QByteArray content = files.size() == 1 ? ReadFile(out + QLatin1Char('/') + files.first()) : QByteArray();
    // The folder goes, so the same item can be read again later in the case.
    QDir(out).removeRecursively();
    return content;
}

bool TestMainWindow::Run(Operation operation, const QList<QUrl>& items, const QString& destination, bool confirmed)
{
    switch (operation) {
    case Operation::CopyToDevice:
        // Transfers into the store pass "Encrypted" as the display name of the destination, the
        // name their questions show.
        return m_window->CopyToDevice(items, destination, QStringLiteral("Encrypted"), confirmed);
    case Operation::MoveToDevice:
        return m_window->MoveToDevice(items, destination, QStringLiteral("Encrypted"), confirmed);
    case Operation::CopyFromDevice:
        return m_window->CopyFromDevice(items, destination, confirmed);
    case Operation::MoveFromDevice:
        return m_window->MoveFromDevice(items, destination, confirmed);
    case Operation::CopyOnHost:
        return m_window->CopyOnHost(items, destination, confirmed);
    case Operation::MoveOnHost:
        return m_window->MoveOnHost(items, destination, confirmed);
    }
    // Reached only with a value outside the enum.
    return false;
}

QAction* TestMainWindow::Action(const char* name) const
{
    // Found by object name among all of the window's children; null when no action has that name.
    return m_window->findChild<QAction*>(QString::fromLatin1(name));
}

QAbstractItemView* TestMainWindow::HostView() const
{
    return m_window->GetPanelManager()->GetFileSystemPanel()->GetViewManager()->GetCurrentView();
}

void TestMainWindow::checkDestination_data()
{
    // kind says what is made at the path: a folder, nothing at all (missing) or a plain file; text
    // is the expected error with %1 for the path.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("text");
    QTest::newRow("folder") << "folder" << true << QString();
    QTest::newRow("missing") << "missing" << false << QStringLiteral("Destination %1 does not exist");
    QTest::newRow("file") << "file" << false << QStringLiteral("Destination %1 is not a directory");
}

void TestMainWindow::checkDestination()
{
    QFETCH(QString, kind);
    QFETCH(bool, result);
    QFETCH(QString, text);
    const QString path = m_host + QLatin1Char('/') + kind;
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (kind == QLatin1String("file"))
        QVERIFY(WriteFile(path, "x"));

    BoxAnswerer answerer;
    // The window is passed as the parent of any box the check shows.
    QCOMPARE(m_window->CheckDestination(m_window.get(), path), result);
    // An existing folder passes without any box.
    if (result) {
        QVERIFY(answerer.seen.isEmpty());
        return;
    }
    // A refused destination gives one Error box with only OK, whose text names the path.
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen[0].title, QStringLiteral("Error"));
    QCOMPARE(answerer.seen[0].text, text.arg(path));
    QCOMPARE(answerer.seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void TestMainWindow::filterSameDestination_data()
{
    // The same folder written with and without a trailing slash must both be taken as the source's
    // own folder.
    QTest::addColumn<bool>("trailingSlash");
    QTest::newRow("plain") << false;
    QTest::newRow("trailing slash") << true;
}

void TestMainWindow::filterSameDestination()
{
    QFETCH(bool, trailingSlash);
    const QString other = m_host + QStringLiteral("/other");
    QVERIFY(WriteFile(m_host + QStringLiteral("/a.txt"), "a"));
    QVERIFY(WriteFile(other + QStringLiteral("/b.txt"), "b"));
    // a.txt lies in the destination folder itself, b.txt in another one.
    const QList<QUrl> sources {QUrl::fromLocalFile(m_host + QStringLiteral("/a.txt")),
                               QUrl::fromLocalFile(other + QStringLiteral("/b.txt")),
                               // Not there: nothing to skip, it stays for the copier to report.
                               QUrl::fromLocalFile(m_host + QStringLiteral("/gone.txt"))};
    const QString destination = trailingSlash ? m_host + QLatin1Char('/') : m_host;

    BoxAnswerer answerer;
    // Only a.txt is dropped; b.txt and gone.txt stay, in their order.
    const QList<QUrl> kept = m_window->FilterSameDestination(m_window.get(), sources, destination);
    QCOMPARE(kept, (QList<QUrl> {sources[1], sources[2]}));
    // One box for the one file skipped.
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen[0].title, QStringLiteral("Error"));
    const QString source = m_host + QStringLiteral("/a.txt");
    // The box names the destination as it was passed, with its slash when it had one.
    QCOMPARE(answerer.seen[0].text,
             QStringLiteral("Skipping %1.\nThe destination\n%2\nis the same as the source\n%3")
                 .arg(source, destination, source));
}

void TestMainWindow::filterSubfolderDestination_data()
{
    // The source is the folder src. Destinations at src or below it are refused; srcs only begins
    // with the same letters and is not below it, and the parent holds src without being inside it.
    QTest::addColumn<QString>("destination");
    QTest::addColumn<bool>("skipped");
    QTest::newRow("the folder itself") << "src" << true;
    QTest::newRow("a subfolder") << "src/sub" << true;
    QTest::newRow("deeper down") << "src/sub/deeper" << true;
    QTest::newRow("a sibling") << "srcs" << false;
    QTest::newRow("the parent") << "" << false;
}

void TestMainWindow::filterSubfolderDestination()
{
    QFETCH(QString, destination);
    QFETCH(bool, skipped);
    // The whole tree of destinations exists before the filter runs.
    QVERIFY(QDir().mkpath(m_host + QStringLiteral("/src/sub/deeper")));
    QVERIFY(QDir().mkpath(m_host + QStringLiteral("/srcs")));
    QVERIFY(WriteFile(m_host + QStringLiteral("/file.txt"), "f"));
    const QString source = m_host + QStringLiteral("/src");
    // file.txt beside src is kept in every row, so each row also shows what the filter lets
    // through.
    const QList<QUrl> sources {QUrl::fromLocalFile(m_host + QStringLiteral("/file.txt")), QUrl::fromLocalFile(source)};
    // An empty row value means m_host, the parent of src.
    const QString target = destination.isEmpty() ? m_host : m_host + QLatin1Char('/') + destination;

    BoxAnswerer answerer;
    const QList<QUrl> kept = m_window->FilterSubfolderDestination(sources, target);
    // Nothing refused: both sources stay in order and no box shows.
    if (!skipped) {
        QCOMPARE(kept, sources);
        QVERIFY(answerer.seen.isEmpty());
        return;
    }
    // Only src is dropped, with one Error box naming the source, the target and the source again.
    QCOMPARE(kept, QList<QUrl> {sources[0]});
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen[0].title, QStringLiteral("Error"));
    QCOMPARE(answerer.seen[0].text,
             QStringLiteral("Skipping %1.\nThe destination folder %2 is a subfolder of the source folder %3")
                 .arg(source, target, source));
}

void TestMainWindow::confirmation_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<bool>("copyFlag");
    QTest::addColumn<bool>("moveFlag");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("question"); // empty: none

    // Questions into the store name it by its display name; questions to a host folder carry the
    // path, filled in at %1 in the case.
    const QString copyIn = QStringLiteral("Copy 2 item(s) to Encrypted");
    const QString moveIn = QStringLiteral("Move 2 item(s) to Encrypted");
    // Rows with the flag of the operation's kind on and confirmed false ask. The flag of the other
    // kind has no say, as the rows with only that one on show, and confirmed true asks nothing
    // even with the flag on.
    QTest::newRow("copy in, asked") << Operation::CopyToDevice << true << false << false << copyIn;
    QTest::newRow("copy in, flag off") << Operation::CopyToDevice << false << true << false << QString();
    QTest::newRow("copy in, confirmed") << Operation::CopyToDevice << true << true << true << QString();
    QTest::newRow("move in, asked") << Operation::MoveToDevice << false << true << false << moveIn;
    QTest::newRow("move in, flag off") << Operation::MoveToDevice << true << false << false << QString();
    QTest::newRow("copy out, asked") << Operation::CopyFromDevice << true << false << false << "Copy 2 item(s) to %1";
    QTest::newRow("copy out, flag off") << Operation::CopyFromDevice << false << true << false << QString();
    QTest::newRow("move out, asked") << Operation::MoveFromDevice << false << true << false << "Move 2 item(s) to %1";
    QTest::newRow("move out, confirmed") << Operation::MoveFromDevice << true << true << true << QString();
    QTest::newRow("copy on host, asked") << Operation::CopyOnHost << true << false << false << "Copy 2 item(s) to %1";
    QTest::newRow("move on host, asked") << Operation::MoveOnHost << false << true << false << "Move 2 item(s) to %1";
    QTest::newRow("move on host, flag off") << Operation::MoveOnHost << true << false << false << QString();
}

void TestMainWindow::confirmation()
{
    QFETCH(Operation, operation);
    QFETCH(bool, copyFlag);
    QFETCH(bool, moveFlag);
    QFETCH(bool, confirmed);
    QFETCH(QString, question);

    const bool fromDevice = operation == Operation::CopyFromDevice || operation == Operation::MoveFromDevice;
    const bool onHost = operation == Operation::CopyOnHost || operation == Operation::MoveOnHost;
    QList<QUrl> items;
    QString destination;
    // Copies and moves out need stored items: one.txt and two.txt are put into the store first.
    if (fromDevice) {
        PutIntoStore({QStringLiteral("one.txt"), QStringLiteral("two.txt")});
        items = {QUrl::fromLocalFile(StoreItem(QStringLiteral("one.txt"))),
                 QUrl::fromLocalFile(StoreItem(QStringLiteral("two.txt")))};
        destination = m_host + QStringLiteral("/out");
    } else {
        QVERIFY(WriteFile(m_host + QStringLiteral("/src/one.txt"), "1"));
        QVERIFY(WriteFile(m_host + QStringLiteral("/src/two.txt"), "2"));
        // Host items are two files in src; the question only counts them, 2 here.
        items = Urls(m_host + QStringLiteral("/src"), {QStringLiteral("two.txt"), QStringLiteral("one.txt")});
        // Host transfers go to out, transfers in go to the store root.
        destination = onHost ? m_host + QStringLiteral("/out") : StoreRoot();
    }
    // out is made in every row, so the declined branch can check that it stayed empty.
    QVERIFY(QDir().mkpath(m_host + QStringLiteral("/out")));
    m_window->SetConfirmCopy(copyFlag);
    m_window->SetConfirmMove(moveFlag);

    // Every question is declined.
    BoxAnswerer answerer(QMessageBox::No);
    // Returns false when the question is declined.
    const bool result = Run(operation, items, destination, confirmed);
    if (!question.isEmpty()) {
        QVERIFY(!result);
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].title, QStringLiteral("Attention!"));
        // Questions to host folders get the destination in %1; those into the store have no %1.
        QCOMPARE(answerer.seen[0].text, question.contains(QLatin1String("%1")) ? question.arg(destination) : question);
        QCOMPARE(answerer.seen[0].buttons, QMessageBox::Yes | QMessageBox::No);
        // The box is parented to the window.
        QCOMPARE(answerer.seen[0].parent, m_window.get());
        // Declined: nothing moved anywhere.
        QCOMPARE(QDir(m_host + QStringLiteral("/out")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
        // Every source is still where it was.
        for (const QUrl& item : items)
            QVERIFY(QFileInfo::exists(item.toLocalFile()));
        return;
    }
    // Without a question no box comes at all.
    QVERIFY2(answerer.seen.isEmpty(), qPrintable(Texts(answerer.seen).join(QLatin1Char('|'))));
    QVERIFY(result);
    const bool move = operation == Operation::MoveToDevice || operation == Operation::MoveFromDevice
        || operation == Operation::MoveOnHost;
    // Each file must have arrived: in out on the host, or at the store root by display name.
    for (const QString& name : {QStringLiteral("one.txt"), QStringLiteral("two.txt")}) {
        if (onHost) // the copier works on after the call returned
            QTRY_VERIFY(QFileInfo::exists(m_host + QStringLiteral("/out/") + name));
        else if (fromDevice)
            QVERIFY(QFileInfo::exists(m_host + QStringLiteral("/out/") + name));
        else
            QVERIFY(!StoreItem(name).isEmpty());
    }
    // Sources of moves are gone and those of copies remain; polled, as the host copier may still
    // be working.
    for (const QUrl& item : items)
        QTRY_COMPARE(QFileInfo::exists(item.toLocalFile()), !move);
}

void TestMainWindow::hostCopiesGoToTheCopier_data()
{
    QTest::addColumn<bool>("move");
    QTest::newRow("copy") << false;
    QTest::newRow("move") << true;
}

void TestMainWindow::hostCopiesGoToTheCopier()
{
    QFETCH(bool, move);
    // src holds a file and a folder with a file two levels down.
    const QString source = m_host + QStringLiteral("/src");
    QVERIFY(WriteFile(source + QStringLiteral("/file.txt"), "file"));
    QVERIFY(WriteFile(source + QStringLiteral("/folder/inner/deep.txt"), "deep"));
    const QString out = m_host + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(out));
    // The folder itself and the destination beside it: skipped with its box, the others go.
    const QList<QUrl> items {QUrl::fromLocalFile(source + QStringLiteral("/file.txt")),
                             QUrl::fromLocalFile(source + QStringLiteral("/folder"))};

    BoxAnswerer answerer;
    // confirmed true asks nothing. The copier works on after the call returns, so the results
    // below are polled.
    QVERIFY(move ? m_window->MoveOnHost(items, out, true) : m_window->CopyOnHost(items, out, true));
    // The folder arrives with its whole tree.
    QTRY_COMPARE(ReadFile(out + QStringLiteral("/folder/inner/deep.txt")), QByteArray("deep"));
    QTRY_COMPARE(ReadFile(out + QStringLiteral("/file.txt")), QByteArray("file"));
    // A move removes both sources, a copy keeps them.
    QTRY_COMPARE(QFileInfo::exists(source + QStringLiteral("/folder")), !move);
    QTRY_COMPARE(QFileInfo::exists(source + QStringLiteral("/file.txt")), !move);
    // No box: neither item was refused.
    QVERIFY(answerer.seen.isEmpty());

    // Into its own subfolder: the box, and nothing is queued.
    const QString inner = (move ? out : source) + QStringLiteral("/folder/inner");
    // After a move the folder lives in out, so the second part works on that copy.
    const QList<QUrl> self {QUrl::fromLocalFile((move ? out : source) + QStringLiteral("/folder"))};
    // The call returns true although its only item is refused.
    QVERIFY(move ? m_window->MoveOnHost(self, inner, true) : m_window->CopyOnHost(self, inner, true));
    // One box, the refusal.
    QCOMPARE(answerer.seen.size(), 1);
    QVERIFY(answerer.seen[0].text.contains(QStringLiteral("is a subfolder of the source folder")));
    // inner still holds deep.txt alone: nothing was copied into the folder's own subfolder.
    QCOMPARE(QDir(inner).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList {QStringLiteral("deep.txt")});
}

void TestMainWindow::hiddenSourcesReachTheCopier_data()
{
    QTest::addColumn<bool>("move");
    QTest::newRow("copy") << false;
    QTest::newRow("move") << true;
}

// Hidden entries of a folder the computer panel has read (it hides them) are copied and moved like any other,
// as when another program pastes them; only the destination inside a source is refused.
void TestMainWindow::hiddenSourcesReachTheCopier()
{
    QFETCH(bool, move);
    // src holds a hidden file, a hidden folder with a file in it, and one shown file.
    const QString source = m_host + QStringLiteral("/src");
    QVERIFY(WriteFile(source + QStringLiteral("/.hidden.txt"), "hidden"));
    QVERIFY(WriteFile(source + QStringLiteral("/.config/inner.txt"), "inner"));
    QVERIFY(WriteFile(source + QStringLiteral("/shown.txt"), "shown"));
    const QString out = m_host + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(out));
    vora::vaultora::VirtualFileSystemModel* host = m_window->GetPanelManager()->GetFileSystemPanel()->GetModel();
    // The host model's filter has no Hidden flag, so it leaves dot entries out.
    QVERIFY(!host->filter().testFlag(QDir::Hidden));
    const QModelIndex folder = host->index(source, 0);
    // fetchMore reads src into the model, which then lists shown.txt alone, one row.
    host->fetchMore(folder);
    QTRY_COMPARE(host->rowCount(folder), 1);
    // The hidden folder has no index: the panel never listed it.
    QVERIFY(!host->index(source + QStringLiteral("/.config"), 0).isValid());

    BoxAnswerer answerer;
    const QList<QUrl> items {QUrl::fromLocalFile(source + QStringLiteral("/.config")),
                             QUrl::fromLocalFile(source + QStringLiteral("/.hidden.txt"))};
    // Both hidden items are handed over as URLs, as another program's paste would, and the copier
    // takes them.
    QVERIFY(move ? m_window->MoveOnHost(items, out, true) : m_window->CopyOnHost(items, out, true));
    QTRY_COMPARE(ReadFile(out + QStringLiteral("/.config/inner.txt")), QByteArray("inner"));
    QTRY_COMPARE(ReadFile(out + QStringLiteral("/.hidden.txt")), QByteArray("hidden"));
    QTRY_COMPARE(QFileInfo::exists(source + QStringLiteral("/.config")), !move);
    QTRY_COMPARE(QFileInfo::exists(source + QStringLiteral("/.hidden.txt")), !move);
    // No box: nothing was refused.
    QVERIFY(answerer.seen.isEmpty());

    // A hidden folder into its own subfolder: the box, and nothing is queued.
    const QString config = (move ? out : source) + QStringLiteral("/.config");
    // sub gives a destination inside the hidden folder; after a move that folder lives in out.
    QVERIFY(QDir().mkpath(config + QStringLiteral("/sub")));
    const QList<QUrl> self {QUrl::fromLocalFile(config)};
    QVERIFY(move ? m_window->MoveOnHost(self, config + QStringLiteral("/sub"), true)
                 : m_window->CopyOnHost(self, config + QStringLiteral("/sub"), true));
    QCOMPARE(answerer.seen.size(), 1);
    // The box names the source, the destination and the source again.
    QCOMPARE(answerer.seen[0].text,
             QStringLiteral("Skipping %1.\nThe destination folder %2 is a subfolder of the source folder %3")
                 .arg(config, config + QStringLiteral("/sub"), config));
    // Listed with hidden entries too, so nothing slipped into sub under a dot name.
    QCOMPARE(QDir(config + QStringLiteral("/sub")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList {});
}

// With no items every operation returns true at once: no question comes although every answer
// would be No, the missing destination draws no box, and no progress dialog is made.
void TestMainWindow::emptyListAsksNothing()
{
    BoxAnswerer answerer(QMessageBox::No);
    for (Operation operation : {Operation::CopyToDevice, Operation::MoveToDevice, Operation::CopyFromDevice,
                                Operation::MoveFromDevice, Operation::CopyOnHost, Operation::MoveOnHost})
        QVERIFY(Run(operation, {}, m_host + QStringLiteral("/missing"), false));
    QVERIFY(answerer.seen.isEmpty());
    QVERIFY(m_window->findChildren<vora::vaultora::ProgressDialog*>().isEmpty());
}

void TestMainWindow::moveToDeviceDeletesOnlyTransferred_data()
{
    // existing is the file already in the store whose overwrite is declined; leftOnHost is what
    // stays in src afterwards.
    QTest::addColumn<QString>("existing");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("leftOnHost");
    // The job's code is the last item's: declining the last one fails the move, yet what arrived whole leaves the
    // host as well, wherever the declined item stood.
    QTest::newRow("first declined") << "a.txt" << true << QStringList {QStringLiteral("a.txt")};
    // With c.txt declined, a.txt and b.txt still leave the host though the call returns false.
    QTest::newRow("last declined") << "c.txt" << false << QStringList {QStringLiteral("c.txt")};
}

void TestMainWindow::moveToDeviceDeletesOnlyTransferred()
{
    QFETCH(QString, existing);
    QFETCH(bool, result);
    QFETCH(QStringList, leftOnHost);
    // The item of that name is stored first, holding "stored" and its name.
    PutIntoStore({existing});
    const QString source = m_host + QStringLiteral("/src");
    const QStringList names {QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")};
    // The host files hold "new" and their names, so they differ from the stored one.
    for (const QString& name : names)
        QVERIFY(WriteFile(source + QLatin1Char('/') + name, "new " + name.toUtf8()));

    // Every question is answered No.
    BoxAnswerer answerer(QMessageBox::No);
    QCOMPARE(m_window->MoveToDevice(Urls(source, names), StoreRoot(), QStringLiteral("Encrypted"), true), result);
    QCOMPARE(answerer.seen.size(), 1); // the overwrite question, declined
    // The question names the item in conflict.
    QVERIFY(answerer.seen[0].text.contains(existing));
    // Exactly the declined file remains in src; the two stored ones were deleted.
    QCOMPARE(QDir(source).entryList(QDir::Files), leftOnHost);
    // The declined item keeps its old content in the store.
    QVERIFY(!StoreItem(existing).isEmpty());
    // The declined source is untouched.
    QCOMPARE(ReadFile(source + QLatin1Char('/') + existing), "new " + existing.toUtf8());
}

void TestMainWindow::moveToDeviceKeepsCaseTwins_data()
{
    // Whether the twins are moved inside their folder or picked as two separate items.
    QTest::addColumn<bool>("asFolder");
    QTest::newRow("in a moved folder") << true;
    QTest::newRow("moved together") << false;
}

// The store takes "Makefile" and "makefile" for one name: the move stores one, says so of the other and keeps it
// (and the folder that holds it, which the box names). The twin that was stored leaves the host.
void TestMainWindow::moveToDeviceKeepsCaseTwins()
{
    QFETCH(bool, asFolder);
    const QString source = m_host + QStringLiteral("/src");
    // The names differ only in case; each file holds "content of" and its own name.
    const QStringList names {QStringLiteral("Makefile"), QStringLiteral("makefile")};
    for (const QString& name : names)
        QVERIFY(WriteFile(source + QLatin1Char('/') + name, "content of " + name.toUtf8()));

    // OK answers the error box.
    BoxAnswerer answerer(QMessageBox::Ok);
    const QList<QUrl> items = asFolder ? QList<QUrl> {QUrl::fromLocalFile(source)} : Urls(source, names);
    // The move returns false, as one twin was left out.
    QVERIFY(!m_window->MoveToDevice(items, StoreRoot(), QStringLiteral("Encrypted"), true));
    QCOMPARE(answerer.seen.size(), 1);
    // The box gives the reason: the names differ only in case.
    QVERIFY2(answerer.seen[0].text.contains(QStringLiteral("differ only in case")), qPrintable(answerer.seen[0].text));
    // The note on a folder moved in part comes only when the folder itself was the moved item.
    QCOMPARE(answerer.seen[0].text.contains(
                 QStringLiteral("%1 was moved in part: what was left out of it stays there.").arg(source)),
             asFolder);
    // When the folder moved, the twins are looked for in its stored copy; otherwise at the root.
    const QString folder = asFolder ? StoreItemIn(QString(), QStringLiteral("src")) : QString();
    // Which twin was stored is not fixed: whichever of the two names is found there counts as
    // stored.
    const QString stored = StoreItemIn(folder, names[0]).isEmpty() ? names[1] : names[0];
    QVERIFY(!StoreItemIn(folder, stored).isEmpty());
    const QStringList kept {stored == names[0] ? names[1] : names[0]};
    // Only the other twin remains in src, with its content untouched.
    QCOMPARE(QDir(source).entryList(QDir::Files), kept);
    for (const QString& name : kept)
        QCOMPARE(ReadFile(source + QLatin1Char('/') + name), "content of " + name.toUtf8());
}

void TestMainWindow::cancelledMoveDeletesNothing()
{
    // a.txt is in the store already, so the first item raises the overwrite question.
    PutIntoStore({QStringLiteral("a.txt")});
    const QString source = m_host + QStringLiteral("/src");
    const QStringList names {QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")};
    for (const QString& name : names)
        QVERIFY(WriteFile(source + QLatin1Char('/') + name, "new " + name.toUtf8()));

    // At the overwrite question of the first item the user cancels the job, then lets that item be replaced.
    BoxAnswerer answerer(QMessageBox::Yes);
    // While the question is open, the cancel button of every progress dialog of the window is
    // clicked; the box is answered Yes afterwards.
    answerer.onBox = [this](QMessageBox*) {
        for (auto* dialog : m_window->findChildren<vora::vaultora::ProgressDialog*>())
            if (auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("btnCancel")))
                cancel->click();
    };
    // A cancelled move returns false.
    QVERIFY(!m_window->MoveToDevice(Urls(source, names), StoreRoot(), QStringLiteral("Encrypted"), true));
    // One question only: after the cancel no further item is asked about.
    QCOMPARE(answerer.seen.size(), 1);
    // Also the replaced item stays on the host.
    QCOMPARE(QDir(source).entryList(QDir::Files), names);
}

void TestMainWindow::cancelAtLastItemDeletesNothing()
{
    // Cancelled at the question of the last item, a folder, which the user lets be merged: a folder copy that
    // stops on a cancel ends with a success code, so the job's code says nothing of the cancel. The user asked to
    // stop, and the move deletes no source, not even those that reached the store before.
    const QString stored = m_host + QStringLiteral("/stored");
    // A folder d with old.txt is stored first, so moving a folder of the same name raises the
    // merge question.
    QVERIFY(WriteFile(stored + QStringLiteral("/d/old.txt"), "stored old"));
    {
        BoxAnswerer none;
        QVERIFY(m_window->CopyToDevice({QUrl::fromLocalFile(stored + QStringLiteral("/d"))}, StoreRoot(),
                                       QStringLiteral("Encrypted"), true));
    }
    // d is at the store root before the move starts.
    QVERIFY(!StoreItem(QStringLiteral("d")).isEmpty());
    const QString source = m_host + QStringLiteral("/src");
    const QStringList files {QStringLiteral("a.txt"), QStringLiteral("b.txt")};
    for (const QString& name : files)
        QVERIFY(WriteFile(source + QLatin1Char('/') + name, "new " + name.toUtf8()));
    // The host's d holds inner.txt with new content.
    QVERIFY(WriteFile(source + QStringLiteral("/d/inner.txt"), "new inner"));

    BoxAnswerer answerer(QMessageBox::Yes);
    answerer.onBox = [this](QMessageBox*) {
        for (auto* dialog : m_window->findChildren<vora::vaultora::ProgressDialog*>())
            if (auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("btnCancel")))
                cancel->click();
    };
    // d comes last, after a.txt and b.txt; its question is the one at which the cancel comes.
    QVERIFY(!m_window->MoveToDevice(Urls(source, files + QStringList {QStringLiteral("d")}), StoreRoot(),
                                    QStringLiteral("Encrypted"), true));
    QCOMPARE(answerer.seen.size(), 1);
    // The question names d.
    QVERIFY(answerer.seen[0].text.contains(QStringLiteral("d")));
    // a.txt and b.txt remain in src, though they reached the store.
    QCOMPARE(QDir(source).entryList(QDir::Files), files);
    // d and its file remain on the host, unchanged.
    QCOMPARE(ReadFile(source + QStringLiteral("/d/inner.txt")), QByteArray("new inner"));
}

void TestMainWindow::moveFromDeviceDeletesOnlyTransferred()
{
    PutIntoStore({QStringLiteral("x.txt"), QStringLiteral("y.txt")});
    const QString out = m_host + QStringLiteral("/out");
    // out has its own x.txt, so the move asks whether to replace it, and the answer is No.
    QVERIFY(WriteFile(out + QStringLiteral("/x.txt"), "host x"));
    const QList<QUrl> items {QUrl::fromLocalFile(StoreItem(QStringLiteral("x.txt"))),
                             QUrl::fromLocalFile(StoreItem(QStringLiteral("y.txt")))};

    BoxAnswerer answerer(QMessageBox::No);
    answerer.onBox = [](QMessageBox* box) {
        // The view's deletion of the moved items asks nothing; only the overwrite question comes.
        QVERIFY(box->text().contains(QStringLiteral("x.txt")));
    };
    // The move still returns true: a declined item is no failure.
    QVERIFY(m_window->MoveFromDevice(items, out, true));
    // The overwrite question is the only box.
    QCOMPARE(answerer.seen.size(), 1);
    // x.txt keeps the host's content and stays in the store; y.txt came out with its stored
    // content and left the store.
    QCOMPARE(ReadFile(out + QStringLiteral("/x.txt")), QByteArray("host x"));
    QCOMPARE(ReadFile(out + QStringLiteral("/y.txt")), QByteArray("stored y.txt"));
    QVERIFY(!StoreItem(QStringLiteral("x.txt")).isEmpty());
    QVERIFY(StoreItem(QStringLiteral("y.txt")).isEmpty());
    QVERIFY(!QFileInfo::exists(items[1].toLocalFile()));
}

// A file in a moved folder that cannot be stored: the user is told which and why, and that the folder was moved
// in part. What arrived whole leaves the host, in the folder too; the file left out stays, with the folders on its
// way.
void TestMainWindow::moveToDeviceKeepsFilesLeftOut()
{
    const QString source = m_host + QStringLiteral("/src");
    // docs holds a file and a deeper folder with another file; single.txt stands beside docs.
    QVERIFY(WriteFile(source + QStringLiteral("/docs/a.txt"), "a"));
    QVERIFY(WriteFile(source + QStringLiteral("/docs/deep/b.txt"), "b"));
    QVERIFY(WriteFile(source + QStringLiteral("/single.txt"), "single"));
    // A named pipe beside b.txt is not a regular file, so the store cannot take it.
    const QString pipe = source + QStringLiteral("/docs/deep/pipe");
    // mkfifo returns 0 on success; 0600 lets only the owner read and write.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    BoxAnswerer answerer(QMessageBox::Ok);
    // One item left out makes the whole move return false.
    QVERIFY(!m_window->MoveToDevice(Urls(source, {QStringLiteral("docs"), QStringLiteral("single.txt")}), StoreRoot(),
                                    QStringLiteral("Encrypted"), true));
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen[0].title, QStringLiteral("Error"));
    // The box gives the item and its reason, a blank line, then the folder moved in part.
    QCOMPARE(answerer.seen[0].text,
             QStringLiteral("%1 was left out:\nIt is not a regular file.\n\n"
                            "%2 was moved in part: what was left out of it stays there.")
                 .arg(pipe, source + QStringLiteral("/docs")));
    // The pipe stays, and with it docs and deep, the folders on its way.
    QVERIFY(QFileInfo(pipe).exists());
    // Every regular file left the host, in the folder too.
    QVERIFY(!QFileInfo::exists(source + QStringLiteral("/docs/a.txt")));
    QVERIFY(!QFileInfo::exists(source + QStringLiteral("/docs/deep/b.txt")));
    QVERIFY(!QFileInfo::exists(source + QStringLiteral("/single.txt")));
    QVERIFY(!StoreItem(QStringLiteral("single.txt")).isEmpty());
    // The stored docs holds a.txt, without the pipe.
    const QString docs = StoreItem(QStringLiteral("docs"));
    QVERIFY(!StoreItemIn(docs, QStringLiteral("a.txt")).isEmpty());
}

// A move out whose item meets a folder of its name on the host: the box names it with the system's reason, the other
// item comes out and leaves the store, the failed one stays in it.
void TestMainWindow::moveFromDeviceKeepsItemThatFailed()
{
    PutIntoStore({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    const QString out = m_host + QStringLiteral("/out");
    // A folder named a.txt in out is in the way of the file a.txt.
    QVERIFY(QDir().mkpath(out + QStringLiteral("/a.txt")));
    const QList<QUrl> items {QUrl::fromLocalFile(StoreItem(QStringLiteral("a.txt"))),
                             QUrl::fromLocalFile(StoreItem(QStringLiteral("b.txt")))};

    BoxAnswerer answerer(QMessageBox::Ok);
    // The box is saved as a picture for a look at the message.
    answerer.onBox = [](QMessageBox* box) { Screenshot(box, QStringLiteral("copy-out-item-failed")); };
    QVERIFY(!m_window->MoveFromDevice(items, out, true));
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen[0].title, QStringLiteral("Error"));
    // The box carries the critical icon.
    QCOMPARE(answerer.seen[0].icon, QMessageBox::Critical);
    // The reason is the system's own text for EISDIR, as the library turns that code into a status
    // and a message.
    QCOMPARE(answerer.seen[0].text,
             QStringLiteral("%1/a.txt was left out:\n%2")
                 .arg(out, vora::util::ErrorText(vora::util::StatusFromErrorCode(EISDIR))));
    // b.txt came out whole.
    QCOMPARE(ReadFile(out + QStringLiteral("/b.txt")), QByteArray("stored b.txt"));
    // The folder in the way is untouched.
    QVERIFY(QFileInfo(out + QStringLiteral("/a.txt")).isDir());
    // a.txt stays in the store, while b.txt left it.
    QVERIFY(!StoreItem(QStringLiteral("a.txt")).isEmpty());
    QVERIFY(StoreItem(QStringLiteral("b.txt")).isEmpty());
}

// Two selected store items of one name from different folders: the second is left out for that reason, and the box
// does not call the store tampered with.
void TestMainWindow::copyFromDeviceOfTwoItemsOfOneName()
{
    QList<QUrl> items;
    PutTwoItemsOfOneName(items);
    // A failure inside the helper ends the case here, since its checks return from the helper
    // alone.
    if (QTest::currentTestFailed())
        return;
    const QString drafts = StoreItemIn(QString(), QStringLiteral("Drafts"));
    const QString reports = StoreItemIn(QString(), QStringLiteral("Reports"));
    const QString out = m_host + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(out));

    BoxAnswerer answerer(QMessageBox::Ok);
    answerer.onBox = [](QMessageBox* box) { Screenshot(box, QStringLiteral("copy-out-same-name")); };
    // One item left out: the copy returns false.
    QVERIFY(!m_window->CopyFromDevice(items, out, true));
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen[0].text,
             QStringLiteral("%1/summary.txt was left out:\nAnother of the selected items has the same name.").arg(out));
    // The reason is the name clash, not damage to the store.
    QVERIFY(!answerer.seen[0].text.contains(QStringLiteral("tampered")));
    // Only one summary.txt came out.
    QCOMPARE(QDir(out).entryList(QDir::Files), QStringList {QStringLiteral("summary.txt")});
    // The one that came out is from the folder whose store path compares lower: drafts when
    // Drafts' path sorts before Reports'.
    QCOMPARE(ReadFile(out + QStringLiteral("/summary.txt")), QByteArray(drafts < reports ? "drafts" : "reports"));
}

void TestMainWindow::moveFromDeviceCancelledAtQuestion_data()
{
    QTest::addColumn<int>("answer");
    // The answer given to the overwrite question, after the cancel.
    QTest::newRow("then Yes") << int(QMessageBox::Yes);
    QTest::newRow("then No") << int(QMessageBox::No);
}

// The user cancels a move out at its overwrite question: nothing leaves the store, not even the item that came out
// before the question.
void TestMainWindow::moveFromDeviceCancelledAtQuestion()
{
    QFETCH(int, answer);
    PutIntoStore({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")});
    const QString out = m_host + QStringLiteral("/out");
    // out has b.txt, so the second of three items raises the question.
    QVERIFY(WriteFile(out + QStringLiteral("/b.txt"), "host b"));
    const QList<QUrl> items {QUrl::fromLocalFile(StoreItem(QStringLiteral("a.txt"))),
                             QUrl::fromLocalFile(StoreItem(QStringLiteral("b.txt"))),
                             QUrl::fromLocalFile(StoreItem(QStringLiteral("c.txt")))};

    BoxAnswerer answerer {QMessageBox::StandardButton(answer)};
    // At the question the job is cancelled, then the row's answer is given.
    answerer.onBox = [this](QMessageBox*) {
        for (auto* dialog : m_window->findChildren<vora::vaultora::ProgressDialog*>())
            if (auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("btnCancel")))
                cancel->click();
    };
    // The cancelled move returns false.
    QVERIFY(!m_window->MoveFromDevice(items, out, true));
    // One question, for b.txt.
    QCOMPARE(answerer.seen.size(), 1);
    QVERIFY(answerer.seen[0].text.contains(QStringLiteral("b.txt")));
    // All three stay in the store, a.txt too, though it came out before the question.
    for (const QUrl& item : items)
        QVERIFY2(QFileInfo::exists(item.toLocalFile()), qPrintable(item.toLocalFile()));
    // a.txt came out, b.txt keeps the host's content whatever the answer, and c.txt never came
    // out.
    QCOMPARE(ReadFile(out + QStringLiteral("/a.txt")), QByteArray("stored a.txt"));
    QCOMPARE(ReadFile(out + QStringLiteral("/b.txt")), QByteArray("host b"));
    QVERIFY(!QFileInfo::exists(out + QStringLiteral("/c.txt")));
}

void TestMainWindow::moveToDeviceDeletesAfterFlush_data()
{
    // Whether every flush step fails.
    QTest::addColumn<bool>("flushFails");
    QTest::newRow("flushed") << false;
    QTest::newRow("flush fails") << true;
}

// A move into the store deletes the host sources only once the device was flushed, with a flush per listing saved, not
// one per file. A flush that fails keeps every source and says so.
void TestMainWindow::moveToDeviceDeletesAfterFlush()
{
    QFETCH(bool, flushFails);
    const QString source = m_host + QStringLiteral("/src");
    // Enough files that a flush per file would show beside the store's own flushes before its listings.
    QStringList paths {source + QStringLiteral("/single.txt")};
    // 40 files in docs plus single.txt: 41 sources.
    for (int i = 0; i < 40; ++i)
        paths << source + QStringLiteral("/docs/f%1.txt").arg(i);
    // Each file holds "content of" and its own path, so every one can be checked afterwards.
    for (const QString& path : paths)
        QVERIFY(WriteFile(path, "content of " + path.toUtf8()));
    const QList<QUrl> items = Urls(source, {QStringLiteral("docs"), QStringLiteral("single.txt")});

    // Records the worker's steps; with failing set, the steps of that name fail.
    vora::test::RecordingSteps steps;
    if (flushFails)
        steps.failing = QStringLiteral("sync file system");
    // On the worker, at each flush: the sources still there.
    QList<int> presentAtFlush;
    // At each flush, counts how many of the 41 sources are still on the host.
    steps.onStep = [&](const QString& step) {
        if (step.startsWith(QLatin1String("sync file system")))
            presentAtFlush << int(
                std::count_if(paths.begin(), paths.end(), [](const QString& path) { return QFileInfo::exists(path); }));
    };
    // OK answers the error boxes of a failing flush.
    BoxAnswerer answerer(QMessageBox::Ok);
    // The move returns true exactly when the flushes do not fail.
    QCOMPARE(m_window->MoveToDevice(items, StoreRoot(), QStringLiteral("Encrypted"), true), !flushFails);

    // At least one flush happened.
    QVERIFY(!presentAtFlush.isEmpty());
    // Fewer flushes than sources: one per listing saved, not one per file; the recorded steps are
    // printed when not.
    QVERIFY2(presentAtFlush.size() < paths.size(), qPrintable(steps.steps.join(QLatin1Char('|'))));
    // At each flush all 41 sources are still on the host: deleting comes after.
    for (int present : presentAtFlush)
        QCOMPARE(present, paths.size());
    if (flushFails) {
        // Each listing's flush fails, before the listing goes into place: each failure says so.
        QVERIFY(!answerer.seen.isEmpty());
        // Every box is an Error box.
        for (const auto& box : answerer.seen)
            QCOMPARE(box.title, QStringLiteral("Error"));
        // Each source keeps its content.
        for (const QString& path : paths)
            QCOMPARE(ReadFile(path), "content of " + path.toUtf8());
    } else {
        // A good flush asks nothing; single.txt is stored, and docs and single.txt are gone from
        // the host.
        QVERIFY(answerer.seen.isEmpty());
        QVERIFY(!StoreItem(QStringLiteral("single.txt")).isEmpty());
        QVERIFY(!QFileInfo::exists(source + QStringLiteral("/docs")));
        QVERIFY(!QFileInfo::exists(source + QStringLiteral("/single.txt")));
    }
}

void TestMainWindow::moveFromDeviceDeletesAfterFlush_data()
{
    // The same two rows: flushed, and flush failing.
    moveToDeviceDeletesAfterFlush_data();
}

// A move out of the store deletes the store items only once the host's disk was flushed; a flush that fails keeps
// them all and says so.
void TestMainWindow::moveFromDeviceDeletesAfterFlush()
{
    QFETCH(bool, flushFails);
    PutIntoStore({QStringLiteral("x.txt"), QStringLiteral("y.txt")});
    // The two stored items' paths, whose presence is counted at the first flush.
    const QStringList entries {StoreItem(QStringLiteral("x.txt")), StoreItem(QStringLiteral("y.txt"))};
    const QString out = m_host + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(out));

    vora::test::RecordingSteps steps;
    if (flushFails)
        steps.failing = QStringLiteral("sync file system");
    QStringList flushes;
    // -1 until the first flush, then how many of the two items were still in the store at that
    // moment.
    int entriesAtFirstFlush = -1;
    // Only the first flush counts the items; every flush is listed by its step name.
    steps.onStep = [&](const QString& step) {
        if (!step.startsWith(QLatin1String("sync file system")))
            return;
        if (flushes.isEmpty())
            entriesAtFirstFlush = int(std::count_if(entries.begin(), entries.end(),
                                                    [](const QString& path) { return QFileInfo::exists(path); }));
        flushes << step;
    };
    BoxAnswerer answerer(QMessageBox::Ok);
    // Returns true exactly when the flushes do not fail.
    QCOMPARE(m_window->MoveFromDevice({QUrl::fromLocalFile(entries[0]), QUrl::fromLocalFile(entries[1])}, out, true),
             !flushFails);

    QVERIFY(!flushes.isEmpty());
    // The first flush is the host side's, its step named with "out".
    QCOMPARE(flushes.first(), QStringLiteral("sync file system out"));
    // Both items were still in the store at the first flush.
    QCOMPARE(entriesAtFirstFlush, 2);
    // Both copies arrive in either row; only the deletion in the store depends on the flush.
    QCOMPARE(ReadFile(out + QStringLiteral("/x.txt")), QByteArray("stored x.txt"));
    QCOMPARE(ReadFile(out + QStringLiteral("/y.txt")), QByteArray("stored y.txt"));
    if (flushFails) {
        QCOMPARE(answerer.seen.size(), 1);
        // One box, naming out and the system's text for EIO.
        QCOMPARE(answerer.seen[0].text,
                 QStringLiteral("The copied items could not be written to %1:\n%2\nThey may be incomplete there, "
                                "and no source was deleted.")
                     .arg(out, vora::util::ErrorText(vora::util::StatusFromErrorCode(EIO))));
        // A failed flush keeps both items in the store.
        QVERIFY(!StoreItem(QStringLiteral("x.txt")).isEmpty());
        QVERIFY(!StoreItem(QStringLiteral("y.txt")).isEmpty());
    } else {
        QVERIFY(answerer.seen.isEmpty());
        // A good flush removes both from the store.
        QVERIFY(StoreItem(QStringLiteral("x.txt")).isEmpty());
        QVERIFY(StoreItem(QStringLiteral("y.txt")).isEmpty());
    }
}

void TestMainWindow::moveToDeviceKeepsWhatArrived_data()
{
    QTest::addColumn<QString>("arrives"); // below the moved folder "docs"
    QTest::addColumn<QStringList>("stays"); // below "docs"
    // A new file directly in docs.
    QTest::newRow("a new file") << "late.txt" << QStringList {QStringLiteral("late.txt")};
    QTest::newRow("a file in a new folder") << "new/late.txt" << QStringList {QStringLiteral("new/late.txt")};
    // A file written where b.txt already stood, in sub: both sub and the file stay.
    QTest::newRow("a new version of a stored file")
        << "sub/b.txt" << QStringList {QStringLiteral("sub"), QStringLiteral("sub/b.txt")};
}

// Something another program puts into a moved folder once the copy has read it (here: as the copy flushes the device)
// was never stored: it stays on the host with the folders that hold it, and a note names the folder; what was stored
// goes, and the move succeeds.
void TestMainWindow::moveToDeviceKeepsWhatArrived()
{
    QFETCH(QString, arrives);
    QFETCH(QStringList, stays);
    // docs holds a.txt and sub/b.txt.
    const QString docs = m_host + QStringLiteral("/src/docs");
    QVERIFY(WriteFile(docs + QStringLiteral("/a.txt"), "a"));
    QVERIFY(WriteFile(docs + QStringLiteral("/sub/b.txt"), "b"));
    // Longer than the one-byte files, so a changed file has another size as well.
    const QByteArray late = "written during the move, a little longer";

    vora::test::RecordingSteps steps;
    bool written = false;
    // The late file is written at the first flush, once; later flushes leave it.
    steps.onStep = [&](const QString& step) {
        if (!written && step.startsWith(QLatin1String("sync file system")))
            written = WriteFile(docs + QLatin1Char('/') + arrives, late);
    };
    BoxAnswerer answerer(QMessageBox::Ok);
    // The move returns true despite the note.
    QVERIFY(m_window->MoveToDevice({QUrl::fromLocalFile(docs)}, StoreRoot(), QStringLiteral("Encrypted"), true));
    // The late file was really written.
    QVERIFY(written);
    // One box, an Attention note naming docs.
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen[0].title, QStringLiteral("Attention!"));
    QCOMPARE(answerer.seen[0].text,
             QStringLiteral("%1 stays where it was: something in it was added or changed during the move.").arg(docs));

    // The late file stays, with its content.
    QCOMPARE(ReadFile(docs + QLatin1Char('/') + arrives), late);
    QStringList left;
    // Everything left below docs, hidden entries included, as paths relative to docs.
    QDirIterator it(docs, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        left << QDir(docs).relativeFilePath(it.next());
    left.sort();
    QStringList expected = stays;
    // A late file in a new folder also keeps that folder, added when the row does not list it:
    // new/late.txt adds new.
    if (arrives.contains(QLatin1Char('/')) && !expected.contains(QFileInfo(arrives).path()))
        expected << QFileInfo(arrives).path();
    expected.sort();
    QCOMPARE(left, expected);
    // What was stored is in the store as it was read.
    const QString stored = StoreItem(QStringLiteral("docs"));
    QVERIFY(!stored.isEmpty());
    // Docs/a.txt was stored with its content "a", as it was read.
    QCOMPARE(StoredContent(StoreItemIn(stored, QStringLiteral("a.txt"))), QByteArray("a"));
}

void TestMainWindow::transfersInStore_data()
{
    QTest::addColumn<bool>("move");
    QTest::addColumn<QStringList>("sources"); // "Docs/a.txt" or "top.txt"
    QTest::addColumn<QString>("target"); // "" for the root, or "Docs"
    QTest::addColumn<bool>("oldInRoot");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("boxes"); // a part of each box's text
    QTest::addColumn<QStringList>("rootAfter");
    QTest::addColumn<QStringList>("docsAfter");
    // Answers as ints, for the data column.
    const int yes = QMessageBox::Yes;
    const int no = QMessageBox::No;
    // all is the root after a.txt arrives there; first is the root as PutStoreTree leaves it.
    const QStringList all {QStringLiteral("Docs"), QStringLiteral("a.txt"), QStringLiteral("top.txt")};
    const QStringList first {QStringLiteral("Docs"), QStringLiteral("top.txt")};
    const QStringList ab {QStringLiteral("a.txt"), QStringLiteral("b.txt")};
    const QStringList abTop {QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("top.txt")};
    // The box a move gets for an item whose destination is the folder it is already in.
    const QString skip = QStringLiteral("Skipping Encrypted/Docs/a.txt.\nThe destination\nEncrypted/Docs\nis the same "
                                        "as the source\nEncrypted/Docs/a.txt");

    // Copy of Docs/a.txt to the root, asked and answered Yes: the root gains a.txt, Docs keeps a
    // and b.
    QTest::newRow("copy, asked, yes") << false << QStringList {"Docs/a.txt"} << "" << false << true << yes << true
                                      << QStringList {"Copy 1 item(s) to Encrypted"} << all << ab;
    // The same answered No: nothing changes and the call returns false.
    QTest::newRow("copy, asked, no") << false << QStringList {"Docs/a.txt"} << "" << false << true << no << false
                                     << QStringList {"Copy 1 item(s) to Encrypted"} << first << ab;
    // Copy of top.txt into Docs without a question: top.txt is then in both.
    QTest::newRow("copy, not asked") << false << QStringList {"top.txt"} << "Docs" << false << false << yes << true
                                     << QStringList {} << first << abTop;
    // Move of Docs/a.txt to the root, asked and answered Yes: a.txt leaves Docs.
    QTest::newRow("move, asked, yes") << true << QStringList {"Docs/a.txt"} << "" << false << true << yes << true
                                      << QStringList {"Move 1 item(s) to Encrypted"} << all << QStringList {"b.txt"};
    // Move of Docs/a.txt into Docs: skipped with a box, and the call still returns true.
    QTest::newRow("move into its own folder skipped") << true << QStringList {"Docs/a.txt"} << "Docs" << false << false
                                                      << yes << true << QStringList {skip} << first << ab;
    // top.txt moves into Docs while a.txt is skipped; the root keeps only Docs.
    QTest::newRow("move, one item already there")
        << true << QStringList {"Docs/a.txt", "top.txt"} << "Docs" << false << false << yes << true
        << QStringList {skip} << QStringList {"Docs"} << abTop;
    // The user keeps the root's own a.txt: the moved one stays where it was, the other one moves.
    QTest::newRow("move, overwrite declined")
        << true << QStringList {"Docs/a.txt", "Docs/b.txt"} << "" << true << false << no << true
        << QStringList {"a.txt"} << QStringList {"Docs", "a.txt", "b.txt", "top.txt"} << QStringList {"a.txt"};
}

void TestMainWindow::transfersInStore()
{
    QFETCH(bool, move);
    QFETCH(QStringList, sources);
    QFETCH(QString, target);
    QFETCH(bool, oldInRoot);
    QFETCH(bool, confirm);
    QFETCH(int, answer);
    QFETCH(bool, result);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, rootAfter);
    QFETCH(QStringList, docsAfter);

    // The tree, with the root's own a.txt in the row that asks for it.
    PutStoreTree(oldInRoot);
    const QString docs = StoreItem(QStringLiteral("Docs"));
    QVERIFY(!docs.isEmpty());
    QList<QUrl> items;
    for (const QString& source : sources) {
        // "Docs/x" is found in Docs, any other source at the root; "Docs/" is five characters
        // long, so mid(5) is the name.
        const QString path
            = source.startsWith(QLatin1String("Docs/")) ? StoreItemIn(docs, source.mid(5)) : StoreItem(source);
        QVERIFY2(!path.isEmpty(), qPrintable(source));
        items.append(QUrl::fromLocalFile(path));
    }
    // The destination folder, and the name the store shows for it.
    const QString folder = target.isEmpty() ? StoreRoot() : docs;
    const QString display = target.isEmpty() ? QStringLiteral("Encrypted") : QStringLiteral("Encrypted/Docs");
    // Both flags follow the row; the calls below pass confirmed false, so the flags decide whether
    // a question comes.
    m_window->SetConfirmCopy(confirm);
    m_window->SetConfirmMove(confirm);
    // A temporary folder of this case's own: other test programs share the system's.
    const QString temp = m_host + QStringLiteral("/tmp");
    QVERIFY(QDir().mkpath(temp));
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp));
    // TMPDIR is put back when the case ends, on failure too; it is unset when it was empty before.
    const auto restoreTemp = qScopeGuard([&oldTemp] {
        if (oldTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTemp);
    });
    // QDir::tempPath follows TMPDIR, so the temporary copies must go into the case's own folder.
    QCOMPARE(QDir::tempPath(), temp);

    BoxAnswerer answerer {QMessageBox::StandardButton(answer)};
    // A box without the row's answer, such as an error box, is closed with OK.
    answerer.onBox = [answer](QMessageBox* box) {
        if (!box->button(QMessageBox::StandardButton(answer)))
            box->button(QMessageBox::Ok)->click();
    };
    QCOMPARE(move ? m_window->MoveInStore(items, folder, display, false)
                  : m_window->CopyInStore(items, folder, display, false),
             result);

    // One box per expected part, in order, each text containing its part.
    QCOMPARE(answerer.seen.size(), boxes.size());
    for (int i = 0; i < boxes.size(); ++i)
        QVERIFY2(answerer.seen.at(i).text.contains(boxes.at(i)), qPrintable(answerer.seen.at(i).text));
    // The names a store folder shows, sorted, read as a view would.
    auto names = [this](const QString& at) {
        vora::vaultora::VirtualFileSystemModel* model
            = m_window->GetPanelManager()->GetEncryptedFileSystemPanel()->GetModel();
        QStringList shown;
        const QModelIndex index = at.isEmpty() ? QModelIndex() : model->index(at, 0);
        // A folder that was never opened is read as a view would; one already read is shown as it is.
        if (model->canFetchMore(index))
            model->fetchMore(index);
        for (int row = 0; row < model->rowCount(index); ++row)
            shown.append(model->DisplayFileName(model->index(row, 0, index)));
        shown.sort();
        return shown;
    };
    // What the panel shows without a refresh of its own: the transfer announced the folders it changed.
    QCOMPARE(names(QString()), rootAfter);
    // Docs as the panel shows it now.
    QCOMPARE(names(StoreItem(QStringLiteral("Docs"))), docsAfter);
    // No plain copy stays behind.
    QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

    // The root's a.txt holds "old a" where the root had its own and kept it, else the copied
    // "stored a".
    const QString rootA = StoreItem(QStringLiteral("a.txt"));
    if (!rootA.isEmpty())
        QCOMPARE(StoredContent(rootA), oldInRoot ? QByteArray("old a") : QByteArray("stored a"));
    // Docs/a.txt, where it still is, holds "stored a".
    const QString docsA = StoreItemIn(StoreItem(QStringLiteral("Docs")), QStringLiteral("a.txt"));
    if (!docsA.isEmpty())
        QCOMPARE(StoredContent(docsA), QByteArray("stored a"));
}

void TestMainWindow::storeDropAnsweredNoKeepsThatSource()
{
    // Docs/a.txt and Docs/b.txt dragged onto the root, which has an a.txt of its own; the user keeps that one.
    PutStoreTree(true);
    vora::vaultora::VirtualFileSystemModel* model
        = m_window->GetPanelManager()->GetEncryptedFileSystemPanel()->GetModel();
    const QString docs = StoreItem(QStringLiteral("Docs"));
    const QString docsA = StoreItemIn(docs, QStringLiteral("a.txt"));
    const QString docsB = StoreItemIn(docs, QStringLiteral("b.txt"));
    QVERIFY(!docsA.isEmpty() && !docsB.isEmpty());
    // The payload of the drag, made by the store model for the two items.
    const std::unique_ptr<QMimeData> payload(model->mimeData({model->index(docsA, 0), model->index(docsB, 0)}));
    QVERIFY(payload);

    // Only the overwrite question is asked.
    m_window->SetConfirmMove(false);
    BoxAnswerer answerer(QMessageBox::No);
    // A move dropped with row and column -1 on the invalid index, which is the root.
    QVERIFY(model->dropMimeData(payload.get(), Qt::MoveAction, -1, -1, QModelIndex()));
    // One question, for a.txt.
    QCOMPARE(answerer.seen.size(), 1);
    QVERIFY2(answerer.seen.at(0).text.contains(QStringLiteral("a.txt")), qPrintable(answerer.seen.at(0).text));

    // The declined item stays where it was, with its content; the other one moved.
    const QString keptA = StoreItemIn(docs, QStringLiteral("a.txt"));
    QVERIFY(!keptA.isEmpty());
    QCOMPARE(StoredContent(keptA), QByteArray("stored a"));
    QVERIFY(StoreItemIn(docs, QStringLiteral("b.txt")).isEmpty());
    // The root keeps its own a.txt, and b.txt arrived there with its content.
    QCOMPARE(StoredContent(StoreItem(QStringLiteral("a.txt"))), QByteArray("old a"));
    QCOMPARE(StoredContent(StoreItem(QStringLiteral("b.txt"))), QByteArray("stored b"));
}

void TestMainWindow::transfersInStoreWithDamagedItem_data()
{
    QTest::addColumn<bool>("move");
    QTest::addColumn<QStringList>("sources"); // "Docs", "Docs/b.txt" or "top.txt"
    QTest::addColumn<bool>("intoDest"); // into a folder Dest of the root, or into the root
    QTest::addColumn<QString>("box"); // the start of the first box
    QTest::addColumn<QString>("kept"); // the box of a move that names its originals kept whole
    QTest::addColumn<QStringList>("rootAfter");
    QTest::addColumn<QStringList>("docsAfter");
    QTest::addColumn<QStringList>("destAfter");
    QTest::addColumn<QStringList>("destDocsAfter"); // the Docs that arrived in Dest
    // Docs as PutStoreTree made it.
    const QStringList ab {"a.txt", "b.txt"};
    const QStringList none;
    // Copy of both files to the root: a.txt is left out, b.txt arrives, Docs keeps both.
    QTest::newRow("copy of two files") << false << QStringList {"Docs/a.txt", "Docs/b.txt"} << false
                                       << "a.txt was left out:\n"
                                       << QString() << QStringList {"Dest", "Docs", "b.txt", "top.txt"} << ab << none
                                       << none;
    // The same as a move: b.txt leaves Docs while the damaged a.txt stays there.
    QTest::newRow("move of two files") << true << QStringList {"Docs/a.txt", "Docs/b.txt"} << false
                                       << "a.txt was left out:\n"
                                       << QString() << QStringList {"Dest", "Docs", "b.txt", "top.txt"}
                                       << QStringList {"a.txt"} << none << none;
    // The folder arrives without its damaged file, and its original stays whole, which the move says; the file
    // beside it moves.
    QTest::newRow("move of a folder holding it")
        << true << QStringList {"Docs", "top.txt"} << true << "Docs/a.txt was left out:\n"
        << "Docs stays where it was, with everything in it, since not all of it came out."
        << QStringList {"Dest", "Docs"} << ab << QStringList {"Docs", "top.txt"} << QStringList {"b.txt"};
}

// One damaged item in a copy or move within the store: the rest goes, the box names the item as the store shows it,
// the job is no success, and a move keeps the damaged original.
void TestMainWindow::transfersInStoreWithDamagedItem()
{
    QFETCH(bool, move);
    QFETCH(QStringList, sources);
    QFETCH(bool, intoDest);
    QFETCH(QString, box);
    QFETCH(QString, kept);
    QFETCH(QStringList, rootAfter);
    QFETCH(QStringList, docsAfter);
    QFETCH(QStringList, destAfter);
    QFETCH(QStringList, destDocsAfter);
    PutStoreTree(false);
    std::wstring destPath;
    vora::vaultora::FolderManifestItem destItem;
    // Dest is made directly with the store call rather than through the window; only S_OK passes,
    // so it must be new.
    QCOMPARE(vora::vaultora::MakeStoreDirectory(StoreRoot().toStdWString().c_str(), L"Dest", destPath, destItem), S_OK);
    const QString dest = QString::fromStdWString(destPath);
    const QString docs = StoreItem(QStringLiteral("Docs"));
    // Cut inside a cipher block: the stored a.txt no longer decrypts.
    const QString damaged = StoreItemIn(docs, QStringLiteral("a.txt"));
    // Five bytes come off the end of the stored a.txt.
    QVERIFY(QFile::resize(damaged, QFileInfo(damaged).size() - 5));
    QList<QUrl> items;
    for (const QString& source : sources) {
        const QString path
            = source.startsWith(QLatin1String("Docs/")) ? StoreItemIn(docs, source.mid(5)) : StoreItem(source);
        QVERIFY2(!path.isEmpty(), qPrintable(source));
        items.append(QUrl::fromLocalFile(path));
    }
    // A temporary folder of the case's own, put back at the end, as in transfersInStore.
    const QString temp = m_host + QStringLiteral("/tmp");
    QVERIFY(QDir().mkpath(temp));
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp));
    const auto restoreTemp = qScopeGuard([&oldTemp] {
        if (oldTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTemp);
    });

    BoxAnswerer answerer(QMessageBox::Ok);
    // The box is saved as a picture.
    answerer.onBox = [](QMessageBox* shown) { Screenshot(shown, QStringLiteral("in-store-damaged-item")); };
    const QString folder = intoDest ? dest : StoreRoot();
    const QString display = intoDest ? QStringLiteral("Encrypted/Dest") : QStringLiteral("Encrypted");
    // Returns false in every row, as one item could not come out.
    QVERIFY(!(move ? m_window->MoveInStore(items, folder, display, true)
                   : m_window->CopyInStore(items, folder, display, true)));

    // Two boxes when the row expects the note that the folder stays whole, otherwise one.
    QCOMPARE(answerer.seen.size(), kept.isEmpty() ? 1 : 2);
    QCOMPARE(answerer.seen[0].title, QStringLiteral("Error"));
    QVERIFY2(answerer.seen[0].text.startsWith(box), qPrintable(answerer.seen[0].text));
    // The first box never shows the temporary path, only the item's name as the store shows it.
    QVERIFY2(!answerer.seen[0].text.contains(temp), qPrintable(answerer.seen[0].text));
    if (!kept.isEmpty()) {
        QCOMPARE(answerer.seen[1].title, QStringLiteral("Error"));
        QCOMPARE(answerer.seen[1].text, kept);
    }
    // Each folder is read again before its names are compared.
    QCOMPARE(NamesIn(QString()), rootAfter);
    QCOMPARE(NamesIn(docs), docsAfter);
    QCOMPARE(NamesIn(dest), destAfter);
    if (!destDocsAfter.isEmpty())
        QCOMPARE(NamesIn(StoreItemIn(dest, QStringLiteral("Docs"))), destDocsAfter);
    // b.txt arrived in Dest/Docs when the folder was moved into Dest, otherwise at the root.
    const QString arrivedB = intoDest ? StoreItemIn(StoreItemIn(dest, QStringLiteral("Docs")), QStringLiteral("b.txt"))
                                      : StoreItem(QStringLiteral("b.txt"));
    QCOMPARE(StoredContent(arrivedB), QByteArray("stored b"));
    // The damaged file stays in every row.
    QVERIFY(QFileInfo::exists(damaged));
    // No plain copy is left in the temporary folder.
    QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// Two items of one name moved together into one folder: one plain copy comes out and goes in, and its own item moves;
// the other is left out and stays where it was.
void TestMainWindow::moveInStoreOfTwoItemsOfOneName()
{
    QList<QUrl> items;
    PutTwoItemsOfOneName(items);
    if (QTest::currentTestFailed())
        return;
    const QString drafts = StoreItemIn(QString(), QStringLiteral("Drafts"));
    const QString reports = StoreItemIn(QString(), QStringLiteral("Reports"));

    BoxAnswerer answerer(QMessageBox::Ok);
    // Returns false, as one item was left out.
    QVERIFY(!m_window->MoveInStore(items, StoreRoot(), QStringLiteral("Encrypted"), true));
    // One box, for the second summary.txt.
    QCOMPARE(Texts(answerer.seen),
             QStringList {"summary.txt was left out:\nAnother of the selected items has the same name."});
    // The job takes its items in URL order; the first of one name comes out.
    const bool draftsFirst = items[0] < items[1];
    // The root's summary.txt came from the folder whose item comes first in that order.
    QCOMPARE(StoredContent(StoreItem(QStringLiteral("summary.txt"))), QByteArray(draftsFirst ? "drafts" : "reports"));
    // That folder is empty now; the other still holds its summary.txt.
    QCOMPARE(NamesIn(draftsFirst ? drafts : reports), QStringList());
    QCOMPARE(NamesIn(draftsFirst ? reports : drafts), QStringList {"summary.txt"});
    // Only the item that moved is gone.
    QCOMPARE(QFileInfo::exists(items[0].toLocalFile()), !draftsFirst);
    QCOMPARE(QFileInfo::exists(items[1].toLocalFile()), draftsFirst);
}

void TestMainWindow::pasteOfItemDeletedSince_data()
{
    QTest::addColumn<bool>("intoStore");
    QTest::addColumn<bool>("numberTaken");
    QTest::newRow("deleted, pasted into a host folder") << false << false;
    QTest::newRow("deleted, pasted into the store") << true << false;
    QTest::newRow("its number taken, pasted into a host folder") << false << true;
    QTest::newRow("its number taken, pasted into the store") << true << true;
}

// Items copied to the clipboard, one of them deleted before the paste: the box says it is no longer in the store, by
// the name it had, and the other one is pasted. Also when the next item stored in its folder got its number (the
// last number of a folder is given again once its item is gone): that item was never copied.
void TestMainWindow::pasteOfItemDeletedSince()
{
    QFETCH(bool, intoStore);
    QFETCH(bool, numberTaken);
    PutStoreTree(false);
    vora::vaultora::VirtualFileSystemModel* model
        = m_window->GetPanelManager()->GetEncryptedFileSystemPanel()->GetModel();
    const QString docs = StoreItem(QStringLiteral("Docs"));
    // kept starts as a.txt and gone as b.txt, swapped below when their numbers say so.
    QString kept = StoreItemIn(docs, QStringLiteral("a.txt"));
    QString gone = StoreItemIn(docs, QStringLiteral("b.txt"));
    // The one with the last number goes, so that the next item stored there gets it.
    if (QFileInfo(kept).fileName().toInt() > QFileInfo(gone).fileName().toInt())
        std::swap(kept, gone);
    // Display names are read while both items exist.
    const QString keptName = model->DisplayFileName(model->index(kept, 0));
    const QString goneName = model->DisplayFileName(model->index(gone, 0));
    // The payload is made while both items exist; the clipboard takes ownership of it.
    QMimeData* copied = model->mimeData({model->index(kept, 0), model->index(gone, 0)});
    QVERIFY(copied);
    QApplication::clipboard()->setMimeData(copied, QClipboard::Clipboard);
    // The clipboard is cleared when the case ends.
    const auto clear = qScopeGuard([] { QApplication::clipboard()->clear(QClipboard::Clipboard); });
    // Deleted through the store panel, as a user would.
    QVERIFY(m_window->GetPanelManager()->GetEncryptedFileSystemPanel()->DeleteUrls({QUrl::fromLocalFile(gone)}));
    QVERIFY(!QFileInfo::exists(gone));
    if (numberTaken) {
        QVERIFY(WriteFile(m_host + QStringLiteral("/r.txt"), "stored r"));
        BoxAnswerer none;
        QVERIFY(m_window->CopyToDevice(Urls(m_host, {QStringLiteral("r.txt")}), docs, QStringLiteral("Encrypted/Docs"),
                                       true));
        // r.txt took the freed number, so its path is that of the deleted item.
        QCOMPARE(StoreItemIn(docs, QStringLiteral("r.txt")), gone);
    }

    // The URLs as the payload holds them, from before the deletion.
    const QList<QUrl> items = static_cast<vora::vaultora::EncryptedFileSystemMimeData*>(copied)->StoreUrls();
    const QString out = m_host + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(out));
    BoxAnswerer answerer(QMessageBox::Ok);
    answerer.onBox = [](QMessageBox* shown) { Screenshot(shown, QStringLiteral("paste-item-deleted-since")); };
    // Returns false, as one item was left out.
    QVERIFY(!(intoStore ? m_window->CopyInStore(items, StoreRoot(), QStringLiteral("Encrypted"), true)
                        : m_window->CopyFromDevice(items, out, true)));
    // The box names the item by the display name it had.
    QCOMPARE(Texts(answerer.seen), QStringList {goneName + " was left out:\nThe item is no longer in the store."});
    // "stored" and the base name: "stored a" or "stored b", depending on which item was kept.
    const QByteArray content = "stored " + QFileInfo(keptName).baseName().toUtf8();
    if (intoStore) {
        // The root shows Docs, the pasted item and top.txt; r.txt, stored at the same number, was
        // not copied.
        QCOMPARE(NamesIn(QString()), (QStringList {"Docs", keptName, "top.txt"}));
        QCOMPARE(StoredContent(StoreItem(keptName)), content);
    } else {
        QCOMPARE(QDir(out).entryList(QDir::Files), QStringList {keptName});
        QCOMPARE(ReadFile(out + QLatin1Char('/') + keptName), content);
    }
}

// F5 copies the items chosen in the panel as they are now, also when the clipboard holds them as they were before.
void TestMainWindow::keyCopiesItemsAsTheyAreNow()
{
    PutStoreTree(false);
    PanelManager* panels = m_window->GetPanelManager();
    vora::vaultora::VirtualFileSystemModel* model = panels->GetEncryptedFileSystemPanel()->GetModel();
    const QString top = StoreItem(QStringLiteral("top.txt"));
    // The clipboard holds top.txt as it is before it is replaced.
    QApplication::clipboard()->setMimeData(model->mimeData({model->index(top, 0)}), QClipboard::Clipboard);
    // The copy lands in the home folder, where the host panel is; the guard removes it and clears
    // the clipboard.
    const QString copy = m_home.path() + QStringLiteral("/top.txt");
    const auto clear = qScopeGuard([&copy] {
        QApplication::clipboard()->clear(QClipboard::Clipboard);
        QFile::remove(copy);
    });
    QVERIFY(WriteFile(m_host + QStringLiteral("/again/top.txt"), "new top"));
    {
        // Yes replaces the stored top.txt with "new top".
        BoxAnswerer replace(QMessageBox::Yes);
        QVERIFY(m_window->CopyToDevice(Urls(m_host + QStringLiteral("/again"), {QStringLiteral("top.txt")}),
                                       StoreRoot(), QStringLiteral("Encrypted"), true));
    }
    // The replaced item keeps its path.
    QCOMPARE(StoreItem(QStringLiteral("top.txt")), top);

    // The store panel is active, with top.txt current and selected.
    panels->ActivateEncryptedFileSystemPanel();
    QAbstractItemView* view = panels->GetEncryptedFileSystemPanel()->GetViewManager()->GetCurrentView();
    const QModelIndex item = model->index(top, 0);
    QVERIFY(item.isValid());
    view->setCurrentIndex(item);
    view->selectionModel()->select(item, QItemSelectionModel::ClearAndSelect);
    // With the copy flag off, the action asks nothing.
    m_window->SetConfirmCopy(false);
    BoxAnswerer answerer;
    // The copy action is triggered as its key would.
    Action("m_pCopyAction")->trigger();
    QVERIFY2(answerer.seen.isEmpty(), qPrintable(Texts(answerer.seen).join(QLatin1Char('|'))));
    // The host copy holds the new content, not what the clipboard held.
    QCOMPARE(ReadFile(copy), QByteArray("new top"));
}

void TestMainWindow::pasteAsksItsOwnQuestion_data()
{
    // storePayload picks store or host items; answer goes to the question; pasted says whether the
    // items end up at the store root.
    QTest::addColumn<bool>("storePayload");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("pasted");
    const int yes = QMessageBox::Yes;
    const int no = QMessageBox::No;
    QTest::newRow("host items, asked") << false << true << yes << true;
    QTest::newRow("host items, refused") << false << true << no << false;
    QTest::newRow("host items, not asked") << false << false << no << true;
    QTest::newRow("store items, asked") << true << true << yes << true;
    QTest::newRow("store items, refused") << true << true << no << false;
    QTest::newRow("store items, not asked") << true << false << no << true;
}

// A paste into the store asks once, through the transfer's own question, before anything is decrypted or copied.
void TestMainWindow::pasteAsksItsOwnQuestion()
{
    QFETCH(bool, storePayload);
    QFETCH(bool, confirm);
    QFETCH(int, answer);
    QFETCH(bool, pasted);

    // The clipboard takes this payload and owns it.
    auto* payload = new vora::vaultora::EncryptedFileSystemMimeData;
    QStringList names {QStringLiteral("one.txt"), QStringLiteral("two.txt")};
    // Store items are Docs' a.txt and b.txt, set as store URLs.
    if (storePayload) {
        PutStoreTree(false);
        const QString docs = StoreItem(QStringLiteral("Docs"));
        names = QStringList {QStringLiteral("a.txt"), QStringLiteral("b.txt")};
        payload->SetStoreUrls(
            {QUrl::fromLocalFile(StoreItemIn(docs, names.at(0))), QUrl::fromLocalFile(StoreItemIn(docs, names.at(1)))});
    } else {
        // Host items hold their own names as content.
        for (const QString& name : names)
            QVERIFY(WriteFile(m_host + QLatin1Char('/') + name, name.toUtf8()));
        payload->setUrls(Urls(m_host, names));
    }
    QApplication::clipboard()->setMimeData(payload, QClipboard::Clipboard);
    const auto clear = qScopeGuard([] { QApplication::clipboard()->clear(QClipboard::Clipboard); });

    m_window->SetConfirmCopy(confirm);
    Panel* store = m_window->GetPanelManager()->GetEncryptedFileSystemPanel();
    // The store panel can paste what the clipboard holds.
    QVERIFY(store->CanPasteFromClipboard(QClipboard::Clipboard));
    BoxAnswerer answerer {QMessageBox::StandardButton(answer)};
    store->PasteFromClipboard();

    // With the flag on, one question, Paste 2 item(s) to Encrypted, with Yes and No.
    if (confirm) {
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen.at(0).title, QStringLiteral("Attention!"));
        QCOMPARE(answerer.seen.at(0).text, QStringLiteral("Paste 2 item(s) to Encrypted"));
        QCOMPARE(answerer.seen.at(0).buttons, QMessageBox::Yes | QMessageBox::No);
    } else {
        QVERIFY2(answerer.seen.isEmpty(), qPrintable(Texts(answerer.seen).join(QLatin1Char('|'))));
    }
    // The payload itself is never decrypted: a copy within the store makes its own plain copies.
    QVERIFY(payload->ExtractionFolder().isEmpty());
    // Both items are at the root exactly when pasted.
    for (const QString& name : names)
        QCOMPARE(StoreItem(name).isEmpty(), !pasted);
    if (pasted)
        QCOMPARE(StoredContent(StoreItem(names.at(0))), storePayload ? QByteArray("stored a") : QByteArray("one.txt"));
}

void TestMainWindow::storeChangesAreAnnounced_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<QStringList>("announced"); // "Encrypted" for the root, "Docs"
    // A copy in changes Docs, where it goes.
    QTest::newRow("copy in") << "copy in" << QStringList {"Docs"};
    QTest::newRow("move in") << "move in" << QStringList {"Docs"};
    // A copy out leaves the store as it was, so nothing is announced.
    QTest::newRow("copy out") << "copy out" << QStringList();
    QTest::newRow("move out") << "move out" << QStringList {"Docs"};
    QTest::newRow("copy within the store") << "copy within" << QStringList {"Encrypted"};
    // A move within changes the root it went to, then Docs it left.
    QTest::newRow("move within the store") << "move within" << QStringList {"Encrypted", "Docs"};
    QTest::newRow("delete") << "delete" << QStringList {"Docs"};
}

// Every job that changes the store says which folders it changed, once each, through the one announcer, which the
// store panel follows: the destination of a copy in, the folders the moved or deleted items left. The opened copy of
// an item that left the store goes with it.
void TestMainWindow::storeChangesAreAnnounced()
{
    QFETCH(QString, job);
    QFETCH(QStringList, announced);
    PutStoreTree(false);
    const QString docs = StoreItem(QStringLiteral("Docs"));
    const QString docsA = StoreItemIn(docs, QStringLiteral("a.txt"));
    QVERIFY(!docsA.isEmpty());
    const QList<QUrl> items {QUrl::fromLocalFile(docsA)};
    QVERIFY(WriteFile(m_host + QStringLiteral("/new.txt"), "new"));
    const QList<QUrl> hostItems = Urls(m_host, {QStringLiteral("new.txt")});
    const QString out = m_host + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(out));
    // An opened copy of Docs/a.txt, as the launched-file list keeps it.
    vora::vaultora::LaunchedFileList& opened = Application::Instance()->GetLaunchedFiles();
    // The opener is set to one that reports success, so no program starts.
    vora::vaultora::LaunchedFileList::SetOpener([](const QString&) { return true; });
    // The opened copy's path under the launch folder.
    const std::wstring copy
        = (Application::Instance()->GetLaunchBinPath() + QStringLiteral("/Docs/a.txt")).toStdWString();
    // The opener is reset and the copy dropped from the list when the case ends.
    const auto restore = qScopeGuard([&] {
        vora::vaultora::LaunchedFileList::SetOpener({});
        opened.Remove(copy.c_str());
    });
    // Opened as the list keeps it; the copy must then exist.
    QCOMPARE(opened.Open(docsA.toStdWString().c_str(), copy.c_str(), nullptr), S_OK);
    QVERIFY(QFileInfo::exists(QString::fromStdWString(copy)));
    const QString display = QStringLiteral("Encrypted/Docs");

    // Collects every folder the announcer names during the job.
    QSignalSpy changed(&vora::vaultora::StoreChangeAnnouncer::Instance(),
                       &vora::vaultora::StoreChangeAnnouncer::StoreFolderChanged);
    // The job asks nothing.
    BoxAnswerer answerer;
    bool done = false;
    if (job == QLatin1String("copy in"))
        done = m_window->CopyToDevice(hostItems, docs, display, true);
    else if (job == QLatin1String("move in"))
        done = m_window->MoveToDevice(hostItems, docs, display, true);
    else if (job == QLatin1String("copy out"))
        done = m_window->CopyFromDevice(items, out, true);
    else if (job == QLatin1String("move out"))
        done = m_window->MoveFromDevice(items, out, true);
    else if (job == QLatin1String("copy within"))
        done = m_window->CopyInStore(items, StoreRoot(), QStringLiteral("Encrypted"), true);
    else if (job == QLatin1String("move within"))
        done = m_window->MoveInStore(items, StoreRoot(), QStringLiteral("Encrypted"), true);
    else
        done = m_window->GetPanelManager()->GetEncryptedFileSystemPanel()->DeleteUrls(items);
    QVERIFY(done);
    QVERIFY(answerer.seen.isEmpty());

    QStringList folders;
    // The root becomes "Encrypted", Docs "Docs", any other path stays as it is.
    for (const QList<QVariant>& signal : changed)
        folders << (signal.at(0).toString() == StoreRoot() ? QStringLiteral("Encrypted")
                        : signal.at(0).toString() == docs  ? QStringLiteral("Docs")
                                                           : signal.at(0).toString());
    // Order and count must match: each folder once.
    QCOMPARE(folders, announced);
    // Moves out, moves within and deletes take Docs/a.txt away, with its opened copy; the other
    // jobs leave both.
    const bool left
        = job == QLatin1String("move out") || job == QLatin1String("move within") || job == QLatin1String("delete");
    QCOMPARE(QFileInfo::exists(docsA), !left);
    QCOMPARE(QFileInfo::exists(QString::fromStdWString(copy)), !left);
}

void TestMainWindow::settingsRoundTrip()
{
    // Values unlike the defaults wherever one exists, so the round trip shows each.
    m_window->SetConfirmDelete(false);
    m_window->SetConfirmCopy(true);
    m_window->SetConfirmMove(false);
    Action("m_pViewFunctionKeysButtonBoxAction")->setChecked(true);
    Action("m_pViewStatusBarAction")->setChecked(true);
    // Swap and size are among the saved values.
    m_window->GetPanelManager()->SwapPanels();
    m_window->resize(900, 500);
    QVERIFY(m_window->SaveSettings());

    // Read back raw from the device's INI file.
    QSettings saved(g_device->SettingsFile(), QSettings::IniFormat);
    QCOMPARE(saved.value(QStringLiteral("MainWindow/ConfirmDelete")).toBool(), false);
    QCOMPARE(saved.value(QStringLiteral("MainWindow/ConfirmCopy")).toBool(), true);
    QCOMPARE(saved.value(QStringLiteral("MainWindow/ConfirmMove")).toBool(), false);
    QCOMPARE(saved.value(QStringLiteral("MainWindow/ViewMyComputerPanel")).toBool(), true);
    QCOMPARE(saved.value(QStringLiteral("MainWindow/ViewFunctionKeysButtonBox")).toBool(), true);
    QCOMPARE(saved.value(QStringLiteral("MainWindow/ViewStatusBar")).toBool(), true);
    QCOMPARE(saved.value(QStringLiteral("MainWindow/SwapPanels")).toBool(), true);
    // Geometry and state are saved as non-empty byte arrays.
    QVERIFY(!saved.value(QStringLiteral("MainWindow/Geometry")).toByteArray().isEmpty());
    QVERIFY(!saved.value(QStringLiteral("MainWindow/State")).toByteArray().isEmpty());

    // A new window (as at the next start) takes them all back.
    m_window = std::make_unique<MainWindow>(nullptr);
    // A start with these settings asks nothing.
    BoxAnswerer answerer;
    m_window->ShowFirstTime();
    QVERIFY(answerer.seen.isEmpty());
    QCOMPARE(m_window->GetConfirmDelete(), false);
    QCOMPARE(m_window->GetConfirmCopy(), true);
    QCOMPARE(m_window->GetConfirmMove(), false);
    QVERIFY(Action("m_pViewFunctionKeysButtonBoxAction")->isChecked());
    QVERIFY(Action("m_pViewStatusBarAction")->isChecked());
    // The checked actions also show their widgets.
    QVERIFY(m_window->findChild<FunctionKeysButtonBox*>()->isVisible());
    QVERIFY(m_window->statusBar()->isVisible());
    QVERIFY(m_window->GetPanelManager()->ArePanelsSwapped());
    QCOMPARE(m_window->size(), QSize(900, 500));
}

void TestMainWindow::restoreWithoutFileKeepsDefaults()
{
    // No settings file.
    QFile::remove(g_device->SettingsFile());
    // A missing file is no error.
    QVERIFY(m_window->RestoreSettings());
    // The defaults: each confirmation on, both panels, function keys and status bar hidden, no
    // swap.
    QVERIFY(m_window->GetConfirmDelete() && m_window->GetConfirmCopy() && m_window->GetConfirmMove());
    QVERIFY(Action("m_pViewMyComputerPanelAction")->isChecked());
    QVERIFY(!m_window->GetPanelManager()->IsSinglePanelMode());
    QVERIFY(!Action("m_pViewFunctionKeysButtonBoxAction")->isChecked());
    QVERIFY(!m_window->findChild<FunctionKeysButtonBox*>()->isVisible());
    QVERIFY(!Action("m_pViewStatusBarAction")->isChecked());
    QVERIFY(!m_window->statusBar()->isVisible());
    QVERIFY(!m_window->GetPanelManager()->ArePanelsSwapped());
}

namespace {

// A record as the toolkit's saveGeometry writes it (its version 3), from a screen of the given width.
QByteArray GeometryRecord(const QRect& frame, const QRect& normal, bool maximized, int screenWidth)
{
    QByteArray record;
    QDataStream stream(&record, QIODevice::WriteOnly);
    // Qt_4_0, the stream version saveGeometry itself uses.
    stream.setVersion(QDataStream::Qt_4_0);
    // After the leading constant: version 3.0, frame, normal rectangle, 0, the maximized flag, 0,
    // the screen width, and the normal rectangle once more.
    stream << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << frame << normal << qint32(0) << quint8(maximized)
           << quint8(0) << qint32(screenWidth) << normal;
    return record;
}

} // namespace

void TestMainWindow::settingsOfAnotherScreen_data()
{
    // larger: a window bigger than this screen; maximized: the same, maximized; damaged: a record
    // that does not read.
    QTest::addColumn<QString>("saved");
    QTest::newRow("larger window") << QStringLiteral("larger");
    QTest::newRow("maximized") << QStringLiteral("maximized");
    QTest::newRow("damaged") << QStringLiteral("damaged");
}

void TestMainWindow::settingsOfAnotherScreen()
{
    QFETCH(QString, saved);
    // The stick comes from a computer with a screen much wider than this one, and the same desktop.
    const QRect room = m_window->screen()->availableGeometry();
    // The frame's margins around the client area on this desktop, so the saved frame can be built
    // around a normal rectangle.
    const QMargins border(m_window->geometry().left() - m_window->frameGeometry().left(),
                          m_window->geometry().top() - m_window->frameGeometry().top(),
                          m_window->frameGeometry().right() - m_window->geometry().right(),
                          m_window->frameGeometry().bottom() - m_window->geometry().bottom());
    // 12/5 of the width available: at 1920 px, 4608 px.
    const int wider = room.width() * 12 / 5;
    // Twice the available room each way, 200 and 130 px in from the corner: much too big for this
    // screen.
    const QRect normal(room.left() + 200, room.top() + 130, room.width() * 2, room.height() * 2);
    // The damaged row: its first four bytes match GeometryRecord's leading field, then text
    // follows.
    QByteArray geometry = QByteArrayLiteral("\x01\xD9\xD0\xCB garbage");
    if (saved == QLatin1String("larger"))
        geometry = GeometryRecord(normal.marginsAdded(border), normal, false, wider);
    else if (saved == QLatin1String("maximized"))
        geometry = GeometryRecord(QRect(0, 0, wider, room.height() * 2), normal, true, wider);
    // The other settings are saved first, then the geometry is replaced in the file.
    QVERIFY(m_window->SaveSettings());
    {
        QSettings settings(g_device->SettingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("MainWindow/Geometry"), geometry);
    }

    m_window = std::make_unique<MainWindow>(nullptr);
    BoxAnswerer answerer;
    m_window->ShowFirstTime();
    // A damaged record gives one box, the failure to restore.
    if (saved == QLatin1String("damaged")) {
        QCOMPARE(Texts(answerer.seen), QStringList {QStringLiteral("Failed to restore main window settings")});
        return;
    }
    QVERIFY2(answerer.seen.isEmpty(), qPrintable(Texts(answerer.seen).join(QLatin1Char('|'))));
    // Maximized only when the record was.
    QCOMPARE(m_window->isMaximized(), saved == QLatin1String("maximized"));
    // Whole on the screen it opened on, the desktop's frame included; as tall as there is room.
    const QRect shown = m_window->frameGeometry();
    QVERIFY2(
        room.contains(shown),
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
    // As tall as the available room.
    QCOMPARE(shown.height(), room.height());
}

void TestMainWindow::swappedSinglePanelRestoresUnswapped()
{
    {
        // Swapped panels, with the computer panel hidden.
        QSettings settings(g_device->SettingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("MainWindow/SwapPanels"), true);
        settings.setValue(QStringLiteral("MainWindow/ViewMyComputerPanel"), false);
    }
    // Restores into single panel mode.
    QVERIFY(m_window->RestoreSettings());
    QVERIFY(m_window->GetPanelManager()->IsSinglePanelMode());
    QVERIFY(!Action("m_pViewMyComputerPanelAction")->isChecked());
    // Back in dual mode the panels stand as before: the swap was not applied.
    Action("m_pViewMyComputerPanelAction")->setChecked(true);
    QVERIFY(!m_window->GetPanelManager()->ArePanelsSwapped());
}

void TestMainWindow::singlePanelModeDisablesCopyAndMove()
{
    // pick.txt in the home folder, where the host panel starts.
    QVERIFY(WriteFile(m_home.path() + QStringLiteral("/pick.txt"), "p"));
    QAction* copy = Action("m_pCopyAction");
    QAction* move = Action("m_pMoveAction");
    QAction* swap = Action("m_pSwapPanelsAction");
    // Hiding the computer panel turns on single panel mode.
    Action("m_pViewMyComputerPanelAction")->setChecked(false);
    // Copy, move and swap are off, and so are the function keys for copy and move.
    QVERIFY(!copy->isEnabled() && !move->isEnabled() && !swap->isEnabled());
    auto* keys = m_window->findChild<FunctionKeysButtonBox*>();
    QVERIFY(!keys->IsCopyEnabled() && !keys->IsMoveEnabled());

    // Whatever is selected meanwhile.
    m_window->GetPanelManager()->ActivateFileSystemPanel();
    QAbstractItemView* view = HostView();
    auto* model = qobject_cast<vora::vaultora::VirtualFileSystemModel*>(view->model());
    QVERIFY(model);
    const QString pick = m_home.path() + QStringLiteral("/pick.txt");
    // Waits until the model lists pick.txt.
    QTRY_VERIFY(model->index(pick, 0).isValid());
    view->selectionModel()->select(model->index(pick, 0), QItemSelectionModel::ClearAndSelect);
    // A selection does not turn them on in single panel mode.
    QVERIFY(!copy->isEnabled() && !move->isEnabled());

    // Back in dual mode at once: the host panel is active and holds a selection.
    Action("m_pViewMyComputerPanelAction")->setChecked(true);
    // Swap is on again with two panels.
    QVERIFY(swap->isEnabled());
    // The current view is read again after the mode change.
    view = HostView();
    view->setCurrentIndex(model->index(pick, 0));
    view->selectionModel()->select(model->index(pick, 0), QItemSelectionModel::ClearAndSelect);
    QVERIFY(copy->isEnabled());
    QVERIFY(keys->IsCopyEnabled());
}

void TestMainWindow::selectionEnablesCopy()
{
    // pick.txt in the home folder, where the host panel starts.
    QVERIFY(WriteFile(m_home.path() + QStringLiteral("/pick.txt"), "p"));
    m_window->GetPanelManager()->ActivateFileSystemPanel();
    QAbstractItemView* view = HostView();
    auto* model = qobject_cast<vora::vaultora::VirtualFileSystemModel*>(view->model());
    const QString pick = m_home.path() + QStringLiteral("/pick.txt");
    QTRY_VERIFY(model->index(pick, 0).isValid());
    QAction* copy = Action("m_pCopyAction");
    QAction* remove = Action("m_pDeleteAction");

    // With nothing selected copy and move are off.
    view->selectionModel()->clearSelection();
    QVERIFY(!copy->isEnabled());
    QVERIFY(!Action("m_pMoveAction")->isEnabled());
    view->setCurrentIndex(model->index(pick, 0));
    // Current and selected: copy, move and delete come on, the delete key of the function keys as
    // well.
    view->selectionModel()->select(model->index(pick, 0), QItemSelectionModel::ClearAndSelect);
    QVERIFY(copy->isEnabled());
    QVERIFY(Action("m_pMoveAction")->isEnabled());
    QVERIFY(remove->isEnabled());
    QVERIFY(m_window->findChild<FunctionKeysButtonBox*>()->IsDeleteEnabled());
    // Clearing the selection turns them off again.
    view->selectionModel()->clearSelection();
    QVERIFY(!copy->isEnabled());
    QVERIFY(!remove->isEnabled());
}

void TestMainWindow::cutIsHidden()
{
    QAction* cut = Action("m_pCutToClipboardAction");
    // The cut action exists, hidden; the window hands it out by its getter.
    QVERIFY(!cut->isVisible());
    QCOMPARE(m_window->GetCutToClipboardAction(), cut);
    // The new-folder action's text and F7 key; F10 is among the quit keys and F8 among the delete
    // keys.
    QCOMPARE(Action("m_pMakeDirectoryAction")->text(), QStringLiteral("&New directory"));
    QCOMPARE(Action("m_pMakeDirectoryAction")->shortcut(), QKeySequence(QStringLiteral("F7")));
    QVERIFY(Action("m_pQuitAction")->shortcuts().contains(QKeySequence(QStringLiteral("F10"))));
    QVERIFY(Action("m_pDeleteAction")->shortcuts().contains(QKeySequence(QStringLiteral("F8"))));
}

// The window stands only after a login: its File menu offers the recovery of the whole store, which extracts
// every item into the folder chosen.
void TestMainWindow::fileMenuRecoversData()
{
    // Docs/a.txt, Docs/b.txt and top.txt in the store.
    PutStoreTree(false);
    QAction* recover = Action("m_pRecoverDataAction");
    QVERIFY(recover);
    // The action is in the File menu.
    QVERIFY(m_window->findChild<QMenu*>(QStringLiteral("m_pFileMenu"))->actions().contains(recover));
    QVERIFY(recover->isEnabled());
    const QString target = m_host + QStringLiteral("/recovered");
    QVERIFY(QDir().mkpath(target));
    BoxAnswerer answerer;
    // The dialog is modal: it is filled in and confirmed once it shows; a dialog left open after the time is
    // closed, so that the case fails instead of waiting.
    QPointer<vora::vaultora::RecoverDataDialog> shown;
    // The timer runs in the dialog's own event loop, as trigger returns only once the modal dialog
    // is closed; shown turns null once the dialog is deleted.
    QTimer poll;
    QElapsedTimer elapsed;
    elapsed.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<vora::vaultora::RecoverDataDialog*>(QApplication::activeModalWidget());
        // The first dialog seen is filled and confirmed, once.
        if (dialog && !shown) {
            shown = dialog;
            dialog->findChild<QLineEdit*>(QStringLiteral("m_pDestDirLineEdit"))->setText(target);
            dialog->findChild<QDialogButtonBox*>(QStringLiteral("m_pButtonBox"))->button(QDialogButtonBox::Ok)->click();
        } else if (dialog && elapsed.elapsed() > 30000) {
            dialog->reject();
        }
    });
    poll.start(20);
    recover->trigger();
    poll.stop();
    QVERIFY(shown.isNull()); // closed and gone again
    // It finished within the time.
    QVERIFY(elapsed.elapsed() <= 30000);
    // One box, saying where the data went.
    QCOMPARE(Texts(answerer.seen), QStringList {QStringLiteral("Your data was recovered to %1").arg(target)});
    // Folders come out as folders, contents decrypted.
    QCOMPARE(ReadFile(target + QStringLiteral("/Docs/a.txt")), QByteArray("stored a"));
    QCOMPARE(ReadFile(target + QStringLiteral("/top.txt")), QByteArray("stored top"));
}

void TestMainWindow::aboutAndWebPages()
{
    BoxAnswerer answerer;
    Action("m_pAboutAction")->trigger();
    QCOMPARE(answerer.seen.size(), 1);
    // Title and text of the About box.
    QCOMPARE(answerer.seen[0].title, QStringLiteral("About ") + QCoreApplication::applicationName());
    QCOMPARE(answerer.seen[0].text,
             QStringLiteral("Vaultora Version 2.0.15.0\n\n") + QStringLiteral(VORA_COPYRIGHT_LINE));

    // The support page and the homepage are the build's settings; the desktop has a browser and a PDF viewer.
    DesktopHandlers desktop;
    // The desktop knows handlers for https and PDF.
    QVERIFY(desktop.IsValid() && desktop.Add(QStringLiteral("x-scheme-handler/https"))
            && desktop.Add(QStringLiteral("application/pdf")));
    // URLs handed to the desktop go to the recorder's Open slot instead of a program.
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "Open");
    // The handlers are removed when the case ends.
    const auto unset = qScopeGuard([] {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    });
    Action("m_pOnlineSupportAction")->trigger();
    Action("m_pLogoAction")->trigger();
    Action("m_pUserManualAction")->trigger();
    // Each answer comes when the desktop has given it, in no set order.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.urls.size(), 3, 10000);
    QVERIFY(recorder.urls.contains(QUrl(QStringLiteral(VORA_SUPPORT_URL))));
    QVERIFY(recorder.urls.contains(QUrl(QStringLiteral(VORA_HOMEPAGE_URL))));
    // The manual is the English PDF in the resource folder.
    QVERIFY(recorder.urls.contains(
        QUrl::fromLocalFile(Application::GetResourceFilesPath() + QStringLiteral("/Manual_en.pdf"))));
    // Still one box: the hand-offs showed none.
    QCOMPARE(answerer.seen.size(), 1);
}

void TestMainWindow::handOffsWithoutApplicationSaySo_data()
{
    const QString noViewer = QStringLiteral("No application on this computer is set up to open this type of file.");
    const QString noBrowser = QStringLiteral("No web browser is set up on this computer.");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // A browser the desktop's opener falls back to, named in $BROWSER: then the hand-off is made after all.
    QTest::addColumn<bool>("browser");
    // What could not be opened first, then why; titled as the setup wizard's box for its help.
    QTest::newRow("manual") << "m_pUserManualAction"
                            << "Error" << QStringLiteral("Failed to open user manual\n\n") + noViewer << false;
    QTest::newRow("support page")
        << "m_pOnlineSupportAction"
        << "Error"
        << QStringLiteral("Failed to open URL %1 in default web browser\n\n").arg(QStringLiteral(VORA_SUPPORT_URL))
            + noBrowser
        << false;
    QTest::newRow("homepage")
        << "m_pLogoAction"
        << "Error"
        << QStringLiteral("Failed to open URL %1 in default web browser\n\n").arg(QStringLiteral(VORA_HOMEPAGE_URL))
            + noBrowser
        << false;
    // With a browser named, the manual and the support page are handed over without a box.
    QTest::newRow("manual, with a browser") << "m_pUserManualAction" << QString() << QString() << true;
    QTest::newRow("support page, with a browser") << "m_pOnlineSupportAction" << QString() << QString() << true;
}

// A computer without a PDF viewer or a browser: the desktop's opener would still report success, as xdg-open
// does once its helper has started, so the desktop is asked first and the window says why nothing opens.
void TestMainWindow::handOffsWithoutApplicationSaySo()
{
    QFETCH(QString, action);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(bool, browser);
    DesktopHandlers desktop;
    QVERIFY(desktop.IsValid());
    if (browser) {
        // A script that only exits with 0, named in BROWSER.
        const QString program = desktop.Path() + QStringLiteral("/vora-test-browser");
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexit 0\n");
        script.close();
        // Owner may read, write and run it.
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("BROWSER", QFile::encodeName(program)); // put back with the desktop's other variables
    }
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "Open");
    const auto unset = qScopeGuard([] {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    });
    BoxAnswerer answerer;
    // Each box is saved as a picture named for the action.
    answerer.onBox = [action](QMessageBox* box) {
        const QString folder = QStringLiteral(VORA_BINARY_DIR "/tests/screens");
        QDir().mkpath(folder);
        box->grab().save(folder + QStringLiteral("/TestMainWindow-no-application-%1.png").arg(action));
    };
    Action(action.toLatin1().constData())->trigger();
    if (browser) {
        // With a browser: one URL handed over, no box.
        QTRY_COMPARE_WITH_TIMEOUT(recorder.urls.size(), 1, 10000);
        QVERIFY(answerer.seen.isEmpty());
        return;
    }
    // The box comes once the desktop answered; polled for 10 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(answerer.seen.size(), 1, 10000);
    QCOMPARE(answerer.seen[0].title, title);
    QCOMPARE(answerer.seen[0].text, text);
    // Nothing was handed over.
    QVERIFY(recorder.urls.isEmpty());
}

void TestMainWindow::languageMenuIsBuiltOnce()
{
    auto* options = m_window->findChild<QMenu*>(QStringLiteral("m_pOptionsMenu"));
    auto* language = m_window->findChild<QMenu*>(QStringLiteral("m_pLanguageMenu"));
    QVERIFY(options && language);
    // Emits aboutToShow as if the Options menu opened.
    QMetaObject::invokeMethod(options, "aboutToShow");
    // The language menu is on only with more than one language.
    QCOMPARE(language->isEnabled(), Application::GetAvailableLocales().size() > 1);
    // It stays empty until it opens itself.
    QVERIFY(language->actions().isEmpty());

    // Opened twice; each language must still show once.
    QMetaObject::invokeMethod(language, "aboutToShow");
    QMetaObject::invokeMethod(language, "aboutToShow");
    // Each language by its own name, sorted.
    QStringList names;
    QStringList checked;
    for (QAction* action : language->actions()) {
        names.append(action->text());
        if (action->isChecked())
            checked.append(action->text());
    }
    // Each language in its own name, in this order.
    QCOMPARE(names,
             QStringList({QStringLiteral("Deutsch"), QStringLiteral("English"), QStringLiteral("Français"),
                          QStringLiteral("Magyar"), QStringLiteral("Polski"), QStringLiteral("日本語"),
                          QStringLiteral("汉语"), QStringLiteral("漢語")}));
    // Exactly the current language is checked.
    QCOMPARE(checked, QStringList {Application::GetLanguageName(Application::Instance()->GetLocale())});
}

// A copy that the last run left in the launch folder with its edit (the stick was pulled, or its write-back failed)
// goes into the store at the next start, and the start says which files it wrote back.
void TestMainWindow::startSaysWhatItWroteBack()
{
    PutStoreTree(false);
    Application* app = Application::Instance();
    const QString docs = StoreItem(QStringLiteral("Docs"));
    const QString copy = app->GetLaunchBinPath() + QStringLiteral("/Docs/a.txt");
    // The launch folder goes when the case ends.
    const auto removeCopies = qScopeGuard([app] { QDir(app->GetLaunchBinPath()).removeRecursively(); });
    // A start knows no opened file: what earlier cases opened is forgotten.
    app->GetLaunchedFiles().RemoveTree(app->GetLaunchBinPath().toStdWString().c_str());
    QVERIFY(app->GetLaunchedFiles().IsEmpty());
    // The copy with its edit, as the last run would have left it.
    QVERIFY(WriteFile(copy, "edited in the last run"));
    // Owner-only permissions on the launch folder and Docs in it.
    QVERIFY(QFile::setPermissions(app->GetLaunchBinPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(QFile::setPermissions(QFileInfo(copy).path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // A new window stands for the next start.
    m_window = std::make_unique<MainWindow>(nullptr);
    BoxAnswerer answerer;
    m_window->ShowFirstTime();
    // One box: what was written back.
    QVERIFY2(answerer.seen.size() == 1, qPrintable(Texts(answerer.seen).join(QLatin1Char('|'))));
    QCOMPARE(answerer.seen[0].title, QStringLiteral("Attention!"));
    QCOMPARE(answerer.seen[0].text,
             QStringLiteral("These files were edited while Vaultora last ran, and their changes have now been written "
                            "back into the store:\nDocs/a.txt"));
    // The edit is in the stored Docs/a.txt.
    QCOMPARE(StoredContent(StoreItemIn(docs, QStringLiteral("a.txt"))), QByteArray("edited in the last run"));
    // The launch folder is gone.
    QVERIFY(!QFileInfo::exists(app->GetLaunchBinPath()));
}

void TestMainWindow::closeKeepsCopiesThatCouldNotBeWrittenBack()
{
    PutStoreTree(false);
    Application* app = Application::Instance();
    const QString docs = StoreItem(QStringLiteral("Docs"));
    const QString copy = app->GetLaunchBinPath() + QStringLiteral("/Docs/a.txt");
    // Docs' manifest and its backup, kept intact for the guard to write back.
    const QStringList manifests {docs + QStringLiteral("/.manifest"), docs + QStringLiteral("/.manifest.bak")};
    QList<QByteArray> intact;
    for (const QString& manifest : manifests)
        intact.append(ReadFile(manifest));
    // Resets the opener, puts the manifests back and removes the launch folder when the case ends,
    // so later cases find a working store.
    auto restore = qScopeGuard([&] {
        vora::vaultora::LaunchedFileList::SetOpener({});
        for (int i = 0; i < manifests.size(); ++i)
            WriteFile(manifests[i], intact[i]);
        QDir(app->GetLaunchBinPath()).removeRecursively();
    });

    // The opener always reports success, so no program starts.
    vora::vaultora::LaunchedFileList::SetOpener([](const QString&) { return true; });
    const std::wstring stored = StoreItemIn(docs, QStringLiteral("a.txt")).toStdWString();
    // Docs/a.txt opened into copy, then edited.
    QCOMPARE(app->GetLaunchedFiles().Open(stored.c_str(), copy.toStdWString().c_str(), nullptr), S_OK);
    QVERIFY(WriteFile(copy, "edited a"));
    // Docs can take nothing any more: its manifests are damaged.
    for (const QString& manifest : manifests)
        QVERIFY(WriteFile(manifest, QByteArray(700, 'z')));

    // The expected box: exactly one, saying where the changes are kept and naming copy.
    const auto keptBox = [&copy](const QList<SeenBox>& boxes) {
        return boxes.size() == 1 && boxes[0].text.contains(QStringLiteral("Your changes are kept in:"))
            && boxes[0].text.contains(copy);
    };
    {
        BoxAnswerer answerer;
        // Closing tries the write-back, fails, and keeps the copy.
        m_window->close();
        QVERIFY2(keptBox(answerer.seen), qPrintable(Texts(answerer.seen).join(QLatin1Char('|'))));
    }
    QCOMPARE(ReadFile(copy), QByteArray("edited a"));
    // The close still counts as proper.
    QVERIFY(app->WasClosedProperly());

    // The next start tries again and says again where the copy is.
    m_window = std::make_unique<MainWindow>(nullptr);
    {
        BoxAnswerer answerer;
        m_window->ShowFirstTime();
        QVERIFY2(keptBox(answerer.seen), qPrintable(Texts(answerer.seen).join(QLatin1Char('|'))));
    }
    QCOMPARE(ReadFile(copy), QByteArray("edited a"));

    // Once Docs takes it, closing stores the edit and removes the launch folder.
    for (int i = 0; i < manifests.size(); ++i)
        QVERIFY(WriteFile(manifests[i], intact[i]));
    {
        BoxAnswerer answerer;
        // The close writes back without a box.
        m_window->close();
        QVERIFY2(answerer.seen.isEmpty(), qPrintable(Texts(answerer.seen).join(QLatin1Char('|'))));
    }
    QCOMPARE(StoredContent(StoreItemIn(docs, QStringLiteral("a.txt"))), QByteArray("edited a"));
    QVERIFY(!QFileInfo::exists(app->GetLaunchBinPath()));
}

// A stored file counts by its size on the stick, which holds a header and padding besides the contents: a file of
// 1 MiB takes three steps there and two in the copy. Copied out, each file's steps still fill the total bar, and
// its byte line ends on the bytes that the copy has.
void TestMainWindow::copyOutBarsEndOnWhatWasWritten()
{
    const QString source = m_host + QStringLiteral("/sources");
    // a.bin is 1 MiB, b.bin 20000 bytes.
    QVERIFY(WriteFile(source + QStringLiteral("/a.bin"), QByteArray(1024 * 1024, 'a')));
    QVERIFY(WriteFile(source + QStringLiteral("/b.bin"), QByteArray(20000, 'b')));
    {
        BoxAnswerer none;
        QVERIFY(m_window->CopyToDevice(Urls(source, {QStringLiteral("a.bin"), QStringLiteral("b.bin")}), StoreRoot(),
                                       QStringLiteral("Encrypted"), true));
        QVERIFY(none.seen.isEmpty());
    }
    const QList<QUrl> items {QUrl::fromLocalFile(StoreItem(QStringLiteral("a.bin"))),
                             QUrl::fromLocalFile(StoreItem(QStringLiteral("b.bin")))};
    const QString out = m_host + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(out));

    // Made before the copy, so the dialog's title change is seen.
    ProgressRecorder bars;
    BoxAnswerer none;
    QVERIFY(m_window->CopyFromDevice(items, out, true));
    QVERIFY(none.seen.isEmpty());
    // a.bin arrived whole.
    QCOMPARE(QFileInfo(out + QStringLiteral("/a.bin")).size(), qint64(1024 * 1024));
    // The job's steps: three for a.bin, one for b.bin.
    QCOMPARE(bars.Begun(), 3 + 1);
    // Completed steps since that begin reach the total: the bar ends full.
    QCOMPARE(bars.Completed(), bars.Begun());
    // Sorted, as the order of the files' ends is not checked.
    QStringList ends = bars.EndTexts();
    ends.sort();
    // 1048576 / 1024 = 1024.00 KB and 20000 / 1024 = 19.53 KB, each with its byte count.
    QCOMPARE(ends,
             QStringList({QStringLiteral("1024.00 / 1024.00 KB    (1048576 bytes)"),
                          QStringLiteral("19.53 / 19.53 KB    (20000 bytes)")}));
}

// Another program writes a file of the folder shown and gives it back its time, as cp -p does: the system tells the
// toolkit's model of names that come and go, not of new content, and the model takes new details only with a new
// time. Ctrl+R and the toolbar's Refresh read the folder again; the folder and item stay.
void TestMainWindow::refreshShowsChangesOfAnotherProgram_data()
{
    QTest::addColumn<QString>("view"); // the action showing it
    QTest::addColumn<bool>("button"); // the toolbar's button, else Ctrl+R
    QTest::newRow("detailed, Ctrl+R") << "m_pShowDetailedViewAction" << false;
    QTest::newRow("list, Ctrl+R") << "m_pShowListViewAction" << false;
    QTest::newRow("tree, Ctrl+R") << "m_pShowTreeViewAction" << false;
    QTest::newRow("detailed, button") << "m_pShowDetailedViewAction" << true;
}

void TestMainWindow::refreshShowsChangesOfAnotherProgram()
{
    QFETCH(QString, view);
    QFETCH(bool, button);
    const QString report = m_host + QStringLiteral("/report.txt");
    // A time of whole seconds, which the file can be given back exactly.
    const QString seconds = QString::number(QDateTime::currentSecsSinceEpoch() - 60);
    // Runs a shell script with the arguments as $1, $2 and on; the lone "sh" is $0.
    const auto run = [](const QString& script, const QStringList& arguments) {
        return QProcess::execute(QStringLiteral("sh"),
                                 QStringList {QStringLiteral("-c"), script, QStringLiteral("sh")} + arguments);
    };
    QVERIFY(WriteFile(report, "old"));
    // report.txt gets the fixed time.
    QCOMPARE(run(QStringLiteral("touch -d @\"$2\" \"$1\""), {report, seconds}), 0);
    // A second file in the folder.
    QVERIFY(WriteFile(m_host + QStringLiteral("/other.txt"), "other"));
    // The window is shown and active, so key clicks reach it.
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_window->GetPanelManager()->ActivateFileSystemPanel();
    // The row's view is chosen.
    m_window->findChild<QAction*>(view)->setChecked(true);
    QAbstractItemView* shown = HostView();
    auto* model = qobject_cast<vora::vaultora::VirtualFileSystemModel*>(shown->model());
    QVERIFY(model);
    QTRY_VERIFY(model->index(report, 0).isValid());
    // The tree view shows the folder inside the tree, so it is not opened as root.
    const bool tree = view == QLatin1String("m_pShowTreeViewAction");
    if (!tree)
        emit shown->activated(model->index(m_host, 0));
    shown->setCurrentIndex(model->index(report, 0));
    // The model shows 3 bytes, "old", and the fixed time.
    QTRY_COMPARE(model->size(model->index(report, 0)), qint64(3));
    QTRY_COMPARE(model->lastModified(model->index(report, 0)).toSecsSinceEpoch(), seconds.toLongLong());

    // The other program's write: 26 bytes, then the old time again.
    QCOMPARE(run(QStringLiteral("printf %s \"$2\" > \"$1\" && touch -d @\"$3\" \"$1\""),
                 {report, QStringLiteral("written by another program"), seconds}),
             0);
    const QFileInfo written(report);
    // The file really has 26 bytes and the old time.
    QCOMPARE(written.size(), qint64(26));
    QCOMPARE(written.lastModified().toSecsSinceEpoch(), seconds.toLongLong());
    if (button) {
        // The toolbar's Refresh button is clicked.
        auto* bar = m_window->findChild<QToolBar*>(QStringLiteral("m_pViewToolBar"));
        QVERIFY(bar);
        QWidget* refresh = bar->widgetForAction(Action("m_pRefreshAction"));
        QVERIFY(refresh);
        QTest::mouseClick(refresh, Qt::LeftButton);
    } else {
        // Ctrl+R on the view.
        QTest::keyClick(shown, Qt::Key_R, Qt::ControlModifier);
    }
    // After the refresh the model shows 26 bytes.
    QTRY_COMPARE(model->size(model->index(report, 0)), qint64(26));
    QCOMPARE(model->lastModified(model->index(report, 0)), written.lastModified());
    // The size column reads "26 bytes".
    QCOMPARE(model->index(report, 1).data().toString(), QStringLiteral("26 bytes"));
    // The view's root is still m_host.
    if (!tree)
        QCOMPARE(model->filePath(shown->rootIndex()), m_host);
    // The current item is still report.txt.
    QCOMPARE(model->filePath(shown->currentIndex()), report);
}

void TestMainWindow::parentFolderKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier);
    QTest::newRow("Alt+Up") << int(Qt::Key_Up) << int(Qt::AltModifier);
}

// The keys of a desktop file manager go up a folder, except while the rename editor has them.
void TestMainWindow::parentFolderKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    // Sends the row's key with its modifiers.
    const auto press
        = [&](QWidget* widget) { QTest::keyClick(widget, Qt::Key(key), Qt::KeyboardModifiers(modifiers)); };
    // inner is a folder to rename.
    QVERIFY(QDir().mkpath(m_host + QStringLiteral("/inner")));
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_window->GetPanelManager()->ActivateFileSystemPanel();
    QAbstractItemView* view = HostView();
    auto* model = qobject_cast<vora::vaultora::VirtualFileSystemModel*>(view->model());
    QVERIFY(model);
    QTRY_VERIFY(model->index(m_host, 0).isValid());
    // Opens m_host as the view's root.
    emit view->activated(model->index(m_host, 0));
    QCOMPARE(model->filePath(view->rootIndex()), m_host);
    const QModelIndex inner = model->index(m_host + QStringLiteral("/inner"), 0);
    QTRY_VERIFY(inner.isValid());
    // inner is current, the item to rename.
    view->setCurrentIndex(inner);

    // Opens the rename editor for inner.
    m_window->GetPanelManager()->GetFileSystemPanel()->Rename();
    auto* editor = view->findChild<QLineEdit*>();
    QVERIFY(editor);
    // Waits until the editor has focus.
    QTRY_VERIFY(editor->hasFocus());
    // The cursor at the end of the name.
    editor->end(false);
    // The key goes to the editor: the view stays at m_host.
    press(editor);
    QCOMPARE(model->filePath(view->rootIndex()), m_host);
    // Escape drops the edit.
    QTest::keyClick(editor, Qt::Key_Escape);
    // Focus returns to the view.
    QTRY_VERIFY(view->hasFocus());
    // inner is still a folder under its name.
    QVERIFY(QFileInfo(m_host + QStringLiteral("/inner")).isDir());

    // The same key on the view goes up to the home folder, m_host's parent.
    press(view);
    QCOMPARE(model->filePath(view->rootIndex()), m_home.path());
}

VORA_DIALOG_TEST_MAIN(TestMainWindow)
#include "TestMainWindow.moc"

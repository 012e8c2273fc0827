/*
 * Qt Test cases that drive the file browser's two panels, one over the home folder and one over
 * the encrypted store, through their views. The checks cover selection queries, clipboard paste,
 * store and host deletes, renaming, new folders, navigation, switching views, column widths and
 * drag-and-drop. init rebuilds the same content before each test: a store with Docs (a.txt, b.txt,
 * Sub) and notes.txt, and a home folder with one.txt, two.txt and Folder/inner.txt. It then opens
 * a RecordingMainWindow that holds a PanelManager; cleanup tears both down. Each test acts through
 * Panel or VfsView calls and reads the result from disk, from the store's manifest names, from the
 * boxes BoxAnswerer saw, or from the transfer calls the window recorded.
 */
#include "BrowserTestSupport.h"
#include "ColumnsCut.h"

#include "app/LaunchedFiles.h"
#include "app/ProgressDialog.h"
#include "browser/EncryptedFileSystemMimeData.h"
#include "browser/EncryptedFileSystemModel.h"
#include "browser/FileSystemModel.h"
#include "browser/NewDirectoryDialog.h"
#include "browser/Panel.h"
#include "browser/PanelHeader.h"
#include "browser/PanelManager.h"
#include "browser/VfsDetailedView.h"
#include "browser/VfsListView.h"
#include "browser/VfsTreeView.h"
#include "browser/VfsViewManager.h"
#include "support/BoxAnswerer.h"
#include "support/ProgressTitles.h"
#include "support/RecordingSteps.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDrag>
#include <QDragMoveEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <typeinfo>

using vora::vaultora::Application;
using vora::vaultora::VfsView;
using vora::vaultora::VirtualFileSystemModel;

namespace {

// The host panel's fixtures all live under this folder. init deletes it and re-creates it empty
// before writing them.
QString Home()
{
    return QDir::homePath();
}

// Creates the parent folders first, so a nested path such as Folder/inner.txt works on a fresh
// home. The result is true only if the open succeeds and the write reports the full size, e.g. 3
// for "one".
bool WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Scans only the direct children of parent in column 0 and matches the name the model displays,
// not the on-disk path. This lets a store item be found by its shown name. If the folder has no
// rows yet, for example when it has not been fetched, or if no row matches, it returns an invalid
// index; callers check this with isValid.
QModelIndex RowNamed(const QAbstractItemModel* model, const QModelIndex& parent, const QString& name)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data(VirtualFileSystemModel::DisplayFileNameRole).toString() == name)
            return index;
    }
    return QModelIndex();
}

// Runs once on the first visible top-level widget of type T that appears while the test waits.
template<typename T> class WhenShown : public QObject
{
public:
    // The 10 ms timer fires only while an event loop runs, so the action can reach a modal dialog,
    // menu or drag that the call under test has opened and is waiting in. m_done makes the action
    // run once even though the timer keeps firing. The object must be created before that call and
    // live until it returns.
    explicit WhenShown(std::function<void(T*)> action)
        : m_action(std::move(action))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* found = qobject_cast<T*>(widget);
                if (found && found->isVisible() && !m_done) {
                    m_done = true;
                    m_action(found);
                    return;
                }
            }
        });
        m_timer.start(10);
    }
    // Lets a test assert that the expected widget really appeared during the call and that the
    // action ran on it.
    bool Done() const { return m_done; }

private:
    std::function<void(T*)> m_action;
    QTimer m_timer;
    // Set before the action runs, so a widget the action opens again cannot start a second run.
    bool m_done = false;
};

} // namespace

// Each private slot is one test case; Qt Test runs init before it and cleanup after it. A slot
// ending in _data supplies the rows for the slot of the same name.
class TestVfsViews : public QObject
{
    Q_OBJECT

private:
    // Owns the window. Resetting it in cleanup also destroys the PanelManager the window holds.
    std::unique_ptr<RecordingMainWindow> m_window;
    // Not owned here: the window takes it through Hold. cleanup nulls it right after destroying
    // the window, so it is never left dangling.
    PanelManager* m_panels = nullptr;
    // Recreated in each init over the global device; AddFile and AddFolder return the new item's
    // on-disk path, or an empty string on failure.
    std::unique_ptr<StoreContent> m_store;
    QString m_docs; // the store's Docs folder: a.txt, b.txt, Sub/
    QString m_notes; // the store root's notes.txt

    // The panel whose model reads the host file system.
    Panel* HostPanel() const { return m_panels->GetFileSystemPanel(); }
    Panel* StorePanel() const { return m_panels->GetEncryptedFileSystemPanel(); }
    VirtualFileSystemModel* HostModel() const { return HostPanel()->GetModel(); }
    VirtualFileSystemModel* StoreModel() const { return StorePanel()->GetModel(); }
    // The current view changes with ShowTreeView, ShowListView and ShowDetailedView. Tests that
    // switch views fetch it again afterwards instead of keeping the old pointer.
    QAbstractItemView* ItemView(Panel* panel) const { return panel->GetViewManager()->GetCurrentView(); }
    // Gives the VfsView part of the current view. A view that is not a VfsView yields null.
    VfsView* View(Panel* panel) const { return dynamic_cast<VfsView*>(ItemView(panel)); }

    // The host view's folder, once the host model has read it.
    void WaitForHostRows(int rows)
    {
        // The host model reads folders on a thread, so QTRY_COMPARE polls until the row count
        // under the view's root matches. For example, init waits for 3 rows (Folder, one.txt,
        // two.txt), and a test that adds a link waits for 4.
        QAbstractItemView* view = ItemView(HostPanel());
        QTRY_COMPARE(HostModel()->rowCount(view->rootIndex()), rows);
    }

    // Builds the absolute path under home and asks the host model for its column 0 index. The
    // result is invalid if the model has not loaded that row.
    QModelIndex HostIndex(const QString& name) const { return HostModel()->index(Home() + '/' + name, 0); }

    void Select(QAbstractItemView* view, const QModelIndexList& items)
    {
        // Clears first so a selection from earlier steps is not kept. The Rows flag then selects
        // every column of each item, so one item gives several selected indexes.
        view->clearSelection();
        for (const QModelIndex& index : items)
            view->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

private slots:
    void init()
    {
        // The store and the home folder are rebuilt before the window exists, so the panels first
        // read the finished content and no test sees leftovers from another.
        m_store = std::make_unique<StoreContent>(*g_device);
        StoreContent::Clear();
        QDir(Home()).removeRecursively();
        QDir().mkpath(Home());
        m_docs = m_store->AddFolder(StoreContent::Root(), QStringLiteral("Docs"));
        QVERIFY(!m_docs.isEmpty());
        // b.txt is added before a.txt, so any order the views show comes from the model's sorting,
        // not from insertion order.
        QVERIFY(!m_store->AddFile(m_docs, QStringLiteral("b.txt"), "bee").isEmpty());
        QVERIFY(!m_store->AddFile(m_docs, QStringLiteral("a.txt"), "ay").isEmpty());
        QVERIFY(!m_store->AddFolder(m_docs, QStringLiteral("Sub")).isEmpty());
        m_notes = m_store->AddFile(StoreContent::Root(), QStringLiteral("notes.txt"), "first notes");
        QVERIFY(!m_notes.isEmpty());
        QVERIFY(WriteFile(Home() + QStringLiteral("/one.txt"), "one"));
        QVERIFY(WriteFile(Home() + QStringLiteral("/two.txt"), "two"));
        QVERIFY(WriteFile(Home() + QStringLiteral("/Folder/inner.txt"), "inner"));

        // The PanelManager is created with new and handed to the window, which owns it from then
        // on; m_panels is only a shortcut to it.
        m_window = std::make_unique<RecordingMainWindow>();
        m_panels = new PanelManager;
        m_window->Hold(m_panels);
        m_window->panelManager = m_panels;
        // The window is registered as the activation window here; cleanup unregisters it before
        // the window is destroyed.
        Application::Instance()->setActivationWindow(m_window.get());
        m_window->resize(1000, 600);
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        // Offscreen the window becomes active; on a bare X server it is only exposed.
        if (!QTest::qWaitForWindowActive(m_window.get(), 1000))
            QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Panels are initialised only after the window has been shown, using the window's
        // go-to-parent, root, home and desktop actions. Waiting for the three host rows means no
        // test starts on a half-read home folder.
        m_panels->Init(m_window->goToParent, m_window->goToRoot, m_window->goToHome, m_window->goToDesktop);
        WaitForHostRows(3);
    }

    void cleanup()
    {
        // Clearing the clipboard stops a payload from one test from making CanPasteFromClipboard
        // true in the next.
        QGuiApplication::clipboard()->clear();
        // The activation window is cleared before the window goes, so the application never holds
        // a pointer to a destroyed window.
        Application::Instance()->setActivationWindow(nullptr);
        m_window.reset();
        m_panels = nullptr;
        // Tests write launch copies under the launch bin path (for example Docs/a.txt), so the
        // folder is removed to keep them out of later tests.
        QDir(Application::Instance()->GetLaunchBinPath()).removeRecursively();
    }

    void queriesFollowTheSelection_data()
    {
        // Runs the same selection checks once on the host panel and once on the store panel.
        QTest::addColumn<bool>("store");
        QTest::newRow("host") << false;
        QTest::newRow("store") << true;
    }

    void queriesFollowTheSelection()
    {
        QFETCH(bool, store);
        Panel* panel = store ? StorePanel() : HostPanel();
        QAbstractItemView* view = ItemView(panel);
        VfsView* vfs = View(panel);
        view->clearSelection();
        // With nothing selected, copy, move, delete and copy-to-clipboard are all refused, while
        // CanCutToClipboard answers true.
        QVERIFY(!vfs->CanCopy());
        QVERIFY(!vfs->CanMove());
        QVERIFY(!vfs->CanDelete());
        QVERIFY(!vfs->CanCopyToClipboard());
        QVERIFY(vfs->CanCutToClipboard());

        const QModelIndex item = store ? StoreModel()->index(m_notes, 0) : HostIndex(QStringLiteral("one.txt"));
        QVERIFY(item.isValid());
        Select(view, {item});
        // A whole row is selected; it counts once.
        QVERIFY(view->selectionModel()->selectedIndexes().size() > 1);
        QModelIndexList items;
        // CanCopy fills items with one index per selected row, in column 0. The whole-row
        // selection of a single item therefore yields exactly {item}, not one entry per column.
        QVERIFY(vfs->CanCopy(items));
        QCOMPARE(items, QModelIndexList {item});
        QVERIFY(vfs->CanDelete());
        QVERIFY(vfs->CanCopyToClipboard());
        QVERIFY(!vfs->CanCutToClipboard());
        // Making a folder is allowed with a file selected; it does not depend on the selection
        // being a folder.
        QVERIFY(vfs->CanMakeDirectory());

        // Renaming: the host model renames in place, the store model does not.
        view->setCurrentIndex(item);
        QCOMPARE(vfs->CanRename(), !store);
        QCOMPARE(panel->CanRename(), !store);
    }

    void pasteOnlyFromTheClipboardMode()
    {
        // setMimeData hands the object to the clipboard, which owns it from then on, so it is
        // created with new and never deleted here.
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(Home() + QStringLiteral("/one.txt"))});
        QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
        QVERIFY(View(HostPanel())->CanPasteFromClipboard(QClipboard::Clipboard));
        QVERIFY(View(StorePanel())->CanPasteFromClipboard(QClipboard::Clipboard));
        // The same payload is refused in Selection mode, both by the view and by the panel.
        QVERIFY(!View(HostPanel())->CanPasteFromClipboard(QClipboard::Selection));
        QVERIFY(!HostPanel()->CanPasteFromClipboard(QClipboard::Selection));

        auto* text = new QMimeData;
        text->setText(QStringLiteral("just text"));
        QGuiApplication::clipboard()->setMimeData(text, QClipboard::Clipboard);
        // A payload with text but no URLs is refused even in Clipboard mode.
        QVERIFY(!View(HostPanel())->CanPasteFromClipboard(QClipboard::Clipboard));
    }

    void paste_data()
    {
        // intoStore picks the target panel, storePayload the source, and confirm the window's
        // copy-confirmation setting. operation is the name the window must record for that
        // direction. Each direction runs with and without the setting, and both runs expect the
        // same call.
        QTest::addColumn<bool>("intoStore");
        QTest::addColumn<bool>("storePayload");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("operation");

        QTest::newRow("host to host") << false << false << false << "CopyOnHost";
        QTest::newRow("host to host, asking") << false << false << true << "CopyOnHost";
        QTest::newRow("store to host") << false << true << false << "CopyFromDevice";
        QTest::newRow("store to host, asking") << false << true << true << "CopyFromDevice";
        QTest::newRow("host to store") << true << false << false << "CopyToDevice";
        QTest::newRow("host to store, asking") << true << false << true << "CopyToDevice";
        QTest::newRow("store to store") << true << true << false << "CopyInStore";
        QTest::newRow("store to store, asking") << true << true << true << "CopyInStore";
    }

    // The paste hands its items to the main window's transfer once, with the paste's question, which the main
    // window asks ("Paste %1 item(s) to %2", tests/mainwindow): the view itself asks nothing and reads nothing
    // more of the payload, so store items are not decrypted before that question.
    void paste()
    {
        QFETCH(bool, intoStore);
        QFETCH(bool, storePayload);
        QFETCH(bool, confirm);
        QFETCH(QString, operation);

        // The payload comes from the other view's copy to the clipboard, items picked in reverse order.
        Panel* source = storePayload ? StorePanel() : HostPanel();
        QModelIndexList items;
        QList<QUrl> expectedUrls;
        if (storePayload) {
            const QModelIndex docs = StoreModel()->index(m_docs, 0);
            // Docs' children must be fetched before RowNamed can find a.txt inside it; otherwise
            // it returns an invalid index.
            StoreModel()->fetchMore(docs);
            items = {StoreModel()->index(m_notes, 0), RowNamed(StoreModel(), docs, QStringLiteral("a.txt"))};
        } else {
            // Items are given as two.txt, then one.txt, the reverse of sorted order. Matching the
            // sorted expectation later shows that the view orders the URLs itself.
            items = {HostIndex(QStringLiteral("two.txt")), HostIndex(QStringLiteral("one.txt"))};
        }
        for (const QModelIndex& index : items) {
            QVERIFY(index.isValid());
            expectedUrls.append(QUrl::fromLocalFile(source->GetModel()->filePath(index)));
        }
        // Sorted because the recorded call's URLs are compared in sorted order, whatever order the
        // items were selected in.
        std::sort(expectedUrls.begin(), expectedUrls.end());
        Select(ItemView(source), items);
        source->CopyToClipboard();
        const auto* clip = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
        QVERIFY(clip);
        // Only a store copy carries the store's own MIME format; a host copy carries plain URLs.
        QCOMPARE(clip->hasFormat(VfsView::kStoreMimeType), storePayload);

        m_window->SetConfirmCopy(confirm);
        Panel* target = intoStore ? StorePanel() : HostPanel();
        // Answers Yes to any box. The later check that it saw nothing proves the view itself asked
        // no question, even in the rows where the window is set to confirm.
        BoxAnswerer answerer(QMessageBox::Yes);
        QVERIFY(target->CanPasteFromClipboard(QClipboard::Clipboard));
        target->PasteFromClipboard();

        QVERIFY(answerer.seen.isEmpty());
        // Exactly one recorded call: the whole payload goes to the window in a single transfer,
        // not one call per item.
        QCOMPARE(m_window->calls.size(), 1);
        const RecordingMainWindow::Call call = m_window->calls.at(0);
        QCOMPARE(call.operation, operation);
        // confirmed stays false and paste true in every row. The decision to ask is left to the
        // window, whatever SetConfirmCopy was given.
        QVERIFY(!call.confirmed);
        QVERIFY(call.paste);
        // The destination is the store root path or the home folder. For the store, the shown
        // folder name is recorded separately as Encrypted.
        QCOMPARE(call.folder, intoStore ? StoreContent::Root() : Home());
        if (intoStore)
            QCOMPARE(call.displayFolder, QStringLiteral("Encrypted"));
        // Store items by their on-disk paths, in sorted order.
        QCOMPARE(call.urls, expectedUrls);
        if (storePayload) {
            const auto* payload = dynamic_cast<const vora::vaultora::EncryptedFileSystemMimeData*>(clip);
            QVERIFY(payload);
            // An empty extraction folder on the store payload shows that nothing was decrypted
            // while pasting.
            QVERIFY(payload->ExtractionFolder().isEmpty());
        }
    }

    void storeDelete_data()
    {
        // confirm is the window's delete setting, withoutConfirmation is the flag passed to
        // Delete, and answer is what BoxAnswerer clicks. The last two rows answer No yet expect
        // deletion: the question is either switched off or skipped.
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("withoutConfirmation");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("asked, yes") << true << false << int(QMessageBox::Yes) << true;
        QTest::newRow("asked, no") << true << false << int(QMessageBox::No) << false;
        QTest::newRow("not asked") << false << false << int(QMessageBox::No) << true;
        QTest::newRow("without confirmation") << true << true << int(QMessageBox::No) << true;
    }

    void storeDelete()
    {
        QFETCH(bool, confirm);
        QFETCH(bool, withoutConfirmation);
        QFETCH(int, answer);
        QFETCH(bool, deleted);

        // A copy of a deleted folder's file left in the launch folder goes with it.
        const QString launchCopy = Application::Instance()->GetLaunchBinPath() + QStringLiteral("/Docs/a.txt");
        // Docs' index is taken at column 0; the delete list below also passes its column 1
        // sibling, giving three indexes for two items.
        QVERIFY(WriteFile(launchCopy, "ay"));
        const QModelIndex docs = StoreModel()->index(m_docs, 0);
        const QModelIndex notes = StoreModel()->index(m_notes, 0);
        m_window->SetConfirmDelete(confirm);
        BoxAnswerer answerer(static_cast<QMessageBox::StandardButton>(answer));
        ProgressTitles progress;
        // Delete returns false when the user declines. Both Docs indexes collapse into one item,
        // which is why the question below counts 2.
        const bool result = View(StorePanel())->Delete({notes, docs.sibling(docs.row(), 1), docs}, withoutConfirmation);
        QCOMPARE(result, deleted);
        // The delete runs under a progress dialog that says what it does; a declined one runs none.
        QCOMPARE(progress.titles, deleted ? QStringList {QStringLiteral("Deleting ...")} : QStringList());

        if (confirm && !withoutConfirmation) {
            QCOMPARE(answerer.seen.size(), 1);
            QCOMPARE(answerer.seen.at(0).title, QStringLiteral("Attention!"));
            // Column 1 of Docs is not an item of its own.
            QCOMPARE(answerer.seen.at(0).text,
                     QStringLiteral("You are about to delete 2 files or folders.\nDo you want to continue?"));
            // NoButton as the default means Enter does not pick Yes or No for the user.
            QCOMPARE(answerer.seen.at(0).defaultButton, QMessageBox::NoButton);
        } else {
            QVERIFY(answerer.seen.isEmpty());
        }
        QCOMPARE(QFileInfo::exists(m_docs), !deleted);
        QCOMPARE(QFileInfo::exists(m_notes), !deleted);
        QCOMPARE(QFileInfo::exists(launchCopy), !deleted);
        // The root manifest lists both items when the delete was declined and nothing when it ran.
        QCOMPARE(StoreContent::ManifestNames(StoreContent::Root()),
                 deleted ? QStringList() : (QStringList {QStringLiteral("Docs"), QStringLiteral("notes.txt")}));
        // The view shows what is left.
        QCOMPARE(StoreModel()->rowCount(QModelIndex()), deleted ? 0 : 2);
    }

    void cancelledStoreDeleteKeepsTheRest()
    {
        // A first folder big enough that the cancel may arrive while it is being deleted. (The job starts before
        // the dialog takes cancels, so where it stops is up to the threads.)
        const QString big = m_store->AddFolder(StoreContent::Root(), QStringLiteral("Big"));
        // 1500 files of 4096 bytes each (about 6 MB) make Big slow enough to delete that the
        // cancel has a chance to land inside it. Names run 1000 to 2499, all four digits long, so
        // they sort the same as text and as numbers.
        for (int i = 0; i < 1500; ++i)
            QVERIFY(WriteFile(big + QStringLiteral("/%1").arg(i + 1000), QByteArray(4096, 'x')));
        // The store model must re-read the root, or Big has no index to delete.
        StoreModel()->RefreshDirectory(QModelIndex());
        QModelIndexList items;
        for (const QString& path : {big, m_docs, m_notes})
            items.append(StoreModel()->index(path, 0));
        // Sorting the indexes puts the items in row order, which the check on paths.first() pins
        // to Big first, ahead of Docs and notes.txt.
        std::sort(items.begin(), items.end());
        QStringList paths;
        for (const QModelIndex& index : items)
            paths.append(StoreModel()->filePath(index));
        QCOMPARE(paths.first(), big);

        // Clicks the first push button found in the progress dialog as soon as the dialog is
        // visible, while Delete is still running.
        WhenShown<vora::vaultora::ProgressDialog> canceller([](vora::vaultora::ProgressDialog* dialog) {
            if (auto* button = dialog->findChild<QPushButton*>())
                button->click();
        });
        // true skips the question. A cancelled delete returns false, and Done proves the dialog
        // was shown and clicked.
        QVERIFY(!View(StorePanel())->Delete(items, true));
        QVERIFY(canceller.Done());

        // Items go in order and the job stops at the cancel: what is left is the tail of the list, each item
        // with its manifest line.
        const QStringList names = StoreContent::ManifestNames(StoreContent::Root());
        // The kept items must form a tail of the list: once an existing path has been seen, no
        // later path may be gone. For example, Big gone with Docs and notes kept passes; Big kept
        // with Docs gone fails.
        bool reachedKept = false;
        for (const QString& path : paths) {
            const bool kept = QFileInfo::exists(path);
            QVERIFY2(kept || !reachedKept, qPrintable(path));
            reachedKept = reachedKept || kept;
        }
        // Each name still in the root manifest must still have its item on disk, so no listing
        // line outlives its content.
        for (const QString& name : names)
            QVERIFY(QFileInfo::exists(StoreContent::PathOf(StoreContent::Root(), name)));
    }

    void failedStoreDeleteEndsTheCopiesOfWhatItDeleted()
    {
        using vora::vaultora::LaunchedFileList;
        LaunchedFileList& list = Application::Instance()->GetLaunchedFiles();
        const QString launch = Application::Instance()->GetLaunchBinPath();
        const QString docsFile = m_store->AddFile(m_docs, QStringLiteral("c.txt"), "see");
        const QString other = m_store->AddFolder(StoreContent::Root(), QStringLiteral("Other"));
        QVERIFY(!m_store->AddFile(other, QStringLiteral("a.txt"), "a").isEmpty());
        const QString otherFile = m_store->AddFile(other, QStringLiteral("b.txt"), "b");
        QVERIFY(!docsFile.isEmpty() && !otherFile.isEmpty());
        StoreModel()->RefreshDirectory(QModelIndex());
        // The opener stub returns true without starting anything, so Open only records the launch
        // copy in the list.
        LaunchedFileList::SetOpener([](const QString&) { return true; });
        const std::wstring docsCopy = (launch + QStringLiteral("/Docs/c.txt")).toStdWString();
        const std::wstring otherCopy = (launch + QStringLiteral("/Other/b.txt")).toStdWString();
        // Each store file is registered with its launch copy path. Both copies are then
        // overwritten so they differ from the store content.
        QCOMPARE(list.Open(docsFile.toStdWString().c_str(), docsCopy.c_str(), nullptr), S_OK);
        QCOMPARE(list.Open(otherFile.toStdWString().c_str(), otherCopy.c_str(), nullptr), S_OK);
        QVERIFY(WriteFile(QString::fromStdWString(docsCopy), "edited see"));
        QVERIFY(WriteFile(QString::fromStdWString(otherCopy), "edited b"));

        // Docs goes first; Other/b.txt then fails, its folder's manifests being damaged.
        const QModelIndex docs = StoreModel()->index(m_docs, 0);
        const QModelIndex otherB = StoreModel()->index(otherFile, 0);
        QVERIFY(otherB.isValid());
        QVERIFY(docs.row() < otherB.row());
        QStringList manifests;
        QList<QByteArray> intact;
        // Both of Other's manifest files are read before they are damaged, so the scope guard can
        // write back the exact bytes.
        for (const QString& name : {QStringLiteral("/.manifest"), QStringLiteral("/.manifest.bak")}) {
            manifests.append(other + name);
            QFile file(other + name);
            QVERIFY(file.open(QIODevice::ReadOnly));
            intact.append(file.readAll());
        }
        // Runs on every exit, including a QVERIFY that returns early. It resets the opener,
        // restores Other's manifests and drops otherCopy from the launched-file list, which init
        // does not reset.
        auto restore = qScopeGuard([&] {
            LaunchedFileList::SetOpener({});
            for (int i = 0; i < manifests.size(); ++i)
                WriteFile(manifests[i], intact[i]);
            list.Remove(otherCopy.c_str());
        });
        // 700 'z' bytes replace both manifests, so Other's listing cannot be read and deleting
        // b.txt from it fails.
        for (const QString& manifest : manifests)
            QVERIFY(WriteFile(manifest, QByteArray(700, 'z')));
        BoxAnswerer answerer;
        // Delete reports failure overall, yet Docs, which was handled before the failure, is
        // already gone.
        QVERIFY(!View(StorePanel())->Delete({docs, otherB}, true));
        QVERIFY(!QFileInfo::exists(m_docs));

        // The deleted folder's copy is gone and forgotten: nothing brings it back into the store.
        const auto known = [&list](const std::wstring& copy) {
            return std::any_of(list.Files().begin(), list.Files().end(),
                               [&copy](const vora::vaultora::LaunchedFile& file) { return file.path == copy; });
        };
        QVERIFY(!QFileInfo::exists(QString::fromStdWString(docsCopy)));
        QVERIFY(!known(docsCopy));
        // The item that is still there keeps its copy with the edit.
        QVERIFY(known(otherCopy));
        QFile kept(QString::fromStdWString(otherCopy));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("edited b"));
    }

    // The box of a delete that stopped says what the device holds: an item still listed could not be deleted; one
    // that left its listing is no longer in the store, whether its content could not go or the device did not
    // confirm the new listing.
    void failedStoreDeleteSaysWhatIsOnTheDevice_data()
    {
        QTest::addColumn<QString>("fault");
        // text is the expected box message, with %1 the item's shown path and %2 the error text.
        // listed says whether c.txt is still in Docs' manifest afterwards.
        QTest::addColumn<QString>("text"); // %1 the item, %2 the reason
        QTest::addColumn<bool>("listed");
        QTest::newRow("listing cannot be read") << "listing"
                                                << "Cannot delete %1: %2" << true;
        QTest::newRow("content cannot be removed")
            << "content"
            << "%1 is no longer in the store, but its content could not be removed from the device: %2" << false;
        QTest::newRow("new listing not confirmed")
            << "flush"
            << "%1 is no longer listed in the store, but the device did not confirm that it has stored the change."
            << false;
    }

    void failedStoreDeleteSaysWhatIsOnTheDevice()
    {
        QFETCH(QString, fault);
        QFETCH(QString, text);
        QFETCH(bool, listed);
        using vora::util::StatusFromErrorNumber;
        const QString item = m_store->AddFile(m_docs, QStringLiteral("c.txt"), "see");
        QVERIFY(!item.isEmpty());
        StoreModel()->RefreshDirectory(QModelIndex());
        const QModelIndex index = StoreModel()->index(item, 0);
        QVERIFY(index.isValid());
        // The box names the item by its display path, not by its on-disk path.
        const QString shown = StoreModel()->DisplayFilePath(index);
        HRESULT reason = S_OK;
        // listing damages both Docs manifests; content replaces the file with a non-empty folder;
        // flush fails the sync step. reason stays S_OK only for flush, whose text has no %2.
        if (fault == QLatin1String("listing")) {
            for (const QString& name : {QStringLiteral("/.manifest"), QStringLiteral("/.manifest.bak")})
                QVERIFY(WriteFile(m_docs + name, QByteArray(700, 'z')));
            reason = vora::util::E_STORE_TAMPERED;
        } else if (fault == QLatin1String("content")) {
            // The file's entry is a folder with something in it: it cannot be removed as a file.
            QVERIFY(QFile::remove(item));
            QVERIFY(QDir().mkpath(item + QStringLiteral("/inside")));
            // ENOTEMPTY is turned into the status whose text the box must show.
            reason = StatusFromErrorNumber(ENOTEMPTY);
        }
        BoxAnswerer answerer;
        {
            // RecordingSteps lives only in this block, so the failing sync step affects just the
            // delete and is gone before the checks below.
            vora::test::RecordingSteps steps;
            if (fault == QLatin1String("flush"))
                steps.failing = QStringLiteral("sync folder ") + QFileInfo(m_docs).fileName();
            QVERIFY(!View(StorePanel())->Delete({index}, true));
        }
        // The delete's box is the last (the panel may have said before that it cannot read the folder).
        QVERIFY(!answerer.seen.isEmpty());
        QCOMPARE(answerer.seen.last().title, QStringLiteral("Error"));
        // For the S_OK case only %1 is filled; otherwise ErrorText of the reason fills %2.
        QCOMPARE(answerer.seen.last().text,
                 reason == S_OK ? text.arg(shown) : text.arg(shown, vora::util::ErrorText(reason)));
        // With the listing unreadable, its manifest cannot be checked for c.txt, so the test stops
        // here.
        if (fault == QLatin1String("listing"))
            return;
        QCOMPARE(StoreContent::ManifestNames(m_docs).contains(QStringLiteral("c.txt")), listed);
        // Not confirmed: the content stays for the listing the device may still hold.
        if (fault == QLatin1String("flush"))
            QVERIFY(QFileInfo(item).isFile());
    }

    void hostDelete()
    {
        // A symlink to Folder adds a fourth row, which is awaited before the indexes are taken.
        QVERIFY(QFile::link(Home() + QStringLiteral("/Folder"), Home() + QStringLiteral("/link")));
        WaitForHostRows(4);
        m_window->SetConfirmDelete(false);
        // Answers No, so any question would stop the delete. Together with the empty seen list,
        // this shows the view asked nothing with confirmation off.
        BoxAnswerer answerer(QMessageBox::No);
        const QModelIndexList items
            = {HostIndex(QStringLiteral("one.txt")), HostIndex(QStringLiteral("Folder")), HostIndex("link")};
        QVERIFY(View(HostPanel())->Delete(items, false));
        QVERIFY(answerer.seen.isEmpty());
        QVERIFY(!QFileInfo::exists(Home() + QStringLiteral("/one.txt")));
        QVERIFY(!QFileInfo::exists(Home() + QStringLiteral("/Folder")));
        // Checked with isSymLink because exists() follows the link, and its target is deleted here
        // too.
        QVERIFY(!QFileInfo(Home() + QStringLiteral("/link")).isSymLink());
        QVERIFY(QFileInfo::exists(Home() + QStringLiteral("/two.txt")));
    }

    void hostDeleteOfALinkKeepsItsTarget()
    {
        QVERIFY(QFile::link(Home() + QStringLiteral("/Folder"), Home() + QStringLiteral("/link")));
        WaitForHostRows(4);
        m_window->SetConfirmDelete(false);
        // Only the link is deleted, and Folder/inner.txt survives: the delete removes the link
        // itself and does not go through it.
        QVERIFY(View(HostPanel())->Delete({HostIndex(QStringLiteral("link"))}, false));
        QVERIFY(!QFileInfo(Home() + QStringLiteral("/link")).isSymLink());
        QVERIFY(QFileInfo::exists(Home() + QStringLiteral("/Folder/inner.txt")));
    }

    void refreshKeepsFolderAndCurrentItem()
    {
        QAbstractItemView* view = ItemView(StorePanel());
        const QModelIndex docs = StoreModel()->index(m_docs, 0);
        StoreModel()->fetchMore(docs);
        // Calls the view's OnActivated slot by name, the same path that activating Docs takes,
        // which makes Docs the view's root.
        QMetaObject::invokeMethod(view, "OnActivated", Q_ARG(QModelIndex, docs));
        QCOMPARE(StoreModel()->filePath(view->rootIndex()), m_docs);
        const QModelIndex b = RowNamed(StoreModel(), view->rootIndex(), QStringLiteral("b.txt"));
        view->setCurrentIndex(b);
        const QString bPath = StoreModel()->filePath(b);

        // Refresh keeps both the folder shown and the current item b.txt.
        StorePanel()->Refresh();
        QCOMPARE(StoreModel()->filePath(view->rootIndex()), m_docs);
        QCOMPARE(StoreModel()->filePath(view->currentIndex()), bPath);

        // With no current item left (its folder emptied), the view stays in its folder: the next job acts there.
        for (const QString& name : {QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("Sub")}) {
            const QString item = StoreContent::PathOf(m_docs, name);
            // Items are deleted directly through DeleteStoreItem, bypassing the view, so the view
            // learns of it only through the model refresh.
            QVERIFY(SUCCEEDED(vora::vaultora::DeleteStoreItem(item.toStdWString().c_str(), nullptr)));
        }
        StoreModel()->RefreshDirectory(StoreModel()->index(m_docs, 0));
        // After the refresh the current index is either gone or the root itself.
        QVERIFY(!view->currentIndex().isValid() || view->currentIndex() == view->rootIndex());
        StorePanel()->Refresh();
        QCOMPARE(StoreModel()->filePath(view->rootIndex()), m_docs);
        // The header still shows Encrypted/Docs, so the next job acts in Docs.
        QCOMPARE(StorePanel()->GetHeader()->GetCurrentPath(), QStringLiteral("Encrypted/Docs"));
        // A folder that is gone sends it home, the store's root.
        QVERIFY(SUCCEEDED(vora::vaultora::DeleteStoreItem(m_docs.toStdWString().c_str(), nullptr)));
        // Once Docs itself is deleted and the root re-read, Refresh drops the root to invalid, the
        // store's top.
        StoreModel()->RefreshDirectory(QModelIndex());
        StorePanel()->Refresh();
        QVERIFY(!view->rootIndex().isValid());

        // The same on the host.
        QAbstractItemView* hostView = ItemView(HostPanel());
        QMetaObject::invokeMethod(hostView, "OnActivated", Q_ARG(QModelIndex, HostIndex(QStringLiteral("Folder"))));
        QCOMPARE(HostModel()->filePath(hostView->rootIndex()), Home() + QStringLiteral("/Folder"));
        // QTRY because the host model reads Folder on a thread; its one row is inner.txt.
        QTRY_VERIFY(HostModel()->rowCount(hostView->rootIndex()) == 1);
        const QModelIndex inner = HostModel()->index(Home() + QStringLiteral("/Folder/inner.txt"), 0);
        hostView->setCurrentIndex(inner);
        HostPanel()->Refresh();
        QCOMPARE(HostModel()->filePath(hostView->rootIndex()), Home() + QStringLiteral("/Folder"));
        QCOMPARE(HostModel()->filePath(hostView->currentIndex()), Home() + QStringLiteral("/Folder/inner.txt"));
    }

    void renameInHostView()
    {
        QAbstractItemView* view = ItemView(HostPanel());
        view->setCurrentIndex(HostIndex(QStringLiteral("one.txt")));
        // Renaming needs the current item; Rename opens an inline line editor in the view.
        QVERIFY(HostPanel()->CanRename());
        HostPanel()->Rename();
        auto* editor = view->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTRY_VERIFY(editor->isVisible());
        editor->setText(QStringLiteral("renamed.txt"));
        QTest::keyClick(editor, Qt::Key_Return);
        // QTRY waits for the rename to show up on disk after Return commits the editor.
        QTRY_VERIFY(QFileInfo::exists(Home() + QStringLiteral("/renamed.txt")));
        QVERIFY(!QFileInfo::exists(Home() + QStringLiteral("/one.txt")));

        // An item below the folder shown is not renamed from the detailed view.
        const QModelIndex inner = HostModel()->index(Home() + QStringLiteral("/Folder/inner.txt"), 0);
        view->setCurrentIndex(inner);
        QVERIFY(!HostPanel()->CanRename());
    }

    // A name that is taken: the box says why, and the Enter that ends the editor opens nothing.
    void renameToTakenNameSaysWhy()
    {
        QAbstractItemView* view = ItemView(HostPanel());
        view->setCurrentIndex(HostIndex(QStringLiteral("one.txt")));
        // Spies on RequestOpenFile to prove the Return that closes the editor does not also open
        // the file.
        QSignalSpy opened(view, SIGNAL(RequestOpenFile(QModelIndex)));
        BoxAnswerer answerer(QMessageBox::Ok);
        HostPanel()->Rename();
        auto* editor = view->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTRY_VERIFY(editor->isVisible());
        editor->setText(QStringLiteral("two.txt"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen.at(0).title, QStringLiteral("Error"));
        QCOMPARE(answerer.seen.at(0).text,
                 QStringLiteral("Failed to rename\none.txt\nto\ntwo.txt\n\nFile already exists."));
        QVERIFY(opened.isEmpty());
        const auto content = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        // Both files keep their own content: the failed rename overwrote nothing.
        QCOMPARE(content(Home() + QStringLiteral("/one.txt")), QByteArray("one"));
        QCOMPARE(content(Home() + QStringLiteral("/two.txt")), QByteArray("two"));
    }

    void makeDirectory_data()
    {
        QTest::addColumn<bool>("store");
        QTest::addColumn<QString>("name");
        // An empty error means success. A leading '*' means the text is matched loosely because
        // the host's reason comes from the system: fixed prefix, then a substring.
        QTest::addColumn<QString>("error");
        QTest::newRow("host") << false << "New"
                              << "";
        QTest::newRow("store") << true << "New"
                               << "";
        // The box names the folder and its place, then the reason: the store's own text, the system's on the host.
        QTest::newRow("store, name taken in another case")
            << true << "docs"
            << "Failed to create directory\ndocs\nin\nEncrypted\n\nFile already exists.";
        // The store's "docs" clashes with Docs, so the store compares names without case; the host
        // row clashes with an identical name.
        QTest::newRow("host, name taken") << false << "Folder"
                                          << "*File exists";
    }

    void makeDirectory()
    {
        QFETCH(bool, store);
        QFETCH(QString, name);
        QFETCH(QString, error);
        Panel* panel = store ? StorePanel() : HostPanel();
        QString shownParent;
        // Reads the parent folder label's full text, types the name and accepts, all while
        // MakeDirectory waits on the dialog.
        WhenShown<vora::vaultora::NewDirectoryDialog> typer([&](vora::vaultora::NewDirectoryDialog* dialog) {
            shownParent = dialog->findChild<KSqueezedTextLabel*>()->fullText();
            dialog->findChild<QLineEdit*>()->setText(name);
            dialog->accept();
        });
        BoxAnswerer answerer(QMessageBox::Ok);
        panel->MakeDirectory();
        QVERIFY(typer.Done());
        // The dialog names the parent: Encrypted for the store root, the home path on the host.
        QCOMPARE(shownParent, store ? QStringLiteral("Encrypted") : Home());
        QAbstractItemView* view = ItemView(panel);
        if (error.isEmpty()) {
            QVERIFY(answerer.seen.isEmpty());
            // On success the new folder becomes the view's current item.
            QCOMPARE(panel->GetModel()->DisplayFileName(view->currentIndex()), name);
            if (store)
                QVERIFY(StoreContent::ManifestNames(StoreContent::Root()).contains(name));
            else
                QVERIFY(QFileInfo(Home() + '/' + name).isDir());
            return;
        }
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen.at(0).title, QStringLiteral("Error"));
        if (error.startsWith(QLatin1Char('*'))) {
            const QString text = answerer.seen.at(0).text;
            // For example, the host text must start with "Failed to create
            // directory\nFolder\nin\n" plus the home path and a blank line, then contain "File
            // exists" somewhere after.
            QVERIFY2(text.startsWith(QStringLiteral("Failed to create directory\n%1\nin\n%2\n\n").arg(name, Home()))
                         && text.contains(error.mid(1)),
                     qPrintable(text));
        } else
            QCOMPARE(answerer.seen.at(0).text, error);
        // A failed store create leaves the root manifest unchanged.
        if (store)
            QCOMPARE(StoreContent::ManifestNames(StoreContent::Root()),
                     (QStringList {QStringLiteral("Docs"), QStringLiteral("notes.txt")}));
    }

    void makeDirectoryInTreeViewNeedsAFolder()
    {
        // In the tree view, the new folder's place comes from the current item rather than the
        // root, so a file as the current item gets a "Can not create directory" box.
        StorePanel()->ShowTreeView();
        QAbstractItemView* view = ItemView(StorePanel());
        view->setCurrentIndex(StoreModel()->index(m_notes, 0));
        BoxAnswerer answerer(QMessageBox::Ok);
        StorePanel()->MakeDirectory();
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen.at(0).text, QStringLiteral("Can not create directory"));

        // With a folder as the current item the new folder goes into it.
        view->setCurrentIndex(StoreModel()->index(m_docs, 0));
        WhenShown<vora::vaultora::NewDirectoryDialog> typer([](vora::vaultora::NewDirectoryDialog* dialog) {
            dialog->findChild<QLineEdit*>()->setText(QStringLiteral("Inside"));
            dialog->accept();
        });
        StorePanel()->MakeDirectory();
        // Inside joins Docs' manifest next to Sub, a.txt and b.txt.
        QCOMPARE(StoreContent::ManifestNames(m_docs),
                 (QStringList {QStringLiteral("Inside"), QStringLiteral("Sub"), QStringLiteral("a.txt"),
                               QStringLiteral("b.txt")}));
    }

    void contextMenuLeavesOutHiddenActions()
    {
        // The cut action is hidden in the window, so the menu must not list it.
        m_window->cutToClipboard->setVisible(false);
        QStringList shown;
        // Records each action's text, with "-" for separators, then closes the menu so its exec
        // returns.
        WhenShown<QMenu> reader([&shown](QMenu* menu) {
            for (QAction* action : menu->actions())
                shown.append(action->isSeparator() ? QStringLiteral("-") : action->text());
            menu->close();
        });
        // Opens the menu through the view's slot by name, as a right click at (5, 5) would.
        QMetaObject::invokeMethod(ItemView(StorePanel()), "ShowCustomContextMenu", Q_ARG(QPoint, QPoint(5, 5)));
        QCOMPARE(shown, (QStringList {"Rename", "New directory", "Delete", "-", "Copy", "Paste", "-", "Refresh"}));
    }

    void flatNavigation_data()
    {
        QTest::addColumn<int>("viewId");
        QTest::newRow("detailed") << int(VfsViewManager::DetailedViewId);
        QTest::newRow("list") << int(VfsViewManager::ListViewId);
    }

    void flatNavigation()
    {
        QFETCH(int, viewId);
        // The store panel starts in the detailed view, so only the list row switches.
        if (viewId == VfsViewManager::ListViewId)
            StorePanel()->ShowListView();
        QAbstractItemView* view = ItemView(StorePanel());
        const QModelIndex docs = StoreModel()->index(m_docs, 0);
        // A folder whose entries are not read yet is shown without a current entry.
        const QModelIndex notes = StoreModel()->index(m_notes, 0);
        view->setCurrentIndex(notes);
        // Docs is not fetched yet, so entering it leaves notes.txt current even though it is
        // outside the new root.
        QMetaObject::invokeMethod(view, "OnActivated", Q_ARG(QModelIndex, docs));
        QCOMPARE(view->rootIndex(), docs);
        QCOMPARE(view->currentIndex(), notes);
        // Going up from there with the current item elsewhere leaves it where it is at the top.
        StorePanel()->GoToParentDirectory();
        QVERIFY(!view->rootIndex().isValid());
        QCOMPARE(view->currentIndex(), notes);

        StoreModel()->fetchMore(docs);
        QMetaObject::invokeMethod(view, "OnActivated", Q_ARG(QModelIndex, docs));
        QCOMPARE(view->rootIndex(), docs);
        // After the fetch, entering Docs makes its first row current.
        QCOMPARE(view->currentIndex(), StoreModel()->index(0, 0, docs));

        StorePanel()->GoToParentDirectory();
        QVERIFY(!view->rootIndex().isValid());
        // Going up from inside Docs makes Docs itself current at the top.
        QCOMPARE(view->currentIndex(), StoreModel()->index(m_docs, 0));
        // At the top there is nowhere to go.
        StorePanel()->GoToParentDirectory();
        QVERIFY(!view->rootIndex().isValid());

        // Home on the store is its root.
        QMetaObject::invokeMethod(view, "OnActivated", Q_ARG(QModelIndex, StoreModel()->index(m_docs, 0)));
        // On the store, both Home and Desktop lead to the root.
        StorePanel()->GoToHomeDirectory();
        QVERIFY(!view->rootIndex().isValid());
        StorePanel()->GoToDesktopDirectory();
        QVERIFY(!view->rootIndex().isValid());
    }

    void switchingViewsKeepsFolderAndCurrentItem_data()
    {
        QTest::addColumn<bool>("store");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // Three views with every ordered pair of different views gives 6 pairs. Times host and
        // store, that makes 12 rows.
        const std::pair<const char*, int> views[] = {{"tree", VfsViewManager::TreeViewId},
                                                     {"detailed", VfsViewManager::DetailedViewId},
                                                     {"list", VfsViewManager::ListViewId}};
        for (const bool store : {false, true}) {
            for (const auto& [fromName, from] : views) {
                for (const auto& [toName, to] : views) {
                    if (from != to)
                        QTest::addRow("%s, %s to %s", store ? "store" : "host", fromName, toName)
                            << store << from << to;
                }
            }
        }
    }

    void switchingViewsKeepsFolderAndCurrentItem()
    {
        QFETCH(bool, store);
        QFETCH(int, from);
        QFETCH(int, to);
        Panel* panel = store ? StorePanel() : HostPanel();
        VirtualFileSystemModel* model = panel->GetModel();
        const auto show = [panel](int id) {
            if (id == VfsViewManager::TreeViewId)
                panel->ShowTreeView();
            else if (id == VfsViewManager::DetailedViewId)
                panel->ShowDetailedView();
            else
                panel->ShowListView();
        };
        // A folder below the top, and in it an item that is not its first row.
        const QString folderPath = store ? m_docs : Home() + QStringLiteral("/Folder");
        const QString name = store ? QStringLiteral("b.txt") : QStringLiteral("zeta.txt");
        // zeta.txt makes the host's Folder hold two rows (inner.txt, zeta.txt). The store's Docs
        // has three (a.txt, b.txt, Sub). In both cases the chosen item is not the first row.
        if (!store)
            QVERIFY(WriteFile(folderPath + '/' + name, "zeta"));
        const QModelIndex folder = model->index(folderPath, 0);
        model->fetchMore(folder);
        QTRY_COMPARE(model->rowCount(folder), store ? 3 : 2);

        show(from);
        QAbstractItemView* view = ItemView(panel);
        // A tree view shows the folder expanded under the top instead of as its root, so only flat
        // views enter it.
        if (from != VfsViewManager::TreeViewId)
            QMetaObject::invokeMethod(view, "OnActivated", Q_ARG(QModelIndex, folder));
        const QString itemPath = model->filePath(RowNamed(model, folder, name));
        view->setCurrentIndex(model->index(itemPath, 0));
        view->scrollTo(view->currentIndex());
        // A detailed view sorted its own way: the next view sorts again, which moves the rows under the item.
        if (from == VfsViewManager::DetailedViewId)
            qobject_cast<QTreeView*>(view)->sortByColumn(0, Qt::DescendingOrder);
        QCOMPARE(model->filePath(view->currentIndex()), itemPath);

        show(to);
        view = ItemView(panel);
        // The panel's reported view id follows the switch.
        QCOMPARE(panel->GetCurrentViewId(), VfsViewManager::VfsViewId(to));
        QCOMPARE(model->filePath(view->currentIndex()), itemPath);
        QVERIFY(view->selectionModel()->isSelected(view->currentIndex()));
        // The tree shows the folder expanded; a flat view shows it as its root.
        if (to == VfsViewManager::TreeViewId)
            QVERIFY(qobject_cast<QTreeView*>(view)->isExpanded(model->index(folderPath, 0)));
        else
            QCOMPARE(model->filePath(view->rootIndex()), folderPath);

        // Back again: the first view finds the item too.
        show(from);
        QCOMPARE(model->filePath(ItemView(panel)->currentIndex()), itemPath);
    }

    // After the folder's rows arrive late (the host model reads on a thread) or the current row is deleted, a
    // selected row is current, so that the keys act on what the user sees.
    void aCurrentRowStaysAfterEnteringOrDeleting_data()
    {
        QTest::addColumn<bool>("store");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("expected");
        // Entering the host's Folder, now holding zulu, alpha, mike and inner, expects alpha.txt
        // current. Deleting the last top row expects the row before it: one.txt on the host, Docs
        // on the store.
        QTest::newRow("host, entering a folder") << false << true << "alpha.txt";
        QTest::newRow("store, entering a folder") << true << true << "a.txt";
        QTest::newRow("host, deleting the current row") << false << false << "one.txt";
        QTest::newRow("store, deleting the current row") << true << false << "Docs";
    }

    void aCurrentRowStaysAfterEnteringOrDeleting()
    {
        QFETCH(bool, store);
        QFETCH(bool, enter);
        QFETCH(QString, expected);
        Panel* panel = store ? StorePanel() : HostPanel();
        VirtualFileSystemModel* model = panel->GetModel();
        QAbstractItemView* view = ItemView(panel);
        // The panel is made active and its view focused, because the focus check at the end needs
        // a starting point.
        m_panels->ActivatePanel(*panel);
        view->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(view->hasFocus());

        if (enter) {
            const QString folder = store ? m_docs : Home() + QStringLiteral("/Folder");
            // store short-circuits the write, so files are added only on the host; the store row
            // enters Docs as it is.
            for (const char* file : {"zulu.txt", "alpha.txt", "mike.txt"})
                QVERIFY(store || WriteFile(folder + '/' + QLatin1String(file), "x"));
            QMetaObject::invokeMethod(view, "OnActivated", Q_ARG(QModelIndex, model->index(folder, 0)));
            QCOMPARE(model->filePath(view->rootIndex()), folder);
        } else {
            // The last row of the top folder (host: Folder, one.txt, two.txt; store: Docs, notes.txt).
            const QString gone = store ? m_notes : Home() + QStringLiteral("/two.txt");
            view->setCurrentIndex(model->index(gone, 0));
            // true skips the question, so the delete runs without a box.
            QVERIFY(View(panel)->Delete({model->index(gone, 0)}, true));
            QVERIFY(!QFileInfo::exists(gone));
        }
        QTRY_COMPARE(model->DisplayFileName(view->currentIndex()), expected);
        // The current row is in the folder shown, not elsewhere in the model.
        QCOMPARE(view->currentIndex().parent(), view->rootIndex());
        QTRY_VERIFY(view->selectionModel()->isSelected(view->currentIndex()));
        // The store deletes under a progress dialog; a window manager activates the window again when it goes,
        // which the offscreen platform leaves to the test. The focus comes back to the view.
        if (!QApplication::activeWindow())
            QApplication::setActiveWindow(m_window.get());
        QTRY_VERIFY(view->hasFocus());
    }

    void columnsFollowTheirTextsUntilTheUserSizesThem_data()
    {
        QTest::addColumn<bool>("store");
        QTest::addColumn<bool>("tree");
        QTest::newRow("host, detailed") << false << false;
        QTest::newRow("host, tree") << false << true;
        QTest::newRow("store, detailed") << true << false;
        QTest::newRow("store, tree") << true << true;
    }

    // The columns show their texts whole in the first folder and in a folder entered (the host's holds a file
    // type with a long name); once the user drags a column's edge, going to another folder keeps the user's
    // widths. The sizes sit in the middle of their rows' height as the other columns' texts do.
    void columnsFollowTheirTextsUntilTheUserSizesThem()
    {
        QFETCH(bool, store);
        QFETCH(bool, tree);
        Panel* panel = store ? StorePanel() : HostPanel();
        VirtualFileSystemModel* model = panel->GetModel();
        const QString folder = store ? m_docs : Home() + QStringLiteral("/Folder");
        // Only the host folder gets backup.tar.gz, whose file type has a long name.
        QVERIFY(store || WriteFile(folder + QStringLiteral("/backup.tar.gz"), "x"));
        if (tree)
            panel->ShowTreeView();
        auto* view = qobject_cast<QTreeView*>(ItemView(panel));
        QVERIFY(view);
        // ColumnsCut lists the column texts that do not fit, so an empty list means all fit; the
        // join turns the list into the failure message. The tree view is checked with
        // Names::TreeMayCut, flat views with Names::Whole.
        const auto whole = [view, tree] {
            return ColumnsCut(QStringLiteral("view"), view, tree ? Names::TreeMayCut : Names::Whole);
        };
        QTRY_VERIFY2(whole().isEmpty(), qPrintable(whole().join(QLatin1Char('\n'))));

        const QModelIndex entered = model->index(folder, 0);
        if (tree)
            view->expand(entered);
        else
            QMetaObject::invokeMethod(view, "OnActivated", Q_ARG(QModelIndex, entered));
        QTRY_VERIFY(model->rowCount(entered) >= 2);
        const QModelIndex inside = model->index(0, 1, entered);
        const auto vertical = [](const QModelIndex& index) {
            // Keeps only the vertical bits of the text alignment, so horizontal alignment does not
            // affect the compare.
            return Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignVertical_Mask;
        };
        // The size column (column 1) must be vertically centred.
        QCOMPARE(vertical(model->index(store ? m_notes : Home() + QStringLiteral("/one.txt"), 1)),
                 Qt::Alignment(Qt::AlignVCenter));
        QTRY_VERIFY2(whole().isEmpty(), qPrintable(whole().join(QLatin1Char('\n'))));
        QVERIFY(inside.isValid());

        // The user narrows the type column by its right edge.
        QHeaderView* header = view->header();
        // The edge is the last pixel of the type column (section 2), grabbed at mid-height and
        // dragged 20 px left.
        const int edge = header->sectionViewportPosition(2) + header->sectionSize(2) - 1;
        const int middle = header->height() / 2;
        const int before = header->sectionSize(2);
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, middle));
        QTest::mouseMove(header->viewport(), QPoint(edge - 20, middle));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge - 20, middle));
        const int chosen = header->sectionSize(2);
        QVERIFY2(chosen < before, qPrintable(QStringLiteral("%1 px, was %2").arg(chosen).arg(before)));

        if (tree)
            view->collapse(entered);
        else
            View(panel)->GoToParentDirectory();
        // The 50 ms wait lets any deferred resize run before checking that the user's width
        // survived the change of folder.
        QTest::qWait(50);
        QCOMPARE(header->sectionSize(2), chosen);
    }

    // A window narrower than its columns need, with more rows than it has room for (a scroll bar takes its part of
    // the width): every column still shows its texts whole, and the view scrolls sideways.
    void narrowViewKeepsTextsWhole_data()
    {
        QTest::addColumn<bool>("store");
        QTest::newRow("host") << false;
        QTest::newRow("store") << true;
    }

    void narrowViewKeepsTextsWhole()
    {
        QFETCH(bool, store);
        Panel* panel = store ? StorePanel() : HostPanel();
        for (int i = 0; i < 40; ++i) {
            // 40 files of 343 bytes add rows under the store root or home, more than a 400 px high
            // window shows.
            const QString name = QStringLiteral("report_2026_%1.txt").arg(i);
            QVERIFY(store ? !m_store->AddFile(StoreContent::Root(), name, QByteArray(343, 'x')).isEmpty()
                          : WriteFile(Home() + QLatin1Char('/') + name, QByteArray(343, 'x')));
        }
        if (store)
            StoreModel()->RefreshDirectory(QModelIndex());
        m_window->resize(640, 400);
        auto* view = qobject_cast<QTreeView*>(ItemView(panel));
        QVERIFY(view);
        // More than 40 rows: the new files plus the fixtures already there.
        QTRY_VERIFY(panel->GetModel()->rowCount(view->rootIndex()) > 40);
        QTRY_VERIFY(view->verticalScrollBar()->isVisible());
        // MayScroll allows columns to extend past the viewport, but no text may be cut.
        const auto cut = [view] { return ColumnsCut(QStringLiteral("view"), view, Names::MayScroll); };
        QTRY_VERIFY2(cut().isEmpty(), qPrintable(cut().join(QLatin1Char('\n'))));
        // The columns keep their widths and the view scrolls sideways instead.
        QVERIFY(view->horizontalScrollBar()->isVisible());
    }

    void treeNavigationKeepsTheRoot()
    {
        StorePanel()->ShowTreeView();
        QAbstractItemView* view = ItemView(StorePanel());
        const QModelIndex docs = StoreModel()->index(m_docs, 0);
        // In the tree, activating a folder does not change the root; it stays at the top.
        QMetaObject::invokeMethod(view, "OnActivated", Q_ARG(QModelIndex, docs));
        QVERIFY(!view->rootIndex().isValid());
        StoreModel()->fetchMore(docs);
        const QModelIndex a = RowNamed(StoreModel(), docs, QStringLiteral("a.txt"));
        view->setCurrentIndex(a);
        // Going up from a.txt makes its folder Docs current while the root stays at the top.
        StorePanel()->GoToParentDirectory();
        QCOMPARE(view->currentIndex(), docs);
        QVERIFY(!view->rootIndex().isValid());
    }

    // Needs a drag in progress, which only a platform with a real drag loop has (run it under xvfb with xcb).
    void dropOntoDraggedItemsIsRefused()
    {
        // Other platforms end the drag at once, so the probes would never run.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("the drag of this platform ends at once");
        const QString other = m_store->AddFolder(StoreContent::Root(), QStringLiteral("Other"));
        StoreModel()->RefreshDirectory(QModelIndex());
        StorePanel()->ShowTreeView();
        auto* view = qobject_cast<QTreeView*>(ItemView(StorePanel()));
        const QModelIndex docs = StoreModel()->index(m_docs, 0);
        StoreModel()->fetchMore(docs);
        view->expand(docs);
        const QModelIndex sub = RowNamed(StoreModel(), docs, QStringLiteral("Sub"));
        const QModelIndex otherIndex = StoreModel()->index(other, 0);
        QVERIFY(sub.isValid() && otherIndex.isValid());
        Select(view, {docs});

        // One probe per target: the folder it was sent to and whether the view accepted the move.
        struct Probe
        {
            QString target;
            bool accepted;
        };
        QList<Probe> probes;
        QDrag* drag = new QDrag(view);
        drag->setMimeData(StoreModel()->mimeData({docs}));
        // Fires inside drag->exec's event loop, so the drag is in progress when the probes run.
        QTimer::singleShot(200, view, [&] {
            for (const auto& [name, index] :
                 {std::pair {QStringLiteral("Docs"), docs}, std::pair {QStringLiteral("Sub"), sub},
                  std::pair {QStringLiteral("Other"), otherIndex}}) {
                view->scrollTo(index);
                // A synthetic DragMove at the target's centre. Starting it ignored means
                // isAccepted afterwards reflects only the view's own decision.
                QDragMoveEvent move(view->visualRect(index).center(), Qt::CopyAction | Qt::MoveAction, drag->mimeData(),
                                    Qt::LeftButton, Qt::NoModifier);
                move.setDropAction(Qt::CopyAction);
                move.ignore();
                QApplication::sendEvent(view->viewport(), &move);
                probes.append({name, move.isAccepted()});
            }
            // Escape ends the drag, so exec returns.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(view, &escape);
        });
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        QCOMPARE(probes.size(), 3);
        QVERIFY2(!probes.at(0).accepted, "onto the dragged folder");
        QVERIFY2(!probes.at(1).accepted, "onto a folder inside the dragged one");
        QVERIFY2(probes.at(2).accepted, "onto an unrelated folder");
    }

    void listViewSortsByName()
    {
        auto* detailed = qobject_cast<QTreeView*>(HostPanel()->GetViewManager()->GetDetailedView());
        // The detailed view is sorted by column 1, descending.
        detailed->sortByColumn(1, Qt::DescendingOrder);
        QCOMPARE(View(HostPanel())->SortColumn(), 1);
        HostPanel()->ShowListView();
        VfsView* list = View(HostPanel());
        // The list view sorts by name ascending whatever the detailed view uses. Switching back
        // restores the detailed view's own column and order.
        QCOMPARE(list->SortColumn(), 0);
        QCOMPARE(list->SortOrder(), Qt::AscendingOrder);
        HostPanel()->ShowDetailedView();
        QCOMPARE(View(HostPanel())->SortColumn(), 1);
        QCOMPARE(View(HostPanel())->SortOrder(), Qt::DescendingOrder);
    }

    void viewManagerSetUp()
    {
        VfsViewManager manager;
        vora::vaultora::EncryptedFileSystemModel model;
        model.setRootPath(QString());
        QSignalSpy views(&manager, &VfsViewManager::CurrentViewChanged);
        // SetModel on a fresh manager emits CurrentViewChanged four times. ShowDetailedView then
        // emits nothing, because the detailed view is already current.
        manager.SetModel(&model);
        QCOMPARE(views.count(), 4);
        QCOMPARE(manager.GetCurrentViewId(), VfsViewManager::DetailedViewId);
        manager.ShowDetailedView();
        QCOMPARE(views.count(), 4);
        // An id outside the manager's views yields null.
        QCOMPARE(manager.GetView(static_cast<VfsViewManager::VfsViewId>(7)), nullptr);
        // Each view answers a cast by name with its mix-in part.
        for (int id = 0; id < 3; ++id) {
            QAbstractItemView* view = manager.GetView(static_cast<VfsViewManager::VfsViewId>(id));
            QCOMPARE(static_cast<VfsView*>(view->qt_metacast("vora::vaultora::VfsView")), dynamic_cast<VfsView*>(view));
            QCOMPARE(view->model(), &model);
        }

        VfsViewManager other;
        // SetModel(nullptr) on a fresh manager throws std::bad_cast.
        QVERIFY_THROWS_EXCEPTION(std::bad_cast, other.SetModel(nullptr));
    }
};

VORA_BROWSER_TEST_MAIN(TestVfsViews)
#include "TestVfsViews.moc"

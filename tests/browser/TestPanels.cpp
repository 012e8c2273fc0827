/*
 * Drives the two-panel file browser through its PanelManager inside a RecordingMainWindow and
 * checks activation, focus, single-panel mode, swapping, view switching, deletion, the opening of
 * stored files with their write-back, and how the store panel follows announced store changes.
 * Before every test, init builds a fresh StoreContent, wipes the home folder, and creates the
 * window and its panels. After every test, cleanup destroys the window, empties the launch folder
 * and resets the opener, so the only state the tests share is the DesktopHandlers made once in
 * initTestCase. Helpers in the anonymous namespace read folders, rows, selections, icons and
 * header colours. The private members build the tree/docs layout, enter it in a chosen view, and
 * check one announced change per view. Dialogs are answered by BoxAnswerer, and openings go
 * through an opener set with LaunchedFileList::SetOpener, so no real application starts unless a
 * test hands the job to the desktop's opener.
 */
#include "BrowserTestSupport.h"

#include "app/KSqueezedTextLabel.h"
#include "app/LaunchedFiles.h"
#include "app/ProgressDialog.h"
#include "app/StoreChanges.h"
#include "browser/EncryptedFileSystemModel.h"
#include "browser/FileSystemModel.h"
#include "browser/Panel.h"
#include "browser/PanelHeader.h"
#include "browser/PanelManager.h"
#include "browser/VfsDetailedView.h"
#include "browser/VfsTreeView.h"
#include "browser/VfsViewManager.h"
#include "support/BoxAnswerer.h"
#include "support/DesktopHandlers.h"
#include "support/ProgressTitles.h"
#include "support/WorkerJob.h"

#include <QApplication>
#include <QFileSystemModel>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <memory>

using vora::vaultora::Application;
using vora::vaultora::LaunchedFileList;
using vora::vaultora::VirtualFileSystemModel;

namespace {

// The host folder of every test: init removes it recursively and recreates only its Desktop
// subfolder, so each test starts from the same nearly empty home.
QString Home()
{
    return QDir::homePath();
}

// An unreadable file and an empty file both give an empty array, so callers compare the result
// only against non-empty expected text.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A flat view lists the children of its root index, so mapping that index back through the panel's
// model gives the folder shown by whichever view the manager currently has.
QString ViewFolder(Panel* panel)
{
    QAbstractItemView* view = panel->GetViewManager()->GetCurrentView();
    return panel->GetModel()->filePath(view->rootIndex());
}

// A picture of a widget for a person to look at, under build/tests/screens.
bool SaveScreen(QWidget* widget, const QString& name)
{
    // The folder is created on every call and mkpath's result is ignored; a failure there shows up
    // only as save returning false, which callers verify.
    const QString folder = QStringLiteral(VORA_BINARY_DIR "/tests/screens");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/TestPanels-") + name + QStringLiteral(".png");
    qInfo("screenshot: %s", qPrintable(path));
    // grab renders the widget into a pixmap, so the picture does not depend on what else covers
    // the window on screen.
    return widget->grab().save(path);
}

QImage IconImage(VirtualFileSystemModel* model, const QModelIndex& index)
{
    // Icons are rendered at 16 by 16 pixels, so two icons count as equal only if their pixels
    // match at that size. An absent icon gives a null image, which the callers check for.
    return qvariant_cast<QIcon>(model->data(index, Qt::DecorationRole)).pixmap(16, 16).toImage();
}

// WCAG's contrast ratio of two colours, from 1 (the same) to 21 (black and white).
double Contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        // Converts one gamma-encoded channel in 0..1 to linear light: values up to 0.04045 are
        // divided by 12.92, and larger ones follow the 2.4 power curve.
        const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        // Relative luminance weights green most and blue least, so pure green is far brighter than
        // pure blue at the same channel value.
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter luminance is always on top, so the order of a and b does not matter. Black
    // against white gives (1 + 0.05) / (0 + 0.05) = 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour of a header's bar, in the middle of its end, where no text is.
QColor BarColour(PanelHeader* header)
{
    // The end label is found by object name, so renaming that label in the header would break this
    // helper and the colour checks that use it.
    auto* end = header->findChild<QLabel*>(QStringLiteral("m_pHeaderEndLabel"));
    const QImage image = end->grab().toImage();
    // One third across and halfway down lands inside the label's area away from any glyphs, so the
    // pixel read is the bar's background.
    return image.pixelColor(image.width() / 3, image.height() / 2);
}

// The colour of the path's text: the pixel of the path label that differs most from the bar.
QColor TextColour(PanelHeader* header, const QColor& bar)
{
    // The path label is found by object name, as in BarColour.
    auto* label = header->findChild<QLabel*>(QStringLiteral("m_pCurrentPathLabel"));
    const QImage image = label->grab().toImage();
    QColor text = bar;
    // Because best starts at 1, a label with no pixel differing from the bar returns the bar
    // colour itself. Its contrast with the bar is then 1, which fails the 4.5 check instead of
    // passing by accident.
    double best = 1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each pixel of the whole label is compared with the bar, and the strongest one wins.
            // Anti-aliased edges have lower contrast than the glyph cores, so they never replace
            // the core colour.
            if (const double contrast = Contrast(pixel, bar); contrast > best) {
                best = contrast;
                text = pixel;
            }
        }
    }
    return text;
}

QModelIndex RowNamed(VirtualFileSystemModel* model, const QModelIndex& parent, const QString& name)
{
    // A linear search over the parent's rows that compares display names, i.e. what the user reads
    // rather than the path on disk. The first match wins, and an absent name gives an invalid
    // index, which callers test with isValid.
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (model->DisplayFileName(index) == name)
            return index;
    }
    return QModelIndex();
}

QStringList SelectedNames(QAbstractItemView* view)
{
    QStringList names;
    // selectedIndexes returns one index per selected cell in multi-column views; keeping only
    // column 0 counts each selected row once.
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes()) {
        if (index.column() == 0)
            names.append(index.data(VirtualFileSystemModel::DisplayFileNameRole).toString());
    }
    // Sorted so that comparisons do not depend on the order in which rows were selected.
    names.sort();
    return names;
}

void Announce(const QStringList& folders)
{
    // All the given folders go into a single StoreChanges and one announcement through the shared
    // announcer, which is how a store-changing job reports the folders it changed. Empty or
    // meaningless paths are passed on untouched; the "unknown paths" row relies on that.
    vora::vaultora::StoreChanges changes;
    for (const QString& folder : folders)
        changes.Add(folder);
    vora::vaultora::StoreChangeAnnouncer::Instance().Announce(changes);
}

} // namespace

// A Qt Test object. Each private slot is a test, init and cleanup run around every one of them,
// and a slot ending in _data supplies the rows its namesake runs once each.
class TestPanels : public QObject
{
    Q_OBJECT

private:
    // Owns the main window. The PanelManager is handed to the window, so m_panels is a raw pointer
    // whose object goes with the window; cleanup sets it to null.
    std::unique_ptr<RecordingMainWindow> m_window;
    PanelManager* m_panels = nullptr;
    // Recreated for every test on the shared device. Its helpers add files and folders straight
    // into the store, and Decrypt reads their contents back for checks.
    std::unique_ptr<StoreContent> m_store;
    // Lives for the whole run: the handlers for plain text and PDF are registered once, before the
    // first test, and released after the last.
    std::unique_ptr<DesktopHandlers> m_desktop;

    // Both accessors ask the manager each time, so they always refer to the panels of the current
    // test's window.
    Panel* Host() const { return m_panels->GetFileSystemPanel(); }
    Panel* Store() const { return m_panels->GetEncryptedFileSystemPanel(); }

    // A folder in a folder, with siblings: tree/docs (b.txt, m.txt, notes.txt, z.txt), tree/deep (d.txt), "tree/x y".
    struct Tree
    {
        // Store paths as StoreContent returns them: notes is a file, and tree, docs, deep and xy
        // are folders.
        QString tree, docs, deep, xy, notes;
    };

    Tree BuildTree()
    {
        // Folders and files are not added in name order (deep before docs, then z, b, m, notes),
        // so any order the views show comes from the model's sorting, not from insertion.
        Tree t;
        t.tree = m_store->AddFolder(StoreContent::Root(), QStringLiteral("tree"));
        t.deep = m_store->AddFolder(t.tree, QStringLiteral("deep"));
        t.docs = m_store->AddFolder(t.tree, QStringLiteral("docs"));
        t.xy = m_store->AddFolder(t.tree, QStringLiteral("x y"));
        m_store->AddFile(t.deep, QStringLiteral("d.txt"), "d");
        for (const char* name : {"z.txt", "b.txt", "m.txt"})
            m_store->AddFile(t.docs, QLatin1String(name), name);
        t.notes = m_store->AddFile(t.docs, QStringLiteral("notes.txt"), "first notes");
        // The root is refreshed last so that the store panel's model sees the new tree folder
        // before any view enters it.
        Store()->GetModel()->RefreshDirectory(QModelIndex());
        return t;
    }

    // The store panel active in that view, in tree/docs (the tree view: at its item), notes.txt current.
    QAbstractItemView* EnterDocs(int viewId, const Tree& t)
    {
        VirtualFileSystemModel* model = Store()->GetModel();
        m_panels->ActivateEncryptedFileSystemPanel();
        // Detailed is the panel's default view, so only the tree and list views need switching to.
        if (viewId == VfsViewManager::TreeViewId)
            Store()->ShowTreeView();
        else if (viewId == VfsViewManager::ListViewId)
            Store()->ShowListView();
        QAbstractItemView* view = Store()->GetViewManager()->GetCurrentView();
        // A flat view shows one folder at a time. Going to the root and then activating tree and
        // docs walks in the way Enter would. The tree shows every folder, so there only the
        // current index is set.
        if (viewId != VfsViewManager::TreeViewId) {
            Store()->GoToRootDirectory();
            emit view->activated(model->index(t.tree, 0));
            emit view->activated(model->index(t.docs, 0));
        }
        // notes.txt becomes current, and scrollTo brings it on screen so that key presses and
        // pictures act on a visible row.
        view->setCurrentIndex(model->index(t.notes, 0));
        view->scrollTo(view->currentIndex());
        return view;
    }

    // The folder the panel shows, as its title and its view say it.
    QString FolderShown(QAbstractItemView* view) const
    {
        // A flat view's folder is its root index. The tree's root is the store's top, so its
        // folder is the current item when that is a folder, and the current item's parent
        // otherwise.
        VirtualFileSystemModel* model = Store()->GetModel();
        const QString title = Store()->GetHeader()->GetCurrentPath();
        QModelIndex folder = view->rootIndex();
        if (Store()->GetCurrentViewId() == VfsViewManager::TreeViewId) {
            const QModelIndex current = view->currentIndex();
            folder = model->isDir(current) ? current : current.parent();
        }
        const QString shown = model->DisplayFilePath(folder);
        // Returns the path alone when the header's title agrees with the view, and both otherwise.
        // A failing QCOMPARE against the expected path then shows which of the two strayed.
        return shown == title ? shown : shown + QStringLiteral(" | title ") + title;
    }

    // One row of followsEveryStoreChange in one view, on a tree of its own.
    void FollowStoreChange(const QString& change, int viewId)
    {
        // These are the columns of followsEveryStoreChange_data, fetched here because this helper
        // runs inside that test's row.
        QFETCH(QString, folder);
        QFETCH(QString, current);
        // In the tree, once the folder shown is gone, the current item is the folder left itself,
        // named by its last path part. For the row whose folder is "tree", section(-1) gives
        // "tree" in place of "x y".
        if (viewId == VfsViewManager::TreeViewId && folder != QLatin1String("tree/docs"))
            current = folder.section(QLatin1Char('/'), -1);
        // The helper runs three times per row, once per view. The previous run's tree is deleted
        // first so that BuildTree starts from the same content each time; an empty path means
        // there is none to delete.
        const QString old = StoreContent::PathOf(StoreContent::Root(), QStringLiteral("tree"));
        if (!old.isEmpty())
            QVERIFY(SUCCEEDED(vora::vaultora::DeleteStoreItem(old.toStdWString().c_str(), nullptr)));
        const Tree t = BuildTree();
        VirtualFileSystemModel* model = Store()->GetModel();
        QAbstractItemView* view = EnterDocs(viewId, t);
        const QString b = StoreContent::PathOf(t.docs, QStringLiteral("b.txt"));
        const QString z = StoreContent::PathOf(t.docs, QStringLiteral("z.txt"));
        // m.txt is added to the selection beside the current notes.txt, so the checks can tell
        // that surviving selected rows stay selected and removed ones drop out.
        view->selectionModel()->select(RowNamed(model, model->index(t.docs, 0), QStringLiteral("m.txt")),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(SelectedNames(view), (QStringList {QStringLiteral("m.txt"), QStringLiteral("notes.txt")}));
        // A persistent index follows its row through model changes. Comparing it later with the
        // current index shows the row was kept rather than rebuilt.
        const QPersistentModelIndex notes(view->currentIndex());
        QCOMPARE(notes.data(VirtualFileSystemModel::DisplayFileNameRole).toString(), QStringLiteral("notes.txt"));
        QStringList gone;
        // The display name is recorded before the item is deleted, since a deleted item can no
        // longer be named. The names are then struck from the expected selection.
        const auto remove = [&gone](const QString& item) {
            gone.append(QString::fromStdWString(vora::vaultora::DisplayNameOf(item.toStdWString().c_str())));
            QVERIFY(SUCCEEDED(vora::vaultora::DeleteStoreItem(item.toStdWString().c_str(), nullptr)));
        };

        // The store changed as the job would change it; then its announcement.
        QStringList announced;
        // Each branch changes the store as the named job would, then records the folders it
        // announces. For the write-back rows, AddFile over an existing name with the last argument
        // true must give back the same path, t.notes, now holding 5000 bytes.
        if (change.startsWith(QLatin1String("write-back"))) {
            QCOMPARE(m_store->AddFile(t.docs, QStringLiteral("notes.txt"), QByteArray(5000, 'e'), true), t.notes);
            announced << (change.contains(QLatin1String("root")) ? StoreContent::Root() : t.docs);
        } else if (change == QLatin1String("copy in")) {
            // Inbox, with a file inside, checks that a new subfolder appears in docs; its own row
            // count is checked afterwards.
            QVERIFY(!m_store->AddFile(t.docs, QStringLiteral("a.txt"), "a").isEmpty());
            const QString inbox = m_store->AddFolder(t.docs, QStringLiteral("Inbox"));
            QVERIFY(!m_store->AddFile(inbox, QStringLiteral("i.txt"), "i").isEmpty());
            announced << t.docs;
        } else if (change == QLatin1String("delete")) {
            remove(b);
            announced << t.docs;
        } else if (change == QLatin1String("new folder")) {
            QVERIFY(!m_store->AddFolder(t.docs, QStringLiteral("New folder")).isEmpty());
            announced << t.docs;
        } else if (change == QLatin1String("move out")) {
            // Two rows apart: the items on either side of the current one.
            remove(b);
            remove(z);
            announced << t.docs;
        } else if (change == QLatin1String("move out of the current item")) {
            // Removes the current item itself. Docs then lists b, m, z, and the data row expects
            // m.txt, the row before it, to become current.
            remove(t.notes);
            announced << t.docs;
        } else if (change == QLatin1String("change in a sibling")) {
            // The changes happen in tree/deep, a sibling of docs, and only deep is announced. Docs
            // must come through untouched.
            QVERIFY(!m_store->AddFile(t.deep, QStringLiteral("e.txt"), "e").isEmpty());
            remove(StoreContent::PathOf(t.deep, QStringLiteral("d.txt")));
            announced << t.deep;
        } else if (change == QLatin1String("change in the parent")) {
            // A file is added to tree, the parent of docs, and the folder "x y" beside docs is
            // removed; tree is announced.
            QVERIFY(!m_store->AddFile(t.tree, QStringLiteral("a.txt"), "a").isEmpty());
            remove(t.xy);
            announced << t.tree;
        } else if (change.startsWith(QLatin1String("the folder deleted"))) {
            // Docs itself goes. Tree is announced, or the root in the other row. The panel must
            // fall back to tree, where in the flat views "x y" has moved into the row docs held.
            remove(t.docs);
            announced << (change.contains(QLatin1String("root")) ? StoreContent::Root() : t.tree);
        } else {
            // A number under the root that names nothing, a path under a file, an absolute path
            // outside the store, an empty string, and a file instead of a folder: announcing these
            // must change nothing the view shows.
            announced << StoreContent::Root() + QStringLiteral("/4242") << t.docs + QStringLiteral("/4242/7")
                      << QStringLiteral("/nowhere") << QString() << t.notes;
        }
        Announce(announced);

        // Checked twice: the second pass runs after a 20 ms wait and a full grab of the window, so
        // a deferred reaction to the change that moved the folder or the current row would show up
        // there.
        for (int pass = 0; pass < 2; ++pass) {
            QCOMPARE(FolderShown(view), QStringLiteral("Encrypted/") + folder);
            if (viewId != VfsViewManager::TreeViewId)
                QCOMPARE(model->DisplayFilePath(view->rootIndex()), QStringLiteral("Encrypted/") + folder);
            QCOMPARE(model->DisplayFileName(view->currentIndex()), current);
            // The selection is checked only when the panel stays in docs. Names deleted by the
            // change are dropped from the expected m.txt and notes.txt.
            if (folder == QLatin1String("tree/docs")) {
                QStringList selected = {QStringLiteral("m.txt"), QStringLiteral("notes.txt")};
                for (const QString& name : gone)
                    selected.removeAll(name);
                QCOMPARE(SelectedNames(view), selected);
            }
            // An item that stays is the same item to whoever held it.
            if (current == QLatin1String("notes.txt"))
                QCOMPARE(QModelIndex(notes), view->currentIndex());
            // Nothing moves once the events of the change are handled and the window is drawn.
            QTest::qWait(20);
            QVERIFY(!m_window->grab().isNull());
        }

        // What the next job would act on.
        QModelIndex target;
        // CanCopyTo fills target with the folder a copy would go into. In the flat views that must
        // be the folder shown, so the next job acts where the user looks.
        if (viewId != VfsViewManager::TreeViewId) {
            QVERIFY(Store()->CanCopyTo(target));
            QCOMPARE(model->DisplayFilePath(target), QStringLiteral("Encrypted/") + folder);
        }
        // The 5000-byte write-back was announced only at the root, yet the model's size for
        // notes.txt must match the stored file on disk. This shows the change was read even though
        // its folder was not named.
        if (change == QLatin1String("write-back, the root announced"))
            QCOMPARE(model->size(view->currentIndex()), QFileInfo(t.notes).size());
        // a.txt must be listed in docs, while the new Inbox must report no rows in the model, even
        // though i.txt is in it.
        if (change == QLatin1String("copy in")) {
            QVERIFY(RowNamed(model, model->index(t.docs, 0), QStringLiteral("a.txt")).isValid());
            QCOMPARE(model->rowCount(RowNamed(model, model->index(t.docs, 0), QStringLiteral("Inbox"))), 0);
        }
    }

private slots:
    // The desktop knows an application for text files and for PDF documents, and for nothing else, whatever the
    // machine has installed.
    void initTestCase()
    {
        m_desktop = std::make_unique<DesktopHandlers>();
        // IsValid is checked before the types are added, so a broken setup stops the run before
        // any test relies on these handlers.
        QVERIFY(m_desktop->IsValid());
        QVERIFY(m_desktop->Add(QStringLiteral("text/plain")));
        QVERIFY(m_desktop->Add(QStringLiteral("application/pdf")));
    }

    void cleanupTestCase() { m_desktop.reset(); }

    void init()
    {
        // Clear empties the store for every test. Then Docs and notes.txt are added at its root:
        // the content that stateAfterInit and several later tests look for.
        m_store = std::make_unique<StoreContent>(*g_device);
        StoreContent::Clear();
        // The home folder is wiped and only Desktop recreated, so the host panel always starts on
        // the same listing.
        QDir(Home()).removeRecursively();
        QDir().mkpath(Home() + QStringLiteral("/Desktop"));
        QVERIFY(!m_store->AddFolder(StoreContent::Root(), QStringLiteral("Docs")).isEmpty());
        QVERIFY(!m_store->AddFile(StoreContent::Root(), QStringLiteral("notes.txt"), "first notes").isEmpty());

        m_window = std::make_unique<RecordingMainWindow>();
        // The manager is created without a parent and given to the window, so cleanup treats it as
        // gone once m_window is reset.
        m_panels = new PanelManager;
        m_window->Hold(m_panels);
        m_window->panelManager = m_panels;
        Application::Instance()->setActivationWindow(m_window.get());
        // A fixed size gives the colour checks and screenshots the same layout on every run.
        m_window->resize(1000, 600);
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        // Offscreen the window becomes active; on a bare X server (the screenshots) it is only exposed.
        if (!QTest::qWaitForWindowActive(m_window.get(), 1000))
            QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // The panels are initialised only once the window is shown and active or exposed, and they
        // receive the window's four navigation actions.
        m_panels->Init(m_window->goToParent, m_window->goToRoot, m_window->goToHome, m_window->goToDesktop);
    }

    void cleanup()
    {
        // The application's pointer to the window is cleared before the window is destroyed.
        Application::Instance()->setActivationWindow(nullptr);
        m_window.reset();
        m_panels = nullptr;
        // The launch folder holds the copies decrypted by openings. Removing it keeps one test's
        // copies from satisfying another test's checks. The opener is reset so each test sets its
        // own.
        QDir(Application::Instance()->GetLaunchBinPath()).removeRecursively();
        LaunchedFileList::SetOpener({});
    }

    void stateAfterInit()
    {
        QVERIFY(Host()->IsHostPanel());
        QVERIFY(!Host()->IsStorePanel());
        QVERIFY(Store()->IsStorePanel());
        QVERIFY(qobject_cast<vora::vaultora::FileSystemModel*>(Host()->GetModel()));
        // Each model's QObject parent is its own panel, so the model lives and dies with it.
        QCOMPARE(Host()->GetModel()->QObject::parent(), Host());
        QCOMPARE(Store()->GetModel()->QObject::parent(), Store());

        // After Init the host panel is active and its header is marked, and both panels are
        // visible and side by side.
        QCOMPARE(m_panels->GetActivePanel(), Host());
        QCOMPARE(m_panels->GetInactivePanel(), Store());
        QVERIFY(!m_panels->IsSinglePanelMode());
        QVERIFY(Host()->isVisible() && Store()->isVisible());
        QVERIFY(Host()->GetHeader()->IsMarkedActive());
        QVERIFY(!Store()->GetHeader()->IsMarkedActive());

        for (Panel* panel : {Host(), Store()}) {
            // Both panels start in the detailed view with hidden and system files off.
            QCOMPARE(panel->GetCurrentViewId(), VfsViewManager::DetailedViewId);
            QVERIFY(!panel->IsShowingHiddenFiles());
            QVERIFY(!panel->IsShowingSystemFiles());
        }
        // The host panel shows the home folder, the store panel the store's root.
        QCOMPARE(ViewFolder(Host()), Home());
        // The store panel's root is the invalid index, which the model names Encrypted; Docs from
        // init is listed there.
        QVERIFY(!Store()->GetViewManager()->GetCurrentView()->rootIndex().isValid());
        QCOMPARE(Store()->GetModel()->DisplayRootPath(), QStringLiteral("Encrypted"));
        QVERIFY(RowNamed(Store()->GetModel(), QModelIndex(), QStringLiteral("Docs")).isValid());
    }

    void activation()
    {
        QSignalSpy changed(m_panels, &PanelManager::ActivePanelChanged);
        // Activating the panel that is already active emits nothing; only a real change is
        // announced.
        m_panels->ActivateFileSystemPanel();
        QCOMPARE(changed.count(), 0);

        QSignalSpy storeState(Store(), &Panel::CurrentViewChanged);
        m_panels->ToggleActivePanel();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_panels->GetActivePanel(), Store());
        QVERIFY(Store()->GetHeader()->IsMarkedActive());
        QVERIFY(!Host()->GetHeader()->IsMarkedActive());
        // The new active panel announces its state, so the window can enable its actions.
        QCOMPARE(storeState.count(), 1);

        // Activating by reference reaches the same state as toggling, and the count shows one
        // signal per change.
        m_panels->ActivatePanel(*Host());
        QCOMPARE(m_panels->GetActivePanel(), Host());
        QCOMPARE(changed.count(), 2);
        QVERIFY(m_panels->GetActivePanel() != m_panels->GetInactivePanel());
    }

    void focusActivatesPanel()
    {
        QCOMPARE(m_panels->GetActivePanel(), Host());
        QSignalSpy gotFocus(Store(), &Panel::GotFocus);
        QAbstractItemView* storeView = Store()->GetViewManager()->GetCurrentView();
        // Focus arrives through the event loop, so QTRY_COMPARE waits for the store panel to
        // become active. GotFocus may fire more than once, so only at least one emission is
        // required.
        storeView->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(m_panels->GetActivePanel(), Store());
        QVERIFY(gotFocus.count() >= 1);
    }

    void focusEnteringAViewManager()
    {
        QAbstractItemView* hostView = Host()->GetViewManager()->GetCurrentView();
        QAbstractItemView* storeView = Store()->GetViewManager()->GetCurrentView();
        hostView->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(hostView->hasFocus());
        // The spies start after the host view has focus, so that focus is not counted.
        QSignalSpy hostEntered(Host()->GetViewManager(), &VfsViewManager::GotFocus);
        QSignalSpy storeEntered(Store()->GetViewManager(), &VfsViewManager::GotFocus);
        storeView->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(storeView->hasFocus());
        // Focus moving into the store view emits the store manager's GotFocus once and the host's
        // not at all.
        QCOMPARE(storeEntered.count(), 1);
        QCOMPARE(hostEntered.count(), 0);
        QVERIFY(Store()->GetViewManager()->HasFocus());
        QVERIFY(!Host()->GetViewManager()->HasFocus());
        hostView->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(hostView->hasFocus());
        // Moving back adds one to the host's count and leaves the store's at 1, so leaving a
        // manager emits nothing. Focus entering the host view also makes the host panel active
        // again.
        QCOMPARE(storeEntered.count(), 1);
        QCOMPARE(hostEntered.count(), 1);
        QCOMPARE(m_panels->GetActivePanel(), Host());
    }

    void singlePanelMode()
    {
        QSignalSpy panels(m_panels, &PanelManager::NumPanelsChanged);
        // Setting the mode already in force emits nothing.
        m_panels->SetSinglePanelMode(false);
        QCOMPARE(panels.count(), 0);

        m_panels->SetSinglePanelMode(true);
        QCOMPARE(panels.count(), 1);
        // The signal carries the number of panels shown: 1 here and 2 after leaving single mode.
        QCOMPARE(panels.at(0).at(0).toInt(), 1);
        // Single mode hides the host panel and makes the store panel active.
        QVERIFY(!Host()->isVisible());
        QVERIFY(Store()->isVisible());
        QCOMPARE(m_panels->GetActivePanel(), Store());

        // Toggling in single-panel mode makes the hidden host panel active.
        m_panels->ToggleActivePanel();
        QCOMPARE(m_panels->GetActivePanel(), Host());
        QVERIFY(!Store()->GetHeader()->IsMarkedActive());

        m_panels->SetSinglePanelMode(false);
        QCOMPARE(panels.count(), 2);
        QCOMPARE(panels.at(1).at(0).toInt(), 2);
        QVERIFY(Host()->isVisible());
        QCOMPARE(m_panels->GetActivePanel(), Host());
    }

    void swapping()
    {
        // The manager's splitter holds the two panels, and widget 0 is the first slot.
        auto* splitter = m_panels->findChild<QSplitter*>();
        QVERIFY(splitter);
        QVERIFY(!m_panels->ArePanelsSwapped());
        // Swapping puts the store in the first slot and leaves the host panel active.
        m_panels->SwapPanels();
        QVERIFY(m_panels->ArePanelsSwapped());
        QCOMPARE(splitter->widget(0), Store());
        QCOMPARE(m_panels->GetActivePanel(), Host());
        // Single mode reports no swap while one panel shows. Leaving it brings the swap back, so
        // the next SwapPanels returns to host-first order, as the checks below require.
        m_panels->SetSinglePanelMode(true);
        QVERIFY(!m_panels->ArePanelsSwapped());
        m_panels->SetSinglePanelMode(false);
        m_panels->SwapPanels();
        QVERIFY(!m_panels->ArePanelsSwapped());
        QCOMPARE(splitter->widget(0), Host());
    }

    void showingTheShownViewChangesNothing()
    {
        QSignalSpy views(Store(), &Panel::CurrentViewChanged);
        QSignalSpy items(Store(), &Panel::CurrentItemChanged);
        // Detailed is already shown, so asking for it emits nothing.
        Store()->ShowDetailedView();
        QCOMPARE(views.count(), 0);

        // Two requests for the tree view give one change of view.
        Store()->ShowTreeView();
        Store()->ShowTreeView();
        QCOMPARE(views.count(), 1);
        QCOMPARE(Store()->GetCurrentViewId(), VfsViewManager::TreeViewId);
        // One connection only: a change of the current item reaches the panel once.
        items.clear();
        QAbstractItemView* tree = Store()->GetViewManager()->GetCurrentView();
        const QModelIndex docs = RowNamed(Store()->GetModel(), QModelIndex(), QStringLiteral("Docs"));
        const QModelIndex notes = RowNamed(Store()->GetModel(), QModelIndex(), QStringLiteral("notes.txt"));
        // notes.txt and then Docs as current: two changes of the current item and two signals. The
        // title follows the folder Docs.
        tree->setCurrentIndex(notes);
        tree->setCurrentIndex(docs);
        QCOMPARE(items.count(), 2);
        QCOMPARE(Store()->GetHeader()->GetCurrentPath(), QStringLiteral("Encrypted/Docs"));
    }

    void deleteUrls()
    {
        // An empty list succeeds with nothing to do.
        QVERIFY(Store()->DeleteUrls({}));

        const QString doomed = m_store->AddFile(StoreContent::Root(), QStringLiteral("moved.bin"), "moved");
        // The panel and the root are refreshed so that the new file is listed before it is
        // deleted.
        Store()->Refresh();
        Store()->GetModel()->RefreshDirectory(QModelIndex());
        // Confirmation is on and the answerer is ready to say No. Still, no box may appear: the
        // file goes, and the path numbered 999 that names nothing does not stop DeleteUrls from
        // returning true.
        m_window->SetConfirmDelete(true);
        BoxAnswerer answerer(QMessageBox::No);
        QVERIFY(Store()->DeleteUrls(
            {QUrl::fromLocalFile(doomed), QUrl::fromLocalFile(StoreContent::Root() + QStringLiteral("/999"))}));
        QVERIFY(answerer.seen.isEmpty());
        QVERIFY(!QFileInfo::exists(doomed));
        // The root's manifest is back to init's two items, so the deleted file's entry went with
        // it.
        QCOMPARE(StoreContent::ManifestNames(StoreContent::Root()),
                 (QStringList {QStringLiteral("Docs"), QStringLiteral("notes.txt")}));

        // The host panel deletes host files the same way.
        const QString hostFile = Home() + QStringLiteral("/moved.txt");
        QFile file(hostFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The host model reads the disk asynchronously, so the test waits until the new file has
        // an index before deleting it.
        QTRY_VERIFY(Host()->GetModel()->index(hostFile, 0).isValid());
        QVERIFY(Host()->DeleteUrls({QUrl::fromLocalFile(hostFile)}));
        QVERIFY(!QFileInfo::exists(hostFile));
        QVERIFY(answerer.seen.isEmpty());
    }

    // The title names the folder shown, also when the folder has no item left to be current.
    void titleShowsTheFolderShown()
    {
        const QString docs = StoreContent::PathOf(StoreContent::Root(), QStringLiteral("Docs"));
        const QString inner = m_store->AddFile(docs, QStringLiteral("only.txt"), "x");
        const QString top = m_store->AddFile(StoreContent::Root(), QStringLiteral("t.txt"), "t");
        Store()->GetModel()->RefreshDirectory(QModelIndex());
        m_panels->ActivateEncryptedFileSystemPanel();
        QAbstractItemView* view = Store()->GetViewManager()->GetCurrentView();
        // The header's path label, found by object name; fullText is the label's whole text.
        auto* title = Store()->findChild<KSqueezedTextLabel*>(QStringLiteral("m_pCurrentPathLabel"));
        QVERIFY(title);
        const auto shown = [title] { return title->fullText(); };

        // Activating Docs in the detailed view makes it the root.
        emit view->activated(Store()->GetModel()->index(docs, 0));
        QCOMPARE(view->rootIndex(), Store()->GetModel()->index(docs, 0));
        QTRY_COMPARE(shown(), QStringLiteral("Encrypted/Docs"));

        // Deleting Docs' only file without confirmation leaves the folder empty. The title must
        // still name Docs even though no row can be current.
        m_window->SetConfirmDelete(false);
        QVERIFY(Store()->DeleteUrls({QUrl::fromLocalFile(inner)}));
        QTRY_COMPARE(Store()->GetModel()->rowCount(view->rootIndex()), 0);
        QCOMPARE(shown(), QStringLiteral("Encrypted/Docs"));

        // The tree shows every folder: there the title follows the current folder, or the current file's.
        Store()->ShowTreeView();
        view = Store()->GetViewManager()->GetCurrentView();
        // In the tree, the file t.txt at the root gives the title Encrypted, and the folder Docs
        // gives Encrypted/Docs.
        view->setCurrentIndex(Store()->GetModel()->index(top, 0));
        QCOMPARE(shown(), QStringLiteral("Encrypted"));
        view->setCurrentIndex(Store()->GetModel()->index(docs, 0));
        QCOMPARE(shown(), QStringLiteral("Encrypted/Docs"));
    }

    void openStoreFileWritesBackAfterNotice()
    {
        const QString docs = m_store->AddFolder(StoreContent::Root(), QStringLiteral("Letters"));
        const QString stored = m_store->AddFile(docs, QStringLiteral("a.txt"), "before");
        QVERIFY(!stored.isEmpty());
        Store()->GetModel()->RefreshDirectory(QModelIndex());

        QStringList opened;
        // The opener only records the path and reports success, so no application starts.
        LaunchedFileList::SetOpener([&opened](const QString& path) {
            opened.append(path);
            return true;
        });
        // The user edits the copy while the notice is open, then presses OK.
        const QString copy = Application::Instance()->GetLaunchBinPath() + QStringLiteral("/Letters/a.txt");
        BoxAnswerer answerer(QMessageBox::Ok);
        answerer.onBox = [&copy](QMessageBox*) {
            QFile file(copy);
            if (!file.open(QIODevice::ReadWrite | QIODevice::Truncate))
                return;
            file.write("after, and longer");
            file.flush();
            // File times move in coarse steps; an edit a moment after the opening must still count as one.
            file.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime);
        };
        const QModelIndex index = Store()->GetModel()->index(stored, 0);
        QVERIFY(index.isValid());
        // Records the titles of the progress dialogs shown from here on.
        ProgressTitles progress;
        // OpenFile is reached by name. The panel lives on this thread, so the call runs directly
        // and returns only after the whole opening, notice and write-back included; the checks
        // below see the end state.
        QMetaObject::invokeMethod(Store(), "OpenFile", Q_ARG(QModelIndex, index));

        QCOMPARE(opened, QStringList {copy});
        // The decryption and the hand-off run under a progress dialog named for them; the write-back's follows.
        QCOMPARE(progress.titles.value(0), QStringLiteral("Open"));
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen.at(0).title, QStringLiteral("Attention!"));
        QVERIFY(answerer.seen.at(0).text.startsWith(
            QStringLiteral("Vaultora will remain locked while you edit the file you just opened.")));
        // The write-back put the edited text into the store; the copy stays for the application that has it open
        // until the program ends.
        const QString written = StoreContent::PathOf(docs, QStringLiteral("a.txt"));
        QVERIFY(!written.isEmpty());
        QCOMPARE(m_store->Decrypt(written), QByteArray("after, and longer"));
        // The manifest still lists a.txt once, so the write-back replaced the entry rather than
        // adding one.
        QCOMPARE(StoreContent::ManifestNames(docs), QStringList {QStringLiteral("a.txt")});
        QCOMPARE(ReadFile(copy), QByteArray("after, and longer"));
        // The launch folder grants no read to group or others and no execute to others.
        QCOMPARE(QFileInfo(Application::Instance()->GetLaunchBinPath()).permissions()
                     & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
                 QFile::Permissions());
    }

    void copyStaysForItsApplicationAfterOk_data()
    {
        QTest::addColumn<QByteArray>("savedBeforeOk"); // empty: OK pressed before any save
        QTest::newRow("OK before saving") << QByteArray();
        QTest::newRow("saved, then OK") << QByteArray("draft, saved before OK");
    }

    // The application may still have the file open after the OK on the notice, and may save it again: its copy
    // stays (a save must not fail on a file taken away), and the write-back when the program closes stores what it
    // saved.
    void copyStaysForItsApplicationAfterOk()
    {
        QFETCH(QByteArray, savedBeforeOk);
        // The file name carries the size of the saved text, 0 or 22 bytes, giving draft-0.txt and
        // draft-22.txt, so the two rows never share a copy.
        const QString name = QStringLiteral("draft-%1.txt").arg(savedBeforeOk.size());
        const QString stored = m_store->AddFile(StoreContent::Root(), name, "draft");
        Store()->GetModel()->RefreshDirectory(QModelIndex());
        LaunchedFileList::SetOpener([](const QString&) { return true; });
        const QString copy = Application::Instance()->GetLaunchBinPath() + QLatin1Char('/') + name;
        const auto save = [&copy](const QByteArray& text) {
            QFile file(copy);
            return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
        };
        {
            BoxAnswerer answerer(QMessageBox::Ok);
            // The save happens while the notice is open, as an application saving before OK would.
            answerer.onBox = [&](QMessageBox*) {
                if (!savedBeforeOk.isEmpty())
                    save(savedBeforeOk);
            };
            QMetaObject::invokeMethod(Store(), "OpenFile", Q_ARG(QModelIndex, Store()->GetModel()->index(stored, 0)));
            QCOMPARE(answerer.seen.size(), 1);
            QCOMPARE(answerer.seen.at(0).title, QStringLiteral("Attention!"));
        }
        // With no save before OK, the store and the copy keep the original "draft".
        const QByteArray shown = savedBeforeOk.isEmpty() ? QByteArray("draft") : savedBeforeOk;
        QCOMPARE(m_store->Decrypt(stored), shown);
        QCOMPARE(ReadFile(copy), shown);
        // Still the user's alone.
        QCOMPARE(QFileInfo(copy).permissions() & 0x0177, QFile::Permissions());

        // Saved after the OK: the scan when the program closes stores it, and the copy goes.
        QVERIFY(save("draft, saved after the OK"));
        BoxAnswerer answerer(QMessageBox::Ok);
        // The scan run with no parent stores the later save without showing a box, and removes the
        // copy.
        QVERIFY(Application::Instance()->ScanModifiedOpenedFiles(nullptr));
        QVERIFY(answerer.seen.isEmpty());
        QCOMPARE(m_store->Decrypt(stored), QByteArray("draft, saved after the OK"));
        QVERIFY(!QFileInfo::exists(copy));
    }

    // Cancel pressed while the desktop's opener is starting the application comes too late: the application
    // opens the copy all the same, so the opening goes on as one, with its notice and its write-back.
    void cancelDuringTheHandOffGoesOnAsAnOpening()
    {
        const QString stored = m_store->AddFile(StoreContent::Root(), QStringLiteral("late.txt"), "late");
        Store()->GetModel()->RefreshDirectory(QModelIndex());
        QStringList opened;
        LaunchedFileList::SetOpener([&opened](const QString& path) {
            // On the job's thread, while the GUI thread runs the dialog.
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    auto* dialog = qobject_cast<vora::vaultora::ProgressDialog*>(QApplication::activeModalWidget());
                    // If no progress dialog is modal at that moment, nothing is clicked.
                    if (dialog)
                        dialog->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
                },
                Qt::BlockingQueuedConnection);
            opened.append(path);
            return true;
        });
        const QString copy = Application::Instance()->GetLaunchBinPath() + QStringLiteral("/late.txt");
        BoxAnswerer answerer(QMessageBox::Ok);
        answerer.onBox = [&copy](QMessageBox*) {
            QFile file(copy);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write("late, edited");
        };
        QMetaObject::invokeMethod(Store(), "OpenFile", Q_ARG(QModelIndex, Store()->GetModel()->index(stored, 0)));
        QCOMPARE(opened, QStringList {copy});
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen.at(0).title, QStringLiteral("Attention!"));
        // The edit made during the notice reached the store, as in an opening that was never
        // cancelled.
        QCOMPARE(m_store->Decrypt(stored), QByteArray("late, edited"));
    }

    void openWithoutApplicationSaysSoAndKeepsNoCopy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("openerWorks");
        QTest::addColumn<bool>("openerAsked");
        // Empty: the test's opener; else the desktop's opener, a script with this body.
        QTest::addColumn<QByteArray>("desktopOpener");
        QTest::addColumn<QString>("text");
        const QString notStarted = QStringLiteral("Failed to open Encrypted/%1\n\nThe application for this type of "
                                                  "file could not be started.");
        // The desktop has no application for the type: nothing is decrypted, the opener is not asked.
        QTest::newRow("type without application")
            << "b.vorax" << true << false << QByteArray()
            << QStringLiteral("No application on this computer is set up to open this type of file.");
        // The desktop has one, yet the opener fails: the copy made for it goes at once.
        QTest::newRow("opener fails") << "b.txt" << false << true << QByteArray() << notStarted.arg("b.txt");
        // The desktop's entry names a program that is not there: its opener ends at once with an error.
        QTest::newRow("desktop's opener fails")
            << "c.txt" << false << true << QByteArray("echo \"cannot run the program for $1\" >&2\nexit 4")
            << notStarted.arg("c.txt");
    }

    void openWithoutApplicationSaysSoAndKeepsNoCopy()
    {
        QFETCH(QString, name);
        QFETCH(bool, openerWorks);
        QFETCH(bool, openerAsked);
        QFETCH(QByteArray, desktopOpener);
        QFETCH(QString, text);
        const QString stored = m_store->AddFile(StoreContent::Root(), name, "unchanged");
        Store()->GetModel()->RefreshDirectory(QModelIndex());
        QStringList asked;
        std::unique_ptr<DesktopHandlers> desktop;
        // An empty desktopOpener means the test's opener, which records the path and returns the
        // row's answer. Otherwise a second DesktopHandlers registers plain text with the row's
        // script as its opener, and lives until the test ends.
        if (desktopOpener.isEmpty()) {
            LaunchedFileList::SetOpener([&asked, openerWorks](const QString& path) {
                asked.append(path);
                return openerWorks;
            });
        } else {
            desktop = std::make_unique<DesktopHandlers>();
            QVERIFY(desktop->IsValid() && desktop->Add(QStringLiteral("text/plain")));
            QVERIFY(desktop->UseOpener(desktopOpener));
        }
        BoxAnswerer answerer(QMessageBox::Ok);
        const QModelIndex index = Store()->GetModel()->index(stored, 0);
        QMetaObject::invokeMethod(Store(), "OpenFile", Q_ARG(QModelIndex, index));
        // Calls to the desktop's script cannot be counted here, so the count is checked only for
        // the test's opener.
        if (desktopOpener.isEmpty())
            QCOMPARE(asked.size(), openerAsked ? 1 : 0);
        // One box, the failure's: no notice to edit a file that nothing opened.
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen.at(0).title, QStringLiteral("Error"));
        QCOMPARE(answerer.seen.at(0).text, text);
        const QString copy = Application::Instance()->GetLaunchBinPath() + QLatin1Char('/') + name;
        // Neither the copy nor any entry for it in the launched-file list may remain.
        QVERIFY(!QFileInfo::exists(copy));
        for (const vora::vaultora::LaunchedFile& file : Application::Instance()->GetLaunchedFiles().Files())
            QVERIFY(QString::fromStdWString(file.path) != copy);
        // The stored file is unchanged whichever way the opening failed.
        QCOMPARE(m_store->Decrypt(stored), QByteArray("unchanged"));
    }

    // On a desktop without an icon theme (a plain window manager) the computer panel tells folders from files by
    // their icons, with the same icons as the store panel.
    void hostIconsWithoutIconTheme()
    {
        const QStringList themePaths = QIcon::themeSearchPaths();
        const QStringList fallbackPaths = QIcon::fallbackSearchPaths();
        // Icon search paths are global to the application, so the guard restores them even when a
        // check fails early.
        const auto restore = qScopeGuard([&] {
            QIcon::setThemeSearchPaths(themePaths);
            QIcon::setFallbackSearchPaths(fallbackPaths);
        });
        QTemporaryDir noThemes;
        QVERIFY(noThemes.isValid());
        // An empty temporary folder as the only theme path, with no fallback paths, leaves no icon
        // theme to find.
        QIcon::setThemeSearchPaths({noThemes.path()});
        QIcon::setFallbackSearchPaths({});

        // A folder the panel has not read yet, so that its rows take their icons now.
        const QString folder = Home() + QStringLiteral("/Icons");
        // Icons is created with a subfolder and a file, so its listing holds one folder row and
        // one file row.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/Sub")));
        QFile file(folder + QStringLiteral("/plain.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        Host()->ShowListView();
        QAbstractItemView* view = Host()->GetViewManager()->GetCurrentView();
        VirtualFileSystemModel* host = Host()->GetModel();
        // Found as the listing of the home folder shows it: asking for the path would make its row before the
        // listing does, and the listing would then replace it under the view.
        QModelIndex icons;
        QTRY_VERIFY((icons = RowNamed(host, host->index(Home(), 0), QStringLiteral("Icons"))).isValid());
        emit view->activated(icons);
        QCOMPARE(view->rootIndex(), icons);
        // Waits for both rows, Sub and plain.txt, to be listed.
        QTRY_COMPARE(host->rowCount(view->rootIndex()), 2);

        const QImage hostFolder = IconImage(host, RowNamed(host, view->rootIndex(), QStringLiteral("Sub")));
        const QImage hostFile = IconImage(host, RowNamed(host, view->rootIndex(), QStringLiteral("plain.txt")));
        QVERIFY(!hostFolder.isNull());
        QVERIFY(!hostFile.isNull());
        // The folder and file icons must differ, and the host's folder icon must match the store's
        // icon for Docs pixel for pixel at 16 by 16.
        QVERIFY(hostFolder != hostFile);
        VirtualFileSystemModel* store = Store()->GetModel();
        QCOMPARE(hostFolder, IconImage(store, RowNamed(store, QModelIndex(), QStringLiteral("Docs"))));

        Store()->ShowListView();
        QVERIFY(SaveScreen(m_window.get(), QStringLiteral("icons-without-theme")));
    }

    // The function keys act on the active panel: its header stands out from the other one's at a glance, and
    // both headers' paths are readable. (Contrast ratios as the accessibility guidelines count them: 3 for
    // parts of an interface, 4.5 for text.)
    void activePanelStandsOut_data()
    {
        QTest::addColumn<bool>("storeActive");
        QTest::newRow("computer panel active") << false;
        QTest::newRow("store panel active") << true;
    }

    void activePanelStandsOut()
    {
        QFETCH(bool, storeActive);
        // Each row activates one panel; without activation the host panel stays active from init.
        if (storeActive)
            m_panels->ActivateEncryptedFileSystemPanel();
        PanelHeader* active = m_panels->GetActivePanel()->GetHeader();
        PanelHeader* inactive = m_panels->GetInactivePanel()->GetHeader();
        QVERIFY(active->IsMarkedActive());
        QVERIFY(!inactive->IsMarkedActive());

        // The two bars are sampled and compared: at least 3 between the active and inactive
        // headers.
        const QColor activeBar = BarColour(active);
        const QColor inactiveBar = BarColour(inactive);
        qInfo("bars %s and %s: contrast %.2f", qPrintable(activeBar.name()), qPrintable(inactiveBar.name()),
              Contrast(activeBar, inactiveBar));
        QVERIFY2(Contrast(activeBar, inactiveBar) >= 3.0,
                 qPrintable(QStringLiteral("bars %1 and %2: contrast %3")
                                .arg(activeBar.name(), inactiveBar.name())
                                .arg(Contrast(activeBar, inactiveBar))));
        // Each header's path text must reach 4.5 against its own bar, for the inactive header as
        // well as the active one.
        for (PanelHeader* header : {active, inactive}) {
            const QColor bar = BarColour(header);
            const QColor text = TextColour(header, bar);
            qInfo("text %s on %s: contrast %.2f", qPrintable(text.name()), qPrintable(bar.name()), Contrast(text, bar));
            QVERIFY2(Contrast(text, bar) >= 4.5,
                     qPrintable(QStringLiteral("text %1 on %2").arg(text.name(), bar.name())));
        }
        QVERIFY(SaveScreen(m_window.get(),
                           storeActive ? QStringLiteral("store-active") : QStringLiteral("computer-active")));
    }

    void openFailureSaysWhy_data()
    {
        const QString damaged = QStringLiteral("Encrypted/Docs/report.pdf is damaged and cannot be opened.");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("text");
        QTest::newRow("not an encrypted file") << "garbage" << damaged;
        QTest::newRow("cut short") << "truncated" << damaged;
        QTest::newRow("data missing") << "missing" << damaged;
        QTest::newRow("launch folder planted as a link")
            << "planted"
            << QStringLiteral("Failed to open Encrypted/Docs/report.pdf\n\n"
                              "Encrypted file system on the device has been tampered with.");
    }

    void openFailureSaysWhy()
    {
        QFETCH(QString, fault);
        QFETCH(QString, text);
        const QString docs = StoreContent::PathOf(StoreContent::Root(), QStringLiteral("Docs"));
        // 5000 bytes of content make the stored file large enough for the truncated row to cut
        // 1000 bytes off.
        const QString stored = m_store->AddFile(docs, QStringLiteral("report.pdf"), QByteArray(5000, 'r'));
        QVERIFY(!stored.isEmpty());
        const QString launchFolder = Application::Instance()->GetLaunchBinPath();
        QTemporaryDir elsewhere;
        QFile file(stored);
        // Each fault damages the opening in its own way. The stored file is overwritten with 600
        // bytes of x, cut 1000 bytes short, or deleted; the last row instead makes the launch
        // folder a symbolic link to a temporary folder.
        if (fault == QLatin1String("garbage")) {
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray(600, 'x'));
            file.close();
        } else if (fault == QLatin1String("truncated")) {
            QVERIFY(file.resize(file.size() - 1000));
        } else if (fault == QLatin1String("missing")) {
            QVERIFY(file.remove());
        } else {
            QVERIFY(elsewhere.isValid() && QFile::link(elsewhere.path(), launchFolder));
        }
        // The guard removes the link whatever happens, so the next test finds no link where the
        // launch folder goes.
        const auto unplant = qScopeGuard([&launchFolder] {
            if (QFileInfo(launchFolder).isSymLink())
                QFile::remove(launchFolder);
        });
        Store()->GetModel()->RefreshDirectory(QModelIndex());
        QStringList opened;
        LaunchedFileList::SetOpener([&opened](const QString& path) {
            opened.append(path);
            return true;
        });

        BoxAnswerer answerer(QMessageBox::Ok);
        // Only the garbage row saves a picture of its error box.
        if (fault == QLatin1String("garbage"))
            answerer.onBox = [](QMessageBox* box) { SaveScreen(box, QStringLiteral("damaged")); };
        const QModelIndex index = Store()->GetModel()->index(stored, 0);
        QVERIFY(index.isValid());
        QMetaObject::invokeMethod(Store(), "OpenFile", Q_ARG(QModelIndex, index));

        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].title, QStringLiteral("Error"));
        QCOMPARE(answerer.seen[0].text, text);
        // Nothing reached the opener, no copy exists, and the temporary folder stayed empty, so
        // nothing was written through the link.
        QVERIFY(opened.isEmpty());
        const QString copy = launchFolder + QStringLiteral("/Docs/report.pdf");
        QVERIFY(!QFileInfo::exists(copy));
        QVERIFY(QDir(elsewhere.path()).isEmpty());
        for (const vora::vaultora::LaunchedFile& entry : Application::Instance()->GetLaunchedFiles().Files())
            QVERIFY(QString::fromStdWString(entry.path) != copy);
    }

    void openInSubfolderKeepsFolderAndCurrentItem_data()
    {
        QTest::addColumn<int>("viewId");
        QTest::newRow("detailed") << int(VfsViewManager::DetailedViewId);
        QTest::newRow("list") << int(VfsViewManager::ListViewId);
        QTest::newRow("tree") << int(VfsViewManager::TreeViewId);
    }

    void openInSubfolderKeepsFolderAndCurrentItem()
    {
        QFETCH(int, viewId);
        const QString letters = m_store->AddFolder(StoreContent::Root(), QStringLiteral("Letters"));
        QVERIFY(!m_store->AddFile(letters, QStringLiteral("a.txt"), "a").isEmpty());
        const QString b = m_store->AddFile(letters, QStringLiteral("b.txt"), "b");
        QVERIFY(!m_store->AddFile(letters, QStringLiteral("c.txt"), "c").isEmpty());
        Store()->GetModel()->RefreshDirectory(QModelIndex());
        m_panels->ActivateEncryptedFileSystemPanel();
        // The data table stores the view id as an int, which is cast back to the manager's id type
        // here.
        Store()->GetViewManager()->SetCurrentView(static_cast<VfsViewManager::VfsViewId>(viewId));
        QAbstractItemView* view = Store()->GetViewManager()->GetCurrentView();
        VirtualFileSystemModel* model = Store()->GetModel();
        // The flat views enter Letters. The tree already shows it, so there b.txt is simply made
        // current.
        if (viewId != VfsViewManager::TreeViewId) {
            emit view->activated(model->index(letters, 0));
            QCOMPARE(model->filePath(view->rootIndex()), letters);
        }
        view->setCurrentIndex(model->index(b, 0));
        QCOMPARE(model->filePath(view->currentIndex()), b);
        LaunchedFileList::SetOpener([](const QString&) { return true; });

        // The user edits the copy while the notice is open: the write-back changes the folder shown.
        BoxAnswerer answerer(QMessageBox::Ok);
        const QString copy = Application::Instance()->GetLaunchBinPath() + QStringLiteral("/Letters/b.txt");
        answerer.onBox = [&copy](QMessageBox*) {
            QFile file(copy);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write("b, edited");
        };
        QMetaObject::invokeMethod(Store(), "OpenFile", Q_ARG(QModelIndex, model->index(b, 0)));
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].title, QStringLiteral("Attention!"));
        QCOMPARE(m_store->Decrypt(b), QByteArray("b, edited"));

        // The folder was read again for what the write-back changed; the panel stays where it was.
        if (viewId != VfsViewManager::TreeViewId)
            QCOMPARE(model->filePath(view->rootIndex()), letters);
        QCOMPARE(model->filePath(view->currentIndex()), b);
        // After a short wait the current item must still be b.txt, so no deferred reaction to the
        // write-back moved it.
        QTest::qWait(50);
        QCOMPARE(model->filePath(view->currentIndex()), b);
        QCOMPARE(Store()->GetHeader()->GetCurrentPath(), QStringLiteral("Encrypted/Letters"));
    }

    // Every store-changing job announces the folders it changed; the store panel in tree/docs follows each in
    // place, in each view: the same folder, the same current item, the items that stay selected stay selected.
    // When its own folder went, it shows the nearest folder left.
    void followsEveryStoreChange_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("current");
        QTest::newRow("write-back, the root announced") << "tree/docs"
                                                        << "notes.txt";
        QTest::newRow("write-back, its folder announced") << "tree/docs"
                                                          << "notes.txt";
        QTest::newRow("copy in") << "tree/docs"
                                 << "notes.txt";
        QTest::newRow("delete") << "tree/docs"
                                << "notes.txt";
        QTest::newRow("new folder") << "tree/docs"
                                    << "notes.txt";
        QTest::newRow("move out") << "tree/docs"
                                  << "notes.txt";
        QTest::newRow("move out of the current item") << "tree/docs"
                                                      << "m.txt";
        QTest::newRow("change in a sibling") << "tree/docs"
                                             << "notes.txt";
        QTest::newRow("change in the parent") << "tree/docs"
                                              << "notes.txt";
        // The flat views show the row where the folder was; the tree, which shows every folder, the folder left.
        QTest::newRow("the folder deleted") << "tree"
                                            << "x y";
        QTest::newRow("the folder deleted, the root announced") << "tree"
                                                                << "x y";
        // Announcing paths that name nothing must leave the panel exactly where it was.
        QTest::newRow("unknown paths") << "tree/docs"
                                       << "notes.txt";
    }

    void followsEveryStoreChange()
    {
        // The data tag is the change's name, which FollowStoreChange matches exactly or by its
        // start.
        const QString change = QString::fromLatin1(QTest::currentDataTag());
        // Runs the same row in each view. A failing check returns only from the helper, so the
        // failed flag is tested after each call, and the log names the view before the test stops.
        for (const auto& [name, viewId] : {std::pair {"detailed", int(VfsViewManager::DetailedViewId)},
                                           std::pair {"list", int(VfsViewManager::ListViewId)},
                                           std::pair {"tree", int(VfsViewManager::TreeViewId)}}) {
            FollowStoreChange(change, viewId);
            if (QTest::currentTestFailed()) {
                qWarning("in the %s view", name);
                return;
            }
        }
    }

    // The journey of a user who edits a stored file: Enter on it, the edit saved, OK on the notice, which writes
    // it back and re-reads the store; back up a folder, in again, and once more. The panel stays where it was.
    void editingAStoredFileKeepsThePanelInItsFolder_data()
    {
        QTest::addColumn<int>("viewId");
        QTest::newRow("detailed") << int(VfsViewManager::DetailedViewId);
        QTest::newRow("list") << int(VfsViewManager::ListViewId);
        QTest::newRow("tree") << int(VfsViewManager::TreeViewId);
    }

    void editingAStoredFileKeepsThePanelInItsFolder()
    {
        QFETCH(int, viewId);
        const Tree t = BuildTree();
        VirtualFileSystemModel* model = Store()->GetModel();
        QAbstractItemView* view = EnterDocs(viewId, t);
        LaunchedFileList::SetOpener([](const QString&) { return true; });
        const QString copy = Application::Instance()->GetLaunchBinPath() + QStringLiteral("/tree/docs/notes.txt");
        int edits = 0;
        BoxAnswerer answerer(QMessageBox::Ok);
        // Each notice writes "edit N" and sets the modification time 10·N seconds ahead: round 1
        // gets +10 s and round 2 gets +20 s. The second edit is therefore always newer than the
        // first.
        answerer.onBox = [&](QMessageBox*) {
            QFile file(copy);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return;
            file.write(QByteArray("edit ") + QByteArray::number(++edits));
            file.close();
            file.setFileTime(QDateTime::currentDateTime().addSecs(10 * edits), QFileDevice::FileModificationTime);
        };

        for (int round = 1; round <= 2; ++round) {
            QCOMPARE(model->filePath(view->currentIndex()), t.notes);
            // Return on notes.txt opens it, and each round adds exactly one notice to
            // answerer.seen.
            QTest::keyClick(view, Qt::Key_Return);
            QCOMPARE(answerer.seen.size(), round);
            QCOMPARE(m_store->Decrypt(t.notes), QByteArray("edit ") + QByteArray::number(round));
            QTest::qWait(20);
            QVERIFY(!m_window->grab().isNull());
            QCOMPARE(FolderShown(view), QStringLiteral("Encrypted/tree/docs"));
            QCOMPARE(model->filePath(view->currentIndex()), t.notes);
            // Backspace, and Enter on docs again.
            Store()->GoToParentDirectory();
            if (viewId != VfsViewManager::TreeViewId) {
                QCOMPARE(model->filePath(view->currentIndex()), t.docs);
                QTest::keyClick(view, Qt::Key_Return);
                QCOMPARE(model->filePath(view->rootIndex()), t.docs);
            }
            view->setCurrentIndex(model->index(t.notes, 0));
        }
    }

    void askingTheDesktopLeavesTheWindowLive_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("answered") << false;
        QTest::newRow("cancelled while asking") << true;
    }

    // The desktop takes its time to answer. Meanwhile the window is drawn and its dialog answers: the question
    // is asked off the GUI thread, and Cancel ends it.
    void askingTheDesktopLeavesTheWindowLive()
    {
        QFETCH(bool, cancel);
        QTemporaryDir tools;
        QVERIFY(tools.isValid());
        const QString marks = tools.path();
        // A script named xdg-mime, placed first on PATH. It marks that it was asked, waits up to 6
        // s for a release mark, marks "unreleased" if none came, and then prints a desktop file
        // name.
        QFile query(tools.path() + QStringLiteral("/xdg-mime"));
        QVERIFY(query.open(QIODevice::WriteOnly));
        // It waits about 6 s to be let go, well within the 10 s that a wait on the GUI thread would give it.
        query.write(QStringLiteral("#!/bin/sh\n"
                                   "touch '%1/asked'\n"
                                   "end=$(($(date +%s) + 6))\n"
                                   "while [ ! -e '%1/release' ] && [ $(date +%s) -lt $end ]; do sleep 0.05; done\n"
                                   "[ -e '%1/release' ] || touch '%1/unreleased'\n"
                                   "echo vora-test-0.desktop\n")
                        .arg(marks)
                        .toUtf8());
        query.close();
        QVERIFY(query.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        // The temporary folder is put before the old PATH, and the guard restores the old value
        // when the test ends.
        qputenv("PATH", QFile::encodeName(tools.path()) + ':' + path);
        const auto restore = qScopeGuard([&path] { qputenv("PATH", path); });

        const QString stored = m_store->AddFile(StoreContent::Root(), QStringLiteral("slow.txt"), "slow");
        Store()->GetModel()->RefreshDirectory(QModelIndex());
        QStringList opened;
        LaunchedFileList::SetOpener([&opened](const QString& file) {
            opened.append(file);
            return true;
        });
        // On the GUI thread: only a live window gets here while the question is still open.
        bool dialogShown = false;
        QObject polling;
        WhenOnGui(
            &polling, [&marks] { return QFileInfo::exists(marks + QStringLiteral("/asked")); },
            [&] {
                auto* dialog = qobject_cast<vora::vaultora::ProgressDialog*>(QApplication::activeModalWidget());
                dialogShown = dialog && dialog->isVisible();
                // In the cancel row the dialog's Cancel button is clicked. Otherwise creating the
                // release file lets the script answer.
                if (cancel && dialog)
                    dialog->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
                else
                    QFile(marks + QStringLiteral("/release")).open(QIODevice::WriteOnly);
            });

        BoxAnswerer answerer(QMessageBox::Ok);
        QMetaObject::invokeMethod(Store(), "OpenFile", Q_ARG(QModelIndex, Store()->GetModel()->index(stored, 0)));
        // In both rows the script must not have used up its 6 s: it was either released in time or
        // ended by Cancel.
        QVERIFY(!QFileInfo::exists(marks + QStringLiteral("/unreleased")));
        QVERIFY(dialogShown);
        const QString copy = Application::Instance()->GetLaunchBinPath() + QStringLiteral("/slow.txt");
        // Cancel leaves no opening, no box and no copy. The answered row opens the copy and shows
        // one notice.
        if (cancel) {
            QVERIFY(opened.isEmpty());
            QVERIFY(answerer.seen.isEmpty());
            QVERIFY(!QFileInfo::exists(copy));
        } else {
            QCOMPARE(opened, QStringList {copy});
            QCOMPARE(answerer.seen.size(), 1);
            QCOMPARE(answerer.seen[0].title, QStringLiteral("Attention!"));
        }
    }

    // The window is fitted to its columns once, when it first shows; later listings of the home folder (a rename,
    // a refresh) leave the width the user gave it.
    void laterListingsKeepTheWindowWidth()
    {
        auto* host = qobject_cast<QFileSystemModel*>(Host()->GetModel());
        QVERIFY(host);
        QSignalSpy loaded(host, &QFileSystemModel::directoryLoaded);
        // True once any directoryLoaded signal names the home folder; comparing QDir objects
        // absorbs differences in how the path is written.
        const auto homeLoaded = [&] {
            return std::any_of(loaded.cbegin(), loaded.cend(), [](const QList<QVariant>& folder) {
                return QDir(folder.at(0).toString()) == QDir::home();
            });
        };
        QVERIFY(QFile(Home() + QStringLiteral("/a_file_of_a_rather_long_name.txt")).open(QIODevice::WriteOnly));
        // The first wait passes once home is loaded or the new file is listed, and the second
        // waits for the load signal itself before the window is fitted.
        QTRY_VERIFY(homeLoaded()
                    || RowNamed(Host()->GetModel(), Host()->GetModel()->index(Home(), 0),
                                QStringLiteral("a_file_of_a_rather_long_name.txt"))
                           .isValid());
        QTRY_VERIFY(homeLoaded());
        m_panels->FitWindowToColumns();
        // The user makes it narrower than the columns ask for.
        m_window->resize(400, m_window->height());
        QTest::qWait(50);
        const int width = m_window->width();
        // The spy is cleared so that only listings after the rename count.
        loaded.clear();
        const QModelIndex file = host->index(Home() + QStringLiteral("/a_file_of_a_rather_long_name.txt"));
        // The rename through the model starts another listing of home, followed by a refresh from
        // disk. Neither may change the width the user set.
        QVERIFY(host->setData(file, QStringLiteral("an_even_longer_name_of_the_same_file.txt"), Qt::EditRole));
        QTRY_VERIFY(homeLoaded());
        Host()->RefreshFromDisk();
        QTest::qWait(100);
        QCOMPARE(m_window->width(), width);
    }

    // Not a check: pictures of the two panels in each view for a person to look at.
    void screenshot()
    {
        // Icons from the resources go on the navigation actions so that the pictures show them.
        m_window->goToParent->setIcon(QIcon(QStringLiteral(":/Images/GoToParentDirectoryIcon.png")));
        m_window->goToRoot->setIcon(QIcon(QStringLiteral(":/Images/GoToRootDirectoryIcon.png")));
        m_window->goToHome->setIcon(QIcon(QStringLiteral(":/Images/GoToHomeDirectoryIcon.png")));
        m_window->goToDesktop->setIcon(QIcon(QStringLiteral(":/Images/GoToDesktopDirectoryIcon.png")));
        QFile file(Home() + QStringLiteral("/report.pdf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2048, 'x'));
        file.close();
        QDir().mkpath(Home() + QStringLiteral("/Projects"));
        const QString docs = StoreContent::PathOf(StoreContent::Root(), QStringLiteral("Docs"));
        // A large file inside Docs and another at the root give the store panel rows with varied
        // sizes in the pictures.
        m_store->AddFile(docs, QStringLiteral("contract.pdf"), QByteArray(70000, 'c'));
        m_store->AddFile(StoreContent::Root(), QStringLiteral("budget 2024.xlsx"), QByteArray(5000, 'b'));
        Store()->GetModel()->RefreshDirectory(QModelIndex());
        Host()->Refresh();
        Store()->Refresh();

        // Waits 300 ms for listings and painting, then writes the whole window into the binary
        // directory.
        const auto save = [this](const char* name) {
            QTest::qWait(300);
            const QString path = QStringLiteral(VORA_BINARY_DIR "/TestPanels-%1.png").arg(QLatin1String(name));
            qInfo("screenshot: %s", qPrintable(path));
            return m_window->grab().save(path);
        };
        QVERIFY(save("detailed"));
        Host()->ShowListView();
        Store()->ShowListView();
        QVERIFY(save("list"));
        Host()->ShowTreeView();
        Store()->ShowTreeView();
        // For the tree picture, Docs is expanded and the store panel made active.
        auto* tree = qobject_cast<QTreeView*>(Store()->GetViewManager()->GetCurrentView());
        tree->expand(Store()->GetModel()->index(docs, 0));
        m_panels->ActivateEncryptedFileSystemPanel();
        QVERIFY(save("tree"));
    }
};

VORA_BROWSER_TEST_MAIN(TestPanels)
#include "TestPanels.moc"

// The running program switched to each language: the main window, the login dialog and the setup wizard show no
// text of theirs still in English, and no button or label is too small for its text. Screenshots of the main
// window and the login dialog in the languages with the longest and the widest words go to the build folder.

#include "DialogTestMain.h"
#include "DialogTestSupport.h"
#include "ProgressRecorder.h"
#include "browser/ColumnsCut.h"
#include "support/BoxAnswerer.h"

#include "app/Application.h"
#include "app/KSqueezedTextLabel.h"
#include "app/VariableTable.h"
#include "browser/Panel.h"
#include "browser/PanelManager.h"
#include "browser/VfsViewManager.h"
#include "browser/VirtualFileSystemModel.h"
#include "dialogs/LoginDialog.h"
#include "dialogs/SetupWizard.h"
#include "mainwindow/MainWindow.h"
#include "store/StoreOperations.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDir>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QSignalSpy>
#include <QSplashScreen>
#include <QStyledItemDelegate>
#include <QTest>
#include <QToolButton>
#include <QTranslator>
#include <QTreeView>
#include <QWizard>

#include <cwchar>
#include <functional>
#include <map>
#include <memory>

using vora::vaultora::Application;
using vora::vaultora::LoginDialog;
using vora::vaultora::MainWindow;
using vora::vaultora::SetupWizard;
using vora::vaultora::VirtualFileSystemModel;

namespace {

// The password of the store created in initTestCase. It is passed as UTF-16 code units with its
// length in bytes, so its 14 characters give 28.
const QString kPassword = QStringLiteral("Blue-kettle-42");

// Words that are the same in the languages that keep Latin script, or names.
const QSet<QString> kSameEverywhere {QStringLiteral("OK"),           QStringLiteral("Vaultora"),
                                     QStringLiteral("Kestrane"),     QStringLiteral("Encrypted"),
                                     QStringLiteral("..."),          QStringLiteral("Logo"),
                                     QStringLiteral("Desktop"),      QStringLiteral("Options"),
                                     QStringLiteral("Introduction"), QStringLiteral("Caps Lock:")};

// Reduces a shown text to what the reader sees: a mnemonic in brackets such as "(&F)" goes first,
// then any other '&', then everything from the first tab on, and the ends are trimmed. For example
// "File(&F)", a tab and "Ctrl+F" become "File". English and translated texts both pass through
// here, so a changed mnemonic or shortcut alone cannot make a text look translated.
QString Plain(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    text.remove(QLatin1Char('&'));
    return text.section(QLatin1Char('\t'), 0, 0).trimmed();
}

// True when any character is a letter, so texts made of digits, signs and spaces alone, such as
// "19.53", are never compared.
bool HasLetters(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// The visible texts of a window, by the object path of the widget or action that shows them.
std::map<QString, QString> VisibleTexts(QWidget* window)
{
    std::map<QString, QString> texts;
    // Keeps a text under its key only when, once plain, it holds a letter and is not one of the
    // words that read alike in every language; a text dropped here can neither count as
    // untranslated nor be counted against the window.
    const auto add = [&](const QString& key, const QString& text) {
        const QString plain = Plain(text);
        if (HasLetters(plain) && !kSameEverywhere.contains(plain))
            texts[key] = plain;
    };
    add(QStringLiteral("<title>"), window->windowTitle());
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // isVisibleTo asks whether the widget would show together with the window, so wizard pages
        // other than the current one and widgets hidden in this state are not compared.
        if (!widget->isVisibleTo(window))
            continue;
        // The key joins class name and object name. Widgets of one class without an object name
        // share a key, and the map then holds the last of them that findChildren returns, before
        // and after the switch alike.
        const QString key = widget->metaObject()->className() + QLatin1Char(':') + widget->objectName();
        // Checked ahead of the QLabel case, so a squeezed label is passed over rather than
        // compared.
        if (qobject_cast<KSqueezedTextLabel*>(widget))
            continue; // paths and file names
        if (auto* label = qobject_cast<QLabel*>(widget))
            add(key, label->text());
        else if (auto* tool = qobject_cast<QToolButton*>(widget)) {
            // An icon-only tool button never shows its text, so that text is left out; a tool
            // button that shows text is compared like any other button.
            if (tool->toolButtonStyle() != Qt::ToolButtonIconOnly)
                add(key, tool->text());
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(key, button->text());
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            add(key, group->title());
    }
    // Menus are walked only for a main window; the login dialog and the wizard have no menu bar to
    // read.
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        // Walks a menu and its submenus recursively. The key built for each entry grows by object
        // name and text at every level, but it serves only as the prefix handed to a submenu; a
        // plain entry is stored under "menu:" and its object name alone.
        std::function<void(QMenu*, const QString&)> walk = [&](QMenu* menu, const QString& prefix) {
            for (QAction* action : menu->actions()) {
                if (action->isSeparator() || !action->isVisible())
                    continue;
                const QString key = prefix + QLatin1Char('/') + action->objectName() + action->text();
                // A submenu is walked instead of compared. Entries of an action group count only
                // when they have an object name, since unnamed ones would all land on the key
                // "menu:" and overwrite each other; entries outside a group are added named or
                // not.
                if (action->menu())
                    walk(action->menu(), key);
                else if (action->actionGroup() == nullptr || action->objectName() != QString())
                    add(QStringLiteral("menu:") + action->objectName(), action->text());
            }
        };
        for (QAction* top : main->menuBar()->actions()) {
            // Top entries carry their object address in the key, which keeps menus without object
            // names apart. The same QAction objects live through the language switch, so each
            // address gives the same key before and after it.
            add(QStringLiteral("menubar:") + top->objectName() + QString::number(quintptr(top)), top->text());
            if (top->menu())
                walk(top->menu(), top->text());
        }
    }
    // Keyed texts of title, widgets and menu entries; std::map keeps them sorted by key, so
    // reports list them in key order.
    return texts;
}

// Buttons and labels whose text does not fit the room they were given.
QStringList Clipped(QWidget* window)
{
    QStringList clipped;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Hidden widgets, squeezed labels, which elide their text on purpose, and every tool
        // button are passed over.
        if (!widget->isVisibleTo(window) || qobject_cast<KSqueezedTextLabel*>(widget)
            || qobject_cast<QToolButton*>(widget))
            continue;
        auto* label = qobject_cast<QLabel*>(widget);
        auto* button = qobject_cast<QAbstractButton*>(widget);
        // Only labels and buttons are measured. A word-wrapped label grows in height rather than
        // width, a picture label shows no text, and an empty label has nothing to cut, so all of
        // them are skipped.
        if ((!label && !button)
            || (label && (label->wordWrap() || !label->pixmap().isNull() || label->text().isEmpty())))
            continue;
        if (button && button->text().isEmpty())
            continue;
        // A text is clipped when the widget's preferred width exceeds the width the layout gave
        // it: a button with a hint of 120 px laid out at 96 px is reported as needing 120 px and
        // having 96.
        const QSize hint = widget->sizeHint();
        if (hint.width() > widget->width())
            clipped.append(QStringLiteral("%1 \"%2\" needs %3 px, has %4")
                               .arg(widget->objectName(), label ? label->text() : button->text())
                               .arg(hint.width())
                               .arg(widget->width()));
    }
    return clipped;
}

// Pairs texts by key: an entry counts only when its key is still present after the switch and
// shows the identical plain text. Keys that vanished or are new are not reported, so a widget that
// hides in the new language cannot fail this check.
QStringList StillEnglish(const std::map<QString, QString>& english, const std::map<QString, QString>& translated)
{
    QStringList same;
    for (const auto& [key, text] : english) {
        const auto it = translated.find(key);
        if (it != translated.end() && it->second == text)
            same.append(key + QStringLiteral(" \"") + text + QLatin1Char('"'));
    }
    return same;
}

// Saves a grab of the window as a PNG under tests/screens in the build folder, which it makes
// first; the result of the save is not checked.
void Screenshot(QWidget* window, const QString& name)
{
    const QString folder = QStringLiteral(VORA_BINARY_DIR "/tests/screens");
    QDir().mkpath(folder);
    window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The store folder "Reports" at the store's top, unless it is there already.
bool MakeReportsFolder(Application& app)
{
    // The store root is the device document path from the application's variables, as in
    // initTestCase.
    const QString storeRoot = app.GetVariable(QString::fromLatin1(vora::vaultora::kDeviceDocumentPath));
    std::wstring made;
    vora::vaultora::FolderManifestItem item;
    const HRESULT hr = vora::vaultora::MakeStoreDirectory(storeRoot.toStdWString().c_str(), L"Reports", made, item);
    // A Reports folder that is already there counts as made: several cases call this against the
    // same store, which no case empties.
    return SUCCEEDED(hr) || hr == vora::util::E_FILE_ALREADY_EXISTS;
}

} // namespace

// Runs the real windows in each available language. The store and home folder are set up once for
// all cases; cleanup puts the locale back to en_US after every row, and the cases that compare
// with English set en_US themselves before they read the reference texts.
class TestLanguages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void windowsFollowTheLanguage_data();
    void windowsFollowTheLanguage();
    void panelsSpeakTheLanguage_data();
    void panelsSpeakTheLanguage();
    void columnsShowTheirTextsWhole_data();
    void columnsShowTheirTextsWhole();
    void windowKeepsItsWidth_data();
    void windowKeepsItsWidth();
    void progressLineSpeaksTheLanguage_data();
    void progressLineSpeaksTheLanguage();

private:
    // Open from initTestCase until cleanupTestCase resets it.
    std::unique_ptr<SecurityFile> m_file;
    // The home folder of all cases: HOME points into it, and what one case writes there is still
    // there for the next, so cases write their files again or remove them first.
    QTemporaryDir m_home;
};

void TestLanguages::initTestCase()
{
    QVERIFY(m_home.isValid());
    // HOME is set before any window exists, so the host panels open in this temporary folder
    // rather than in the user's own.
    qputenv("HOME", m_home.path().toLocal8Bit());
    m_file = std::make_unique<SecurityFile>(*g_device);
    QVERIFY(m_file->IsOpen());
    Application* app = Application::Instance();
    // Creates the security parameters from the password and saves them, so the windows made later
    // meet a store that is set up.
    QCOMPARE(app->GetSecurityParameters().Create(kPassword.utf16(), kPassword.size() * 2), S_OK);
    QCOMPARE(app->GetSecurityParameters().Save(), S_OK);
    const QString storeRoot = app->GetVariable(QString::fromLatin1(vora::vaultora::kDeviceDocumentPath));
    // The store root must exist before a file can be added to it.
    QVERIFY(QDir().mkpath(storeRoot));
    // A 189-byte file in the store.
    const QString source = m_home.path() + QStringLiteral("/budget 2026.txt");
    QFile file(source);
    // Both the open and the full count of 189 bytes must succeed.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(189, 'b')) == 189);
    file.close();
    // Value-initialized, so every field but the name copied below starts at zero.
    vora::vaultora::FileInfoRecord record {};
    // wcscpy copies the name into the record's fixed array, which must be long enough to hold it.
    std::wcscpy(record.name, L"budget 2026.txt");
    std::uint32_t id = 0;
    // The file goes into the store root; the id it returns is not used.
    QVERIFY(SUCCEEDED(vora::vaultora::AddFileToStore(source.toStdWString().c_str(), storeRoot.toStdWString().c_str(),
                                                     &record, &id, nullptr, nullptr, false)));
}

void TestLanguages::cleanupTestCase()
{
    // Releases the security file once every case has run.
    m_file.reset();
}

void TestLanguages::cleanup()
{
    // Runs after each case and each data row, so a row that fails halfway still leaves the next
    // one starting in en_US.
    Application::Instance()->SetLocale(QLocale(QStringLiteral("en_US")));
}

void TestLanguages::windowsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("locale");
    // One row per available locale except en_US, which every row starts from and compares with.
    for (const QLocale& locale : Application::GetAvailableLocales()) {
        if (locale.name() != QLatin1String("en_US"))
            QTest::newRow(qPrintable(locale.name())) << locale.name();
    }
}

void TestLanguages::windowsFollowTheLanguage()
{
    QFETCH(QString, locale);
    Application* app = Application::Instance();
    // The window is built in English first, since the texts read before the switch are the
    // reference each translated text is compared with.
    app->SetLocale(QLocale(QStringLiteral("en_US")));

    MainWindow window(nullptr);
    {
        // The answerer lives only during ShowFirstTime and takes any box the start raises, so the
        // start cannot stop on a question.
        BoxAnswerer answerer;
        window.ShowFirstTime();
    }
    // A fixed size gives the clipping check the same room in every language.
    window.resize(1100, 700);
    LoginDialog login(nullptr);
    login.ShowFirstTime();
    SetupWizard wizard(nullptr);
    wizard.show();
    // The texts and widths are read only once all three windows are exposed, when their layouts
    // have run.
    for (QWidget* w : std::initializer_list<QWidget*> {&window, &login, &wizard})
        QVERIFY(QTest::qWaitForWindowExposed(w));
    // Pending events are handled before the English texts are read.
    QCoreApplication::processEvents();
    const auto mainEnglish = VisibleTexts(&window);
    const auto loginEnglish = VisibleTexts(&login);
    const auto wizardEnglish = VisibleTexts(&wizard);

    app->SetLocale(QLocale(locale));
    // The language change events are posted: a text counts as untranslated once they had time to arrive.
    QStringList faults;
    QElapsedTimer changing;
    changing.start();
    // Polls every 50 ms for at most 5 seconds: the loop ends as soon as nothing reads as English,
    // and when time runs out the last list of faults stands.
    do {
        QTest::qWait(50);
        faults.clear();
        for (const QString& text : StillEnglish(mainEnglish, VisibleTexts(&window)))
            faults.append(QStringLiteral("main window: ") + text);
        for (const QString& text : StillEnglish(loginEnglish, VisibleTexts(&login)))
            faults.append(QStringLiteral("login: ") + text);
        for (const QString& text : StillEnglish(wizardEnglish, VisibleTexts(&wizard)))
            faults.append(QStringLiteral("wizard: ") + text);
    } while (!faults.isEmpty() && changing.elapsed() < 5000);
    // The windows take their new sizes through queued layout requests: give a slow (sanitizer) build time to
    // settle before a text counts as clipped.
    QStringList clipped;
    QElapsedTimer settling;
    settling.start();
    // The same polling for clipping: the widths of all three windows are measured again each time
    // until none is short or 5 seconds have passed.
    do {
        QTest::qWait(50);
        clipped.clear();
        for (QWidget* w : std::initializer_list<QWidget*> {&window, &login, &wizard}) {
            for (const QString& text : Clipped(w))
                clipped.append(QStringLiteral("clipped in ") + w->metaObject()->className() + QStringLiteral(": ")
                               + text);
        }
    } while (!clipped.isEmpty() && settling.elapsed() < 5000);
    // The clipped texts join the untranslated ones, so one failure lists both kinds.
    faults += clipped;
    // Only Japanese and Hungarian rows get screenshots, and they are taken before the verdict, so
    // a failing row leaves its pictures too.
    if (locale.startsWith(QLatin1String("ja")) || locale.startsWith(QLatin1String("hu"))) {
        Screenshot(&window, QStringLiteral("main-window-") + locale);
        Screenshot(&login, QStringLiteral("login-") + locale);
    }
    // Fails with every fault found, one per line.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestLanguages::panelsSpeakTheLanguage_data()
{
    // Every other locale gets a row that switches from en_US while the window is open; the one
    // extra row builds the window in German directly, so the panels are also checked when they are
    // built in the language.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("switched");
    for (const QLocale& locale : Application::GetAvailableLocales()) {
        if (locale.name() != QLatin1String("en_US"))
            QTest::addRow("%s, switched", qPrintable(locale.name())) << locale.name() << true;
    }
    // The settings of the stick chose it before the main window was made.
    QTest::newRow("de, started") << QStringLiteral("de") << false;
}

void TestLanguages::panelsSpeakTheLanguage()
{
    QFETCH(QString, locale);
    QFETCH(bool, switched);
    Application* app = Application::Instance();
    const QLocale language(locale);

    // A folder and a 63-byte file in the home folder, a folder in the store.
    const QString home = m_home.path();
    // The Projects folder and notes.txt give the host panel one folder and one file of known size
    // and time; the home folder is shared, so an earlier row may have made them, and the file is
    // truncated and written again.
    QVERIFY(QDir().mkpath(home + QStringLiteral("/Projects")));
    const QString notes = home + QStringLiteral("/notes.txt");
    {
        QFile file(notes);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 63 bytes, the number that the size column must format in the language.
        QCOMPARE(file.write(QByteArray(63, 'n')), qint64(63));
        QVERIFY(file.flush());
        const QDateTime when(QDate(2026, 12, 16), QTime(10, 30));
        // The data is flushed first so the time set now is the file's last, giving the date column
        // a known value to format.
        QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
    }
    // The store needs a folder whose date the store view can format later in the case.
    QVERIFY(MakeReportsFolder(*app));

    // The library's own catalogue, read on its own: what the toolkit's texts must read in this language.
    QTranslator library;
    // The toolkit's catalogue for the locale is loaded from the resources on its own, so the
    // expected texts do not depend on which translators the application installed.
    QVERIFY(library.load(QStringLiteral("qt_") + locale, QStringLiteral(":/Translations")));
    const auto libraryText = [&](const char* context, const char* source) {
        const QString text = library.translate(context, source);
        // QTranslator gives an empty string for a text it lacks; such a text counts as its own
        // translation, which is what the toolkit would show.
        return text.isEmpty() ? QString::fromLatin1(source) : text;
    };

    // Switched rows build the window in en_US and change the language later; the German start row
    // builds it in German from the outset.
    app->SetLocale(switched ? QLocale(QStringLiteral("en_US")) : language);
    MainWindow window(nullptr);
    {
        BoxAnswerer answerer;
        window.ShowFirstTime();
    }
    window.resize(1100, 700);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Panel* host = window.GetPanelManager()->GetFileSystemPanel();
    Panel* store = window.GetPanelManager()->GetEncryptedFileSystemPanel();
    VirtualFileSystemModel* hostModel = host->GetModel();
    // Waits until the host model lists notes.txt with its 63 bytes, so its columns hold real
    // values before any switch.
    QTRY_VERIFY(hostModel->index(notes, 0).isValid() && hostModel->fileInfo(hostModel->index(notes, 0)).size() == 63);
    if (switched) {
        app->SetLocale(language);
        // 100 ms for the posted language change events to arrive.
        QTest::qWait(100);
    }

    // The display text of another column in the same row as index.
    const auto text = [](const QModelIndex& index, int column) {
        return index.sibling(index.row(), column).data(Qt::DisplayRole).toString();
    };
    const QModelIndex folder = hostModel->index(home + QStringLiteral("/Projects"), 0);
    const QModelIndex file = hostModel->index(notes, 0);
    // The folder's Type column must read the library's word for Folder. Checking that the word
    // differs from English proves the catalogue loaded; without it every comparison below could
    // pass in English.
    const QString folderType = libraryText("QAbstractFileIconProvider", "Folder");
    QVERIFY2(folderType != QLatin1String("Folder"), "the library's catalogue has no word for a folder");
    QTRY_COMPARE(text(folder, 2), folderType);
    // Sizes in the store panel's words, in this language.
    QCOMPARE(
        text(file, 1),
        QCoreApplication::translate("vora::vaultora::EncryptedFileSystemModel", "%1 bytes").arg(language.toString(63)));
    // The size text must change with the language, or the comparison above would prove nothing.
    QVERIFY(text(file, 1) != QLatin1String("63 bytes"));
    // The file's time as the host model knows it, formatted in both languages below.
    const QDateTime modified = hostModel->lastModified(file);
    QCOMPARE(text(file, 3), language.toString(modified, QLocale::ShortFormat));
    // The short date of the language must differ from the American one for the check above to say
    // anything.
    QVERIFY(text(file, 3) != QLocale(QStringLiteral("en_US")).toString(modified, QLocale::ShortFormat));
    const char* const headers[] = {"Name", "Size", "Type", "Date Modified"};
    // The four header sections, Name to Date Modified in column order, must read as the library
    // translates them in its QFileSystemModel context.
    for (int section = 0; section < 4; ++section)
        QCOMPARE(hostModel->headerData(section, Qt::Horizontal).toString(),
                 libraryText("QFileSystemModel", headers[section]));

    // The store's dates are formatted by its views, with the views' locale.
    VirtualFileSystemModel* storeModel = store->GetModel();
    // Stays invalid when the store root has no Reports row, which the check below catches.
    QModelIndex reports;
    // Scans the store root's rows for Reports and keeps its date column, column 3.
    for (int row = 0; row < storeModel->rowCount(QModelIndex()); ++row) {
        if (storeModel->DisplayFileName(storeModel->index(row, 0, QModelIndex())) == QLatin1String("Reports"))
            reports = storeModel->index(row, 3, QModelIndex());
    }
    QVERIFY(reports.isValid());
    QAbstractItemView* storeView = store->GetViewManager()->GetCurrentView();
    // The current store view carries the language as its own locale.
    QCOMPARE(storeView->locale().name(), language.name());
    auto* delegate = qobject_cast<QStyledItemDelegate*>(storeView->itemDelegate());
    QVERIFY(delegate);
    // The view's delegate formats the raw date with the view's locale; the result must be the
    // language's short format of the same time.
    QCOMPARE(delegate->displayText(reports.data(), storeView->locale()),
             language.toString(storeModel->lastModified(reports), QLocale::ShortFormat));

    // Pictures only for German and Japanese rows, named by locale and by whether the language was
    // switched or started.
    if (locale.startsWith(QLatin1String("de")) || locale.startsWith(QLatin1String("ja")))
        Screenshot(&window,
                   QStringLiteral("panels-%1-%2")
                       .arg(locale, switched ? QStringLiteral("switched") : QStringLiteral("started")));
}

void TestLanguages::columnsShowTheirTextsWhole_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("switched");
    // Every locale, en_US included, gets a row that builds the window in it; every locale but
    // en_US also gets a row that switches to it after the window is built.
    for (const QLocale& locale : Application::GetAvailableLocales()) {
        QTest::addRow("%s, started", qPrintable(locale.name())) << locale.name() << false;
        if (locale.name() != QLatin1String("en_US"))
            QTest::addRow("%s, switched", qPrintable(locale.name())) << locale.name() << true;
    }
}

// The main window in the size it has without settings: both panels show every column whole, with the texts of a
// folder and of files of a few kinds and sizes. Switched to the language later, the window keeps its width: the
// columns still show their texts whole, and may scroll sideways.
void TestLanguages::columnsShowTheirTextsWhole()
{
    QFETCH(QString, locale);
    QFETCH(bool, switched);
    Application* app = Application::Instance();

    const QString home = m_home.path();
    QVERIFY(QDir().mkpath(home + QStringLiteral("/Projects")));
    // Writes size bytes of 'x'; true only when the file opened and every byte went in. WriteOnly
    // truncates, so rows after another get the same sizes.
    const auto write = [](const QString& path, qint64 size) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(QByteArray(size, 'x')) == size;
    };
    QVERIFY(write(home + QStringLiteral("/notes.txt"), 189));
    // 2 × 1024 × 1024 + 5000 = 2,102,152 bytes, far beyond the 189 of notes.txt, so the size
    // column holds figures of very different lengths.
    QVERIFY(write(home + QStringLiteral("/report.pdf"), 2 * 1024 * 1024 + 5000));
    QVERIFY(MakeReportsFolder(*app));
    // Switched rows start in en_US and change after the window shows; the others build the window
    // in the locale.
    app->SetLocale(switched ? QLocale(QStringLiteral("en_US")) : QLocale(locale));
    MainWindow window(nullptr);
    {
        BoxAnswerer answerer;
        window.ShowFirstTime();
    }
    // No resize here: the window keeps the size it takes without settings.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Panel* host = window.GetPanelManager()->GetFileSystemPanel();
    Panel* store = window.GetPanelManager()->GetEncryptedFileSystemPanel();
    VirtualFileSystemModel* hostModel = host->GetModel();
    const QModelIndex notes = hostModel->index(home + QStringLiteral("/notes.txt"), 0);
    // Waits until notes.txt shows its 189 bytes in the host model before any switch.
    QTRY_VERIFY(notes.isValid() && hostModel->fileInfo(notes).size() == 189);
    if (switched)
        app->SetLocale(QLocale(locale));

    // Collects the faults of both panels' current views. A view that is not a QTreeView is a fault
    // of its own, since only the detailed view has columns to measure. Switched rows allow columns
    // to scroll sideways; started rows want every column whole.
    const auto cut = [&] {
        QStringList faults;
        for (Panel* panel : {host, store}) {
            auto* view = qobject_cast<QTreeView*>(panel->GetViewManager()->GetCurrentView());
            if (!view)
                faults.append(QStringLiteral("no detailed view"));
            else
                faults += ColumnsCut(panel == host ? QStringLiteral("host") : QStringLiteral("store"), view,
                                     switched ? Names::MayScroll : Names::Whole);
        }
        return faults;
    };
    // The host model's details and the language's texts come late: the columns have a while to follow them.
    QStringList faults = cut();
    QElapsedTimer settling;
    settling.start();
    // Polls every 50 ms for up to 5 seconds while faults remain.
    while (!faults.isEmpty() && settling.elapsed() < 5000) {
        QTest::qWait(50);
        faults = cut();
    }
    // Pictures for German and Japanese rows, taken before the verdict so a failing row leaves them
    // as well.
    if (locale.startsWith(QLatin1String("de")) || locale.startsWith(QLatin1String("ja")))
        Screenshot(&window,
                   QStringLiteral("columns-%1-%2")
                       .arg(locale, switched ? QStringLiteral("switched") : QStringLiteral("started")));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestLanguages::windowKeepsItsWidth_data()
{
    QTest::addColumn<QString>("change"); // "rename", or the language switched to
    // The first row renames a file; the others switch from en_US to each other locale.
    QTest::newRow("rename") << "rename";
    for (const QLocale& locale : Application::GetAvailableLocales()) {
        if (locale.name() != QLatin1String("en_US"))
            QTest::addRow("switch to %s", qPrintable(locale.name())) << locale.name();
    }
}

// The window takes the width its columns ask for when it first shows, in the language it starts in; a rename or a
// language switch later leaves it as wide as it is.
void TestLanguages::windowKeepsItsWidth()
{
    QFETCH(QString, change);
    Application* app = Application::Instance();
    const QString home = m_home.path();
    QVERIFY(QDir().mkpath(home + QStringLiteral("/Projects")));
    // Files an earlier row left behind are removed first, so each row starts with the same two
    // files and the name renamed.txt is free for the rename.
    for (const char* name : {"notes.txt", "report.pdf", "renamed.txt"})
        QFile::remove(home + QLatin1Char('/') + QLatin1String(name));
    const auto write = [](const QString& path, qint64 size) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(QByteArray(size, 'x')) == size;
    };
    QVERIFY(write(home + QStringLiteral("/notes.txt"), 189));
    QVERIFY(write(home + QStringLiteral("/report.pdf"), 2 * 1024 * 1024 + 5000));
    QVERIFY(MakeReportsFolder(*app));
    // Every row starts in en_US.
    app->SetLocale(QLocale(QStringLiteral("en_US")));
    // With the splash screen of a real start, which lets events run while the window comes up.
    QPixmap splashImage(200, 100);
    splashImage.fill(Qt::darkBlue);
    QSplashScreen splash(splashImage);
    MainWindow window(&splash);
    {
        BoxAnswerer answerer;
        window.ShowFirstTime();
    }
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    VirtualFileSystemModel* hostModel = window.GetPanelManager()->GetFileSystemPanel()->GetModel();
    // Waits until report.pdf is listed with a size above zero.
    QTRY_VERIFY(hostModel->index(home + QStringLiteral("/report.pdf"), 0).isValid()
                && hostModel->fileInfo(hostModel->index(home + QStringLiteral("/report.pdf"), 0)).size() > 0);
    // The width the start gave, once the home folder's details are in.
    QTest::qWait(300);
    const int width = window.width();

    if (change == QLatin1String("rename")) {
        // The host model is a QFileSystemModel underneath, whose directoryLoaded signal tells when
        // the folder was read again.
        auto* host = qobject_cast<QFileSystemModel*>(hostModel);
        QVERIFY(host);
        QSignalSpy loaded(host, &QFileSystemModel::directoryLoaded);
        // The rename goes through the model with the edit role, as an edit in a view would.
        QVERIFY(hostModel->setData(hostModel->index(home + QStringLiteral("/notes.txt"), 0),
                                   QStringLiteral("renamed.txt"), Qt::EditRole));
        QTRY_VERIFY(hostModel->index(home + QStringLiteral("/renamed.txt"), 0).isValid());
        // Waits for at least one directoryLoaded since the spy was made, after which the folder's
        // new listing is in the model.
        QTRY_VERIFY(!loaded.isEmpty());
    } else {
        // The row's value is the locale switched to.
        app->SetLocale(QLocale(change));
    }
    // 300 ms for any resize the change would bring, before the width is compared with the one the
    // start gave.
    QTest::qWait(300);
    QCOMPARE(window.width(), width);
}

void TestLanguages::progressLineSpeaksTheLanguage_data()
{
    // The same rows as windowsFollowTheLanguage: each locale but en_US.
    windowsFollowTheLanguage_data();
}

// The byte line of a copy's progress dialog, in the language of the program.
void TestLanguages::progressLineSpeaksTheLanguage()
{
    QFETCH(QString, locale);
    Application* app = Application::Instance();
    // The language is set before the window is made, so the copy's progress dialog is built in it.
    app->SetLocale(QLocale(locale));
    MainWindow window(nullptr);
    {
        BoxAnswerer answerer;
        window.ShowFirstTime();
    }
    // The file name carries the locale, so each row copies a file of its own in the shared home
    // folder.
    const QString source = m_home.path() + QStringLiteral("/progress-") + locale + QStringLiteral(".bin");
    {
        QFile file(source);
        // 20000 bytes: 20000 / 1024 = 19.53125, shown as 19.53 KB with two decimals, the figure in
        // both the English and the expected line.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(20000, 'p')) == 20000);
    }
    const QString storeRoot = app->GetVariable(QString::fromLatin1(vora::vaultora::kDeviceDocumentPath));
    // Made before the copy, so the recorder sees the progress dialog's title change; the answerer
    // made next catches any box of the copy.
    ProgressRecorder progress;
    BoxAnswerer answerer;
    // confirmed is true, so the copy asks no question.
    QVERIFY(window.CopyToDevice({QUrl::fromLocalFile(source)}, storeRoot, QStringLiteral("Encrypted"), true));
    // A box during the copy fails the row.
    QVERIFY(answerer.seen.isEmpty());

    const QString english = QStringLiteral("19.53 / 19.53 KB    (20000 bytes)");
    // The expected line is built from the application's own translations in the MainPrj context,
    // of the line's format and of the unit, with the numbers as the dialog writes them.
    const QString expected = QCoreApplication::translate("MainPrj", "%1 / %2 %3    (%4 bytes)")
                                 .arg(QStringLiteral("19.53"), QStringLiteral("19.53"),
                                      QCoreApplication::translate("MainPrj", "KB"), QStringLiteral("20000"));
    // Exactly one end text, as one file was copied.
    QCOMPARE(progress.EndTexts(), QStringList {expected});
    // A line equal to the English one means the language never reached the dialog.
    QVERIFY2(expected != english, qPrintable(expected));
}

VORA_DIALOG_TEST_MAIN(TestLanguages)
#include "TestLanguages.moc"

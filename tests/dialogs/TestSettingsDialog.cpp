/*
 * Tests SettingsDialog and its SettingsConfirmationWidget page against the delete, copy and move
 * confirmation flags. The flags are held by a FlagWindow set as the application's activation
 * window, and by the ini settings file. init points the settings path variable at the folder read
 * in initTestCase and deletes that folder, so every test starts with no settings file; cleanup
 * unsets the window and resets the variable. Tests flip the page's check boxes and press OK or
 * Cancel, then compare the window's flags through FlagsOf with what Stored reads back from the
 * file. The failure rows break the save in four ways and check the single error box that
 * BoxResponder records, while BoxPictures saves an image of each box.
 */
#include "DialogTestMain.h"
#include "DialogTestSupport.h"

#include "app/Application.h"
#include "app/ConfirmationSettings.h"
#include "dialogs/SettingsConfirmationWidget.h"
#include "dialogs/SettingsDialog.h"
#include "support/RecordingSteps.h"
#include "support/SkipNoTmpfs.h"
#include "support/TempStore.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <unistd.h>

using vora::vaultora::Application;
using vora::vaultora::ConfirmationSettings;
using vora::vaultora::SettingsConfirmationWidget;
using vora::vaultora::SettingsDialog;

namespace {

// Application variable that holds the settings folder. Tests change it to move the settings file
// and set it back afterwards.
const char* const kSettingsPathVariable = "VORA_EVAR_DEVICE_APP_SETTINGS_PATH";

// The main window as far as the settings page sees it: a window that holds the confirmation flags.
class FlagWindow
    : public QWidget
    , public ConfirmationSettings
{
};

using Flags = std::array<bool, 3>; // delete, copy, move

// Packs the three getters in Flags order (delete, copy, move), so whole arrays can be compared in
// one QCOMPARE.
Flags FlagsOf(const ConfirmationSettings& settings)
{
    return {settings.GetConfirmDelete(), settings.GetConfirmCopy(), settings.GetConfirmMove()};
}

// Uses the same index order as FlagsOf.
void SetFlags(ConfirmationSettings& settings, const Flags& flags)
{
    settings.SetConfirmDelete(flags[0]);
    settings.SetConfirmCopy(flags[1]);
    settings.SetConfirmMove(flags[2]);
}

// Saves a picture of every message box as it shows, for a person to look at, under build/tests/screens.
class BoxPictures : public QObject
{
public:
    // Filters events for the whole application from construction to destruction, so every message
    // box shown while the object lives is captured.
    explicit BoxPictures(QString name)
        : m_name(std::move(name))
    {
        qApp->installEventFilter(this);
    }
    ~BoxPictures() override { qApp->removeEventFilter(this); }

protected:
    // Looks at every object's events, and queues one grab for each QMessageBox Show event.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(object);
        if (box && event->type() == QEvent::Show) {
            // Once the box has sized itself; posted before anyone can answer it.
            QMetaObject::invokeMethod(
                box,
                [box, name = m_name] {
                    // VORA_BINARY_DIR is joined to the literal at compile time. The file name
                    // carries the row's fault name, so each row writes its own picture and a rerun
                    // overwrites it.
                    const QString folder = QStringLiteral(VORA_BINARY_DIR "/tests/screens");
                    QDir().mkpath(folder);
                    const QString path
                        = folder + QStringLiteral("/TestSettingsDialog-") + name + QStringLiteral(".png");
                    qInfo("screenshot: %s", qPrintable(path));
                    box->grab().save(path);
                },
                Qt::QueuedConnection);
        }
        // Returning false lets every event through, so the box still shows and can be answered.
        return false;
    }

private:
    // Fault name that goes into the picture's file name.
    QString m_name;
};

} // namespace

// Registers the Flags array with Qt's meta-type system so it can serve as a QTest data column and
// be read with QFETCH.
Q_DECLARE_METATYPE(Flags)

class TestSettingsDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void opensWithConfirmationPage_data();
    void opensWithConfirmationPage();
    void okStoresFlags_data();
    void okStoresFlags();
    void cancelKeepsFlags();
    void failedSaveSaysWhyAndCancelKeepsFlags_data();
    void failedSaveSaysWhyAndCancelKeepsFlags();
    void pageReportsEditsOnly();
    void withoutMainWindowTheFileIsUsed();
    void restore_data();
    void restore();

private:
    // Returns the delete, copy and move boxes in Flags order. It works on the full dialog and on a
    // lone page, since both find children by name.
    static std::array<QCheckBox*, 3> Boxes(QWidget& dialog);
    static QDialogButtonBox* ButtonBox(SettingsDialog& dialog);
    // Reads one key straight from the settings file through a fresh QSettings, so it shows what
    // reached the file, not the flags in memory.
    static QVariant Stored(const char* key);

    // Set as the activation window in init; the dialog reads the flags from it and writes them
    // back to it.
    std::unique_ptr<FlagWindow> m_window;
    // Settings folder as configured before the first test. The variable is restored to it after
    // any test that moves it.
    QString m_settingsFolder;
};

void TestSettingsDialog::initTestCase()
{
    // Stops the suite at once if the variable is unset, because init deletes this folder
    // recursively before every test.
    m_settingsFolder = Application::Instance()->GetVariable(QString::fromLatin1(kSettingsPathVariable));
    QVERIFY(!m_settingsFolder.isEmpty());
}

void TestSettingsDialog::init()
{
    Application* app = Application::Instance();
    app->SetVariable(QString::fromLatin1(kSettingsPathVariable), m_settingsFolder);
    // Deleting the folder means each test starts with no settings file, which cancelKeepsFlags
    // relies on.
    QDir(m_settingsFolder).removeRecursively();
    m_window = std::make_unique<FlagWindow>();
    // A new ConfirmationSettings starts with all flags on, which is the state that
    // cancelKeepsFlags and the failure rows expect afterwards.
    app->setActivationWindow(m_window.get(), false);
}

void TestSettingsDialog::cleanup()
{
    // The window is unset before it is destroyed, so the application holds no pointer to a deleted
    // widget.
    Application::Instance()->setActivationWindow(nullptr, false);
    m_window.reset();
    // Resets the variable even when a test moved it and then failed before its own reset.
    Application::Instance()->SetVariable(QString::fromLatin1(kSettingsPathVariable), m_settingsFolder);
}

std::array<QCheckBox*, 3> TestSettingsDialog::Boxes(QWidget& dialog)
{
    return {dialog.findChild<QCheckBox*>(QStringLiteral("m_pConfirmDeleteCheckBox")),
            dialog.findChild<QCheckBox*>(QStringLiteral("m_pConfirmCopyCheckBox")),
            dialog.findChild<QCheckBox*>(QStringLiteral("m_pConfirmMoveCheckBox"))};
}

QDialogButtonBox* TestSettingsDialog::ButtonBox(SettingsDialog& dialog)
{
    return dialog.findChild<QDialogButtonBox*>(QStringLiteral("m_pButtonBox"));
}

QVariant TestSettingsDialog::Stored(const char* key)
{
    QSettings settings(Application::GetSettingsFileName(), QSettings::IniFormat);
    return settings.value(QString::fromLatin1(key));
}

void TestSettingsDialog::opensWithConfirmationPage_data()
{
    QTest::addColumn<Flags>("flags");
    QTest::newRow("all on") << Flags {true, true, true};
    QTest::newRow("delete off") << Flags {false, true, true};
    QTest::newRow("copy and move off") << Flags {true, false, false};
}

void TestSettingsDialog::opensWithConfirmationPage()
{
    QFETCH(Flags, flags);
    SetFlags(*m_window, flags);

    SettingsDialog dialog(nullptr);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Settings"));
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("m_pListWidget"));
    QVERIFY(list);
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Confirmation"));
    // Selectable and enabled only, so the item is neither editable nor checkable.
    QCOMPARE(list->item(0)->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QVERIFY(!list->item(0)->icon().isNull());
    auto* stack = dialog.findChild<QStackedWidget*>(QStringLiteral("m_pStackedWidget"));
    QVERIFY(qobject_cast<SettingsConfirmationWidget*>(stack->currentWidget()));

    QDialogButtonBox* buttons = ButtonBox(dialog);
    QVERIFY(buttons->button(QDialogButtonBox::Ok)->isVisible());
    QVERIFY(buttons->button(QDialogButtonBox::Ok)->isEnabled());
    QVERIFY(buttons->button(QDialogButtonBox::Cancel)->isVisible());
    // Apply exists in the button box but is hidden.
    QVERIFY(!buttons->button(QDialogButtonBox::Apply)->isVisible());

    const auto boxes = Boxes(dialog);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(boxes[i]->isChecked(), flags[i]);
    // The ampersand marks the keyboard mnemonic letter.
    QCOMPARE(boxes[0]->text(), QStringLiteral("&Delete"));
    QCOMPARE(boxes[1]->text(), QStringLiteral("&Copy"));
    QCOMPARE(boxes[2]->text(), QStringLiteral("&Move"));
}

void TestSettingsDialog::okStoresFlags_data()
{
    QTest::addColumn<Flags>("before");
    QTest::addColumn<Flags>("clicked");
    QTest::addColumn<Flags>("after");
    // What stands at "Settings.ini.lock" when OK is clicked: left there or planted, it must not hold the save.
    QTest::addColumn<QString>("lock");
    // clicked marks which boxes get one click, and each click flips its box, so after equals
    // before with those flags toggled. For example, {true,true,true} with delete clicked gives
    // {false,true,true}.
    QTest::newRow("uncheck delete") << Flags {true, true, true} << Flags {true, false, false}
                                    << Flags {false, true, true} << QString();
    QTest::newRow("check copy and move") << Flags {true, false, false} << Flags {false, true, true}
                                         << Flags {true, true, true} << QString();
    // With no box clicked, the flags stay as they were, yet OK still writes all three keys to the
    // file.
    QTest::newRow("nothing changed") << Flags {false, true, false} << Flags {false, false, false}
                                     << Flags {false, true, false} << QString();
    QTest::newRow("a folder at the lock") << Flags {true, true, true} << Flags {true, false, false}
                                          << Flags {false, true, true} << QStringLiteral("folder");
    QTest::newRow("a link to nowhere at the lock") << Flags {true, true, true} << Flags {true, false, false}
                                                   << Flags {false, true, true} << QStringLiteral("link");
}

void TestSettingsDialog::okStoresFlags()
{
    QFETCH(Flags, before);
    QFETCH(Flags, clicked);
    QFETCH(Flags, after);
    QFETCH(QString, lock);
    SetFlags(*m_window, before);
    // The lock path sits next to the settings file. Its folder is made first so that a folder or a
    // link can be planted there.
    const QString lockPath = g_device->SettingsFile() + QStringLiteral(".lock");
    QVERIFY(QDir().mkpath(QFileInfo(lockPath).path()));
    if (lock == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(lockPath + QStringLiteral("/inside")));
    else if (lock == QLatin1String("link"))
        QVERIFY(QFile::link(lockPath + QStringLiteral(".nowhere"), lockPath));

    SettingsDialog dialog(nullptr);
    dialog.show();
    const auto boxes = Boxes(dialog);
    for (int i = 0; i < 3; ++i) {
        if (clicked[i])
            boxes[i]->click();
    }
    // Clicking boxes alone leaves the window's flags unchanged; only OK copies the choices over.
    QCOMPARE(FlagsOf(*m_window), before);
    ButtonBox(dialog)->button(QDialogButtonBox::Ok)->click();

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(FlagsOf(*m_window), after);
    QVERIFY(QFile::exists(g_device->SettingsFile()));
    // QSettings reads ini values back as strings, so the flags are compared with "true" and
    // "false".
    QCOMPARE(Stored("MainWindow/ConfirmDelete"), QVariant(after[0] ? "true" : "false"));
    QCOMPARE(Stored("MainWindow/ConfirmCopy"), QVariant(after[1] ? "true" : "false"));
    QCOMPARE(Stored("MainWindow/ConfirmMove"), QVariant(after[2] ? "true" : "false"));
    // After the save, nothing stands at the lock path, not even a dangling link. That is why the
    // symlink check is added: QFileInfo::exists follows links and would miss one.
    QVERIFY(!QFileInfo::exists(lockPath) && !QFileInfo(lockPath).isSymLink());
}

void TestSettingsDialog::cancelKeepsFlags()
{
    SettingsDialog dialog(nullptr);
    dialog.show();
    // Every box flips from its starting state, which is all on.
    for (QCheckBox* box : Boxes(dialog))
        box->click();
    ButtonBox(dialog)->button(QDialogButtonBox::Cancel)->click();

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(FlagsOf(*m_window), (Flags {true, true, true}));
    // Cancel writes nothing. Since init deleted the folder, no settings file exists.
    QVERIFY(!QFile::exists(g_device->SettingsFile()));
}

void TestSettingsDialog::failedSaveSaysWhyAndCancelKeepsFlags_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("reason");
    // The file cannot even be opened.
    QTest::newRow("a folder where the file should be") << "file-is-a-folder" << EISDIR;
    // The file reads as empty but cannot be written.
    QTest::newRow("a file where the folder should be") << "folder-is-a-file" << ENOTDIR;
    QTest::newRow("the device is full") << "device-full" << ENOSPC;
    // The file was renamed into place, but its folder did not reach the device.
    QTest::newRow("the folder is not on the device") << "folder-not-synced" << EIO;
}

void TestSettingsDialog::failedSaveSaysWhyAndCancelKeepsFlags()
{
    QFETCH(QString, fault);
    QFETCH(int, reason);
    std::unique_ptr<vora::test::TmpfsMount> device;
    QStringList leftInFolder;
    if (fault == QLatin1String("file-is-a-folder")) {
        // Puts a folder at the settings file's path. It is still there afterwards, which is why
        // Settings.ini is the expected listing.
        QVERIFY(QDir().mkpath(g_device->SettingsFile()));
        leftInFolder = QStringList {QStringLiteral("Settings.ini")};
    } else if (fault == QLatin1String("folder-is-a-file")) {
        QVERIFY(QDir().mkpath(m_settingsFolder));
        const QString blocker = m_settingsFolder + QStringLiteral("/not-a-folder");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Points the variable at a plain file, so the settings folder path names a file. At the
        // end, listing that file as a folder gives no entries, so leftInFolder stays empty.
        Application::Instance()->SetVariable(QString::fromLatin1(kSettingsPathVariable), blocker);
    } else if (fault == QLatin1String("folder-not-synced")) {
        QVERIFY(QDir().mkpath(m_settingsFolder));
        leftInFolder = QStringList {QStringLiteral("Settings.ini")};
    } else {
        // Mounting the small device needs root; without it the row is skipped.
        if (::geteuid() != 0)
            VORA_SKIP_NO_TMPFS("the full device");
        // A 64 KiB device fills quickly with 4096-byte writes.
        device = std::make_unique<vora::test::TmpfsMount>(64 * 1024);
        if (!device->Mounted())
            VORA_SKIP_NO_TMPFS(device->Error());
        const QString folder = device->Path() + QStringLiteral("/settings");
        QVERIFY(QDir().mkpath(folder));
        QFile filler(folder + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        // Keeps writing until a write or a flush falls short, which leaves the device full. The
        // filler stays, and it is the only entry expected at the end.
        while (filler.write(QByteArray(4096, 'f')) == 4096 && filler.flush()) { }
        filler.close();
        Application::Instance()->SetVariable(QString::fromLatin1(kSettingsPathVariable), folder);
        leftInFolder = QStringList {QStringLiteral("filler")};
    }
    // Uses native separators, the form in which the error box must name the file.
    const QString settingsFile = QDir::toNativeSeparators(Application::GetSettingsFileName());

    BoxPictures pictures(fault);
    BoxResponder responder;
    SettingsDialog dialog(nullptr);
    dialog.show();
    // Two boxes are clicked so the page has edits to save. The window must still hold all flags on
    // afterwards.
    Boxes(dialog)[0]->click();
    Boxes(dialog)[1]->click();
    std::optional<vora::test::RecordingSteps> steps;
    // For this row only, the step named "sync folder" is set to fail during the OK click, and
    // steps is reset right after the click.
    if (fault == QLatin1String("folder-not-synced")) {
        steps.emplace();
        steps->failing = QStringLiteral("sync folder");
    }
    ButtonBox(dialog)->button(QDialogButtonBox::Ok)->click();
    steps.reset();

    // The dialog stays open, says which file and why, and the window keeps its choices.
    QVERIFY(dialog.isVisible());
    QCOMPARE(responder.boxes.size(), 1);
    QCOMPARE(responder.boxes[0].title, QStringLiteral("Error"));
    QCOMPARE(responder.boxes[0].icon, QMessageBox::Critical);
    // QVERIFY2 prints the box text when the check fails.
    QVERIFY2(responder.boxes[0].text.contains(settingsFile), qPrintable(responder.boxes[0].text));
    // The expected reason is std::strerror's message for the row's errno, decoded from the local
    // encoding.
    QVERIFY2(responder.boxes[0].text.contains(QString::fromLocal8Bit(std::strerror(reason))),
             qPrintable(responder.boxes[0].text));
    QCOMPARE(FlagsOf(*m_window), (Flags {true, true, true}));
    QVERIFY(ButtonBox(dialog)->button(QDialogButtonBox::Ok)->isEnabled());

    ButtonBox(dialog)->button(QDialogButtonBox::Cancel)->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(FlagsOf(*m_window), (Flags {true, true, true}));
    // Cancel shows no second box.
    QCOMPARE(responder.boxes.size(), 1);
    // Finding the reason left nothing behind.
    const QString folder = QFileInfo(Application::GetSettingsFileName()).path();
    // Only what the row itself planted remains, with no extra entries left by the failed save.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), leftInFolder);
    // Restores the variable for the rows that moved it.
    Application::Instance()->SetVariable(QString::fromLatin1(kSettingsPathVariable), m_settingsFolder);
}

void TestSettingsDialog::pageReportsEditsOnly()
{
    SetFlags(*m_window, {false, true, false});
    SettingsConfirmationWidget page(nullptr);
    // Counts PageEdited to show that Load sets the boxes without signalling, while the two later
    // changes signal once each.
    QSignalSpy edited(&page, &SettingsConfirmationWidget::PageEdited);
    page.Load();
    QCOMPARE(edited.count(), 0);
    const auto boxes = Boxes(page);
    boxes[0]->setChecked(true);
    boxes[2]->setChecked(true);
    // Delete and move both start off, so each setChecked(true) is a real change and emits once.
    QCOMPARE(edited.count(), 2);
    QVERIFY(page.IsValid());
}

void TestSettingsDialog::withoutMainWindowTheFileIsUsed()
{
    // With no activation window, the page reads the file. Keys that are missing come out checked.
    Application::Instance()->setActivationWindow(nullptr, false);
    {
        // Scoped so that the QSettings is destroyed, and its value written, before the page reads
        // the file.
        QVERIFY(QDir().mkpath(m_settingsFolder));
        QSettings settings(Application::GetSettingsFileName(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("MainWindow/ConfirmMove"), false);
    }
    SettingsConfirmationWidget page(nullptr);
    const auto boxes = Boxes(page);
    QVERIFY(boxes[0]->isChecked());
    QVERIFY(boxes[1]->isChecked());
    QVERIFY(!boxes[2]->isChecked());

    boxes[0]->setChecked(false);
    // Save writes all three keys, including the two that were not edited, as the next checks show.
    QVERIFY(page.Save());
    QCOMPARE(Stored("MainWindow/ConfirmDelete"), QVariant("false"));
    QCOMPARE(Stored("MainWindow/ConfirmCopy"), QVariant("true"));
    QCOMPARE(Stored("MainWindow/ConfirmMove"), QVariant("false"));
}

void TestSettingsDialog::restore_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Flags>("flags");
    // Start: delete off, copy on, move off.
    QTest::newRow("no keys keep the flags")
        << QByteArray("[Application]\nLocaleName=de_DE\n") << Flags {false, true, false};
    // All three keys present set all three flags, whatever they were before.
    QTest::newRow("all keys") << QByteArray("[MainWindow]\nConfirmDelete=true\nConfirmCopy=false\nConfirmMove=true\n")
                              << Flags {true, false, true};
    // Only ConfirmCopy is present, so copy turns off while delete and move keep their start value,
    // off.
    QTest::newRow("one key") << QByteArray("[MainWindow]\nConfirmCopy=false\n") << Flags {false, false, false};
}

void TestSettingsDialog::restore()
{
    QFETCH(QByteArray, content);
    QFETCH(Flags, flags);

    QVERIFY(QDir().mkpath(m_settingsFolder));
    QFile file(Application::GetSettingsFileName());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The content is written raw, so each row controls exactly which keys exist.
    file.write(content);
    file.close();

    ConfirmationSettings settings;
    // A fresh ConfirmationSettings starts with all flags on. The start state is then set to delete
    // off, copy on, move off, so any restored key shows up as a change.
    QCOMPARE(FlagsOf(settings), (Flags {true, true, true}));
    SetFlags(settings, {false, true, false});
    QSettings ini(Application::GetSettingsFileName(), QSettings::IniFormat);
    // Returns true in every row, including the one with no MainWindow keys.
    QVERIFY(settings.RestoreConfirmationSettings(ini));
    QCOMPARE(FlagsOf(settings), flags);
}

// Expands to the test program's main; the .moc include supplies the meta-object code for the class
// defined here.
VORA_DIALOG_TEST_MAIN(TestSettingsDialog)
#include "TestSettingsDialog.moc"

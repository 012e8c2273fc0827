/*
 * Drives a QtCopyDialog attached to a QtFileCopier through real copies in a fresh temporary
 * folder, then checks the window's visibility, labels, progress bar and buttons, the copier's
 * result for each request id, and the files on disk. Questions the copier raises show up as
 * QMessageBox windows. BoxWatcher finds them by polling and lets each test answer by clicking a
 * named button, pressing a key, or cancelling the window itself. CopierRecorder's WaitDone blocks
 * each test until the run has ended, so every check reads the final state.
 */
#include "filecopier/QtCopyDialog.h"

#include "filecopier/CopierRecorder.h"
#include "filecopier/FileTree.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using vora::vaultora::QtCopyDialog;
using vora::vaultora::QtFileCopier;
using Result = QtFileCopier::Result;

namespace {

// Watches for the copy window's question boxes on the GUI thread and hands each to onBox once.
class BoxWatcher : public QObject
{
public:
    // The timer is a member, so polling stops when the watcher is destroyed at the end of the
    // test; every 10 ms it picks up each visible box it has not yet marked.
    explicit BoxWatcher(std::function<void(QMessageBox*)> onBox)
        : m_onBox(std::move(onBox))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // A message box parented to the dialog is still a window, so it appears among the
            // top-level widgets.
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                // Boxes live on the stack: a later one may have an earlier one's address.
                if (!box || !box->isVisible() || box->property("watched").toBool())
                    continue;
                // The box is marked before onBox runs, so a tick that fires during event
                // processing inside onBox does not hand the same box over a second time.
                box->setProperty("watched", true);
                // The object name is recorded as well as the text, so tests can tell an
                // overwriteQuestion from an errorQuestion as well as the path it names.
                texts << box->objectName() + ": " + box->text();
                parents << box->parentWidget();
                m_onBox(box);
            }
        });
        m_timer.start(10);
    }
    // Filled in the order the boxes were seen, one entry per box in each list, so first() is the
    // first question asked.
    QStringList texts;
    QList<QWidget*> parents;

private:
    std::function<void(QMessageBox*)> m_onBox;
    QTimer m_timer;
};

// Looks the button up by object name anywhere under the box. On a missing name, QVERIFY2 records a
// failure showing that name and returns from Click without clicking.
void Click(QMessageBox* box, const QString& buttonName)
{
    auto* button = box->findChild<QPushButton*>(buttonName);
    QVERIFY2(button, qPrintable(buttonName));
    button->click();
}

} // namespace

class TestQtCopyDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void showsTheFileAndClosesWhenDone_data();
    void showsTheFileAndClosesWhenDone();
    void answersOverwriteQuestionWithItsButtons_data();
    void answersOverwriteQuestionWithItsButtons();
    void answersErrorQuestionWithItsButtons_data();
    void answersErrorQuestionWithItsButtons();
    void enterAnswersTheFirstChoiceAndEscapeCancels_data();
    void enterAnswersTheFirstChoiceAndEscapeCancels();
    void cancellingTheWindowCancelsTheRun_data();
    void cancellingTheWindowCancelsTheRun();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_source;
    QString m_target;
};

// Runs before every test function and every data row. The new QTemporaryDir replaces the previous
// one, whose destructor removes its folder, so no row sees another row's files.
void TestQtCopyDialog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_source = m_dir->path() + "/source";
    m_target = m_dir->path() + "/target";
    QVERIFY(QDir().mkpath(m_source) && QDir().mkpath(m_target));
}

void TestQtCopyDialog::showsTheFileAndClosesWhenDone_data()
{
    QTest::addColumn<int>("minimumDuration");
    QTest::addColumn<bool>("autoClose");
    QTest::addColumn<bool>("shown");
    QTest::newRow("at once, closing itself") << 0 << true << true;
    QTest::newRow("at once, staying") << 0 << false << true;
    // 60000 ms is far longer than this copy takes, so the window is expected never to appear and
    // the label and bar checks are skipped.
    QTest::newRow("a run shorter than the minimum duration") << 60000 << true << false;
}

void TestQtCopyDialog::showsTheFileAndClosesWhenDone()
{
    QFETCH(int, minimumDuration);
    QFETCH(bool, autoClose);
    QFETCH(bool, shown);
    // 20 * 1024 * 1024 = 20971520 bytes. The same size is compared again after the copy to show
    // the whole file arrived.
    QVERIFY(filetree::Write(m_source + "/big.bin", filetree::Pattern(20 * 1024 * 1024)));

    QtFileCopier copier;
    copier.setAutoReset(true);
    QtCopyDialog dialog(&copier);
    dialog.setAutoClose(autoClose);
    dialog.setMinimumDuration(minimumDuration);
    // Connected after the window: runs when the window has taken the report.
    CopierRecorder recorder(copier);
    bool visibleAtStart = false;
    // Records visibility at the moment the run starts. With minimumDuration 0 the window is
    // expected to be up already.
    connect(&copier, &QtFileCopier::started, this, [&] { visibleAtStart = dialog.isVisible(); });
    copier.copy(m_source + "/big.bin", m_target, 0);
    QVERIFY(recorder.WaitDone());

    QCOMPARE(visibleAtStart, shown);
    // The window stays up afterwards only when it was shown and auto close is off; the other two
    // rows expect it hidden.
    QCOMPARE(dialog.isVisible(), shown && !autoClose);
    QCOMPARE(filetree::Read(m_target + "/big.bin").size(), 20 * 1024 * 1024);
    if (!shown)
        return;
    // The source tooltip must equal the native-separator path exactly. The target tooltip only has
    // to contain the path, so it may hold more.
    QCOMPARE(dialog.findChild<QLabel*>("sourceLabel")->toolTip(), QDir::toNativeSeparators(m_source + "/big.bin"));
    QVERIFY(dialog.findChild<QLabel*>("targetLabel")->toolTip().contains(m_target + "/big.bin"));
    auto* bar = dialog.findChild<QProgressBar*>("fileProgress");
    // After a finished run the file bar is expected to be full.
    QCOMPARE(bar->value(), bar->maximum());
    if (!autoClose) {
        auto* button = dialog.findChild<QPushButton*>("cancelButton");
        // Once a run is over without auto close, the cancel button reads "Close", and clicking it
        // hides the window.
        QCOMPARE(button->text(), QStringLiteral("Close"));
        button->click();
        QVERIFY(!dialog.isVisible());
    }
}

void TestQtCopyDialog::answersOverwriteQuestionWithItsButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("targets"); // f1 f2 afterwards
    QTest::addColumn<int>("boxes");
    QTest::addColumn<Result>("result");
    // Two target files exist. A single answer is asked once per file (2 boxes), while an "all"
    // answer or cancel ends the asking after the first box. A skip anywhere gives the whole
    // request Skipped.
    QTest::newRow("overwrite") << "overwriteButton"
                               << "new new" << 2 << Result::Completed;
    QTest::newRow("skip") << "skipButton"
                          << "old old" << 2 << Result::Skipped;
    QTest::newRow("overwrite all") << "overwriteAllButton"
                                   << "new new" << 1 << Result::Completed;
    QTest::newRow("skip all") << "skipAllButton"
                              << "old old" << 1 << Result::Skipped;
    QTest::newRow("cancel") << "cancelButton"
                            << "old old" << 1 << Result::Cancelled;
}

void TestQtCopyDialog::answersOverwriteQuestionWithItsButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, targets);
    QFETCH(int, boxes);
    QFETCH(Result, result);
    for (const char* name : {"f1", "f2"}) {
        QVERIFY(filetree::Write(m_source + "/set/" + name, "new"));
        QVERIFY(filetree::Write(m_target + "/set/" + name, "old"));
    }

    QtFileCopier copier;
    QtCopyDialog dialog(&copier);
    dialog.setMinimumDuration(60000); // a question shows the window all the same
    CopierRecorder recorder(copier);
    // Starts true and is ANDed at each box, so one box seen while the dialog was hidden turns it
    // false.
    bool windowShown = true;
    BoxWatcher watcher([&](QMessageBox* box) {
        windowShown = windowShown && dialog.isVisible();
        Click(box, button);
    });
    const int request = copier.copyDirectory(m_source + "/set", m_target, 0);
    QVERIFY(recorder.WaitDone());

    QCOMPARE(watcher.texts.size(), boxes);
    // f1 is expected to be asked about first, and the question text must begin with its full
    // target path.
    QVERIFY2(watcher.texts.first().startsWith("overwriteQuestion: " + m_target + "/set/f1"),
             qPrintable(watcher.texts.first()));
    // The question box is parented to the dialog, not left without a parent.
    QCOMPARE(watcher.parents.first(), &dialog);
    QVERIFY(windowShown);
    QCOMPARE(copier.result(request), result);
    const QStringList expected = targets.split(' ');
    QCOMPARE(filetree::Read(m_target + "/set/f1"), expected[0].toLatin1());
    QCOMPARE(filetree::Read(m_target + "/set/f2"), expected[1].toLatin1());
    // Even though the question forced the window open despite the 60000 ms minimum, it is expected
    // to be gone when the run ends.
    QVERIFY(!dialog.isVisible());
}

void TestQtCopyDialog::answersErrorQuestionWithItsButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Result>("result");
    QTest::newRow("retry once the folder is there") << "retryButton" << Result::Completed;
    // Skipping a failed step leaves the request Failed rather than Skipped, since the file never
    // got copied.
    QTest::newRow("skip") << "skipButton" << Result::Failed;
    QTest::newRow("cancel") << "cancelButton" << Result::Cancelled;
}

void TestQtCopyDialog::answersErrorQuestionWithItsButtons()
{
    QFETCH(QString, button);
    QFETCH(Result, result);
    QVERIFY(filetree::Write(m_source + "/f", "f"));
    // This folder does not exist when the copy starts, so writing into it fails and raises the
    // error question.
    const QString missing = m_dir->path() + "/later";

    QtFileCopier copier;
    QtCopyDialog dialog(&copier);
    dialog.setMinimumDuration(0);
    CopierRecorder recorder(copier);
    BoxWatcher watcher([&](QMessageBox* box) {
        // The folder is created before Retry is clicked, so the retried step can succeed.
        if (button == "retryButton")
            QDir().mkpath(missing);
        Click(box, button);
    });
    const int request = copier.copy(m_source + "/f", missing, 0);
    QVERIFY(recorder.WaitDone());

    QCOMPARE(watcher.texts.size(), 1);
    QVERIFY2(watcher.texts.first().startsWith("errorQuestion: ") && watcher.texts.first().contains(missing),
             qPrintable(watcher.texts.first()));
    QCOMPARE(copier.result(request), result);
    // The copied file exists exactly when the request Completed.
    QCOMPARE(filetree::Exists(missing + "/f"), result == Result::Completed);
}

void TestQtCopyDialog::enterAnswersTheFirstChoiceAndEscapeCancels_data()
{
    QTest::addColumn<bool>("overwrite"); // else the error question
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("icon");
    QTest::addColumn<Result>("result");
    QTest::newRow("overwrite, Enter overwrites")
        << true << int(Qt::Key_Return) << int(QMessageBox::Question) << Result::Completed;
    QTest::newRow("overwrite, Escape cancels")
        << true << int(Qt::Key_Escape) << int(QMessageBox::Question) << Result::Cancelled;
    QTest::newRow("error, Enter retries")
        << false << int(Qt::Key_Return) << int(QMessageBox::Warning) << Result::Completed;
    QTest::newRow("error, Escape cancels")
        << false << int(Qt::Key_Escape) << int(QMessageBox::Warning) << Result::Cancelled;
}

void TestQtCopyDialog::enterAnswersTheFirstChoiceAndEscapeCancels()
{
    QFETCH(bool, overwrite);
    QFETCH(int, key);
    QFETCH(int, icon);
    QFETCH(Result, result);
    QVERIFY(filetree::Write(m_source + "/f", "new"));
    // An existing target asks to overwrite; a missing folder asks what to do about the failed step.
    const QString into = overwrite ? m_target : m_dir->path() + "/later";
    if (overwrite)
        QVERIFY(filetree::Write(m_target + "/f", "old"));

    QtFileCopier copier;
    QtCopyDialog dialog(&copier);
    dialog.setMinimumDuration(0);
    CopierRecorder recorder(copier);
    int seenIcon = -1;
    BoxWatcher watcher([&](QMessageBox* box) {
        seenIcon = int(box->icon());
        if (!overwrite)
            QDir().mkpath(into);
        // The key goes to the focused button if there is one, otherwise to the box itself, so
        // Enter and Escape act as they would for a user.
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key(key));
    });
    const int request = copier.copy(m_source + "/f", into, 0);
    QVERIFY(recorder.WaitDone());

    QCOMPARE(watcher.texts.size(), 1);
    QCOMPARE(seenIcon, icon);
    QCOMPARE(copier.result(request), result);
    if (overwrite)
        QCOMPARE(filetree::Read(into + "/f"), QByteArray(result == Result::Completed ? "new" : "old"));
    else
        QCOMPARE(filetree::Exists(into + "/f"), result == Result::Completed);
}

void TestQtCopyDialog::cancellingTheWindowCancelsTheRun_data()
{
    QTest::addColumn<bool>("closeWindow"); // else the Cancel button
    QTest::newRow("Cancel button") << false;
    QTest::newRow("closing the window") << true;
}

void TestQtCopyDialog::cancellingTheWindowCancelsTheRun()
{
    QFETCH(bool, closeWindow);
    // f already exists in the target, so the move of f stops at an overwrite question while g
    // waits in the queue behind it.
    QVERIFY(filetree::Write(m_source + "/f", "new"));
    QVERIFY(filetree::Write(m_target + "/f", "old"));
    QVERIFY(filetree::Write(m_source + "/g", "g"));

    QtFileCopier copier;
    QtCopyDialog dialog(&copier);
    dialog.setMinimumDuration(0);
    CopierRecorder recorder(copier);
    // The copier waits at its question while the window is cancelled; the late answer changes nothing.
    BoxWatcher watcher([&](QMessageBox* box) {
        // The window is cancelled before the box is answered, which puts the Overwrite click after
        // the cancel.
        if (closeWindow)
            dialog.close();
        else
            dialog.findChild<QPushButton*>("cancelButton")->click();
        Click(box, "overwriteButton");
    });
    const int first = copier.move(m_source + "/f", m_target, 0);
    const int second = copier.copy(m_source + "/g", m_target, 0);
    QVERIFY(recorder.WaitDone());

    // The cancel reaches both the move being asked about and the copy queued behind it, and the
    // run reports an error.
    QCOMPARE(copier.result(first), Result::Cancelled);
    QCOMPARE(copier.result(second), Result::Cancelled);
    QVERIFY(recorder.doneError);
    // Neither file changed: the late Overwrite did not replace the target, and the move did not
    // delete the source.
    QCOMPARE(filetree::Read(m_target + "/f"), QByteArray("old"));
    QCOMPARE(filetree::Read(m_source + "/f"), QByteArray("new"));
    QVERIFY(!filetree::Exists(m_target + "/g"));
    QVERIFY(!dialog.isVisible());
}

// With QApplication included, QTEST_MAIN creates a QApplication, which the widgets in these tests
// need.
QTEST_MAIN(TestQtCopyDialog)
#include "TestQtCopyDialog.moc"

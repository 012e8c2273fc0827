/*
 * Drives ProgressDialog the way a job does: a WorkerJob makes calls on its own thread while the
 * test's thread sits in the dialog's modal Exec, which returns the code given to JobIoEnd. Only
 * calls from the registered worker thread change the bars, texts and title; that thread is
 * registered by SetWorkerThread or by its first JobIoBegin. While a worker waits in
 * ShowMessageBoxBlocking, the BoxAnswerer's onBox callback copies the widgets' state, which shows
 * what earlier calls had already applied by then. WhenOnGui pairs a condition on the dialog with
 * an action such as a Cancel click, and WaitFor lets a worker wait for such an action. Each wait
 * is bounded, and a job that gives up still calls JobIoEnd, so a failure ends Exec instead of
 * hanging the test.
 */
#include "app/ProgressDialog.h"
#include "app/TimedProgressJob.h"
#include "app/WTMessageBoxDialog.h"
#include "util/StatusCodes.h"

#include "support/BoxAnswerer.h"
#include "support/WorkerJob.h"

#include "app/KSqueezedTextLabel.h"

#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>

#include <atomic>

using vora::vaultora::ProgressDialog;
using vora::vaultora::ShowMessageBoxBlocking;

namespace {

// Looks the dialog's child widgets up by object name; a renamed widget turns into a null pointer,
// which the construction test checks before any other test dereferences one.
struct DialogView
{
    explicit DialogView(ProgressDialog& dialog)
        : total(dialog.findChild<QProgressBar*>(QStringLiteral("totalProgress")))
        , partial(dialog.findChild<QProgressBar*>(QStringLiteral("partialProgress")))
        , text1(dialog.findChild<KSqueezedTextLabel*>(QStringLiteral("lblText1")))
        , text2(dialog.findChild<KSqueezedTextLabel*>(QStringLiteral("lblText2")))
        , text3(dialog.findChild<KSqueezedTextLabel*>(QStringLiteral("lblText3")))
        , cancel(dialog.findChild<QPushButton*>(QStringLiteral("btnCancel")))
    {
    }
    QProgressBar* total;
    QProgressBar* partial;
    KSqueezedTextLabel* text1;
    KSqueezedTextLabel* text2;
    KSqueezedTextLabel* text3;
    QPushButton* cancel;
};

// sendEvent delivers the key press synchronously and straight to the widget, so no focus or
// event-loop turn is needed; only the press is sent, never a release.
void PressEscape(QWidget* widget)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

} // namespace

class TestProgressDialog : public QObject
{
    Q_OBJECT

private slots:
    void fedFromWorker_data();
    void fedFromWorker();
    void onlyRegisteredThreadMovesBars_data();
    void onlyRegisteredThreadMovesBars();
    void unregisteredCallsChangeNothing();
    void cancel_data();
    void cancel();
    void cancelBeforeFirstBeginIsKept_data();
    void cancelBeforeFirstBeginIsKept();
    void cancelDisabledIgnoresEscapeAndClose();
    void guiThreadCallsDoNotBlock();
    void titleGivenBeforeTheJob();
    void construction();
    void flushSaysWhereItWrites_data();
    void flushSaysWhereItWrites();
};

void TestProgressDialog::construction()
{
    QWidget window;
    ProgressDialog dialog(&window);
    QCOMPARE(dialog.parentWidget(), &window);
    QVERIFY(dialog.isWindow());
    QCOMPARE(QString(dialog.metaObject()->className()), QStringLiteral("vora::vaultora::ProgressDialog"));
    // A non-null cast by interface name shows that the meta-object system knows the dialog as an
    // IProgressDlg, and the next check shows that the pointer it returns is the same one
    // static_cast gives.
    QVERIFY(dialog.qt_metacast("vora::util::IProgressDlg"));
    QCOMPARE(static_cast<vora::util::IProgressDlg*>(dialog.qt_metacast("vora::util::IProgressDlg")),
             static_cast<vora::util::IProgressDlg*>(&dialog));
    QCOMPARE(dialog.windowModality(), Qt::WindowModal);
    QCOMPARE(dialog.width(), 383);
    // The close button appears only while cancelling is enabled, and SetCancelEnabled adds and
    // removes it in both directions.
    QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    dialog.SetCancelEnabled(true);
    QVERIFY(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(dialog.IsCancelEnabled());
    dialog.SetCancelEnabled(false);
    QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    DialogView view(dialog);
    QVERIFY(view.text1 && view.text2 && view.text3 && view.total && view.partial && view.cancel);
    QVERIFY(view.text1->text().isEmpty());
    QCOMPARE(view.cancel->text(), QStringLiteral("Cancel"));
    QVERIFY(!dialog.Failed());
    QVERIFY(!dialog.IsCancelled());
}

void TestProgressDialog::fedFromWorker_data()
{
    // Failed() is true only for the tampered code; 1 is a success with a remark, so a nonzero code
    // alone does not mark a job as failed.
    QTest::addColumn<int>("endCode");
    QTest::addColumn<bool>("failed");
    QTest::newRow("tampered") << int(E_STORE_TAMPERED) << true;
    QTest::newRow("success with remark") << 1 << false;
    QTest::newRow("ok") << 0 << false;
}

void TestProgressDialog::fedFromWorker()
{
    QFETCH(int, endCode);
    QFETCH(bool, failed);

    QWidget window;
    ProgressDialog dialog(&window);
    dialog.SetPartialBarVisible(true);
    DialogView view(dialog);

    BoxAnswerer answerer(QMessageBox::Yes);
    // Fields start at values that no real state here has, so a callback that never ran leaves a
    // visible mismatch.
    struct Snapshot
    {
        int total = -1, totalMax = -1, partial = -1, partialMax = -1;
        QString text1, text2, text3, title;
        bool partialVisible = false, cancelVisible = true;
    } atBox;
    answerer.onBox = [&](QMessageBox*) {
        atBox = {view.total->value(),       view.total->maximum(),   view.partial->value(),  view.partial->maximum(),
                 view.text1->fullText(),    view.text2->fullText(),  view.text3->fullText(), dialog.windowTitle(),
                 view.partial->isVisible(), view.cancel->isVisible()};
    };

    WorkerJob job {[&] {
        // The thread is not registered yet, so this title is dropped; the snapshot later reads
        // "Copying" and not this text.
        dialog.SetDialogTitle(L"not yet registered");
        dialog.SetWorkerThread(pthread_self());
        dialog.SetDialogTitle(L"Copying");
        dialog.JobIoBegin(10);
        dialog.SetMessageText(L"Encrypting");
        dialog.SetMessageText2(L"/home/user/a file.txt");
        dialog.SetMessageText3(L"1.00 / 2.00 MB");
        dialog.JobIoCompletedSteps(3);
        // With 10 steps, 3 done and then 100 requested, the bar still shows 3 when the box opens.
        dialog.JobIoCompletedSteps(100); // past the end: the bar stays
        dialog.JobIoBeginPartial(4);
        dialog.JobIoCompletedStepsPartial(1);
        // The worker blocks here until the answerer answers; the box is parented to the dialog,
        // and its answer becomes the worker's return code.
        const int answer = ShowMessageBoxBlocking(&dialog, L"Attention!", L"Overwrite?",
                                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Information);
        dialog.JobIoEndPartial();
        // JobIoEnd ends the modal loop, and its code becomes both the return of Exec and
        // GetResult.
        dialog.JobIoEnd(endCode);
        return answer;
    }};
    auto worker = StartWorker(job);
    const int result = dialog.Exec();
    // A 30-second bound means a worker that never finishes fails the test instead of stalling it.
    QVERIFY(worker->wait(30000));

    QCOMPARE(result, endCode);
    QCOMPARE(dialog.GetResult(), long(endCode));
    QCOMPARE(dialog.Failed(), failed);
    QCOMPARE(worker->GetReturnCode(), int(QMessageBox::Yes));

    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen.first().parent, static_cast<QWidget*>(&dialog));
    QCOMPARE(answerer.seen.first().text, QStringLiteral("Overwrite?"));
    QCOMPARE(atBox.total, 3);
    QCOMPARE(atBox.totalMax, 10);
    QCOMPARE(atBox.partial, 1);
    QCOMPARE(atBox.partialMax, 4);
    QCOMPARE(atBox.text1, QStringLiteral("Encrypting"));
    QCOMPARE(atBox.text2, QStringLiteral("/home/user/a file.txt"));
    QCOMPARE(atBox.text3, QStringLiteral("1.00 / 2.00 MB"));
    QCOMPARE(atBox.title, QStringLiteral("Copying"));
    QVERIFY(atBox.partialVisible);
    // Cancelling was never enabled on this dialog, so its Cancel button stays hidden for the whole
    // job.
    QVERIFY(!atBox.cancelVisible);

    // The end fills both bars and empties the texts and the title.
    QCOMPARE(view.total->value(), 10);
    QCOMPARE(view.partial->value(), 4);
    QVERIFY(view.text1->fullText().isEmpty());
    QVERIFY(view.text2->fullText().isEmpty());
    QVERIFY(view.text3->fullText().isEmpty());
    QVERIFY(dialog.windowTitle().isEmpty());
    // After JobIoEnd the dialog is hidden as well as emptied.
    QVERIFY(!dialog.isVisible());
}

void TestProgressDialog::flushSaysWhereItWrites_data()
{
    QTest::addColumn<bool>("device");
    QTest::addColumn<QString>("text");
    // The flag passed to JobIoFlushBegin chooses the wording: true names the device, false names
    // the host disk.
    QTest::newRow("the device") << true << "Writing to the device...";
    QTest::newRow("a host disk") << false << "Writing to the disk...";
}

// Once every step is done, a job that flushes its writes says where it writes, and its bar runs without an end
// instead of sitting full; the file's name and byte count are gone.
void TestProgressDialog::flushSaysWhereItWrites()
{
    QFETCH(bool, device);
    QFETCH(QString, text);
    ProgressDialog dialog(nullptr);
    dialog.SetPartialBarVisible(true);
    DialogView view(dialog);
    BoxAnswerer answerer(QMessageBox::Ok);
    QString text1, text2, text3;
    int totalMax = -1;
    answerer.onBox = [&](QMessageBox*) {
        text1 = view.text1->fullText();
        text2 = view.text2->fullText();
        text3 = view.text3->fullText();
        totalMax = view.total->maximum();
    };
    WorkerJob job {[&] {
        dialog.JobIoBegin(2);
        dialog.SetMessageText2(L"/home/user/last.txt");
        dialog.SetMessageText3(L"16.13 / 16.13 KB    (16517 bytes)");
        // All 2 of 2 steps are done here, so the flush below starts with a full bar.
        dialog.JobIoCompletedSteps(2);
        dialog.JobIoFlushBegin(device);
        ShowMessageBoxBlocking(&dialog, L"Attention!", L"Flushing", QMessageBox::Ok, QMessageBox::Information);
        dialog.JobIoEnd(0);
        return 0;
    }};
    auto worker = StartWorker(job);
    dialog.Exec();
    QVERIFY(worker->wait(30000));
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(text1, text);
    QVERIFY(text2.isEmpty());
    QVERIFY(text3.isEmpty());
    // A maximum of 0 puts a QProgressBar into its busy mode, which runs without an end.
    QCOMPARE(totalMax, 0);
    // JobIoEnd clears the flush text too.
    QVERIFY(view.text1->fullText().isEmpty());
}

void TestProgressDialog::onlyRegisteredThreadMovesBars_data()
{
    QTest::addColumn<bool>("explicitRegistration");
    // Both rows must behave the same: a thread registered by its first JobIoBegin is as exclusive
    // as one registered by SetWorkerThread.
    QTest::newRow("first JobIoBegin registers") << false;
    QTest::newRow("SetWorkerThread registers") << true;
}

void TestProgressDialog::onlyRegisteredThreadMovesBars()
{
    QFETCH(bool, explicitRegistration);

    ProgressDialog dialog(nullptr);
    DialogView view(dialog);
    // otherMayRun lets the second thread start only once the first is registered; otherDone holds
    // the first thread until every call of the second thread has been made.
    QSemaphore otherMayRun;
    QSemaphore otherDone;

    BoxAnswerer answerer(QMessageBox::Ok);
    int totalAtQuestion = -1;
    int maxAtQuestion = -1;
    QString textAtQuestion;
    QString titleAtQuestion;
    answerer.onBox = [&](QMessageBox* box) {
        // Only the Question box is snapshotted; the error box opens earlier and would record the
        // second thread's state instead.
        if (box->icon() == QMessageBox::Question) {
            totalAtQuestion = view.total->value();
            maxAtQuestion = view.total->maximum();
            textAtQuestion = view.text1->fullText();
            titleAtQuestion = dialog.windowTitle();
        }
    };

    WorkerJob registered {[&] {
        if (explicitRegistration) {
            dialog.SetWorkerThread(pthread_self());
            otherMayRun.release();
            // If the other thread never finishes, this still ends the job with E_FAIL, so Exec
            // returns and the test fails instead of waiting forever.
            if (!otherDone.tryAcquire(1, 30000)) {
                dialog.JobIoEnd(E_FAIL);
                return int(E_FAIL);
            }
            // In this branch the first JobIoBegin comes after the other thread's, which shows that
            // the other thread's JobIoBegin did not take over an already registered dialog.
            dialog.JobIoBegin(10);
            dialog.JobIoCompletedSteps(2);
            dialog.SetMessageText(L"registered");
        } else {
            // Here the first JobIoBegin registers this thread before the other thread is allowed
            // to run.
            dialog.JobIoBegin(10);
            dialog.JobIoCompletedSteps(2);
            dialog.SetMessageText(L"registered");
            otherMayRun.release();
            if (!otherDone.tryAcquire(1, 30000)) {
                dialog.JobIoEnd(E_FAIL);
                return int(E_FAIL);
            }
        }
        ShowMessageBoxBlocking(&dialog, L"Attention!", L"Question", QMessageBox::Ok, QMessageBox::Question);
        dialog.JobIoEnd(0);
        return 0;
    }};
    WorkerJob other {[&] {
        if (!otherMayRun.tryAcquire(1, 30000)) {
            otherDone.release();
            return int(E_FAIL);
        }
        dialog.JobIoBegin(99);
        dialog.JobIoCompletedSteps(5);
        dialog.JobIoBeginPartial(50);
        dialog.JobIoCompletedStepsPartial(5);
        dialog.SetMessageText(L"other");
        dialog.SetDialogTitle(L"other");
        // Error code 0 reports nothing and opens no box.
        dialog.ReportError(0, 0); // nothing to report: no box
        // Unlike the progress calls, this error is shown although the calling thread is not
        // registered: it is the first of the two boxes the answerer records.
        dialog.ReportError(int(E_CRYPT_INVALID_HEADER), 0);
        // The unregistered End is ignored, so Exec still returns 0 and the dialog is not marked as
        // failed.
        dialog.JobIoEnd(E_FAIL);
        otherDone.release();
        return 0;
    }};
    auto first = StartWorker(registered);
    auto second = StartWorker(other);
    QCOMPARE(dialog.Exec(), 0);
    QVERIFY(first->wait(30000));
    QVERIFY(second->wait(30000));
    QCOMPARE(first->GetReturnCode(), 0);
    QCOMPARE(second->GetReturnCode(), 0);

    QCOMPARE(answerer.seen.size(), 2);
    const SeenBox& error = answerer.seen.at(0);
    QCOMPARE(error.title, QStringLiteral("Error"));
    QCOMPARE(error.icon, QMessageBox::Critical);
    QCOMPARE(error.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The box text must match FormatErrorTextArgs for the same code and argument.
    QCOMPARE(error.text, vora::util::FormatErrorTextArgs(int(E_CRYPT_INVALID_HEADER), 0));
    QCOMPARE(error.parent, static_cast<QWidget*>(&dialog));
    QCOMPARE(totalAtQuestion, 2);
    QCOMPARE(maxAtQuestion, 10);
    QCOMPARE(textAtQuestion, QStringLiteral("registered"));
    // "Progress Dialog" is the default title; the other thread's SetDialogTitle had no effect.
    QCOMPARE(titleAtQuestion, QStringLiteral("Progress Dialog"));
    // 100 is QProgressBar's default maximum, so the other thread's JobIoBeginPartial(50) was never
    // applied.
    QCOMPARE(view.partial->maximum(), 100); // the other thread's partial bar never began
    QVERIFY(!dialog.Failed());
}

void TestProgressDialog::unregisteredCallsChangeNothing()
{
    ProgressDialog dialog(nullptr);
    DialogView view(dialog);
    BoxAnswerer answerer(QMessageBox::Ok);
    int totalAtBox = -1;
    QString textAtBox = QStringLiteral("unset");
    answerer.onBox = [&](QMessageBox*) {
        totalAtBox = view.total->value();
        textAtBox = view.text1->fullText();
    };
    WorkerJob job {[&] {
        // No thread is registered yet, and calls that come before any JobIoBegin do not register
        // one, so these three calls change nothing.
        dialog.JobIoCompletedSteps(5);
        dialog.SetMessageText(L"too early");
        dialog.JobIoEnd(E_FAIL); // not registered: ignored as well
        // The snapshot shows the untouched bar at 0 and an empty text; a box with a null parent is
        // still answered.
        ShowMessageBoxBlocking(nullptr, L"Attention!", L"Look", QMessageBox::Ok, QMessageBox::Information);
        // Only this first JobIoBegin registers the thread, so the End that follows is honored and
        // Exec returns 1 without marking a failure.
        dialog.JobIoBegin(1);
        dialog.JobIoEnd(1);
        return 0;
    }};
    auto worker = StartWorker(job);
    QCOMPARE(dialog.Exec(), 1);
    QVERIFY(worker->wait(30000));
    QCOMPARE(worker->GetReturnCode(), 0);
    QCOMPARE(totalAtBox, 0);
    QCOMPARE(textAtBox, QString());
    QVERIFY(!dialog.Failed());
}

void TestProgressDialog::cancel_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::newRow("button") << "button";
    QTest::newRow("escape") << "escape";
    QTest::newRow("close") << "close";
}

void TestProgressDialog::cancel()
{
    QFETCH(QString, trigger);

    ProgressDialog dialog(nullptr);
    dialog.SetCancelEnabled(true);
    DialogView view(dialog);

    // One action stands for each row's trigger: a click on Cancel, an Escape key press, or a close
    // request for the window.
    const auto fire = [&] {
        if (trigger == QLatin1String("button"))
            QTest::mouseClick(view.cancel, Qt::LeftButton);
        else if (trigger == QLatin1String("escape"))
            PressEscape(&dialog);
        else
            dialog.close();
    };
    bool visibleAfterFirst = false;
    bool buttonEnabledAfterFirst = true;
    QString textAfterFirst;
    QString textAfterSecond;
    bool cancelButtonShown = false;
    // The bar's default maximum is 100: only a range of the job's own says that its first begin was applied.
    WhenOnGui(
        &dialog, [&] { return view.total->maximum() == 40; },
        [&] {
            cancelButtonShown = view.cancel->isVisible() && view.cancel->isEnabled();
            fire();
            visibleAfterFirst = dialog.isVisible();
            buttonEnabledAfterFirst = view.cancel->isEnabled();
            textAfterFirst = view.text1->fullText();
            // The marker lets the test see whether the second request writes "Canceling..." again;
            // it must not.
            view.text1->setText(QStringLiteral("marker"));
            fire(); // a second request does nothing
            textAfterSecond = view.text1->fullText();
        });

    // It starts as true, so if the worker never reaches the assignment, the final check fails.
    std::atomic<bool> cancelledAfterRestart {true};
    WorkerJob job {[&] {
        dialog.JobIoBegin(40);
        // The worker waits, within a bound, until the GUI side has requested the cancel.
        if (!WaitFor([&] { return dialog.IsCancelEnabled() && dialog.IsCancelled(); })) {
            dialog.JobIoEnd(E_FAIL); // ends the modal loop, so the test fails instead of hanging
            return int(E_FAIL);
        }
        // A new begin clears the request when cancelling is enabled.
        dialog.JobIoBegin(100);
        // Read on the worker thread and checked on the test thread after the worker has been
        // joined, so the value is kept atomic.
        cancelledAfterRestart = dialog.IsCancelled();
        dialog.JobIoEnd(E_REQUEST_ABORTED);
        return int(E_REQUEST_ABORTED);
    }};
    auto worker = StartWorker(job);
    QCOMPARE(dialog.Exec(), int(E_REQUEST_ABORTED));
    QVERIFY(worker->wait(30000));
    QCOMPARE(worker->GetReturnCode(), int(E_REQUEST_ABORTED));

    QVERIFY(cancelButtonShown);
    QVERIFY(visibleAfterFirst);
    QVERIFY(!buttonEnabledAfterFirst);
    // The first request keeps the dialog open and disables the button, and its text turns to
    // "Canceling...".
    QCOMPARE(textAfterFirst, QStringLiteral("Canceling..."));
    QCOMPARE(textAfterSecond, QStringLiteral("marker"));
    QVERIFY(!cancelledAfterRestart);
    // E_REQUEST_ABORTED counts as a failure, unlike the success code 1 in fedFromWorker.
    QVERIFY(dialog.Failed());
}

void TestProgressDialog::cancelBeforeFirstBeginIsKept_data()
{
    // Reuses the three trigger rows of the cancel test.
    cancel_data();
}

void TestProgressDialog::cancelBeforeFirstBeginIsKept()
{
    // The user may press Cancel while the job is still starting (counting its steps, opening the store): the
    // button is then disabled and reads "Canceling...", so the job must see the request after its first begin.
    QFETCH(QString, trigger);

    ProgressDialog dialog(nullptr);
    dialog.SetCancelEnabled(true);
    DialogView view(dialog);

    std::atomic<bool> pressed {false};
    // This fires as soon as the dialog is shown, which comes before the job's first JobIoBegin.
    WhenOnGui(
        &dialog, [&] { return dialog.isVisible(); },
        [&] {
            if (trigger == QLatin1String("button"))
                QTest::mouseClick(view.cancel, Qt::LeftButton);
            else if (trigger == QLatin1String("escape"))
                PressEscape(&dialog);
            else
                dialog.close();
            pressed = true;
        });

    std::atomic<bool> cancelledAfterBegin {false};
    std::atomic<bool> cancelledAfterSecondBegin {true};
    WorkerJob job {[&] {
        // Even on timeout, the job begins before it ends, because an End from an unregistered
        // thread would be ignored and Exec would never return.
        if (!WaitFor([&] { return pressed.load(); })) {
            dialog.JobIoBegin(1);
            dialog.JobIoEnd(E_FAIL);
            return int(E_FAIL);
        }
        dialog.JobIoBegin(10);
        // The first JobIoBegin keeps a request that was made before it.
        cancelledAfterBegin = dialog.IsCancelled();
        // A later stage's begin still clears it.
        dialog.JobIoBegin(10);
        cancelledAfterSecondBegin = dialog.IsCancelled();
        dialog.JobIoEnd(E_REQUEST_ABORTED);
        return int(E_REQUEST_ABORTED);
    }};
    auto worker = StartWorker(job);
    QCOMPARE(dialog.Exec(), int(E_REQUEST_ABORTED));
    QVERIFY(worker->wait(30000));
    QCOMPARE(worker->GetReturnCode(), int(E_REQUEST_ABORTED));
    QVERIFY(cancelledAfterBegin);
    QVERIFY(!cancelledAfterSecondBegin);
}

void TestProgressDialog::cancelDisabledIgnoresEscapeAndClose()
{
    ProgressDialog dialog(nullptr);
    DialogView view(dialog);
    std::atomic<bool> release {false};
    bool stillVisible = false;
    bool cancelled = true;
    bool buttonHidden = false;
    bool partialHidden = false;
    QString title;
    // A maximum of 1 shows that the job's JobIoBegin(1) was applied, so any cancel request would
    // come after it.
    WhenOnGui(
        &dialog, [&] { return view.total->maximum() == 1; },
        [&] {
            PressEscape(&dialog);
            dialog.close();
            // With cancelling disabled, Escape and close leave the dialog open and set no request;
            // the Cancel button and the partial bar stay hidden, and the title stays the default.
            stillVisible = dialog.isVisible();
            cancelled = dialog.IsCancelled();
            buttonHidden = !view.cancel->isVisible();
            partialHidden = !view.partial->isVisible();
            title = dialog.windowTitle();
            release = true;
        });
    WorkerJob job {[&] {
        dialog.JobIoBegin(1);
        if (!WaitFor([&] { return release.load(); })) {
            dialog.JobIoEnd(E_FAIL);
            return int(E_FAIL);
        }
        dialog.JobIoEnd(0);
        return 0;
    }};
    auto worker = StartWorker(job);
    QCOMPARE(dialog.Exec(), 0);
    QVERIFY(worker->wait(30000));
    QCOMPARE(worker->GetReturnCode(), 0);
    QVERIFY(stillVisible);
    QVERIFY(!cancelled);
    QVERIFY(buttonHidden);
    QVERIFY(partialHidden);
    QCOMPARE(title, QStringLiteral("Progress Dialog"));
}

void TestProgressDialog::guiThreadCallsDoNotBlock()
{
    // A blocking queued call from the dialog's own thread would wait for itself; it is applied at once instead.
    ProgressDialog dialog(nullptr);
    DialogView view(dialog);
    // With no worker, this first JobIoBegin registers the test's own thread, and the next calls
    // update the widgets before they return.
    dialog.JobIoBegin(4);
    dialog.JobIoCompletedSteps(1);
    dialog.SetMessageText(L"direct");
    QCOMPARE(view.total->value(), 1);
    QCOMPARE(view.text1->fullText(), QStringLiteral("direct"));
    // JobIoEnd comes before Exec, yet Exec still returns its code and the dialog is marked as
    // failed.
    dialog.JobIoEnd(E_FAIL);
    QCOMPARE(dialog.Exec(), int(E_FAIL));
    QVERIFY(dialog.Failed());
}

// A timed job's worker never names the dialog (deleting store items, opening a stored file): the window that runs
// the job names it on the GUI thread before the job starts, and the dialog shows that name while the job runs.
void TestProgressDialog::titleGivenBeforeTheJob()
{
    ProgressDialog dialog(nullptr);
    dialog.SetCancelEnabled(true);
    // The title is set on this thread before the job starts, so no worker call is needed to name
    // the dialog.
    dialog.SetDialogTitle(L"Deleting ...");
    DialogView view(dialog);
    QString whileRunning;
    std::atomic<bool> looked {false};
    // The title is read only once the dialog is visible and at least one step has passed, so the
    // job is known to be running.
    WhenOnGui(
        &dialog, [&] { return dialog.isVisible() && view.total->value() >= 1; },
        [&] {
            whileRunning = dialog.windowTitle();
            looked = true;
        });
    vora::vaultora::TimedProgressJob timed(100);
    // Run gets a job function that takes a void pointer, the pointer passed to it, and the dialog;
    // this job waits until the title has been read and returns 0, or -1 if the wait runs out.
    const int code = timed.Run(
        [](void* flag) { return WaitFor([flag] { return static_cast<std::atomic<bool>*>(flag)->load(); }) ? 0 : -1; },
        &looked, dialog);
    QCOMPARE(code, 0);
    QCOMPARE(whileRunning, QStringLiteral("Deleting ..."));
}

QTEST_MAIN(TestProgressDialog)
#include "TestProgressDialog.moc"

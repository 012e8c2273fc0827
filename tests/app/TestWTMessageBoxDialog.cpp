/*
 * Tests the message box helpers: a box shows with the given title, text, icon, parent and default
 * button, and its answer comes back whether the call is made on the GUI thread or on a worker
 * thread. Each case keeps a BoxAnswerer alive for its whole scope and reads its `seen` list, where
 * the tests expect one entry for each box shown. The worker cases wait with the QTRY macros, which
 * spin the GUI thread's event loop, so the box the worker asks for can appear and be answered
 * there.
 */
#include "app/WTMessageBoxDialog.h"

#include "support/BoxAnswerer.h"
#include "support/WorkerJob.h"

#include <QEventLoop>
#include <QPointer>
#include <QTest>

#include <atomic>

using vora::vaultora::ShowMessageBoxAsync;
using vora::vaultora::ShowMessageBoxBlocking;
using vora::vaultora::WTMessageBoxDialog;

class TestWTMessageBoxDialog : public QObject
{
    Q_OBJECT

private slots:
    void blockingReturnsPressedButton_data();
    void blockingReturnsPressedButton();
    void defaultButtonFromWorker();
    void deletedOnGuiThread();
    void asyncShowsWithoutWaiting();
    void severalWorkersAtOnce();
};

// Each row gives the calling thread, how the box is dismissed, the button pressed and the result
// expected. Rows that escape or close pass 0 as the button and expect No. For example, "worker
// close" closes a Yes|No box from a worker and gets No back.
void TestWTMessageBoxDialog::blockingReturnsPressedButton_data()
{
    QTest::addColumn<bool>("fromWorker");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("expected");

    const int press = int(BoxAnswerer::Action::Press);
    const int escape = int(BoxAnswerer::Action::Escape);
    const int close = int(BoxAnswerer::Action::Close);
    QTest::newRow("gui yes") << false << press << int(QMessageBox::Yes) << int(QMessageBox::Yes);
    QTest::newRow("gui no") << false << press << int(QMessageBox::No) << int(QMessageBox::No);
    QTest::newRow("gui escape") << false << escape << 0 << int(QMessageBox::No);
    QTest::newRow("worker yes") << true << press << int(QMessageBox::Yes) << int(QMessageBox::Yes);
    QTest::newRow("worker no") << true << press << int(QMessageBox::No) << int(QMessageBox::No);
    QTest::newRow("worker escape") << true << escape << 0 << int(QMessageBox::No);
    QTest::newRow("worker close") << true << close << 0 << int(QMessageBox::No);
}

void TestWTMessageBoxDialog::blockingReturnsPressedButton()
{
    QFETCH(bool, fromWorker);
    QFETCH(int, action);
    QFETCH(int, answer);
    QFETCH(int, expected);

    QWidget parent;
    // Made before the call, so it is in place when the box appears, and it lives until the checks
    // below have read what it saw.
    BoxAnswerer answerer {QMessageBox::StandardButton(answer), BoxAnswerer::Action(action)};
    const auto ask = [&] {
        // The text holds quotes and a non-ASCII character, so the comparison below also checks the
        // conversion from the wide string.
        return ShowMessageBoxBlocking(&parent, L"Attention!", L"File \"a\u00e9\" already exists. Overwrite?",
                                      QMessageBox::Yes | QMessageBox::No, QMessageBox::Information);
    };
    // -1 is no button value, so a result that was never set fails the comparison.
    int result = -1;
    if (fromWorker) {
        WorkerJob job {ask};
        auto worker = StartWorker(job);
        // The GUI thread must run an event loop while the worker waits.
        QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 30000);
        // Read only after the worker has finished, so the return code is final.
        result = worker->GetReturnCode();
    } else {
        // On the GUI thread the blocking call returns only once the box is answered.
        result = ask();
    }
    QCOMPARE(result, expected);
    // Exactly one box for each call.
    QCOMPARE(answerer.seen.size(), 1);
    const SeenBox& box = answerer.seen.first();
    QCOMPARE(box.title, QStringLiteral("Attention!"));
    QCOMPARE(box.text, QStringLiteral("File \"a\u00e9\" already exists. Overwrite?"));
    QCOMPARE(box.icon, QMessageBox::Information);
    // The parent is passed through even when the box is asked for from the worker.
    QCOMPARE(box.parent, &parent);
}

// A question whose Yes destroys data asks with No as the default, so that Enter keeps the data.
void TestWTMessageBoxDialog::defaultButtonFromWorker()
{
    QWidget parent;
    // Only the default button is checked here; Escape just ends the box.
    BoxAnswerer answerer {QMessageBox::NoButton, BoxAnswerer::Action::Escape};
    WorkerJob job {[&] {
        return ShowMessageBoxBlocking(&parent, L"Attention!", L"Overwrite?", QMessageBox::Yes | QMessageBox::No,
                                      QMessageBox::Information, QMessageBox::No);
    }};
    auto worker = StartWorker(job);
    QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 30000);
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen.first().defaultButton, QMessageBox::No);
}

void TestWTMessageBoxDialog::deletedOnGuiThread()
{
    BoxAnswerer answerer(QMessageBox::Ok);
    // Atomic because the destroyed slot runs in whichever thread deletes the request, while the
    // GUI thread reads these values.
    std::atomic<QThread*> deletedOn {nullptr};
    std::atomic<bool> destroyed {false};
    WorkerJob job {[&] {
        // Created on the worker, so its thread affinity is the worker's until the move below.
        auto* request = new WTMessageBoxDialog(nullptr, L"Error", L"Failed", QMessageBox::Ok, QMessageBox::Critical);
        // A direct connection runs the lambda in the deleting thread, so it records that thread.
        QObject::connect(
            request, &QObject::destroyed, request,
            [&] {
                deletedOn = QThread::currentThread();
                destroyed = true;
            },
            Qt::DirectConnection);
        // The worker still owns the object's thread affinity here, so it may move the object to
        // the GUI thread; this must come before Exec.
        request->moveToThread(QCoreApplication::instance()->thread());
        return request->Exec();
    }};
    auto worker = StartWorker(job);
    QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 30000);
    QCOMPARE(worker->GetReturnCode(), int(QMessageBox::Ok));
    // The deletion can come after the worker has finished, so the event loop keeps running until
    // it is seen.
    QTRY_VERIFY(destroyed.load());
    QCOMPARE(deletedOn.load(), QThread::currentThread());
}

void TestWTMessageBoxDialog::asyncShowsWithoutWaiting()
{
    BoxAnswerer answerer(QMessageBox::Ok);
    std::atomic<bool> returned {false};
    WorkerJob job {[&] {
        ShowMessageBoxAsync(nullptr, L"Attention!", L"Later", QMessageBox::Ok, QMessageBox::Warning);
        returned = true;
        return 0;
    }};
    auto worker = StartWorker(job);
    // The worker returns while the GUI thread has not yet shown anything.
    QVERIFY(worker->wait(30000));
    QCOMPARE(worker->GetReturnCode(), 0);
    QVERIFY(returned.load());
    QVERIFY(answerer.seen.isEmpty());
    // Spinning the event loop lets the queued box appear and be answered.
    QTRY_COMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen.first().text, QStringLiteral("Later"));
    QCOMPARE(answerer.seen.first().icon, QMessageBox::Warning);
    // The box and its request are gone once it was answered.
    QTRY_VERIFY(std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                             [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; }));
}

void TestWTMessageBoxDialog::severalWorkersAtOnce()
{
    BoxAnswerer answerer(QMessageBox::Yes);
    WorkerJob job {[] {
        return ShowMessageBoxBlocking(nullptr, L"Attention!", L"Overwrite?", QMessageBox::Yes | QMessageBox::No,
                                      QMessageBox::Information);
    }};
    // Three workers share one job and ask at the same time. Each gets its own box, so three are
    // seen and each returns Yes.
    auto first = StartWorker(job);
    auto second = StartWorker(job);
    auto third = StartWorker(job);
    QTRY_VERIFY_WITH_TIMEOUT(first->isFinished() && second->isFinished() && third->isFinished(), 30000);
    QCOMPARE(first->GetReturnCode(), int(QMessageBox::Yes));
    QCOMPARE(second->GetReturnCode(), int(QMessageBox::Yes));
    QCOMPARE(third->GetReturnCode(), int(QMessageBox::Yes));
    QCOMPARE(answerer.seen.size(), 3);
}

QTEST_MAIN(TestWTMessageBoxDialog)
#include "TestWTMessageBoxDialog.moc"

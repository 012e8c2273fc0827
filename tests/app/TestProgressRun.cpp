#include "AppTestSupport.h"

#include "app/Application.h"
#include "app/ProgressDialog.h"
#include "app/ProgressRun.h"
#include "app/TimedProgressJob.h"
#include "app/WTMessageBoxDialog.h"
#include "util/StatusCodes.h"

#include "support/BoxAnswerer.h"
#include "support/WorkerJob.h"

#include "app/KSqueezedTextLabel.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

using vora::vaultora::Application;
using vora::vaultora::ProgressDialog;
using vora::vaultora::ProgressRunResult;
using vora::vaultora::RunUnderProgress;
using vora::vaultora::ShowMessageBoxBlocking;

namespace {

// Ends the process when the GUI thread stays stuck: a run that never returns fails the test instead of hanging it.
class Watchdog
{
public:
    Watchdog(const char* what, int limitMs)
        : m_thread([this, what, limitMs] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_wake.wait_for(lock, std::chrono::milliseconds(limitMs), [this] { return m_done; })) {
                std::fprintf(stderr, "FAIL: %s after %d ms\n", what, limitMs);
                std::fflush(stderr);
                std::abort();
            }
        })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;
};

int AskYesNo()
{
    return ShowMessageBoxBlocking(nullptr, L"Attention!", L"Overwrite?", QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::Information, QMessageBox::No);
}

constexpr int kRunLimitMs = 20000;
// How long the removal's warning waits for the job to see its cancel before it is answered all the same.
constexpr int kWarningLimitMs = 8000;

TestDevice* g_device = nullptr;

Application* App()
{
    return static_cast<Application*>(QCoreApplication::instance());
}

} // namespace

class TestProgressRun : public QObject
{
    Q_OBJECT

private slots:
    void endedLoopReleasesJob_data();
    void endedLoopReleasesJob();
    // Last: the device is gone for the rest of the process, and the workers' boxes are released.
    void unpluggingCancelsRunningJob();
};

void TestProgressRun::endedLoopReleasesJob_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<bool>("cancelEnabled");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("cancelled");
    // Each job is waiting for the GUI thread when the application's exit ends the dialog's loop.
    QTest::newRow("progress call, cancellable") << "progress" << true << int(E_REQUEST_ABORTED) << true;
    QTest::newRow("progress call, not cancellable") << "uncancellable" << false << 0 << false;
    QTest::newRow("open worker box") << "box" << true << int(E_REQUEST_ABORTED) << true;
    QTest::newRow("timed job's clock") << "timed" << false << 7 << false;
}

void TestProgressRun::endedLoopReleasesJob()
{
    QFETCH(QString, job);
    QFETCH(bool, cancelEnabled);
    QFETCH(int, code);
    QFETCH(bool, cancelled);

    ProgressDialog dialog(nullptr);
    dialog.SetCancelEnabled(cancelEnabled);
    auto* bar = dialog.findChild<QProgressBar*>(QStringLiteral("totalProgress"));
    QVERIFY(bar);
    BoxAnswerer boxes(QMessageBox::NoButton); // sees the boxes, answers none
    std::atomic<int> calls {0};
    std::atomic<bool> loopEnded {false};
    std::atomic<int> firstAnswer {-1};
    std::atomic<int> secondAnswer {-1};
    std::function<bool()> waiting;

    WorkerJob body;
    if (job == QLatin1String("progress")) {
        body.body = [&] {
            dialog.JobIoBegin(100);
            for (int i = 0; i < 100000 && !dialog.IsCancelled(); ++i) {
                ++calls;
                dialog.JobIoCompletedSteps(1);
            }
            dialog.JobIoEnd(E_REQUEST_ABORTED);
            return int(E_REQUEST_ABORTED);
        };
        waiting = [&] { return calls.load() >= 3; };
    } else if (job == QLatin1String("uncancellable")) {
        // Like the wipe: it runs to its end whatever happens, and every call after the release returns at once.
        body.body = [&] {
            dialog.JobIoBegin(500);
            for (int i = 0; i < 500; ++i) {
                ++calls;
                dialog.JobIoCompletedSteps(1);
                dialog.SetMessageText2(L"file");
            }
            dialog.JobIoEnd(0);
            return 0;
        };
        waiting = [&] { return calls.load() >= 3; };
    } else if (job == QLatin1String("box")) {
        body.body = [&] {
            dialog.JobIoBegin(1);
            firstAnswer = AskYesNo();
            // The next question of the same job comes back unanswered too, without a box.
            secondAnswer = AskYesNo();
            dialog.JobIoEnd(E_REQUEST_ABORTED);
            return int(E_REQUEST_ABORTED);
        };
        waiting = [&] { return !boxes.seen.isEmpty(); };
    }

    std::optional<ProgressRunResult> run;
    std::unique_ptr<vora::vaultora::WorkerThread> worker;
    vora::vaultora::TimedProgressJob timed(100);
    const auto start = [&] {
        if (job == QLatin1String("timed")) {
            // The clock's progress calls wait for the GUI thread; the job itself never reports.
            const int result = timed.Run(
                [](void* flag) {
                    return WaitFor([flag] { return static_cast<std::atomic<bool>*>(flag)->load(); }) ? 7 : -1;
                },
                &loopEnded, dialog);
            run = ProgressRunResult {result, vora::vaultora::IsCancelRequested(&dialog)};
            return;
        }
        worker = StartWorker(body);
        run = RunUnderProgress(dialog, *worker);
    };
    if (job == QLatin1String("timed"))
        waiting = [&] { return bar->value() >= 1; };

    QTimer::singleShot(0, this, start);
    WhenOnGui(this, waiting, [&] {
        loopEnded = true;
        QCoreApplication::exit(0);
    });
    {
        const Watchdog watchdog("the run still waits for its job", kRunLimitMs);
        QCOMPARE(QCoreApplication::exec(), 0);
    }
    QVERIFY(run.has_value());
    if (worker)
        QVERIFY(worker->isFinished());
    QCOMPARE(run->code, code);
    QCOMPARE(run->cancelled, cancelled);
    if (job == QLatin1String("uncancellable"))
        QCOMPARE(calls.load(), 500);
    if (job == QLatin1String("box")) {
        QCOMPARE(boxes.seen.size(), qsizetype(1));
        QVERIFY(firstAnswer.load() != QMessageBox::Yes);
        QCOMPARE(secondAnswer.load(), int(QMessageBox::NoButton));
    }
}

// The stick is pulled while a job waits for the user's answer: the real removal (its mount goes from the mount
// table) cancels the job before the warning is shown, not only once the warning is answered and the loops end.
void TestProgressRun::unpluggingCancelsRunningJob()
{
    ProgressDialog dialog(nullptr);
    dialog.SetCancelEnabled(true);
    auto* text1 = dialog.findChild<KSqueezedTextLabel*>(QStringLiteral("lblText1"));
    auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("btnCancel"));
    QVERIFY(text1 && cancel);

    std::atomic<bool> asking {false};
    std::atomic<bool> cancelSeen {false};
    std::atomic<bool> warningSeen {false};
    std::atomic<bool> warningAnswered {false};
    std::atomic<bool> answeredBeforeCancel {false};
    std::atomic<int> before {-1};
    std::atomic<int> after {-1};
    std::atomic<bool> stopped {false};
    QString shownText;
    bool buttonEnabled = true;
    int warnings = 0;
    // The job's question is answered Yes; the warning stays open until the job has seen its cancel, or until a
    // limit, so that a cancel made only by the end of the loops is told apart.
    QElapsedTimer warningOpen;
    QTimer boxes;
    boxes.setInterval(10);
    QObject::connect(&boxes, &QTimer::timeout, &boxes, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible())
                continue;
            if (!box->text().contains(QStringLiteral("unplugging"))) {
                if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                    yes->click();
                return;
            }
            if (!warningOpen.isValid()) {
                warningOpen.start();
                ++warnings;
                shownText = text1->fullText();
                buttonEnabled = cancel->isEnabled();
                warningSeen = true;
            }
            if (cancelSeen.load() || warningOpen.hasExpired(kWarningLimitMs)) {
                warningAnswered = true;
                box->button(QMessageBox::Ok)->click();
            }
            return;
        }
    });
    boxes.start();
    WhenOnGui(
        this, [&] { return asking.load(); }, [] { QVERIFY(g_device->WriteTable(false)); });
    WorkerJob job {[&] {
        dialog.JobIoBegin(100);
        before = AskYesNo();
        asking = true;
        stopped = WaitFor([&] { return vora::vaultora::IsCancelRequested(&dialog); });
        answeredBeforeCancel = warningAnswered.load();
        cancelSeen = true;
        // The dialog is looked at while the warning is open, before the job's end empties it.
        WaitFor([&] { return warningSeen.load(); });
        after = AskYesNo();
        dialog.JobIoEnd(E_REQUEST_ABORTED);
        return int(E_REQUEST_ABORTED);
    }};
    auto worker = StartWorker(job);
    std::optional<ProgressRunResult> run;
    {
        const Watchdog watchdog("the cancelled job did not end", kRunLimitMs);
        run = RunUnderProgress(dialog, *worker);
    }
    QVERIFY(App()->IsDeviceRemoved());
    QCOMPARE(warnings, 1);
    QVERIFY(stopped.load());
    QVERIFY2(!answeredBeforeCancel.load(), "the job was cancelled only after the warning was answered");
    QCOMPARE(before.load(), int(QMessageBox::Yes));
    // The job's next question comes back unanswered, without a box.
    QCOMPARE(after.load(), int(QMessageBox::NoButton));
    QCOMPARE(shownText, QStringLiteral("Canceling..."));
    QVERIFY(!buttonEnabled);
    QCOMPARE(run->code, int(E_REQUEST_ABORTED));
    QVERIFY(run->cancelled);
}

// The cases run inside a real Application on a simulated stick, whose removal the application watches for.
int main(int argc, char** argv)
{
    return RunOnSimulatedStick<TestProgressRun>(argc, argv, [](TestDevice& device) { g_device = &device; });
}

#include "TestProgressRun.moc"

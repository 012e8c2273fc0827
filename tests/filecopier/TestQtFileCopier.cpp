/*
 * Checks QtFileCopier on its own, with no window. Questions about existing targets and failed
 * steps are answered through CopierRecorder callbacks instead of boxes. The tests cover queue
 * order and request numbering, how single and "all" answers play out across files, runs and queued
 * requests, error answers, cancelling, and destroying the copier while a question is open. After
 * each run they check result() per request id and the files left in a fresh temporary folder.
 */
#include "filecopier/QtFileCopier.h"

#include "filecopier/CopierRecorder.h"
#include "filecopier/FileTree.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using vora::vaultora::QtFileCopier;
using Answer = QtFileCopier::Answer;
using Result = QtFileCopier::Result;

namespace {

// Splits a script such as "O SA" on spaces, ignoring empty parts, into answers given in order. A
// word not in the table, such as X, maps to a default-constructed Answer, so tests using X detect
// it on their own.
QList<Answer> ParseAnswers(const QString& script)
{
    static const QHash<QString, Answer> names {{"O", Answer::Overwrite},
                                               {"S", Answer::Skip},
                                               {"OA", Answer::OverwriteAll},
                                               {"SA", Answer::SkipAll},
                                               {"C", Answer::Cancel}};
    QList<Answer> answers;
    for (const QString& word : script.split(' ', Qt::SkipEmptyParts))
        answers << names.value(word);
    return answers;
}

} // namespace

class TestQtFileCopier : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void runsRequestsInQueueOrder_data();
    void runsRequestsInQueueOrder();
    void answersToExistingTargets_data();
    void answersToExistingTargets();
    void allAnswersLastOneRun_data();
    void allAnswersLastOneRun();
    void answersToErrors_data();
    void answersToErrors();
    void destroyedWhileAskingLeavesTargetsAlone();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_source;
    QString m_target;
};

void TestQtFileCopier::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_source = m_dir->path() + "/source";
    m_target = m_dir->path() + "/target";
    QVERIFY(QDir().mkpath(m_source) && QDir().mkpath(m_target));
}

void TestQtFileCopier::runsRequestsInQueueOrder_data()
{
    // Without auto reset, results stay readable until reset() is called; with it, they are
    // expected to be cleared once the run ends.
    QTest::addColumn<bool>("autoReset");
    QTest::newRow("results kept until reset") << false;
    QTest::newRow("auto reset") << true;
}

void TestQtFileCopier::runsRequestsInQueueOrder()
{
    QFETCH(bool, autoReset);
    QVERIFY(filetree::Write(m_source + "/a", "a"));
    QVERIFY(filetree::Write(m_source + "/b", "b"));
    QVERIFY(filetree::Write(m_source + "/tree/c", "c"));
    // The existing target makes this request ask a question, and the request is expected to end
    // Skipped.
    QVERIFY(filetree::Write(m_source + "/exists", "new"));
    QVERIFY(filetree::Write(m_target + "/exists", "old"));

    QtFileCopier copier;
    copier.setAutoReset(autoReset);
    CopierRecorder recorder(copier);
    // Nothing answers the questions: the copier skips on its own.
    const QList<int> requests {
        copier.copy(m_source + "/a", m_target, 0), copier.copyDirectory(m_source + "/tree", m_target, 0),
        copier.move(m_source + "/b", m_target, 0), copier.copy(m_source + "/missing", m_target, 0),
        copier.copy(m_source + "/exists", m_target, 0)};
    QVERIFY(recorder.WaitDone());

    // A missing source fails, and the unanswered existing target is skipped; the other three
    // complete.
    const QList<Result> expected {Result::Completed, Result::Completed, Result::Completed, Result::Failed,
                                  Result::Skipped};
    // Requests start in exactly the order they were queued.
    QCOMPARE(recorder.started, requests);
    for (int i = 0; i < requests.size(); ++i) {
        // Uses value(i), so a short finished list fails the comparison with a default pair rather
        // than indexing out of range.
        QCOMPARE(recorder.finished.value(i), qMakePair(requests[i], expected[i]));
        QCOMPARE(copier.result(requests[i]), autoReset ? Result::Unknown : expected[i]);
        if (i > 0)
            QVERIFY(requests[i] > requests[i - 1]);
    }
    // The whole queue ends with one done signal, carrying an error because one request Failed.
    QCOMPARE(recorder.doneCount, 1);
    QVERIFY(recorder.doneError);
    QVERIFY(!copier.isBusy());
    QCOMPARE(filetree::Read(m_target + "/a"), QByteArray("a"));
    QCOMPARE(filetree::Read(m_target + "/b"), QByteArray("b"));
    // A completed move removes its source.
    QVERIFY(!filetree::Exists(m_source + "/b"));
    QCOMPARE(filetree::Read(m_target + "/tree/c"), QByteArray("c"));
    QCOMPARE(filetree::Read(m_target + "/exists"), QByteArray("old"));

    // This is QtFileCopier::reset, which clears stored results, so even the non-auto-reset row now
    // reads Unknown.
    copier.reset();
    QCOMPARE(copier.result(requests.first()), Result::Unknown);
    // A later run numbers on.
    const int next = copier.copy(m_source + "/a", m_dir->path(), 0);
    QVERIFY(next > requests.last());
    QVERIFY(recorder.WaitDone(2));
    QVERIFY(!recorder.doneError);
}

void TestQtFileCopier::answersToExistingTargets_data()
{
    QTest::addColumn<bool>("move");
    QTest::addColumn<QString>("answers"); // O overwrite, S skip, OA/SA overwrite/skip all, C cancel, X cancelAll()
    QTest::addColumn<QString>("targets"); // what f1 f2 f3 hold afterwards
    QTest::addColumn<int>("questions");
    QTest::addColumn<Result>("result");
    QTest::addColumn<Result>("nextResult"); // of a copy queued behind

    QTest::newRow("overwrite each") << false << "O O O"
                                    << "new new new" << 3 << Result::Completed << Result::Completed;
    QTest::newRow("skip each") << false << "S S S"
                               << "old old old" << 3 << Result::Skipped << Result::Completed;
    QTest::newRow("overwrite all") << false << "OA"
                                   << "new new new" << 1 << Result::Completed << Result::Completed;
    QTest::newRow("skip all") << false << "SA"
                              << "old old old" << 1 << Result::Skipped << Result::Completed;
    QTest::newRow("overwrite, then skip all") << false << "O SA"
                                              << "new old old" << 2 << Result::Skipped << Result::Completed;
    QTest::newRow("skip, then overwrite all") << false << "S OA"
                                              << "old new new" << 2 << Result::Skipped << Result::Completed;
    QTest::newRow("cancel") << false << "O C"
                            << "new old old" << 2 << Result::Cancelled << Result::Cancelled;
    QTest::newRow("cancelAll while asking") << false << "O X"
                                            << "new old old" << 2 << Result::Cancelled << Result::Cancelled;
    QTest::newRow("move, overwrite all") << true << "OA"
                                         << "new new new" << 1 << Result::Completed << Result::Completed;
    QTest::newRow("move, overwrite then skip all") << true << "O SA"
                                                   << "new old old" << 2 << Result::Skipped << Result::Completed;
    QTest::newRow("move, cancel") << true << "C"
                                  << "old old old" << 1 << Result::Cancelled << Result::Cancelled;
}

void TestQtFileCopier::answersToExistingTargets()
{
    QFETCH(bool, move);
    QFETCH(QString, answers);
    QFETCH(QString, targets);
    QFETCH(int, questions);
    QFETCH(Result, result);
    QFETCH(Result, nextResult);
    const QStringList names {"f1", "f2", "f3"};
    for (const QString& name : names) {
        QVERIFY(filetree::Write(m_source + "/set/" + name, "new"));
        QVERIFY(filetree::Write(m_target + "/set/" + name, "old"));
    }
    QVERIFY(filetree::Write(m_source + "/next", "next"));

    QtFileCopier copier;
    CopierRecorder recorder(copier);
    // For "O X", the callback lets the first question take O. At the second question it calls
    // cancelAll and returns true instead of answering, as the never-answering callback in
    // destroyedWhileAskingLeavesTargetsAlone does.
    const bool cancelInstead = answers.endsWith(" X");
    recorder.AnswerOverwrites(ParseAnswers(answers), [&] {
        if (!cancelInstead || recorder.questions.size() < 2)
            return false;
        copier.cancelAll();
        return true;
    });
    const int request = move ? copier.moveDirectory(m_source + "/set", m_target, 0)
                             : copier.copyDirectory(m_source + "/set", m_target, 0);
    // Queued behind the directory request, to show whether a cancel spreads to later requests.
    const int next = copier.copy(m_source + "/next", m_target, 0);
    QVERIFY(recorder.WaitDone());

    QCOMPARE(recorder.questions.size(), questions);
    QCOMPARE(copier.result(request), result);
    QCOMPARE(copier.result(next), nextResult);
    QCOMPARE(filetree::Exists(m_target + "/next"), nextResult == Result::Completed);
    const QStringList expected = targets.split(' ');
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(filetree::Read(m_target + "/set/" + names[i]), expected[i].toLatin1());
        // A move deletes exactly the sources that replaced their targets.
        const bool sourceLeft = !move || expected[i] == "old";
        QCOMPARE(filetree::Exists(m_source + "/set/" + names[i]), sourceLeft);
    }
    // A completed move removes the set folder. A copy, or a move that skipped or cancelled any
    // file, leaves it.
    QCOMPARE(filetree::Exists(m_source + "/set"), !move || result != Result::Completed);
    // Nothing stray may be left anywhere under the temporary folder, whatever the answers were.
    QCOMPARE(filetree::Leftovers(m_dir->path()), QStringList());
}

void TestQtFileCopier::allAnswersLastOneRun_data()
{
    // The "all" answer of one run, then what the single answer of the next run does.
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QByteArray>("afterFirstRun");
    QTest::addColumn<QByteArray>("afterSecondRun");
    // The first run queues two copies of the same f and asks once, since the "all" answer also
    // covers the second copy. A later run asks again and takes the script's second answer.
    QTest::newRow("skip all, then overwrite") << "SA O" << QByteArray("old") << QByteArray("new");
    QTest::newRow("overwrite all, then skip") << "OA S" << QByteArray("new") << QByteArray("old");
}

void TestQtFileCopier::allAnswersLastOneRun()
{
    QFETCH(QString, answers);
    QFETCH(QByteArray, afterFirstRun);
    QFETCH(QByteArray, afterSecondRun);
    QVERIFY(filetree::Write(m_source + "/f", "new"));
    QVERIFY(filetree::Write(m_target + "/f", "old"));
    QtFileCopier copier;
    CopierRecorder recorder(copier);
    recorder.AnswerOverwrites(ParseAnswers(answers));
    copier.copy(m_source + "/f", m_target, 0);
    copier.copy(m_source + "/f", m_target, 0);
    QVERIFY(recorder.WaitDone());
    QCOMPARE(recorder.questions.size(), 1);
    QCOMPARE(filetree::Read(m_target + "/f"), afterFirstRun);
    // A later, separate copy asks again.
    QVERIFY(filetree::Write(m_target + "/f", "old"));
    copier.copy(m_source + "/f", m_target, 0);
    QVERIFY(recorder.WaitDone(2));
    QCOMPARE(recorder.questions.size(), 2);
    QCOMPARE(filetree::Read(m_target + "/f"), afterSecondRun);
}

void TestQtFileCopier::answersToErrors_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<Result>("result");
    QTest::newRow("retry once the folder is there") << Answer::Retry << Result::Completed;
    // Skipping a failed step ends Failed, not Skipped.
    QTest::newRow("skip") << Answer::Skip << Result::Failed;
    QTest::newRow("cancel") << Answer::Cancel << Result::Cancelled;
}

void TestQtFileCopier::answersToErrors()
{
    QFETCH(Answer, answer);
    QFETCH(Result, result);
    QVERIFY(filetree::Write(m_source + "/f", "f"));
    const QString missing = m_dir->path() + "/later";

    QtFileCopier copier;
    CopierRecorder recorder(copier);
    QString message;
    // The first string is unused. The recorder logs the question under the missing folder's path,
    // and the message text must also name it.
    recorder.AnswerErrors([&](const QString&, const QString& text) {
        message = text;
        if (answer == Answer::Retry)
            QDir().mkpath(missing);
        return answer;
    });
    const int request = copier.copy(m_source + "/f", missing, 0);
    QVERIFY(recorder.WaitDone());

    QCOMPARE(recorder.questions, QStringList {missing});
    QVERIFY2(message.contains(missing), qPrintable(message));
    QCOMPARE(copier.result(request), result);
    QCOMPARE(filetree::Exists(missing + "/f"), result == Result::Completed);
}

void TestQtFileCopier::destroyedWhileAskingLeavesTargetsAlone()
{
    QVERIFY(filetree::Write(m_source + "/f", "new"));
    QVERIFY(filetree::Write(m_target + "/f", "old"));
    // Held in a unique_ptr so the copier can be destroyed while its question is still open.
    auto copier = std::make_unique<QtFileCopier>();
    CopierRecorder recorder(*copier);
    recorder.AnswerOverwrites({}, [] { return true; }); // never answers
    copier->move(m_source + "/f", m_target, 0);
    // Waits up to 10 seconds for the move to reach its question.
    QVERIFY(QTest::qWaitFor([&] { return !recorder.questions.isEmpty(); }, 10000));
    // This is unique_ptr::reset, which destroys the copier mid-question, not QtFileCopier::reset.
    copier.reset();
    // Destruction during the question leaves both files as they were, and no partial files remain.
    QCOMPARE(filetree::Read(m_target + "/f"), QByteArray("old"));
    QCOMPARE(filetree::Read(m_source + "/f"), QByteArray("new"));
    QCOMPARE(filetree::Leftovers(m_dir->path()), QStringList());
}

// No widgets are used here, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestQtFileCopier)
#include "TestQtFileCopier.moc"

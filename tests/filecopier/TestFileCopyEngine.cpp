/*
 * Tests FileCopyEngine's Copy and Move against real files, answering its overwrite and error
 * questions from a ScriptedHost. Each test builds a source folder and a target folder with Places,
 * either on the same file system or on a tmpfs of their own, and fills them through filetree. It
 * then runs the engine and checks the returned Outcome, the questions asked in order, and listings
 * of both trees. It also checks that no .vora-copy-* temporaries are left behind. Cross-device
 * rows need a tmpfs mount and are skipped when the mount fails.
 */
#include "filecopier/FileCopyEngine.h"

#include "filecopier/FileTree.h"
#include "support/SkipNoTmpfs.h"
#include "support/TempStore.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <sys/stat.h>

using vora::test::TmpfsMount;
using vora::vaultora::FileCopyEngine;
using Decision = FileCopyEngine::Decision;
using Outcome = FileCopyEngine::Outcome;

namespace {

// Answers the engine's questions from lists, in order (Skip once a list is used up), and records them.
class ScriptedHost : public FileCopyEngine::IHost
{
public:
    // AskOverwrite takes these answers from the front, one per question; AskError does the same
    // with errorAnswers.
    QList<Decision> overwriteAnswers;
    QList<Decision> errorAnswers;
    // Tests compare this whole list, so both the number of questions and their order are checked.
    QStringList asked; // "overwrite <target>" or "error <path>"
    QString lastMessage;
    // Called on every Progress report. Once it returns true the host stays cancelled, because
    // m_cancelled is never reset.
    std::function<bool(qint64 done, qint64 total)> cancelWhen;
    // Runs only when AskError is about to return Proceed, so a test can change the disk, for
    // example free space, before the engine tries again.
    std::function<void()> beforeRetry;

    void Progress(const QByteArray&, const QByteArray&, qint64 done, qint64 total) override
    {
        // The two byte arrays are ignored. Cancelling only sets the flag, which the engine sees
        // when it calls IsCancelled.
        if (cancelWhen && cancelWhen(done, total))
            m_cancelled = true;
    }
    Decision AskOverwrite(const QString&, const QString& target) override
    {
        asked << QStringLiteral("overwrite ") + target;
        return overwriteAnswers.isEmpty() ? Decision::Skip : overwriteAnswers.takeFirst();
    }
    Decision AskError(const QString& path, const QString& message) override
    {
        asked << QStringLiteral("error ") + path;
        lastMessage = message;
        const Decision decision = errorAnswers.isEmpty() ? Decision::Skip : errorAnswers.takeFirst();
        // A Skip or Cancel answer does not run beforeRetry.
        if (decision == Decision::Proceed && beforeRetry)
            beforeRetry();
        return decision;
    }
    bool IsCancelled() override { return m_cancelled; }

private:
    bool m_cancelled = false;
};

// A source folder on the temporary disk and a target folder there or on a tmpfs of its own.
struct Places
{
    // The default tmpfs size is 64 * 1024 * 1024 = 67108864 bytes, which holds the 17 MiB and 40
    // MiB test files.
    explicit Places(bool crossDevice, qint64 tmpfsBytes = 64 * 1024 * 1024)
    {
        source = dir.path() + QStringLiteral("/source");
        QDir().mkpath(source);
        if (crossDevice) {
            // The constructor does not check whether the mount worked. Ready reports that, and
            // REQUIRE_PLACES skips the test on failure.
            mount = std::make_unique<TmpfsMount>(tmpfsBytes);
            target = mount->Path();
        } else {
            target = dir.path() + QStringLiteral("/target");
            QDir().mkpath(target);
        }
    }
    // Without a mount only the temporary folder has to be valid.
    bool Ready() const { return dir.isValid() && (!mount || mount->Mounted()); }

    QTemporaryDir dir;
    std::unique_ptr<TmpfsMount> mount;
    QString source;
    QString target;
};

// The do/while(false) wrapper makes the macro act as one statement, so it can follow an if without
// braces.
#define REQUIRE_PLACES(places)                                                                                         \
    do {                                                                                                               \
        if (!(places).Ready())                                                                                         \
            VORA_SKIP_NO_TMPFS(QStringLiteral("mount failed"));                                                        \
    } while (false)

} // namespace

class TestFileCopyEngine : public QObject
{
    Q_OBJECT

private slots:
    void copiesFileWithTimesAndMode_data();
    void copiesFileWithTimesAndMode();
    void copiesTreeWithLinksAsLinks_data();
    void copiesTreeWithLinksAsLinks();
    void movesRenamingOrCopying_data();
    void movesRenamingOrCopying();
    void answersToAnExistingTarget_data();
    void answersToAnExistingTarget();
    void crossDeviceMoveKeepsSkippedSources();
    void fullDeviceKeepsSourceAndLeavesNoPartialFile_data();
    void fullDeviceKeepsSourceAndLeavesNoPartialFile();
    void cancelMidFileLeavesNoTarget_data();
    void cancelMidFileLeavesNoTarget();
    void reportsErrors_data();
    void reportsErrors();
};

void TestFileCopyEngine::copiesFileWithTimesAndMode_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("crossDevice");
    // Across file systems the kernel cannot copy a tmpfs file: the read/write path runs.
    for (const bool cross : {false, true}) {
        const char* where = cross ? "to tmpfs" : "same file system";
        // 0 and 1 byte are the edge sizes. 17 * 1024 * 1024 + 3 = 17825795 bytes leaves a 3-byte
        // remainder past a whole number of KiB.
        QTest::addRow("empty, %s", where) << qint64(0) << cross;
        QTest::addRow("one byte, %s", where) << qint64(1) << cross;
        QTest::addRow("several chunks and a tail, %s", where) << qint64(17 * 1024 * 1024 + 3) << cross;
    }
}

void TestFileCopyEngine::copiesFileWithTimesAndMode()
{
    QFETCH(qint64, size);
    QFETCH(bool, crossDevice);
    Places places(crossDevice);
    REQUIRE_PLACES(places);
    // Pattern is a xorshift sequence, so the same size and seed always give the same bytes.
    const QByteArray content = filetree::Pattern(size);
    // Write sets the modification time to 1234567890 s plus 123456789 ns. Because List prints
    // nanoseconds, the copy must keep the sub-second part. Mode 0640 must survive too.
    QVERIFY(filetree::Write(places.source + "/data.bin", content, 1234567890, 0640));
    const QStringList before = filetree::List(places.source);

    ScriptedHost host;
    FileCopyEngine engine(host);
    QCOMPARE(engine.Copy(places.source + "/data.bin", places.target), Outcome::Completed);

    // List uses paths relative to its root, so the two trees compare line by line: type, mode,
    // nanosecond mtime and content hash.
    QCOMPARE(filetree::List(places.target), before);
    // A full byte comparison, because List compares only a qHash of the content.
    QVERIFY(filetree::Read(places.target + "/data.bin") == content);
    QCOMPARE(filetree::List(places.source), before);
    // A plain copy to a free target must not ask any question.
    QCOMPARE(host.asked, QStringList());
}

void TestFileCopyEngine::copiesTreeWithLinksAsLinks_data()
{
    QTest::addColumn<bool>("crossDevice");
    QTest::newRow("same file system") << false;
    QTest::newRow("to tmpfs") << true;
}

void TestFileCopyEngine::copiesTreeWithLinksAsLinks()
{
    QFETCH(bool, crossDevice);
    Places places(crossDevice);
    REQUIRE_PLACES(places);
    // outside.txt lies beside the source folder, not inside it. The tree's absolute out-link
    // points to it, so equal listings mean the link was copied as a link with the same target
    // text, not as a copy of the file's content.
    const QString outside = places.dir.path() + "/outside.txt";
    QVERIFY(filetree::Write(outside, "not to be copied"));
    QVERIFY(filetree::MakeTree(places.source + "/tree", outside));
    const QStringList before = filetree::List(places.source);

    ScriptedHost host;
    FileCopyEngine engine(host);
    // Copying a folder into target creates target/tree. Both listings therefore start with "tree/"
    // and compare directly.
    QCOMPARE(engine.Copy(places.source + "/tree", places.target), Outcome::Completed);

    QCOMPARE(filetree::List(places.target), before);
    QCOMPARE(filetree::List(places.source), before);
    QCOMPARE(host.asked, QStringList());
}

void TestFileCopyEngine::movesRenamingOrCopying_data()
{
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("crossDevice");
    QTest::newRow("file, same file system") << false << false;
    QTest::newRow("file, to tmpfs") << false << true;
    QTest::newRow("folder, same file system") << true << false;
    QTest::newRow("folder, to tmpfs") << true << true;
}

void TestFileCopyEngine::movesRenamingOrCopying()
{
    QFETCH(bool, folder);
    QFETCH(bool, crossDevice);
    Places places(crossDevice);
    REQUIRE_PLACES(places);
    const QString name = folder ? QStringLiteral("tree") : QStringLiteral("file.bin");
    if (folder)
        QVERIFY(filetree::MakeTree(places.source + "/tree", places.dir.path() + "/outside"));
    else
        QVERIFY(filetree::Write(places.source + "/file.bin", filetree::Pattern(100000), 1500000000, 0600));
    const QStringList before = filetree::List(places.source);
    // Inode uses lstat, so this is the inode of the file or of the tree's top folder itself.
    const ino_t inode = filetree::Inode(places.source + '/' + name);

    ScriptedHost host;
    FileCopyEngine engine(host);
    QCOMPARE(engine.Move(places.source + '/' + name, places.target), Outcome::Completed);

    QCOMPARE(filetree::List(places.target), before);
    // An empty listing means the move left nothing below the source folder, including the tree
    // folder itself.
    QCOMPARE(filetree::List(places.source), QStringList());
    // Inside one file system a move is a rename: the very same file.
    QCOMPARE(filetree::Inode(places.target + '/' + name) == inode, !crossDevice);
    QCOMPARE(host.asked, QStringList());
}

void TestFileCopyEngine::answersToAnExistingTarget_data()
{
    QTest::addColumn<bool>("move");
    QTest::addColumn<bool>("crossDevice");
    QTest::addColumn<Decision>("answer");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("sourceKept");
    // Columns: move, crossDevice, answer, expected outcome, whether the target now holds the new
    // content, and whether the source still exists. A copy always keeps its source; a move keeps
    // it on Skip and Cancel.
    QTest::newRow("copy, overwrite") << false << false << Decision::Proceed << Outcome::Completed << true << true;
    QTest::newRow("copy, skip") << false << false << Decision::Skip << Outcome::Skipped << false << true;
    QTest::newRow("copy, cancel") << false << false << Decision::Cancel << Outcome::Cancelled << false << true;
    QTest::newRow("move, overwrite") << true << false << Decision::Proceed << Outcome::Completed << true << false;
    QTest::newRow("move, skip") << true << false << Decision::Skip << Outcome::Skipped << false << true;
    QTest::newRow("move to tmpfs, overwrite")
        << true << true << Decision::Proceed << Outcome::Completed << true << false;
    QTest::newRow("move to tmpfs, skip") << true << true << Decision::Skip << Outcome::Skipped << false << true;
    QTest::newRow("move to tmpfs, cancel") << true << true << Decision::Cancel << Outcome::Cancelled << false << true;
}

void TestFileCopyEngine::answersToAnExistingTarget()
{
    QFETCH(bool, move);
    QFETCH(bool, crossDevice);
    QFETCH(Decision, answer);
    QFETCH(Outcome, outcome);
    QFETCH(bool, replaced);
    QFETCH(bool, sourceKept);
    Places places(crossDevice);
    REQUIRE_PLACES(places);
    // The two contents differ, so Read shows which one ended up at the target.
    QVERIFY(filetree::Write(places.source + "/f", "new content"));
    QVERIFY(filetree::Write(places.target + "/f", "old"));

    ScriptedHost host;
    host.overwriteAnswers = {answer};
    FileCopyEngine engine(host);
    QCOMPARE(move ? engine.Move(places.source + "/f", places.target) : engine.Copy(places.source + "/f", places.target),
             outcome);

    // Exactly one question, for the clashing target, whatever the answer.
    QCOMPARE(host.asked, QStringList {"overwrite " + places.target + "/f"});
    QCOMPARE(filetree::Read(places.target + "/f"), replaced ? QByteArray("new content") : QByteArray("old"));
    QCOMPARE(filetree::Exists(places.source + "/f"), sourceKept);
    if (sourceKept)
        QCOMPARE(filetree::Read(places.source + "/f"), QByteArray("new content"));
    // No temporary may stay below the target after an overwrite, a skip or a cancel.
    QCOMPARE(filetree::Leftovers(places.target), QStringList());
}

void TestFileCopyEngine::crossDeviceMoveKeepsSkippedSources()
{
    Places places(true);
    REQUIRE_PLACES(places);
    QVERIFY(filetree::Write(places.source + "/tree/a", "a"));
    QVERIFY(filetree::Write(places.source + "/tree/sub/b", "new b"));
    QVERIFY(filetree::Write(places.source + "/tree/sub/c", "c"));
    QVERIFY(filetree::Write(places.target + "/tree/sub/b", "old b"));

    ScriptedHost host;
    // Only sub/b clashes, so this single Skip is spent on it; a and c are moved without a
    // question.
    host.overwriteAnswers = {Decision::Skip};
    FileCopyEngine engine(host);
    // The whole move is expected to report Skipped once one entry was skipped, even though a and c
    // went.
    QCOMPARE(engine.Move(places.source + "/tree", places.target), Outcome::Skipped);

    // What went is gone from the source; the declined file and the folders holding it stay.
    QCOMPARE(QDir(places.source + "/tree").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList {"sub"});
    QCOMPARE(QDir(places.source + "/tree/sub").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList {"b"});
    QCOMPARE(filetree::Read(places.source + "/tree/sub/b"), QByteArray("new b"));
    QCOMPARE(filetree::Read(places.target + "/tree/a"), QByteArray("a"));
    QCOMPARE(filetree::Read(places.target + "/tree/sub/b"), QByteArray("old b"));
    QCOMPARE(filetree::Read(places.target + "/tree/sub/c"), QByteArray("c"));
}

void TestFileCopyEngine::fullDeviceKeepsSourceAndLeavesNoPartialFile_data()
{
    QTest::addColumn<bool>("move");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("retryAfterFreeing");
    QTest::newRow("copy, skip") << false << false << false;
    QTest::newRow("move, skip") << true << false << false;
    QTest::newRow("move of a folder, skip") << true << true << false;
    QTest::newRow("copy, retry after freeing space") << false << false << true;
    QTest::newRow("move, retry after freeing space") << true << false << true;
}

void TestFileCopyEngine::fullDeviceKeepsSourceAndLeavesNoPartialFile()
{
    QFETCH(bool, move);
    QFETCH(bool, folder);
    QFETCH(bool, retryAfterFreeing);
    // The tmpfs has 1536 * 1024 = 1572864 bytes. After the 1048576-byte ballast about 524288 bytes
    // remain, which holds "small" but not the 1 MiB file.
    Places places(true, 1536 * 1024);
    REQUIRE_PLACES(places);
    // Seeds 7 and 3 give the big file and the ballast different contents.
    const QByteArray big = filetree::Pattern(1024 * 1024, 7);
    QVERIFY(filetree::Write(places.target + "/ballast", filetree::Pattern(1024 * 1024, 3)));
    QString source = places.source + "/big";
    if (folder) {
        // Entries go in name order: the small file fits, the big one does not.
        QVERIFY(filetree::Write(places.source + "/tree/a-small", "small"));
        QVERIFY(filetree::Write(places.source + "/tree/b-big", big));
        source = places.source + "/tree";
    } else {
        QVERIFY(filetree::Write(source, big));
    }
    // The engine is expected to report the error at this path, the big file's target.
    const QString bigTarget = places.target + (folder ? "/tree/b-big" : "/big");

    ScriptedHost host;
    if (retryAfterFreeing) {
        host.errorAnswers = {Decision::Proceed};
        // The lambda captures places by reference, which is fine because the engine runs within
        // this scope. Removing the ballast leaves room for the retry.
        host.beforeRetry = [&] { QFile::remove(places.target + "/ballast"); };
    }
    FileCopyEngine engine(host);
    const Outcome outcome = move ? engine.Move(source, places.target) : engine.Copy(source, places.target);

    // One error question only. In the retry rows the second attempt succeeds; in the others the
    // empty answer list yields Skip.
    QCOMPARE(host.asked, QStringList {"error " + bigTarget});
    // The message must contain the system's text for ENOSPC. QVERIFY2 prints the actual message
    // when it does not.
    QVERIFY2(host.lastMessage.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(host.lastMessage));
    // Neither a failed write nor a retried one may leave a temporary file behind.
    QCOMPARE(filetree::Leftovers(places.target), QStringList());
    if (retryAfterFreeing) {
        QCOMPARE(outcome, Outcome::Completed);
        QVERIFY(filetree::Read(bigTarget) == big);
        // After a successful retry a copy keeps its source and a move removes it.
        QCOMPARE(filetree::Exists(source), !move);
        return;
    }
    // A skipped error is expected to make the whole operation report Failed.
    QCOMPARE(outcome, Outcome::Failed);
    QVERIFY(!filetree::Exists(bigTarget));
    QVERIFY(filetree::Read(folder ? source + "/b-big" : source) == big);
    if (folder) {
        QCOMPARE(filetree::Read(places.target + "/tree/a-small"), QByteArray("small"));
        QVERIFY(!filetree::Exists(source + "/a-small")); // it went completely, so it was moved
    }
}

void TestFileCopyEngine::cancelMidFileLeavesNoTarget_data()
{
    QTest::addColumn<bool>("move");
    QTest::addColumn<bool>("crossDevice");
    QTest::newRow("copy, same file system") << false << false;
    QTest::newRow("copy to tmpfs") << false << true;
    QTest::newRow("move to tmpfs") << true << true;
}

void TestFileCopyEngine::cancelMidFileLeavesNoTarget()
{
    QFETCH(bool, move);
    QFETCH(bool, crossDevice);
    Places places(crossDevice);
    REQUIRE_PLACES(places);
    // 40 * 1024 * 1024 = 41943040 bytes, large enough for the engine to report progress before the
    // copy finishes.
    const QByteArray content = filetree::Pattern(40 * 1024 * 1024);
    QVERIFY(filetree::Write(places.source + "/big", content));

    ScriptedHost host;
    qint64 cancelledAt = -1;
    // Records the first done value strictly between 0 and total, then keeps answering true. If
    // progress were only reported at 0 and at total, cancelledAt would stay -1 and the check after
    // the run fails.
    host.cancelWhen = [&](qint64 done, qint64 total) {
        if (done > 0 && done < total && cancelledAt < 0)
            cancelledAt = done;
        return cancelledAt >= 0;
    };
    FileCopyEngine engine(host);
    const QString source = places.source + "/big";
    QCOMPARE(move ? engine.Move(source, places.target) : engine.Copy(source, places.target), Outcome::Cancelled);

    QVERIFY(cancelledAt > 0);
    // Hidden is included so that a temporary file, whose name starts with a dot, would show. The
    // target must be completely empty.
    QCOMPARE(QDir(places.target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    // The source is untouched even when a move was cancelled.
    QVERIFY(filetree::Read(source) == content);
}

// Selects the extra setup each row needs. Q_DECLARE_METATYPE lets the enum be used as a QTest
// column and with QFETCH.
enum class ErrorCase { MissingSource, TargetIsFolder, FolderIntoItself, MissingTargetFolder, PipeInFolder };
Q_DECLARE_METATYPE(ErrorCase)

void TestFileCopyEngine::reportsErrors_data()
{
    QTest::addColumn<ErrorCase>("which");
    QTest::addColumn<bool>("move");
    QTest::addColumn<QString>("source"); // below the source folder
    QTest::addColumn<QString>("destination"); // below the temporary folder
    QTest::addColumn<QString>("reportedPath"); // below the temporary folder
    // Each row names the path the engine should report: the missing source itself, target/f where
    // a folder is in the way, the folder that would be copied into its own subfolder, the missing
    // destination, or the pipe.
    QTest::newRow("missing source") << ErrorCase::MissingSource << false << "nothing"
                                    << "target"
                                    << "source/nothing";
    QTest::newRow("a file onto a folder") << ErrorCase::TargetIsFolder << false << "f"
                                          << "target"
                                          << "target/f";
    QTest::newRow("a move onto a folder") << ErrorCase::TargetIsFolder << true << "f"
                                          << "target"
                                          << "target/f";
    QTest::newRow("a folder into itself") << ErrorCase::FolderIntoItself << false << "tree"
                                          << "source/tree/sub"
                                          << "source/tree";
    QTest::newRow("a folder moved into itself") << ErrorCase::FolderIntoItself << true << "tree"
                                                << "source/tree/sub"
                                                << "source/tree";
    QTest::newRow("missing target folder") << ErrorCase::MissingTargetFolder << false << "f"
                                           << "nowhere"
                                           << "nowhere";
    QTest::newRow("a pipe in a folder") << ErrorCase::PipeInFolder << false << "tree"
                                        << "target"
                                        << "source/tree/pipe";
}

void TestFileCopyEngine::reportsErrors()
{
    QFETCH(ErrorCase, which);
    QFETCH(bool, move);
    QFETCH(QString, source);
    QFETCH(QString, destination);
    QFETCH(QString, reportedPath);
    Places places(false);
    REQUIRE_PLACES(places);
    // The trailing slash lets the relative destination and reportedPath columns be appended
    // directly.
    const QString root = places.dir.path() + '/';
    QVERIFY(filetree::Write(places.source + "/f", "f"));
    QVERIFY(filetree::Write(places.source + "/tree/sub/x", "x"));
    // A non-empty folder at target/f stands where the file would go.
    if (which == ErrorCase::TargetIsFolder)
        QVERIFY(QDir().mkpath(places.target + "/f/inside"));
    if (which == ErrorCase::PipeInFolder)
        QCOMPARE(::mkfifo(QFile::encodeName(places.source + "/tree/pipe").constData(), 0600), 0);
    const QStringList sourceBefore = filetree::List(places.source);

    ScriptedHost host;
    FileCopyEngine engine(host);
    const QString from = places.source + '/' + source;
    // Every row is expected to end Failed, including the pipe row, where the rest of the folder is
    // still copied.
    QCOMPARE(move ? engine.Move(from, root + destination) : engine.Copy(from, root + destination), Outcome::Failed);

    // One error question at the expected path. With no scripted answers the host answers Skip.
    QCOMPARE(host.asked, QStringList {"error " + root + reportedPath});
    QVERIFY(!host.lastMessage.isEmpty());
    // The source must be unchanged, even for moves.
    QCOMPARE(filetree::List(places.source), sourceBefore);
    // The whole temporary folder is searched, because the folder-into-itself rows write below the
    // source.
    QCOMPARE(filetree::Leftovers(places.dir.path()), QStringList());
    if (which == ErrorCase::TargetIsFolder)
        QVERIFY(QFileInfo(places.target + "/f/inside").isDir());
    if (which == ErrorCase::PipeInFolder) // the rest of the folder still goes
        QCOMPARE(filetree::Read(places.target + "/tree/sub/x"), QByteArray("x"));
}

// Runs the tests with a QCoreApplication. The .moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestFileCopyEngine)
#include "TestFileCopyEngine.moc"

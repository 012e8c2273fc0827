/*
 * Tests the progress helpers that turn bytes into progress steps, count the steps of files and
 * directory trees, format byte texts and feed a dialog from the copy callback. RecordingDialog
 * implements the dialog interface and keeps only what these tests check: step sums per bar, the
 * last second and third texts, and the cancel flags. Chunk wraps the copy callback so that only
 * the total, the transferred count and the reason vary. initTestCase pins the numeric locale
 * before any formatting, because the expected texts use '.'.
 */
#include "util/Progress.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <vector>

using namespace vora::util;

namespace {

void WriteFile(const QString& path, qint64 size)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    // resize sets the file's size without writing any content, since the step counts depend only
    // on size.
    QVERIFY(file.resize(size));
}

// Records what a worker tells the dialog.
class RecordingDialog : public IProgressDlg
{
public:
    // Sums of the step counts reported for the total bar and the partial bar, respectively.
    int steps = 0;
    int partialSteps = 0;
    // The texts start as "unset", so a test can tell a text that was set to empty from one that
    // was never set.
    QString text2 = QStringLiteral("unset");
    QString text3 = QStringLiteral("unset");
    int text3Calls = 0;
    // Each test sets these flags directly to steer the code under test.
    bool cancelEnabled = false;
    bool cancelled = false;
    bool partialVisible = false;
    int cancelQueries = 0;

    void JobIoBegin(int) override { }
    void JobIoEnd(long) override { }
    void JobIoCompletedSteps(int n) override { steps += n; }
    void ReportError(int, int, ...) override { }
    void SetWorkerThread(pthread_t) override { }
    void JobIoBeginPartial(int) override { }
    void JobIoEndPartial() override { }
    void JobIoCompletedStepsPartial(int n) override { partialSteps += n; }
    void SetMessageText(const wchar_t*) override { }
    void SetMessageText2(const wchar_t* text) override { text2 = QString::fromWCharArray(text); }
    void SetMessageText3(const wchar_t* text) override
    {
        text3 = QString::fromWCharArray(text);
        ++text3Calls;
    }
    void SetDialogTitle(const wchar_t*) override { }
    int Exec() override { return 0; }
    bool Failed() override { return false; }
    void SetCancelEnabled(bool enabled) override { cancelEnabled = enabled; }
    bool IsCancelEnabled() override { return cancelEnabled; }
    // Counts each query and returns the flag the test preset.
    bool IsCancelled() override
    {
        ++cancelQueries;
        return cancelled;
    }
    void SetPartialBarVisible(bool visible) override { partialVisible = visible; }
    bool IsPartialBarVisible() override { return partialVisible; }
};

// Passes the same total and transferred values for both the file and the stream. The stream number
// 1 and the two -1 arguments are fixed, and only the reason varies, defaulting to 0.
std::uint32_t Chunk(CopyProgressContext& context, std::uint64_t total, std::uint64_t transferred,
                    std::uint32_t reason = 0)
{
    return CopyProgressCallback(total, transferred, total, transferred, 1, reason, -1, -1, &context);
}

} // namespace

class TestProgress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void bytesToSteps_data();
    void bytesToSteps();
    void fileSteps();
    void directorySteps();
    void directoryStepsLinkLoop();
    void directoryStepsCancelled();
    void progressText_data();
    void progressText();
    void copyCallbackSteps_data();
    void copyCallbackSteps();
    void copyCallbackCancelAndQuiet();
};

void TestProgress::initTestCase()
{
    // The byte texts use the C library's decimal point; the expected texts below use '.'.
    std::setlocale(LC_NUMERIC, "C");
}

void TestProgress::bytesToSteps_data()
{
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<int>("steps");

    // Steps are 512 KiB each, rounded up: 0 bytes gives 0 steps, 524289 bytes gives 2, and 5 GiB /
    // 524288 gives 10240.
    QTest::newRow("0") << quint64(0) << 0;
    QTest::newRow("1") << quint64(1) << 1;
    QTest::newRow("512 KiB") << quint64(524288) << 1;
    QTest::newRow("512 KiB + 1") << quint64(524289) << 2;
    QTest::newRow("5 GiB") << quint64(5368709120ULL) << 10240;
}

void TestProgress::bytesToSteps()
{
    QFETCH(quint64, bytes);
    QFETCH(int, steps);
    QCOMPARE(BytesToProgressSteps(bytes), steps);
}

void TestProgress::fileSteps()
{
    QTemporaryDir dir;
    WriteFile(dir.filePath("big"), 524289);
    // 524289 bytes is one byte over a step, so it counts as 2 steps.
    QCOMPARE(GetFileProgressSteps(dir.filePath("big").toStdWString().c_str()), 2);
    QCOMPARE(GetFileProgressSteps(dir.filePath("missing").toStdWString().c_str()), 0);
    // A directory is not a file, so it counts 0 steps here.
    QCOMPARE(GetFileProgressSteps(dir.path().toStdWString().c_str()), 0);
}

void TestProgress::directorySteps()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("empty")));
    // An empty folder counts 1 step for itself, and a missing one counts 0.
    QCOMPARE(GetDirectoryProgressSteps(dir.filePath("empty").toStdWString().c_str(), nullptr), 1);
    QCOMPARE(GetDirectoryProgressSteps(dir.filePath("missing").toStdWString().c_str(), nullptr), 0);

    const QString root = dir.filePath("two");
    QVERIFY(QDir().mkpath(root));
    WriteFile(root + "/empty-file", 0);
    WriteFile(root + "/.hidden-big", 524289);
    // The count is 1 for the folder, 0 for the empty file and 2 for the 524289-byte hidden file,
    // so hidden entries are counted.
    QCOMPARE(GetDirectoryProgressSteps(root.toStdWString().c_str(), nullptr), 3);

    // A sub-folder adds its own steps plus one; a link to a folder elsewhere counts as that folder.
    QVERIFY(QDir().mkpath(root + "/sub"));
    WriteFile(root + "/sub/f", 1);
    QVERIFY(QFile::link(dir.filePath("empty"), root + "/link-to-empty"));
    RecordingDialog dialog;
    // The count is 3 from before, plus 2 for sub (its 1 step and its 1-byte file) and 1 for the
    // link to the empty folder. Cancelling is disabled on the dialog, so nothing stops early.
    QCOMPARE(GetDirectoryProgressSteps(root.toStdWString().c_str(), &dialog), 3 + 2 + 1);
}

void TestProgress::directoryStepsLinkLoop()
{
    QTemporaryDir dir;
    const QString root = dir.filePath("loop");
    QVERIFY(QDir().mkpath(root + "/a/b"));
    WriteFile(root + "/a/b/file", 10);
    // All three links point back into the tree. The expected 4 shows that a folder reached again
    // through a link is not counted a second time.
    QVERIFY(QFile::link(root, root + "/a/b/back-to-root"));
    QVERIFY(QFile::link(root + "/a", root + "/a/b/back-to-a"));
    QVERIFY(QFile::link(root + "/a/b", root + "/a/b/self"));
    // root, a, b and the file; the links back add nothing.
    QCOMPARE(GetDirectoryProgressSteps(root.toStdWString().c_str(), nullptr), 4);
}

void TestProgress::directoryStepsCancelled()
{
    QTemporaryDir dir;
    for (int i = 0; i < 3; ++i)
        WriteFile(dir.filePath(QString::number(i)), 1);
    RecordingDialog dialog;
    dialog.cancelled = true;
    // Cancel counts only while cancelling is enabled.
    QCOMPARE(GetDirectoryProgressSteps(dir.path().toStdWString().c_str(), &dialog), 4);
    dialog.cancelEnabled = true;
    // Once cancelling is enabled, only the top folder's own step is left.
    QCOMPARE(GetDirectoryProgressSteps(dir.path().toStdWString().c_str(), &dialog), 1);
}

void TestProgress::progressText_data()
{
    QTest::addColumn<quint64>("done");
    QTest::addColumn<quint64>("total");
    QTest::addColumn<QString>("expected");

    // Totals up to 1024 are shown in bytes. With nothing done, only the total is shown.
    QTest::newRow("bytes, nothing done") << quint64(0) << quint64(1024) << "1024 bytes";
    QTest::newRow("bytes, half done") << quint64(512) << quint64(1024) << "512 / 1024 bytes";
    // The unit switches only once the total is strictly above 1024, 1024² or 1024³, and values get
    // two decimals.
    QTest::newRow("one byte above 1 KiB") << quint64(0) << quint64(1025) << "1.00 KB";
    QTest::newRow("1 MiB is still KB") << quint64(0) << quint64(1048576) << "1024.00 KB";
    QTest::newRow("one byte above 1 MiB") << quint64(0) << quint64(1048577) << "1.00 MB";
    QTest::newRow("1 GiB is still MB") << quint64(0) << quint64(1073741824) << "1024.00 MB";
    QTest::newRow("one byte above 1 GiB") << quint64(0) << quint64(1073741825) << "1.00 GB";
    // The unit follows the total. When something is done, the done count in bytes is appended
    // after four spaces.
    QTest::newRow("KB with done") << quint64(1536) << quint64(3072) << "1.50 / 3.00 KB    (1536 bytes)";
    // 1024 bytes of a 4 GiB total rounds to 0.00 in GB.
    QTest::newRow("4 GiB") << quint64(1024) << quint64(4294967296ULL) << "0.00 / 4.00 GB    (1024 bytes)";
    // A done count above 32 bits is printed in full.
    QTest::newRow("above 4 GiB done") << quint64(5368709120ULL) << quint64(6442450944ULL)
                                      << "5.00 / 6.00 GB    (5368709120 bytes)";
}

void TestProgress::progressText()
{
    QFETCH(quint64, done);
    QFETCH(quint64, total);
    QFETCH(QString, expected);
    RecordingDialog dialog;
    FormatProgressText(&dialog, done, total);
    QCOMPARE(dialog.text3, expected);
    // A null dialog must not crash: the text is built and then dropped.
    FormatProgressText(nullptr, done, total); // built and dropped
}

void TestProgress::copyCallbackSteps_data()
{
    QTest::addColumn<bool>("partialVisible");
    QTest::newRow("total bar") << false;
    QTest::newRow("partial bar") << true;
}

void TestProgress::copyCallbackSteps()
{
    QFETCH(bool, partialVisible);
    RecordingDialog dialog;
    dialog.partialVisible = partialVisible;
    CopyProgressContext context;
    context.dialog = &dialog;

    // The total is 1572964 bytes. The 65536-byte chunks give 24 calls below the total, plus 1 at
    // the total, for 25 calls.
    const std::uint64_t total = 3 * 524288 + 100;
    std::vector<std::uint64_t> chunks;
    for (std::uint64_t done = 65536; done < total; done += 65536)
        chunks.push_back(done);
    chunks.push_back(total);
    for (std::uint64_t done : chunks)
        QCOMPARE(Chunk(context, total, done), kCopyProgressContinue);

    // Three whole steps and one for the rest once the transfer is complete.
    QCOMPARE(partialVisible ? dialog.partialSteps : dialog.steps, 4);
    // The other bar receives no steps at all.
    QCOMPARE(partialVisible ? dialog.steps : dialog.partialSteps, 0);
    // Every fifth call sets the byte text.
    QCOMPARE(dialog.text3Calls, int(chunks.size() / 5));
    // A call for another reason than a finished chunk changes nothing.
    QCOMPARE(Chunk(context, total, total, 1), kCopyProgressContinue);
    // The count stays at 4 after a call with reason 1.
    QCOMPARE(partialVisible ? dialog.partialSteps : dialog.steps, 4);
}

void TestProgress::copyCallbackCancelAndQuiet()
{
    CopyProgressContext context;
    // A context without a dialog returns the quiet code.
    QCOMPARE(Chunk(context, 100, 10), kCopyProgressQuiet);
    // A null context also returns the quiet code.
    QCOMPARE(CopyProgressCallback(1, 1, 1, 1, 1, 0, -1, -1, nullptr), kCopyProgressQuiet);

    RecordingDialog dialog;
    context.dialog = &dialog;
    dialog.cancelled = true;
    // The cancelled flag is ignored while cancelling is disabled.
    QCOMPARE(Chunk(context, 100, 10), kCopyProgressContinue);
    dialog.cancelEnabled = true;
    // Once cancelling is enabled, the cancelled dialog makes the callback return the cancel code.
    QCOMPARE(Chunk(context, 100, 20), kCopyProgressCancel);
    // Both texts started as "unset" and end empty, so these calls set them to empty strings.
    QCOMPARE(dialog.text2, QString());
    QCOMPARE(dialog.text3, QString());
}

QTEST_GUILESS_MAIN(TestProgress)
#include "TestProgress.moc"

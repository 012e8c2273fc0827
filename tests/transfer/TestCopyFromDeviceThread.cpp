#include "DialogUnderBoxes.h"
#include "DropFileAccess.h"

#include "app/ProgressDialog.h"
#include "store/FileTrace.h"
#include "store/FolderManifest.h"
#include "store/StoreOperations.h"
#include "support/ProgressBars.h"
#include "transfer/CopyToTempThread.h"
#include "util/StatusCodes.h"

#include "app/KSqueezedTextLabel.h"
#include "support/BoxAnswerer.h"
#include "support/RecordingSteps.h"
#include "support/SkipNoTmpfs.h"
#include "support/TempStore.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <cwchar>
#include <functional>
#include <memory>
#include <utility>

using vora::test::Bars;
using vora::test::TempStore;
using vora::test::TmpfsMount;
using vora::vaultora::CopyToTempThread;
using vora::vaultora::FileInfoRecord;
using vora::vaultora::FolderManifest;
using vora::vaultora::ProgressDialog;

namespace {

struct Outcome
{
    int code = 0;
    bool cancelled = false;
    QList<QUrl> copied;
    QList<QUrl> transferred;
    bool failedOnlyByLeftOut = false;
    bool sourcesStayed = false;
    vora::vaultora::StoreJobEffects effects;
};

QString LeftOutText(const QString& path, HRESULT status)
{
    return QStringLiteral("%1 was left out:\n%2").arg(path, vora::util::ErrorText(status));
}

HRESULT SystemStatus(int error)
{
    return vora::util::StatusFromErrorCode(static_cast<std::uint32_t>(error));
}

QList<QUrl> Urls(const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    return urls;
}

// seen: the items as they were chosen, when they were chosen before.
Outcome RunDecrypt(const QList<QUrl>& items, const QString& hostFolder,
                   const std::function<void(ProgressDialog&)>& prepare = {}, bool move = false,
                   const vora::vaultora::SeenStoreItems& seen = {})
{
    ProgressDialog dialog;
    dialog.SetPartialBarVisible(true);
    dialog.SetCancelEnabled(true);
    if (prepare)
        prepare(dialog);
    CopyToTempThread thread(&dialog, items, hostFolder);
    thread.SetMove(move);
    thread.SetSeenItems(seen);
    thread.RunAsync();
    dialog.Exec();
    thread.wait();
    return {thread.GetReturnCode(),
            dialog.IsCancelEnabled() && dialog.IsCancelled(),
            thread.GetCopiedUrls(),
            thread.GetTransferredUrls(),
            thread.FailedOnlyByLeftOutItems(),
            thread.SourcesStayed(),
            thread.GetStoreEffects()};
}

std::vector<std::wstring> Wide(const QStringList& paths)
{
    std::vector<std::wstring> wide;
    for (const QString& path : paths)
        wide.push_back(path.toStdWString());
    return wide;
}

QByteArray Pattern(int size, char seed)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = static_cast<char>(seed + i * 7);
    return data;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

FileInfoRecord Record(const QString& name, bool folder)
{
    FileInfoRecord record {};
    record.attributes = folder ? 16 : 0;
    const std::wstring wide = name.toStdWString();
    std::wmemcpy(record.name, wide.data(), wide.size());
    return record;
}

// Stores a host file or folder (below the store's host folder) into a store folder; returns its store path.
QString Store(TempStore& store, const QString& hostRelative, const QString& storeFolder)
{
    const QString source = store.HostDir() + QLatin1Char('/') + hostRelative;
    const bool folder = QFileInfo(source).isDir();
    const std::unique_ptr<FileInfoRecord> record(new FileInfoRecord(Record(QFileInfo(source).fileName(), folder)));
    std::uint32_t id = 0;
    const std::wstring from = source.toStdWString();
    const std::wstring into = storeFolder.toStdWString();
    const HRESULT hr = folder
        ? vora::vaultora::AddDirectoryToStore(from.c_str(), into.c_str(), record.get(), &id, nullptr, nullptr, false)
        : vora::vaultora::AddFileToStore(from.c_str(), into.c_str(), record.get(), &id, nullptr, nullptr, false);
    return SUCCEEDED(hr) ? storeFolder + QLatin1Char('/') + QString::number(id) : QString();
}

} // namespace

// The names in a host folder, sorted.
QStringList Entries(const QString& folder);
// The store path of each item of a store folder, by name.
QMap<QString, QString> ItemsByName(const QString& folder);
// Gives the item of a store folder another name in its listing.
void RenameItem(const QString& storeFolder, const QString& itemPath, const QString& name);

class TestCopyFromDeviceThread : public QObject
{
    Q_OBJECT

private slots:
    void intoFreshFolder();
    void fileQuestions();
    void folderQuestion_data();
    void folderQuestion();
    void cancelInsideFolder();
    void failures();
    void failedItemIsNamed_data();
    void failedItemIsNamed();
    void destinationThatTakesNothing_data();
    void destinationThatTakesNothing();
    void sameNameFromTwoFolders_data();
    void sameNameFromTwoFolders();
    void destinationFolderSwappedForLink();
    void cancelAtQuestion();
    void tamperedNames_data();
    void tamperedNames();
    void damagedItemsAreLeftOut();
    void foreignEntries_data();
    void foreignEntries();
    void replacedFileSurvivesFailure_data();
    void replacedFileSurvivesFailure();
    void copyModes();
    void fileBarFollowsEachFile();
    void decliningFolderSkipsItsSteps();
    void repeatedNameIsLeftOut();
    void repeatedSelectedNameIsLeftOut_data();
    void repeatedSelectedNameIsLeftOut();
    void badLengthIsLeftOut_data();
    void badLengthIsLeftOut();
    void moveFlushesTheHostOnceAtTheEnd_data();
    void moveFlushesTheHostOnceAtTheEnd();
    void unreadableEntriesAreLeftOut();
    void leadingByteOrderMarkComesOut();
    void moveDeletesWhatCameOutAfterTheFlush_data();
    void moveDeletesWhatCameOutAfterTheFlush();
    void moveNamesWhatStays_data();
    void moveNamesWhatStays();
    void moveFlushesTheFolderBehindALink();
    void moveKeepsAnItemThatTookTheNumber();
    void itemsSeenBefore_data();
    void itemsSeenBefore();
};

void TestCopyFromDeviceThread::intoFreshFolder()
{
    TempStore store;
    QVERIFY(store.IsValid());
    const QByteArray big = Pattern(1300000, 'q');
    store.WriteHostFile(QStringLiteral("big.bin"), big);
    store.WriteHostFile(QStringLiteral("docs/one.txt"), "one");
    store.WriteHostFile(QStringLiteral("docs/sub/two.txt"), "two");
    QVERIFY(QDir().mkpath(store.HostDir() + QStringLiteral("/docs/empty")));
    const QString file = Store(store, QStringLiteral("big.bin"), store.Root());
    const QString folder = Store(store, QStringLiteral("docs"), store.Root());
    QVERIFY(!file.isEmpty() && !folder.isEmpty());
    // Every decrypted file goes to the local trace log.
    qputenv(vora::vaultora::kTraceLogKeyVariable, "0123456789abcdefFEDCBA9876543210x");
    store.SetSetting(QStringLiteral("Application/IFTE"), true);
    QTemporaryDir out;
    AnswerQueue answers;

    // A trailing '/' on the destination gives no doubled '/'.
    const Outcome outcome = RunDecrypt(Urls({folder + QLatin1Char('/'), file}), out.path() + QLatin1Char('/'));

    QCOMPARE(outcome.code, 0);
    QVERIFY(answers.Seen().isEmpty());
    QCOMPARE(outcome.copied, Urls({out.path() + QStringLiteral("/big.bin"), out.path() + QStringLiteral("/docs")}));
    QList<QUrl> sorted = Urls({file, folder + QLatin1Char('/')});
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(outcome.transferred, sorted);
    QCOMPARE(ReadFile(out.path() + QStringLiteral("/big.bin")), big);
    QCOMPARE(ReadFile(out.path() + QStringLiteral("/docs/one.txt")), QByteArray("one"));
    QCOMPARE(ReadFile(out.path() + QStringLiteral("/docs/sub/two.txt")), QByteArray("two"));
    QVERIFY(QFileInfo(out.path() + QStringLiteral("/docs/empty")).isDir());
    QVERIFY(!QFileInfo::exists(out.path() + QStringLiteral("/docs/.manifest")));

    const QString log = vora::vaultora::ReadTraceLog();
    QVERIFY(log.contains(vora::vaultora::BuildTraceRecord(1, file, out.path() + QStringLiteral("/big.bin"))));
    QVERIFY(log.contains(QStringLiteral("fileName2: %1/docs/sub/two.txt\n").arg(out.path())));
    QCOMPARE(log.count(QStringLiteral("ftOpId: 1")), 3);
    qunsetenv(vora::vaultora::kTraceLogKeyVariable);
}

void TestCopyFromDeviceThread::fileQuestions()
{
    TempStore store;
    QVERIFY(store.IsValid());
    store.WriteHostFile(QStringLiteral("a.txt"), "store a");
    store.WriteHostFile(QStringLiteral("b.txt"), "store b");
    const QString a = Store(store, QStringLiteral("a.txt"), store.Root());
    const QString b = Store(store, QStringLiteral("b.txt"), store.Root());
    QTemporaryDir out;
    QVERIFY(WriteFile(out.path() + QStringLiteral("/a.txt"), "host a"));
    QVERIFY(WriteFile(out.path() + QStringLiteral("/b.txt"), "host b"));
    AnswerQueue answers({QMessageBox::No, QMessageBox::Yes});

    const Outcome outcome = RunDecrypt(Urls({a, b}), out.path());

    QCOMPARE(outcome.code, 0);
    QCOMPARE(answers.Seen().size(), 2);
    const SeenBox first = answers.Seen().first();
    QCOMPARE(first.title, QStringLiteral("Attention!"));
    QCOMPARE(first.icon, QMessageBox::Information);
    QCOMPARE(first.buttons, QMessageBox::Yes | QMessageBox::No);
    // Enter must not replace anything.
    QCOMPARE(first.defaultButton, QMessageBox::No);
    QCOMPARE(first.text,
             QStringLiteral("File '%1/a.txt' already exists.\nDo you want to overwrite it?").arg(out.path()));
    QCOMPARE(ReadFile(out.path() + QStringLiteral("/a.txt")), QByteArray("host a"));
    QCOMPARE(ReadFile(out.path() + QStringLiteral("/b.txt")), QByteArray("store b"));
    QCOMPARE(outcome.copied, Urls({out.path() + QStringLiteral("/b.txt")}));
    QCOMPARE(outcome.transferred, Urls({b}));
}

void TestCopyFromDeviceThread::folderQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("No") << int(QMessageBox::No);
    QTest::newRow("Yes") << int(QMessageBox::Yes);
}

void TestCopyFromDeviceThread::folderQuestion()
{
    QFETCH(int, answer);
    TempStore store;
    QVERIFY(store.IsValid());
    store.WriteHostFile(QStringLiteral("docs/a.txt"), "store a");
    store.WriteHostFile(QStringLiteral("docs/sub/b.txt"), "store b");
    const QString docs = Store(store, QStringLiteral("docs"), store.Root());
    QTemporaryDir out;
    QVERIFY(WriteFile(out.path() + QStringLiteral("/docs/a.txt"), "host a"));
    QVERIFY(WriteFile(out.path() + QStringLiteral("/docs/sub/b.txt"), "host b"));
    AnswerQueue answers({QMessageBox::StandardButton(answer)});

    const Outcome outcome = RunDecrypt(Urls({docs}), out.path());

    // One question for the whole item, also with an existing subfolder.
    QCOMPARE(outcome.code, 0);
    QCOMPARE(answers.Seen().size(), 1);
    QVERIFY(answers.Seen().first().text.startsWith(
        QStringLiteral("Directory '%1/docs' already exists.\nContinuing will overwrite").arg(out.path())));
    QCOMPARE(outcome.copied, Urls({out.path() + QStringLiteral("/docs")}));
    const bool yes = answer == QMessageBox::Yes;
    QCOMPARE(outcome.transferred, yes ? Urls({docs}) : QList<QUrl>());
    QCOMPARE(ReadFile(out.path() + QStringLiteral("/docs/a.txt")), QByteArray(yes ? "store a" : "host a"));
    QCOMPARE(ReadFile(out.path() + QStringLiteral("/docs/sub/b.txt")), QByteArray(yes ? "store b" : "host b"));
}

void TestCopyFromDeviceThread::cancelInsideFolder()
{
    TempStore store;
    QVERIFY(store.IsValid());
    store.WriteHostFile(QStringLiteral("a.txt"), "a");
    store.WriteHostFile(QStringLiteral("b/big.bin"), Pattern(3 << 20, 'b'));
    store.WriteHostFile(QStringLiteral("c.txt"), "c");
    QStringList items;
    for (const QString& name : {QStringLiteral("a.txt"), QStringLiteral("b"), QStringLiteral("c.txt")})
        items << Store(store, name, store.Root());
    QVERIFY(!items.contains(QString()));
    QTemporaryDir out;
    AnswerQueue answers;

    const Outcome outcome = RunDecrypt(Urls(items), out.path(), [](ProgressDialog& dialog) {
        auto fired = std::make_shared<bool>(false);
        QObject::connect(
            &dialog, &ProgressDialog::JobIoCompletedStepsPartial_SI, &dialog,
            [&dialog, fired](int) {
                auto* line = dialog.findChild<KSqueezedTextLabel*>(QStringLiteral("lblText2"));
                if (*fired || line->fullText() != QStringLiteral("big.bin"))
                    return;
                *fired = true;
                dialog.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
            },
            Qt::BlockingQueuedConnection);
    });

    // A cancelled job says so in its code: the owner does not read a cancel as a success.
    QCOMPARE(outcome.code, int(E_REQUEST_ABORTED));
    QVERIFY(outcome.cancelled);
    QVERIFY(answers.Seen().isEmpty());
    // Sorted by URL: "…/1" (a.txt), "…/2" (b), "…/3" (c.txt).
    QCOMPARE(outcome.transferred, Urls({items[0]}));
    QCOMPARE(outcome.copied, Urls({out.path() + QStringLiteral("/a.txt")}));
    QVERIFY(!QFileInfo::exists(out.path() + QStringLiteral("/b/big.bin")));
    QVERIFY(!QFileInfo::exists(out.path() + QStringLiteral("/c.txt")));
}

void TestCopyFromDeviceThread::failures()
{
    TempStore store;
    QVERIFY(store.IsValid());
    store.WriteHostFile(QStringLiteral("a.txt"), "a");
    const QString a = Store(store, QStringLiteral("a.txt"), store.Root());
    QTemporaryDir out;
    QCOMPARE(RunDecrypt({}, out.path()).code, 1);
    QCOMPARE(RunDecrypt(Urls({a}), QString()).code, int(E_FAIL));
    // A store item that is gone is reported and left out; the next one still comes out. Without the name it had when
    // it was chosen, it is named by its path.
    {
        AnswerQueue reported;
        const QString gone = store.Root() + QStringLiteral("/0");
        const Outcome missing = RunDecrypt(Urls({gone, a}), out.path());
        QCOMPARE(missing.code, int(vora::util::E_FILE_NOT_FOUND));
        QCOMPARE(LeftOut(reported.Seen()),
                 QStringList {QStringLiteral("%1 was left out:\nThe item is no longer in the store.").arg(gone)});
        QCOMPARE(missing.transferred, Urls({a}));
        QCOMPARE(ReadFile(out.path() + QStringLiteral("/a.txt")), QByteArray("a"));
        QVERIFY(QFile::remove(out.path() + QStringLiteral("/a.txt")));
    }
}

void TestCopyFromDeviceThread::failedItemIsNamed_data()
{
    QTest::addColumn<QString>("blocker"); // what the host already has, relative to the destination
    QTest::addColumn<bool>("blockerIsFolder");
    QTest::addColumn<QString>("failed"); // the item named in the box, relative to the destination
    QTest::addColumn<int>("error");
    QTest::newRow("folder named like a stored file") << "a.txt" << true << "a.txt" << EISDIR;
    QTest::newRow("file named like a stored folder") << "docs" << false << "docs" << EEXIST;
    QTest::newRow("inside a folder, a folder named like a stored file")
        << "docs/inner.txt" << true << "docs/inner.txt" << EISDIR;
}

// An item that the host cannot take because of its name is named with the system's reason, and the items after it
// still come out; the job is no success, but only because of that item, so a move deletes the others.
void TestCopyFromDeviceThread::failedItemIsNamed()
{
    QFETCH(QString, blocker);
    QFETCH(bool, blockerIsFolder);
    QFETCH(QString, failed);
    QFETCH(int, error);
    TempStore store;
    QVERIFY(store.IsValid());
    store.WriteHostFile(QStringLiteral("a.txt"), "a");
    store.WriteHostFile(QStringLiteral("docs/inner.txt"), "inner");
    store.WriteHostFile(QStringLiteral("docs/other.txt"), "other");
    store.WriteHostFile(QStringLiteral("z.txt"), "z");
    // Stored in this order, so sorted as a.txt, docs, z.txt.
    QStringList items;
    for (const QString& name : {QStringLiteral("a.txt"), QStringLiteral("docs"), QStringLiteral("z.txt")})
        items << Store(store, name, store.Root());
    QVERIFY(!items.contains(QString()));
    QTemporaryDir out;
    const QString blocking = out.path() + QLatin1Char('/') + blocker;
    QVERIFY(blockerIsFolder ? QDir().mkpath(blocking + QStringLiteral("/kept")) : WriteFile(blocking, "host file"));
    // The folder question, when the blocker is inside docs, is answered Yes.
    AnswerQueue answers({QMessageBox::Yes});

    const Outcome outcome = RunDecrypt(Urls(items), out.path());

    const HRESULT status = SystemStatus(error);
    QCOMPARE(outcome.code, int(status));
    QVERIFY(outcome.failedOnlyByLeftOut);
    QCOMPARE(LeftOut(answers.Seen()), QStringList {LeftOutText(out.path() + QLatin1Char('/') + failed, status)});
    // What was there is as it was; everything else came out.
    if (blockerIsFolder)
        QVERIFY(QFileInfo(blocking + QStringLiteral("/kept")).isDir());
    else
        QCOMPARE(ReadFile(blocking), QByteArray("host file"));
    QCOMPARE(ReadFile(out.path() + QStringLiteral("/z.txt")), QByteArray("z"));
    if (failed != QStringLiteral("a.txt"))
        QCOMPARE(ReadFile(out.path() + QStringLiteral("/a.txt")), QByteArray("a"));
    if (failed != QStringLiteral("docs"))
        QCOMPARE(ReadFile(out.path() + QStringLiteral("/docs/other.txt")), QByteArray("other"));
    // The item that failed, or the folder holding it, is not transferred.
    QList<QUrl> whole;
    for (int i = 0; i < items.size(); ++i) {
        if (!failed.startsWith(QStringList({"a.txt", "docs", "z.txt"}).at(i)))
            whole << QUrl::fromLocalFile(items[i]);
    }
    QCOMPARE(outcome.transferred, whole);
}

void TestCopyFromDeviceThread::destinationThatTakesNothing_data()
{
    QTest::addColumn<bool>("full"); // otherwise read-only
    QTest::newRow("read-only") << false;
    QTest::newRow("full") << true;
}

// A destination that takes nothing more stops the job at the item that met it: that item is named with the system's
// reason, nothing after it is tried, and the job's code is that failure (a move deletes nothing).
void TestCopyFromDeviceThread::destinationThatTakesNothing()
{
    QFETCH(bool, full);
    TempStore store;
    QVERIFY(store.IsValid());
    store.WriteHostFile(QStringLiteral("a.txt"), "a");
    store.WriteHostFile(QStringLiteral("big.bin"), Pattern(3 << 20, 'g'));
    store.WriteHostFile(QStringLiteral("c.txt"), "c");
    QStringList items;
    for (const QString& name : {QStringLiteral("a.txt"), QStringLiteral("big.bin"), QStringLiteral("c.txt")})
        items << Store(store, name, store.Root());
    QVERIFY(!items.contains(QString()));
    const bool root = ::geteuid() == 0;
    // Root writes into any folder whatever its mode: a read-only mount refuses root too.
    std::unique_ptr<TmpfsMount> mount;
    std::unique_ptr<QTemporaryDir> folder;
    QString out;
    if (full || root) {
        mount = std::make_unique<TmpfsMount>(1 << 20, !full);
        if (!mount->Mounted())
            VORA_SKIP_NO_TMPFS(mount->Error());
        out = mount->Path();
    } else {
        folder = std::make_unique<QTemporaryDir>();
        out = folder->path();
        QVERIFY(QFile::setPermissions(out, QFile::ReadOwner | QFile::ExeOwner));
    }
    const auto restore = qScopeGuard([&] {
        if (folder)
            QFile::setPermissions(out, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    AnswerQueue answers;

    const Outcome outcome = RunDecrypt(Urls(items), out);

    const HRESULT status = SystemStatus(full ? ENOSPC : root ? EROFS : EACCES);
    const QString failed = full ? QStringLiteral("/big.bin") : QStringLiteral("/a.txt");
    QCOMPARE(outcome.code, int(status));
    QVERIFY(!outcome.failedOnlyByLeftOut);
    QCOMPARE(LeftOut(answers.Seen()), QStringList {LeftOutText(out + failed, status)});
    QCOMPARE(outcome.transferred, full ? Urls({items[0]}) : QList<QUrl>());
    QCOMPARE(Entries(out), full ? QStringList {QStringLiteral("a.txt")} : QStringList());
}

void TestCopyFromDeviceThread::sameNameFromTwoFolders_data()
{
    QTest::addColumn<QString>("inside"); // the relative path of each item's content: empty for two files
    QTest::newRow("two files") << QString();
    QTest::newRow("two folders") << QStringLiteral("/f.txt");
}

// The tree view selects items of different folders: two of one name come out as one host name. The first comes out,
// the second is named as left out for that reason, and the store is not called tampered with.
void TestCopyFromDeviceThread::sameNameFromTwoFolders()
{
    QFETCH(QString, inside);
    TempStore store;
    QVERIFY(store.IsValid());
    store.WriteHostFile(QStringLiteral("one/same") + inside, "first");
    store.WriteHostFile(QStringLiteral("two/same") + inside, "second");
    const QString one = Store(store, QStringLiteral("one"), store.Root());
    const QString two = Store(store, QStringLiteral("two"), store.Root());
    QVERIFY(!one.isEmpty() && !two.isEmpty());
    const QString first = one + QStringLiteral("/1");
    const QString second = two + QStringLiteral("/1");
    QTemporaryDir out;
    AnswerQueue answers;

    const Outcome outcome = RunDecrypt(Urls({second, first}), out.path());

    QCOMPARE(outcome.code, int(E_FILE_ALREADY_EXISTS));
    QVERIFY(outcome.failedOnlyByLeftOut);
    QCOMPARE(
        LeftOut(answers.Seen()),
        QStringList {
            QStringLiteral("%1/same was left out:\nAnother of the selected items has the same name.").arg(out.path())});
    QCOMPARE(outcome.transferred, Urls({first}));
    QCOMPARE(Entries(out.path()), QStringList {QStringLiteral("same")});
    QCOMPARE(ReadFile(out.path() + QStringLiteral("/same") + inside), QByteArray("first"));
}

// A folder the copy made is swapped for a link while the copy fills it: its files still go into the folder that was
// made (wherever it is now), none through the link.
void TestCopyFromDeviceThread::destinationFolderSwappedForLink()
{
    TempStore store;
    QVERIFY(store.IsValid());
    store.WriteHostFile(QStringLiteral("docs/a.txt"), "a");
    store.WriteHostFile(QStringLiteral("docs/b.txt"), "b");
    store.WriteHostFile(QStringLiteral("docs/sub/c.txt"), "c");
    const QString docs = Store(store, QStringLiteral("docs"), store.Root());
    QVERIFY(!docs.isEmpty());
    QTemporaryDir out;
    QTemporaryDir outside;
    const QString made = out.path() + QStringLiteral("/docs");
    const QString away = out.path() + QStringLiteral("/moved away");
    AnswerQueue answers;
    bool swapped = false;

    // When the first file inside the folder begins, the folder is renamed and a link to another folder takes its
    // name (on the worker, as it reports).
    const Outcome outcome = RunDecrypt(Urls({docs}), out.path(), [&](ProgressDialog& dialog) {
        QObject::connect(
            &dialog, &ProgressDialog::JobIoBeginPartial_SI, &dialog,
            [&](int) {
                if (std::exchange(swapped, true))
                    return;
                (void)(QFile::rename(made, away) && QFile::link(outside.path(), made));
            },
            Qt::DirectConnection);
    });

    QVERIFY(swapped);
    QVERIFY(QFileInfo(made).isSymLink());
    QCOMPARE(outcome.code, 0);
    QVERIFY(answers.Seen().isEmpty());
    QCOMPARE(Entries(outside.path()), QStringList());
    QCOMPARE(ReadFile(away + QStringLiteral("/a.txt")), QByteArray("a"));
    QCOMPARE(ReadFile(away + QStringLiteral("/b.txt")), QByteArray("b"));
    QCOMPARE(ReadFile(away + QStringLiteral("/sub/c.txt")), QByteArray("c"));
}

// The user cancels while a question is open: whatever the answer, nothing more is started, and the job's code says
// it was cancelled.
void TestCopyFromDeviceThread::cancelAtQuestion()
{
    TempStore store;
    QVERIFY(store.IsValid());
    store.WriteHostFile(QStringLiteral("a.txt"), "store a");
    store.WriteHostFile(QStringLiteral("b.txt"), "store b");
    const QString a = Store(store, QStringLiteral("a.txt"), store.Root());
    const QString b = Store(store, QStringLiteral("b.txt"), store.Root());
    QTemporaryDir out;
    QVERIFY(WriteFile(out.path() + QStringLiteral("/a.txt"), "host a"));
    ProgressDialog* shown = nullptr;
    AnswerQueue answers({QMessageBox::No});
    answers.answerer.onBox = [&, next = answers.answerer.onBox](QMessageBox* box) {
        shown->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
        next(box);
    };

    const Outcome outcome = RunDecrypt(Urls({a, b}), out.path(), [&](ProgressDialog& dialog) { shown = &dialog; });

    QVERIFY(outcome.cancelled);
    QCOMPARE(outcome.code, int(E_REQUEST_ABORTED));
    QCOMPARE(answers.Seen().size(), 1);
    QVERIFY(outcome.transferred.isEmpty());
    QCOMPARE(Entries(out.path()), QStringList {QStringLiteral("a.txt")});
    QCOMPARE(ReadFile(out.path() + QStringLiteral("/a.txt")), QByteArray("host a"));
}

void TestCopyFromDeviceThread::tamperedNames_data()
{
    QTest::addColumn<bool>("nested");
    QTest::addColumn<QString>("name");
    QTest::newRow("top, dot dot") << false << QStringLiteral("..");
    QTest::newRow("top, slash") << false << QStringLiteral("../escaped.txt");
    QTest::newRow("top, unlisted") << false << QString();
    QTest::newRow("nested, dot dot") << true << QStringLiteral("..");
    QTest::newRow("nested, slash") << true << QStringLiteral("../../escaped.txt");
    QTest::newRow("nested, dot") << true << QStringLiteral(".");
}

void TestCopyFromDeviceThread::tamperedNames()
{
    QFETCH(bool, nested);
    QFETCH(QString, name);
    TempStore store;
    QVERIFY(store.IsValid());
    store.WriteHostFile(QStringLiteral("docs/a.txt"), "payload");
    const QString docs = Store(store, QStringLiteral("docs"), store.Root());
    QVERIFY(!docs.isEmpty());
    const QString target = nested ? docs + QStringLiteral("/1") : docs;
    // Give the item another name in its parent's manifest, or drop it from there.
    {
        const std::wstring parent = QFileInfo(target).path().toStdWString();
        FolderManifest manifest(vora::vaultora::ManifestPathOf(parent.c_str()).c_str(), false);
        QVERIFY(manifest.IsLoaded());
        auto it = manifest.FindItemById(QFileInfo(target).fileName().toStdWString().c_str());
        QVERIFY(it != manifest.End());
        const vora::vaultora::FolderManifestItem old = *it;
        FolderManifest::Items items;
        for (auto i = manifest.Begin(); i != manifest.End(); ++i) {
            if (i->GetId() != old.GetId())
                items.push_back(*i);
        }
        if (!name.isEmpty())
            items.emplace_back(old.GetId(), name.toStdWString(), old.IsDirectory(), old.GetTime());
        while (manifest.Count())
            manifest.RemoveItemById(manifest.Begin()->GetId());
        for (const auto& item : items) {
            auto* added = manifest.AddItem(item.GetName().c_str(), item.IsDirectory(), item.GetTime(), L"/nonexistent");
            QCOMPARE(added->GetId(), item.GetId());
        }
        QVERIFY(SUCCEEDED(manifest.Save()));
    }
    QTemporaryDir base;
    const QString out = base.path() + QStringLiteral("/a/b");
    QVERIFY(QDir().mkpath(out));
    AnswerQueue answers({QMessageBox::Yes});

    const Outcome outcome = RunDecrypt(Urls({docs}), out);

    QCOMPARE(outcome.code, int(E_STORE_TAMPERED));
    QVERIFY(outcome.transferred.isEmpty());
    // Nothing was written outside the destination.
    QCOMPARE(QDir(base.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList {QStringLiteral("a")});
    QCOMPARE(QDir(base.path() + QStringLiteral("/a")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList {QStringLiteral("b")});
    QVERIFY(!QFileInfo::exists(out + QStringLiteral("/escaped.txt")));
}

// Renames a manifest item, drops it (empty name) or lets its entry vanish, the way a damaged stick would.
void RenameItem(const QString& storeFolder, const QString& itemPath, const QString& name)
{
    const std::wstring folder = storeFolder.toStdWString();
    FolderManifest manifest(vora::vaultora::ManifestPathOf(folder.c_str()).c_str(), false);
    QVERIFY(manifest.IsLoaded());
    FolderManifest::Items items;
    const std::wstring id = QFileInfo(itemPath).fileName().toStdWString();
    for (auto i = manifest.Begin(); i != manifest.End(); ++i)
        items.push_back(*i);
    while (manifest.Count())
        manifest.RemoveItemById(manifest.Begin()->GetId());
    for (const auto& item : items) {
        const bool renamed = item.ItemFileName() == id;
        auto* added = manifest.AddItem(renamed ? name.toStdWString().c_str() : item.GetName().c_str(),
                                       item.IsDirectory(), item.GetTime(), L"/nonexistent");
        QCOMPARE(added->GetId(), item.GetId());
    }
    QVERIFY(SUCCEEDED(manifest.Save()));
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// One bad item inside a folder costs only that item: its siblings and a folder whose entry vanished (as an
// empty folder) still come out, each loss is reported, and the folder is not counted as transferred.
void TestCopyFromDeviceThread::damagedItemsAreLeftOut()
{
    TempStore store;
    QVERIFY(store.IsValid());
    store.WriteHostFile(QStringLiteral("docs/a.txt"), "a");
    store.WriteHostFile(QStringLiteral("docs/b.txt"), "b");
    store.WriteHostFile(QStringLiteral("docs/c.txt"), "c");
    store.WriteHostFile(QStringLiteral("docs/sub/d.txt"), "d");
    store.WriteHostFile(QStringLiteral("docs/e.txt"), "e");
    const QString docs = Store(store, QStringLiteral("docs"), store.Root());
    QVERIFY(!docs.isEmpty());
    // The host lists the folder in no set order: find the items by name.
    const std::wstring wideDocs = docs.toStdWString();
    QString byName[6];
    {
        const FolderManifest manifest(vora::vaultora::ManifestPathOf(wideDocs.c_str()).c_str(), true);
        QVERIFY(manifest.IsLoaded());
        for (auto i = manifest.Begin(); i != manifest.End(); ++i) {
            const QString name = QString::fromStdWString(i->GetName());
            const QString path = docs + QLatin1Char('/') + QString::fromStdWString(i->ItemFileName());
            if (name == QStringLiteral("b.txt"))
                byName[0] = path;
            else if (name == QStringLiteral("c.txt"))
                byName[1] = path;
            else if (name == QStringLiteral("sub"))
                byName[2] = path;
            else if (name == QStringLiteral("e.txt"))
                byName[3] = path;
        }
    }
    RenameItem(docs, byName[0], QStringLiteral("../b.txt"));
    QVERIFY(QFile::remove(byName[1]));
    QVERIFY(QDir(byName[2]).removeRecursively());
    // A stored file cut short no longer decrypts.
    QVERIFY(QFile::resize(byName[3], 40));
    QTemporaryDir out;
    AnswerQueue answers;

    const Outcome outcome = RunDecrypt(Urls({docs}), out.path());

    // The job ends with the first loss in manifest order; one box names them all.
    QVERIFY(FAILED(outcome.code));
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(LeftOut(answers.Seen()).size(), 4);
    QVERIFY(outcome.transferred.isEmpty());
    QCOMPARE(outcome.copied, Urls({out.path() + QStringLiteral("/docs")}));
    QCOMPARE(Entries(out.path() + QStringLiteral("/docs")),
             (QStringList {QStringLiteral("a.txt"), QStringLiteral("sub")}));
    QCOMPARE(ReadFile(out.path() + QStringLiteral("/docs/a.txt")), QByteArray("a"));
    QVERIFY(Entries(out.path() + QStringLiteral("/docs/sub")).isEmpty());
    QVERIFY(Entries(out.path()).size() == 1);
}

void TestCopyFromDeviceThread::foreignEntries_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("folder");
    QTest::newRow("file entry is a pipe") << "fifo" << false;
    QTest::newRow("file entry is a link") << "link" << false;
    QTest::newRow("folder entry is a link") << "link" << true;
    QTest::newRow("folder entry is a relative link upwards") << "up" << true;
}

// A pipe must not block the worker and a link must not be followed out of the store; the other item of the
// job still comes out.
void TestCopyFromDeviceThread::foreignEntries()
{
    QFETCH(QString, kind);
    QFETCH(bool, folder);
    TempStore store;
    QVERIFY(store.IsValid());
    store.WriteHostFile(QStringLiteral("keep.txt"), "keep");
    store.WriteHostFile(QStringLiteral("docs/x.txt"), "x");
    store.WriteHostFile(QStringLiteral("one.txt"), "one");
    const QString keep = Store(store, QStringLiteral("keep.txt"), store.Root());
    const QString item = Store(store, folder ? QStringLiteral("docs") : QStringLiteral("one.txt"), store.Root());
    QVERIFY(!keep.isEmpty() && !item.isEmpty());
    QTemporaryDir outside;
    QVERIFY(WriteFile(outside.path() + QStringLiteral("/secret.txt"), "outside"));
    QVERIFY(folder ? QDir(item).removeRecursively() : QFile::remove(item));
    const QByteArray path = QFile::encodeName(item);
    if (kind == QStringLiteral("fifo"))
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    else if (kind == QStringLiteral("link"))
        QVERIFY(QFile::link(folder ? outside.path() : outside.path() + QStringLiteral("/secret.txt"), item));
    else
        QCOMPARE(::symlink("../../..", path.constData()), 0);
    QTemporaryDir out;
    AnswerQueue answers;
    Bars bars;

    const Outcome outcome
        = RunDecrypt(Urls({keep, item}), out.path(), [&bars](ProgressDialog& dialog) { bars.Connect(dialog); });

    QCOMPARE(outcome.code, int(E_STORE_TAMPERED));
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(outcome.transferred, Urls({keep}));
    QCOMPARE(Entries(out.path()), QStringList {QStringLiteral("keep.txt")});
    QCOMPARE(ReadFile(outside.path() + QStringLiteral("/secret.txt")), QByteArray("outside"));
    // The count follows no link either: it holds the steps of keep.txt alone, which the copy went through.
    QCOMPARE(bars.begun, bars.completed);
    QCOMPARE(bars.fileBegun.size(), 1);
}

void TestCopyFromDeviceThread::replacedFileSurvivesFailure_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("cancelled") << true;
    QTest::newRow("damaged store file") << false;
}

// The user agreed to replace a host file, then the decryption did not complete: the host file is as it was
// and no partial or temporary file is left beside it.
void TestCopyFromDeviceThread::replacedFileSurvivesFailure()
{
    QFETCH(bool, cancel);
    TempStore store;
    QVERIFY(store.IsValid());
    store.WriteHostFile(QStringLiteral("big.bin"), Pattern(3 << 20, 'n'));
    const QString item = Store(store, QStringLiteral("big.bin"), store.Root());
    QVERIFY(!item.isEmpty());
    if (!cancel)
        QVERIFY(QFile::resize(item, QFileInfo(item).size() - 700000));
    QTemporaryDir out;
    const QString target = out.path() + QStringLiteral("/big.bin");
    QVERIFY(WriteFile(target, "the user's version"));
    AnswerQueue answers({QMessageBox::Yes});

    const Outcome outcome = RunDecrypt(Urls({item}), out.path(), [cancel](ProgressDialog& dialog) {
        if (!cancel)
            return;
        auto fired = std::make_shared<bool>(false);
        QObject::connect(
            &dialog, &ProgressDialog::JobIoCompletedStepsPartial_SI, &dialog,
            [&dialog, fired](int) {
                if (std::exchange(*fired, true))
                    return;
                dialog.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
            },
            Qt::BlockingQueuedConnection);
    });

    QVERIFY(outcome.transferred.isEmpty());
    QCOMPARE(outcome.cancelled, cancel);
    QCOMPARE(ReadFile(target), QByteArray("the user's version"));
    QCOMPARE(Entries(out.path()), QStringList {QStringLiteral("big.bin")});
}

// Copies the user asked for get the usual modes, never the execute bits; copies into temporary places are
// the user's alone.
void TestCopyFromDeviceThread::copyModes()
{
    TempStore store;
    QVERIFY(store.IsValid());
    store.WriteHostFile(QStringLiteral("docs/a.txt"), "a");
    const QString docs = Store(store, QStringLiteral("docs"), store.Root());
    QVERIFY(!docs.isEmpty());
    const mode_t mask = ::umask(022);
    for (const bool privateCopies : {false, true}) {
        QTemporaryDir out;
        ProgressDialog dialog;
        CopyToTempThread thread(&dialog, Urls({docs}), out.path());
        thread.SetPrivateCopies(privateCopies);
        thread.RunAsync();
        dialog.Exec();
        thread.wait();
        QCOMPARE(thread.GetReturnCode(), 0);
        struct stat folderStat
        {
        };
        struct stat fileStat
        {
        };
        QCOMPARE(::stat(QFile::encodeName(out.path() + QStringLiteral("/docs")).constData(), &folderStat), 0);
        QCOMPARE(::stat(QFile::encodeName(out.path() + QStringLiteral("/docs/a.txt")).constData(), &fileStat), 0);
        QCOMPARE(folderStat.st_mode & 0777, privateCopies ? 0700u : 0755u);
        QCOMPARE(fileStat.st_mode & 0777, privateCopies ? 0600u : 0644u);
    }
    ::umask(mask);
}

void TestCopyFromDeviceThread::fileBarFollowsEachFile()
{
    TempStore store;
    QVERIFY(store.IsValid());
    store.WriteHostFile(QStringLiteral("a.txt"), "a");
    store.WriteHostFile(QStringLiteral("b.bin"), Pattern(1300000, 'b'));
    store.WriteHostFile(QStringLiteral("c.bin"), Pattern(600000, 'c'));
    // Stored in this order, so sorted by their store names ("…/1", "…/2", "…/3") as well.
    QStringList items;
    for (const QString& name : {QStringLiteral("a.txt"), QStringLiteral("b.bin"), QStringLiteral("c.bin")})
        items << Store(store, name, store.Root());
    QVERIFY(!items.contains(QString()));
    QTemporaryDir out;
    AnswerQueue answers;
    Bars bars;

    const Outcome outcome
        = RunDecrypt(Urls(items), out.path(), [&bars](ProgressDialog& dialog) { bars.Connect(dialog); });

    QCOMPARE(outcome.code, 0);
    QCOMPARE(ReadFile(out.path() + QStringLiteral("/b.bin")), Pattern(1300000, 'b'));
    // Each file's bar is filled exactly once: the engine's reports are steps since the last one, not totals.
    QCOMPARE(bars.fileBegun, QList<int>({1, 3, 2}));
    QCOMPARE(bars.fileDone, bars.fileBegun);
    QCOMPARE(bars.overshoots, 0);
    QCOMPARE(bars.completed, bars.begun);
}

void TestCopyFromDeviceThread::decliningFolderSkipsItsSteps()
{
    TempStore store;
    QVERIFY(store.IsValid());
    store.WriteHostFile(QStringLiteral("docs/a.txt"), "store a");
    store.WriteHostFile(QStringLiteral("docs/sub/b.bin"), Pattern(600000, 'b'));
    store.WriteHostFile(QStringLiteral("e.txt"), "after");
    const QString docs = Store(store, QStringLiteral("docs"), store.Root());
    const QString after = Store(store, QStringLiteral("e.txt"), store.Root());
    QTemporaryDir out;
    QVERIFY(WriteFile(out.path() + QStringLiteral("/docs/a.txt"), "host a"));
    AnswerQueue answers({QMessageBox::No});
    Bars bars;

    const Outcome outcome
        = RunDecrypt(Urls({docs, after}), out.path(), [&bars](ProgressDialog& dialog) { bars.Connect(dialog); });

    QCOMPARE(outcome.code, 0);
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(outcome.transferred, Urls({after}));
    // The declined folder's steps go on the bar all the same, so it ends full; only e.txt reached a file bar.
    QCOMPARE(bars.completed, bars.begun);
    QCOMPARE(bars.fileBegun, QList<int>({1}));
    QCOMPARE(ReadFile(out.path() + QStringLiteral("/docs/a.txt")), QByteArray("host a"));
    QVERIFY(!QFileInfo::exists(out.path() + QStringLiteral("/docs/sub/b.bin")));
}

void TestCopyFromDeviceThread::moveFlushesTheHostOnceAtTheEnd_data()
{
    QTest::addColumn<bool>("move");
    QTest::newRow("move") << true;
    QTest::newRow("copy") << false;
}

// A move out flushes the host's disk once, after the last file, while the dialog says it writes to the disk: only
// then may the store items go. A copy has nothing to delete and does not wait for the disk.
void TestCopyFromDeviceThread::moveFlushesTheHostOnceAtTheEnd()
{
    QFETCH(bool, move);
    TempStore store;
    QVERIFY(store.IsValid());
    QStringList items;
    for (const QString& name : {QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")}) {
        store.WriteHostFile(name, name.toUtf8());
        items << Store(store, name, store.Root());
    }
    const QString out = store.HostDir() + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(out));
    AnswerQueue none;
    vora::test::RecordingSteps steps;
    QStringList log; // on the worker
    steps.onStep = [&log](const QString& step) {
        if (step.startsWith(QLatin1String("sync file system")))
            log << step;
    };
    const Outcome outcome = RunDecrypt(
        Urls(items), out, [&log](ProgressDialog& dialog) { vora::test::LogFileEndsAndFlush(dialog, log); }, move);
    QCOMPARE(outcome.code, 0);
    QCOMPARE(outcome.transferred.size(), 3);
    const QStringList done(3, QStringLiteral("file done"));
    const QStringList expected
        = move ? done + QStringList {QStringLiteral("disk"), QStringLiteral("sync file system out")} : done;
    QCOMPARE(log, expected);
}

void TestCopyFromDeviceThread::moveDeletesWhatCameOutAfterTheFlush_data()
{
    QTest::addColumn<bool>("flushFails");
    QTest::newRow("flushed") << false;
    QTest::newRow("flush fails") << true;
}

// A move out deletes the store items itself, once the disk that holds their copies is flushed, and says which
// folders it changed; a flush that fails keeps them all and says so.
void TestCopyFromDeviceThread::moveDeletesWhatCameOutAfterTheFlush()
{
    QFETCH(bool, flushFails);
    TempStore store;
    QVERIFY(store.IsValid());
    store.WriteHostFile(QStringLiteral("docs/a.txt"), "a");
    store.WriteHostFile(QStringLiteral("top.txt"), "top");
    const QString docs = Store(store, QStringLiteral("docs"), store.Root());
    const QString top = Store(store, QStringLiteral("top.txt"), store.Root());
    QVERIFY(!docs.isEmpty() && !top.isEmpty());
    const QString out = store.HostDir() + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(out));
    AnswerQueue answers;
    vora::test::RecordingSteps steps;
    if (flushFails)
        steps.failing = QStringLiteral("sync file system");
    int presentAtFlush = -1;
    steps.onStep = [&](const QString& step) {
        if (step.startsWith(QLatin1String("sync file system")) && presentAtFlush < 0)
            presentAtFlush = int(QFileInfo::exists(docs)) + int(QFileInfo::exists(top));
    };

    const Outcome outcome = RunDecrypt(Urls({docs, top}), out, {}, true);

    QCOMPARE(presentAtFlush, 2);
    QCOMPARE(ReadFile(out + QStringLiteral("/docs/a.txt")), QByteArray("a"));
    QCOMPARE(ReadFile(out + QStringLiteral("/top.txt")), QByteArray("top"));
    QVERIFY(!outcome.sourcesStayed);
    if (flushFails) {
        QCOMPARE(outcome.code, int(SystemStatus(EIO)));
        QCOMPARE(answers.Seen().size(), 1);
        QVERIFY(QFileInfo::exists(docs) && QFileInfo::exists(top));
        QCOMPARE(ItemsByName(store.Root()).keys(), (QStringList {"docs", "top.txt"}));
        QVERIFY(outcome.effects.changes.IsEmpty());
    } else {
        QCOMPARE(outcome.code, 0);
        QVERIFY(answers.Seen().isEmpty());
        QVERIFY(!QFileInfo::exists(docs) && !QFileInfo::exists(top));
        QVERIFY(ItemsByName(store.Root()).isEmpty());
        QCOMPARE(outcome.effects.changes.Folders(), QStringList {store.Root()});
        QCOMPARE(outcome.effects.left.size(), std::size_t(2));
        QCOMPARE(outcome.effects.left[0].displayPath, QStringLiteral("docs"));
        QVERIFY(outcome.effects.left[0].folder);
        QCOMPARE(outcome.effects.left[1].displayPath, QStringLiteral("top.txt"));
        QVERIFY(!outcome.effects.left[1].folder);
    }
}

void TestCopyFromDeviceThread::moveNamesWhatStays_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("kept"); // the box's line of what stays; %1 the host folder
    QTest::newRow("a damaged file in a folder")
        << "damaged"
        << "%1/docs/a.txt was left out:\nThe stored item is damaged.\n\n"
           "docs stays where it was, with everything in it, since not all of it came out.";
    // Both items are listed in the one folder whose listing fails.
    QTest::newRow("items that cannot be deleted") << "stuck"
                                                  << "Cannot delete docs: Os error (0x00000005): Input/output error\n\n"
                                                     "Cannot delete top.txt: Os error (0x00000005): Input/output error";
    QTest::newRow("deletions the device does not confirm")
        << "unconfirmed"
        << "docs is no longer listed in the store, but the device did not confirm that it has stored the change.\n\n"
           "top.txt is no longer listed in the store, but the device did not confirm that it has stored the change.";
}

// A move out that keeps a source says which and why, in one box once the writing has ended: a folder that did not
// come out whole stays whole in the store, beside the items left out of it; an item whose deletion failed is named
// with what the device holds. What came out whole goes.
void TestCopyFromDeviceThread::moveNamesWhatStays()
{
    QFETCH(QString, fault);
    QFETCH(QString, kept);
    TempStore store;
    QVERIFY(store.IsValid());
    store.WriteHostFile(QStringLiteral("docs/a.txt"), Pattern(5000, 'a'));
    store.WriteHostFile(QStringLiteral("docs/b.txt"), "b");
    store.WriteHostFile(QStringLiteral("top.txt"), "top");
    const QString docs = Store(store, QStringLiteral("docs"), store.Root());
    const QString top = Store(store, QStringLiteral("top.txt"), store.Root());
    QVERIFY(!docs.isEmpty() && !top.isEmpty());
    if (fault == QLatin1String("damaged")) {
        const QString a = ItemsByName(docs).value(QStringLiteral("a.txt"));
        QVERIFY(QFile::resize(a, QFileInfo(a).size() - 5));
    }
    const QString out = store.HostDir() + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(out));
    AnswerQueue answers;
    vora::test::DialogUnderBoxes under(answers);
    vora::test::RecordingSteps steps;
    // Only the listing saved for the deletion goes through these steps in the store folder.
    if (fault == QLatin1String("stuck"))
        steps.failing = QStringLiteral("rename .manifest.new");
    else if (fault == QLatin1String("unconfirmed"))
        steps.failing = QStringLiteral("sync folder ") + QFileInfo(store.Root()).fileName();

    const Outcome outcome = RunDecrypt(
        Urls({docs, top}), out, [&under](ProgressDialog& dialog) { under.shown = &dialog; }, true);

    QVERIFY(FAILED(outcome.code) || outcome.sourcesStayed);
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(answers.Seen()[0].title, QStringLiteral("Error"));
    QCOMPARE(answers.Seen()[0].text, kept.contains(QLatin1String("%1")) ? kept.arg(out) : kept);
    // The writing has ended by then: the window says so no longer, and its bar has an end.
    QCOMPARE(under.said, (QStringList {QString(), QStringLiteral("1")}));
    QCOMPARE(ReadFile(out + QStringLiteral("/docs/b.txt")), QByteArray("b"));
    QCOMPARE(ReadFile(out + QStringLiteral("/top.txt")), QByteArray("top"));
    if (fault == QLatin1String("damaged")) {
        QCOMPARE(ItemsByName(store.Root()).keys(), QStringList {QStringLiteral("docs")});
        QCOMPARE(ItemsByName(docs).keys(), (QStringList {QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    } else {
        // Not confirmed: the contents stay for the listing the device may still hold.
        QVERIFY(QFileInfo::exists(docs) && QFileInfo::exists(top));
        QCOMPARE(ItemsByName(store.Root()).size(), fault == QLatin1String("stuck") ? 2 : 0);
    }
}

// The destination's path ends in a link to a folder elsewhere (another stick mounted there): the copies are on the
// file system of that folder, so that one is flushed, through the folder the copy holds open, before the store items
// go; the file system of the link's own folder says nothing about them.
void TestCopyFromDeviceThread::moveFlushesTheFolderBehindALink()
{
    TempStore store;
    QVERIFY(store.IsValid());
    store.WriteHostFile(QStringLiteral("a.txt"), "a");
    const QString item = Store(store, QStringLiteral("a.txt"), store.Root());
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString behind = elsewhere.path() + QStringLiteral("/second stick");
    QVERIFY(QDir().mkpath(behind));
    const QString out = store.HostDir() + QStringLiteral("/USB");
    QVERIFY(QFile::link(behind, out));
    // With root, the folder behind the link is a file system of its own, as a second stick is.
    TmpfsMount stick(1 << 20);
    const QString target = stick.Mounted() ? stick.Path() : behind;
    if (stick.Mounted()) {
        QVERIFY(QFile::remove(out));
        QVERIFY(QFile::link(target, out));
    }
    AnswerQueue answers;
    vora::test::RecordingSteps steps;
    QStringList flushed; // the folders whose file systems were flushed
    steps.onStep = [&flushed](const QString& step) {
        if (step.startsWith(QLatin1String("sync file system ")))
            flushed << step.mid(17);
    };

    const Outcome outcome = RunDecrypt(Urls({item}), out, {}, true);

    QCOMPARE(outcome.code, 0);
    QVERIFY(answers.Seen().isEmpty());
    QCOMPARE(ReadFile(target + QStringLiteral("/a.txt")), QByteArray("a"));
    QCOMPARE(flushed, QStringList {QFileInfo(target).fileName()});
    QVERIFY(!QFileInfo::exists(item));
    if (!stick.Mounted())
        qInfo("NOT CHECKED: the folder behind the link on a file system of its own needs root (a tmpfs mount)");
}

// Once the copy is flushed, before the move deletes its item, another item takes the item's number (the item was
// removed, and the next one stored in its folder got the number it freed): that one is no item the move copied, and
// it stays.
void TestCopyFromDeviceThread::moveKeepsAnItemThatTookTheNumber()
{
    TempStore store;
    QVERIFY(store.IsValid());
    store.WriteHostFile(QStringLiteral("q.txt"), "q");
    store.WriteHostFile(QStringLiteral("r.txt"), "r");
    const QString item = Store(store, QStringLiteral("q.txt"), store.Root());
    QVERIFY(!item.isEmpty());
    const QString out = store.HostDir() + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(out));
    AnswerQueue answers;
    vora::test::RecordingSteps steps;
    QString taken;
    bool swapping = false;
    steps.onStep = [&](const QString& step) {
        if (!step.startsWith(QLatin1String("sync file system ")) || std::exchange(swapping, true))
            return;
        if (SUCCEEDED(vora::vaultora::DeleteStoreItem(item.toStdWString().c_str(), nullptr)))
            taken = Store(store, QStringLiteral("r.txt"), store.Root());
    };

    const Outcome outcome = RunDecrypt(Urls({item}), out, {}, true);

    QCOMPARE(taken, item);
    QCOMPARE(outcome.code, 0);
    QVERIFY(answers.Seen().isEmpty());
    QCOMPARE(ReadFile(out + QStringLiteral("/q.txt")), QByteArray("q"));
    QCOMPARE(ItemsByName(store.Root()).keys(), QStringList {QStringLiteral("r.txt")});
    QCOMPARE(store.DecryptStoreFile(item), QByteArray("r"));
    QVERIFY(outcome.effects.changes.IsEmpty());
}

void TestCopyFromDeviceThread::itemsSeenBefore_data()
{
    QTest::addColumn<QString>("since"); // what happened to q.txt (or the folder docs) after it was seen
    QTest::addColumn<bool>("comesOut");
    QTest::newRow("nothing") << "" << true;
    QTest::newRow("another item took its number") << "deleted, r.txt stored" << false;
    QTest::newRow("renamed") << "renamed" << false;
    QTest::newRow("stored again over it") << "replaced" << false;
    QTest::newRow("deleted") << "deleted" << false;
    QTest::newRow("a file added to the folder") << "docs filled" << true;
}

// Items chosen before the copy (copied to the clipboard, dragged) come out only while their numbers still hold them:
// an item whose number holds another name or another version by now is no longer in the store, as for a number that
// is free, and the box names it as it was seen. A folder is still the folder when what is inside it changed.
void TestCopyFromDeviceThread::itemsSeenBefore()
{
    QFETCH(QString, since);
    QFETCH(bool, comesOut);
    TempStore store;
    QVERIFY(store.IsValid());
    store.WriteHostFile(QStringLiteral("docs/a.txt"), "a");
    store.WriteHostFile(QStringLiteral("q.txt"), "q");
    store.WriteHostFile(QStringLiteral("r.txt"), "r");
    store.WriteHostFile(QStringLiteral("new/q.txt"), "new q");
    store.WriteHostFile(QStringLiteral("late.txt"), "late");
    const QString docs = Store(store, QStringLiteral("docs"), store.Root());
    const QString item = Store(store, QStringLiteral("q.txt"), store.Root());
    QVERIFY(!docs.isEmpty() && !item.isEmpty());
    const vora::vaultora::SeenStoreItems seen = vora::vaultora::LookAtStoreItems(Wide({docs, item}));
    QCOMPARE(seen.size(), std::size_t(2));

    if (since.startsWith(QLatin1String("deleted")))
        QCOMPARE(vora::vaultora::DeleteStoreItem(item.toStdWString().c_str(), nullptr), S_OK);
    if (since == QLatin1String("deleted, r.txt stored"))
        QCOMPARE(Store(store, QStringLiteral("r.txt"), store.Root()), item);
    if (since == QLatin1String("renamed"))
        RenameItem(store.Root(), item, QStringLiteral("p.txt"));
    if (since == QLatin1String("replaced")) {
        const std::unique_ptr<FileInfoRecord> record(new FileInfoRecord(Record(QStringLiteral("q.txt"), false)));
        std::uint32_t id = 0;
        const std::wstring from = (store.HostDir() + QStringLiteral("/new/q.txt")).toStdWString();
        QCOMPARE(vora::vaultora::AddFileToStore(from.c_str(), store.RootW().c_str(), record.get(), &id, nullptr,
                                                nullptr, true),
                 S_OK);
        QCOMPARE(store.Root() + QLatin1Char('/') + QString::number(id), item);
    }
    if (since == QLatin1String("docs filled"))
        QVERIFY(!Store(store, QStringLiteral("late.txt"), docs).isEmpty());
    const QString out = store.HostDir() + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(out));
    AnswerQueue answers;

    const Outcome outcome = RunDecrypt(Urls({docs, item}), out, {}, false, seen);

    QCOMPARE(ReadFile(out + QStringLiteral("/docs/a.txt")), QByteArray("a"));
    QCOMPARE(Entries(out), comesOut ? (QStringList {"docs", "q.txt"}) : QStringList {"docs"});
    if (comesOut) {
        QCOMPARE(outcome.code, 0);
        QVERIFY(answers.Seen().isEmpty());
        QCOMPARE(ReadFile(out + QStringLiteral("/q.txt")), QByteArray("q"));
        return;
    }
    QVERIFY(FAILED(outcome.code));
    QCOMPARE(LeftOut(answers.Seen()), QStringList {"q.txt was left out:\nThe item is no longer in the store."});
    QCOMPARE(outcome.transferred, Urls({docs}));
}

QTEST_MAIN(TestCopyFromDeviceThread)
#include "TestCopyFromDeviceThread.moc"

// The store path of each item of a store folder, by name.
QMap<QString, QString> ItemsByName(const QString& folder)
{
    QMap<QString, QString> items;
    const std::wstring wide = folder.toStdWString();
    const FolderManifest manifest(vora::vaultora::ManifestPathOf(wide.c_str()).c_str(), true);
    for (auto i = manifest.Begin(); i != manifest.End(); ++i)
        items[QString::fromStdWString(i->GetName())]
            = folder + QLatin1Char('/') + QString::fromStdWString(i->ItemFileName());
    return items;
}

// A manifest that lists one name twice: the first item comes out, the repeat is reported and left out instead of
// replacing it, and the folder does not count as transferred (a move out keeps it).
void TestCopyFromDeviceThread::repeatedNameIsLeftOut()
{
    TempStore store;
    QVERIFY(store.IsValid());
    store.WriteHostFile(QStringLiteral("docs/a.txt"), "first");
    store.WriteHostFile(QStringLiteral("docs/b.txt"), "second");
    const QString docs = Store(store, QStringLiteral("docs"), store.Root());
    QVERIFY(!docs.isEmpty());
    const QMap<QString, QString> items = ItemsByName(docs);
    // The host lists the folder in no set order: the repeat is whichever of the two the manifest lists second.
    const QString firstListed = QFileInfo(items.first()).fileName().toInt() < QFileInfo(items.last()).fileName().toInt()
        ? items.firstKey()
        : items.lastKey();
    RenameItem(docs,
               firstListed == QStringLiteral("a.txt") ? items.value(QStringLiteral("b.txt"))
                                                      : items.value(QStringLiteral("a.txt")),
               firstListed);
    QCOMPARE(ItemsByName(docs).size(), 1);
    QTemporaryDir out;
    AnswerQueue answers;

    const Outcome outcome = RunDecrypt(Urls({docs}), out.path());

    QCOMPARE(outcome.code, int(E_STORE_TAMPERED));
    QCOMPARE(answers.Seen().size(), 1);
    QVERIFY(answers.Seen().first().text.contains(QStringLiteral(" was left out:\n")));
    QVERIFY(outcome.transferred.isEmpty());
    QCOMPARE(Entries(out.path() + QStringLiteral("/docs")), QStringList {firstListed});
    QCOMPARE(ReadFile(out.path() + QStringLiteral("/docs/") + firstListed),
             QByteArray(firstListed == QStringLiteral("a.txt") ? "first" : "second"));
}

void TestCopyFromDeviceThread::repeatedSelectedNameIsLeftOut_data()
{
    sameNameFromTwoFolders_data(); // the same two kinds of item
}

// Two items of one name selected together (their folder lists the name twice): the second would replace on the
// host what the first came out as, so it is reported and left out, as a repeat inside a folder is, and a move out
// keeps it.
void TestCopyFromDeviceThread::repeatedSelectedNameIsLeftOut()
{
    QFETCH(QString, inside);
    TempStore store;
    QVERIFY(store.IsValid());
    store.WriteHostFile(QStringLiteral("one") + inside, "first");
    store.WriteHostFile(QStringLiteral("two") + inside, "second");
    const QString one = Store(store, QStringLiteral("one"), store.Root());
    const QString two = Store(store, QStringLiteral("two"), store.Root());
    QVERIFY(!one.isEmpty() && !two.isEmpty());
    RenameItem(store.Root(), two, QStringLiteral("one"));
    QCOMPARE(ItemsByName(store.Root()).size(), 1);
    QTemporaryDir out;
    AnswerQueue answers;

    const Outcome outcome = RunDecrypt(Urls({one, two}), out.path());

    QCOMPARE(outcome.code, int(E_STORE_TAMPERED));
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(answers.Seen().first().text.section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("%1/one was left out:").arg(out.path()));
    QCOMPARE(outcome.transferred, Urls({one}));
    QCOMPARE(Entries(out.path()), QStringList {QStringLiteral("one")});
    QCOMPARE(ReadFile(out.path() + QStringLiteral("/one") + inside), QByteArray("first"));
}

void TestCopyFromDeviceThread::badLengthIsLeftOut_data()
{
    QTest::addColumn<int>("change"); // bytes cut off (negative: appended)
    QTest::addColumn<std::uint32_t>("plainSize"); // written into the header's plain-size field; 0: left alone
    QTest::newRow("cut inside a block") << 5 << 0u;
    QTest::newRow("bytes appended") << -7 << 0u;
    // The field has no MAC; its ciphertext is longer than it allows.
    QTest::newRow("plain size with a bit cleared") << 0 << (3000u & ~0x800u);
    QTest::newRow("plain size within the last block") << 0 << 2990u;
}

// A stored file whose length is no whole number of cipher blocks, that grew, or whose plain-size field its length
// does not allow, is one damaged item, and said to be: the good files beside it still come out, and nothing comes
// out cut short.
void TestCopyFromDeviceThread::badLengthIsLeftOut()
{
    QFETCH(int, change);
    QFETCH(std::uint32_t, plainSize);
    TempStore store;
    QVERIFY(store.IsValid());
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        store.WriteHostFile(QStringLiteral("docs/") + QLatin1String(name), Pattern(3000, name[0]));
    const QString docs = Store(store, QStringLiteral("docs"), store.Root());
    QVERIFY(!docs.isEmpty());
    const QString damaged = ItemsByName(docs).value(QStringLiteral("b.txt"));
    QByteArray bytes = ReadFile(damaged);
    if (change > 0)
        bytes.chop(change);
    else
        bytes.append(QByteArray(-change, 'x'));
    if (plainSize != 0) {
        for (int i = 0; i < 4; ++i)
            bytes[8 + i] = static_cast<char>((plainSize >> (8 * i)) & 0xFF);
    }
    QVERIFY(WriteFile(damaged, bytes));
    QTemporaryDir out;
    AnswerQueue answers;

    const Outcome outcome = RunDecrypt(Urls({docs}), out.path());

    QVERIFY(FAILED(outcome.code));
    QCOMPARE(answers.Seen().size(), 1);
    QVERIFY2(answers.Seen().first().text.endsWith(QStringLiteral("b.txt was left out:\nThe stored item is damaged.")),
             qPrintable(answers.Seen().first().text));
    QVERIFY(outcome.transferred.isEmpty());
    QCOMPARE(Entries(out.path() + QStringLiteral("/docs")),
             (QStringList {QStringLiteral("a.txt"), QStringLiteral("c.txt")}));
    QCOMPARE(ReadFile(out.path() + QStringLiteral("/docs/c.txt")), Pattern(3000, 'c'));
    // Alone, it is left out the same way.
    QTemporaryDir alone;
    const Outcome single = RunDecrypt(Urls({damaged}), alone.path());
    QVERIFY(FAILED(single.code));
    QCOMPARE(answers.Seen().size(), 2);
    QVERIFY(Entries(alone.path()).isEmpty());
}

// A stored file that cannot be read (a read the stick refuses, an I/O error) fails only itself: a copy of the
// store's top-level items, as a recovery makes, brings out every other one and names the ones it could not with the
// system's reason. Root runs the copy without its power to read any file.
void TestCopyFromDeviceThread::unreadableEntriesAreLeftOut()
{
    TempStore store;
    QVERIFY(store.IsValid());
    QStringList items;
    for (int i = 0; i < 10; ++i) {
        const QString name = QStringLiteral("f%1.txt").arg(i);
        store.WriteHostFile(name, Pattern(5000 + i, static_cast<char>('a' + i)));
        items << Store(store, name, store.Root());
    }
    store.WriteHostFile(QStringLiteral("docs/a.txt"), "a");
    store.WriteHostFile(QStringLiteral("docs/b.txt"), "b");
    items << Store(store, QStringLiteral("docs"), store.Root());
    QVERIFY(!items.contains(QString()));
    const QStringList unreadable {items[2], items[6], ItemsByName(items[10]).value(QStringLiteral("b.txt"))};
    for (const QString& path : unreadable)
        QVERIFY(QFile::setPermissions(path, QFile::Permissions()));
    QTemporaryDir out;
    AnswerQueue answers;

    const Outcome outcome = RunDecrypt(Urls(items), out.path(), [](ProgressDialog& dialog) {
        if (::geteuid() == 0)
            QObject::connect(
                &dialog, &ProgressDialog::JobIoBegin_SI, &dialog,
                [](int) { QVERIFY(vora::test::DropFileAccessOverride()); }, Qt::DirectConnection);
    });

    const HRESULT status = SystemStatus(EACCES);
    QCOMPARE(outcome.code, int(status));
    QVERIFY(outcome.failedOnlyByLeftOut);
    QCOMPARE(LeftOut(answers.Seen()),
             QStringList({LeftOutText(out.path() + QStringLiteral("/docs/b.txt"), status),
                          LeftOutText(out.path() + QStringLiteral("/f2.txt"), status),
                          LeftOutText(out.path() + QStringLiteral("/f6.txt"), status)}));
    for (int i = 0; i < 10; ++i) {
        const QString name = QStringLiteral("/f%1.txt").arg(i);
        QCOMPARE(ReadFile(out.path() + name), i == 2 || i == 6 ? QByteArray() : Pattern(5000 + i, char('a' + i)));
    }
    QCOMPARE(ReadFile(out.path() + QStringLiteral("/docs/a.txt")), QByteArray("a"));
    QCOMPARE(Entries(out.path() + QStringLiteral("/docs")), QStringList {QStringLiteral("a.txt")});
}

// A name that begins with U+FEFF comes out as it was stored, the mark included.
void TestCopyFromDeviceThread::leadingByteOrderMarkComesOut()
{
    TempStore store;
    QVERIFY(store.IsValid());
    const QString name = QString(QChar(0xFEFF)) + QStringLiteral("notes.txt");
    store.WriteHostFile(QStringLiteral("docs/") + name, "N");
    const QString docs = Store(store, QStringLiteral("docs"), store.Root());
    QVERIFY(!docs.isEmpty());
    QTemporaryDir out;
    AnswerQueue answers;

    const Outcome outcome = RunDecrypt(Urls({docs}), out.path());

    QCOMPARE(outcome.code, 0);
    QVERIFY(answers.Seen().isEmpty());
    QCOMPARE(Entries(out.path() + QStringLiteral("/docs")), QStringList {name});
    QCOMPARE(ReadFile(out.path() + QStringLiteral("/docs/") + name), QByteArray("N"));
}

#include "DialogUnderBoxes.h"
#include "DropFileAccess.h"

#include "app/ProgressDialog.h"
#include "store/FolderManifest.h"
#include "store/StoreOperations.h"
#include "support/ProgressBars.h"
#include "transfer/CopyToDeviceThread.h"
#include "util/Entries.h"
#include "util/FileSystem.h"
#include "util/MovedSources.h"
#include "util/Progress.h"
#include "util/ReplaceBeside.h"
#include "util/StatusCodes.h"

#include "support/BoxAnswerer.h"
#include "support/RecordingSteps.h"
#include "support/TempStore.h"

#include "app/KSqueezedTextLabel.h"
#include "support/SkipNoTmpfs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using vora::test::Bars;
using vora::test::DropFileAccessOverride;
using vora::test::TempStore;
using vora::test::TmpfsMount;
using vora::vaultora::CopyToDeviceThread;
using vora::vaultora::FolderManifest;
using vora::vaultora::ProgressDialog;

namespace {

struct Outcome
{
    int code = 0;
    bool cancelled = false;
    QList<QUrl> transferred;
    int begun = -1; // steps given to JobIoBegin
    int completed = 0; // steps reported while the job ran
    bool failedOnlyByLeftOut = false;
    bool sourcesStayed = false;
    vora::vaultora::StoreChanges changes;
};

QString LeftOutText(const QString& path, const QString& reason)
{
    return QStringLiteral("%1 was left out:\n%2").arg(path, reason);
}

QString SystemText(int error)
{
    return vora::util::ErrorText(vora::util::StatusFromErrorCode(static_cast<std::uint32_t>(error)));
}

QList<QUrl> Urls(const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    return urls;
}

// Runs one copy the way the main window does; prepare runs on the GUI thread before the thread starts.
Outcome RunCopy(const QList<QUrl>& sources, const QString& storeFolder,
                const std::function<void(ProgressDialog&)>& prepare = {}, bool move = false)
{
    ProgressDialog dialog;
    dialog.SetPartialBarVisible(true);
    dialog.SetCancelEnabled(true);
    Outcome outcome;
    std::atomic<int> begun {-1};
    std::atomic<int> completed {0};
    // Direct connections run on the worker as it reports.
    QObject::connect(
        &dialog, &ProgressDialog::JobIoBegin_SI, &dialog, [&](int steps) { begun = steps; }, Qt::DirectConnection);
    QObject::connect(
        &dialog, &ProgressDialog::JobIoCompletedSteps_SI, &dialog, [&](int steps) { completed += steps; },
        Qt::DirectConnection);
    if (prepare)
        prepare(dialog);
    CopyToDeviceThread thread(&dialog, sources, storeFolder);
    thread.SetMove(move);
    thread.RunAsync();
    dialog.Exec();
    thread.wait();
    outcome.code = thread.GetReturnCode();
    outcome.cancelled = dialog.IsCancelEnabled() && dialog.IsCancelled();
    outcome.transferred = thread.GetTransferredUrls();
    outcome.begun = begun;
    outcome.completed = completed;
    outcome.failedOnlyByLeftOut = thread.FailedOnlyByLeftOutItems();
    outcome.sourcesStayed = thread.SourcesStayed();
    outcome.changes = thread.GetStoreEffects().changes;
    return outcome;
}

// Names of a store folder mapped to their store paths.
std::map<QString, QString> StoreItems(const QString& folder)
{
    std::map<QString, QString> items;
    const std::wstring wide = folder.toStdWString();
    FolderManifest manifest(vora::vaultora::ManifestPathOf(wide.c_str()).c_str(), true);
    for (auto it = manifest.Begin(); it != manifest.End(); ++it)
        items[QString::fromStdWString(it->GetName())]
            = QString::fromStdWString(vora::vaultora::ItemPathOf(*it, wide.c_str()));
    return items;
}

QByteArray Pattern(int size, char seed)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = static_cast<char>(seed + i * 7);
    return data;
}

} // namespace

class TestCopyToDeviceThread : public QObject
{
    Q_OBJECT

private slots:
    void copiesFilesAndFolders();
    void existingItem_data();
    void existingItem();
    void existingFolderMerged();
    void failedFileKeepsFolderOut_data();
    void failedFileKeepsFolderOut();
    void deviceFull();
    void deviceFullAmongManySources();
    void cancel_data();
    void cancel();
    void cancelBeforeStart();
    void failures();
    void storeRootCannotBeMade();
    void fileBarFollowsEachFile();
    void decliningFolderSkipsItsSteps();
    void deepFolder_data();
    void deepFolder();
    void caseTwins_data();
    void caseTwins();
    void moveRemovesOnlyWhatWasStored_data();
    void moveRemovesOnlyWhatWasStored();
    void flushesTheDeviceOnceAtTheEnd_data();
    void flushesTheDeviceOnceAtTheEnd();
    void vanishedDestinationKeepsSources();
};

void TestCopyToDeviceThread::copiesFilesAndFolders()
{
    TempStore store;
    QVERIFY(store.IsValid());
    const QByteArray big = Pattern(1300000, 'a'); // three engine chunks and three steps
    const QString a = store.WriteHostFile(QStringLiteral("a.bin"), big);
    const QString folder = store.HostDir() + QStringLiteral("/docs");
    store.WriteHostFile(QStringLiteral("docs/one.txt"), "one");
    store.WriteHostFile(QStringLiteral("docs/sub/two.txt"), Pattern(600000, 'x'));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/empty")));
    // A ':' in a parent folder is counted and copied like any other.
    const QString colon = store.WriteHostFile(QStringLiteral("odd:dir/c.txt"), "colon");
    AnswerQueue answers;

    // Given unsorted, with a trailing '/' on the folder.
    const QList<QUrl> sources = Urls({folder + QLatin1Char('/'), colon, a});
    const Outcome outcome = RunCopy(sources, store.Root());

    QCOMPARE(outcome.code, 0);
    QVERIFY(answers.Seen().isEmpty());
    QList<QUrl> sorted = sources;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(outcome.transferred, sorted);
    // a.bin 3 steps, docs: 3 folders + one.txt 1 + two.txt 2, c.txt 1: the bar ends full, not past its end.
    QCOMPARE(outcome.begun, 3 + 3 + 1 + 2 + 1);
    QCOMPARE(outcome.completed, outcome.begun);

    auto root = StoreItems(store.Root());
    QCOMPARE(root.size(), std::size_t(3));
    QCOMPARE(store.DecryptStoreFile(root[QStringLiteral("a.bin")]), big);
    QCOMPARE(store.DecryptStoreFile(root[QStringLiteral("c.txt")]), QByteArray("colon"));
    auto docs = StoreItems(root[QStringLiteral("docs")]);
    QCOMPARE(store.DecryptStoreFile(docs[QStringLiteral("one.txt")]), QByteArray("one"));
    QVERIFY(docs.count(QStringLiteral("empty")));
    auto sub = StoreItems(docs[QStringLiteral("sub")]);
    QCOMPARE(store.DecryptStoreFile(sub[QStringLiteral("two.txt")]), Pattern(600000, 'x'));
}

void TestCopyToDeviceThread::deepFolder_data()
{
    QTest::addColumn<int>("levels");
    QTest::addColumn<int>("nameLength"); // of each folder's name on the host
    QTest::addColumn<bool>("fits"); // whether every host path stays within the system's limit
    QTest::newRow("deep") << 800 << 1 << true;
    QTest::newRow("past the path limit") << 25 << 200 << false;
}

// A deeply nested folder comes in whole, a file at every tenth level, with no check at a level that walks the whole
// path again. Past the path limit the copy stops with the system's error, and the folder is not taken for copied.
void TestCopyToDeviceThread::deepFolder()
{
    QFETCH(int, levels);
    QFETCH(int, nameLength);
    QFETCH(bool, fits);
    constexpr int kFileEvery = 10;
    const QByteArray name(nameLength, 'd');
    TempStore store;
    QVERIFY(store.IsValid());
    const QString top = store.HostDir() + QStringLiteral("/d");
    QVERIFY(QDir().mkpath(top));
    // Past the path limit the temporary folder cannot remove it.
    const auto cleanup = qScopeGuard([&] { vora::util::DeleteDirectoryTree(top.toStdWString().c_str()); });
    int fd = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    for (int level = 1; level <= levels; ++level) {
        QCOMPARE(::mkdirat(fd, name.constData(), 0700), 0);
        const int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
        QVERIFY(fd >= 0);
        if (level % kFileEvery == 0) {
            const QByteArray content = QByteArray::number(level);
            const int file = ::openat(fd, "f", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            QVERIFY(file >= 0);
            QCOMPARE(::write(file, content.constData(), content.size()), ssize_t(content.size()));
            ::close(file);
        }
    }
    ::close(fd);
    AnswerQueue answers;

    const Outcome outcome = RunCopy(Urls({top}), store.Root());

    if (!fits) {
        QCOMPARE(outcome.code, int(vora::util::StatusFromErrorCode(ENAMETOOLONG)));
        QCOMPARE(answers.Seen().size(), 1);
        QVERIFY(outcome.transferred.isEmpty());
        return;
    }
    QCOMPARE(outcome.code, 0);
    QVERIFY(answers.Seen().isEmpty());
    QCOMPARE(outcome.transferred, Urls({top}));
    QString folder = StoreItems(store.Root())[QStringLiteral("d")];
    int files = 0;
    for (int level = 1; level <= levels; ++level) {
        auto items = StoreItems(folder);
        QVERIFY2(items.count(QLatin1String(name)), qPrintable(QStringLiteral("level %1").arg(level)));
        folder = items[QLatin1String(name)];
        if (level % kFileEvery == 0) {
            QCOMPARE(store.DecryptStoreFile(StoreItems(folder)[QStringLiteral("f")]), QByteArray::number(level));
            ++files;
        }
    }
    QCOMPARE(files, levels / kFileEvery);
    QVERIFY(!StoreItems(folder).count(QLatin1String(name)));
}

void TestCopyToDeviceThread::existingItem_data()
{
    QTest::addColumn<int>("existing"); // index of the file already in the store
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("transferred");

    QTest::newRow("first, No") << 0 << int(QMessageBox::No) << 0 << QStringList {"b.txt", "c.txt"};
    QTest::newRow("last, No") << 2 << int(QMessageBox::No) << int(E_FILE_ALREADY_EXISTS)
                              << QStringList {"a.txt", "b.txt"};
    QTest::newRow("first, Yes") << 0 << int(QMessageBox::Yes) << 0 << QStringList {"a.txt", "b.txt", "c.txt"};
}

void TestCopyToDeviceThread::existingItem()
{
    QFETCH(int, existing);
    QFETCH(int, answer);
    QFETCH(int, code);
    QFETCH(QStringList, transferred);

    TempStore store;
    QVERIFY(store.IsValid());
    const QStringList names {"a.txt", "b.txt", "c.txt"};
    QStringList paths;
    for (const QString& name : names)
        paths << store.WriteHostFile(name, name.toUtf8() + " new");
    {
        // The store already holds the file, named in another letter case.
        const QString old = store.WriteHostFile(QStringLiteral("old/") + names[existing].toUpper(), "old");
        AnswerQueue none;
        QCOMPARE(RunCopy(Urls({old}), store.Root()).code, 0);
    }

    AnswerQueue answers({QMessageBox::StandardButton(answer)});
    const Outcome outcome = RunCopy(Urls(paths), store.Root());

    QCOMPARE(outcome.code, code);
    QCOMPARE(answers.Seen().size(), 1);
    const SeenBox box = answers.Seen().first();
    QCOMPARE(box.title, QStringLiteral("Attention!"));
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
    // Enter must not replace anything.
    QCOMPARE(box.defaultButton, QMessageBox::No);
    QCOMPARE(box.text,
             QStringLiteral("File 'Encrypted/%1' already exists.\nContinuing will overwrite the existing "
                            "file.\nDo you want to continue?")
                 .arg(names[existing]));
    QStringList got;
    for (const QUrl& url : outcome.transferred)
        got << QFileInfo(url.toLocalFile()).fileName();
    QCOMPARE(got, transferred);
    // Every step is on the bar, skipped or copied.
    QCOMPARE(outcome.completed, outcome.begun);

    auto items = StoreItems(store.Root());
    QCOMPARE(items.size(), std::size_t(3));
    const QString kept = names[existing].toUpper();
    QVERIFY(items.count(kept)); // the stored letter case stays
    QCOMPARE(store.DecryptStoreFile(items[kept]),
             answer == QMessageBox::Yes ? names[existing].toUtf8() + " new" : QByteArray("old"));
}

void TestCopyToDeviceThread::existingFolderMerged()
{
    TempStore store;
    QVERIFY(store.IsValid());
    store.WriteHostFile(QStringLiteral("v1/docs/a.txt"), "old a");
    store.WriteHostFile(QStringLiteral("v1/docs/keep.txt"), "keep");
    store.WriteHostFile(QStringLiteral("v2/docs/a.txt"), "new a");
    store.WriteHostFile(QStringLiteral("v2/docs/b.txt"), "new b");
    {
        AnswerQueue none;
        QCOMPARE(RunCopy(Urls({store.HostDir() + QStringLiteral("/v1/docs")}), store.Root()).code, 0);
    }
    const QString docsStore = StoreItems(store.Root())[QStringLiteral("docs")];

    // Copying into the subfolder names that folder in the question.
    QVERIFY(SUCCEEDED(RunCopy(Urls({store.HostDir() + QStringLiteral("/v2/docs/b.txt")}), store.Root()).code));
    AnswerQueue answers({QMessageBox::Yes});
    const QString source = store.HostDir() + QStringLiteral("/v2/docs");
    const Outcome outcome = RunCopy(Urls({source}), store.Root());
    QCOMPARE(outcome.code, 0);
    QCOMPARE(answers.Seen().size(), 1);
    QVERIFY(answers.Seen().first().text.startsWith(QStringLiteral("Directory 'Encrypted/docs' already exists.")));
    QCOMPARE(outcome.transferred, Urls({source}));
    auto docs = StoreItems(docsStore);
    QCOMPARE(docs.size(), std::size_t(3));
    QCOMPARE(store.DecryptStoreFile(docs[QStringLiteral("a.txt")]), QByteArray("new a"));
    QCOMPARE(store.DecryptStoreFile(docs[QStringLiteral("keep.txt")]), QByteArray("keep"));
}

void TestCopyToDeviceThread::failedFileKeepsFolderOut_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("move");
    for (const bool move : {false, true}) {
        const char* job = move ? "move" : "copy";
        QTest::addRow("%s, a pipe", job) << "pipe" << move;
        QTest::addRow("%s, unreadable", job) << "unreadable" << move;
        QTest::addRow("%s, grown while read", job) << "grown" << move;
        QTest::addRow("%s, gone meanwhile", job) << "gone" << move;
        QTest::addRow("%s, name not UTF-8", job) << "name" << move;
    }
}

// A file inside a copied folder that cannot be stored is named with its reason when the job ends, in a box that
// comes once the writing to the device has ended; the files around it are stored, the job is no success and the
// folder does not count as transferred. A move deletes what arrived whole, in the folder too, keeps the file left out
// with its folder, and says so.
void TestCopyToDeviceThread::failedFileKeepsFolderOut()
{
    QFETCH(QString, fault);
    QFETCH(bool, move);
    TempStore store;
    QVERIFY(store.IsValid());
    store.WriteHostFile(QStringLiteral("docs/a.txt"), "a");
    store.WriteHostFile(QStringLiteral("docs/z.txt"), "z");
    const QString folder = store.HostDir() + QStringLiteral("/docs");
    QByteArray name = "failing";
    QString reason;
    if (fault == QLatin1String("pipe")) {
        QCOMPARE(::mkfifo(QFile::encodeName(folder + QStringLiteral("/failing")).constData(), 0600), 0);
        reason = QStringLiteral("It is not a regular file.");
    } else if (fault == QLatin1String("name")) {
        name = "caf\xe9.txt"; // Latin-1, as an old archive holds it
        const int fd = ::open(QFile::encodeName(folder + QLatin1Char('/')).append(name).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
        reason = QStringLiteral("The name is not valid UTF-8.");
    } else {
        store.WriteHostFile(QStringLiteral("docs/failing"), Pattern(3 << 20, 'f'));
        reason = fault == QLatin1String("unreadable") ? SystemText(EACCES)
            : fault == QLatin1String("grown")         ? QStringLiteral("The file changed while it was being read.")
                                                      : SystemText(ENOENT);
    }
    const QString failing = folder + QLatin1Char('/') + QFile::decodeName(name);
    // Its name is no text: the temporary folder could not remove it.
    const auto cleanup
        = qScopeGuard([&] { ::unlink(QFile::encodeName(folder + QLatin1Char('/')).append(name).constData()); });
    if (fault == QLatin1String("unreadable"))
        QVERIFY(QFile::setPermissions(failing, QFile::Permissions()));
    const QString single = store.WriteHostFile(QStringLiteral("single.txt"), "single");
    AnswerQueue answers;
    {
        // A root that holds items already: its listing is saved once, when the job ends, after a flush.
        QStringList old;
        for (int i = 0; i < 8; ++i)
            old << store.WriteHostFile(QStringLiteral("old/%1.txt").arg(i), "old");
        QCOMPARE(RunCopy(Urls(old), store.Root()).code, 0);
    }
    QStringList log;
    vora::test::DialogUnderBoxes under(answers);

    const Outcome outcome = RunCopy(
        Urls({folder, single}), store.Root(),
        [&](ProgressDialog& dialog) {
            under.shown = &dialog;
            vora::test::LogFileEndsAndFlush(dialog, log);
            // On the worker, as it reports.
            if (fault == QLatin1String("unreadable") && ::geteuid() == 0)
                QObject::connect(
                    &dialog, &ProgressDialog::JobIoBegin_SI, &dialog, [](int) { QVERIFY(DropFileAccessOverride()); },
                    Qt::DirectConnection);
            if (fault == QLatin1String("gone"))
                QObject::connect(
                    &dialog, &ProgressDialog::SetMessageText2_SI, &dialog,
                    [failing](const QString& text) {
                        if (text == failing)
                            QFile::remove(failing);
                    },
                    Qt::DirectConnection);
            if (fault == QLatin1String("grown")) {
                // Once the file is being read: a step of its own bar.
                auto reading = std::make_shared<bool>(false);
                QObject::connect(
                    &dialog, &ProgressDialog::SetMessageText2_SI, &dialog,
                    [failing, reading](const QString& text) { *reading = text == failing; }, Qt::DirectConnection);
                QObject::connect(
                    &dialog, &ProgressDialog::JobIoCompletedStepsPartial_SI, &dialog,
                    [failing, reading](int) {
                        QFile file(failing);
                        if (std::exchange(*reading, false) && file.open(QIODevice::Append))
                            file.write("appended");
                    },
                    Qt::DirectConnection);
            }
        },
        move);

    QVERIFY(FAILED(outcome.code));
    QVERIFY(outcome.failedOnlyByLeftOut);
    QStringList leftOut {LeftOutText(failing, reason)};
    if (move)
        leftOut << QStringLiteral("%1 was moved in part: what was left out of it stays there.").arg(folder);
    QCOMPARE(LeftOut(answers.Seen()), leftOut);
    // The writing (and a move's deleting) has ended: the window says so no longer, and its bar has an end.
    QVERIFY(log.contains(QStringLiteral("device")));
    QCOMPARE(under.said, (QStringList {QString(), QStringLiteral("1")}));
    QCOMPARE(outcome.transferred, Urls({single}));
    auto docs = StoreItems(StoreItems(store.Root())[QStringLiteral("docs")]);
    QVERIFY(docs.count(QStringLiteral("a.txt")) && docs.count(QStringLiteral("z.txt")));
    QCOMPARE(docs.size(), std::size_t(2));
    // What arrived whole has left the host; what was left out stays where it was.
    for (const QString& name : {QStringLiteral("a.txt"), QStringLiteral("z.txt")})
        QCOMPARE(QFileInfo::exists(folder + QLatin1Char('/') + name), !move);
    QCOMPARE(QFileInfo::exists(single), !move);
    const bool stays = fault != QLatin1String("gone");
    QCOMPARE(vora::util::LookAtEntry(QFile::encodeName(folder + QLatin1Char('/')).append(name).constData()).Exists(),
             stays);
}

void TestCopyToDeviceThread::deviceFull()
{
    TmpfsMount mount(2 * 1024 * 1024);
    if (!mount.Mounted())
        VORA_SKIP_NO_TMPFS(mount.Error());
    TempStore store(mount.Path());
    QVERIFY(store.IsValid());
    QTemporaryDir host;
    auto write = [&](const QString& name, const QByteArray& data) {
        QFile file(host.path() + QLatin1Char('/') + name);
        return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() ? file.fileName() : QString();
    };
    const QStringList paths {write(QStringLiteral("a.txt"), "a"), write(QStringLiteral("b.bin"), Pattern(4 << 20, 'b')),
                             write(QStringLiteral("c.txt"), "c")};
    AnswerQueue answers;

    const Outcome outcome = RunCopy(Urls(paths), store.Root());

    QCOMPARE(outcome.code, int(E_NOT_ENOUGH_SPACE));
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(answers.Seen().first().title, QStringLiteral("Error"));
    QCOMPARE(answers.Seen().first().icon, QMessageBox::Critical);
    QCOMPARE(answers.Seen().first().text,
             QStringLiteral("Your Device is full. Please delete some files to free up space."));
    QCOMPARE(outcome.transferred, Urls({paths[0]}));
    auto items = StoreItems(store.Root());
    QCOMPARE(items.size(), std::size_t(1)); // c.txt was never tried
    QVERIFY(items.count(QStringLiteral("a.txt")));
}

// The destination's manifest is saved as it grows: a source counts as transferred only once a saved manifest
// lists it, so a move never deletes a source whose item was lost with the device full.
void TestCopyToDeviceThread::deviceFullAmongManySources()
{
    TmpfsMount mount(768 * 1024);
    if (!mount.Mounted())
        VORA_SKIP_NO_TMPFS(mount.Error());
    TempStore store(mount.Path());
    QVERIFY(store.IsValid());
    QTemporaryDir host;
    QStringList paths;
    for (int i = 0; i < 200; ++i) {
        QFile file(host.path() + QStringLiteral("/f%1").arg(i, 3, 10, QLatin1Char('0')));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(Pattern(4096, char(i))) == 4096);
        paths << file.fileName();
    }
    AnswerQueue answers;

    const Outcome outcome = RunCopy(Urls(paths), store.Root());

    QCOMPARE(outcome.code, int(E_NOT_ENOUGH_SPACE));
    QCOMPARE(answers.Seen().size(), 1);
    QVERIFY(!outcome.transferred.isEmpty());
    QStringList transferred;
    for (const QUrl& url : outcome.transferred)
        transferred << QFileInfo(url.toLocalFile()).fileName();
    QStringList listed;
    for (const auto& item : StoreItems(store.Root()))
        listed << item.first;
    QCOMPARE(listed, transferred);
}

void TestCopyToDeviceThread::cancel_data()
{
    QTest::addColumn<bool>("betweenFiles");
    QTest::addColumn<int>("code");
    // Inside the big file: the engine stops it.
    QTest::newRow("inside a file") << false << int(E_REQUEST_ABORTED);
    // After the folder's first file: the folder walk stops there, the folder is incomplete; the job's code says
    // it was cancelled all the same.
    QTest::newRow("between files") << true << int(E_REQUEST_ABORTED);
}

void TestCopyToDeviceThread::cancel()
{
    QFETCH(bool, betweenFiles);
    QFETCH(int, code);
    TempStore store;
    QVERIFY(store.IsValid());
    const QString a = store.WriteHostFile(QStringLiteral("a.txt"), "a");
    const QString folder = store.HostDir() + QStringLiteral("/b");
    store.WriteHostFile(QStringLiteral("b/big.bin"), Pattern(3 << 20, 'b'));
    store.WriteHostFile(QStringLiteral("b/small.txt"), "small");
    const QString c = store.WriteHostFile(QStringLiteral("c.txt"), "c");
    AnswerQueue answers;

    const Outcome outcome = RunCopy(Urls({a, folder, c}), store.Root(), [betweenFiles](ProgressDialog& dialog) {
        auto fired = std::make_shared<bool>(false);
        auto cancelIn = [&dialog, fired](const QString& part) {
            auto* line = dialog.findChild<KSqueezedTextLabel*>(QStringLiteral("lblText2"));
            if (*fired || !line->fullText().contains(part))
                return;
            *fired = true;
            dialog.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
        };
        if (betweenFiles)
            QObject::connect(
                &dialog, &ProgressDialog::JobIoEndPartial_SI, &dialog, [cancelIn] { cancelIn(QStringLiteral("/b/")); },
                Qt::BlockingQueuedConnection);
        else
            QObject::connect(
                &dialog, &ProgressDialog::JobIoCompletedStepsPartial_SI, &dialog,
                [cancelIn](int) { cancelIn(QStringLiteral("big.bin")); }, Qt::BlockingQueuedConnection);
    });

    QVERIFY(outcome.cancelled);
    QCOMPARE(outcome.code, code);
    QVERIFY(answers.Seen().isEmpty());
    QCOMPARE(outcome.transferred, Urls({a}));
    auto items = StoreItems(store.Root());
    QVERIFY(!items.count(QStringLiteral("c.txt")));
    const auto inFolder = StoreItems(items[QStringLiteral("b")]);
    if (betweenFiles)
        QCOMPARE(inFolder.size(), std::size_t(1));
    else
        QVERIFY(!inFolder.count(QStringLiteral("big.bin")));
}

void TestCopyToDeviceThread::cancelBeforeStart()
{
    TempStore store;
    QVERIFY(store.IsValid());
    const QString a = store.WriteHostFile(QStringLiteral("a.txt"), "a");
    const Outcome outcome = RunCopy(Urls({a}), store.Root(), [](ProgressDialog& dialog) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &press);
        QVERIFY(dialog.IsCancelled());
    });
    QCOMPARE(outcome.code, 0);
    QCOMPARE(outcome.begun, 0);
    QVERIFY(outcome.transferred.isEmpty());
    QVERIFY(StoreItems(store.Root()).empty());

    // No sources at all: an empty bar and success.
    const Outcome empty = RunCopy({}, store.Root());
    QCOMPARE(empty.code, 0);
    QCOMPARE(empty.begun, 0);
}

void TestCopyToDeviceThread::failures()
{
    TempStore store;
    QVERIFY(store.IsValid());
    const QString a = store.WriteHostFile(QStringLiteral("a.txt"), "a");
    const QString missing = store.HostDir() + QStringLiteral("/missing.txt");
    const QString pipe = store.HostDir() + QStringLiteral("/pipe");
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString bad = store.HostDir() + QStringLiteral("/bad");
    QVERIFY(QDir().mkpath(bad));
    {
        QFile manifest(bad + QStringLiteral("/.manifest"));
        QVERIFY(manifest.open(QIODevice::WriteOnly));
        manifest.write(Pattern(100, 'm'));
    }

    {
        // A missing source is passed over without a box; a pipe is left out, and named.
        AnswerQueue answers;
        const Outcome outcome = RunCopy(Urls({missing, a, pipe}), store.Root());
        QCOMPARE(answers.Seen().size(), 1);
        QCOMPARE(answers.Seen().first().title, QStringLiteral("Error"));
        QCOMPARE(LeftOut(answers.Seen()), QStringList {LeftOutText(pipe, QStringLiteral("It is not a regular file."))});
        QCOMPARE(outcome.code, int(E_INVALIDARG));
        QCOMPARE(outcome.transferred, Urls({a}));
        QCOMPARE(RunCopy(Urls({missing}), store.Root()).code, int(E_INVALIDARG));
        QCOMPARE(answers.Seen().size(), 1);
    }
    {
        // A damaged manifest of the destination: each item is named with the status text.
        AnswerQueue answers;
        const Outcome outcome = RunCopy(Urls({a, bad}), bad);
        QCOMPARE(outcome.code, int(E_STORE_TAMPERED));
        const QString tampered = vora::util::ErrorText(E_STORE_TAMPERED);
        QCOMPARE(LeftOut(answers.Seen()), QStringList({LeftOutText(a, tampered), LeftOutText(bad, tampered)}));
        QVERIFY(outcome.transferred.isEmpty());
    }
    {
        // The folder that holds the store (a stick's root, say) would copy its own output: refused, and said so.
        AnswerQueue answers;
        const QString holder = QFileInfo(store.Root()).absolutePath();
        const QString other = store.WriteHostFile(QStringLiteral("other.txt"), "other");
        const Outcome outcome = RunCopy(Urls({holder, other}), store.Root());
        QCOMPARE(outcome.transferred, Urls({other}));
        QCOMPARE(answers.Seen().size(), 1);
        QCOMPARE(answers.Seen().first().text,
                 QStringLiteral("%1 is the encrypted store, lies inside it or holds it, and cannot be copied into it.")
                     .arg(QDir::toNativeSeparators(holder)));
        QCOMPARE(QDir(store.Root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    }
}

void TestCopyToDeviceThread::storeRootCannotBeMade()
{
    TempStore store;
    QVERIFY(store.IsValid());
    const QString a = store.WriteHostFile(QStringLiteral("a.txt"), "a");
    // The store root's parent is a file now.
    const QString device = QFileInfo(QFileInfo(store.Root()).path()).filePath();
    QVERIFY(QDir(device).removeRecursively());
    QFile blocker(device);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    AnswerQueue answers;
    const Outcome outcome = RunCopy(Urls({a}), store.Root());
    QCOMPARE(outcome.code, int(vora::util::StatusFromErrorCode(ENOTDIR)));
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(answers.Seen().first().text, vora::util::ErrorText(outcome.code));
    QVERIFY(outcome.transferred.isEmpty());
}

namespace {

} // namespace

void TestCopyToDeviceThread::fileBarFollowsEachFile()
{
    TempStore store;
    QVERIFY(store.IsValid());
    // Sorted by path, as the thread copies them: one step, three engine chunks and steps, two steps.
    const QStringList paths {store.WriteHostFile(QStringLiteral("a.txt"), "a"),
                             store.WriteHostFile(QStringLiteral("b.bin"), Pattern(1300000, 'b')),
                             store.WriteHostFile(QStringLiteral("c.bin"), Pattern(600000, 'c'))};
    AnswerQueue answers;
    Bars bars;

    const Outcome outcome
        = RunCopy(Urls(paths), store.Root(), [&bars](ProgressDialog& dialog) { bars.Connect(dialog); });

    QCOMPARE(outcome.code, 0);
    // Each file's bar is filled exactly once: the engine's reports are steps since the last one, not totals.
    QCOMPARE(bars.fileBegun, QList<int>({1, 3, 2}));
    QCOMPARE(bars.fileDone, bars.fileBegun);
    QCOMPARE(bars.overshoots, 0);
    QCOMPARE(bars.completed, bars.begun);
}

void TestCopyToDeviceThread::decliningFolderSkipsItsSteps()
{
    TempStore store;
    QVERIFY(store.IsValid());
    store.WriteHostFile(QStringLiteral("v1/docs/a.txt"), "old a");
    store.WriteHostFile(QStringLiteral("v2/docs/a.txt"), "new a");
    store.WriteHostFile(QStringLiteral("v2/docs/sub/b.bin"), Pattern(600000, 'b'));
    const QString after = store.WriteHostFile(QStringLiteral("v2/e.txt"), "after");
    {
        AnswerQueue none;
        QCOMPARE(RunCopy(Urls({store.HostDir() + QStringLiteral("/v1/docs")}), store.Root()).code, 0);
    }
    const QString docsStore = StoreItems(store.Root())[QStringLiteral("docs")];

    AnswerQueue answers({QMessageBox::No});
    Bars bars;
    const Outcome outcome = RunCopy(Urls({store.HostDir() + QStringLiteral("/v2/docs"), after}), store.Root(),
                                    [&bars](ProgressDialog& dialog) { bars.Connect(dialog); });

    QCOMPARE(outcome.code, 0);
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(outcome.transferred, Urls({after}));
    // The declined folder's steps (two folders, a.txt 1, b.bin 2) go on the bar all the same, so it ends full.
    QCOMPARE(bars.begun, 2 + 1 + 2 + 1);
    QCOMPARE(bars.completed, bars.begun);
    // Only e.txt reached a file bar; the folder in the store is as it was.
    QCOMPARE(bars.fileBegun, QList<int>({1}));
    auto docs = StoreItems(docsStore);
    QCOMPARE(docs.size(), std::size_t(1));
    QCOMPARE(store.DecryptStoreFile(docs[QStringLiteral("a.txt")]), QByteArray("old a"));
}

void TestCopyToDeviceThread::moveRemovesOnlyWhatWasStored_data()
{
    QTest::addColumn<bool>("move");
    QTest::addColumn<QString>("change"); // what another program does once the first file of the folder is stored
    QTest::newRow("nothing changes") << true << "";
    QTest::newRow("a file arrives") << true << "arrive";
    QTest::newRow("a stored file is rewritten") << true << "rewrite";
    QTest::newRow("a stored file is replaced") << true << "replace";
    QTest::newRow("a copy") << false << "";
}

// A move removes its sources itself once they are stored, and only what the copy stored, as it was stored: once the
// folder was read, a file put into it or a stored file changed stays, and so does the folder; the rest goes. Neither
// is a failure of the move.
void TestCopyToDeviceThread::moveRemovesOnlyWhatWasStored()
{
    QFETCH(bool, move);
    QFETCH(QString, change);
    TempStore store;
    QVERIFY(store.IsValid());
    const QString docs = store.HostDir() + QStringLiteral("/docs");
    for (const QString& name : {QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("sub/c.txt")})
        store.WriteHostFile(QStringLiteral("docs/") + name, "stored " + name.toUtf8());
    const QString single = store.WriteHostFile(QStringLiteral("single.txt"), "single");
    AnswerQueue none;

    // On the worker: the file being stored; once the next one begins, it is stored.
    QString current;
    QString changed;
    const Outcome outcome = RunCopy(
        Urls({docs, single}), store.Root(),
        [&](ProgressDialog& dialog) {
            QObject::connect(
                &dialog, &ProgressDialog::SetMessageText2_SI, &dialog,
                [&](const QString& next) {
                    const QString stored = std::exchange(current, next);
                    if (!changed.isEmpty() || change.isEmpty() || !stored.startsWith(docs + QLatin1Char('/')))
                        return;
                    changed = change == QLatin1String("arrive") ? docs + QStringLiteral("/late.txt") : stored;
                    if (change == QLatin1String("replace")) {
                        QFile::remove(changed);
                        QVERIFY(QFile::copy(single, changed));
                    } else {
                        QFile file(changed);
                        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                        file.write("written once it was stored");
                    }
                },
                Qt::DirectConnection);
        },
        move);
    QCOMPARE(outcome.code, 0);
    QCOMPARE(outcome.transferred, Urls({docs, single}));
    QVERIFY(!outcome.sourcesStayed);
    QCOMPARE(outcome.changes.Folders(), QStringList {store.Root()});
    if (!move) {
        QVERIFY(QFileInfo::exists(single));
        QCOMPARE(QDir(docs).entryList(QDir::Files), (QStringList {"a.txt", "b.txt"}));
        return;
    }
    QVERIFY(!QFileInfo::exists(single));
    if (change.isEmpty()) {
        QVERIFY(!QFileInfo::exists(docs));
        return;
    }
    // Only the changed file is left, with the folders on its way.
    QVERIFY(QFileInfo::exists(changed));
    QStringList left;
    QDirIterator it(docs, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        left << it.next();
    QCOMPARE(left, QStringList {changed});
    QCOMPARE(QDir(docs).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty(),
             !changed.contains(QStringLiteral("/sub/")));
}

void TestCopyToDeviceThread::flushesTheDeviceOnceAtTheEnd_data()
{
    QTest::addColumn<bool>("move");
    QTest::newRow("copy") << false;
    QTest::newRow("move") << true;
}

// The job's last listing is saved at its end, and the device is flushed once for it, after the last file and before
// the listing is renamed into place, while the dialog says it writes to the device: no flush per file, none after the
// listing. A move deletes its sources only after that flush.
void TestCopyToDeviceThread::flushesTheDeviceOnceAtTheEnd()
{
    QFETCH(bool, move);
    TempStore store;
    QVERIFY(store.IsValid());
    AnswerQueue none;
    // A folder that holds items already: the listing of a few more is saved once, when the job ends.
    QStringList old;
    for (int i = 0; i < 8; ++i)
        old << store.WriteHostFile(QStringLiteral("old/%1.txt").arg(i), "old");
    QCOMPARE(RunCopy(Urls(old), store.Root()).code, 0);
    QStringList paths;
    for (int i = 0; i < 3; ++i)
        paths << store.WriteHostFile(QStringLiteral("f%1.txt").arg(i), "content");
    vora::test::RecordingSteps steps;
    QStringList log; // on the worker
    steps.onStep = [&](const QString& step) {
        if (step.startsWith(QLatin1String("sync file system"))) {
            const bool present
                = std::all_of(paths.begin(), paths.end(), [](const QString& path) { return QFileInfo::exists(path); });
            log << (present ? QStringLiteral("flushed") : QStringLiteral("flushed without sources"));
        } else if (step.startsWith(QLatin1String("rename ")) && step.endsWith(QLatin1String(" .manifest"))) {
            log << QStringLiteral("listed");
        }
    };
    const Outcome outcome = RunCopy(
        Urls(paths), store.Root(), [&log](ProgressDialog& dialog) { vora::test::LogFileEndsAndFlush(dialog, log); },
        move);
    QCOMPARE(outcome.code, 0);
    QCOMPARE(outcome.transferred.size(), paths.size());
    const QStringList expected {QStringLiteral("file done"), QStringLiteral("file done"), QStringLiteral("file done"),
                                QStringLiteral("device"),    QStringLiteral("flushed"),   QStringLiteral("listed")};
    QCOMPARE(log, expected);
    for (const QString& path : paths)
        QCOMPARE(QFileInfo::exists(path), !move);
    QCOMPARE(StoreItems(store.Root()).size(), std::size_t(11));
}

QTEST_MAIN(TestCopyToDeviceThread)
#include "TestCopyToDeviceThread.moc"

// Another program removes the store folder the copy goes into while the copy runs: the job fails, names every
// source that did not reach the store with the reason, and a move keeps them all.
void TestCopyToDeviceThread::vanishedDestinationKeepsSources()
{
    TempStore store;
    QVERIFY(store.IsValid());
    std::wstring dest;
    vora::vaultora::FolderManifestItem item;
    QCOMPARE(vora::vaultora::MakeStoreDirectory(store.RootW().c_str(), L"Dest", dest, item), S_OK);
    const QString destination = QString::fromStdWString(dest);
    for (const char* name : {"c", "d", "e", "f"})
        store.WriteHostFile(QStringLiteral("src/sub/") + QLatin1String(name), name);
    const QString source = store.HostDir() + QStringLiteral("/src");
    const QString later = store.WriteHostFile(QStringLiteral("z-later.txt"), "z");
    // Right after the destination's listing first names "src", whose entry folder is made by then.
    vora::test::RemoveFolderAfterRename remover(destination + QStringLiteral("/.manifest"), destination);
    AnswerQueue answers;

    const Outcome outcome = RunCopy(Urls({source, later}), destination);

    QVERIFY(remover.removed.isEmpty());
    QCOMPARE(outcome.code, int(vora::vaultora::E_DESTINATION_GONE));
    QVERIFY(outcome.failedOnlyByLeftOut);
    QVERIFY(outcome.transferred.isEmpty());
    const QString reason = QStringLiteral("The store folder it was being copied into is no longer there.");
    QCOMPARE(LeftOut(answers.Seen()),
             QStringList({LeftOutText(source + QStringLiteral("/sub"), reason), LeftOutText(source, reason),
                          LeftOutText(later, reason)}));
    QVERIFY(!QFileInfo::exists(destination));
}

void TestCopyToDeviceThread::caseTwins_data()
{
    QTest::addColumn<bool>("insideFolder");
    QTest::newRow("inside a copied folder") << true;
    QTest::newRow("dropped together") << false;
}

// Names that differ only in case are one name to the store: the second of each pair must not replace the first,
// is reported as not copied and stays out of the transferred sources.
void TestCopyToDeviceThread::caseTwins()
{
    QFETCH(bool, insideFolder);
    TempStore store;
    QVERIFY(store.IsValid());
    const QList<QPair<QString, QString>> pairs {
        {QStringLiteral("IMG_0001.JPG"), QStringLiteral("img_0001.jpg")},
        {QStringLiteral("Makefile"), QStringLiteral("makefile")},
        {QStringLiteral("\u00c4rger"), QStringLiteral("\u00e4rger")},
        {QStringLiteral("\u03c3"), QStringLiteral("\u03c2")},
    };
    QMap<QString, QByteArray> content;
    QStringList paths;
    for (const auto& [first, second] : pairs) {
        for (const QString& name : {first, second}) {
            content[name] = name.toUtf8() + Pattern(100, char(content.size()));
            paths << store.WriteHostFile(QStringLiteral("pics/") + name, content[name]);
        }
    }
    AnswerQueue answers;

    const Outcome outcome
        = RunCopy(insideFolder ? Urls({store.HostDir() + QStringLiteral("/pics")}) : Urls(paths), store.Root());

    QVERIFY(FAILED(outcome.code));
    const QStringList leftOut = LeftOut(answers.Seen());
    QCOMPARE(leftOut.size(), pairs.size());
    const QString folder = insideFolder ? StoreItems(store.Root()).at(QStringLiteral("pics")) : store.Root();
    const std::map<QString, QString> items = StoreItems(folder);
    QCOMPARE(items.size(), std::size_t(pairs.size()));
    // Each stored item holds the file of its own name; the box names the twin that was left out.
    QSet<QString> twins;
    for (const auto& [name, path] : items) {
        QCOMPARE(store.DecryptStoreFile(path), content.value(name));
        for (const auto& [first, second] : pairs) {
            if (name == first || name == second)
                twins << (name == first ? second : first);
        }
    }
    QCOMPARE(twins.size(), pairs.size());
    for (const QString& text : leftOut) {
        QVERIFY2(text.contains(QStringLiteral("differ only in case")), qPrintable(text));
        bool named = false;
        for (const QString& name : twins)
            named = named || text.contains(QLatin1Char('/') + name + QStringLiteral(" was not copied"));
        QVERIFY2(named, qPrintable(text));
    }
    // A move keeps every twin left out (and, inside a folder, the folder itself).
    for (const QUrl& url : outcome.transferred)
        QVERIFY(!twins.contains(QFileInfo(url.toLocalFile()).fileName()));
    if (insideFolder)
        QVERIFY(outcome.transferred.isEmpty());
    else
        QCOMPARE(outcome.transferred.size(), pairs.size());
}

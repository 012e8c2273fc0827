#include "StoreTestUtil.h"
#include "store/FileTrace.h"
#include "store/StoreOperations.h"
#include "support/RecordingSteps.h"
#include "support/TempStore.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <cwchar>

#include <sys/stat.h>
#include <unistd.h>

using namespace vora::vaultora;
using vora::test::TempStore;
using vora::test::TmpfsMount;

namespace {

const QByteArray kKey = "0123456789abcdefFEDCBA9876543210x"; // IV, then key, then one unused character

// Listens on the suite's socket on its own thread and keeps what one client sent up to its end of stream.
class TraceServer : public QThread
{
public:
    QByteArray received;
    bool sawEndOfStream = false;
    std::atomic<bool> listening {false};

protected:
    void run() override
    {
        QLocalServer::removeServer(QString::fromLatin1(kTraceServerName));
        QLocalServer server;
        if (!server.listen(QString::fromLatin1(kTraceServerName)))
            return;
        listening = true;
        if (!server.waitForNewConnection(10000))
            return;
        QLocalSocket* client = server.nextPendingConnection();
        while (client->state() == QLocalSocket::ConnectedState) {
            if (!client->waitForReadyRead(5000))
                break;
            received += client->readAll();
        }
        received += client->readAll();
        sawEndOfStream = client->state() != QLocalSocket::ConnectedState || client->atEnd();
        if (client->state() == QLocalSocket::ConnectedState) {
            client->write("ok");
            client->waitForBytesWritten(1000);
        }
    }
};

// A record as the log holds it: padded with line feeds to the cipher's block.
QString Padded(const QString& record)
{
    QString padded = record;
    while (padded.toUtf8().size() % 16 != 0)
        padded += QLatin1Char('\n');
    return padded;
}

// Checks the log's digest again and again until told to stop, counting the checks that failed.
class DigestReader : public QThread
{
public:
    std::atomic<bool> stop {false};
    std::atomic<int> checks {0};
    std::atomic<int> invalid {0};

protected:
    void run() override
    {
        while (!stop) {
            if (!IsTraceLogDigestValid())
                ++invalid;
            ++checks;
        }
    }
};

FileInfoRecord Record(const QString& name)
{
    FileInfoRecord r {};
    const std::wstring w = name.toStdWString();
    std::wmemcpy(r.name, w.data(), w.size());
    return r;
}

} // namespace

class TestFileTrace : public QObject
{
    Q_OBJECT

    QString LogPath(const TempStore& store) { return store.Root() + "/data"; }

    HRESULT AddFile(TempStore& store, const QString& name)
    {
        const QString src = store.WriteHostFile(name, "content of " + name.toUtf8());
        const FileInfoRecord r = Record(name);
        return AddFileToStore(src.toStdWString().c_str(), store.RootW().c_str(), &r, nullptr, nullptr, nullptr, false);
    }

private slots:
    void init() { qputenv(kTraceLogKeyVariable, kKey); }
    void cleanup() { qunsetenv(kTraceLogKeyVariable); }

    void recordText_data()
    {
        QTest::addColumn<QString>("name1");
        QTest::addColumn<QString>("name2");
        QTest::addColumn<QString>("record");
        QTest::newRow("plain") << "/a/b %3"
                               << "x%1"
                               << "\nappName: Vaultora2\nftOpId: 2\nfileName1: /a/b %3\nfileName2: x%1\n";
        // A folder name with line feeds must not forge fields or records.
        QTest::newRow("control characters")
            << "/s/evil\nftOpId: 1\n\nappName: x" << QString("tab\there\r") + QChar(0x1B) + QChar(0x7F)
            << "\nappName: Vaultora2\nftOpId: 2\nfileName1: /s/evil\\nftOpId: 1\\n\\nappName: x\n"
               "fileName2: tab\\there\\r\\x1b\\x7f\n";
    }

    void recordText()
    {
        QFETCH(QString, name1);
        QFETCH(QString, name2);
        QFETCH(QString, record);
        QCOMPARE(BuildTraceRecord(2, name1, name2), record);
    }

    void switches()
    {
        TempStore store;
        QVERIFY(!IsFileTracingEnabled());
        store.SetSetting("Application/IFTE", true);
        QVERIFY(IsFileTracingEnabled());
        QVERIFY(IsLocalTraceLogUsed());
        store.SetQvtClientRunning(true);
        QVERIFY(!IsLocalTraceLogUsed());
        store.SetSetting("Application/FTOD", true);
        QVERIFY(IsLocalTraceLogUsed());
        // A settings file that cannot be read counts as both switches off.
        QVERIFY(QFile::remove(store.GetSettingsFileName()));
        QVERIFY(QDir().mkpath(store.GetSettingsFileName()));
        QVERIFY(!IsFileTracingEnabled());
        QVERIFY(!IsLocalTraceLogUsed());
    }

    void noTracingWithoutSwitch()
    {
        TempStore store;
        QCOMPARE(AddFile(store, "a"), S_OK);
        QVERIFY(!QFile::exists(LogPath(store)));
    }

    void localLogGrowsAndRestarts()
    {
        TempStore store;
        store.SetSetting("Application/IFTE", true);
        QCOMPARE(AddFile(store, "first"), S_OK);
        QVERIFY(IsTraceLogDigestValid());
        const QByteArray data = storetest::ReadAll(LogPath(store));
        QCOMPARE(data.size() % 16, 0);
        QCOMPARE(storetest::ReadAll(LogPath(store) + ".sig").size(), 32);
        const QString expected = BuildTraceRecord(0, store.HostDir() + "/first", store.Root() + "/1");
        QString text = ReadTraceLog();
        QVERIFY(text.startsWith(expected));
        QCOMPARE(text.mid(expected.size()), QString(text.size() - expected.size(), QLatin1Char('\n')));

        QCOMPARE(AddFile(store, "second"), S_OK);
        text = ReadTraceLog();
        QVERIFY(text.startsWith(expected));
        QVERIFY(text.contains("fileName1: " + store.HostDir() + "/second\n"));

        // A changed byte makes the digest fail: the log starts over with the next record.
        QVERIFY(storetest::FlipByte(LogPath(store), 5));
        QVERIFY(!IsTraceLogDigestValid());
        QCOMPARE(AddFile(store, "third"), S_OK);
        text = ReadTraceLog();
        QVERIFY(!text.contains("first"));
        QVERIFY(!text.contains("second"));
        QVERIFY(text.startsWith(BuildTraceRecord(0, store.HostDir() + "/third", store.Root() + "/3")));
    }

    // A link where the log or its digest should be is never written through; the record is dropped.
    void linkedLogFilesNotFollowed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("log") << "data";
        QTest::newRow("digest") << "data.sig";
    }

    void linkedLogFilesNotFollowed()
    {
        QFETCH(QString, file);
        TempStore store;
        store.SetSetting("Application/IFTE", true);
        QTemporaryDir outside;
        const QString victim = outside.path() + "/victim";
        QVERIFY(storetest::WriteAll(victim, "keep me"));
        QVERIFY(QFile::link(victim, store.Root() + "/" + file));
        QCOMPARE(AddFile(store, "a"), S_OK);
        QCOMPARE(storetest::ReadAll(victim), QByteArray("keep me"));
        QVERIFY(QFileInfo(store.Root() + "/" + file).isSymLink());
    }

    void logDecryptsWithOpenssl()
    {
        const QString openssl = QStandardPaths::findExecutable("openssl");
        if (openssl.isEmpty())
            QSKIP("openssl is not installed");
        TempStore store;
        TraceFileOperation(1, "/store/1", "/host/a b.txt");
        QProcess p;
        p.start(openssl,
                {"enc", "-d", "-aes-128-cbc", "-nopad", "-K", kKey.mid(16, 16).toHex(), "-iv", kKey.left(16).toHex(),
                 "-in", LogPath(store)});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
        const QByteArray plain = p.readAllStandardOutput();
        QVERIFY(plain.startsWith(BuildTraceRecord(1, "/store/1", "/host/a b.txt").toUtf8()));
        QCOMPARE(plain.size() % 16, 0);
    }

    void sizeLimit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("kept");
        QTest::newRow("at the limit") << 20971520 << true;
        QTest::newRow("one block over") << 20971536 << false;
    }

    void sizeLimit()
    {
        QFETCH(int, size);
        QFETCH(bool, kept);
        TempStore store;
        QString old(size, QLatin1Char('o'));
        QVERIFY(WriteTraceLog(old));
        WriteTraceLogDigest();
        QVERIFY(IsTraceLogDigestValid());
        QCOMPARE(QFileInfo(LogPath(store)).size(), size);
        TraceFileOperation(2, "/s/4", "gone.txt");
        QVERIFY(IsTraceLogDigestValid());
        const qint64 record = BuildTraceRecord(2, "/s/4", "gone.txt").toUtf8().size();
        const qint64 padded = (record + 15) / 16 * 16;
        // Reading the extended log here would empty it again: look at its size only.
        QCOMPARE(QFileInfo(LogPath(store)).size(), kept ? (size + record + 15) / 16 * 16 : padded);
        if (!kept)
            QVERIFY(ReadTraceLog().startsWith(BuildTraceRecord(2, "/s/4", "gone.txt")));
    }

    void noKeyNoLocalLog_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("unset") << QByteArray();
        QTest::newRow("too short") << kKey.left(32);
        QTest::newRow("too long") << kKey + "y";
    }

    void noKeyNoLocalLog()
    {
        QFETCH(QByteArray, value);
        if (value.isNull())
            qunsetenv(kTraceLogKeyVariable);
        else
            qputenv(kTraceLogKeyVariable, value);
        if (value.isNull() && IsTraceLogKeyConfigured())
            QSKIP("this machine has a deployed trace-log key");
        TempStore store;
        QVERIFY(!IsTraceLogKeyConfigured());
        TraceFileOperation(0, "/h/a", "/s/1");
        QVERIFY(!QFile::exists(LogPath(store)) || QFileInfo(LogPath(store)).size() == 0);
        QVERIFY(!QFile::exists(LogPath(store) + ".sig"));
        QVERIFY(!WriteTraceLog("x"));
    }

    // With the client running the record goes to the socket, write then shutdown, also without a log key.
    void socketDelivery()
    {
        qunsetenv(kTraceLogKeyVariable);
        TempStore store;
        store.SetSetting("Application/IFTE", true);
        store.SetQvtClientRunning(true);
        TraceServer server;
        server.start();
        QTRY_VERIFY_WITH_TIMEOUT(server.listening || server.isFinished(), 5000);
        QVERIFY(server.listening);
        QCOMPARE(AddFile(store, "sent"), S_OK);
        QVERIFY(server.wait(10000));
        QCOMPARE(server.received, BuildTraceRecord(0, store.HostDir() + "/sent", store.Root() + "/1").toUtf8());
        QVERIFY(server.sawEndOfStream);
        QVERIFY(!QFile::exists(LogPath(store)));
        QLocalServer::removeServer(QString::fromLatin1(kTraceServerName));
    }

    void socketWithoutServer()
    {
        TempStore store;
        store.SetSetting("Application/IFTE", true);
        store.SetQvtClientRunning(true);
        QLocalServer::removeServer(QString::fromLatin1(kTraceServerName));
        QCOMPARE(AddFile(store, "lost"), S_OK);
        QVERIFY(!QFile::exists(LogPath(store)));
        QVERIFY(!IsTraceServerReachable());
    }

    void deletionTraces()
    {
        TempStore store;
        store.SetSetting("Application/IFTE", true);
        QCOMPARE(AddFile(store, "named"), S_OK);
        QVERIFY(storetest::WriteAll(store.Root() + "/5", "orphan"));
        QCOMPARE(DeleteStoreItem((store.RootW() + L"/1").c_str(), nullptr), S_OK);
        QCOMPARE(DeleteStoreItem((store.RootW() + L"/5").c_str(), nullptr), S_OK);
        const QString text = ReadTraceLog();
        QVERIFY(text.contains(BuildTraceRecord(2, store.Root() + "/1", "named")));
        QVERIFY(text.contains(BuildTraceRecord(2, store.Root() + "/5", "unknown_file_name")));
    }

    // A folder copy writes its records together: after it, the log holds every one in the copy's order, each padded
    // as a lone append pads it, after the log as it was; a reader on another thread meanwhile always finds a valid log.
    void folderCopyWritesItsRecordsTogether()
    {
        TempStore store;
        store.SetSetting("Application/IFTE", true);
        TraceFileOperation(2, "/s/9", "before");
        const QByteArray before = storetest::ReadAll(LogPath(store));
        QVERIFY(IsTraceLogDigestValid());
        constexpr int files = 40;
        for (int i = 0; i < files; ++i)
            store.WriteHostFile(QStringLiteral("folder/f%1").arg(i, 2, 10, QLatin1Char('0')), QByteArray(100, 'c'));
        DigestReader reader;
        reader.start();
        const FileInfoRecord r = Record("folder");
        std::uint32_t id = 0;
        const HRESULT hr = AddDirectoryToStore((store.HostDir() + "/folder").toStdWString().c_str(),
                                               store.RootW().c_str(), &r, &id, nullptr, nullptr, false);
        reader.stop = true;
        QVERIFY(reader.wait(10000));
        QCOMPARE(hr, S_OK);
        QVERIFY(reader.checks > 0);
        QCOMPARE(reader.invalid.load(), 0);
        QVERIFY(IsTraceLogDigestValid());
        QVERIFY(storetest::ReadAll(LogPath(store)).startsWith(before));

        const QString text = ReadTraceLog();
        QString expected = Padded(BuildTraceRecord(2, "/s/9", "before"));
        QVERIFY(text.startsWith(expected));
        const QRegularExpression names("fileName1: ([^\n]*)\nfileName2: [^\n]*/([0-9]+)\n");
        QStringList sources;
        int lastId = 0;
        for (auto match = names.globalMatch(text, expected.size()); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            const int entry = m.captured(2).toInt();
            // Entries are numbered in the order they are stored.
            QVERIFY(entry > lastId);
            lastId = entry;
            sources << m.captured(1);
            const QString storeFile = store.Root() + QStringLiteral("/%1/%2").arg(id).arg(entry);
            expected += Padded(BuildTraceRecord(0, m.captured(1), storeFile));
        }
        QCOMPARE(sources.size(), files);
        sources.sort();
        for (int i = 0; i < files; ++i)
            QCOMPARE(sources.at(i), store.HostDir() + QStringLiteral("/folder/f%1").arg(i, 2, 10, QLatin1Char('0')));
        QCOMPARE(text, expected);
    }

    // Inside a batch the settings are read once and the records wait, for kTraceBatchSeconds at most: a reader finds
    // the log as it was, then every record up to the one that found the oldest waiting too long.
    void batchWaitsAtMostItsSeconds()
    {
        TempStore store;
        store.SetSetting("Application/IFTE", true);
        TraceFileOperation(0, "/h/a", "/s/1");
        const QByteArray before = storetest::ReadAll(LogPath(store));
        auto traced = [] {
            const QString text = ReadTraceLog();
            QStringList names;
            for (const char* name : {"/h/a", "/h/b", "/h/c", "/h/d"}) {
                if (text.contains(QStringLiteral("fileName1: %1\n").arg(QLatin1String(name))))
                    names << QLatin1String(name);
            }
            return names.join(' ');
        };
        {
            TraceBatch batch;
            QVERIFY(IsFileTracingEnabled());
            store.SetSetting("Application/IFTE", false);
            QVERIFY(IsFileTracingEnabled());
            {
                TraceBatch inner;
                TraceFileOperation(0, "/h/b", "/s/2");
            }
            QCOMPARE(storetest::ReadAll(LogPath(store)), before);
            QVERIFY(IsTraceLogDigestValid());
            QThread::msleep(kTraceBatchSeconds * 1000 + 100);
            TraceFileOperation(0, "/h/c", "/s/3");
            QVERIFY(IsTraceLogDigestValid());
            QCOMPARE(traced(), QString("/h/a /h/b /h/c"));
            TraceFileOperation(0, "/h/d", "/s/4");
            QCOMPARE(traced(), QString("/h/a /h/b /h/c"));
        }
        QVERIFY(IsTraceLogDigestValid());
        QCOMPARE(traced(), QString("/h/a /h/b /h/c /h/d"));
        const QString text = ReadTraceLog();
        QVERIFY(text.indexOf("/h/c") < text.indexOf("/h/d"));
        QVERIFY(!IsFileTracingEnabled());
    }

    // Records that do not fit on the device, also only in part, leave the log as its digest knows it.
    void deviceFullKeepsTheLog()
    {
        TmpfsMount mount(256 * 1024);
        if (!mount.Mounted())
            QSKIP(qPrintable("cannot mount a tmpfs: " + mount.Error()));
        TempStore store(mount.Path());
        QVERIFY(store.IsValid());
        // A log of whole pages, so that the next records need pages of their own, and one page kept free.
        QVERIFY(WriteTraceLog(QString(8192, QLatin1Char('o'))));
        WriteTraceLogDigest();
        QVERIFY(IsTraceLogDigestValid());
        const QByteArray before = storetest::ReadAll(LogPath(store));
        const QString spare = mount.Path() + "/spare";
        QVERIFY(storetest::WriteAll(spare, QByteArray(4096, 's')));
        QFile filler(mount.Path() + "/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray page(4096, 'f');
        while (filler.write(page) == page.size()) { }
        filler.close();
        QVERIFY(QFile::remove(spare));
        {
            // Two pages of records for the one page free: the first page is written, the second is not.
            TraceBatch batch;
            for (int i = 0; i < 100; ++i)
                TraceFileOperation(0, QStringLiteral("/h/late%1").arg(i), "/s/1");
        }
        QVERIFY(IsTraceLogDigestValid());
        QCOMPARE(storetest::ReadAll(LogPath(store)), before);
        QVERIFY(QFile::remove(filler.fileName()));
        TraceFileOperation(0, "/h/room", "/s/2");
        QVERIFY(IsTraceLogDigestValid());
        QVERIFY(ReadTraceLog().endsWith(Padded(BuildTraceRecord(0, "/h/room", "/s/2"))));
    }

    // A run cut off between a record and its digest (killed, or the digest could not be written) leaves a log that
    // its digest vouches for only in part: the next record keeps that part and loses only the cut-off one. A log
    // changed inside the vouched part is still started over.
    void cutOffAppendKeepsTheVouchedLog_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("kept");
        QTest::newRow("cut between record and digest") << "whole record" << true;
        QTest::newRow("record torn inside a block") << "torn record" << true;
        QTest::newRow("record torn in its first block") << "torn first block" << true;
        QTest::newRow("record zeroed where the log grew") << "zeroed" << true;
        QTest::newRow("digest could not be written") << "no digest" << true;
        QTest::newRow("vouched part changed") << "tampered" << false;
    }

    void cutOffAppendKeepsTheVouchedLog()
    {
        QFETCH(QString, damage);
        QFETCH(bool, kept);
        TempStore store;
        const QString log = LogPath(store);
        TraceFileOperation(2, "/s/1", "first");
        TraceFileOperation(2, "/s/2", "second");
        const QByteArray vouched = storetest::ReadAll(log);
        const QByteArray digest = storetest::ReadAll(log + ".sig");
        const QString blocker = log + ".sig.new";
        if (damage == "no digest") {
            // Where the digest is written beside its place, a folder: the new digest cannot be made.
            QVERIFY(QDir().mkpath(blocker));
            TraceFileOperation(2, "/s/3", "cut off");
            QCOMPARE(storetest::ReadAll(log), vouched);
            QVERIFY(IsTraceLogDigestValid());
            QVERIFY(QDir(blocker).removeRecursively());
        } else {
            TraceFileOperation(2, "/s/3", "cut off");
            QByteArray torn = storetest::ReadAll(log);
            QVERIFY(torn.size() > vouched.size() + 16);
            if (damage == "torn record")
                torn.chop(7);
            else if (damage == "torn first block")
                torn.truncate(vouched.size() + 5);
            else if (damage == "zeroed")
                torn.replace(vouched.size(), torn.size() - vouched.size(), QByteArray(torn.size() - vouched.size(), 0));
            else if (damage == "tampered")
                torn[vouched.size() / 2] = static_cast<char>(torn[vouched.size() / 2] ^ 0x20);
            QVERIFY(storetest::WriteAll(log, torn));
            QVERIFY(storetest::WriteAll(log + ".sig", digest));
            QVERIFY(!IsTraceLogDigestValid());
        }

        TraceFileOperation(2, "/s/4", "after");
        QVERIFY(IsTraceLogDigestValid());
        const QString text = ReadTraceLog();
        const QString after = Padded(BuildTraceRecord(2, "/s/4", "after"));
        if (kept) {
            QCOMPARE(storetest::ReadAll(log).left(vouched.size()), vouched);
            QCOMPARE(text,
                     Padded(BuildTraceRecord(2, "/s/1", "first")) + Padded(BuildTraceRecord(2, "/s/2", "second"))
                         + after);
        } else {
            QCOMPARE(text, after);
        }
    }

    // An append puts its records on the device before the digest that vouches for them, and that digest before it
    // returns: a pulled stick loses no record of an append that returned. A failing step leaves the log that the
    // digest on the disk vouches for: the old one, or, once the new digest took its name, the new one.
    void appendIsOnTheDeviceBeforeItReturns_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("appended");
        QTest::newRow("every step done") << QString() << true;
        QTest::newRow("log not flushed") << "sync data" << false;
        QTest::newRow("digest not flushed") << "sync data.sig.new" << false;
        QTest::newRow("digest not renamed") << "rename data.sig.new" << false;
        QTest::newRow("folder not flushed after the rename") << "sync folder" << true;
    }

    void appendIsOnTheDeviceBeforeItReturns()
    {
        QFETCH(QString, failing);
        QFETCH(bool, appended);
        TempStore store;
        TraceFileOperation(2, "/s/1", "first");
        const QByteArray before = storetest::ReadAll(LogPath(store));
        QStringList steps;
        {
            vora::test::RecordingSteps recording;
            recording.failing = failing;
            TraceFileOperation(2, "/s/2", "second");
            steps = recording.steps;
        }
        QStringList expected {"sync data", "sync data.sig.new", "rename data.sig.new data.sig",
                              "sync folder " + QFileInfo(store.Root()).fileName()};
        // Up to the step that failed.
        for (qsizetype i = 0; !failing.isEmpty() && i < expected.size(); ++i) {
            if (expected[i].startsWith(failing)) {
                expected = expected.mid(0, i + 1);
                break;
            }
        }
        QCOMPARE(steps, expected);
        QVERIFY(IsTraceLogDigestValid());
        const QString first = Padded(BuildTraceRecord(2, "/s/1", "first"));
        QCOMPARE(ReadTraceLog(), appended ? first + Padded(BuildTraceRecord(2, "/s/2", "second")) : first);
        if (!appended)
            QCOMPARE(storetest::ReadAll(LogPath(store)), before);
    }

    // A store on a host disk can have its log or digest linked to a file of the user's. Whatever the log does
    // (started, extended, rewritten), the other name keeps every byte; the log's own name gets a file of its own.
    void hardLinkedLogFilesKeepTheOtherName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("validLog");
        QTest::addColumn<bool>("rewrite");
        QTest::newRow("log linked, started over") << "data" << false << false;
        QTest::newRow("log linked, extended") << "data" << true << false;
        QTest::newRow("log linked, rewritten") << "data" << true << true;
        QTest::newRow("digest linked") << "data.sig" << true << false;
    }

    void hardLinkedLogFilesKeepTheOtherName()
    {
        QFETCH(QString, file);
        QFETCH(bool, validLog);
        QFETCH(bool, rewrite);
        TempStore store;
        const QString path = store.Root() + "/" + file;
        const QString user = store.HostDir() + "/user-file";
        QByteArray own;
        if (validLog) {
            TraceFileOperation(2, "/s/1", "first");
            QVERIFY(IsTraceLogDigestValid());
            own = storetest::ReadAll(path);
        } else {
            own = QByteArray(60000, 'u');
            QVERIFY(storetest::WriteAll(user, own));
            QFile::remove(path);
        }
        const QByteArray from = QFile::encodeName(validLog ? path : user);
        const QByteArray to = QFile::encodeName(validLog ? user : path);
        QFile::remove(QFile::decodeName(to));
        QCOMPARE(::link(from.constData(), to.constData()), 0);

        if (rewrite) {
            QVERIFY(WriteTraceLog("rewritten"));
            WriteTraceLogDigest();
        } else {
            TraceFileOperation(2, "/s/2", "second");
        }
        QCOMPARE(storetest::ReadAll(user), own);
        QVERIFY(IsTraceLogDigestValid());
        struct stat st
        {
        };
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_nlink, nlink_t(1));
        const QString text = ReadTraceLog();
        if (rewrite)
            QCOMPARE(text, Padded("rewritten"));
        else
            QVERIFY(text.endsWith(Padded(BuildTraceRecord(2, "/s/2", "second"))));
        QCOMPARE(text.contains("first"), validLog && !rewrite);
    }

    // A log past its size limit is emptied when read: by an empty file in its place, never through a second name.
    void oversizedLinkedLogIsEmptiedByANewFile()
    {
        TempStore store;
        const QString user = store.HostDir() + "/user-file";
        const QByteArray own(20971536, 'u');
        QVERIFY(storetest::WriteAll(user, own));
        QCOMPARE(::link(QFile::encodeName(user).constData(), QFile::encodeName(LogPath(store)).constData()), 0);
        QCOMPARE(ReadTraceLog(), QString());
        QVERIFY(storetest::ReadAll(user) == own);
        const QFileInfo log(LogPath(store));
        QVERIFY(log.isFile());
        QCOMPARE(log.size(), qint64(0));
    }

    void digestChecksEveryByte()
    {
        TempStore store;
        store.SetSetting("Application/IFTE", true);
        QCOMPARE(AddFile(store, "signed"), S_OK);
        QVERIFY(IsTraceLogDigestValid());
        const QString sigPath = LogPath(store) + ".sig";
        const QByteArray sig = storetest::ReadAll(sigPath);
        QCOMPARE(sig.size(), 32);
        // A signature that differs in any one byte does not vouch for the log.
        for (int i = 0; i < sig.size(); ++i) {
            QByteArray changed = sig;
            changed[i] = static_cast<char>(changed[i] ^ 0x01);
            QVERIFY(storetest::WriteAll(sigPath, changed));
            QVERIFY2(!IsTraceLogDigestValid(), qPrintable(QStringLiteral("byte %1 changed").arg(i)));
        }
        QVERIFY(storetest::WriteAll(sigPath, sig));
        QVERIFY(IsTraceLogDigestValid());
    }
};

QTEST_GUILESS_MAIN(TestFileTrace)
#include "TestFileTrace.moc"

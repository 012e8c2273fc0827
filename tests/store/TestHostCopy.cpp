// Decrypting a store file into a host folder: the target appears only when whole, and a failure leaves the
// user's folder as it was, without a temporary file beside the target.

#include "StoreTestUtil.h"
#include "store/HostCopy.h"
#include "store/StoreOperations.h"
#include "support/TempStore.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace vora::vaultora;
using vora::test::TempStore;

class TestHostCopy : public QObject
{
    Q_OBJECT

private slots:
    void decryptsWholeFile();
    void failureLeavesFolderAsItWas_data();
    void failureLeavesFolderAsItWas();
    void staleTemporariesRemoved();
    void temporarySwappedForLink();

private:
    // Stores a host file in the store root; returns the store file's path.
    static QString Store(TempStore& store, const QByteArray& content)
    {
        const QString source = store.WriteHostFile(QStringLiteral("plain"), content);
        FileInfoRecord record {};
        record.name[0] = L'f';
        std::uint32_t id = 0;
        if (FAILED(AddFileToStore(source.toStdWString().c_str(), store.RootW().c_str(), &record, &id, nullptr, nullptr,
                                  false)))
            return {};
        return store.Root() + QLatin1Char('/') + QString::number(id);
    }
};

void TestHostCopy::decryptsWholeFile()
{
    TempStore store;
    QVERIFY(store.IsValid());
    const QString stored = Store(store, "secret content");
    QVERIFY(!stored.isEmpty());
    const QString out = store.HostDir() + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(out));
    const QString target = out + QStringLiteral("/f.txt");
    QVERIFY(storetest::WriteAll(target, "older"));

    QCOMPARE(DecryptToHostFile(stored.toStdWString(), target.toStdWString(), kPrivateCopyMode, nullptr, nullptr), S_OK);
    QCOMPARE(storetest::ReadAll(target), QByteArray("secret content"));
    QCOMPARE(QFileInfo(target).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList {"f.txt"});
}

void TestHostCopy::failureLeavesFolderAsItWas_data()
{
    QTest::addColumn<QString>("fault");
    // The decryption succeeds and only the final rename fails: a folder holds the target's name.
    QTest::newRow("rename over a folder") << "folder";
    QTest::newRow("damaged store file") << "damaged";
}

void TestHostCopy::failureLeavesFolderAsItWas()
{
    QFETCH(QString, fault);
    TempStore store;
    QVERIFY(store.IsValid());
    const QString stored = Store(store, "secret content");
    QVERIFY(!stored.isEmpty());
    const QString out = store.HostDir() + QStringLiteral("/out");
    const QString target = out + QStringLiteral("/f.txt");
    if (fault == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(target));
        QVERIFY(storetest::WriteAll(target + QStringLiteral("/inside"), "kept"));
    } else {
        QVERIFY(QDir().mkpath(out));
        QVERIFY(storetest::WriteAll(target, "older"));
        QVERIFY(storetest::FlipByte(stored, storetest::kKeyBlobMacOffset));
    }

    QVERIFY(FAILED(DecryptToHostFile(stored.toStdWString(), target.toStdWString(), kUserCopyMode, nullptr, nullptr)));
    QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList {"f.txt"});
    if (fault == QLatin1String("folder"))
        QCOMPARE(storetest::ReadAll(target + QStringLiteral("/inside")), QByteArray("kept"));
    else
        QCOMPARE(storetest::ReadAll(target), QByteArray("older"));
}

// A copy killed midway leaves its temporary (decrypted text under a hidden name): the next copy into that folder
// removes it, but never one that a running copy holds, nor anything else.
void TestHostCopy::staleTemporariesRemoved()
{
    TempStore store;
    QVERIFY(store.IsValid());
    const QString stored = Store(store, "secret content");
    QVERIFY(!stored.isEmpty());
    const QString out = store.HostDir() + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(out));
    const QString stale = out + QStringLiteral("/.vora-0123456789abcdef");
    const QString held = out + QStringLiteral("/.vora-fedcba9876543210");
    const QString other = out + QStringLiteral("/.vora-notours");
    const QString outside = store.HostDir() + QStringLiteral("/outside");
    const QString link = out + QStringLiteral("/.vora-aaaaaaaaaaaaaaaa");
    for (const QString& path : {stale, held, other, outside})
        QVERIFY(storetest::WriteAll(path, "left"));
    QVERIFY(QFile::link(outside, link));
    const int fd = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    const auto closeHeld = qScopeGuard([fd] { ::close(fd); });
    QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);

    const QString target = out + QStringLiteral("/f.txt");
    QCOMPARE(DecryptToHostFile(stored.toStdWString(), target.toStdWString(), kPrivateCopyMode, nullptr, nullptr), S_OK);
    QCOMPARE(storetest::ReadAll(target), QByteArray("secret content"));
    QVERIFY(!QFileInfo::exists(stale));
    QCOMPARE(storetest::ReadAll(held), QByteArray("left"));
    QCOMPARE(storetest::ReadAll(other), QByteArray("left"));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(storetest::ReadAll(outside), QByteArray("left"));
}

// Someone who may write into the destination swaps the temporary for a link while the file is decrypted: the
// decrypted text and its times must go into the file that was created, never through the link, and the link must
// not take the target's place as if it were the copy.
void TestHostCopy::temporarySwappedForLink()
{
    TempStore store;
    QVERIFY(store.IsValid());
    const QString stored = Store(store, QByteArray(3 * 524288, 's'));
    QVERIFY(!stored.isEmpty());
    const QString out = store.HostDir() + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(out));
    const QString outside = store.HostDir() + QStringLiteral("/outside");
    QVERIFY(storetest::WriteAll(outside, "not yours"));
    const utimbuf old {1000000000, 1000000000};
    QCOMPARE(::utime(QFile::encodeName(outside).constData(), &old), 0);
    struct Swap
    {
        QString out, outside, away;
        bool done = false;
    } swap {out, outside, store.HostDir() + QStringLiteral("/taken away")};
    // The first report comes once the engine has its output open.
    auto callback = [](std::uint64_t, std::uint64_t, int, void* data) -> int {
        auto* s = static_cast<Swap*>(data);
        if (s->done)
            return 0;
        s->done = true;
        const QStringList names = QDir(s->out).entryList({QStringLiteral(".vora-*")}, QDir::Files | QDir::Hidden);
        if (names.size() == 1) {
            const QString temporary = s->out + QLatin1Char('/') + names.first();
            (void)(QFile::rename(temporary, s->away) && QFile::link(s->outside, temporary));
        }
        return 0;
    };
    const QString target = out + QStringLiteral("/f.txt");

    const HRESULT hr
        = DecryptToHostFile(stored.toStdWString(), target.toStdWString(), kPrivateCopyMode, callback, &swap);

    QVERIFY(swap.done);
    QVERIFY(QFileInfo(swap.away).isFile() && !QFileInfo(swap.away).isSymLink());
    QCOMPARE(storetest::ReadAll(outside), QByteArray("not yours"));
    struct stat st
    {
    };
    QCOMPARE(::stat(QFile::encodeName(outside).constData(), &st), 0);
    QCOMPARE(st.st_mtime, old.modtime);
    QCOMPARE(hr, vora::util::StatusFromErrorCode(EBUSY));
    QVERIFY(!QFileInfo(target).isSymLink() && !QFileInfo::exists(target));
    QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList());
}

QTEST_GUILESS_MAIN(TestHostCopy)
#include "TestHostCopy.moc"

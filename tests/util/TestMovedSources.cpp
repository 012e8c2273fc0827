#include "util/Entries.h"
#include "util/MovedSources.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>

using namespace vora::util;

namespace {

bool WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Sets a file's write time (and access time) to the second given, as `cp -p` or `touch -r` leave it.
bool SetTimes(const QString& path, time_t seconds)
{
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

std::string Narrow(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

// A move removes what it copied, as it was seen, and nothing that took its place or arrived since.
class TestMovedSources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void removesOnlyTheVersionSeen_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("removed");

        QTest::newRow("unchanged") << "none" << true;
        QTest::newRow("grown") << "append" << false;
        QTest::newRow("rewritten with another time") << "rewrite" << false;
        // Another file in its place, with the size and write time of the one seen: only its identity tells.
        QTest::newRow("replaced as cp -p leaves it") << "replace-same-size-and-time" << false;
        QTest::newRow("gone") << "remove" << true;
    }

    void removesOnlyTheVersionSeen()
    {
        QFETCH(QString, change);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("a.txt"));
        QVERIFY(WriteFile(file, "12345678"));
        QVERIFY(SetTimes(file, 1'600'000'000));

        MovedSources moved;
        QCOMPARE(moved.AddTree(Narrow(file)), 0);

        if (change == QLatin1String("append")) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::Append));
            QVERIFY(out.write("9") == 1);
        } else if (change == QLatin1String("rewrite")) {
            QVERIFY(WriteFile(file, "87654321"));
            QVERIFY(SetTimes(file, 1'600'000'001));
        } else if (change == QLatin1String("replace-same-size-and-time")) {
            const QString other = dir.filePath(QStringLiteral("other"));
            QVERIFY(WriteFile(other, "abcdefgh"));
            QVERIFY(SetTimes(other, 1'600'000'000));
            QVERIFY(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(file).constData()) == 0);
            QCOMPARE(LookAtEntry(file).size, std::uint64_t(8));
            QCOMPARE(LookAtEntry(file).writeTime.tv_sec, time_t(1'600'000'000));
        } else if (change == QLatin1String("remove")) {
            QVERIFY(QFile::remove(file));
        }

        const MovedSources::Result result = moved.Remove({});
        QCOMPARE(!QFileInfo::exists(file), removed);
        QCOMPARE(result, removed ? MovedSources::Result::AllRemoved : MovedSources::Result::SomeStayed);
    }

    // A folder goes only once everything in it went: what arrived during the move keeps it.
    void folderWithAnArrivalStays()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(QStringLiteral("f"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub")));
        QVERIFY(WriteFile(folder + QStringLiteral("/sub/old"), "old"));

        MovedSources moved;
        QCOMPARE(moved.AddTree(Narrow(folder)), 0);
        QVERIFY(WriteFile(folder + QStringLiteral("/sub/new"), "new"));

        int notEmpty = 0;
        const MovedSources::Result result = moved.Remove([&notEmpty](const std::string&, int error) {
            if (error == ENOTEMPTY)
                ++notEmpty;
            return MovedSources::Answer::Skip;
        });
        QCOMPARE(result, MovedSources::Result::SomeStayed);
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/sub/old")));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/sub/new")));
        QCOMPARE(notEmpty, 2); // sub, then f
    }
};

QTEST_GUILESS_MAIN(TestMovedSources)
#include "TestMovedSources.moc"

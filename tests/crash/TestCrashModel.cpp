// The crash model on its own: small sequences of file calls, recorded as the crash tests record the program's, whose
// crash states either all keep a file whole or, for the known unsafe orders, include one that loses it. The crash
// tests of the operations can be trusted only if the model passes a sound replace and catches an unsound one.

#include "CrashCheck.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <functional>
#include <unistd.h>

using namespace vora::test::crash;

namespace {

using Steps = std::function<bool(const QString& root)>;

bool Put(const QString& path, const QByteArray& content, bool sync)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, content.constData(), static_cast<size_t>(content.size())) == content.size()
        && (!sync || ::fsync(fd) == 0);
    return ::close(fd) == 0 && ok;
}

bool SyncFolder(const QString& path, bool wholeFileSystem = false)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = (wholeFileSystem ? ::syncfs(fd) : ::fsync(fd)) == 0;
    return ::close(fd) == 0 && ok;
}

bool Rename(const QString& from, const QString& to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

const QByteArray kOld(5000, 'o');
const QByteArray kNew = QByteArray(3000, 'n') + QByteArray(4000, 'N');

} // namespace

Q_DECLARE_METATYPE(Steps)

class TestCrashModel : public QObject
{
    Q_OBJECT

private slots:
    void replace_data();
    void replace();
    void qtSaveIsRecorded();
};

// "a/file" holds kOld before; the steps put kNew there (and may delete "b/copy", a second copy of kNew). In every
// state the file must be kOld or kNew, and kNew must exist in one of the two places once "b/copy" is gone.
void TestCrashModel::replace_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<bool>("sound");
    QTest::newRow("synced, renamed, folder synced") << Steps([](const QString& r) {
        return Put(r + "/a/file.new", kNew, true) && Rename(r + "/a/file.new", r + "/a/file") && SyncFolder(r + "/a");
    }) << true;
    QTest::newRow("renamed unsynced") << Steps([](const QString& r) {
        return Put(r + "/a/file.new", kNew, false) && Rename(r + "/a/file.new", r + "/a/file");
    }) << false;
    QTest::newRow("file system synced before the rename") << Steps([](const QString& r) {
        return Put(r + "/a/file.new", kNew, false) && SyncFolder(r + "/a", true)
            && Rename(r + "/a/file.new", r + "/a/file");
    }) << true;
    QTest::newRow("truncated in place") << Steps([](const QString& r) { return Put(r + "/a/file", kNew, false); })
                                        << false;
    QTest::newRow("other copy deleted before its folder sync") << Steps([](const QString& r) {
        return Put(r + "/a/file.new", kNew, true) && Rename(r + "/a/file.new", r + "/a/file")
            && ::unlink(QFile::encodeName(r + "/b/copy").constData()) == 0;
    }) << false;
    QTest::newRow("other copy deleted once the replacement is on the device") << Steps([](const QString& r) {
        return Put(r + "/a/file.new", kNew, true) && Rename(r + "/a/file.new", r + "/a/file") && SyncFolder(r + "/a")
            && ::unlink(QFile::encodeName(r + "/b/copy").constData()) == 0;
    }) << true;
}

void TestCrashModel::replace()
{
    QFETCH(Steps, steps);
    QFETCH(bool, sound);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.path() + QStringLiteral("/root");
    QVERIFY(QDir().mkpath(root + QStringLiteral("/a")) && QDir().mkpath(root + QStringLiteral("/b")));
    QVERIFY(Put(root + QStringLiteral("/a/file"), kOld, true) && Put(root + QStringLiteral("/b/copy"), kNew, true));

    StartRecording({{QFile::encodeName(root).toStdString(), "root", 0}});
    const bool done = steps(root);
    const Recording recording = StopRecording();
    QVERIFY(done);
    QVERIFY(!recording.events.empty());
    const CrashRun run
        = TryCrashStates(QString::fromLatin1(QTest::currentDataTag()), recording,
                         dir.path() + QStringLiteral("/states"), [](const CrashState&, const QString& folder) {
                             const QByteArray file = ReadStateFile(folder, QStringLiteral("root/a/file"));
                             QStringList lost;
                             if (file != kOld && file != kNew)
                                 lost << QStringLiteral("the file is damaged");
                             if (file != kNew && ReadStateFile(folder, QStringLiteral("root/b/copy")) != kNew)
                                 lost << QStringLiteral("the new content is nowhere");
                             return lost;
                         });
    QVERIFY(run.tried > 1);
    if (sound)
        QVERIFY2(run.failures.isEmpty(), qPrintable(run.failures.join(QLatin1Char('\n'))));
    else
        QVERIFY2(!run.failures.isEmpty(), "no crash state lost the file");
}

// Qt's own calls (QSaveFile: a nameless file, a link, a rename) reach the recorder like the program's.
void TestCrashModel::qtSaveIsRecorded()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.path() + QStringLiteral("/settings.ini");
    QVERIFY(Put(path, kOld, true));
    StartRecording({{QFile::encodeName(dir.path()).toStdString(), "root", 0}});
    QSaveFile file(path);
    const bool saved = file.open(QIODevice::WriteOnly) && file.write(kNew) == kNew.size() && file.commit();
    const Recording recording = StopRecording();
    QVERIFY(saved);
    QVERIFY2(recording.untracked.empty(), recording.untracked.empty() ? "" : recording.untracked.front().c_str());
    bool wrote = false;
    bool named = false;
    for (const Event& e : recording.events) {
        wrote = wrote || e.type == Event::Type::Write;
        named
            = named || (e.type == Event::Type::Names && !e.changes.empty() && e.changes.back().name == "settings.ini");
    }
    QVERIFY(wrote);
    QVERIFY(named);
}

QTEST_GUILESS_MAIN(TestCrashModel)
#include "TestCrashModel.moc"

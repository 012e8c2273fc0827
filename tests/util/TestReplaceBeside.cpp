#include "util/Entries.h"
#include "util/ReplaceBeside.h"

#include "support/RecordingSteps.h"
#include "support/TempStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

using namespace vora::util;
using Writer = ReplaceBesideWriter;

namespace {

bool WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::string Narrow(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Writes all of data through the writer's descriptor; 0 or the error number of the failing write.
int WriteAll(const Writer& writer, const QByteArray& data)
{
    for (qsizetype done = 0; done < data.size();) {
        const ssize_t n = ::write(writer.Descriptor(), data.constData() + done, size_t(data.size() - done));
        if (n < 0)
            return errno;
        done += n;
    }
    return 0;
}

// Everything in folder, hidden names included.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

Writer::TemporaryName NameFor(bool unique)
{
    return unique ? Writer::TemporaryName::Unique(".vora-test-") : Writer::TemporaryName::Suffix(".new");
}

} // namespace

class TestReplaceBeside : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void replaces_data();
    void replaces();
    void failingWriterLeavesTarget_data();
    void failingWriterLeavesTarget();
    void plantedLinksNotFollowed_data();
    void plantedLinksNotFollowed();
    void keepsTargetThatAppeared();
    void reservedNameTakenByPipe();
    void newTargetWrittenInPlace();
    void knownNewTargetLeftToTheCreate_data();
    void knownNewTargetLeftToTheCreate();
    void fullDevice();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_target;
};

void TestReplaceBeside::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_target = m_dir->filePath("target");
}

void TestReplaceBeside::replaces_data()
{
    QTest::addColumn<bool>("unique");
    QTest::addColumn<bool>("reserve");
    QTest::addColumn<bool>("durable");
    QTest::addColumn<bool>("existing");
    // The content was put on the device by a flush of its file system: only the folder is synced.
    QTest::addColumn<bool>("contentSynced");

    QTest::newRow("suffix, created, over a file") << false << false << false << true << false;
    QTest::newRow("suffix, reserved for a producer") << false << true << false << true << false;
    QTest::newRow("unique, created, new target") << true << false << false << false << false;
    QTest::newRow("unique, reserved, durable") << true << true << true << true << false;
    QTest::newRow("unique, created, durable") << true << false << true << true << false;
    QTest::newRow("suffix, reserved, durable, content synced") << false << true << true << true << true;
}

// The complete content takes the target's place and nothing is left beside it.
void TestReplaceBeside::replaces()
{
    QFETCH(bool, unique);
    QFETCH(bool, reserve);
    QFETCH(bool, durable);
    QFETCH(bool, existing);
    QFETCH(bool, contentSynced);
    if (existing)
        QVERIFY(WriteFile(m_target, "old content"));

    Writer writer(Narrow(m_target), NameFor(unique));
    if (reserve) {
        QCOMPARE(writer.Reserve(), 0);
        QCOMPARE(EntryKindOf(writer.Path().c_str()), EntryKind::Missing);
        QVERIFY(WriteFile(QFile::decodeName(writer.Path().c_str()), "new content"));
    } else {
        QCOMPARE(writer.Create(0600), 0);
        QCOMPARE(WriteAll(writer, "new content"), 0);
    }
    QVERIFY(writer.Path() != writer.Target());
    QCOMPARE(QFileInfo(QFile::decodeName(writer.Path().c_str())).path(), m_dir->path());
    if (existing)
        QCOMPARE(ReadFile(m_target), QByteArray("old content"));
    const QString temporary = QFileInfo(QFile::decodeName(writer.Path().c_str())).fileName();
    {
        // Durable: the content is on the device before its name, and the name after the rename.
        vora::test::RecordingSteps steps;
        QCOMPARE(writer.Commit({.replace = true, .durable = durable, .contentSynced = contentSynced}), 0);
        QStringList expected {"rename " + temporary + " target"};
        if (durable)
            expected << "sync folder " + QFileInfo(m_dir->path()).fileName();
        if (durable && !contentSynced)
            expected.prepend("sync " + temporary);
        QCOMPARE(steps.steps, expected);
    }
    QVERIFY(writer.IsCommitted());
    QCOMPARE(ReadFile(m_target), QByteArray("new content"));
    if (!reserve)
        QCOMPARE(LookAtEntry(m_target).permissions, 0600u);
    QCOMPARE(Entries(m_dir->path()), QStringList {"target"});
}

void TestReplaceBeside::failingWriterLeavesTarget_data()
{
    QTest::addColumn<bool>("unique");
    QTest::addColumn<bool>("discard");

    QTest::newRow("suffix, destroyed") << false << false;
    QTest::newRow("suffix, discarded") << false << true;
    QTest::newRow("unique, destroyed") << true << false;
    QTest::newRow("unique, discarded") << true << true;
}

// A write that fails halfway (here: given up after part of the content) leaves the old target and no partial file.
void TestReplaceBeside::failingWriterLeavesTarget()
{
    QFETCH(bool, unique);
    QFETCH(bool, discard);
    QVERIFY(WriteFile(m_target, "old content"));
    {
        Writer writer(m_target.toStdWString(), NameFor(unique));
        QCOMPARE(writer.Create(0600), 0);
        QCOMPARE(WriteAll(writer, "half of the new"), 0);
        QCOMPARE(Entries(m_dir->path()).size(), 2);
        if (discard) {
            writer.Discard();
            QVERIFY(!writer.IsCommitted());
            QCOMPARE(Entries(m_dir->path()), QStringList {"target"});
        }
    }
    QCOMPARE(ReadFile(m_target), QByteArray("old content"));
    QCOMPARE(Entries(m_dir->path()), QStringList {"target"});
}

void TestReplaceBeside::plantedLinksNotFollowed_data()
{
    QTest::addColumn<QString>("plant");
    QTest::addColumn<bool>("reserve");
    QTest::addColumn<int>("error");

    QTest::newRow("link at the temporary name") << "target.new" << false << 0;
    QTest::newRow("link at the temporary name, reserved") << "target.new" << true << 0;
    QTest::newRow("link as the target") << "target" << false << 0;
    QTest::newRow("folder at the temporary name") << "target.new/" << false << EISDIR;
}

// Nothing is written through a link: a stale link at the temporary name goes as a link, a target that is a link is
// replaced as a link, and what either leads to stays as it was.
void TestReplaceBeside::plantedLinksNotFollowed()
{
    QFETCH(QString, plant);
    QFETCH(bool, reserve);
    QFETCH(int, error);
    QTemporaryDir outside;
    const QString victim = outside.filePath("victim");
    QVERIFY(WriteFile(victim, "keep me"));
    if (plant.endsWith('/'))
        QVERIFY(QDir().mkdir(m_dir->filePath(plant)));
    else
        QVERIFY(QFile::link(victim, m_dir->filePath(plant)));

    Writer writer(Narrow(m_target), Writer::TemporaryName::Suffix(".new"));
    QCOMPARE(reserve ? writer.Reserve() : writer.Create(0600), error);
    if (error == 0) {
        QCOMPARE(EntryKindOf(writer.Path().c_str()), reserve ? EntryKind::Missing : EntryKind::File);
        if (reserve)
            QVERIFY(WriteFile(QFile::decodeName(writer.Path().c_str()), "new"));
        else
            QCOMPARE(WriteAll(writer, "new"), 0);
        QCOMPARE(writer.Commit(), 0);
        QCOMPARE(EntryKindOf(m_target), EntryKind::File);
        QCOMPARE(ReadFile(m_target), QByteArray("new"));
    }
    QCOMPARE(ReadFile(victim), QByteArray("keep me"));
    QCOMPARE(Entries(outside.path()), QStringList {"victim"});
}

// A commit that must not replace finds the target that appeared meanwhile (a dangling link counts), keeps its
// written file for the caller's decision, and replaces once told to.
void TestReplaceBeside::keepsTargetThatAppeared()
{
    Writer writer(Narrow(m_target), Writer::TemporaryName::Unique(".vora-test-"));
    QCOMPARE(writer.Create(0600), 0);
    QCOMPARE(WriteAll(writer, "new"), 0);
    QVERIFY(QFile::link(m_dir->filePath("gone"), m_target));

    QCOMPARE(writer.Commit({.replace = false}), EEXIST);
    QVERIFY(!writer.IsCommitted());
    QCOMPARE(EntryKindOf(m_target), EntryKind::Link);
    QCOMPARE(ReadFile(QFile::decodeName(writer.Path().c_str())), QByteArray("new"));
    QCOMPARE(writer.Commit({.replace = true}), 0);
    QCOMPARE(ReadFile(m_target), QByteArray("new"));

    const QString other = m_dir->filePath("other");
    QVERIFY(WriteFile(other, "other"));
    QCOMPARE(RenameNoReplace(Narrow(other).c_str(), Narrow(m_target).c_str()), EEXIST);
    QCOMPARE(RenameNoReplace(Narrow(other).c_str(), Narrow(m_dir->filePath("free")).c_str()), 0);
    QCOMPARE(Entries(m_dir->path()), QStringList({"free", "target"}));
}

// What a producer wrote at the reserved name is flushed only as a regular file: a pipe put there instead fails the
// durable commit at once (opening it to flush would wait for a writer forever) and never takes the target's place.
void TestReplaceBeside::reservedNameTakenByPipe()
{
    QVERIFY(WriteFile(m_target, "old content"));
    Writer writer(Narrow(m_target), Writer::TemporaryName::Suffix(".new"));
    QCOMPARE(writer.Reserve(), 0);
    QCOMPARE(::mkfifo(writer.Path().c_str(), 0600), 0);

    QCOMPARE(writer.Commit({.replace = true, .durable = true}), kNotRegularFileError);
    QVERIFY(!writer.IsCommitted());
    QCOMPARE(ReadFile(m_target), QByteArray("old content"));
    writer.Discard();
    QCOMPARE(Entries(m_dir->path()), QStringList {"target"});
}

// A new target may be written straight into: created exclusively, removed when the write is given up. An existing
// one still goes through the temporary.
void TestReplaceBeside::newTargetWrittenInPlace()
{
    {
        Writer writer(Narrow(m_target), Writer::TemporaryName::Suffix(".new"), Writer::Placement::BesideOnlyToReplace);
        QCOMPARE(writer.Create(0600), 0);
        QVERIFY(writer.WritesIntoTarget());
        QCOMPARE(writer.Path(), writer.Target());
        QCOMPARE(WriteAll(writer, "partial"), 0);
    }
    QCOMPARE(EntryKindOf(m_target), EntryKind::Missing);

    Writer fresh(Narrow(m_target), Writer::TemporaryName::Suffix(".new"), Writer::Placement::BesideOnlyToReplace);
    QCOMPARE(fresh.Create(0600), 0);
    QCOMPARE(WriteAll(fresh, "first"), 0);
    QCOMPARE(fresh.Commit(), 0);
    QCOMPARE(ReadFile(m_target), QByteArray("first"));

    Writer over(Narrow(m_target), Writer::TemporaryName::Suffix(".new"), Writer::Placement::BesideOnlyToReplace);
    QCOMPARE(over.Create(0600), 0);
    QVERIFY(!over.WritesIntoTarget());
    QCOMPARE(WriteAll(over, "second"), 0);
    QCOMPARE(ReadFile(m_target), QByteArray("first"));
    QCOMPARE(over.Commit(), 0);
    QCOMPARE(ReadFile(m_target), QByteArray("second"));
    QCOMPARE(Entries(m_dir->path()), QStringList {"target"});
}

void TestReplaceBeside::knownNewTargetLeftToTheCreate_data()
{
    QTest::addColumn<QString>("plant"); // what has the target's name already: "", "file" or "dangling link"
    QTest::newRow("free") << "";
    QTest::newRow("taken by a file") << "file";
    QTest::newRow("taken by a dangling link") << "dangling link";
}

// A target the caller knows to be new is created exclusively in place, with no look first: a name that is taken after
// all fails the create with EEXIST, and what has it is neither replaced nor removed when the writer goes.
void TestReplaceBeside::knownNewTargetLeftToTheCreate()
{
    QFETCH(QString, plant);
    if (plant == "file")
        QVERIFY(WriteFile(m_target, "unlisted"));
    else if (!plant.isEmpty())
        QVERIFY(QFile::link(m_dir->filePath("gone"), m_target));
    vora::test::RecordingSteps steps;
    {
        Writer writer(Narrow(m_target), Writer::TemporaryName::Suffix(".new"), Writer::Placement::NewTarget);
        // The writer could not tell what a producer made from what was there.
        QCOMPARE(writer.Reserve(), EINVAL);
        QCOMPARE(writer.Create(0600), plant.isEmpty() ? 0 : EEXIST);
        if (plant.isEmpty()) {
            QCOMPARE(writer.Path(), writer.Target());
            QCOMPARE(WriteAll(writer, "new"), 0);
            QCOMPARE(writer.Commit(), 0);
        }
    }
    QCOMPARE(Entries(m_dir->path()), QStringList {"target"});
    if (plant == "dangling link")
        QCOMPARE(EntryKindOf(m_target), EntryKind::Link);
    else
        QCOMPARE(ReadFile(m_target), QByteArray(plant.isEmpty() ? "new" : "unlisted"));
    QCOMPARE(steps.steps, QStringList());
}

// The device fills up during the write: the target keeps its old content, the temporary goes, and the space it
// took is free again.
void TestReplaceBeside::fullDevice()
{
    if (::geteuid() != 0)
        QSKIP("mounting a tmpfs needs root; the full-device case is not run");
    vora::test::TmpfsMount mount(128 * 1024);
    if (!mount.Mounted())
        QSKIP(qPrintable("cannot mount a tmpfs for the full-device case: " + mount.Error()));
    const QString target = mount.Path() + "/target";
    QVERIFY(WriteFile(target, QByteArray(16 * 1024, 'o')));

    int error = 0;
    {
        Writer writer(Narrow(target), Writer::TemporaryName::Suffix(".new"));
        QCOMPARE(writer.Create(0600), 0);
        error = WriteAll(writer, QByteArray(256 * 1024, 'n'));
        if (error == 0)
            error = writer.Commit();
    }
    QCOMPARE(error, ENOSPC);
    QCOMPARE(ReadFile(target), QByteArray(16 * 1024, 'o'));
    QCOMPARE(Entries(mount.Path()), QStringList {"target"});

    Writer again(Narrow(target), Writer::TemporaryName::Suffix(".new"));
    QCOMPARE(again.Create(0600), 0);
    QCOMPARE(WriteAll(again, QByteArray(64 * 1024, 'n')), 0);
    QCOMPARE(again.Commit({.replace = true, .durable = true}), 0);
    QCOMPARE(ReadFile(target), QByteArray(64 * 1024, 'n'));
}

QTEST_GUILESS_MAIN(TestReplaceBeside)
#include "TestReplaceBeside.moc"

#include "util/Entries.h"
#include "util/FileSystem.h"

#include "support/TempStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vora::util;

Q_DECLARE_METATYPE(vora::util::EntryKind)

namespace {

bool WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QByteArray Encoded(const QString& path)
{
    return QFile::encodeName(path);
}

QStringList Sorted(const std::vector<std::string>& names)
{
    QStringList list;
    for (const std::string& name : names)
        list << QString::fromStdString(name);
    list.sort();
    return list;
}

// Fills the device until a write fails for want of space.
bool FillDevice(const QString& folder)
{
    const int fd = ::open(Encoded(folder + "/filler").constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(64 * 1024, 'x');
    ssize_t written;
    do {
        written = ::write(fd, block.constData(), size_t(block.size()));
    } while (written > 0);
    const bool full = written < 0 && errno == ENOSPC;
    ::close(fd);
    return full;
}

} // namespace

class TestEntries : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void kinds_data();
    void kinds();
    void identity();
    void listing();
    void listingFailures_data();
    void listingFailures();
    void fullDeviceStillListsAndRemoves();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_outside;
};

void TestEntries::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_outside = m_dir->filePath("outside");
    QVERIFY(QDir().mkdir(m_outside));
    QVERIFY(WriteFile(m_outside + "/victim", "keep me"));
}

void TestEntries::kinds_data()
{
    QTest::addColumn<QString>("plant");
    QTest::addColumn<EntryKind>("kind");

    QTest::newRow("file") << "file" << EntryKind::File;
    QTest::newRow("folder") << "folder" << EntryKind::Folder;
    QTest::newRow("link to a file") << "link-file" << EntryKind::Link;
    QTest::newRow("link to a folder") << "link-folder" << EntryKind::Link;
    QTest::newRow("dangling link") << "dangling" << EntryKind::Link;
    QTest::newRow("pipe") << "fifo" << EntryKind::Other;
    QTest::newRow("missing") << "missing" << EntryKind::Missing;
}

// A planted link is a link, whatever it leads to; a pipe is looked at without being opened (it would block).
void TestEntries::kinds()
{
    QFETCH(QString, plant);
    QFETCH(EntryKind, kind);
    const QString path = m_dir->filePath("entry");
    if (plant == "file")
        QVERIFY(WriteFile(path, "12345"));
    else if (plant == "folder")
        QVERIFY(QDir().mkdir(path));
    else if (plant == "link-file")
        QVERIFY(QFile::link(m_outside + "/victim", path));
    else if (plant == "link-folder")
        QVERIFY(QFile::link(m_outside, path));
    else if (plant == "dangling")
        QVERIFY(QFile::link(m_outside + "/gone", path));
    else if (plant == "fifo")
        QCOMPARE(::mkfifo(Encoded(path).constData(), 0600), 0);

    QCOMPARE(EntryKindOf(path), kind);
    QCOMPARE(EntryKindOf(path.toStdWString()), kind);
    const EntryStatus status = LookAtEntry(path);
    QCOMPARE(status.kind, kind);
    QCOMPARE(status.Exists(), kind != EntryKind::Missing);
    QCOMPARE(status.error, kind == EntryKind::Missing ? ENOENT : 0);
    if (kind == EntryKind::File)
        QCOMPARE(status.size, std::uint64_t(5));
    if (kind == EntryKind::Link)
        QVERIFY(status.identity != LookAtEntry(m_outside + "/victim").identity);
    QCOMPARE(EntryKindOf(QString()), EntryKind::Missing);

    // A listing gives the same kind, from the file system's entry type, or from a look where it gives none.
    std::vector<ListedEntry> listed;
    QCOMPARE(ListEntries(Encoded(m_dir->path()).constData(), &listed), 0);
    const auto found
        = std::find_if(listed.begin(), listed.end(), [](const ListedEntry& e) { return e.name == "entry"; });
    QCOMPARE(found == listed.end() ? EntryKind::Missing : found->kind, kind);
    const int fd = ::open(Encoded(m_dir->path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    QCOMPARE(ListedKind(fd, "entry", DT_UNKNOWN), kind);
    ::close(fd);
}

// Two names of one file share an identity; a link has its own, and only TargetIdentityOf sees through it.
void TestEntries::identity()
{
    const QString victim = m_outside + "/victim";
    const QString hard = m_dir->filePath("hard");
    const QString soft = m_dir->filePath("soft");
    QCOMPARE(::link(Encoded(victim).constData(), Encoded(hard).constData()), 0);
    QVERIFY(QFile::link(victim, soft));

    const EntryIdentity file = LookAtEntry(victim).identity;
    QCOMPARE(LookAtEntry(hard).identity, file);
    QVERIFY(LookAtEntry(soft).identity != file);
    QCOMPARE(TargetIdentityOf(soft), std::optional<EntryIdentity>(file));
    QCOMPARE(TargetIdentityOf(m_outside + "/gone"), std::optional<EntryIdentity>());

    const int fd = ::open(Encoded(victim).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    QCOMPARE(LookAtOpenFile(fd).identity, file);
    QCOMPARE(LookAtOpenFile(fd).kind, EntryKind::File);
    ::close(fd);
}

// Every name is listed, hidden ones and links included, and a link in the folder is listed, not entered.
void TestEntries::listing()
{
    const QString folder = m_dir->filePath("folder");
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(WriteFile(folder + "/.hidden", ""));
    QVERIFY(WriteFile(folder + "/plain", ""));
    QVERIFY(QDir().mkdir(folder + "/sub"));
    QVERIFY(QFile::link(m_outside, folder + "/link"));
    const QStringList expected {".hidden", "link", "plain", "sub"};

    std::vector<std::string> names;
    QCOMPARE(ListEntryNames(Encoded(folder).constData(), &names), 0);
    QCOMPARE(Sorted(names), expected);

    const int fd = ::open(Encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    for (int pass = 0; pass < 2; ++pass) {
        names.clear();
        QCOMPARE(ListEntryNamesAt(fd, &names), 0);
        QCOMPARE(Sorted(names), expected);
        QCOMPARE(LookAtEntryAt(fd, "link").kind, EntryKind::Link);
    }
    ::close(fd);
}

void TestEntries::listingFailures_data()
{
    QTest::addColumn<QString>("plant");
    QTest::addColumn<bool>("followed");
    QTest::addColumn<int>("error");

    QTest::newRow("link to a folder") << "link" << false << ELOOP;
    QTest::newRow("link to a folder, followed") << "link" << true << 0;
    QTest::newRow("file") << "file" << false << ENOTDIR;
    QTest::newRow("missing") << "missing" << false << ENOENT;
}

// A folder that cannot be listed reports why: it never passes for an empty one, and a link is not entered unless
// the walk follows links by design.
void TestEntries::listingFailures()
{
    QFETCH(QString, plant);
    QFETCH(bool, followed);
    QFETCH(int, error);
    const QString path = m_dir->filePath("entry");
    if (plant == "link")
        QVERIFY(QFile::link(m_outside, path));
    else if (plant == "file")
        QVERIFY(WriteFile(path, "x"));

    std::vector<std::string> names;
    QCOMPARE(ListEntryNames(path.toStdWString(), &names, followed ? FolderLinks::Followed : FolderLinks::Refused),
             error);
    QCOMPARE(Sorted(names), error == 0 ? QStringList {"victim"} : QStringList());
    std::vector<ListedEntry> listed;
    QCOMPARE(ListEntries(path.toStdWString(), &listed, followed ? FolderLinks::Followed : FolderLinks::Refused), error);
    QCOMPARE(listed.size(), std::size_t(error == 0 ? 1 : 0));
}

// Cleaning up a full stick must work: looking at and listing entries needs no space, and a tree is removed.
void TestEntries::fullDeviceStillListsAndRemoves()
{
    if (::geteuid() != 0)
        QSKIP("mounting a tmpfs needs root; the full-device case is not run");
    vora::test::TmpfsMount mount(256 * 1024);
    if (!mount.Mounted())
        QSKIP(qPrintable("cannot mount a tmpfs for the full-device case: " + mount.Error()));
    const QString tree = mount.Path() + "/tree";
    QVERIFY(QDir().mkpath(tree + "/a/b"));
    QVERIFY(WriteFile(tree + "/a/b/file", "content"));
    QVERIFY(QFile::link(m_outside, tree + "/a/link"));
    QVERIFY(FillDevice(mount.Path()));

    std::vector<std::string> names;
    QCOMPARE(ListEntryNames(Encoded(tree + "/a").constData(), &names), 0);
    QCOMPARE(Sorted(names), QStringList({"b", "link"}));
    QCOMPARE(EntryKindOf(tree + "/a/link"), EntryKind::Link);
    QVERIFY(DeleteDirectoryTree(tree.toStdWString().c_str()));
    QCOMPARE(EntryKindOf(tree), EntryKind::Missing);
    QCOMPARE(EntryKindOf(m_outside + "/victim"), EntryKind::File);
}

QTEST_GUILESS_MAIN(TestEntries)
#include "TestEntries.moc"

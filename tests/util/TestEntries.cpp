/*
 * Tests the entry helpers against a fresh temporary folder for each test function: init makes it
 * together with an "outside" folder holding a "victim" file that reads "keep me", and each test
 * plants files, folders, links or pipes with Plant and then checks kinds, identities, listings and
 * opens. After an operation that must not go through a link, the tests check that victim still
 * reads "keep me" and that "gone" is still missing. Data-driven tests pair a _data method whose
 * rows name what to plant and the error number expected back. The full-device case runs only as
 * root, on a small tmpfs.
 */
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

// QTest columns and QFETCH need EntryKind registered as a metatype.
Q_DECLARE_METATYPE(vora::util::EntryKind)

namespace {

// Succeeds only when the open works and every byte is written, so a short write counts as a
// failure; empty data gives 0 == 0 and succeeds, which the ".hidden" file relies on.
bool WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Turns a path into the local 8-bit form that the POSIX calls below take.
QByteArray Encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// Directory reads give no fixed order, so names are sorted before being compared with the sorted
// expected lists.
QStringList Sorted(const std::vector<std::string>& names)
{
    QStringList list;
    for (const std::string& name : names)
        list << QString::fromStdString(name);
    list.sort();
    return list;
}

// Puts an entry of the given kind at path: a file holding "12345", a folder, a link to a file or a folder outside,
// a dangling link or a pipe; "missing" puts nothing.
bool Plant(const QString& kind, const QString& path, const QString& outside)
{
    // The file holds five bytes, which kinds and fileOpens check as its size.
    if (kind == "file")
        return WriteFile(path, "12345");
    if (kind == "folder")
        return QDir().mkdir(path);
    // The link's target is the victim, so anything written or emptied through it would change
    // "keep me".
    if (kind == "link-file")
        return QFile::link(outside + "/victim", path);
    if (kind == "link-folder")
        return QFile::link(outside, path);
    // Nothing ever creates "gone", so this link dangles; the tests check afterwards that it was
    // not made through the link.
    if (kind == "dangling")
        return QFile::link(outside + "/gone", path);
    // mkfifo only makes the pipe and does not open it, so planting never blocks.
    if (kind == "fifo")
        return ::mkfifo(Encoded(path).constData(), 0600) == 0;
    // An unknown kind returns false and fails the caller's QVERIFY; "missing" succeeds while
    // planting nothing.
    return kind == "missing";
}

QByteArray Content(const QString& path)
{
    QFile file(path);
    // A placeholder is returned on failure so that an unreadable victim never compares equal to
    // the expected content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Fills the device until a write fails for want of space.
bool FillDevice(const QString& folder)
{
    // O_EXCL keeps the filler from reusing an existing entry.
    const int fd = ::open(Encoded(folder + "/filler").constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(64 * 1024, 'x');
    ssize_t written;
    // Keeps writing 64 KiB blocks until a write returns 0 or -1.
    do {
        written = ::write(fd, block.constData(), size_t(block.size()));
    } while (written > 0);
    // Only ENOSPC counts as full; another error, or a write returning 0, makes the caller's
    // QVERIFY fail.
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
    void fileOpens_data();
    void fileOpens();
    void exclusiveCreate_data();
    void exclusiveCreate();
    void folderBelow_data();
    void folderBelow();
    void fullDeviceStillListsAndRemoves();

private:
    // Held by pointer so that init can replace it for each test; the old temporary folder is
    // removed as it goes.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_outside;
};

void TestEntries::init()
{
    // Qt calls init before every test function, so each one starts from an empty folder.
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
    QVERIFY(Plant(plant, path, m_outside));

    QCOMPARE(EntryKindOf(path), kind);
    // The wide-string overload must agree with the QString one.
    QCOMPARE(EntryKindOf(path.toStdWString()), kind);
    const EntryStatus status = LookAtEntry(path);
    QCOMPARE(status.kind, kind);
    QCOMPARE(status.Exists(), kind != EntryKind::Missing);
    // The error is ENOENT only for a missing entry; every entry that exists reports 0.
    QCOMPARE(status.error, kind == EntryKind::Missing ? ENOENT : 0);
    if (kind == EntryKind::File)
        QCOMPARE(status.size, std::uint64_t(5));
    if (kind == EntryKind::Link)
        QVERIFY(status.identity != LookAtEntry(m_outside + "/victim").identity);
    // An empty path counts as missing.
    QCOMPARE(EntryKindOf(QString()), EntryKind::Missing);

    // A listing gives the same kind, from the file system's entry type, or from a look where it gives none.
    std::vector<ListedEntry> listed;
    QCOMPARE(ListEntries(Encoded(m_dir->path()).constData(), &listed), 0);
    const auto found
        = std::find_if(listed.begin(), listed.end(), [](const ListedEntry& e) { return e.name == "entry"; });
    QCOMPARE(found == listed.end() ? EntryKind::Missing : found->kind, kind);
    const int fd = ::open(Encoded(m_dir->path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    // DT_UNKNOWN forces the look-up path, so it is tested even on file systems that do report
    // entry types.
    QCOMPARE(ListedKind(fd, "entry", DT_UNKNOWN), kind);
    ::close(fd);
}

// Two names of one file share an identity; a link has its own, and only TargetIdentityOf sees through it.
void TestEntries::identity()
{
    const QString victim = m_outside + "/victim";
    const QString hard = m_dir->filePath("hard");
    const QString soft = m_dir->filePath("soft");
    // A hard link gives the victim a second name for the same file, unlike the soft link made
    // next.
    QCOMPARE(::link(Encoded(victim).constData(), Encoded(hard).constData()), 0);
    QVERIFY(QFile::link(victim, soft));

    const EntryIdentity file = LookAtEntry(victim).identity;
    QCOMPARE(LookAtEntry(hard).identity, file);
    QVERIFY(LookAtEntry(soft).identity != file);
    QCOMPARE(TargetIdentityOf(soft), std::optional<EntryIdentity>(file));
    // A link to nothing has no target identity: the optional is empty.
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
    // Two passes over one descriptor check that listing through it a second time still yields
    // every name.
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

    // Refused by default: ELOOP, with nothing listed.
    QTest::newRow("link to a folder") << "link" << false << ELOOP;
    // When followed, the link leads to "outside", which at this point holds only "victim", the
    // single name expected below.
    QTest::newRow("link to a folder, followed") << "link" << true << 0;
    QTest::newRow("file") << "file" << false << ENOTDIR;
    // The entry is not planted for this row; the code above plants only for "link" and "file".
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
    // On failure the vector must stay empty, so a failed listing cannot pass for an empty folder.
    QCOMPARE(ListEntryNames(path.toStdWString(), &names, followed ? FolderLinks::Followed : FolderLinks::Refused),
             error);
    QCOMPARE(Sorted(names), error == 0 ? QStringList {"victim"} : QStringList());
    std::vector<ListedEntry> listed;
    QCOMPARE(ListEntries(path.toStdWString(), &listed, followed ? FolderLinks::Followed : FolderLinks::Refused), error);
    QCOMPARE(listed.size(), std::size_t(error == 0 ? 1 : 0));
}

void TestEntries::fileOpens_data()
{
    QTest::addColumn<QString>("plant");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("error");

    QTest::newRow("file") << "file" << O_RDONLY << 0;
    QTest::newRow("file, emptied") << "file" << (O_WRONLY | O_TRUNC) << 0;
    // ELOOP marks every open through a link, for reading as well as for writing.
    QTest::newRow("link to a file") << "link-file" << O_RDONLY << ELOOP;
    QTest::newRow("link to a file, emptied") << "link-file" << (O_WRONLY | O_TRUNC) << ELOOP;
    // O_CREAT through a dangling link must fail and leave "gone" uncreated, as checked below.
    QTest::newRow("dangling link, made when missing") << "dangling" << (O_WRONLY | O_CREAT) << ELOOP;
    // Pipes and folders get kNotRegularFileError, not the error the system open would give, and a
    // pipe with no reader does not block.
    QTest::newRow("pipe") << "fifo" << O_RDONLY << kNotRegularFileError;
    QTest::newRow("pipe without a reader") << "fifo" << (O_WRONLY | O_TRUNC) << kNotRegularFileError;
    QTest::newRow("folder") << "folder" << O_RDONLY << kNotRegularFileError;
    QTest::newRow("folder, for writing") << "folder" << O_RDWR << kNotRegularFileError;
    QTest::newRow("missing") << "missing" << O_RDONLY << ENOENT;
    QTest::newRow("missing, made") << "missing" << (O_RDWR | O_CREAT) << 0;
}

// Nothing but a regular file is opened, a pipe without blocking, and nothing is written or emptied through a link;
// the failures that a planted entry causes are told from ordinary ones.
void TestEntries::fileOpens()
{
    QFETCH(QString, plant);
    QFETCH(int, flags);
    QFETCH(int, error);
    const QString path = m_dir->filePath("entry");
    QVERIFY(Plant(plant, path, m_outside));

    UniqueFd fd;
    QCOMPARE(OpenFile(Encoded(path).constData(), flags, &fd), error);
    QCOMPARE(fd.IsValid(), error == 0);
    // Exactly ELOOP and kNotRegularFileError count as signs of a planted entry; ENOENT and 0 do
    // not.
    QCOMPARE(IsTamperedEntryError(error), error == ELOOP || error == kNotRegularFileError);
    QCOMPARE(Content(m_outside + "/victim"), QByteArray("keep me"));
    QCOMPARE(EntryKindOf(m_outside + "/gone"), EntryKind::Missing);
    if (error != 0)
        return;
    // Size 5 is left only by an untouched planted file: "file" with O_RDONLY gives 5, while "file,
    // emptied" and "missing, made" give 0.
    QCOMPARE(LookAtOpenFile(fd.Get()).size, std::uint64_t(plant == "file" && !(flags & O_TRUNC) ? 5 : 0));
    if (flags & O_CREAT)
        QCOMPARE(EntryKindOf(path), EntryKind::File);

    // The same through the folder's descriptor.
    UniqueFd folder;
    QCOMPARE(OpenFolder(Encoded(m_dir->path()).constData(), &folder), 0);
    UniqueFd again;
    // Opening by name under the folder's descriptor must reach the same file as the open by path.
    QCOMPARE(OpenFileAt(folder.Get(), "entry", O_RDONLY, &again), 0);
    QCOMPARE(LookAtOpenFile(again.Get()).identity, LookAtOpenFile(fd.Get()).identity);
}

void TestEntries::exclusiveCreate_data()
{
    QTest::addColumn<QString>("plant");
    QTest::addColumn<int>("error");

    QTest::newRow("free name") << "missing" << 0;
    QTest::newRow("file") << "file" << EEXIST;
    QTest::newRow("link to a file") << "link-file" << EEXIST;
    // A dangling link still holds the name, so EEXIST, and nothing is made at its target.
    QTest::newRow("dangling link") << "dangling" << EEXIST;
    QTest::newRow("folder") << "folder" << EEXIST;
}

// A new file is made only where nothing has the name: what has it stays as it was and nothing is made through it.
void TestEntries::exclusiveCreate()
{
    QFETCH(QString, plant);
    QFETCH(int, error);
    const QString path = m_dir->filePath("entry");
    QVERIFY(Plant(plant, path, m_outside));
    const EntryStatus before = LookAtEntry(path);

    UniqueFd fd;
    QCOMPARE(CreateFile(Encoded(path).constData(), O_RDWR, 0600, &fd), error);
    QCOMPARE(fd.IsValid(), error == 0);
    QCOMPARE(Content(m_outside + "/victim"), QByteArray("keep me"));
    QCOMPARE(EntryKindOf(m_outside + "/gone"), EntryKind::Missing);
    if (error != 0) {
        // On failure the entry keeps its identity and size, so nothing was replaced or emptied.
        QCOMPARE(LookAtEntry(path).identity, before.identity);
        QCOMPARE(LookAtEntry(path).size, before.size);
        return;
    }
    const EntryStatus made = LookAtOpenFile(fd.Get());
    QCOMPARE(made.kind, EntryKind::File);
    QCOMPARE(made.size, std::uint64_t(0));
    // The new file has no group or other permission bits, matching the 0600 asked for.
    QCOMPARE(made.permissions & 0077, 0u);
    QCOMPARE(LookAtEntry(path).identity, made.identity);
    // The descriptor was opened O_RDWR, so both the write and the read-back at offset 0 must work.
    QCOMPARE(::write(fd.Get(), "ab", 2), ssize_t(2));
    char read[2] = {};
    QCOMPARE(::pread(fd.Get(), read, 2, 0), ssize_t(2));
}

void TestEntries::folderBelow_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("make");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("opened"); // below the base, when it opens

    QTest::newRow("the base itself") << "" << false << 0 << "";
    QTest::newRow("nested") << "a/b" << false << 0 << "a/b";
    // Leading, doubled and trailing slashes and "." parts are skipped, so this reaches a/b.
    QTest::newRow("empty names and dots") << "/a//./b/" << false << 0 << "a/b";
    QTest::newRow("link") << "link" << false << ELOOP << "";
    // Making through a link fails with ELOOP, and the listing of "outside" below shows nothing was
    // made there.
    QTest::newRow("through a link, made") << "link/made" << true << ELOOP << "";
    QTest::newRow("file") << "a/file" << false << ENOTDIR << "";
    QTest::newRow("through a file") << "a/file/x" << true << ENOTDIR << "";
    // A pipe on the way gives ENOTDIR, as a file does, not kNotRegularFileError.
    QTest::newRow("pipe") << "a/fifo" << false << ENOTDIR << "";
    // ".." is refused with EINVAL even when the path would come back to the same folder.
    QTest::newRow("up and back") << "a/../a" << false << EINVAL << "";
    QTest::newRow("missing") << "a/new/deeper" << false << ENOENT << "";
    QTest::newRow("missing, made") << "a/new/deeper" << true << 0 << "a/new/deeper";
    // Making a folder that already exists is no error; the existing one is opened.
    QTest::newRow("existing, made") << "a/b" << true << 0 << "a/b";
}

// A folder below a base is reached through real folders only: a link anywhere on the way is not followed, and with
// making, nothing is made behind one.
void TestEntries::folderBelow()
{
    QFETCH(QString, relative);
    QFETCH(bool, make);
    QFETCH(int, error);
    QFETCH(QString, opened);
    const QString base = m_dir->filePath("base");
    QVERIFY(QDir().mkpath(base + "/a/b"));
    // The check below expects "outside" to hold exactly "sub" and "victim", so any folder made
    // through the link would show up there.
    QVERIFY(QDir().mkdir(m_outside + "/sub"));
    QVERIFY(QFile::link(m_outside, base + "/link"));
    QVERIFY(WriteFile(base + "/a/file", "x"));
    QCOMPARE(::mkfifo(Encoded(base + "/a/fifo").constData(), 0600), 0);
    UniqueFd baseFd;
    QCOMPARE(OpenFolder(Encoded(base).constData(), &baseFd), 0);

    UniqueFd folder;
    // With making, missing folders get mode 0700; std::nullopt opens only what already exists.
    QCOMPARE(OpenFolderBelow(baseFd.Get(), Encoded(relative).toStdString(), &folder,
                             make ? std::optional<unsigned>(0700) : std::nullopt),
             error);
    QCOMPARE(folder.IsValid(), error == 0);
    QCOMPARE(Sorted([this] {
                 std::vector<std::string> names;
                 ListEntryNames(Encoded(m_outside).constData(), &names);
                 return names;
             }()),
             QStringList({"sub", "victim"}));
    // Only the "missing, made" row succeeds with "new" in its path and making on, so only it
    // leaves a/new behind.
    const bool makesNew = make && error == 0 && relative.contains("new");
    QCOMPARE(EntryKindOf(base + "/a/new"), makesNew ? EntryKind::Folder : EntryKind::Missing);
    if (error != 0)
        return;
    // An empty "opened" means the base folder itself was opened.
    const EntryStatus expected = LookAtEntry(opened.isEmpty() ? base : base + "/" + opened);
    QCOMPARE(expected.kind, EntryKind::Folder);
    QCOMPARE(LookAtOpenFile(folder.Get()).identity, expected.identity);
    if (makesNew)
        QCOMPARE(expected.permissions & 0077, 0u);
}

// Cleaning up a full stick must work: looking at and listing entries needs no space, and a tree is removed.
void TestEntries::fullDeviceStillListsAndRemoves()
{
    // Mounting needs root, so the case is skipped instead of failing for other users.
    if (::geteuid() != 0)
        QSKIP("mounting a tmpfs needs root; the full-device case is not run");
    // A 256 KiB tmpfs is small enough for FillDevice to fill quickly.
    vora::test::TmpfsMount mount(256 * 1024);
    if (!mount.Mounted())
        QSKIP(qPrintable("cannot mount a tmpfs for the full-device case: " + mount.Error()));
    const QString tree = mount.Path() + "/tree";
    QVERIFY(QDir().mkpath(tree + "/a/b"));
    QVERIFY(WriteFile(tree + "/a/b/file", "content"));
    QVERIFY(QFile::link(m_outside, tree + "/a/link"));
    // From here on every write to the device fails for want of space.
    QVERIFY(FillDevice(mount.Path()));

    std::vector<std::string> names;
    QCOMPARE(ListEntryNames(Encoded(tree + "/a").constData(), &names), 0);
    QCOMPARE(Sorted(names), QStringList({"b", "link"}));
    QCOMPARE(EntryKindOf(tree + "/a/link"), EntryKind::Link);
    // The tree, with its link, is removed without following the link: the victim outside is still
    // a file afterwards.
    QVERIFY(DeleteDirectoryTree(tree.toStdWString().c_str()));
    QCOMPARE(EntryKindOf(tree), EntryKind::Missing);
    QCOMPARE(EntryKindOf(m_outside + "/victim"), EntryKind::File);
}

// The test needs no GUI, so a core application is enough to run it.
QTEST_GUILESS_MAIN(TestEntries)
#include "TestEntries.moc"

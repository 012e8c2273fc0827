/*
 * Drives FileStream on real files in a temporary directory. Open either creates a missing file of
 * the requested size, filled with zero bytes, or keeps an existing one. Reads, writes and seeks
 * share one position, and writes are held in the stream until Commit puts them on disk, either in
 * place or through a replacement file. RecordingSteps, with a step name in failing, makes that
 * step of Commit fail with EIO, and InodeOf tells a replaced file from one written in place. Other
 * tests cover lasting failure after a short read, paths that are links or pipes, methods that are
 * not implemented, and the reference count.
 */
#include "CryptTestSupport.h"

#include "crypt/FileStream.h"
#include "support/RecordingSteps.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using vora::test::RecordingSteps;
using vora::vaultora::FileStream;
using namespace crypttest;

namespace {

// Returns 0 when stat fails; a changed inode after Commit means the file was replaced rather than
// rewritten.
ino_t InodeOf(const QString& path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

class TestFileStream : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void createsMissingFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("name");
        QTest::newRow("1 MiB") << 1048576 << QString("new");
        // Sizes of 5000 and 0 are created with exactly that many zero bytes; the non-ASCII name
        // checks the conversion to a wide path.
        QTest::newRow("not a block multiple") << 5000 << QString("new");
        QTest::newRow("empty") << 0 << QString("new");
        QTest::newRow("non-ASCII name") << 4096 << QString::fromUtf8("s\u00e9cparams \u00dc");
    }

    void createsMissingFile()
    {
        QFETCH(int, size);
        QFETCH(QString, name);
        const QString path = m_dir.filePath(name + QString::number(size));
        FileStream stream;
        QCOMPARE(stream.Open(W(path).c_str(), static_cast<std::uint32_t>(size)), S_OK);
        QCOMPARE(ReadAll(path), QByteArray(size, 0));
        // GetPath gives back the wide path exactly as it was passed to Open.
        QCOMPARE(stream.GetPath(), W(path));
    }

    void keepsExistingFile()
    {
        const QString path = m_dir.filePath("existing");
        QVERIFY(WriteAll(path, "0123456789"));
        FileStream stream;
        // An existing file keeps its 10 bytes; the size only applies to a file that Open creates.
        QCOMPARE(stream.Open(W(path).c_str(), 1048576), S_OK);
        QCOMPARE(ReadAll(path), QByteArray("0123456789"));
    }

    void openFailures()
    {
        FileStream stream;
        QCOMPARE(stream.Open(nullptr, 10), E_INVALIDARG);
        QCOMPARE(stream.Open(L"", 10), E_INVALIDARG);
        // A missing parent directory gives E_FAIL, not E_INVALIDARG.
        QCOMPARE(stream.Open(W(m_dir.filePath("no/such/folder/file")).c_str(), 10), E_FAIL);
        char buffer[4];
        std::uint32_t count = 9;
        // No Open succeeded, so Read and Write fail with stream errors.
        QCOMPARE(stream.Read(buffer, 4, &count), E_STREAM_READ_FAILED);
        QCOMPARE(stream.Write(buffer, 4, &count), E_STREAM_WRITE_FAILED);
    }

    void reopen()
    {
        const QString first = m_dir.filePath("first"), second = m_dir.filePath("second");
        QVERIFY(WriteAll(first, "1111"));
        QVERIFY(WriteAll(second, "2222"));
        FileStream stream;
        QCOMPARE(stream.Open(W(first).c_str(), 0), S_OK);
        // A second Open switches the stream to the new file.
        QCOMPARE(stream.Open(W(second).c_str(), 0), S_OK);
        char buffer[4];
        QCOMPARE(stream.Read(buffer, 4, nullptr), S_OK);
        QCOMPARE(QByteArray(buffer, 4), QByteArray("2222"));
    }

    void shortRead()
    {
        const QString path = m_dir.filePath("four");
        QVERIFY(WriteAll(path, "abcd"));
        {
            FileStream stream;
            QCOMPARE(stream.Open(W(path).c_str(), 0), S_OK);
            char buffer[8] = {};
            std::uint32_t count = 0;
            // With a count pointer, a short read succeeds and reports the 4 bytes it got.
            QCOMPARE(stream.Read(buffer, 8, &count), S_OK);
            QCOMPARE(count, 4u);
            QCOMPARE(QByteArray(buffer, 4), QByteArray("abcd"));
        }
        FileStream stream;
        QCOMPARE(stream.Open(W(path).c_str(), 0), S_OK);
        char buffer[8] = {};
        // Without a count pointer, reading 8 bytes from a 4-byte file is an error.
        QCOMPARE(stream.Read(buffer, 8, nullptr), E_STREAM_READ_FAILED);
        // The stream stays failed after a short read.
        QCOMPARE(stream.Seek(0, STREAM_SEEK_SET, nullptr), E_FAIL);
        QCOMPARE(stream.Commit(0), E_STREAM_WRITE_FAILED);
    }

    void seekWriteCommitChangesExactlyTheRegion()
    {
        const QString path = m_dir.filePath("region");
        FileStream stream;
        // Creates 1 MiB of zero bytes.
        QCOMPARE(stream.Open(W(path).c_str(), 1048576), S_OK);
        std::uint64_t position = 0;
        QCOMPARE(stream.Seek(51200, STREAM_SEEK_SET, &position), S_OK);
        QCOMPARE(position, 51200u);
        const QByteArray data = Pattern(512);
        std::uint32_t written = 0;
        QCOMPARE(stream.Write(data.constData(), 512, &written), S_OK);
        QCOMPARE(written, 512u);
        // Flags 0 write out the held 512 bytes, and everything else stays zero.
        QCOMPARE(stream.Commit(0), S_OK);
        QByteArray expected(1048576, 0);
        expected.replace(51200, 512, data);
        QCOMPARE(ReadAll(path), expected);

        // Reads and writes share one position.
        QCOMPARE(stream.Seek(51200 + 8, STREAM_SEEK_SET, nullptr), S_OK);
        char back[4];
        QCOMPARE(stream.Read(back, 4, nullptr), S_OK);
        QCOMPARE(QByteArray(back, 4), data.mid(8, 4));
        // 51208, plus 4 bytes read, plus a seek of 4, gives 51216.
        QCOMPARE(stream.Seek(4, STREAM_SEEK_CUR, &position), S_OK);
        QCOMPARE(position, 51216u);
        QCOMPARE(stream.Seek(0, STREAM_SEEK_END, &position), S_OK);
        QCOMPARE(position, 1048576u);
        // Writing at the end grows the file by one byte once the write is committed.
        QCOMPARE(stream.Write("x", 1, nullptr), S_OK);
        QCOMPARE(stream.Commit(0), S_OK);
        QCOMPARE(QFileInfo(path).size(), 1048577);
    }

    // Writes are held until Commit puts them on the device: over the old bytes in place, or in a new file that
    // replaces the old one. Reads see them before; Revert and a failed Commit drop them.
    void commitPutsHeldWritesOnTheDevice_data()
    {
        QTest::addColumn<std::uint32_t>("flags");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("replaced");
        // STGC_OVERWRITE writes in place and keeps the inode; STGC_DEFAULT writes a new file and
        // renames it over the old one. replaced is true only when that rename happens.
        QTest::newRow("in place") << STGC_OVERWRITE << QString() << false;
        QTest::newRow("replaced") << STGC_DEFAULT << QString() << true;
        QTest::newRow("in place, not synced") << STGC_OVERWRITE << QString("sync") << false;
        QTest::newRow("replacement not synced") << STGC_DEFAULT << QString("sync") << false;
        QTest::newRow("replacement not renamed") << STGC_DEFAULT << QString("rename") << false;
    }

    void commitPutsHeldWritesOnTheDevice()
    {
        QFETCH(std::uint32_t, flags);
        QFETCH(QString, failing);
        QFETCH(bool, replaced);
        const QString path = m_dir.filePath("held");
        // All rows share one path, so a file left by an earlier row is removed first.
        QFile::remove(path);
        const QByteArray old = Pattern(8192, 3);
        QVERIFY(WriteAll(path, old));
        const ino_t inode = InodeOf(path);
        FileStream stream;
        QCOMPARE(stream.Open(W(path).c_str(), 0), S_OK);

        QCOMPARE(stream.Seek(100, STREAM_SEEK_SET, nullptr), S_OK);
        QCOMPARE(stream.Write("dropped", 7, nullptr), S_OK);
        // Revert drops the first write entirely, as the expected bytes below show.
        QCOMPARE(stream.Revert(), S_OK);
        QCOMPARE(stream.Seek(4000, STREAM_SEEK_SET, nullptr), S_OK);
        QCOMPARE(stream.Write("held", 4, nullptr), S_OK);
        QCOMPARE(stream.Seek(8190, STREAM_SEEK_SET, nullptr), S_OK);
        // The write starts 2 bytes before the end of the 8192-byte file, so the held data grows it
        // to 8202 bytes.
        QCOMPARE(stream.Write("past the end", 12, nullptr), S_OK);
        // None of the held writes has reached the file yet.
        QCOMPARE(ReadAll(path), old);
        QByteArray expected = old.left(8190) + "past the end";
        expected.replace(4000, 4, "held");
        QByteArray seen(expected.size(), 0);
        QCOMPARE(stream.Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
        // A read through the stream already sees both held writes.
        QCOMPARE(stream.Read(seen.data(), static_cast<std::uint32_t>(seen.size()), nullptr), S_OK);
        QCOMPARE(seen, expected);

        HRESULT hr = S_OK;
        {
            // The injected failure is scoped to this Commit alone, so the Commit at the end runs
            // without it.
            RecordingSteps steps;
            steps.failing = failing;
            hr = stream.Commit(flags);
        }
        QCOMPARE(hr, failing.isEmpty() ? S_OK : vora::util::StatusFromErrorCode(EIO));
        // A failed Commit leaves the old bytes on disk, a successful one the expected 8202.
        const QByteArray onDisk = failing.isEmpty() ? expected : old;
        // A failed in-place write may have reached the file, but its sync did not: only the outcome of a replace
        // is certain.
        if (!failing.isEmpty() && flags == STGC_OVERWRITE)
            QCOMPARE(ReadAll(path).size(), expected.size());
        else
            QCOMPARE(ReadAll(path), onDisk);
        // The inode changes only in the successful replace row.
        QCOMPARE(InodeOf(path) != inode, replaced);
        // No temporary ".new" file is left, whether the replace succeeded or not.
        QVERIFY(!QFileInfo::exists(path + ".new"));
        // The stream shows what the file holds, and goes on writing into it.
        QByteArray back(ReadAll(path).size(), 0);
        QCOMPARE(stream.Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
        QCOMPARE(stream.Read(back.data(), static_cast<std::uint32_t>(back.size()), nullptr), S_OK);
        QCOMPARE(back, ReadAll(path));
        QCOMPARE(stream.Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
        QCOMPARE(stream.Write("next", 4, nullptr), S_OK);
        // A failed Commit does not leave the stream unusable.
        QCOMPARE(stream.Commit(STGC_OVERWRITE), S_OK);
        QCOMPARE(ReadAll(path).left(4), QByteArray("next"));
    }

    void seekUsesTheLowHalfOnly()
    {
        const QString path = m_dir.filePath("low");
        FileStream stream;
        QCOMPARE(stream.Open(W(path).c_str(), 64), S_OK);
        std::uint64_t position = 0;
        const std::int64_t offset = (std::int64_t(1) << 32) | 16;
        QCOMPARE(stream.Seek(offset, STREAM_SEEK_SET, &position), S_OK);
        // Seek reports the full 64-bit position.
        QCOMPARE(position, (std::uint64_t(1) << 32) | 16);
        char c = 0;
        std::uint32_t count = 0;
        // The read still returns a byte of the 64-byte file, since only the low 32 bits, 16, place
        // it.
        QCOMPARE(stream.Read(&c, 1, &count), S_OK);
        QCOMPARE(count, 1u);
    }

    void notImplemented()
    {
        FileStream stream;
        // Every unsupported method returns this status, whatever its arguments.
        const HRESULT notImplemented = vora::util::MakeStatus(0x80000001u);
        QCOMPARE(stream.Stat(nullptr, 0), notImplemented);
        QCOMPARE(stream.Clone(nullptr), notImplemented);
        QCOMPARE(stream.SetSize(0), notImplemented);
        QCOMPARE(stream.QueryInterface(nullptr, nullptr), notImplemented);
        QCOMPARE(stream.CopyTo(nullptr, 0, nullptr, nullptr), notImplemented);
        QCOMPARE(stream.LockRegion(0, 0, 0), notImplemented);
        QCOMPARE(stream.UnlockRegion(0, 0, 0), notImplemented);
    }

    void refusesWhatIsNotAFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a file") << "link";
        QTest::newRow("link to nothing") << "dangling link";
        QTest::newRow("named pipe") << "fifo";
    }

    void refusesWhatIsNotAFile()
    {
        // A planted "secparams.enc": following the link would read or create its target, and a read from the pipe
        // would never return.
        QFETCH(QString, kind);
        const QString path = m_dir.filePath(kind + ".enc");
        const QString target = m_dir.filePath(kind + ".target");
        // Builds, at the path, a link to an existing file, a link to a missing file or a named
        // pipe.
        if (kind == "link") {
            QVERIFY(WriteAll(target, "0123456789"));
            QVERIFY(QFile::link(target, path));
        } else if (kind == "dangling link") {
            QVERIFY(QFile::link(target, path));
        } else {
            QCOMPARE(::mkfifo(path.toUtf8().constData(), 0600), 0);
        }
        FileStream stream;
        // Each of these is refused as tampering, and the stream stays unopened.
        QCOMPARE(stream.Open(W(path).c_str(), 1048576), E_STORE_TAMPERED);
        char buffer[4];
        std::uint32_t count = 0;
        QCOMPARE(stream.Read(buffer, 4, &count), E_STREAM_READ_FAILED);
        // Open neither changed the link's target nor created a missing one.
        if (kind == "link")
            QCOMPARE(ReadAll(target), QByteArray("0123456789"));
        if (kind == "dangling link")
            QVERIFY(!QFileInfo::exists(target));
    }

    void referenceCount()
    {
        auto* stream = new FileStream;
        // A new stream starts with one reference.
        QCOMPARE(stream->AddRef(), 2u);
        QCOMPARE(stream->Release(), 1u);
        QCOMPARE(stream->Release(), 0u); // deleted; the leak checker of the sanitizer build proves it
    }
};

QTEST_GUILESS_MAIN(TestFileStream)
#include "TestFileStream.moc"

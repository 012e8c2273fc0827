/*
 * Exercises ApplicationPropertyBag over a FileStream on a 1 MiB file in a temporary directory,
 * where init lays out 50 records of 512 bytes starting at offset 51200. As intPropertyLayout reads
 * back from the raw file, each record is an 8-byte tag naming its index, then a 4-byte
 * little-endian length, then up to 500 data bytes. Cases patch the file directly, or use
 * MemoryStream or RecordingSteps in its place, to check how the bag answers damaged records, short
 * files, and failing seeks, writes, commits and syncs. Others check that a write, a clear or a
 * reset never goes through a hard link into the file another name points at.
 */
#include "CryptTestSupport.h"
#include "MemoryStream.h"

#include "crypt/ApplicationPropertyBag.h"
#include "crypt/FileStream.h"
#include "crypt/SecurityParameters.h"
#include "support/RecordingSteps.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using vora::test::RecordingSteps;
using vora::vaultora::ApplicationPropertyBag;
using vora::vaultora::FileStream;
using namespace crypttest;

class TestApplicationPropertyBag : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Rebuilt by init before every case, so each case starts from a file that was removed and
    // created anew.
    QString m_path;
    // Whenever this stream is replaced, m_bag is initialized again over the new one, as init and
    // clearAndTagMismatch do.
    std::unique_ptr<FileStream> m_stream;
    ApplicationPropertyBag m_bag;

private slots:
    void init()
    {
        m_path = m_dir.filePath("secparams.enc");
        // Removing the file first means the 1 MiB file opened below holds only zeros, so no record
        // is set.
        QFile::remove(m_path);
        m_stream = std::make_unique<FileStream>();
        QCOMPARE(m_stream->Open(W(m_path).c_str(), 1048576), S_OK);
        m_bag = ApplicationPropertyBag();
        // Record i sits at 51200 + 512 * i. With 50 records, index 49 is the last valid one and
        // the region ends at 76800.
        QCOMPARE(m_bag.Initialize(m_stream.get(), 51200, 512, 50), S_OK);
    }

    void freshFileHasNothingSet()
    {
        // On an all-zero file no slot carries a matching tag, so every one of the 50 indices reads
        // as not set.
        for (std::uint32_t i = 0; i < 50; ++i) {
            char buffer[500];
            std::uint32_t length = sizeof(buffer);
            QCOMPARE(m_bag.ReadProperty(i, &length, buffer), E_PROPERTY_NOT_SET);
        }
    }

    void intPropertyLayout()
    {
        QCOMPARE(m_bag.WriteIntProperty(1, 1), S_OK);
        const QByteArray file = ReadAll(m_path);
        // 51712 = 51200 + 1 * 512, the start of record 1. Its 8-byte tag names index 1, the length
        // field at +8 holds 4, and the int's bytes follow at +12.
        QCOMPARE(file.mid(51712, 8), QByteArray("PROP0001"));
        QCOMPARE(Get32(file, 51720), 4u);
        QCOMPARE(file.mid(51724, 4), QByteArray("\x01\0\0\0", 4));
        // The rest of the record up to 52224 stays zero, and the two checks after it show that
        // nothing before or after the record was touched.
        QCOMPARE(file.mid(51728, 52224 - 51728), QByteArray(52224 - 51728, 0));
        QCOMPARE(file.left(51712), QByteArray(51712, 0));
        QCOMPARE(file.mid(52224), QByteArray(1048576 - 52224, 0));
        int value = 0;
        QCOMPARE(m_bag.ReadIntProperty(1, &value), S_OK);
        QCOMPARE(value, 1);
    }

    void lengths_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<HRESULT>("expected");
        // Zero-length data is a valid record: the read reports a length of 0.
        QTest::newRow("0") << 0 << S_OK;
        // 500 is the 512-byte record less the 12 bytes of tag and length, the most a record can
        // hold; 501 is refused before anything is written.
        QTest::newRow("500") << 500 << S_OK;
        QTest::newRow("501") << 501 << E_OUT_OF_RANGE;
    }

    void lengths()
    {
        QFETCH(int, length);
        QFETCH(HRESULT, expected);
        const QByteArray data = Pattern(length);
        QCOMPARE(m_bag.WriteProperty(3, static_cast<std::uint32_t>(length), data.constData()), expected);
        if (SUCCEEDED(expected)) {
            // The buffer has the full 500-byte record capacity, so any accepted length fits on the
            // way back.
            QByteArray back(500, 0);
            std::uint32_t n = 500;
            QCOMPARE(m_bag.ReadProperty(3, &n, back.data()), S_OK);
            QCOMPARE(n, std::uint32_t(length));
            QCOMPARE(back.left(length), data);
        }
    }

    void bufferTooSmall()
    {
        const QByteArray data = Pattern(20);
        QCOMPARE(m_bag.WriteProperty(5, 20, data.constData()), S_OK);
        char buffer[16];
        std::uint32_t length = sizeof(buffer);
        // The 16-byte buffer is smaller than the 20 stored bytes, and the call reports the needed
        // length through length.
        QCOMPARE(m_bag.ReadProperty(5, &length, buffer), E_CRYPT_BUFFER_TOO_SMALL);
        QCOMPARE(length, 20u);
    }

    void indexOutOfRange()
    {
        char buffer[4];
        std::uint32_t length = 4;
        // Index 50 is one past the last of the 50 records; a read, a write and a clear all refuse
        // it.
        QCOMPARE(m_bag.ReadProperty(50, &length, buffer), E_OUT_OF_RANGE);
        QCOMPARE(m_bag.WriteProperty(50, 4, buffer), E_OUT_OF_RANGE);
        QVERIFY(!m_bag.ClearProperty(50));
    }

    void clearAndTagMismatch()
    {
        QCOMPARE(m_bag.WriteIntProperty(3, 7), S_OK);
        QCOMPARE(m_bag.WriteIntProperty(4, 8), S_OK);
        QVERIFY(m_bag.ClearProperty(3));
        int value = 0;
        QCOMPARE(m_bag.ReadIntProperty(3, &value), E_PROPERTY_NOT_SET);

        // Record 4's bytes in record 3's place are not record 3.
        m_stream->Commit(0);
        // The records are committed before the file is read directly, so the copy below works on
        // what the bag wrote.
        QByteArray file = ReadAll(m_path);
        // Record 3 at 52736 is overwritten with the 512 bytes of record 4 at 53248, so slot 3 now
        // holds a tag naming index 4.
        file.replace(51200 + 3 * 512, 512, file.mid(51200 + 4 * 512, 512));
        // The stream is closed before the file is rewritten, then reopened, and the bag is
        // initialized again over the new stream.
        m_stream.reset();
        QVERIFY(WriteAll(m_path, file));
        m_stream = std::make_unique<FileStream>();
        QCOMPARE(m_stream->Open(W(m_path).c_str(), 1048576), S_OK);
        QCOMPARE(m_bag.Initialize(m_stream.get(), 51200, 512, 50), S_OK);
        // The tag is checked against the slot's index, so the copied bytes do not count as record
        // 3, while record 4 still reads its value 8.
        QCOMPARE(m_bag.ReadIntProperty(3, &value), E_PROPERTY_NOT_SET);
        QCOMPARE(m_bag.ReadIntProperty(4, &value), S_OK);
        QCOMPARE(value, 8);
    }

    void damagedRecords_data()
    {
        QTest::addColumn<std::uint32_t>("storedLength");
        QTest::addColumn<HRESULT>("expected");
        // 501 is one past the 500-byte capacity. 0xFFFFFFFF must also be rejected as damage and
        // not taken as a length.
        QTest::newRow("length 501") << 501u << E_PROPERTY_READ_FAILED;
        QTest::newRow("length huge") << 0xFFFFFFFFu << E_PROPERTY_READ_FAILED;
        QTest::newRow("length 500") << 500u << S_OK;
    }

    void damagedRecords()
    {
        QFETCH(std::uint32_t, storedLength);
        QFETCH(HRESULT, expected);
        QCOMPARE(m_bag.WriteIntProperty(6, 1), S_OK);
        // The bytes are in little-endian order: 501 (0x1F5) becomes F5 01 00 00.
        const std::uint8_t bytes[4]
            = {static_cast<std::uint8_t>(storedLength), static_cast<std::uint8_t>(storedLength >> 8),
               static_cast<std::uint8_t>(storedLength >> 16), static_cast<std::uint8_t>(storedLength >> 24)};
        // 51200 + 6 * 512 + 8 = 54280, the length field of record 6, just after its tag. The bag
        // is not told about this write.
        QCOMPARE(m_stream->Seek(51200 + 6 * 512 + 8, STREAM_SEEK_SET, nullptr), S_OK);
        QCOMPARE(m_stream->Write(bytes, 4, nullptr), S_OK);
        QByteArray buffer(500, 0);
        std::uint32_t length = 500;
        QCOMPARE(m_bag.ReadProperty(6, &length, buffer.data()), expected);
    }

    void truncatedFile()
    {
        // The file ends inside record 1: record 0 reads whole, record 1 is short, record 2 is past the end.
        m_stream.reset();
        // The file is 51812 bytes. Record 1 spans 51712 to 52224, so only 100 of its 512 bytes
        // exist, and record 2 would start at 52224, past the end.
        QVERIFY(WriteAll(m_path, QByteArray(51200 + 512 + 100, 0)));
        for (std::uint32_t index : {1u, 2u}) {
            FileStream stream;
            // The stream is opened with 0 instead of 1048576; the expectations below hold only
            // while the file stays 51812 bytes long.
            QCOMPARE(stream.Open(W(m_path).c_str(), 0), S_OK);
            ApplicationPropertyBag bag;
            QCOMPARE(bag.Initialize(&stream, 51200, 512, 50), S_OK);
            char buffer[16];
            std::uint32_t length = 16;
            // A record cut short is a read failure, while a record that lies wholly past the end
            // reads as not set.
            QCOMPARE(bag.ReadProperty(index, &length, buffer),
                     index == 1 ? E_PROPERTY_READ_FAILED : E_PROPERTY_NOT_SET);
        }
    }

    void strings()
    {
        QCOMPARE(m_bag.WriteStringProperty(2, L"true"), S_OK);
        const QByteArray file = ReadAll(m_path);
        // wchar_t is 4 bytes here: "true" plus its terminator is 5 × 4 = 20 bytes at record 2's
        // length field.
        QCOMPARE(Get32(file, 51200 + 2 * 512 + 8), 20u);
        std::wstring text;
        QCOMPARE(m_bag.ReadStringProperty(2, &text), S_OK);
        QCOMPARE(text, std::wstring(L"true"));
        // Text without a terminator ends with the data.
        const wchar_t raw[3] = {L'a', L'b', L'c'};
        // The 12 bytes of three wide characters, stored without a terminator.
        QCOMPARE(m_bag.WriteProperty(7, sizeof(raw), raw), S_OK);
        QCOMPARE(m_bag.ReadStringProperty(7, &text), S_OK);
        QCOMPARE(text, std::wstring(L"abc"));
        // 125 characters plus the terminator make 126 × 4 = 504 bytes, over the 500-byte limit.
        QCOMPARE(m_bag.WriteStringProperty(8, std::wstring(125, L'x').c_str()), E_OUT_OF_RANGE);
    }

    void streamFailures()
    {
        MemoryStream stream;
        ApplicationPropertyBag bag;
        QCOMPARE(bag.Initialize(&stream, 51200, 512, 50), S_OK);
        QCOMPARE(bag.WriteIntProperty(0, 5), S_OK);
        // Each successful write commits the stream once.
        QCOMPARE(stream.commits, 1);

        // 511 is one byte short of a 512-byte record. The short write comes back as
        // E_PROPERTY_WRITE_FAILED, and a clear fails the same way.
        stream.writeLimit = 511;
        QCOMPARE(bag.WriteIntProperty(0, 6), E_PROPERTY_WRITE_FAILED);
        QVERIFY(!bag.ClearProperty(0));
        stream.writeLimit = 0xFFFFFFFFu;
        // A failing write status is passed through unchanged rather than replaced by
        // E_PROPERTY_WRITE_FAILED.
        stream.writeStatus = E_DISK_FULL;
        QCOMPARE(bag.WriteIntProperty(0, 6), E_DISK_FULL);
        QVERIFY(!bag.ClearProperty(0));
        stream.writeStatus = S_OK;

        // A failed seek reaches the caller from a read, a write and a clear alike.
        stream.seekStatus = E_FAIL;
        int value = 0;
        QCOMPARE(bag.ReadIntProperty(0, &value), E_FAIL);
        QCOMPARE(bag.WriteIntProperty(0, 6), E_FAIL);
        QVERIFY(!bag.ClearProperty(0));
        stream.seekStatus = S_OK;
        QCOMPARE(bag.WriteIntProperty(0, 7), S_OK);
        QCOMPARE(bag.ReadIntProperty(0, &value), S_OK);
        QCOMPARE(value, 7);
        const int commits = stream.commits;
        QVERIFY(bag.ClearProperty(0));
        // A successful clear also costs exactly one commit.
        QCOMPARE(stream.commits, commits + 1);

        // A record that does not reach the device is no record written.
        stream.commitStatus = E_DISK_FULL;
        // With the commit failing, the write returns the commit's status even though its bytes
        // were handed to the stream.
        QCOMPARE(bag.WriteIntProperty(0, 8), E_DISK_FULL);
        QVERIFY(!bag.ClearProperty(0));
    }

    // Every record written or cleared is on the device when the call returns (a failed login is counted before the
    // password is looked at), written in place: the file is never replaced for a record, which needs no room.
    void recordsAreSyncedInPlace_data()
    {
        QTest::addColumn<bool>("syncFails");
        QTest::newRow("synced") << false;
        QTest::newRow("sync fails") << true;
    }

    void recordsAreSyncedInPlace()
    {
        QFETCH(bool, syncFails);
        const QString file = QFileInfo(m_path).fileName();
        // This is the status that the injected sync failure turns into.
        const HRESULT failure = vora::util::StatusFromErrorCode(EIO);
        RecordingSteps steps;
        // Naming "sync" makes every recorded sync step fail.
        if (syncFails)
            steps.failing = "sync";
        QCOMPARE(m_bag.WriteIntProperty(0, 3), syncFails ? failure : S_OK);
        // There is exactly one sync of the file per write, also when that sync fails.
        QCOMPARE(steps.steps, QStringList {"sync " + file});
        // ClearProperty reports true only when its sync succeeded.
        QCOMPARE(m_bag.ClearProperty(0), !syncFails);
        QCOMPARE(m_bag.WriteStringProperty(2, L"true"), syncFails ? failure : S_OK);
        // The write, the clear and the second write add one sync each.
        QCOMPARE(steps.steps, (QStringList {"sync " + file, "sync " + file, "sync " + file}));
        // No ".new" file is left, so the record went into the existing file.
        QVERIFY(!QFileInfo::exists(m_path + ".new"));
    }

    // A store on a host disk can have its security file linked to a file of the user's: a record or a reset written
    // in place would land in that file too. The other name keeps its content; the stream goes on with the new file.
    void linkedFileIsNeverWrittenThrough_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("record written") << 0;
        QTest::newRow("record cleared") << 1;
        QTest::newRow("block reset") << 2;
    }

    void linkedFileIsNeverWrittenThrough()
    {
        QFETCH(int, change);
        QCOMPARE(m_bag.WriteIntProperty(4, 11), S_OK);
        QByteArray own = ReadAll(m_path);
        // own is what the other name must still hold at the end: the file as written, with its
        // first 8 bytes set to USERDATA.
        own.replace(0, 8, "USERDATA");
        {
            QFile file(m_path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QCOMPARE(file.write("USERDATA", 8), qint64(8));
        }
        const QString other = m_dir.filePath("user-file");
        QFile::remove(other);
        // After the hard link both names refer to the same inode, so an in-place write would show
        // up under other.
        QCOMPARE(::link(QFile::encodeName(m_path).constData(), QFile::encodeName(other).constData()), 0);

        if (change == 0) {
            QCOMPARE(m_bag.WriteIntProperty(4, 12), S_OK);
        } else if (change == 1) {
            QVERIFY(m_bag.ClearProperty(4));
        } else {
            // The reset goes through SecurityParameters over the same stream the bag uses.
            vora::crypt::SecurityParameters parameters;
            parameters.SetStream(m_stream.get());
            QVERIFY(parameters.Reset());
        }
        QCOMPARE(ReadAll(other), own);
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(m_path).constData(), &st), 0);
        // A link count of 1 means m_path now names a file separate from other.
        QCOMPARE(st.st_nlink, nlink_t(1));
        const QByteArray now = ReadAll(m_path);
        QCOMPARE(now.size(), own.size());
        // The reset zeroes the first 8 bytes. A record write or clear touches only its record, so
        // USERDATA is carried into the new file.
        QCOMPARE(now.left(8), change == 2 ? QByteArray(8, '\0') : QByteArray("USERDATA"));
        int value = 0;
        QCOMPARE(m_bag.ReadIntProperty(4, &value), change == 1 ? E_PROPERTY_NOT_SET : S_OK);
        // After a clear the read fails and value keeps its 0. After a reset, record 4 still holds
        // 11.
        QCOMPARE(value, change == 0 ? 12 : change == 1 ? 0 : 11);
        // Later records go into the file that now has the name.
        QCOMPARE(m_bag.WriteIntProperty(5, 13), S_OK);
        QCOMPARE(ReadAll(other), own);
        // 51200 + 5 * 512 + 12 = 54772, the data of record 5, now found in the file under m_path.
        QCOMPARE(Get32(ReadAll(m_path), 51200 + 5 * 512 + 12), 13u);
    }

    void notInitialized()
    {
        ApplicationPropertyBag bag;
        char buffer[4];
        std::uint32_t length = 4;
        // A default-constructed bag has no stream, and each call refuses before touching one.
        QCOMPARE(bag.ReadProperty(0, &length, buffer), E_PROPERTY_BAG_NOT_INITIALIZED);
        QCOMPARE(bag.WriteProperty(0, 4, buffer), E_PROPERTY_BAG_NOT_INITIALIZED);
        QVERIFY(!bag.ClearProperty(0));
        // A 12-byte record is only the tag and the length field, with room for no data; Initialize
        // returns E_INVALIDARG for it.
        QCOMPARE(bag.Initialize(m_stream.get(), 0, 12, 1), E_INVALIDARG);
    }
};

QTEST_GUILESS_MAIN(TestApplicationPropertyBag)
#include "TestApplicationPropertyBag.moc"

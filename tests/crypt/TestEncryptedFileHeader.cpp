/*
 * Checks EncryptedFileHeader against hand-built bytes. The output of Write is compared field by
 * field. Read is fed through ReadBytes, which saves the bytes to a temporary file, reads them from
 * a descriptor and reports where the file offset ended. MakeHeader builds a valid version-4 header
 * that the malformed cases then damage. The version-4 layout is a 16-bit total length L, a 16-bit
 * version, 36 bytes of fields, a 32-bit blob length K and the blob, a 32-bit name length N and a
 * character count with the name, and finally a trailer of "----" plus a zero byte.
 */
#include "CryptTestSupport.h"

#include "crypt/EncryptedFileHeader.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

using namespace vora::crypt;
using namespace crypttest;

namespace {

// A well-formed version-4 header with a blob of blobLength bytes and a name of nameLength bytes.
QByteArray MakeHeader(std::uint32_t blobLength, std::uint32_t nameLength)
{
    QByteArray h;
    // The fixed parts, 4 + 36 + 4 + 8 + 5, make 57 bytes; with K 100 and N 32 the total is 189.
    const std::uint32_t length = 57 + blobLength + nameLength;
    h.resize(4);
    Put16(h, 0, static_cast<std::uint16_t>(length));
    Put16(h, 2, 4);
    QByteArray fields(36, 0);
    Put32(fields, 0, 1); // size high
    Put32(fields, 4, 0x1234); // size low
    Put32(fields, 8, 128);
    // Bytes 12 to 35 take their own index as value, so each position is distinct.
    for (int i = 12; i < 36; ++i)
        fields[i] = static_cast<char>(i);
    h += fields;
    QByteArray k(4, 0);
    Put32(k, 0, blobLength);
    h += k + Pattern(blobLength, 3);
    QByteArray n(8, 0);
    Put32(n, 0, nameLength);
    // The character count is half the byte count, as for two-byte characters.
    Put32(n, 4, nameLength / 2);
    h += n + Pattern(nameLength, 4);
    h += QByteArray("----", 4) + QByteArray(1, '\0');
    return h;
}

} // namespace

class TestEncryptedFileHeader : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    HRESULT ReadBytes(const QByteArray& bytes, EncryptedFileHeader& header, off_t* after = nullptr)
    {
        const QString path = m_dir.filePath("header");
        if (!WriteAll(path, bytes))
            return E_FAIL;
        // The offset left after Read shows how many bytes it consumed.
        const int fd = ::open(path.toUtf8().constData(), O_RDONLY);
        const HRESULT hr = header.Read(fd);
        if (after)
            *after = ::lseek(fd, 0, SEEK_CUR);
        ::close(fd);
        return hr;
    }

private slots:
    void writesMemoryHeaderOf157Bytes()
    {
        EncryptedFileHeader header;
        const QByteArray blob = Pattern(100, 7);
        // No name is set, so N is 0 and the header is 57 + 100 = 157 bytes.
        header.SetKeyBlob(blob.constData(), 100);
        header.SetPlainSize(17, 0);
        const QString path = m_dir.filePath("written");
        const int fd = ::open(path.toUtf8().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QCOMPARE(header.Write(fd), S_OK);
        ::close(fd);
        const QByteArray bytes = ReadAll(path);
        QCOMPARE(bytes.size(), 157);
        QCOMPARE(Get16(bytes, 0), 157);
        QCOMPARE(Get16(bytes, 2), 4);
        QCOMPARE(Get32(bytes, 8), 17u);
        // K is at offset 40, the blob at 44 to 143, N and the character count at 144 and 148, and
        // the trailer at 152.
        QCOMPARE(Get32(bytes, 40), 100u);
        QCOMPARE(bytes.mid(44, 100), blob);
        QCOMPARE(Get32(bytes, 144), 0u);
        QCOMPARE(Get32(bytes, 148), 0u);
        QCOMPARE(bytes.mid(152, 5), QByteArray("----\0", 5));

        EncryptedFileHeader back;
        off_t after = 0;
        QCOMPARE(ReadBytes(bytes, back, &after), S_OK);
        QVERIFY(back.IsValid());
        // Read stops exactly at L, leaving the file offset at 157.
        QCOMPARE(after, off_t(157));
        QCOMPARE(back.GetPlainSize(), 17u);
        const std::uint8_t* readBlob = nullptr;
        std::uint32_t readLength = 0;
        back.GetKeyBlob(&readBlob, &readLength);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(readBlob), int(readLength)), blob);
        std::uint32_t nameLength = 1, characters = 1;
        // With no name, GetName returns null and zeroes both counts, which were preset to 1 to
        // prove it.
        QVERIFY(back.GetName(&nameLength, &characters) == nullptr);
        QCOMPARE(nameLength, 0u);
        QCOMPARE(characters, 0u);
    }

    void roundTripsEveryField()
    {
        EncryptedFileHeader header;
        header.SetVersion(5);
        // The first argument is the low half: 0x89ABCDEF and 0x01234567 read back as
        // 0x0123456789ABCDEF.
        header.SetPlainSize(0x89ABCDEF, 0x01234567);
        header.SetAttributes(0xFFFFFFFF);
        const _FILETIME c {1, 2}, a {3, 4}, w {5, 6};
        header.SetCreationTime(&c);
        header.SetAccessTime(&a);
        header.SetWriteTime(&w);
        const QByteArray blob = Pattern(84, 1), name = Pattern(48, 2);
        header.SetKeyBlob(blob.constData(), 84);
        header.SetName(name.constData(), 48, 20);
        const QString path = m_dir.filePath("all");
        const int fd = ::open(path.toUtf8().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QCOMPARE(header.Write(fd), S_OK);
        ::close(fd);
        const QByteArray bytes = ReadAll(path);
        // 57 fixed bytes plus the 84-byte blob and the 48-byte name.
        QCOMPARE(bytes.size(), 57 + 84 + 48);

        EncryptedFileHeader back;
        QCOMPARE(ReadBytes(bytes, back), S_OK);
        QCOMPARE(back.GetVersion(), 5);
        QCOMPARE(back.GetPlainSize(), 0x0123456789ABCDEFull);
        QCOMPARE(back.GetAttributes(), 0xFFFFFFFFu);
        QCOMPARE(back.GetCreationTime()->dwHighDateTime, 2u);
        QCOMPARE(back.GetAccessTime()->dwLowDateTime, 3u);
        QCOMPARE(back.GetWriteTime()->dwHighDateTime, 6u);
        std::uint32_t nameLength = 0, characters = 0;
        const std::uint8_t* readName = back.GetName(&nameLength, &characters);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(readName), int(nameLength)), name);
        QCOMPARE(characters, 20u);
    }

    void parsesVersion2()
    {
        // A version-2 header is 41 bytes with no blob or name: the value at offset 4 is the plain
        // size, and the trailer sits at 36.
        QByteArray h(41, 0);
        Put16(h, 0, 41);
        Put16(h, 2, 2);
        Put32(h, 4, 0xDEADBEEF);
        Put32(h, 8, 128);
        h.replace(36, 5, QByteArray("----\0", 5));
        EncryptedFileHeader header;
        QCOMPARE(ReadBytes(h, header), S_OK);
        QCOMPARE(header.GetVersion(), 2);
        QCOMPARE(header.GetPlainSize(), 0xDEADBEEFull);
        // The blob pointer and length are preset to nonzero values to show that GetKeyBlob clears
        // them.
        const std::uint8_t* blob = reinterpret_cast<const std::uint8_t*>(1);
        std::uint32_t blobLength = 1;
        header.GetKeyBlob(&blob, &blobLength);
        QVERIFY(blob == nullptr);
        QCOMPARE(blobLength, 0u);
    }

    void acceptsLargestHeader()
    {
        // K = 10239 with the name empty would make L 10296; the largest L is 10240, so K is bounded by L here.
        const QByteArray h = MakeHeader(10240 - 57, 0);
        QCOMPARE(h.size(), 10240);
        EncryptedFileHeader header;
        QCOMPARE(ReadBytes(h, header), S_OK);
    }

    void rejectsMalformed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<HRESULT>("expected");
        const QByteArray good = MakeHeader(100, 32);

        // Too few bytes to reach L, or fewer bytes than L, is a read failure; the later rows hold
        // all L bytes but break a rule.
        QTest::newRow("empty file") << QByteArray() << E_CRYPT_READ_FILE_FAILED;
        QTest::newRow("one byte") << QByteArray(1, 'x') << E_CRYPT_READ_FILE_FAILED;
        QByteArray shortRest = good.left(100);
        QTest::newRow("shorter than L") << shortRest << E_CRYPT_READ_FILE_FAILED;

        QByteArray tooLong = good;
        // 10241 is one more than the largest L, 10240.
        Put16(tooLong, 0, 10241);
        QTest::newRow("L 10241") << tooLong << E_CRYPT_INVALID_HEADER;
        QByteArray tooShort = good;
        Put16(tooShort, 0, 1);
        // L values of 1 and 2 are below any valid header length and are refused even though the
        // file holds more bytes.
        QTest::newRow("L 1") << tooShort << E_CRYPT_INVALID_HEADER;
        QByteArray two = good;
        Put16(two, 0, 2);
        QTest::newRow("L 2") << two << E_CRYPT_INVALID_HEADER;

        // Versions 2, 4 and 5 are accepted elsewhere in this file; these four values are not.
        for (std::uint16_t v : {0, 1, 6, 0xFFFF}) {
            QByteArray bad = good;
            Put16(bad, 2, v);
            QTest::newRow(qPrintable(QString("version %1").arg(v))) << bad << E_CRYPT_INVALID_HEADER;
        }

        QByteArray bigBlob = good;
        // The good header has L 189 and K at offset 40: a K of 10240 is refused on its own, and a
        // K of 10239 because the blob would run past L.
        Put32(bigBlob, 40, 10240);
        QTest::newRow("K 10240") << bigBlob << E_CRYPT_INVALID_HEADER;
        QByteArray blobPast = good;
        Put32(blobPast, 40, 10239);
        QTest::newRow("K past L") << blobPast << E_CRYPT_INVALID_HEADER;
        QByteArray namePast = good;
        // N sits at 144, after the 100-byte blob; 33 is one byte more than the 32 the header
        // holds.
        Put32(namePast, 144, 33);
        QTest::newRow("N past L") << namePast << E_CRYPT_INVALID_HEADER;
        QByteArray nameHuge = good;
        // A length near 2^32 is refused as well; a 32-bit sum that included it would wrap around.
        Put32(nameHuge, 144, 0xFFFFFFF0u);
        QTest::newRow("N huge") << nameHuge << E_CRYPT_INVALID_HEADER;

        QByteArray trailer = good;
        // Three dashes and two zeros are refused: the trailer must be exactly "----" followed by a
        // zero byte.
        trailer.replace(trailer.size() - 5, 5, QByteArray("---\0\0", 5));
        QTest::newRow("trailer ---") << trailer << E_CRYPT_INVALID_HEADER;
        QByteArray cut = good;
        cut.chop(1);
        // L is lowered along with the cut, so only the shortened trailer is wrong.
        Put16(cut, 0, static_cast<std::uint16_t>(cut.size()));
        QTest::newRow("trailer cut") << cut << E_CRYPT_INVALID_HEADER;
    }

    void rejectsMalformed()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(HRESULT, expected);
        EncryptedFileHeader header;
        QCOMPARE(ReadBytes(bytes, header), expected);
        // A failed Read never leaves the header marked valid.
        QVERIFY(!header.IsValid());
    }

    void ignoresBytesAfterTrailer()
    {
        QByteArray h = MakeHeader(100, 16);
        // Seven extra bytes after the trailer are counted in L, and eight bytes of contents follow
        // outside it; Read accepts the padding and stops before the contents.
        h.insert(h.size(), QByteArray(7, 'z'));
        Put16(h, 0, static_cast<std::uint16_t>(h.size()));
        h += "contents";
        EncryptedFileHeader header;
        off_t after = 0;
        QCOMPARE(ReadBytes(h, header, &after), S_OK);
        QCOMPARE(after, off_t(h.size() - 8));
    }

    void getSafeStopsAtTheEnd()
    {
        const std::uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        const std::uint8_t* cursor = bytes;
        std::uint16_t remaining = 6;
        std::uint32_t value = 0;
        // Reads little-endian: bytes 1 to 4 give 0x04030201, and remaining drops from 6 to 2.
        QVERIFY(GetSafe(cursor, remaining, value));
        QCOMPARE(value, 0x04030201u);
        QCOMPARE(remaining, 2);
        // Asking for four bytes with two remaining fails and moves neither the cursor nor
        // remaining.
        QVERIFY(!GetSafe(cursor, remaining, value));
        QCOMPARE(remaining, 2);
        QCOMPARE(cursor, bytes + 4);
        char small[5] = {};
        QVERIFY(!GetSafe(cursor, remaining, small, 6)); // larger than the array
        std::uint8_t target[2] = {};
        std::uint8_t* pointer = target;
        // The pointer form copies 2 bytes, 5 and 6, and uses up what is left.
        QVERIFY(GetSafe(cursor, remaining, pointer, 2));
        QCOMPARE(target[1], 6);
        QCOMPARE(remaining, 0);
    }

    void writeRefusesOversizedHeader()
    {
        EncryptedFileHeader header;
        // 57 + 10239 = 10296 bytes, over the 10240 limit.
        const QByteArray blob(10239, 'b');
        header.SetKeyBlob(blob.constData(), 10239);
        const QString path = m_dir.filePath("oversized");
        const int fd = ::open(path.toUtf8().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QCOMPARE(header.Write(fd), E_CRYPT_INVALID_HEADER);
        ::close(fd);
    }

    void writeReportsSystemError()
    {
        EncryptedFileHeader header;
        // Writing to a read-only descriptor fails with EBADF, reported as 0x80070000 combined with
        // that errno.
        const int fd = ::open("/dev/null", O_RDONLY);
        const HRESULT hr = header.Write(fd);
        ::close(fd);
        QCOMPARE(hr, vora::util::MakeStatus(0x80070000u | EBADF));
    }
};

QTEST_GUILESS_MAIN(TestEncryptedFileHeader)
#include "TestEncryptedFileHeader.moc"

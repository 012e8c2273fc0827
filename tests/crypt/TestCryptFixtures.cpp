/*
 * Checks the crypt library against fixed fixture files so that changes to the on-disk format or
 * key handling are caught. Each test slot shares one temporary directory for its outputs. The
 * first slot logs in to a security-parameter block and reads a property bag from the same stream.
 * The second decrypts stored files to disk and to memory, then checks that a wrong key is
 * rejected. The last rebuilds each stored file's key, MAC and contents with the openssl
 * command-line tool, independently of the library.
 */
#include "CryptTestSupport.h"

#include "crypt/ApplicationPropertyBag.h"
#include "crypt/ComPtr.h"
#include "crypt/CryptFactory.h"
#include "crypt/FileStream.h"
#include "crypt/SecurityParameters.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace vora::crypt;
using namespace crypttest;

namespace {

// The master key that tests/data/crypt/secparams.enc wraps under FixturePassword().
const QByteArray FixtureMasterKey
    = QByteArray::fromHex("af50d95e3fb91f01aaf080d63b73259c560171348b998458b3c5c15c40cc9204");

QString FixturePath(const QString& name)
{
    // VORA_TEST_DATA_DIR is a string literal from the build, joined at compile time with the
    // "/crypt/" subfolder.
    return QStringLiteral(VORA_TEST_DATA_DIR "/crypt/") + name;
}

ComPtr<ICrypt> MakeCrypt(const QByteArray& key)
{
    // Returns an empty pointer if the factory fails; otherwise the object uses the raw key bytes
    // as its password.
    CryptFactory factory;
    ComPtr<ICrypt> crypt;
    if (FAILED(factory.CreateCrypt(crypt.Put())))
        return {};
    crypt->SetPassword(key.constData(), static_cast<std::uint32_t>(key.size()));
    return crypt;
}

// Runs openssl with input on stdin; returns stdout, or a null array on failure.
QByteArray OpenSsl(const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start("openssl", arguments);
    if (!process.waitForStarted())
        return {};
    process.write(input);
    process.closeWriteChannel();
    // Failure covers three cases: openssl not finishing within 60 seconds, crashing, or exiting
    // non-zero.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    QByteArray out = process.readAllStandardOutput();
    // Successful runs with no output still return a non-null array, so isNull() separates failure
    // from empty output.
    if (out.isNull())
        out = QByteArray("");
    return out;
}

} // namespace

// Outputs go into m_dir, which QTemporaryDir deletes when the test object is destroyed.
class TestCryptFixtures : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void loginToFrozenBlock()
    {
        const QString copy = m_dir.filePath("secparams.enc");
        // QFile::copy refuses to overwrite, so any leftover copy is removed first.
        QFile::remove(copy);
        QVERIFY(QFile::copy(FixturePath("secparams.enc"), copy));
        vora::vaultora::FileStream stream;
        QCOMPARE(stream.Open(W(copy).c_str(), 1048576), S_OK);
        SecurityParameters parameters;
        parameters.SetStream(&stream);
        const QString wrong = "Fixture pass 2";
        // Lengths are in bytes: UTF-16 code units times two.
        QCOMPARE(parameters.Login(wrong.utf16(), wrong.size() * 2), E_CRYPT_BAD_PASSWORD);
        const QString password = FixturePassword();
        QCOMPARE(parameters.Login(password.utf16(), password.size() * 2), S_OK);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(parameters.GetMasterKey()), 32), FixtureMasterKey);

        vora::vaultora::ApplicationPropertyBag bag;
        // Reads the bag from the same stream that was just logged in to, at the given offsets and
        // sizes.
        QCOMPARE(bag.Initialize(&stream, 51200, 512, 50), S_OK);
        int value = 0;
        QCOMPARE(bag.ReadIntProperty(0, &value), S_OK);
        QCOMPARE(value, 3);
        QCOMPARE(bag.ReadIntProperty(1, &value), S_OK);
        QCOMPARE(value, 1);
        std::wstring marker;
        QCOMPARE(bag.ReadStringProperty(2, &marker), S_OK);
        QCOMPARE(marker, std::wstring(L"false"));
        char16_t reminder[250] = {};
        // Holds the buffer size in bytes on input and the bytes written on output; halving it
        // gives the QChar count.
        std::uint32_t length = sizeof(reminder);
        QCOMPARE(bag.ReadProperty(3, &length, reminder), S_OK);
        QCOMPARE(QString(reinterpret_cast<const QChar*>(reminder), int(length / 2)), FixtureReminder());
    }

    void decryptFrozenFiles()
    {
        auto crypt = MakeCrypt(FixtureMasterKey);
        const QString notes = m_dir.filePath("notes.txt");
        QCOMPARE(crypt->DecryptFile(W(FixturePath("store/1")).c_str(), W(notes).c_str(), nullptr, nullptr, 0), S_OK);
        QCOMPARE(ReadAll(notes), FixtureNotesContents());
        // The stored file carries the original modification time, and decryption must restore it.
        QCOMPARE(QFileInfo(notes).lastModified().toSecsSinceEpoch(), FixtureWriteTime);
        wchar_t name[32];
        QCOMPARE(crypt->GetOriginalFileName(W(FixturePath("store/1")).c_str(), name, 32), 1);
        QCOMPARE(QString::fromWCharArray(name), QString("notes.txt"));

        void* data = nullptr;
        std::uint32_t size = 0;
        QCOMPARE(crypt->DecryptFileToMemory(W(FixturePath("store/2")).c_str(), &data, &size), S_OK);
        QCOMPARE(QByteArray(static_cast<const char*>(data), int(size)), FixtureMemoryContents());
        // The caller owns the buffer from DecryptFileToMemory and frees it as a byte array.
        delete[] static_cast<std::uint8_t*>(data);

        // "a.txt" with 17 bytes: a 173-byte header and two blocks.
        const QByteArray small = ReadAll(FixturePath("store/3"));
        QCOMPARE(small.size(), 173 + 32);
        QCOMPARE(Get16(small, 0), 173);
        // store/2 has a 157-byte header, and its contents are padded up to whole 16-byte blocks;
        // for example, 17 bytes give (17 + 15) / 16 * 16 = 32.
        QCOMPARE(ReadAll(FixturePath("store/2")).size(), 157 + (FixtureMemoryContents().size() + 15) / 16 * 16);
        const QString back = m_dir.filePath("a.txt");
        QCOMPARE(crypt->DecryptFile(W(FixturePath("store/3")).c_str(), W(back).c_str(), nullptr, nullptr, 0), S_OK);
        QCOMPARE(ReadAll(back), FixtureSmallContents());

        QByteArray other = FixtureMasterKey;
        // Flipping the lowest bit of one byte gives a key that differs from the master key in a
        // single bit.
        other[5] = static_cast<char>(other[5] ^ 1);
        QCOMPARE(MakeCrypt(other)->DecryptFile(W(FixturePath("store/3")).c_str(), W(back).c_str(), nullptr, nullptr, 0),
                 E_CRYPT_NOT_AUTHENTIC);
        // The path was written at 124, so the failed call must not leave an output file behind.
        QVERIFY(!QFileInfo::exists(back));
    }

    void openSslCrossCheck_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QString>("name");
        QTest::newRow("frozen host file") << FixturePath("store/1") << FixtureNotesContents() << "notes.txt";
        QTest::newRow("frozen memory file") << FixturePath("store/2") << FixtureMemoryContents() << "";
        // An empty stored path makes the test encrypt this data first, which checks fresh output
        // from the library and a non-ASCII name.
        QTest::newRow("fresh file") << QString() << Pattern(70000, 8) << QString::fromUtf8("fr\u00e9sh.dat");
    }

    void openSslCrossCheck()
    {
        QFETCH(QString, stored);
        QFETCH(QByteArray, plain);
        QFETCH(QString, name);
        if (QStandardPaths::findExecutable("openssl").isEmpty())
            QSKIP("openssl is not installed");
        if (stored.isEmpty()) {
            const QString source = m_dir.filePath(name);
            QVERIFY(WriteAll(source, plain));
            // The encrypted copy goes to its own path in the temporary directory.
            stored = m_dir.filePath("21");
            QCOMPARE(
                MakeCrypt(FixtureMasterKey)->EncryptFile(W(source).c_str(), W(stored).c_str(), nullptr, nullptr, 0),
                S_OK);
        }
        const QByteArray file = ReadAll(stored);
        const int headerLength = Get16(file, 0);
        QCOMPARE(Get16(file, 2), 4);
        // The plain size is 64 bits: the high word is at offset 4 and the low word at offset 8.
        const std::uint64_t plainSize = (std::uint64_t(Get32(file, 4)) << 32) | Get32(file, 8);
        QCOMPARE(Get32(file, 40), 100u);
        // The blob length at offset 40 must be 100. Inside the blob, bytes 16–31 are the IV, 32–63
        // the wrapped file key, 64–67 the check bytes and 68–99 the MAC.
        const QByteArray blob = file.mid(44, 100);
        const QByteArray iv = blob.mid(16, 16), wrapped = blob.mid(32, 32), check = blob.mid(64, 4),
                         mac = blob.mid(68, 32);
        // Offset 144 holds the encrypted name's length in bytes and offset 148 its length in
        // characters; the encrypted name itself starts at 152.
        const int nameBytes = static_cast<int>(Get32(file, 144));
        QCOMPARE(int(Get32(file, 148)), name.size());

        // Unwrap the file key under the master key.
        const QByteArray fileKey = OpenSsl(
            {"enc", "-d", "-aes-256-cbc", "-nopad", "-K", FixtureMasterKey.toHex(), "-iv", iv.toHex()}, wrapped);
        QCOMPARE(fileKey.size(), 32);

        // The blob's MAC: HMAC-SHA256 keyed with SHA-256 (check bytes, file key) over the blob before it.
        const QByteArray macKey = OpenSsl({"dgst", "-sha256", "-binary"}, check + fileKey);
        QCOMPARE(macKey.size(), 32);
        const QByteArray expectedMac = OpenSsl(
            {"dgst", "-sha256", "-binary", "-mac", "HMAC", "-macopt", "hexkey:" + macKey.toHex()}, blob.left(68));
        QCOMPARE(expectedMac, mac);

        // One CBC stream over the encrypted name and then the contents.
        const QByteArray stream = file.mid(152, nameBytes) + file.mid(headerLength);
        const QByteArray decrypted
            = OpenSsl({"enc", "-d", "-aes-256-cbc", "-nopad", "-K", fileKey.toHex(), "-iv", iv.toHex()}, stream);
        QCOMPARE(decrypted.size(), stream.size());
        QByteArray nameUnits = decrypted.left(nameBytes);
        QCOMPARE(QString(reinterpret_cast<const QChar*>(nameUnits.constData()), name.size()), name);
        // After the UTF-16 name units, the rest of the name area must be zero bytes.
        QCOMPARE(nameUnits.mid(name.size() * 2), QByteArray(nameBytes - name.size() * 2, 0));
        QCOMPARE(decrypted.mid(nameBytes, int(plainSize)), plain);
        // With -nopad, the padding after the plain size is returned as-is and must be all zeros.
        QCOMPARE(decrypted.mid(nameBytes + int(plainSize)), QByteArray(stream.size() - nameBytes - int(plainSize), 0));
    }
};

// Q_OBJECT sits in this .cpp file, so the generated moc file must be included here.
QTEST_GUILESS_MAIN(TestCryptFixtures)
#include "TestCryptFixtures.moc"

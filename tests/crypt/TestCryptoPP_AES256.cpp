/*
 * Exercises the CryptoPP_AES256 engine directly. It covers password length limits, the size and
 * layout of the key blob that BeginEncrypt writes, and fresh randomness per blob and across fork.
 * It also checks that altered, mis-sized or foreign blobs are refused, that the block calls agree
 * with plain Crypto++ CBC, that calls made in the wrong state fail, and how CryptFactory behaves.
 * MakeEngine and MakeBlob set up most cases, and engines sit in ComPtr so each test releases its
 * own.
 */
#include "CryptTestSupport.h"

#include "crypt/ComPtr.h"
#include "crypt/CryptFactory.h"
#include "crypt/CryptoPP_AES256.h"

#include <cryptopp/aes.h>
#include <cryptopp/modes.h>

#include <QtTest>

#include <memory>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vora::crypt;
using namespace crypttest;

namespace {

using Engine = ComPtr<CryptBase>;

// An empty key skips SetPassword and leaves an engine with no key material; the result of
// SetPassword is not checked here, so tests that care either call it themselves or look at what
// BeginEncrypt returns.
Engine MakeEngine(const QByteArray& key = TestMasterKey(), CryptAlgorithm algorithm = 0)
{
    auto* engine = new CryptoPP_AES256();
    engine->SetAlgorithm(algorithm);
    if (!key.isEmpty())
        engine->SetPassword(key.constData(), static_cast<std::uint32_t>(key.size()));
    return Engine(engine);
}

// BeginEncrypt writes the blob and reports its length; EndEncrypt closes that encryption at once
// so the engine can begin again, and the buffer is cut to the reported size, 100 bytes for
// AES-256. Any failure yields an empty array.
QByteArray MakeBlob(CryptBase& engine)
{
    QByteArray blob(1024, 0);
    std::uint32_t length = 0;
    if (FAILED(engine.BeginEncrypt(KeyBlob::At(blob.data()), &length, 1024)))
        return {};
    engine.EndEncrypt();
    blob.resize(length);
    return blob;
}

} // namespace

class TestCryptoPP_AES256 : public QObject
{
    Q_OBJECT

private slots:
    void setPasswordLengths_data()
    {
        QTest::addColumn<std::uint32_t>("length");
        QTest::addColumn<HRESULT>("expected");
        QTest::newRow("5") << 5u << E_CRYPT_PASSWORD_TOO_SHORT;
        QTest::newRow("6") << 6u << S_OK;
        QTest::newRow("32") << 32u << S_OK;
        QTest::newRow("256") << 256u << S_OK;
        QTest::newRow("257") << 257u << E_CRYPT_PASSWORD_TOO_LONG;
        // Only the low 16 bits of the length count: 65536 is read as 0 and refused, 65568 as 32
        // and accepted, and the 300-byte source covers those 32 bytes.
        QTest::newRow("65536 counts as 0") << 65536u << E_CRYPT_PASSWORD_TOO_SHORT;
        QTest::newRow("65568 counts as 32") << 65568u << S_OK;
    }

    void setPasswordLengths()
    {
        QFETCH(std::uint32_t, length);
        QFETCH(HRESULT, expected);
        const QByteArray material(300, 'k');
        // No key is set at creation, so this SetPassword call is the only keying.
        Engine engine = MakeEngine({});
        QCOMPARE(engine->SetPassword(material.constData(), length), expected);
    }

    void beginRefusesUnusableKeyMaterial_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<HRESULT>("expected");
        // SetPassword accepts 6 bytes, but BeginEncrypt wants at least the key size: 32 bytes for
        // algorithm 0 and 16 for algorithm 1. Length 0 gives an empty pattern, so MakeEngine never
        // calls SetPassword for that row.
        QTest::newRow("none") << 0 << 0 << E_CRYPT_PASSWORD_TOO_SHORT;
        QTest::newRow("6 bytes for AES-256") << 6 << 0 << E_CRYPT_PASSWORD_TOO_SHORT;
        QTest::newRow("31 bytes for AES-256") << 31 << 0 << E_CRYPT_PASSWORD_TOO_SHORT;
        QTest::newRow("32 bytes for AES-256") << 32 << 0 << S_OK;
        QTest::newRow("256 bytes for AES-256") << 256 << 0 << S_OK;
        QTest::newRow("15 bytes for AES-128") << 15 << 1 << E_CRYPT_PASSWORD_TOO_SHORT;
        QTest::newRow("16 bytes for AES-128") << 16 << 1 << S_OK;
    }

    void beginRefusesUnusableKeyMaterial()
    {
        QFETCH(int, length);
        QFETCH(int, algorithm);
        QFETCH(HRESULT, expected);
        Engine engine = MakeEngine(Pattern(length), static_cast<CryptAlgorithm>(algorithm));
        QByteArray blob(1024, 0);
        std::uint32_t blobLength = 0;
        QCOMPARE(engine->BeginEncrypt(KeyBlob::At(blob.data()), &blobLength, 1024), expected);
        engine->EndEncrypt();
        // A written blob decrypts under the same key; otherwise the buffer still holds only zeros
        // and BeginDecrypt refuses it as invalid.
        if (SUCCEEDED(expected)) {
            blob.resize(blobLength);
            QCOMPARE(engine->BeginDecrypt(KeyBlob::At(blob.constData()), blobLength), S_OK);
        } else {
            QCOMPARE(engine->BeginDecrypt(KeyBlob::At(blob.constData()), 100), E_INVALIDARG);
        }
    }

    void blobLayout_data()
    {
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<int>("keyLength");
        QTest::newRow("AES-256") << 0 << 32;
        QTest::newRow("AES-128") << 1 << 16;
    }

    void blobLayout()
    {
        QFETCH(int, algorithm);
        QFETCH(int, keyLength);
        Engine engine = MakeEngine(TestMasterKey(), static_cast<CryptAlgorithm>(algorithm));
        const QByteArray blob = MakeBlob(*engine);
        // The blob is 68 bytes plus the key: a 16-byte header, a 16-byte IV, the wrapped key, 4
        // bytes, and 32 bytes of MAC, the regions blobsDifferEveryTime compares. That gives 100
        // bytes for AES-256 and 84 for AES-128.
        QCOMPARE(blob.size(), keyLength + 68);
        // The first four bytes repeat the total length, which tamperedBlob shows BeginDecrypt
        // checks.
        QCOMPARE(Get32(blob, 0), std::uint32_t(keyLength + 68));
        QCOMPARE(Get16(blob, 4), 2);
        QCOMPARE(Get16(blob, 6), 16);
        QCOMPARE(Get16(blob, 8), keyLength);
        QCOMPARE(Get16(blob, 10), 16);
        QCOMPARE(Get16(blob, 12), 4);
        QCOMPARE(Get16(blob, 14), 32);
    }

    void capacityTooSmall()
    {
        Engine engine = MakeEngine();
        QByteArray blob(100, 0);
        std::uint32_t length = 0;
        // A capacity of 99 is refused, the needed 100 comes back in length, and nothing is written
        // into the buffer.
        QCOMPARE(engine->BeginEncrypt(KeyBlob::At(blob.data()), &length, 99), E_CRYPT_BUFFER_TOO_SMALL);
        QCOMPARE(length, 100u);
        QCOMPARE(blob, QByteArray(100, 0));
        QCOMPARE(engine->BeginEncrypt(KeyBlob::At(blob.data()), &length, 100), S_OK);
        // A second BeginEncrypt while one is still open fails; EndEncrypt then closes the open
        // one.
        QCOMPARE(engine->BeginEncrypt(KeyBlob::At(blob.data()), &length, 100), E_CRYPT_INIT_FAILED);
        QCOMPARE(engine->EndEncrypt(), S_OK);
        QCOMPARE(engine->BeginEncrypt(nullptr, &length, 100), E_INVALIDARG);
    }

    void blobsDifferEveryTime()
    {
        Engine engine = MakeEngine();
        const QByteArray a = MakeBlob(*engine), b = MakeBlob(*engine);
        // The 16-byte header is the same for a given engine, while the IV, wrapped key and MAC are
        // new in each blob.
        QCOMPARE(a.left(16), b.left(16));
        QVERIFY(a.mid(16, 16) != b.mid(16, 16)); // IV
        QVERIFY(a.mid(32, 32) != b.mid(32, 32)); // wrapped key
        QVERIFY(a.mid(64, 4) != b.mid(64, 4) || a.mid(68) != b.mid(68));
        QVERIFY(a.mid(68, 32) != b.mid(68, 32)); // MAC
    }

    // The generator is kept per thread: a forked child that went on with its parent's would make the parent's next
    // keys and IVs too.
    void forkedChildMakesOtherKeys()
    {
        // The first blob draws from the generator in the parent before fork, so the child starts
        // from a parent that has already used it.
        Engine engine = MakeEngine();
        QVERIFY(!MakeBlob(*engine).isEmpty());
        int pipeFds[2];
        QCOMPARE(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        // In the child, one write sends the 100-byte blob, and _exit leaves without running the
        // parent's Qt and test teardown; the exit status is 0 only when the whole blob went out.
        if (child == 0) {
            ::close(pipeFds[0]);
            const QByteArray blob = MakeBlob(*engine);
            const bool sent = !blob.isEmpty() && ::write(pipeFds[1], blob.constData(), blob.size()) == blob.size();
            ::_exit(sent ? 0 : 1);
        }
        ::close(pipeFds[1]);
        // The parent has closed its write end, so the read loop sees end of file once the child
        // exits; the parent's own blob is made after the fork.
        const QByteArray parent = MakeBlob(*engine);
        QByteArray fromChild;
        // One 10-second budget covers both the read loop and the wait for the child.
        QDeadlineTimer deadline(10000);
        char buffer[256];
        for (;;) {
            pollfd p {pipeFds[0], POLLIN, 0};
            // A timeout or a poll error stops reading; the size comparison below then catches a
            // short blob.
            if (::poll(&p, 1, static_cast<int>(deadline.remainingTime())) <= 0)
                break;
            const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            fromChild.append(buffer, n);
        }
        ::close(pipeFds[0]);
        int status = 0;
        // Polling with WNOHANG keeps the deadline; a hung child is killed and reaped before the
        // test fails.
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (deadline.hasExpired()) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                QFAIL("the child did not end");
            }
            QThread::msleep(10);
        }
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QCOMPARE(fromChild.size(), parent.size());
        // Equal IVs or equal wrapped keys here would show the child repeating the parent's random
        // stream.
        QVERIFY(fromChild.mid(16, 16) != parent.mid(16, 16)); // IV
        QVERIFY(fromChild.mid(32, 32) != parent.mid(32, 32)); // wrapped key
    }

    void tamperedBlob_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<HRESULT>("expected");
        // Each of the 100 bytes becomes one row: a change in the first 16 is caught as a malformed
        // blob, and a change in the other 84 as failed authentication.
        for (int offset = 0; offset < 16; ++offset)
            QTest::newRow(qPrintable(QString("length field byte %1").arg(offset))) << offset << E_INVALIDARG;
        for (int offset = 16; offset < 100; ++offset)
            QTest::newRow(qPrintable(QString("byte %1").arg(offset))) << offset << E_CRYPT_NOT_AUTHENTIC;
    }

    void tamperedBlob()
    {
        QFETCH(int, offset);
        QFETCH(HRESULT, expected);
        Engine engine = MakeEngine();
        QByteArray blob = MakeBlob(*engine);
        // Only the lowest bit flips, the smallest possible change.
        blob[offset] = static_cast<char>(blob[offset] ^ 0x01);
        QCOMPARE(engine->BeginDecrypt(KeyBlob::At(blob.constData()), 100), expected);
        // A failed BeginDecrypt leaves no state behind.
        std::uint32_t length = 16;
        char block[16] = {};
        QCOMPARE(engine->DecryptBlock(block, &length, true), E_CRYPT_DECRYPT_NOT_INITIALIZED);
    }

    void blobLengthMustMatch()
    {
        Engine engine = MakeEngine();
        QByteArray blob = MakeBlob(*engine);
        // A null blob, a length of zero and a length of 99 are all refused as invalid arguments.
        QCOMPARE(engine->BeginDecrypt(nullptr, 100), E_INVALIDARG);
        QCOMPARE(engine->BeginDecrypt(KeyBlob::At(blob.constData()), 0), E_INVALIDARG);
        QCOMPARE(engine->BeginDecrypt(KeyBlob::At(blob.constData()), 99), E_INVALIDARG);
        // A blob that claims a larger total than this engine writes is refused before it is read.
        QByteArray longer = blob + QByteArray(16, 0);
        // The claimed total and the passed length agree at 116, so only the engine's own size of
        // 100 can reject this blob.
        Put32(longer, 0, 116);
        QCOMPARE(engine->BeginDecrypt(KeyBlob::At(longer.constData()), 116), E_INVALIDARG);
        // An AES-128 engine expects 84-byte blobs, so this 100-byte AES-256 blob is refused.
        Engine aes128 = MakeEngine(TestMasterKey(), 1);
        QCOMPARE(aes128->BeginDecrypt(KeyBlob::At(blob.constData()), 100), E_INVALIDARG);
    }

    void otherKeyMaterialIsNotAuthentic()
    {
        Engine engine = MakeEngine();
        const QByteArray blob = MakeBlob(*engine);
        QByteArray other = TestMasterKey();
        // Changing byte 31 changes the wrapping key, so authentication fails.
        other[31] = 'x';
        Engine second = MakeEngine(other);
        QCOMPARE(second->BeginDecrypt(KeyBlob::At(blob.constData()), 100), E_CRYPT_NOT_AUTHENTIC);
        // Material that shares the first 32 bytes wraps with the same key.
        Engine longer = MakeEngine(TestMasterKey() + "extra");
        QCOMPARE(longer->BeginDecrypt(KeyBlob::At(blob.constData()), 100), S_OK);
        // The first call left a decryption open, so a second BeginDecrypt is refused.
        QCOMPARE(longer->BeginDecrypt(KeyBlob::At(blob.constData()), 100), E_CRYPT_INIT_FAILED);
    }

    void blocksAreOneCbcStreamUnderTheFileKey()
    {
        Engine engine = MakeEngine();
        QByteArray blob(100, 0);
        std::uint32_t length = 0;
        QCOMPARE(engine->BeginEncrypt(KeyBlob::At(blob.data()), &length, 100), S_OK);
        const QByteArray plain = Pattern(20, 9);
        // The 20 bytes of plaintext form one full block, then 4 bytes in a 16-byte buffer whose 12
        // filler bytes are 'x'.
        QByteArray first = plain.left(16), second = plain.mid(16) + QByteArray(12, 'x');
        std::uint32_t n = 16;
        QCOMPARE(engine->EncryptBlock(first.data(), &n, 16, false), S_OK);
        n = 4;
        // The last 4 bytes are padded in place to a whole block, so the capacity must be 16; 15 is
        // refused, and on success n grows from 4 to 16.
        QCOMPARE(engine->EncryptBlock(second.data(), &n, 15, true), E_CRYPT_BUFFER_TOO_SMALL);
        QCOMPARE(engine->EncryptBlock(second.data(), &n, 16, true), S_OK);
        QCOMPARE(n, 16u);
        engine->EndEncrypt();

        // Unwrap the file key independently and decrypt with plain CBC.
        const QByteArray key = TestMasterKey();
        QByteArray fileKey(32, 0);
        // Unwraps the file key with CBC, using the first 32 bytes of the master key, the IV at
        // offset 16 and the 32 wrapped bytes at offset 32.
        CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption unwrap(
            reinterpret_cast<const CryptoPP::byte*>(key.constData()), 32,
            reinterpret_cast<const CryptoPP::byte*>(blob.constData() + 16));
        unwrap.ProcessData(reinterpret_cast<CryptoPP::byte*>(fileKey.data()),
                           reinterpret_cast<const CryptoPP::byte*>(blob.constData() + 32), 32);
        // The same IV is now used under the file key over both cipher blocks as one stream: the
        // second block chains from the first, even though they came from separate EncryptBlock
        // calls.
        CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption cbc(
            reinterpret_cast<const CryptoPP::byte*>(fileKey.constData()), 32,
            reinterpret_cast<const CryptoPP::byte*>(blob.constData() + 16));
        QByteArray cipher = first + second.left(16);
        QByteArray out(32, 0);
        cbc.ProcessData(reinterpret_cast<CryptoPP::byte*>(out.data()),
                        reinterpret_cast<const CryptoPP::byte*>(cipher.constData()), 32);
        // The 'x' filler comes back as zeros, so the padding is zero bytes rather than the
        // caller's buffer contents.
        QCOMPARE(out, plain + QByteArray(12, 0));

        // The engine's own decryption of the same stream.
        QCOMPARE(engine->BeginDecrypt(KeyBlob::At(blob.constData()), 100), S_OK);
        n = 32;
        // Decrypts both blocks in place in one final call.
        QCOMPARE(engine->DecryptBlock(cipher.data(), &n, true), S_OK);
        QCOMPARE(cipher, plain + QByteArray(12, 0));
    }

    void blockOperationsOutsideTheirState()
    {
        Engine engine = MakeEngine();
        char buffer[32] = {};
        std::uint32_t n = 20;
        // Before any Begin call, both block calls fail as not initialized.
        QCOMPARE(engine->EncryptBlock(buffer, &n, 32, true), E_CRYPT_ENCRYPT_NOT_INITIALIZED);
        QCOMPARE(engine->DecryptBlock(buffer, &n, true), E_CRYPT_DECRYPT_NOT_INITIALIZED);
        const QByteArray blob = MakeBlob(*engine);
        QCOMPARE(engine->BeginDecrypt(KeyBlob::At(blob.constData()), 100), S_OK);
        // With a decryption open, a 20-byte final count is refused, and encryption stays
        // unavailable because no BeginEncrypt is open.
        QCOMPARE(engine->DecryptBlock(buffer, &n, true), E_CRYPT_BUFFER_TOO_SMALL);
        QCOMPARE(engine->EncryptBlock(buffer, &n, 32, true), E_CRYPT_ENCRYPT_NOT_INITIALIZED);
        QCOMPARE(engine->EndDecrypt(), S_OK);
    }

    void factory()
    {
        CryptFactory factory;
        QCOMPARE(factory.GetAlgorithm(), 0u);
        // A null out-pointer is refused.
        QCOMPARE(factory.CreateCrypt(0, nullptr), E_INVALIDARG);
        ICrypt* crypt = reinterpret_cast<ICrypt*>(1);
        // Algorithm 2 is unknown: the call fails and sets the out-pointer, preset to 1, to null.
        QCOMPARE(factory.CreateCrypt(2, &crypt), E_UNEXPECTED);
        QVERIFY(crypt == nullptr);
        QCOMPARE(factory.CreateCrypt(1, &crypt), S_OK);
        QCOMPARE(crypt->GetAlgorithm(), 1u);
        // A new engine starts with one reference, and the last Release returns 0.
        QCOMPARE(crypt->AddRef(), 2);
        QCOMPARE(crypt->Release(), 1);
        QCOMPARE(crypt->Release(), 0);
        // The one-argument CreateCrypt uses the factory's own algorithm, 0.
        QCOMPARE(factory.CreateCrypt(&crypt), S_OK);
        QCOMPARE(crypt->GetAlgorithm(), 0u);
        crypt->Release();
    }
};

QTEST_GUILESS_MAIN(TestCryptoPP_AES256)
#include "TestCryptoPP_AES256.moc"

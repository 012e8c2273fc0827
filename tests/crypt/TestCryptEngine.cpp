/*
 * Drives the ICrypt engine from CryptFactory through encryption and decryption of whole files and
 * of memory in a temporary directory. It checks the stored layout (a 157-byte header, an encrypted
 * UTF-16 name padded to 16 bytes, then the contents padded to 16 bytes and processed in
 * 524288-byte chunks), the progress callback, and the answers for wrong keys, wrong algorithms,
 * damaged headers, cut files and store entries that are links or pipes. MakeCrypt builds a keyed
 * engine for each case. Record logs every progress call into a Recorder and can answer one of them
 * to cancel. PipeWatchdog unblocks a reader stuck on a named pipe. Many cases patch header fields:
 * version at 2, plain size at 4 and 8, name lengths at 144 and 148.
 */
#include "CryptTestSupport.h"

#include "crypt/ChunkSlots.h"
#include "crypt/ComPtr.h"
#include "crypt/CryptFactory.h"
#include "crypt/CryptoPP_AES256.h"
#include "crypt/EncryptedFileHeader.h"
#include "support/SkipNoTmpfs.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace vora::crypt;
using namespace crypttest;

namespace {

using Crypt = ComPtr<ICrypt>;

// Returns an empty pointer if the factory fails. Algorithm 0 is the default and is what the cases
// treat as the AES-256 engine.
Crypt MakeCrypt(const QByteArray& key = TestMasterKey(), CryptAlgorithm algorithm = 0)
{
    CryptFactory factory;
    Crypt crypt;
    if (FAILED(factory.CreateCrypt(algorithm, crypt.Put())))
        return {};
    crypt->SetPassword(key.constData(), static_cast<std::uint32_t>(key.size()));
    return crypt;
}

// One progress callback as received: the total, the amount done, and the phase.
struct Call
{
    std::uint64_t total;
    std::uint64_t done;
    int phase;
};

struct Recorder
{
    std::vector<Call> calls;
    // cancelAt counts only the progress-phase calls, starting from 0; the default -1 never
    // matches.
    int cancelAt = -1; // index of the phase-1 call that answers cancel
    // This is returned from the matching progress call. The cancellation cases show 1 and 2
    // cancelling and 3 letting the work go on.
    int answer = 1;
};

// The progress calls recorded so far are counted, including this one. For example, with cancelAt 0
// the first progress call gives progressCalls 1 and returns answer. Start and end calls always
// return 0.
int Record(std::uint64_t total, std::uint64_t done, int phase, void* data)
{
    auto* recorder = static_cast<Recorder*>(data);
    recorder->calls.push_back({total, done, phase});
    if (phase == CryptPhaseProgress) {
        int progressCalls = 0;
        for (const Call& c : recorder->calls)
            progressCalls += c.phase == CryptPhaseProgress;
        if (progressCalls - 1 == recorder->cancelAt)
            return recorder->answer;
    }
    return 0;
}

// Opens a named pipe for writing and closes it again after a while, unless stopped first: a reader that blocked on
// the pipe then sees its end instead of waiting forever, so that a regression fails instead of hanging the test.
class PipeWatchdog
{
public:
    explicit PipeWatchdog(const QString& path)
        : m_thread([this, path] {
            // The loop waits up to 200 × 10 ms, about two seconds, and checks m_stop every 10 ms
            // so that the destructor joins quickly.
            for (int i = 0; i < 200 && !m_stop; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (m_stop)
                return;
            m_fired = true;
            // A non-blocking open for writing succeeds only if something holds the pipe open for
            // reading. Closing it again gives that reader end-of-file instead of leaving it
            // blocked.
            const int fd = ::open(path.toUtf8().constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        })
    {
    }
    // m_stop must be set before the join, or the thread would run out its full wait every time.
    ~PipeWatchdog()
    {
        m_stop = true;
        m_thread.join();
    }
    bool Fired() const { return m_fired; }

private:
    std::atomic<bool> m_stop {false};
    // Set only when the wait ran out; a case that passes expects it to stay false.
    std::atomic<bool> m_fired {false};
    std::thread m_thread;
};

} // namespace

class TestCryptEngine : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString Path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("cipherSize");
        // Ciphertext is the plain size rounded up to 16, with no extra block when it is already a
        // multiple: 16 stays 16, 17 becomes 32, and 524289 becomes 524304.
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("1") << 1 << 16;
        QTest::newRow("16") << 16 << 16;
        QTest::newRow("17") << 17 << 32;
        QTest::newRow("one chunk") << 524288 << 524288;
        QTest::newRow("chunk + 1") << 524289 << 524304;
        QTest::newRow("three chunks + 5") << 3 * 524288 + 5 << 3 * 524288 + 16;
    }

    void roundTrip()
    {
        QFETCH(int, size);
        QFETCH(int, cipherSize);
        const QString source = Path("plain.bin"), stored = Path("1"), back = Path("back.bin");
        const QByteArray plain = Pattern(size, static_cast<unsigned>(size));
        QVERIFY(WriteAll(source, plain));
        ::utime(source.toUtf8().constData(), nullptr);
        Crypt crypt = MakeCrypt();
        Recorder encryptCalls;
        QCOMPARE(crypt->EncryptFile(W(source).c_str(), W(stored).c_str(), Record, &encryptCalls, 0), S_OK);
        // Header with the 20-byte name "plain.bin" padded to 32 bytes.
        QCOMPARE(QFileInfo(stored).size(), qint64(157 + 32 + cipherSize));
        QCOMPARE(encryptCalls.calls.front().phase, CryptPhaseStart);
        QCOMPARE(encryptCalls.calls.back().phase, CryptPhaseEnd);
        QCOMPARE(encryptCalls.calls.back().done, std::uint64_t(size));
        // The chunk count is the size rounded up to whole 524288-byte chunks. Three chunks + 5
        // gives 4 chunks and so 6 calls; an empty file gives only the start and end calls.
        const std::size_t chunks = size == 0 ? 0 : (size + 524287) / 524288;
        QCOMPARE(encryptCalls.calls.size(), chunks + 2);

        struct stat st
        {
        };
        ::stat(source.toUtf8().constData(), &st);
        struct utimbuf old
        {
            // atime is moved back 1000 s and mtime 2000 s, so that a decrypted copy carrying the
            // source's time can be told apart from one stamped now.
            st.st_atime - 1000, st.st_mtime - 2000
        };
        ::utime(source.toUtf8().constData(), &old);
        QCOMPARE(crypt->EncryptFile(W(source).c_str(), W(stored).c_str(), nullptr, nullptr, 0), S_OK);
        QCOMPARE(crypt->DecryptFile(W(stored).c_str(), W(back).c_str(), nullptr, nullptr, 0), S_OK);
        QCOMPARE(ReadAll(back), plain);
        // The decrypted file gets the source's modification time, which travels in the stored
        // file.
        QCOMPARE(QFileInfo(back).lastModified().toSecsSinceEpoch(), qint64(st.st_mtime - 2000));

        wchar_t name[64];
        // The return value is 1 when a name was found and copied, and 0 otherwise.
        QCOMPARE(crypt->GetOriginalFileName(W(stored).c_str(), name, 64), 1);
        QCOMPARE(QString::fromWCharArray(name), QString("plain.bin"));
    }

    void nameIsTheStartOfTheStream()
    {
        // Without "/" in the source the name is empty and the contents start the CBC chain.
        const QString source = Path("nameless");
        QVERIFY(WriteAll(source, Pattern(40)));
        Crypt crypt = MakeCrypt();
        // The relative source name has no "/", which is what leaves the stored name empty.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QCOMPARE(crypt->EncryptFile(L"nameless", W(Path("2")).c_str(), nullptr, nullptr, 0), S_OK);
        const QByteArray bytes = ReadAll(Path("2"));
        // 40 bytes pad to 48, and no name bytes come between the 157-byte header and the contents.
        QCOMPARE(bytes.size(), 157 + 48);
        // Offset 144 holds the name's byte length and 148 its character count; both are zero here.
        QCOMPARE(Get32(bytes, 144), 0u);
        QCOMPARE(Get32(bytes, 148), 0u);
        wchar_t name[8];
        // With no stored name the lookup returns 0, but decryption still works.
        QCOMPARE(crypt->GetOriginalFileName(W(Path("2")).c_str(), name, 8), 0);
        QCOMPARE(crypt->DecryptFile(W(Path("2")).c_str(), W(Path("2.out")).c_str(), nullptr, nullptr, 0), S_OK);
        QCOMPARE(ReadAll(Path("2.out")), Pattern(40));
    }

    void longNames()
    {
        const QString dir = Path("long");
        QDir().mkpath(dir);
        const QString base = QString(120, QChar(0x00E9)); // 120 characters, 240 bytes
        const QString source = dir + "/" + base;
        QVERIFY(WriteAll(source, "x"));
        Crypt crypt = MakeCrypt();
        QCOMPARE(crypt->EncryptFile(W(source).c_str(), W(Path("3")).c_str(), nullptr, nullptr, 0), S_OK);
        QByteArray bytes = ReadAll(Path("3"));
        // 120 two-byte characters give 240 name bytes at 144 and a count of 120 at 148.
        QCOMPARE(Get32(bytes, 144), 240u);
        QCOMPARE(Get32(bytes, 148), 120u);
        wchar_t name[256];
        QCOMPARE(crypt->GetOriginalFileName(W(Path("3")).c_str(), name, 256), 1);
        QCOMPARE(QString::fromWCharArray(name), base);
        // A 5-character buffer gets the first 4 characters plus a terminator, and the call still
        // returns 1.
        QCOMPARE(crypt->GetOriginalFileName(W(Path("3")).c_str(), name, 5), 1);
        QCOMPARE(QString::fromWCharArray(name), base.left(4));
        // A zero-length buffer returns 0.
        QCOMPARE(crypt->GetOriginalFileName(W(Path("3")).c_str(), name, 0), 0);
    }

    void nameCutAt1024Bytes()
    {
        // 600 ASCII characters: the full count is kept, the bytes stop at 1024.
        const QString base(600, 'n');
        // The 600-character path is built only as a wide string; the encryption below is done by
        // hand.
        const std::wstring source = W(Path("")) + L"/" + W(base);
        // Such a name cannot exist on disk (255-byte limit); encrypt from memory of the stream instead.
        ComPtr<CryptoPP_AES256> engine(new CryptoPP_AES256);
        const QByteArray key = TestMasterKey();
        engine->SetPassword(key.constData(), 32);
        QByteArray blob(1024, 0);
        std::uint32_t blobLength = 0;
        QCOMPARE(engine->BeginEncrypt(KeyBlob::At(blob.data()), &blobLength, 1024), S_OK);
        QByteArray name(1024, 0);
        // Placing 'n' at every even offset writes 512 UTF-16 characters, filling exactly 1024
        // bytes.
        for (int i = 0; i < 512; ++i)
            name[2 * i] = 'n';
        std::uint32_t length = 1024;
        // The call is marked as the final block. 1024 is already a multiple of 16, so the length
        // stays 1024.
        QCOMPARE(engine->EncryptBlock(name.data(), &length, 1024, true), S_OK);
        QCOMPARE(length, 1024u);
        engine->EndEncrypt();
        EncryptedFileHeader header;
        header.SetKeyBlob(blob.constData(), blobLength);
        // The byte length is capped at 1024 while the character count stays 600, as a name cut at
        // 1024 bytes would be stored.
        header.SetName(name.constData(), 1024, 600);
        // The header length is the 157 fixed bytes plus the 1024 name bytes.
        QCOMPARE(header.GetLength(), 157u + 1024u);
        const int fd = ::open(Path("4").toUtf8().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QCOMPARE(engine->WriteHeader(fd, &header), S_OK);
        ::close(fd);
        wchar_t text[1024];
        QCOMPARE(engine->GetOriginalFileName(W(Path("4")).c_str(), text, 1024), 1);
        // The reader stops at the 1024 stored bytes, which give 512 characters, not 600.
        QCOMPARE(QString::fromWCharArray(text), QString(512, 'n'));
    }

    void otherKeyLeavesNoDestination()
    {
        const QString source = Path("secret.txt"), stored = Path("5"), back = Path("5.out");
        QVERIFY(WriteAll(source, "secret contents"));
        QCOMPARE(MakeCrypt()->EncryptFile(W(source).c_str(), W(stored).c_str(), nullptr, nullptr, 0), S_OK);
        QByteArray other = TestMasterKey();
        // The key differs only in its first byte.
        other[0] = 'X';
        // The destination exists before decryption, so the check below shows that a failed
        // decryption removes it instead of leaving the old file or a partial one.
        QVERIFY(WriteAll(back, "previous"));
        Recorder calls;
        QCOMPARE(MakeCrypt(other)->DecryptFile(W(stored).c_str(), W(back).c_str(), Record, &calls, 0),
                 E_CRYPT_NOT_AUTHENTIC);
        QVERIFY(!QFileInfo::exists(back));
        // The callback still receives its end phase when decryption fails.
        QCOMPARE(calls.calls.back().phase, CryptPhaseEnd);
        void* data = nullptr;
        std::uint32_t size = 0;
        QCOMPARE(MakeCrypt(other)->DecryptFileToMemory(W(stored).c_str(), &data, &size), E_CRYPT_NOT_AUTHENTIC);
        // The memory form leaves its output pointer null on failure.
        QVERIFY(data == nullptr);
    }

    void algorithmMismatch()
    {
        const QString source = Path("six.txt"), stored = Path("6");
        QVERIFY(WriteAll(source, "aes-128 file"));
        Crypt aes128 = MakeCrypt(TestMasterKey(), 1);
        QCOMPARE(aes128->EncryptFile(W(source).c_str(), W(stored).c_str(), nullptr, nullptr, 0), S_OK);
        // The algorithm-1 engine writes 5 into the 16-bit version field at offset 2.
        QCOMPARE(Get16(ReadAll(stored), 2), 5);
        // 7 is a value that GetFileAlgorithm must overwrite.
        CryptAlgorithm algorithm = 7;
        QCOMPARE(aes128->GetFileAlgorithm(W(stored).c_str(), &algorithm), S_OK);
        QCOMPARE(algorithm, 1u);
        QCOMPARE(MakeCrypt()->DecryptFile(W(stored).c_str(), W(Path("6.out")).c_str(), nullptr, nullptr, 0),
                 E_CRYPT_ALGORITHM_MISMATCH);
        // The default engine refuses the file and leaves no output.
        QVERIFY(!QFileInfo::exists(Path("6.out")));
        QCOMPARE(aes128->DecryptFile(W(stored).c_str(), W(Path("6.out")).c_str(), nullptr, nullptr, 0), S_OK);
        QCOMPARE(ReadAll(Path("6.out")), QByteArray("aes-128 file"));

        // An AES-256 file whose header claims version 5: every reader refuses it, the name lookup too.
        Crypt aes256 = MakeCrypt();
        // An algorithm-0 file is written here so that its version field can be patched to 5 next.
        QCOMPARE(aes256->EncryptFile(W(source).c_str(), W(Path("60")).c_str(), nullptr, nullptr, 0), S_OK);
        QByteArray bytes = ReadAll(Path("60"));
        Put16(bytes, 2, 5);
        QVERIFY(WriteAll(Path("60"), bytes));
        wchar_t name[32];
        // Even the name lookup returns 0 for the patched file.
        QCOMPARE(aes256->GetOriginalFileName(W(Path("60")).c_str(), name, 32), 0);
        QCOMPARE(aes256->DecryptFile(W(Path("60")).c_str(), W(Path("60.out")).c_str(), nullptr, nullptr, 0),
                 E_CRYPT_ALGORITHM_MISMATCH);
        void* data = nullptr;
        std::uint32_t size = 0;
        QCOMPARE(aes256->DecryptFileToMemory(W(Path("60")).c_str(), &data, &size), E_CRYPT_ALGORITHM_MISMATCH);
        delete[] static_cast<std::uint8_t*>(data);
    }

    void cancelAfterFirstChunk_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<HRESULT>("expected");
        QTest::newRow("1 cancels") << 1 << E_REQUEST_ABORTED;
        QTest::newRow("2 cancels") << 2 << E_REQUEST_ABORTED;
        QTest::newRow("3 goes on") << 3 << S_OK;
    }

    void cancelAfterFirstChunk()
    {
        QFETCH(int, answer);
        QFETCH(HRESULT, expected);
        const QString source = Path("big.bin"), stored = Path("7");
        const qint64 size = 3 * 524288 + 100;
        QVERIFY(WriteAll(source, Pattern(size)));
        Recorder calls;
        // The first progress call, made after the first 524288-byte chunk, returns answer.
        calls.cancelAt = 0;
        calls.answer = answer;
        QCOMPARE(MakeCrypt()->EncryptFile(W(source).c_str(), W(stored).c_str(), Record, &calls, 0), expected);
        if (FAILED(expected)) {
            QVERIFY(!QFileInfo::exists(stored));
            // Only three calls are recorded: start, the one progress call that cancelled, and end.
            QCOMPARE(calls.calls.size(), std::size_t(3));
            QCOMPARE(calls.calls[1].done, std::uint64_t(524288));
            QCOMPARE(calls.calls[2].phase, CryptPhaseEnd);
            // The end call reports the full size as both total and done, even after cancelling.
            QCOMPARE(calls.calls[2].total, std::uint64_t(size));
            QCOMPARE(calls.calls[2].done, std::uint64_t(size));
        } else {
            // Three full chunks plus 100 bytes make 4 progress calls, and with start and end that
            // is 6.
            QCOMPARE(calls.calls.size(), std::size_t(6));
        }
    }

    void truncatedOrDamagedCiphertext_data()
    {
        QTest::addColumn<int>("cut");
        QTest::addColumn<HRESULT>("expected");
        // The stored file is 157 header bytes + 16 for "t.bin" (12 UTF-16 bytes padded) + 1040 for
        // 1030 padded bytes = 1213. A cut of 1140 leaves 73 bytes, inside the header. A cut of 5
        // leaves a partial block, which fails differently.
        QTest::newRow("last block missing") << 16 << E_CRYPT_READ_FILE_FAILED;
        QTest::newRow("all contents missing") << 1040 << E_CRYPT_READ_FILE_FAILED;
        QTest::newRow("mid-block cut") << 5 << E_CRYPT_BUFFER_TOO_SMALL;
        QTest::newRow("header cut") << 1040 + 100 << E_CRYPT_READ_FILE_FAILED;
    }

    void truncatedOrDamagedCiphertext()
    {
        QFETCH(int, cut);
        QFETCH(HRESULT, expected);
        const QString source = Path("t.bin"), stored = Path("8"), back = Path("8.out");
        QVERIFY(WriteAll(source, Pattern(1030)));
        QCOMPARE(MakeCrypt()->EncryptFile(W(source).c_str(), W(stored).c_str(), nullptr, nullptr, 0), S_OK);
        QByteArray bytes = ReadAll(stored);
        bytes.chop(cut);
        QVERIFY(WriteAll(stored, bytes));
        QCOMPARE(MakeCrypt()->DecryptFile(W(stored).c_str(), W(back).c_str(), nullptr, nullptr, 0), expected);
        // Whatever the failure, no decrypted file remains.
        QVERIFY(!QFileInfo::exists(back));
    }

    // The plain-size field carries no MAC: a field its ciphertext's length does not allow is a damaged file, for the
    // file and the memory decryption alike, and nothing comes out cut short or padded out. zeros: where a run of
    // zero bytes starts in the contents that lasts to the first chunk's end (0: none), as in a disk image.
    void plainSizeThatLies_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("zeros");
        QTest::addColumn<std::uint32_t>("high");
        QTest::addColumn<std::uint32_t>("low");
        QTest::addColumn<HRESULT>("expected");
        // 40000 is a multiple of 16, so the ciphertext is exactly 40000 bytes. A field below what
        // the ciphertext holds is an invalid header, and one above it is a read failure.
        QTest::newRow("as written") << 40000 << 0 << 0u << 40000u << S_OK;
        // 40000 is 0x9C40; clearing 0x8000 leaves 7232, far fewer bytes than the ciphertext holds.
        QTest::newRow("one bit cleared") << 40000 << 0 << 0u << (40000u & ~0x8000u) << E_CRYPT_INVALID_HEADER;
        QTest::newRow("one bit set") << 40000 << 0 << 0u << (40000u | 0x10000u) << E_CRYPT_READ_FILE_FAILED;
        QTest::newRow("high word set") << 40000 << 0 << 1u << 40000u << E_CRYPT_READ_FILE_FAILED;
        QTest::newRow("all ones") << 40000 << 0 << 0xFFFFFFFFu << 0xFFFFFFFFu << E_CRYPT_READ_FILE_FAILED;
        QTest::newRow("zero") << 40000 << 0 << 0u << 0u << E_CRYPT_INVALID_HEADER;
        // Within the last block: the bytes cut off are data, not the zeros of the padding.
        QTest::newRow("one byte less") << 40000 << 0 << 0u << 39999u << E_CRYPT_INVALID_HEADER;
        // 39984 is 40000 less one 16-byte block.
        QTest::newRow("one block less") << 40000 << 0 << 0u << 39984u << E_CRYPT_INVALID_HEADER;
        QTest::newRow("one byte more") << 40000 << 0 << 0u << 40001u << E_CRYPT_READ_FILE_FAILED;
        // 40 bytes encrypt to 48, so a size of 33 falls inside the last block.
        QTest::newRow("within the last block, short file") << 40 << 0 << 0u << 33u << E_CRYPT_INVALID_HEADER;
        // What lies between the cut and the chunk's end reads as the last block's padding; the chunks after it are
        // what only the ciphertext's length tells.
        QTest::newRow("cut where zeros run to the chunk's end")
            << 524288 + 4000 << 300000 << 0u << 300000u << E_CRYPT_INVALID_HEADER;
    }

    void plainSizeThatLies()
    {
        QFETCH(int, length);
        QFETCH(int, zeros);
        QFETCH(std::uint32_t, high);
        QFETCH(std::uint32_t, low);
        QFETCH(HRESULT, expected);
        const QString source = Path("lying.bin"), stored = Path("14"), back = Path("14.out");
        QByteArray plain = Pattern(length, 3);
        if (zeros > 0)
            plain.replace(zeros, 524288 - zeros, QByteArray(524288 - zeros, '\0'));
        QVERIFY(WriteAll(source, plain));
        Crypt crypt = MakeCrypt();
        QCOMPARE(crypt->EncryptFile(W(source).c_str(), W(stored).c_str(), nullptr, nullptr, 0), S_OK);
        QByteArray bytes = ReadAll(stored);
        // The plain size is stored as two 32-bit fields: the high word at offset 4 and the low
        // word at 8.
        Put32(bytes, 4, high);
        Put32(bytes, 8, low);
        QVERIFY(WriteAll(stored, bytes));

        QCOMPARE(crypt->DecryptFile(W(stored).c_str(), W(back).c_str(), nullptr, nullptr, 0), expected);
        // The destination exists exactly when decryption succeeds.
        QCOMPARE(QFileInfo::exists(back), SUCCEEDED(expected));
        if (SUCCEEDED(expected))
            QCOMPARE(ReadAll(back), plain);
        void* data = nullptr;
        std::uint32_t size = 0;
        QCOMPARE(crypt->DecryptFileToMemory(W(stored).c_str(), &data, &size), expected);
        // This takes ownership of whatever was returned, so it is freed even when a comparison
        // below fails.
        const std::unique_ptr<std::uint8_t[]> owned(static_cast<std::uint8_t*>(data));
        if (SUCCEEDED(expected))
            QCOMPARE(QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(size)), plain);
    }

    void memoryRoundTrip_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("17") << 17;
        QTest::newRow("one chunk") << 524288;
        QTest::newRow("two chunks + 3") << 2 * 524288 + 3;
    }

    void memoryRoundTrip()
    {
        QFETCH(int, size);
        const QByteArray plain = Pattern(size, 5);
        const QString stored = Path("9");
        Crypt crypt = MakeCrypt();
        QCOMPARE(crypt->EncryptMemoryToFile(plain.constData(), static_cast<std::uint32_t>(size), W(stored).c_str(), 0),
                 S_OK);
        // The memory form stores no name, so the file is 157 bytes plus the padded size: 17 gives
        // 157 + 32.
        QCOMPARE(QFileInfo(stored).size(), qint64(157 + (size + 15) / 16 * 16));
        void* data = nullptr;
        std::uint32_t outSize = 0;
        QCOMPARE(crypt->DecryptFileToMemory(W(stored).c_str(), &data, &outSize), S_OK);
        QVERIFY(data != nullptr);
        QCOMPARE(outSize, std::uint32_t(size));
        QCOMPARE(QByteArray(static_cast<const char*>(data), size), plain);
        delete[] static_cast<std::uint8_t*>(data);
    }

    // Many small files take one buffer per thread, the size of what a file needs and not of a whole chunk, and what
    // a file leaves in it (the plain text of a decryption) is wiped before the next one takes it.
    void smallFilesKeepOneWipedBuffer()
    {
        const QByteArray plain = Pattern(4000, 9);
        const QString source = Path("small.txt");
        QVERIFY(WriteAll(source, plain));
        std::vector<std::size_t> sizes;
        QByteArray kept;
        std::thread worker([&] {
            Crypt crypt = MakeCrypt();
            for (const char* stored : {"21", "22"}) {
                if (FAILED(crypt->EncryptFile(W(source).c_str(), W(Path(stored)).c_str(), nullptr, nullptr, 0)))
                    return;
                // The thread's spare buffer is measured after each encryption, all on this one
                // worker thread.
                sizes.push_back(ChunkSlots::ThreadSpare().size());
            }
            if (FAILED(crypt->DecryptFile(W(Path("21")).c_str(), W(Path("out")).c_str(), nullptr, nullptr, 0)))
                return;
            sizes.push_back(ChunkSlots::ThreadSpare().size());
            // The buffer is copied after the decryption, to look for plain text left in it.
            const auto spare = ChunkSlots::ThreadSpare();
            kept = QByteArray(reinterpret_cast<const char*>(spare.data()), static_cast<qsizetype>(spare.size()));
        });
        worker.join();
        QCOMPARE(sizes.size(), std::size_t(3));
        QCOMPARE(ReadAll(Path("out")), plain);
        for (const std::size_t size : sizes) {
            // Every size is at least the 4000-byte file but less than a whole chunk.
            QVERIFY2(size >= std::size_t(plain.size()) && size < CryptBase::ChunkBaseLength,
                     qPrintable(QString::number(size)));
        }
        for (int at = 0; at + 32 <= plain.size(); at += 500)
            QVERIFY2(!kept.contains(plain.mid(at, 32)), qPrintable(QString::number(at)));
    }

    void memoryReadsFilesWithName()
    {
        const QString source = Path("named.txt"), stored = Path("10");
        QVERIFY(WriteAll(source, Pattern(100)));
        Crypt crypt = MakeCrypt();
        QCOMPARE(crypt->EncryptFile(W(source).c_str(), W(stored).c_str(), nullptr, nullptr, 0), S_OK);
        void* data = nullptr;
        std::uint32_t size = 0;
        QCOMPARE(crypt->DecryptFileToMemory(W(stored).c_str(), &data, &size), S_OK);
        QCOMPARE(QByteArray(static_cast<const char*>(data), int(size)), Pattern(100));
        delete[] static_cast<std::uint8_t*>(data);
    }

    void memoryRefusesOversizedPlainSize_data()
    {
        QTest::addColumn<std::uint32_t>("high");
        QTest::addColumn<std::uint32_t>("low");
        QTest::addColumn<HRESULT>("expected");
        // The file is made long enough for the size (sparse): only a size its ciphertext allows gets this far.
        QTest::newRow("4 GiB") << 1u << 0u << E_OUTOFMEMORY;
        // The memory form's size output is 32 bits wide. A high word of 1 means 2^32 bytes, one
        // more than it can hold, while the sparse file makes the size consistent with the
        // ciphertext.
        QTest::newRow("beyond the file") << 0u << 0xF0000000u << E_CRYPT_READ_FILE_FAILED;
        // 20 bytes encrypt to 32, so 33 claims more than the ciphertext holds.
        QTest::newRow("one byte more") << 0u << 33u << E_CRYPT_READ_FILE_FAILED;
    }

    void memoryRefusesOversizedPlainSize()
    {
        QFETCH(std::uint32_t, high);
        QFETCH(std::uint32_t, low);
        QFETCH(HRESULT, expected);
        const QString stored = Path("11");
        Crypt crypt = MakeCrypt();
        const QByteArray plain = Pattern(20);
        QCOMPARE(crypt->EncryptMemoryToFile(plain.constData(), 20, W(stored).c_str(), 0), S_OK);
        QByteArray bytes = ReadAll(stored);
        Put32(bytes, 4, high);
        Put32(bytes, 8, low);
        QVERIFY(WriteAll(stored, bytes));
        if (expected == E_OUTOFMEMORY)
            QCOMPARE(::truncate(QFile::encodeName(stored).constData(), 157 + (off_t(high) << 32) + low), 0);
        void* data = nullptr;
        std::uint32_t size = 0;
        QCOMPARE(crypt->DecryptFileToMemory(W(stored).c_str(), &data, &size), expected);
        delete[] static_cast<std::uint8_t*>(data);
    }

    void queries()
    {
        const QString plain = Path("q.txt"), stored = Path("12"), oldFile = Path("13");
        QVERIFY(WriteAll(plain, "not encrypted at all, just text"));
        Crypt crypt = MakeCrypt();
        QCOMPARE(crypt->EncryptFile(W(plain).c_str(), W(stored).c_str(), nullptr, nullptr, 0), S_OK);
        int result = -1;
        QCOMPARE(crypt->IsEncryptedFile(W(stored).c_str(), &result), S_OK);
        QCOMPARE(result, 1);
        // A plain-text file makes the query fail and sets result to 0.
        QVERIFY(FAILED(crypt->IsEncryptedFile(W(plain).c_str(), &result)));
        QCOMPARE(result, 0);
        // A missing file gives E_FILE_NOT_FOUND.
        QCOMPARE(crypt->IsEncryptedFile(W(Path("missing")).c_str(), &result), E_FILE_NOT_FOUND);

        CryptAlgorithm algorithm = 9;
        QCOMPARE(crypt->GetFileAlgorithm(W(stored).c_str(), &algorithm), S_OK);
        QCOMPARE(algorithm, 0u);
        // A 41-byte file whose 16-bit fields at 0 and 2 hold 41 and 2; GetFileAlgorithm refuses it
        // with E_INVALIDARG.
        QByteArray v2(41, 0);
        Put16(v2, 0, 41);
        Put16(v2, 2, 2);
        v2.replace(36, 5, QByteArray("----\0", 5));
        QVERIFY(WriteAll(oldFile, v2));
        QCOMPARE(crypt->GetFileAlgorithm(W(oldFile).c_str(), &algorithm), E_INVALIDARG);
        // An empty path and a null output are both refused with E_INVALIDARG.
        QCOMPARE(crypt->GetFileAlgorithm(L"", &algorithm), E_INVALIDARG);
        QCOMPARE(crypt->GetFileAlgorithm(W(stored).c_str(), nullptr), E_INVALIDARG);

        // Names that are not item ids are not opened.
        wchar_t name[16];
        // The copy under "a12" and the one under "0" return 0, while the same bytes under "12"
        // give their name.
        QVERIFY(QFile::copy(stored, Path("a12")));
        QCOMPARE(crypt->GetOriginalFileName(W(Path("a12")).c_str(), name, 16), 0);
        QVERIFY(QFile::copy(stored, Path("0")));
        QCOMPARE(crypt->GetOriginalFileName(W(Path("0")).c_str(), name, 16), 0);
        QCOMPARE(crypt->GetOriginalFileName(W(stored).c_str(), name, 16), 1);
        QCOMPARE(QString::fromWCharArray(name), QString("q.txt"));
    }

    void storeFilesThatAreNotFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("operation");
        // Every combination of the two entry kinds and the five operations gets its own row.
        for (const char* kind : {"link", "fifo"}) {
            for (const char* operation :
                 {"DecryptFile", "DecryptFileToMemory", "GetOriginalFileName", "IsEncryptedFile", "GetFileAlgorithm"})
                QTest::addRow("%s, %s", kind, operation) << QString(kind) << QString(operation);
        }
    }

    void storeFilesThatAreNotFiles()
    {
        // A hostile device: a store entry that is a link to a valid store file, or a named pipe. Neither is read;
        // the pipe never blocks the reader.
        QFETCH(QString, kind);
        QFETCH(QString, operation);
        const QString source = Path("linked.txt"), stored = Path("30"), entry = Path("31"), back = Path("31.out");
        QVERIFY(WriteAll(source, "a file reached through a link"));
        Crypt crypt = MakeCrypt();
        QCOMPARE(crypt->EncryptFile(W(source).c_str(), W(stored).c_str(), nullptr, nullptr, 0), S_OK);
        QFile::remove(entry);
        if (kind == "link")
            QVERIFY(QFile::link(stored, entry));
        else
            QCOMPARE(::mkfifo(entry.toUtf8().constData(), 0600), 0);

        // The watchdog runs for the whole call. If it fires, a read blocked on the pipe for about
        // two seconds.
        PipeWatchdog watchdog(entry);
        if (operation == "DecryptFile") {
            // A decryption refused this way leaves no output.
            QCOMPARE(crypt->DecryptFile(W(entry).c_str(), W(back).c_str(), nullptr, nullptr, 0), E_STORE_TAMPERED);
            QVERIFY(!QFileInfo::exists(back));
        } else if (operation == "DecryptFileToMemory") {
            void* data = nullptr;
            // 7 is set so that the check below shows the size being reset to 0.
            std::uint32_t size = 7;
            QCOMPARE(crypt->DecryptFileToMemory(W(entry).c_str(), &data, &size), E_STORE_TAMPERED);
            QVERIFY(data == nullptr);
            QCOMPARE(size, 0u);
        } else if (operation == "GetOriginalFileName") {
            wchar_t name[32];
            QCOMPARE(crypt->GetOriginalFileName(W(entry).c_str(), name, 32), 0);
        } else if (operation == "IsEncryptedFile") {
            int result = -1;
            QCOMPARE(crypt->IsEncryptedFile(W(entry).c_str(), &result), E_STORE_TAMPERED);
            QCOMPARE(result, 0);
        } else {
            CryptAlgorithm algorithm = 9;
            QCOMPARE(crypt->GetFileAlgorithm(W(entry).c_str(), &algorithm), E_STORE_TAMPERED);
            // The algorithm output keeps its previous value 9 when the entry is refused.
            QCOMPARE(algorithm, 9u);
        }
        QVERIFY(!watchdog.Fired());
    }

    void headerOperationsKeepThePosition()
    {
        const QString stored = Path("14");
        Crypt crypt = MakeCrypt();
        QCOMPARE(crypt->EncryptMemoryToFile("abc", 3, W(stored).c_str(), 0), S_OK);
        const int fd = ::open(stored.toUtf8().constData(), O_RDONLY);
        ::lseek(fd, 20, SEEK_SET);
        // The read starts with the descriptor at offset 20, not at the file's start.
        EncryptedFileHeader header;
        QCOMPARE(crypt->ReadHeader(fd, &header), S_OK);
        // Starting at 20, the position is put back to 20 after the header is read.
        QCOMPARE(::lseek(fd, 0, SEEK_CUR), off_t(20));
        ::lseek(fd, 0, SEEK_SET);
        QCOMPARE(crypt->ReadHeader(fd, &header), S_OK);
        // Starting at 0, the descriptor is left just past the 157-byte header.
        QCOMPARE(::lseek(fd, 0, SEEK_CUR), off_t(157));
        ::close(fd);
        QCOMPARE(header.GetPlainSize(), 3u);
        // The header read from a memory-encrypted file holds plain size 3 and attributes 128.
        QCOMPARE(header.GetAttributes(), 128u);
    }

    void openFailures()
    {
        Crypt crypt = MakeCrypt();
        Recorder calls;
        QCOMPARE(crypt->EncryptFile(W(Path("nothing")).c_str(), W(Path("15")).c_str(), Record, &calls, 0),
                 E_FILE_NOT_FOUND);
        // A missing source still gets start and end calls, with a total of 0.
        QCOMPARE(calls.calls.size(), std::size_t(2));
        QCOMPARE(calls.calls[0].total, 0u);
        QVERIFY(!QFileInfo::exists(Path("15")));
        QVERIFY(WriteAll(Path("src"), "x"));
        // A destination in a folder that does not exist is also reported as E_FILE_NOT_FOUND.
        QCOMPARE(crypt->EncryptFile(W(Path("src")).c_str(), W(Path("no/such/dir/16")).c_str(), nullptr, nullptr, 0),
                 E_FILE_NOT_FOUND);
        // A destination that is never opened is never deleted.
        QVERIFY(WriteAll(Path("keep"), "keep me"));
        QCOMPARE(crypt->DecryptFile(W(Path("nothing")).c_str(), W(Path("keep")).c_str(), nullptr, nullptr, 0),
                 E_FILE_NOT_FOUND);
        // A failed open of the source leaves an existing destination untouched.
        QCOMPARE(ReadAll(Path("keep")), QByteArray("keep me"));
    }

    // The open-source form creates its destination itself: whatever has the name already, a file or a planted link,
    // is refused and left as it was, and nothing is written through a link.
    void openSourceRefusesTakenDestination_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::newRow("free") << QString();
        QTest::newRow("file") << QStringLiteral("file");
        QTest::newRow("link to a file") << QStringLiteral("link");
        QTest::newRow("dangling link") << QStringLiteral("dangling");
    }

    void openSourceRefusesTakenDestination()
    {
        QFETCH(QString, planted);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString source = dir.filePath("plain.txt"), stored = dir.filePath("19"), victim = dir.filePath("victim");
        const QByteArray plain = Pattern(5000);
        QVERIFY(WriteAll(source, plain));
        QVERIFY(WriteAll(victim, "keep me"));
        if (planted == "file")
            QVERIFY(WriteAll(stored, "keep me"));
        else if (planted == "link")
            QCOMPARE(::symlink(victim.toUtf8().constData(), stored.toUtf8().constData()), 0);
        else if (planted == "dangling")
            QCOMPARE(::symlink(dir.filePath("nowhere").toUtf8().constData(), stored.toUtf8().constData()), 0);

        const int fd = ::open(source.toUtf8().constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        OpenSource open;
        open.fd = fd;
        open.name = L"plain.txt";
        open.size = static_cast<std::uint64_t>(plain.size());
        // This time, rather than the source file's own, is what the decrypted file's modification
        // time is checked against.
        open.writeTime = 1600000000;
        const HRESULT hr = MakeCrypt()->EncryptOpenFile(open, W(stored).c_str(), nullptr, nullptr);
        ::close(fd);

        if (planted.isEmpty()) {
            QCOMPARE(hr, S_OK);
            const QString back = dir.filePath("back.txt");
            QCOMPARE(MakeCrypt()->DecryptFile(W(stored).c_str(), W(back).c_str(), nullptr, nullptr, 0), S_OK);
            QCOMPARE(ReadAll(back), plain);
            QCOMPARE(QFileInfo(back).lastModified().toSecsSinceEpoch(), qint64(1600000000));
            return;
        }
        // Any existing destination yields the EEXIST status.
        QCOMPARE(hr, vora::util::MakeStatus(0x80070000u | EEXIST));
        QCOMPARE(ReadAll(victim), QByteArray("keep me"));
        // A planted link stays a link, and a planted file keeps its content.
        QCOMPARE(QFileInfo(stored).isSymLink(), planted != "file");
        if (planted == "file")
            QCOMPARE(ReadAll(stored), QByteArray("keep me"));
        // A dangling link's target is never created.
        QVERIFY(!QFileInfo::exists(dir.filePath("nowhere")));
    }

    void unkeyedEngine()
    {
        CryptFactory factory;
        ICrypt* crypt = nullptr;
        // This factory overload takes no algorithm, and no SetPassword follows.
        QCOMPARE(factory.CreateCrypt(&crypt), S_OK);
        QVERIFY(WriteAll(Path("u.txt"), "x"));
        // An engine without a key refuses to encrypt and creates no destination.
        QCOMPARE(crypt->EncryptFile(W(Path("u.txt")).c_str(), W(Path("17")).c_str(), nullptr, nullptr, 0),
                 E_CRYPT_PASSWORD_TOO_SHORT);
        QVERIFY(!QFileInfo::exists(Path("17")));
        // A raw pointer from the factory is released by hand.
        crypt->Release();
    }

    void deviceFull()
    {
        // A real full device: a small tmpfs, when this process may mount one.
        const QString mount = Path("full");
        QDir().mkpath(mount);
        // Mounting needs root; otherwise the case is skipped.
        if (::geteuid() != 0 || QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=256k", "tmpfs", mount}) != 0)
            VORA_SKIP_NO_TMPFS(QStringLiteral("mount failed"));
        const QString source = Path("large.bin");
        // 1 MiB of source cannot fit into the 256 KiB tmpfs.
        QVERIFY(WriteAll(source, Pattern(2 * 524288)));
        const HRESULT hr = MakeCrypt()->EncryptFile(W(source).c_str(), W(mount + "/18").c_str(), nullptr, nullptr, 0);
        // The check is made before unmounting, while the tmpfs still holds whatever was left.
        const bool leftover = QFileInfo::exists(mount + "/18");
        QProcess::execute("umount", {mount});
        QCOMPARE(hr, vora::util::MakeStatus(0x80070000u | ENOSPC));
        // The partial destination is removed once the device fills up.
        QVERIFY(!leftover);
    }
};

QTEST_GUILESS_MAIN(TestCryptEngine)
#include "TestCryptEngine.moc"

#include "CryptTestSupport.h"

#include "crypt/ChunkReader.h"
#include "crypt/ChunkSlots.h"
#include "crypt/ChunkWriter.h"
#include "util/UniqueFd.h"

#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

using namespace vora::crypt;
using namespace crypttest;
using vora::util::UniqueFd;

namespace {

constexpr std::uint32_t Chunk = 4096;

UniqueFd MemoryFile(const QByteArray& contents = {})
{
    UniqueFd fd(::memfd_create("chunks", MFD_CLOEXEC));
    if (fd && !contents.isEmpty() && ::write(fd.Get(), contents.constData(), contents.size()) != contents.size())
        fd.Reset();
    if (fd)
        ::lseek(fd.Get(), 0, SEEK_SET);
    return fd;
}

QByteArray Contents(int fd)
{
    QByteArray bytes(static_cast<qsizetype>(::lseek(fd, 0, SEEK_END)), 0);
    if (::pread(fd, bytes.data(), bytes.size(), 0) != bytes.size())
        return {};
    return bytes;
}

} // namespace

// The write-behind and the read-ahead of the file loops, each over a memory file.
class TestChunkStreams : public QObject
{
    Q_OBJECT

private slots:
    void writerKeepsTheOrder()
    {
        UniqueFd fd = MemoryFile();
        QVERIFY(fd);
        const QByteArray data = Pattern(7 * Chunk + 100);
        {
            ChunkWriter writer(fd.Get());
            QByteArray expected;
            // Writes of different lengths, queued faster than they are collected.
            for (qsizetype offset = 0, n = 1; offset < data.size(); offset += n, n = n * 3 % 5000 + 1) {
                n = std::min(n, data.size() - offset);
                writer.Queue(reinterpret_cast<const std::uint8_t*>(data.constData()) + offset,
                             static_cast<std::uint32_t>(n));
                expected += data.mid(offset, n);
                if (writer.Pending() > 3) {
                    std::uint32_t written = 0;
                    QCOMPARE(writer.Collect(&written), S_OK);
                }
            }
            while (writer.Pending() > 0) {
                std::uint32_t written = 0;
                QCOMPARE(writer.Collect(&written), S_OK);
            }
            QCOMPARE(Contents(fd.Get()), expected);
        }
    }

    void writerWritesAnOnlyChunkAtOnce()
    {
        UniqueFd fd = MemoryFile();
        ChunkWriter writer(fd.Get());
        writer.Queue(reinterpret_cast<const std::uint8_t*>("small file"), 10, true);
        QVERIFY(writer.OldestDone());
        QCOMPARE(Contents(fd.Get()), QByteArray("small file"));
        std::uint32_t written = 0;
        QCOMPARE(writer.Collect(&written), S_OK);
        QCOMPARE(written, 10u);
        QCOMPARE(writer.Pending(), std::size_t(0));
    }

    void writerSendsTheLeadWithTheFirstChunk_data()
    {
        QTest::addColumn<int>("chunks");
        QTest::addColumn<bool>("only");
        QTest::addColumn<int>("firstLength");
        QTest::newRow("the file's one chunk") << 1 << true << int(Chunk);
        QTest::newRow("several chunks, on its thread") << 4 << false << int(Chunk);
        QTest::newRow("an empty chunk") << 1 << true << 0;
    }

    // The lead (a file's header) goes out before the first chunk and only there; a collected write counts the
    // chunk's bytes, never the lead's.
    void writerSendsTheLeadWithTheFirstChunk()
    {
        QFETCH(int, chunks);
        QFETCH(bool, only);
        QFETCH(int, firstLength);
        UniqueFd fd = MemoryFile();
        QVERIFY(fd);
        const QByteArray lead = Pattern(189, 9);
        const QByteArray data = Pattern(chunks * Chunk, 5);
        QByteArray expected = lead + data.left(firstLength);
        {
            ChunkWriter writer(fd.Get());
            writer.Lead(reinterpret_cast<const std::uint8_t*>(lead.constData()),
                        static_cast<std::uint32_t>(lead.size()));
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.constData());
            writer.Queue(bytes, static_cast<std::uint32_t>(firstLength), only);
            for (int i = 1; i < chunks; ++i) {
                writer.Queue(bytes + i * Chunk, Chunk);
                expected += data.mid(i * Chunk, Chunk);
            }
            for (int i = 0; i < chunks; ++i) {
                std::uint32_t written = 0;
                QCOMPARE(writer.Collect(&written), S_OK);
                QCOMPARE(written, i == 0 ? std::uint32_t(firstLength) : Chunk);
            }
        }
        QCOMPARE(Contents(fd.Get()), expected);
    }

    // A write the kernel takes only in part (here: the file size limit) reports the chunk's bytes that went out and
    // the failure of the rest; what is in the file is the lead and the chunk's start, in order.
    void writerWithLeadReportsAShortWrite()
    {
        UniqueFd fd = MemoryFile();
        QVERIFY(fd);
        rlimit old {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
        const QByteArray lead = Pattern(189, 9);
        const QByteArray data = Pattern(Chunk, 5);
        std::uint32_t written = 0;
        HRESULT hr = S_OK;
        {
            const auto oldSignal = ::signal(SIGXFSZ, SIG_IGN);
            const auto restore = qScopeGuard([&] {
                ::setrlimit(RLIMIT_FSIZE, &old);
                ::signal(SIGXFSZ, oldSignal);
            });
            rlimit limit = old;
            limit.rlim_cur = 1000;
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
            ChunkWriter writer(fd.Get());
            writer.Lead(reinterpret_cast<const std::uint8_t*>(lead.constData()),
                        static_cast<std::uint32_t>(lead.size()));
            writer.Queue(reinterpret_cast<const std::uint8_t*>(data.constData()), Chunk, true);
            hr = writer.Collect(&written);
        }
        QCOMPARE(hr, vora::util::StatusFromErrorCode(EFBIG));
        QCOMPARE(written, std::uint32_t(1000 - lead.size()));
        QCOMPARE(Contents(fd.Get()), (lead + data).left(1000));
    }

    // A write the kernel takes only in part and then goes on with: here a signal ends a write into a full pipe
    // after its first bytes, and the writer sends the rest. The pipe must get the lead and the chunk in order,
    // each byte once.
    void writerResumesAShortWrite()
    {
        int ends[2];
        QCOMPARE(::pipe2(ends, O_CLOEXEC), 0);
        UniqueFd readEnd(ends[0]), writeEnd(ends[1]);
        ::fcntl(writeEnd.Get(), F_SETPIPE_SZ, 4096);
        const int capacity = ::fcntl(writeEnd.Get(), F_GETPIPE_SZ);
        QVERIFY(capacity > 0);
        const QByteArray lead = Pattern(189, 9);
        // Far more than the pipe holds: the writer fills it again long before the end, and then stops at the signal.
        const QByteArray data = Pattern(64 * qsizetype(capacity), 5);
        const QByteArray expected = lead + data;

        struct sigaction interrupt
        {
        };
        interrupt.sa_handler = [](int) {};
        sigemptyset(&interrupt.sa_mask);
        struct sigaction previous
        {
        };
        QCOMPARE(::sigaction(SIGUSR1, &interrupt, &previous), 0);
        const auto restore = qScopeGuard([&] { ::sigaction(SIGUSR1, &previous, nullptr); });

        const pthread_t writing = ::pthread_self();
        QByteArray received;
        std::atomic<bool> filled {false};
        std::thread reader([&] {
            // A full pipe: the write is under way with part of its bytes out, waiting for room.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            int queued = 0;
            while (::ioctl(readEnd.Get(), FIONREAD, &queued) == 0 && queued < capacity
                   && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            filled = queued >= capacity;
            ::pthread_kill(writing, SIGUSR1);
            QByteArray chunk(65536, 0);
            while (received.size() < expected.size()) {
                pollfd ready {readEnd.Get(), POLLIN, 0};
                if (::poll(&ready, 1, 20000) != 1)
                    break;
                const ssize_t n = ::read(readEnd.Get(), chunk.data(), size_t(chunk.size()));
                if (n <= 0)
                    break;
                received += chunk.left(n);
            }
        });
        std::uint32_t written = 0;
        HRESULT hr = E_FAIL;
        {
            ChunkWriter writer(writeEnd.Get());
            writer.Lead(reinterpret_cast<const std::uint8_t*>(lead.constData()),
                        static_cast<std::uint32_t>(lead.size()));
            // The file's one chunk: written at once, on this thread, which the signal is sent to.
            writer.Queue(reinterpret_cast<const std::uint8_t*>(data.constData()),
                         static_cast<std::uint32_t>(data.size()), true);
            hr = writer.Collect(&written);
        }
        reader.join();
        QVERIFY(filled);
        QCOMPARE(hr, S_OK);
        QCOMPARE(written, std::uint32_t(data.size()));
        QCOMPARE(received.size(), expected.size());
        QVERIFY(received == expected);
    }

    void writerStopsAtTheFirstFailure_data()
    {
        QTest::addColumn<bool>("only");
        QTest::newRow("on its thread") << false;
        QTest::newRow("on the caller's thread") << true;
    }

    void writerStopsAtTheFirstFailure()
    {
        QFETCH(bool, only);
        // A device that is always full.
        UniqueFd fd(::open("/dev/full", O_WRONLY | O_CLOEXEC));
        if (!fd)
            QSKIP("no /dev/full here");
        const QByteArray data = Pattern(3 * Chunk);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.constData());
        ChunkWriter writer(fd.Get());
        writer.Queue(bytes, Chunk, only);
        writer.Queue(bytes + Chunk, Chunk);
        writer.Queue(bytes + 2 * Chunk, Chunk);
        for (int i = 0; i < 3; ++i) {
            std::uint32_t written = 99;
            QCOMPARE(writer.Collect(&written), E_NO_SPACE);
            QCOMPARE(written, 0u);
        }
    }

    void writerGoesWithWritesPending()
    {
        UniqueFd fd = MemoryFile();
        const QByteArray data = Pattern(8 * Chunk);
        {
            ChunkWriter writer(fd.Get());
            for (int i = 0; i < 8; ++i)
                writer.Queue(reinterpret_cast<const std::uint8_t*>(data.constData()) + i * Chunk, Chunk);
            // At least the first write has finished when the writer goes.
            QVERIFY(QTest::qWaitFor([&] { return writer.OldestDone(); }, 10000));
        }
        // What was written is a prefix of the data in whole writes: the one in progress finished, the queued
        // ones were dropped or done.
        const QByteArray written = Contents(fd.Get());
        QVERIFY(written.size() >= qsizetype(Chunk));
        QCOMPARE(written.size() % qsizetype(Chunk), qsizetype(0));
        QCOMPARE(written, data.left(written.size()));
    }

    void readerHandsOutChunksInOrder_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("short") << 100;
        QTest::newRow("one chunk") << int(Chunk);
        QTest::newRow("five and a half chunks") << int(5 * Chunk + Chunk / 2);
        QTest::newRow("twelve chunks") << int(12 * Chunk);
    }

    void readerHandsOutChunksInOrder()
    {
        QFETCH(int, size);
        const QByteArray data = Pattern(size, 3);
        UniqueFd fd = MemoryFile(data);
        QVERIFY(fd);
        ChunkSlots chunkSlots(4, Chunk + 16);
        ChunkReader reader(fd.Get(), chunkSlots, Chunk);
        QByteArray got;
        for (;;) {
            std::uint8_t* chunk = nullptr;
            std::uint32_t count = 0;
            QCOMPARE(reader.Next(&chunk, &count), S_OK);
            QVERIFY(chunk != nullptr);
            got += QByteArray(reinterpret_cast<const char*>(chunk), count);
            reader.Release();
            if (count < Chunk)
                break;
        }
        QCOMPARE(got, data);
    }

    void readerNeverFillsAHeldSlot()
    {
        const QByteArray data = Pattern(10 * Chunk, 4);
        UniqueFd fd = MemoryFile(data);
        ChunkSlots chunkSlots(4, Chunk + 16);
        ChunkReader reader(fd.Get(), chunkSlots, Chunk);
        std::uint8_t* held[4] = {};
        for (std::uint8_t*& chunk : held) {
            std::uint32_t count = 0;
            QCOMPARE(reader.Next(&chunk, &count), S_OK);
            QCOMPARE(count, Chunk);
        }
        // Every slot is held: the reader, running ahead, must not touch any of them.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(held[i]), Chunk), data.mid(i * Chunk, Chunk));
        reader.Release();
        std::uint8_t* fifth = nullptr;
        std::uint32_t count = 0;
        QCOMPARE(reader.Next(&fifth, &count), S_OK);
        QCOMPARE(fifth, held[0]);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(fifth), count), data.mid(4 * Chunk, Chunk));
        for (int i = 1; i < 4; ++i)
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(held[i]), Chunk), data.mid(i * Chunk, Chunk));
    }

    void readerReportsAFailedRead()
    {
        // This process's own memory as a file: one readable page, then a hole, so that the first chunk reads and
        // the one read ahead fails with EIO.
        if (::sysconf(_SC_PAGESIZE) != Chunk)
            QSKIP("the page is not one chunk here");
        void* pages = ::mmap(nullptr, 2 * Chunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        QVERIFY(pages != MAP_FAILED);
        std::memset(pages, 7, Chunk);
        ::munmap(static_cast<char*>(pages) + Chunk, Chunk);
        UniqueFd memory(::open("/proc/self/mem", O_RDONLY | O_CLOEXEC));
        QVERIFY(memory);
        QVERIFY(::lseek(memory.Get(), reinterpret_cast<off_t>(pages), SEEK_SET) >= 0);
        ChunkSlots chunkSlots(4, Chunk + 16);
        HRESULT first = E_FAIL, second = E_FAIL;
        std::uint32_t count = 0;
        {
            ChunkReader reader(memory.Get(), chunkSlots, Chunk);
            std::uint8_t* chunk = nullptr;
            first = reader.Next(&chunk, &count);
            second = reader.Next(&chunk, &count);
        }
        ::munmap(pages, Chunk);
        QCOMPARE(first, S_OK);
        QCOMPARE(second, vora::util::MakeStatus(0x80070000u | EIO));

        // A folder fails the first read already, on the caller's thread.
        UniqueFd folder(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ChunkReader reader(folder.Get(), chunkSlots, Chunk);
        std::uint8_t* chunk = nullptr;
        QCOMPARE(reader.Next(&chunk, &count), vora::util::MakeStatus(0x80070000u | EISDIR));
    }
};

QTEST_GUILESS_MAIN(TestChunkStreams)
#include "TestChunkStreams.moc"

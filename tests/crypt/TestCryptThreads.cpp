/*
 * Runs four threads that share one SecurityParameters master key, one CryptFactory and one
 * temporary directory. Each thread writes its own plaintext file. Then, three times over, it
 * creates an engine, keys it, encrypts the file, decrypts it back and compares the result. A
 * failing step only increments an atomic counter, which the test thread checks once every worker
 * has joined.
 */
#include "CryptTestSupport.h"

#include "crypt/CryptFactory.h"
#include "crypt/SecurityParameters.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

using namespace vora::crypt;
using namespace crypttest;

// Worker threads each make their own engine and key it with the one unlocked master key, read without a lock.
class TestCryptThreads : public QObject
{
    Q_OBJECT

private slots:
    void enginesOnWorkerThreads()
    {
        QTemporaryDir dir;
        SecurityParameters parameters;
        const QString password = "threads";
        // The length is given in bytes: the seven UTF-16 characters of "threads" make 14.
        QCOMPARE(parameters.Create(password.utf16(), password.size() * 2), S_OK);
        const CryptFactory factory;

        constexpr int Threads = 4;
        std::atomic<int> failures {0};
        std::vector<std::thread> workers;
        for (int t = 0; t < Threads; ++t) {
            // Shared locals are captured by reference and stay alive because every thread is
            // joined below; t is copied so each thread keeps its own index.
            workers.emplace_back([&, t] {
                // The sizes are 1100000, 1101000, 1102000 and 1103000 bytes, seeded by t, so every
                // thread handles different data.
                const QByteArray plain = Pattern(1100000 + t * 1000, static_cast<unsigned>(t)); // three chunks
                const QString source = dir.filePath(QString("plain%1").arg(t));
                // Every path carries the thread index, so no two threads touch the same file.
                const QString stored = dir.filePath(QString("%1").arg(t + 1));
                const QString back = dir.filePath(QString("back%1").arg(t));
                if (!WriteAll(source, plain)) {
                    ++failures;
                    return;
                }
                for (int round = 0; round < 3; ++round) {
                    ICrypt* crypt = nullptr;
                    if (FAILED(factory.CreateCrypt(&crypt))) {
                        ++failures;
                        return;
                    }
                    const bool ok
                        = SUCCEEDED(crypt->SetPassword(parameters.GetMasterKey(), parameters.GetMasterKeySize()))
                        && SUCCEEDED(crypt->EncryptFile(W(source).c_str(), W(stored).c_str(), nullptr, nullptr, 0))
                        && SUCCEEDED(crypt->DecryptFile(W(stored).c_str(), W(back).c_str(), nullptr, nullptr, 0))
                        && ReadAll(back) == plain;
                    // The engine is released before the failure is counted, so a failed round does
                    // not leak it; each round builds a fresh engine.
                    crypt->Release();
                    if (!ok)
                        ++failures;
                }
            });
        }
        // Joining first makes every increment visible and keeps the captured locals alive until
        // the threads finish.
        for (std::thread& worker : workers)
            worker.join();
        QCOMPARE(failures.load(), 0);
    }
};

QTEST_GUILESS_MAIN(TestCryptThreads)
#include "TestCryptThreads.moc"

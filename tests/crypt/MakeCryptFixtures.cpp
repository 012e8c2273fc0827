// Writes the frozen fixtures into the folder given as the only argument. Run once; the files are kept in the
// repository so that a change of the stored formats cannot pass unnoticed.
#include "CryptTestSupport.h"

#include "crypt/ApplicationPropertyBag.h"
#include "crypt/ComPtr.h"
#include "crypt/CryptFactory.h"
#include "crypt/FileStream.h"
#include "crypt/SecurityParameters.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <utime.h>

#include <cstdio>

using namespace crypttest;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Exits with 2 on wrong usage and with 1 on any later failure, writing no usage text then.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.filePath("store"));
    // Removed first, so the stream opens no file left by an earlier run.
    QFile::remove(out.filePath("secparams.enc"));

    // A new stream holds its first reference already.
    const auto stream = vora::crypt::ComPtr<vora::vaultora::FileStream>::Adopt(new vora::vaultora::FileStream);
    if (FAILED(stream->Open(W(out.filePath("secparams.enc")).c_str(), 1048576)))
        return 1;
    vora::crypt::SecurityParameters parameters;
    parameters.SetStream(stream.Get());
    const QString password = FixturePassword();
    // The password goes in as UTF-16 bytes: "Fixture pass 1" is 14 characters, giving 28 bytes.
    if (FAILED(parameters.Create(password.utf16(), password.size() * 2)) || FAILED(parameters.Save()))
        return 1;
    vora::vaultora::ApplicationPropertyBag bag;
    bag.Initialize(stream.Get(), 51200, 512, 50);
    const QString reminder = FixtureReminder();
    // Four properties, numbered 0 to 3, go into the bag on the same stream. The reminder "the
    // usual" is 9 characters, giving 18 bytes. Commit follows once all are written.
    if (FAILED(bag.WriteIntProperty(0, 3)) || FAILED(bag.WriteIntProperty(1, 1))
        || FAILED(bag.WriteStringProperty(2, L"false"))
        || FAILED(bag.WriteProperty(3, reminder.size() * 2, reminder.utf16())))
        return 1;
    stream->Commit(0);

    QTemporaryDir work;
    const QString notes = work.filePath("notes.txt"), small = work.filePath("a.txt");
    if (!WriteAll(notes, FixtureNotesContents()) || !WriteAll(small, FixtureSmallContents()))
        return 1;
    // Both plain files get the same fixed time, so their times do not depend on when the tool
    // runs.
    const utimbuf times {FixtureWriteTime, FixtureWriteTime};
    ::utime(notes.toUtf8().constData(), &times);
    ::utime(small.toUtf8().constData(), &times);

    vora::crypt::CryptFactory factory;
    vora::crypt::ComPtr<vora::crypt::ICrypt> crypt;
    // The crypt is keyed with the master key of the new parameters, not the password, so the store
    // files belong to secparams.enc.
    if (FAILED(factory.CreateCrypt(crypt.Put()))
        || FAILED(crypt->SetPassword(parameters.GetMasterKey(), parameters.GetMasterKeySize())))
        return 1;
    const QByteArray memory = FixtureMemoryContents();
    // Each step runs only if the previous one succeeded: store/1 holds the notes, store/2 the
    // memory contents, store/3 the small file.
    HRESULT hr = crypt->EncryptFile(W(notes).c_str(), W(out.filePath("store/1")).c_str(), nullptr, nullptr, 0);
    if (SUCCEEDED(hr))
        hr = crypt->EncryptMemoryToFile(memory.constData(), memory.size(), W(out.filePath("store/2")).c_str(), 0);
    if (SUCCEEDED(hr))
        hr = crypt->EncryptFile(W(small).c_str(), W(out.filePath("store/3")).c_str(), nullptr, nullptr, 0);
    if (FAILED(hr))
        return 1;

    const QByteArray key(reinterpret_cast<const char*>(parameters.GetMasterKey()), 32);
    // The 32-byte master key is printed as hex so it can be read from the run's output.
    std::printf("master key %s\n", key.toHex().constData());
    return 0;
}

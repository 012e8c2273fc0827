#include "CryptTestSupport.h"
#include "MemoryStream.h"

#include "crypt/ApplicationPropertyBag.h"
#include "crypt/FileStream.h"
#include "crypt/SecurityParameters.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

using vora::crypt::SecurityParameters;
using vora::vaultora::ApplicationPropertyBag;
using vora::vaultora::FileStream;
using namespace crypttest;

namespace {

// A password as the dialogs pass it: UTF-16 code units, two bytes each.
QByteArray Password(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

QByteArray Key(const SecurityParameters& parameters)
{
    const std::uint8_t* key = parameters.GetMasterKey();
    return key ? QByteArray(reinterpret_cast<const char*>(key), int(parameters.GetMasterKeySize())) : QByteArray();
}

} // namespace

class TestSecurityParameters : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<FileStream> m_stream;

    void Reopen()
    {
        m_stream = std::make_unique<FileStream>();
        QCOMPARE(m_stream->Open(W(m_path).c_str(), 1048576), S_OK);
    }

    // A saved block for "Secret-1"; returns its master key.
    QByteArray SaveNew(const QString& password = "Secret-1")
    {
        SecurityParameters parameters;
        parameters.SetStream(m_stream.get());
        const QByteArray bytes = Password(password);
        if (FAILED(parameters.Create(bytes.constData(), bytes.size())) || FAILED(parameters.Save())
            || FAILED(m_stream->Commit(0)))
            return {};
        return Key(parameters);
    }

    HRESULT LoginWith(const QString& password, QByteArray* key = nullptr)
    {
        Reopen();
        SecurityParameters parameters;
        parameters.SetStream(m_stream.get());
        const QByteArray bytes = Password(password);
        const HRESULT hr = parameters.Login(bytes.constData(), bytes.size());
        if (key)
            *key = Key(parameters);
        return hr;
    }

private slots:
    void init()
    {
        m_path = m_dir.filePath("secparams.enc");
        QFile::remove(m_path);
        Reopen();
    }

    void zeroFileHasNoSignature()
    {
        SecurityParameters parameters;
        bool present = true;
        QCOMPARE(parameters.HasSignature(&present), E_CRYPT_STREAM_NOT_INITIALIZED);
        QVERIFY(!present);
        parameters.SetStream(m_stream.get());
        present = true;
        QCOMPARE(parameters.HasSignature(&present), S_OK);
        QVERIFY(!present);
        QCOMPARE(parameters.Login("p\0", 2), E_CRYPT_INIT_FAILED);
        QCOMPARE(parameters.GetMasterKeySize(), 0u);
        QVERIFY(parameters.GetMasterKey() == nullptr);
    }

    void shortFileCannotHoldASignature()
    {
        m_stream.reset();
        QVERIFY(WriteAll(m_path, "abc"));
        FileStream stream;
        QCOMPARE(stream.Open(W(m_path).c_str(), 0), S_OK);
        SecurityParameters parameters;
        parameters.SetStream(&stream);
        bool present = true;
        QCOMPARE(parameters.HasSignature(&present), E_CRYPT_STREAM_READ_FAILED);
    }

    void createSaveLogin()
    {
        const QByteArray key = SaveNew();
        QCOMPARE(key.size(), 32);
        const QByteArray file = ReadAll(m_path);
        QCOMPARE(file.left(8), QByteArray("\xAA\x78\x01\x00\x12\xF5\x12\x5D", 8));
        QCOMPARE(Get32(file, 8), 30986u);
        QCOMPARE(Get16(file, 12), 1);
        QCOMPARE(file.mid(8 + 110, 30950 - 110), QByteArray(30950 - 110, 0)); // flags, slots, padding
        QCOMPARE(file.mid(30994), QByteArray(1048576 - 30994, 0));
        QVERIFY(!file.mid(8 + 62, 32).contains(key)); // the key is stored wrapped only
        QVERIFY(!file.contains(key));

        QByteArray unlocked;
        QCOMPARE(LoginWith("Secret-1", &unlocked), S_OK);
        QCOMPARE(unlocked, key);
    }

    void wrongPassword()
    {
        QVERIFY(!SaveNew().isEmpty());
        QByteArray key = "x";
        QCOMPARE(LoginWith("Secret-2", &key), E_CRYPT_BAD_PASSWORD);
        QVERIFY(key.isEmpty());
        QCOMPARE(LoginWith("secret-1"), E_CRYPT_BAD_PASSWORD);
    }

    void tamperedRecord_data()
    {
        QTest::addColumn<int>("recordOffset");
        QTest::addColumn<HRESULT>("expected");
        QTest::newRow("record length") << 0 << E_INVALIDARG;
        QTest::newRow("version") << 4 << E_INVALIDARG;
        QTest::newRow("salt 1") << 6 << E_CRYPT_BAD_PASSWORD;
        QTest::newRow("verifier") << 41 << E_CRYPT_BAD_PASSWORD;
        for (int offset : {42, 45, 46, 61, 62, 93, 94, 109, 110, 149, 150, 229, 230, 30949, 30950, 30953, 30954, 30985})
            QTest::newRow(qPrintable(QString("offset %1").arg(offset))) << offset << E_CRYPT_NOT_AUTHENTIC;
    }

    void tamperedRecord()
    {
        QFETCH(int, recordOffset);
        QFETCH(HRESULT, expected);
        QVERIFY(!SaveNew().isEmpty());
        m_stream.reset();
        QByteArray file = ReadAll(m_path);
        file[8 + recordOffset] = static_cast<char>(file[8 + recordOffset] ^ 0x20);
        QVERIFY(WriteAll(m_path, file));
        QByteArray key = "x";
        QCOMPARE(LoginWith("Secret-1", &key), expected);
        QVERIFY(key.isEmpty());
    }

    void failedUnlockWipesTheRecord()
    {
        QVERIFY(!SaveNew().isEmpty());
        Reopen();
        SecurityParameters parameters;
        parameters.SetStream(m_stream.get());
        const QByteArray wrong = Password("nope");
        QCOMPARE(parameters.Login(wrong.constData(), wrong.size()), E_CRYPT_BAD_PASSWORD);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(parameters.GetRecord()), 30986), QByteArray(30986, 0));
    }

    void unlockArguments()
    {
        SecurityParameters parameters;
        const QByteArray record(30986, 0);
        QCOMPARE(parameters.Unlock("p\0", 2, record.constData(), 30985), E_CRYPT_BUFFER_TOO_SMALL);
        QCOMPARE(parameters.Unlock("p\0", 0, record.constData(), 30986), E_CRYPT_BAD_PASSWORD);
        QCOMPARE(parameters.Unlock("p\0", 65536, record.constData(), 30986), E_CRYPT_BAD_PASSWORD);
        QCOMPARE(parameters.Unlock(nullptr, 2, record.constData(), 30986), E_CRYPT_BAD_PASSWORD);
        QCOMPARE(parameters.Unlock("p\0", 2, record.constData(), 30986), E_INVALIDARG);
        QCOMPARE(parameters.Create("", 0), E_CRYPT_BAD_PASSWORD);
        QCOMPARE(parameters.Login("p\0", 2), E_INVALIDARG); // no stream
        QCOMPARE(parameters.ChangePassword("p\0", 2), E_CRYPT_INIT_FAILED);
        QCOMPARE(parameters.ChangePassword("p\0", 0), E_INVALIDARG);
        QCOMPARE(parameters.RefreshMac(), E_CRYPT_INIT_FAILED);
        QCOMPARE(parameters.Save(), E_CRYPT_INIT_FAILED);
        QVERIFY(!parameters.VerifyPassword("p\0", 2));
        QVERIFY(!parameters.Reset());
        QVERIFY(!parameters.WriteSignature());
    }

    void changePassword()
    {
        const QByteArray key = SaveNew();
        Reopen();
        SecurityParameters parameters;
        parameters.SetStream(m_stream.get());
        const QByteArray oldPassword = Password("Secret-1"), newPassword = Password("Another-2");
        QCOMPARE(parameters.Login(oldPassword.constData(), oldPassword.size()), S_OK);
        QVERIFY(parameters.VerifyPassword(oldPassword.constData(), oldPassword.size()));
        QVERIFY(!parameters.VerifyPassword(newPassword.constData(), newPassword.size()));
        QCOMPARE(parameters.ChangePassword(newPassword.constData(), newPassword.size()), S_OK);
        QVERIFY(parameters.VerifyPassword(newPassword.constData(), newPassword.size()));
        QCOMPARE(parameters.Save(), S_OK);
        QCOMPARE(m_stream->Commit(0), S_OK);

        QCOMPARE(LoginWith("Secret-1"), E_CRYPT_BAD_PASSWORD);
        QByteArray unlocked;
        QCOMPARE(LoginWith("Another-2", &unlocked), S_OK);
        QCOMPARE(unlocked, key);
    }

    void savesDrawNewMacs()
    {
        SecurityParameters parameters;
        parameters.SetStream(m_stream.get());
        const QByteArray password = Password("Secret-1");
        QCOMPARE(parameters.Create(password.constData(), password.size()), S_OK);
        QCOMPARE(parameters.Save(), S_OK);
        QCOMPARE(m_stream->Commit(0), S_OK);
        const QByteArray first = ReadAll(m_path).mid(8 + 30950, 36);
        QCOMPARE(parameters.Save(), S_OK);
        QCOMPARE(m_stream->Commit(0), S_OK);
        const QByteArray second = ReadAll(m_path).mid(8 + 30950, 36);
        QVERIFY(first.left(4) != second.left(4));
        QVERIFY(first.mid(4) != second.mid(4));
        QCOMPARE(LoginWith("Secret-1"), S_OK);
    }

    void twoCreatesDiffer()
    {
        SecurityParameters a, b;
        const QByteArray password = Password("same");
        QCOMPARE(a.Create(password.constData(), password.size()), S_OK);
        QCOMPARE(b.Create(password.constData(), password.size()), S_OK);
        QVERIFY(Key(a) != Key(b));
        const QByteArray ra(reinterpret_cast<const char*>(a.GetRecord()), 30986);
        const QByteArray rb(reinterpret_cast<const char*>(b.GetRecord()), 30986);
        QVERIFY(ra.mid(6, 36) != rb.mid(6, 36));
        // Unlock from the bytes of another object's record.
        SecurityParameters c;
        QCOMPARE(c.Unlock(password.constData(), password.size(), ra.constData(), 30986), S_OK);
        QCOMPARE(Key(c), Key(a));
    }

    void streamFailures()
    {
        MemoryStream stream;
        SecurityParameters parameters;
        parameters.SetStream(&stream);
        const QByteArray password = Password("Secret-1");
        QCOMPARE(parameters.Create(password.constData(), password.size()), S_OK);

        stream.writeLimit = 7;
        QCOMPARE(parameters.Save(), E_CRYPT_SAVE_PARAMETERS_FAILED);
        bool present = true;
        QCOMPARE(parameters.HasSignature(&present), S_OK); // a half-written signature is spoilt
        QVERIFY(!present);
        stream.writeLimit = 8 + 100;
        QCOMPARE(parameters.Save(), E_CRYPT_SAVE_PARAMETERS_FAILED);
        stream.writeLimit = 0xFFFFFFFFu;
        stream.writeStatus = E_DISK_FULL;
        QCOMPARE(parameters.Save(), E_CRYPT_SAVE_PARAMETERS_FAILED);
        QVERIFY(!parameters.Reset());
        stream.writeStatus = S_OK;
        stream.commitStatus = E_STREAM_WRITE_FAILED;
        QVERIFY(!parameters.Reset());
        stream.commitStatus = S_OK;

        QCOMPARE(parameters.Save(), S_OK);
        stream.seekStatus = E_FAIL;
        present = true;
        QCOMPARE(parameters.HasSignature(&present), E_FAIL);
        QVERIFY(!present);
        QCOMPARE(parameters.Save(), E_CRYPT_SAVE_PARAMETERS_FAILED);
        QVERIFY(!parameters.Reset());
        SecurityParameters other;
        other.SetStream(&stream);
        QCOMPARE(other.Login(password.constData(), password.size()), E_CRYPT_INIT_FAILED);
        stream.seekStatus = S_OK;
        QCOMPARE(other.Login(password.constData(), password.size()), S_OK);

        // A record cut short in the stream cannot be read at login.
        MemoryStream shortStream(stream.data.left(8 + 30985));
        SecurityParameters third;
        third.SetStream(&shortStream);
        QCOMPARE(third.Login(password.constData(), password.size()), E_CRYPT_INIT_FAILED);
    }

    // A new file on a real device that has room for it, or not: a small tmpfs.
    void createFileIsWholeOrAbsent_data()
    {
        QTest::addColumn<QByteArray>("size");
        QTest::addColumn<HRESULT>("status");
        QTest::newRow("room for it") << QByteArray("size=2m") << S_OK;
        QTest::newRow("device full") << QByteArray("size=512k") << vora::util::E_NO_SPACE;
    }

    void createFileIsWholeOrAbsent()
    {
        QFETCH(QByteArray, size);
        QFETCH(HRESULT, status);
        if (::geteuid() != 0)
            QSKIP("mounting a tmpfs needs root");
        QTemporaryDir device;
        const QByteArray mountPoint = QFile::encodeName(device.path());
        QVERIFY2(::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, size.constData()) == 0, std::strerror(errno));
        const auto unmount = qScopeGuard([mountPoint] { ::umount2(mountPoint.constData(), MNT_DETACH); });
        struct statvfs before
        {
        };
        QCOMPARE(::statvfs(mountPoint.constData(), &before), 0);

        const QString path = device.filePath("secparams.enc");
        QCOMPARE(SecurityParameters::CreateFile(W(path).c_str(), 1048576), status);
        if (status == S_OK) {
            QCOMPARE(ReadAll(path), QByteArray(1048576, 0));
            QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
        } else {
            // No short file to be taken for a damaged block at the next start, and the room it took is free again.
            QVERIFY(!QFileInfo::exists(path));
            struct statvfs after
            {
            };
            QCOMPARE(::statvfs(mountPoint.constData(), &after), 0);
            QCOMPARE(after.f_bfree, before.f_bfree);
        }
        QCOMPARE(QDir(device.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 status == S_OK ? QStringList {"secparams.enc"} : QStringList());
    }

    void createFileLeavesOtherFilesAlone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("secparams.enc");
        const QString elsewhere = dir.filePath("elsewhere");
        QFile outside(elsewhere);
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.write("keep me");
        outside.close();

        // A link planted at the temporary name is removed as a link; its target stays as it was.
        QVERIFY(QFile::link(elsewhere, path + ".new"));
        QCOMPARE(SecurityParameters::CreateFile(W(path).c_str(), 4096), S_OK);
        QCOMPARE(ReadAll(elsewhere), QByteArray("keep me"));
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(ReadAll(path), QByteArray(4096, 0));

        // An existing file, whatever it holds, is never replaced.
        QFile existing(path);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("a store's block");
        existing.close();
        QCOMPARE(SecurityParameters::CreateFile(W(path).c_str(), 4096), vora::util::E_FILE_ALREADY_EXISTS);
        QCOMPARE(ReadAll(path), QByteArray("a store's block"));
        QVERIFY(!QFileInfo::exists(path + ".new"));
    }

    void resetKeepsProperties()
    {
        QVERIFY(!SaveNew().isEmpty());
        ApplicationPropertyBag bag;
        QCOMPARE(bag.Initialize(m_stream.get(), 51200, 512, 50), S_OK);
        QCOMPARE(bag.WriteIntProperty(0, 9), S_OK);
        const QByteArray before = ReadAll(m_path);

        SecurityParameters parameters;
        parameters.SetStream(m_stream.get());
        QVERIFY(parameters.Reset());
        const QByteArray after = ReadAll(m_path);
        QCOMPARE(after.left(30994), QByteArray(30994, 0));
        QCOMPARE(after.mid(30994), before.mid(30994));
        bool present = true;
        QCOMPARE(parameters.HasSignature(&present), S_OK);
        QVERIFY(!present);
        int value = 0;
        QCOMPARE(bag.ReadIntProperty(0, &value), S_OK);
        QCOMPARE(value, 9);
    }
};

QTEST_GUILESS_MAIN(TestSecurityParameters)
#include "TestSecurityParameters.moc"

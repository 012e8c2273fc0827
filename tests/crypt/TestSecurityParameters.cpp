/*
 * Exercises SecurityParameters, the password-protected block at the start of a store file, through
 * its whole life: create, save, log in, change the password, reset, and fail on bad input, broken
 * streams, full devices and killed processes. The fixture gives each test a fresh file opened
 * through a FileStream; SaveNew and LoginWith wrap the create-save-commit and reopen-login
 * sequences. The asserted layout is an 8-byte signature, then a record whose length field reads
 * 30986, then from offset 30994 the area ApplicationPropertyBag writes. Several tests fork, mount
 * a tmpfs or count sync and rename steps to show that a save either lands whole or leaves the old
 * block in force.
 */
#include "CryptTestSupport.h"
#include "MemoryStream.h"

#include "crypt/ApplicationPropertyBag.h"
#include "crypt/FileStream.h"
#include "crypt/SecurityParameters.h"
#include "support/RecordingSteps.h"
#include "util/UniqueFd.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>

#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

using vora::crypt::SecurityParameters;
using vora::test::RecordingSteps;
using vora::vaultora::ApplicationPropertyBag;
using vora::vaultora::FileStream;
using namespace crypttest;

namespace {

// A password as the dialogs pass it: UTF-16 code units, two bytes each.
QByteArray Password(const QString& text)
{
    // QString::size counts UTF-16 code units, so "pw-1" becomes 8 bytes; no terminator is
    // appended, which is why literal passwords elsewhere are written as "p\0" with length 2.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

QByteArray Key(const SecurityParameters& parameters)
{
    // A null key, as after a failed login, yields an empty array, so tests can preset a key to "x"
    // and check it is cleared.
    const std::uint8_t* key = parameters.GetMasterKey();
    return key ? QByteArray(reinterpret_cast<const char*>(key), int(parameters.GetMasterKeySize())) : QByteArray();
}

QString Numbered(int n)
{
    // Parent and forked child derive the same password sequence from these numbers, pw-0, pw-1,
    // and so on, so the parent can log in with whatever number the child last reported.
    return QString("pw-%1").arg(n);
}

ino_t InodeOf(const QString& path)
{
    struct stat st
    {
    };
    // Returns 0 when stat fails; the comparison in saveReplacesTheWholeFile only needs the value
    // to change when the file is replaced by a new one.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Logs in to the file with password number first and changes it to the next number and the next, reporting
// each number on report once it is saved; runs until killed. Exits early when the login fails.
[[noreturn]] void ChangePasswordsUntilKilled(const QString& path, int first, int report)
{
    // Opened with the same 1048576-byte size as the fixture's stream, so both processes see one
    // file layout.
    FileStream stream;
    SecurityParameters parameters;
    parameters.SetStream(&stream);
    const QByteArray password = Password(Numbered(first));
    // _exit skips atexit handlers and static destructors, so the forked child never runs the
    // parent's Qt or test teardown; each failure has its own exit code.
    if (FAILED(stream.Open(W(path).c_str(), 1048576))
        || FAILED(parameters.Login(password.constData(), password.size())))
        ::_exit(2);
    // The single ready byte tells the parent that login is done, and its random delay starts only
    // after that byte arrives.
    const char ready = 'r';
    if (::write(report, &ready, 1) != 1)
        ::_exit(3);
    for (int n = first + 1;; ++n) {
        const QByteArray next = Password(Numbered(n));
        // A number is reported only after both ChangePassword and Save succeed, so the last number
        // the parent reads is one the child had finished saving.
        if (FAILED(parameters.ChangePassword(next.constData(), next.size())) || FAILED(parameters.Save()))
            ::_exit(4);
        // Raw int bytes; the parent reads with the same sizeof, so both sides agree on the record
        // size.
        if (::write(report, &n, sizeof n) != sizeof n)
            ::_exit(5);
    }
}

} // namespace

// Fixture state is rebuilt per test by init; tests that rewrite or read the file behind the stream
// drop m_stream first.
class TestSecurityParameters : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;
    // Owned here and handed out raw to SecurityParameters and ApplicationPropertyBag, which must
    // not outlive it within a test.
    std::unique_ptr<FileStream> m_stream;

    void Reopen()
    {
        // Assigning destroys the previous stream first, so the file is reopened from what is on
        // disk.
        m_stream = std::make_unique<FileStream>();
        // QCOMPARE only returns from this helper on failure; the calling test goes on unless it
        // checks QTest::currentTestFailed.
        QCOMPARE(m_stream->Open(W(m_path).c_str(), 1048576), S_OK);
    }

    // A saved block for "Secret-1"; returns its master key.
    QByteArray SaveNew(const QString& password = "Secret-1")
    {
        SecurityParameters parameters;
        parameters.SetStream(m_stream.get());
        const QByteArray bytes = Password(password);
        // Any failed step returns an empty array, which callers check with isEmpty before using
        // the key.
        if (FAILED(parameters.Create(bytes.constData(), bytes.size())) || FAILED(parameters.Save())
            || FAILED(m_stream->Commit(0)))
            return {};
        return Key(parameters);
    }

    HRESULT LoginWith(const QString& password, QByteArray* key = nullptr)
    {
        // Reopening first makes the login read the saved bytes rather than anything the previous
        // stream still holds.
        Reopen();
        SecurityParameters parameters;
        parameters.SetStream(m_stream.get());
        const QByteArray bytes = Password(password);
        const HRESULT hr = parameters.Login(bytes.constData(), bytes.size());
        // Filled even when login fails, so callers see the empty key a failed login leaves.
        if (key)
            *key = Key(parameters);
        return hr;
    }

private slots:
    // QtTest calls init before every test slot; removing the file and reopening yields a fresh
    // file, which createSaveLogin shows reads back as 1048576 zero bytes apart from what was
    // saved.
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
        // Without a stream the call fails, yet it still clears present.
        QCOMPARE(parameters.HasSignature(&present), E_CRYPT_STREAM_NOT_INITIALIZED);
        QVERIFY(!present);
        parameters.SetStream(m_stream.get());
        present = true;
        QCOMPARE(parameters.HasSignature(&present), S_OK);
        QVERIFY(!present);
        // An all-zero file has no signature, so login fails as uninitialised rather than as a bad
        // password, and no key is exposed.
        QCOMPARE(parameters.Login("p\0", 2), E_CRYPT_INIT_FAILED);
        QCOMPARE(parameters.GetMasterKeySize(), 0u);
        QVERIFY(parameters.GetMasterKey() == nullptr);
    }

    void shortFileCannotHoldASignature()
    {
        m_stream.reset();
        // Three bytes, fewer than the eight the signature occupies, so the check fails on the read
        // rather than reporting no signature.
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
        // The master key is 32 bytes.
        QCOMPARE(key.size(), 32);
        const QByteArray file = ReadAll(m_path);
        QCOMPARE(file.left(8), QByteArray("\xAA\x78\x01\x00\x12\xF5\x12\x5D", 8));
        // The record's first four bytes hold its own length, 30986, so the property area starts at
        // 8 + 30986 = 30994.
        QCOMPARE(Get32(file, 8), 30986u);
        // The version field at record offset 4, which tamperedRecord also flips.
        QCOMPARE(Get16(file, 12), 1);
        // Record bytes 110 up to 30950 are zero in a fresh block; at 30950 the 36 bytes that
        // savesDrawNewMacs compares begin.
        QCOMPARE(file.mid(8 + 110, 30950 - 110), QByteArray(30950 - 110, 0)); // flags, slots, padding
        // Nothing is written past the record until a property bag is used.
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

    // Offsets are within the record, so file offsets are 8 higher. Length and version edits are
    // rejected as malformed before any password work; salt and verifier edits show up as a wrong
    // password; everything from 42 to the last byte, 30985, is caught as not authentic. The
    // adjacent pairs, such as 61 and 62, 109 and 110, 30949 and 30950, sit on the edges of the
    // regions other tests single out, so an authenticated range one byte short would fail a row.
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
        // The fixture's stream is dropped before the file is rewritten behind its back.
        m_stream.reset();
        QByteArray file = ReadAll(m_path);
        // XOR with 0x20 flips exactly one bit of the chosen byte.
        file[8 + recordOffset] = static_cast<char>(file[8 + recordOffset] ^ 0x20);
        QVERIFY(WriteAll(m_path, file));
        QByteArray key = "x";
        // LoginWith reopens the file, so the login sees the altered byte.
        QCOMPARE(LoginWith("Secret-1", &key), expected);
        // Every rejection path clears the key, including the malformed-record ones.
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
        // After a failed unlock the in-memory record is all zeros over its full 30986 bytes, not
        // left holding what was read.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(parameters.GetRecord()), 30986), QByteArray(30986, 0));
    }

    void unlockArguments()
    {
        SecurityParameters parameters;
        const QByteArray record(30986, 0);
        // The record size is checked first: 30985 is one byte short.
        QCOMPARE(parameters.Unlock("p\0", 2, record.constData(), 30985), E_CRYPT_BUFFER_TOO_SMALL);
        // Password lengths 0 and 65536 and a null password are refused as bad passwords before the
        // record is looked at.
        QCOMPARE(parameters.Unlock("p\0", 0, record.constData(), 30986), E_CRYPT_BAD_PASSWORD);
        QCOMPARE(parameters.Unlock("p\0", 65536, record.constData(), 30986), E_CRYPT_BAD_PASSWORD);
        QCOMPARE(parameters.Unlock(nullptr, 2, record.constData(), 30986), E_CRYPT_BAD_PASSWORD);
        // An all-zero record has a zero length field, the same fault the "record length" row of
        // tamperedRecord produces.
        QCOMPARE(parameters.Unlock("p\0", 2, record.constData(), 30986), E_INVALIDARG);
        QCOMPARE(parameters.Create("", 0), E_CRYPT_BAD_PASSWORD);
        // Login without a stream returns E_INVALIDARG, unlike HasSignature, which returns
        // E_CRYPT_STREAM_NOT_INITIALIZED.
        QCOMPARE(parameters.Login("p\0", 2), E_INVALIDARG); // no stream
        QCOMPARE(parameters.ChangePassword("p\0", 2), E_CRYPT_INIT_FAILED);
        // A zero length is rejected before the missing login is noticed, so the two ChangePassword
        // calls return different errors.
        QCOMPARE(parameters.ChangePassword("p\0", 0), E_INVALIDARG);
        QCOMPARE(parameters.RefreshMac(), E_CRYPT_INIT_FAILED);
        QCOMPARE(parameters.Save(), E_CRYPT_INIT_FAILED);
        // The bool-returning methods report the same not-initialised state as plain false.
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
        // Only the password changes; the final comparison shows the master key survives.
        QCOMPARE(parameters.ChangePassword(newPassword.constData(), newPassword.size()), S_OK);
        QVERIFY(parameters.VerifyPassword(newPassword.constData(), newPassword.size()));
        QCOMPARE(parameters.Save(), S_OK);
        QCOMPARE(m_stream->Commit(0), S_OK);

        // LoginWith reopens from disk, so this checks the committed file, not the in-memory
        // object.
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
        // The 36 bytes at record offset 30950; a second save of unchanged parameters must change
        // both the first 4 and the remaining 32.
        const QByteArray first = ReadAll(m_path).mid(8 + 30950, 36);
        QCOMPARE(parameters.Save(), S_OK);
        QCOMPARE(m_stream->Commit(0), S_OK);
        const QByteArray second = ReadAll(m_path).mid(8 + 30950, 36);
        QVERIFY(first.left(4) != second.left(4));
        QVERIFY(first.mid(4) != second.mid(4));
        // The new bytes still verify, so each save recomputes them consistently.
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
        // Record bytes 6 to 41, the salt and verifier region, differ for the same password, as do
        // the keys.
        QVERIFY(ra.mid(6, 36) != rb.mid(6, 36));
        // Unlock from the bytes of another object's record.
        SecurityParameters c;
        // Unlock works on raw record bytes without any stream, and yields the key of the object
        // that made them.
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

        // A limit of 7 stops inside the 8-byte signature and 8 + 100 inside the record; both make
        // Save fail.
        stream.writeLimit = 7;
        QCOMPARE(parameters.Save(), E_CRYPT_SAVE_PARAMETERS_FAILED);
        bool present = true;
        QCOMPARE(parameters.HasSignature(&present), S_OK); // a half-written signature is spoilt
        QVERIFY(!present);
        stream.writeLimit = 8 + 100;
        QCOMPARE(parameters.Save(), E_CRYPT_SAVE_PARAMETERS_FAILED);
        // With the limit lifted, only the injected status makes the write fail.
        stream.writeLimit = 0xFFFFFFFFu;
        stream.writeStatus = E_DISK_FULL;
        QCOMPARE(parameters.Save(), E_CRYPT_SAVE_PARAMETERS_FAILED);
        QVERIFY(!parameters.Reset());
        stream.writeStatus = S_OK;
        // A commit failure alone is enough to fail both Reset and Save.
        stream.commitStatus = E_STREAM_WRITE_FAILED;
        QVERIFY(!parameters.Reset());
        QCOMPARE(parameters.Save(), E_CRYPT_SAVE_PARAMETERS_FAILED);
        stream.commitStatus = S_OK;

        // All statuses are back to S_OK, so this save leaves a valid block for the seek-failure
        // cases and for other's login.
        QCOMPARE(parameters.Save(), S_OK);
        stream.seekStatus = E_FAIL;
        present = true;
        // HasSignature passes the seek error through unchanged and still clears present, while
        // Login maps the same failure to E_CRYPT_INIT_FAILED.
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
        // The stream holds 8 + 30985 bytes, one short of signature plus record.
        SecurityParameters third;
        third.SetStream(&shortStream);
        QCOMPARE(third.Login(password.constData(), password.size()), E_CRYPT_INIT_FAILED);
    }

    // A new file on a real device that has room for it, or not: a small tmpfs.
    void createFileIsWholeOrAbsent_data()
    {
        QTest::addColumn<QByteArray>("size");
        QTest::addColumn<HRESULT>("status");
        // A 2 MiB tmpfs has room for a 1 MiB file; a 512 KiB one does not.
        QTest::newRow("room for it") << QByteArray("size=2m") << S_OK;
        QTest::newRow("device full") << QByteArray("size=512k") << vora::util::E_NO_SPACE;
    }

    void createFileIsWholeOrAbsent()
    {
        QFETCH(QByteArray, size);
        QFETCH(HRESULT, status);
        // Mounting needs root, so other users skip both rows.
        if (::geteuid() != 0)
            QSKIP("mounting a tmpfs needs root");
        QTemporaryDir device;
        const QByteArray mountPoint = QFile::encodeName(device.path());
        QVERIFY2(::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, size.constData()) == 0, std::strerror(errno));
        // The guard detaches the mount even when a QCOMPARE returns from the test early.
        const auto unmount = qScopeGuard([mountPoint] { ::umount2(mountPoint.constData(), MNT_DETACH); });
        struct statvfs before
        {
        };
        // Taken before the attempt so the failing row can show that every block used is freed
        // again.
        QCOMPARE(::statvfs(mountPoint.constData(), &before), 0);

        const QString path = device.filePath("secparams.enc");
        QCOMPARE(SecurityParameters::CreateFile(W(path).c_str(), 1048576), status);
        if (status == S_OK) {
            QCOMPARE(ReadAll(path), QByteArray(1048576, 0));
            // A created file grants neither read nor write access to others.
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
        // Only the final name is left on success and nothing at all on failure, so no temporary
        // file remains either way.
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
        // The link's target keeps its content, so creation did not write through the link.
        QCOMPARE(ReadAll(elsewhere), QByteArray("keep me"));
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(ReadAll(path), QByteArray(4096, 0));

        // An existing file, whatever it holds, is never replaced.
        QFile existing(path);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("a store's block");
        existing.close();
        // An existing file is refused even though it is much shorter than 4096 bytes.
        QCOMPARE(SecurityParameters::CreateFile(W(path).c_str(), 4096), vora::util::E_FILE_ALREADY_EXISTS);
        QCOMPARE(ReadAll(path), QByteArray("a store's block"));
        // The refusal leaves no temporary file behind.
        QVERIFY(!QFileInfo::exists(path + ".new"));
    }

    // A save writes the whole file anew and puts it in the old one's place: the property records come along as they
    // are, and the stream goes on with the new file, so that a record written afterwards lands in it.
    void saveReplacesTheWholeFile()
    {
        QVERIFY(!SaveNew().isEmpty());
        ApplicationPropertyBag bag;
        // The bag works through the same stream, so its writes are what Save must carry over.
        QCOMPARE(bag.Initialize(m_stream.get(), 51200, 512, 50), S_OK);
        QCOMPARE(bag.WriteIntProperty(0, 7), S_OK);
        QCOMPARE(bag.WriteProperty(3, 6, "remind"), S_OK);
        const QByteArray before = ReadAll(m_path);
        const ino_t inode = InodeOf(m_path);

        SecurityParameters parameters;
        parameters.SetStream(m_stream.get());
        const QByteArray password = Password("Secret-1");
        QCOMPARE(parameters.Login(password.constData(), password.size()), S_OK);
        QCOMPARE(parameters.Save(), S_OK);
        // A new inode shows the file was replaced, not rewritten in place.
        QVERIFY(InodeOf(m_path) != inode);
        QVERIFY(!QFileInfo::exists(m_path + ".new"));
        const QByteArray after = ReadAll(m_path);
        QCOMPARE(after.size(), before.size());
        // Everything from 30994 on, including the bag's records, is copied unchanged.
        QCOMPARE(after.mid(30994), before.mid(30994));
        QVERIFY(after.mid(8 + 30950, 36) != before.mid(8 + 30950, 36)); // a new MAC

        // Written through the old stream object after the save; reading 8 from a fresh open shows
        // it went into the replacement file.
        QCOMPARE(bag.WriteIntProperty(0, 8), S_OK);
        m_stream.reset();
        FileStream fresh;
        QCOMPARE(fresh.Open(W(m_path).c_str(), 1048576), S_OK);
        ApplicationPropertyBag back;
        QCOMPARE(back.Initialize(&fresh, 51200, 512, 50), S_OK);
        int value = 0;
        QCOMPARE(back.ReadIntProperty(0, &value), S_OK);
        QCOMPARE(value, 8);
        QCOMPARE(LoginWith("Secret-1"), S_OK);
    }

    // The new file is on the device before its name is: its content is synced before the rename, the folder after
    // it. The first creation of the file goes the same way.
    void saveSyncsBeforeRenaming()
    {
        const QString folder = QFileInfo(m_dir.path()).fileName();
        // Names are relative to the test folder; the folder sync comes after the rename so the new
        // name is on the device.
        const QStringList expected {"sync secparams.enc.new", "rename secparams.enc.new secparams.enc",
                                    "sync folder " + folder};
        SecurityParameters parameters;
        parameters.SetStream(m_stream.get());
        const QByteArray password = Password("Secret-1");
        QCOMPARE(parameters.Create(password.constData(), password.size()), S_OK);
        {
            // Steps are recorded only while this object is alive, so each scope sees a single save
            // or create.
            RecordingSteps steps;
            QCOMPARE(parameters.Save(), S_OK);
            QCOMPARE(steps.steps, expected);
        }
        m_stream.reset();
        QVERIFY(QFile::remove(m_path));
        RecordingSteps steps;
        // The file was removed first, since CreateFile refuses an existing one.
        QCOMPARE(SecurityParameters::CreateFile(W(m_path).c_str(), 4096), S_OK);
        QCOMPARE(steps.steps, expected);
    }

    // A save whose file does not reach the device says so. Up to the rename the old block stays in force; after it
    // the new one is under the name, the save says it was written, and the stream goes on with it.
    void failedSaveStep_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("renamed");
        QTest::newRow("content not synced") << "sync secparams.enc.new" << false;
        // The failing entry need not spell out a full step; "rename" and "sync folder" stand for
        // the recorded steps that begin with them.
        QTest::newRow("not renamed") << "rename" << false;
        QTest::newRow("folder not synced") << "sync folder" << true;
    }

    void failedSaveStep()
    {
        QFETCH(QString, step);
        QFETCH(bool, renamed);
        const QByteArray key = SaveNew("Secret-1");
        QVERIFY(!key.isEmpty());
        Reopen();
        SecurityParameters parameters;
        parameters.SetStream(m_stream.get());
        const QByteArray oldPassword = Password("Secret-1"), newPassword = Password("Another-2");
        QCOMPARE(parameters.Login(oldPassword.constData(), oldPassword.size()), S_OK);
        QCOMPARE(parameters.ChangePassword(newPassword.constData(), newPassword.size()), S_OK);
        {
            RecordingSteps steps;
            steps.failing = step;
            // Preset to the opposite of the expected value, so the check below proves Save wrote
            // it.
            bool written = !renamed;
            QCOMPARE(parameters.Save(&written), E_CRYPT_SAVE_PARAMETERS_FAILED);
            // The result says which block the device now holds.
            QCOMPARE(written, renamed);
        }
        // A failed save leaves no temporary file in any row.
        QVERIFY(!QFileInfo::exists(m_path + ".new"));
        ApplicationPropertyBag bag;
        QCOMPARE(bag.Initialize(m_stream.get(), 51200, 512, 50), S_OK);
        QCOMPARE(bag.WriteIntProperty(0, 5), S_OK);
        const QByteArray file = ReadAll(m_path);
        // The bag's write is found in the file at its offset 51200 + 12, so the stream still
        // writes to the named file whichever block it holds.
        QCOMPARE(Get32(file, 51200 + 12), 5u);

        QByteArray unlocked;
        // Before the rename the old password still opens the file, after it the new one; the
        // master key is the same either way.
        QCOMPARE(LoginWith(renamed ? "Another-2" : "Secret-1", &unlocked), S_OK);
        QCOMPARE(unlocked, key);
        QCOMPARE(LoginWith(renamed ? "Secret-1" : "Another-2"), E_CRYPT_BAD_PASSWORD);
    }

    // Password changes killed at random moments: whatever the moment, the file opens with the password before the
    // change or the one after it, to the same master key, and the property records stay as they were.
    void killedWhileChangingPassword()
    {
        const QByteArray key = SaveNew(Numbered(0));
        QVERIFY(!key.isEmpty());
        ApplicationPropertyBag bag;
        QCOMPARE(bag.Initialize(m_stream.get(), 51200, 512, 50), S_OK);
        QCOMPARE(bag.WriteProperty(3, 8, "reminder"), S_OK);
        QCOMPARE(bag.WriteIntProperty(1, 1), S_OK);
        const QByteArray properties = ReadAll(m_path).mid(30994);
        m_stream.reset();

        // How long one change takes here, so that the moments spread over a few of them.
        int current = 0;
        QElapsedTimer timer;
        {
            FileStream stream;
            QCOMPARE(stream.Open(W(m_path).c_str(), 1048576), S_OK);
            SecurityParameters parameters;
            parameters.SetStream(&stream);
            const QByteArray password = Password(Numbered(current));
            QCOMPARE(parameters.Login(password.constData(), password.size()), S_OK);
            timer.start();
            for (int i = 0; i < 5; ++i) {
                const QByteArray next = Password(Numbered(++current));
                QCOMPARE(parameters.ChangePassword(next.constData(), next.size()), S_OK);
                QCOMPARE(parameters.Save(), S_OK);
            }
        }
        // Nanoseconds over five changes, in microseconds: 50,000,000 ns gives 10000 us. The floor
        // of 1 keeps the bound below positive.
        const qint64 changeUs = std::max<qint64>(1, timer.nsecsElapsed() / 1000 / 5);

        bool seeded = false;
        // Setting VORA_TEST_SEED replays the same kill moments; otherwise a fresh seed is drawn
        // and logged.
        quint32 seed = qEnvironmentVariable("VORA_TEST_SEED").toUInt(&seeded);
        if (!seeded)
            seed = QRandomGenerator::global()->generate();
        qInfo("seed %u (set VORA_TEST_SEED=%u to replay); one change takes %lld us here", seed, seed,
              static_cast<long long>(changeUs));
        QRandomGenerator moments(seed);
        for (int round = 0; round < 30; ++round) {
            // A delay in [0, 3 * changeUs), so kills fall across about three changes.
            const qint64 delayUs = moments.bounded(3 * changeUs);
            int fds[2];
            // O_CLOEXEC keeps the pipe out of any program the process might exec.
            QCOMPARE(::pipe2(fds, O_CLOEXEC), 0);
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                ::close(fds[0]);
                // Never returns: the child exits or is killed.
                ChangePasswordsUntilKilled(m_path, current, fds[1]);
            }
            ::close(fds[1]);
            // The parent closes its write end first, so once the child is dead nothing holds a
            // write end and the drain loop below ends at end of file instead of blocking.
            const vora::util::UniqueFd reports(fds[0]);
            // The moment counts from the child's first change.
            pollfd ready {reports.Get(), POLLIN, 0};
            char started = 0;
            // Waits up to 30 seconds for the ready byte; without it the round fails after the
            // child is killed and reaped.
            const bool began = ::poll(&ready, 1, 30000) == 1 && ::read(reports.Get(), &started, 1) == 1;
            if (began)
                ::usleep(static_cast<useconds_t>(delayUs));
            ::kill(child, SIGKILL);
            int status = 0;
            // Reaping the child makes sure its writes have stopped before the file is inspected.
            QCOMPARE(::waitpid(child, &status, 0), child);
            const QString moment = QString("seed %1, round %2: killed after %3 us").arg(seed).arg(round).arg(delayUs);
            QVERIFY2(began, qPrintable(moment));
            // If the child reported nothing, the password on disk is still the one it logged in
            // with.
            int saved = current;
            for (int n = 0; ::read(reports.Get(), &n, sizeof n) == sizeof n;)
                saved = n;

            // The last change reported is on the device, or the one after it that was under way.
            QByteArray unlocked;
            // Either the last reported change is on disk or the next one, already under way,
            // reached the rename; any error other than a bad password fails.
            const HRESULT last = LoginWith(Numbered(saved), &unlocked);
            if (SUCCEEDED(last)) {
                current = saved;
            } else {
                QVERIFY2(last == E_CRYPT_BAD_PASSWORD, qPrintable(moment));
                QVERIFY2(SUCCEEDED(LoginWith(Numbered(saved + 1), &unlocked)), qPrintable(moment));
                // The next round's child logs in with whichever password this round found.
                current = saved + 1;
            }
            QVERIFY2(unlocked == key, qPrintable(moment));
            m_stream.reset();
            const QByteArray file = ReadAll(m_path);
            // The size and the property bytes past 30994 survive the kill unchanged.
            QVERIFY2(file.size() == 1048576, qPrintable(moment));
            QVERIFY2(file.mid(30994) == properties, qPrintable(moment));
        }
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
        // Reset zeros the signature and the record, bytes 0 to 30993, and nothing after them.
        QCOMPARE(after.left(30994), QByteArray(30994, 0));
        QCOMPARE(after.mid(30994), before.mid(30994));
        bool present = true;
        QCOMPARE(parameters.HasSignature(&present), S_OK);
        QVERIFY(!present);
        int value = 0;
        // The bag still reads through the same stream after the reset.
        QCOMPARE(bag.ReadIntProperty(0, &value), S_OK);
        QCOMPARE(value, 9);
    }
};

// Builds main around a QCoreApplication; the moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSecurityParameters)
#include "TestSecurityParameters.moc"

#include "store/FileTrace.h"

#include "store/StoreHost.h"
#include "util/Entries.h"
#include "util/UniqueFd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMutex>
#include <QSettings>

#include <cryptopp/aes.h>
#include <cryptopp/modes.h>
#include <cryptopp/secblock.h>
#include <cryptopp/sha.h>

#include <algorithm>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vora::vaultora {

namespace {

constexpr int kKeySettingLength = 33;
constexpr int kWaitMs = 1000;

// Reads the IV (first 16 characters) and the AES-128 key (next 16) of the deployment's setting.
bool LoadTraceLogKey(CryptoPP::SecByteBlock& iv, CryptoPP::SecByteBlock& key)
{
    CryptoPP::SecByteBlock value(kKeySettingLength + 2);
    size_t length = 0;
    const QByteArray name(kTraceLogKeyVariable);
    if (qEnvironmentVariableIsSet(name.constData())) {
        QByteArray env = qgetenv(name.constData());
        length = std::min<size_t>(env.size(), value.size());
        std::memcpy(value.data(), env.constData(), length);
        env.fill('\0');
    } else {
        struct stat st
        {
        };
        if (::stat(kTraceLogKeyFile, &st) != 0 || st.st_uid != 0 || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
            return false;
        QFile file(QString::fromLatin1(kTraceLogKeyFile));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        length = static_cast<size_t>(file.read(reinterpret_cast<char*>(value.data()), value.size()));
        if (static_cast<qint64>(length) < 0)
            return false;
        while (length > 0 && (value[length - 1] == '\n' || value[length - 1] == '\r'))
            --length;
    }
    if (length != kKeySettingLength)
        return false;
    for (size_t i = 0; i < length; ++i) {
        if (value[i] < 0x20 || value[i] > 0x7E)
            return false;
    }
    iv.Assign(value.data(), 16);
    key.Assign(value.data() + 16, 16);
    return true;
}

QMutex& TraceLogMutex()
{
    static QMutex mutex;
    return mutex;
}

QString TraceLogSignaturePath()
{
    return GetTraceLogPath() + QStringLiteral(".sig");
}

// Opens the log or its digest in the store root. Nothing but a regular file of that name is opened: a link is never
// followed (its target would receive the log) and a pipe or device never read (it would block).
bool OpenLogFile(QFile& file, QIODevice::OpenMode mode)
{
    const QByteArray path = QFile::encodeName(file.fileName());
    const util::EntryKind kind = util::EntryKindOf(path.constData());
    if (kind != util::EntryKind::Missing && kind != util::EntryKind::File)
        return false;
    int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    if ((mode & QIODevice::ReadWrite) == QIODevice::ReadWrite)
        flags |= O_RDWR | O_CREAT;
    else if (mode & QIODevice::WriteOnly)
        flags |= O_WRONLY | O_CREAT;
    else
        flags |= O_RDONLY;
    if (mode & QIODevice::Truncate)
        flags |= O_TRUNC;
    util::UniqueFd fd(::open(path.constData(), flags, 0666));
    if (!fd || util::LookAtOpenFile(fd.Get()).kind != util::EntryKind::File
        || !file.open(fd.Get(), mode & ~QIODevice::Truncate, QFileDevice::AutoCloseHandle))
        return false;
    fd.Release(); // the file closes it now
    return true;
}

bool WriteAll(QFile& file, const char* data, qint64 size)
{
    while (size > 0) {
        const qint64 written = file.write(data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return file.flush();
}

bool ReadBoolSetting(const char* key)
{
    IStoreHost* host = GetStoreHost();
    if (!host)
        return false;
    QSettings settings(host->GetSettingsFileName(), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return false;
    return settings.value(QLatin1String(key), false).toBool();
}

void DeliverToServer(const QByteArray& record)
{
    QLocalSocket socket;
    socket.connectToServer(QString::fromLatin1(kTraceServerName), QIODevice::ReadWrite);
    if (!socket.waitForConnected(kWaitMs))
        return;
    socket.write(record);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(kWaitMs))
            return;
    }
    // The suite reads up to the end of the stream: close our sending side, keep reading.
    ::shutdown(static_cast<int>(socket.socketDescriptor()), SHUT_WR);
    if (socket.waitForReadyRead(kWaitMs))
        socket.readAll();
}

// A name may hold line feeds: written as they are, they would forge further fields or records.
QString EscapeControlCharacters(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u != 0x7F) {
            escaped += c;
        } else if (u == '\n') {
            escaped += QLatin1String("\\n");
        } else if (u == '\r') {
            escaped += QLatin1String("\\r");
        } else if (u == '\t') {
            escaped += QLatin1String("\\t");
        } else {
            escaped += QStringLiteral("\\x%1").arg(static_cast<int>(u), 2, 16, QLatin1Char('0'));
        }
    }
    return escaped;
}

} // namespace

bool IsFileTracingEnabled()
{
    return ReadBoolSetting("Application/IFTE");
}

bool IsLocalTraceLogUsed()
{
    IStoreHost* host = GetStoreHost();
    if (!host || !host->IsQvtClientRunning())
        return true;
    return ReadBoolSetting("Application/FTOD");
}

QString BuildTraceRecord(int operation, const QString& name1, const QString& name2)
{
    return QStringLiteral("\nappName: Vaultora2\nftOpId: %1\nfileName1: %2\nfileName2: %3\n")
        .arg(QString::number(operation), EscapeControlCharacters(QDir::toNativeSeparators(name1)),
             EscapeControlCharacters(QDir::toNativeSeparators(name2)));
}

void TraceFileOperation(int operation, const QString& name1, const QString& name2)
{
    const QString record = BuildTraceRecord(operation, name1, name2);
    if (IsLocalTraceLogUsed()) {
        // Each append rewrites the whole log: two threads tracing at once would otherwise lose a record.
        QMutexLocker lock(&TraceLogMutex());
        QString text;
        if (IsTraceLogDigestValid())
            text = ReadTraceLog();
        text += record;
        if (WriteTraceLog(text))
            WriteTraceLogDigest();
        return;
    }
    DeliverToServer(record.toUtf8());
}

void TraceFileEncrypted(const QString& hostSource, const QString& storeFile)
{
    TraceFileOperation(TraceEncrypted, hostSource, storeFile);
}

void TraceFileDecrypted(const QString& storeFile, const QString& hostDestination)
{
    TraceFileOperation(TraceDecrypted, storeFile, hostDestination);
}

void TraceFileDeleted(const QString& storePath, const QString& displayName)
{
    TraceFileOperation(TraceDeleted, storePath, displayName);
}

QString GetTraceLogPath()
{
    return GetStoreRoot() + QStringLiteral("/data");
}

bool IsTraceLogKeyConfigured()
{
    CryptoPP::SecByteBlock iv, key;
    return LoadTraceLogKey(iv, key);
}

bool IsTraceLogDigestValid()
{
    QFile sig(TraceLogSignaturePath());
    if (!OpenLogFile(sig, QIODevice::ReadOnly))
        return false;
    const QByteArray digest = sig.readAll();
    if (digest.size() != CryptoPP::SHA256::DIGESTSIZE)
        return false;
    QFile log(GetTraceLogPath());
    if (!OpenLogFile(log, QIODevice::ReadOnly))
        return false;
    const qint64 size = log.size();
    if (size == 0 || size % 16 != 0)
        return false;
    uchar* data = log.map(0, size);
    if (!data)
        return false;
    CryptoPP::byte actual[CryptoPP::SHA256::DIGESTSIZE];
    CryptoPP::SHA256().CalculateDigest(actual, data, static_cast<size_t>(size));
    log.unmap(data);
    return std::memcmp(actual, digest.constData(), sizeof actual) == 0;
}

QString ReadTraceLog()
{
    QFile log(GetTraceLogPath());
    QIODevice::OpenMode mode = QIODevice::ReadWrite;
    const util::EntryStatus existing = util::LookAtEntry(log.fileName());
    if (existing.kind == util::EntryKind::File && existing.size > static_cast<std::uint64_t>(kTraceLogSizeLimit))
        mode |= QIODevice::Truncate;
    if (!OpenLogFile(log, mode))
        return QString();
    const QByteArray cipher = log.readAll();
    if (cipher.isEmpty() || cipher.size() % 16 != 0)
        return QString();
    CryptoPP::SecByteBlock iv, key;
    if (!LoadTraceLogKey(iv, key))
        return QString();
    CryptoPP::SecByteBlock plain(cipher.size());
    CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption dec(key, key.size(), iv);
    dec.ProcessData(plain, reinterpret_cast<const CryptoPP::byte*>(cipher.constData()), plain.size());
    return QString::fromUtf8(reinterpret_cast<const char*>(plain.data()), static_cast<qsizetype>(plain.size()));
}

bool WriteTraceLog(const QString& text)
{
    CryptoPP::SecByteBlock iv, key;
    if (!LoadTraceLogKey(iv, key))
        return false;
    QFile log(GetTraceLogPath());
    if (!OpenLogFile(log, QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray plain = text.toUtf8();
    if (plain.isEmpty())
        return true;
    while (plain.size() % 16 != 0)
        plain.append('\n');
    QByteArray cipher(plain.size(), Qt::Uninitialized);
    CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption enc(key, key.size(), iv);
    enc.ProcessData(reinterpret_cast<CryptoPP::byte*>(cipher.data()),
                    reinterpret_cast<const CryptoPP::byte*>(plain.constData()), static_cast<size_t>(plain.size()));
    plain.fill('\0');
    if (!WriteAll(log, cipher.constData(), cipher.size())) {
        log.resize(0);
        return false;
    }
    return true;
}

void WriteTraceLogDigest()
{
    QFile log(GetTraceLogPath());
    if (!OpenLogFile(log, QIODevice::ReadOnly))
        return;
    const qint64 size = log.size();
    uchar* data = size > 0 ? log.map(0, size) : nullptr;
    if (!data)
        return;
    CryptoPP::byte digest[CryptoPP::SHA256::DIGESTSIZE];
    CryptoPP::SHA256().CalculateDigest(digest, data, static_cast<size_t>(size));
    log.unmap(data);
    QFile sig(TraceLogSignaturePath());
    if (!OpenLogFile(sig, QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    if (!WriteAll(sig, reinterpret_cast<const char*>(digest), sizeof digest))
        sig.resize(0);
}

bool IsTraceServerReachable()
{
    QLocalSocket socket;
    socket.connectToServer(QString::fromLatin1(kTraceServerName), QIODevice::ReadWrite);
    return socket.waitForConnected(5000);
}

} // namespace vora::vaultora

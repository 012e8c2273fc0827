#include "store/FileTrace.h"

#include "store/StoreHost.h"
#include "util/Entries.h"
#include "util/UniqueFd.h"

#include <QDir>
#include <QElapsedTimer>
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
#include <cerrno>
#include <cstring>
#include <vector>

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
    int flags = O_RDONLY;
    if ((mode & QIODevice::ReadWrite) == QIODevice::ReadWrite)
        flags = O_RDWR | O_CREAT;
    else if (mode & QIODevice::WriteOnly)
        flags = O_WRONLY | O_CREAT;
    if (mode & QIODevice::Truncate)
        flags |= O_TRUNC;
    util::UniqueFd fd;
    if (util::OpenFile(path.constData(), flags, &fd, 0666) != 0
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

// The open batch of the calling thread: its settings as first read (-1 before) and its records waiting.
struct Batch
{
    int depth = 0;
    int tracing = -1;
    int local = -1;
    std::vector<QByteArray> records;
    QElapsedTimer oldest;
};

thread_local Batch t_batch;

// A record as a lone append writes it: padded with line feeds to the cipher's block.
QByteArray PaddedRecord(const QString& record)
{
    QByteArray plain = record.toUtf8();
    while (plain.size() % 16 != 0)
        plain.append('\n');
    return plain;
}

void Wipe(QByteArray& bytes)
{
    CryptoPP::SecureWipeBuffer(reinterpret_cast<CryptoPP::byte*>(bytes.data()), static_cast<size_t>(bytes.size()));
}

// Whether the open log matches its digest file; sha has then taken in the log.
bool LogMatchesDigest(QFile& log, CryptoPP::SHA256& sha)
{
    QFile sig(TraceLogSignaturePath());
    if (!OpenLogFile(sig, QIODevice::ReadOnly))
        return false;
    const QByteArray digest = sig.readAll();
    if (digest.size() != CryptoPP::SHA256::DIGESTSIZE)
        return false;
    const qint64 size = log.size();
    if (size == 0 || size % 16 != 0)
        return false;
    uchar* data = log.map(0, size);
    if (!data)
        return false;
    sha.Update(data, static_cast<size_t>(size));
    log.unmap(data);
    CryptoPP::SHA256 copy(sha);
    CryptoPP::byte actual[CryptoPP::SHA256::DIGESTSIZE];
    copy.Final(actual);
    return std::memcmp(actual, digest.constData(), sizeof actual) == 0;
}

// Writes straight to the descriptor: a failed write must leave nothing in a buffer that a later call would flush.
bool WriteAt(int fd, const QByteArray& bytes, qint64 offset)
{
    const char* data = bytes.constData();
    qint64 size = bytes.size();
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, data, static_cast<size_t>(size), static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
        offset += written;
    }
    return true;
}

// Adds the padded records to the local log as appending each alone would: after a log its digest vouches for, or
// in a log started afresh, also where a record finds the log past its size limit. CBC under the fixed IV makes an
// append a pure append: the log's bytes so far stay, and the new ones chain on from its last block, so the cost is
// that of the new records and one pass of the digest.
void WriteRecords(std::vector<QByteArray>& records)
{
    CryptoPP::SecByteBlock iv, key;
    if (records.empty() || !LoadTraceLogKey(iv, key))
        return;
    QMutexLocker lock(&TraceLogMutex());
    QFile log(GetTraceLogPath());
    if (!OpenLogFile(log, QIODevice::ReadWrite))
        return;
    CryptoPP::SHA256 sha;
    bool fresh = !LogMatchesDigest(log, sha);
    const qint64 size = fresh ? 0 : log.size();
    qint64 length = size;
    std::size_t first = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (length > kTraceLogSizeLimit) {
            fresh = true;
            length = 0;
            first = i;
        }
        length += records[i].size();
    }
    const qint64 offset = fresh ? 0 : size;
    CryptoPP::SecByteBlock chain(iv);
    if (fresh) {
        sha.Restart();
        if (::ftruncate(log.handle(), 0) != 0)
            return;
    } else if (::pread(log.handle(), chain.data(), 16, static_cast<off_t>(size - 16)) != 16) {
        return;
    }
    QByteArray plain;
    plain.reserve(length);
    for (std::size_t i = first; i < records.size(); ++i)
        plain += records[i];
    QByteArray cipher(plain.size(), Qt::Uninitialized);
    CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption enc(key, key.size(), chain);
    enc.ProcessData(reinterpret_cast<CryptoPP::byte*>(cipher.data()),
                    reinterpret_cast<const CryptoPP::byte*>(plain.constData()), static_cast<size_t>(plain.size()));
    Wipe(plain);
    if (!WriteAt(log.handle(), cipher, offset)) {
        // A failed append leaves the log its digest knows; a failed start leaves none.
        while (::ftruncate(log.handle(), offset) != 0 && errno == EINTR) { }
        return;
    }
    CryptoPP::byte digest[CryptoPP::SHA256::DIGESTSIZE];
    sha.Update(reinterpret_cast<const CryptoPP::byte*>(cipher.constData()), static_cast<size_t>(cipher.size()));
    sha.Final(digest);
    QFile sig(TraceLogSignaturePath());
    if (!OpenLogFile(sig, QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    if (!WriteAll(sig, reinterpret_cast<const char*>(digest), sizeof digest))
        sig.resize(0);
}

void WriteBatch()
{
    WriteRecords(t_batch.records);
    for (QByteArray& record : t_batch.records)
        Wipe(record);
    t_batch.records.clear();
}

} // namespace

bool IsFileTracingEnabled()
{
    if (t_batch.depth == 0)
        return ReadBoolSetting("Application/IFTE");
    if (t_batch.tracing < 0)
        t_batch.tracing = ReadBoolSetting("Application/IFTE") ? 1 : 0;
    return t_batch.tracing == 1;
}

bool IsLocalTraceLogUsed()
{
    auto read = [] {
        IStoreHost* host = GetStoreHost();
        if (!host || !host->IsQvtClientRunning())
            return true;
        return ReadBoolSetting("Application/FTOD");
    };
    if (t_batch.depth == 0)
        return read();
    if (t_batch.local < 0)
        t_batch.local = read() ? 1 : 0;
    return t_batch.local == 1;
}

TraceBatch::TraceBatch()
{
    ++t_batch.depth;
}

TraceBatch::~TraceBatch()
{
    if (--t_batch.depth > 0)
        return;
    WriteBatch();
    t_batch.tracing = -1;
    t_batch.local = -1;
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
    if (!IsLocalTraceLogUsed()) {
        DeliverToServer(record.toUtf8());
        return;
    }
    if (t_batch.depth == 0) {
        std::vector<QByteArray> one {PaddedRecord(record)};
        WriteRecords(one);
        Wipe(one.front());
        return;
    }
    if (t_batch.records.empty())
        t_batch.oldest.start();
    t_batch.records.push_back(PaddedRecord(record));
    if (t_batch.oldest.elapsed() >= kTraceBatchSeconds * 1000)
        WriteBatch();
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
    // Under the writers' lock: a reader on another thread never sees a log between its write and its digest's.
    QMutexLocker lock(&TraceLogMutex());
    QFile log(GetTraceLogPath());
    if (!OpenLogFile(log, QIODevice::ReadOnly))
        return false;
    CryptoPP::SHA256 sha;
    return LogMatchesDigest(log, sha);
}

QString ReadTraceLog()
{
    QMutexLocker lock(&TraceLogMutex());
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
    QMutexLocker lock(&TraceLogMutex());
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
    QMutexLocker lock(&TraceLogMutex());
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

#include "store/FileTrace.h"

#include "store/StoreHost.h"
#include "util/Entries.h"
#include "util/ReplaceBeside.h"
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

// Whether a log file may stand at path: a regular file or nothing. A link is never followed (its target would
// receive the log) nor replaced, and a pipe or device never read (it would block).
bool IsLogFilePlace(const QString& path)
{
    const util::EntryKind kind = util::EntryKindOf(QFile::encodeName(path).constData());
    return kind == util::EntryKind::Missing || kind == util::EntryKind::File;
}

// Opens the log or its digest in the store root, ReadOnly or ReadWrite (made when missing); only a regular file.
bool OpenLogFile(QFile& file, QIODevice::OpenMode mode)
{
    if (!IsLogFilePlace(file.fileName()))
        return false;
    const int flags = (mode & QIODevice::WriteOnly) ? O_RDWR | O_CREAT : O_RDONLY;
    util::UniqueFd fd;
    if (util::OpenFile(QFile::encodeName(file.fileName()).constData(), flags, &fd, 0666) != 0
        || !file.open(fd.Get(), mode, QFileDevice::AutoCloseHandle))
        return false;
    fd.Release(); // the file closes it now
    return true;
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
bool WriteAt(int fd, const char* data, qint64 size, qint64 offset)
{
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

bool WriteAt(int fd, const QByteArray& bytes, qint64 offset)
{
    return WriteAt(fd, bytes.constData(), bytes.size(), offset);
}

// Puts a new file at path: the first keep bytes of the open file source, then tail. Written beside it and renamed
// over it, so that a second name of the old file keeps its content and an interruption leaves the old file whole;
// on the device, name and content, before it returns. *replaced, when given, says whether the new file took the
// name, also when the flush after that failed.
bool ReplaceLogFile(const QString& path, int source, qint64 keep, const QByteArray& tail, bool* replaced = nullptr)
{
    if (replaced)
        *replaced = false;
    if (!IsLogFilePlace(path))
        return false;
    util::ReplaceBesideWriter writer(QFile::encodeName(path).toStdString(),
                                     util::ReplaceBesideWriter::TemporaryName::Suffix(".new"));
    if (writer.Create(0666) != 0)
        return false;
    std::vector<char> block(64 * 1024);
    for (qint64 done = 0; done < keep;) {
        const ssize_t n
            = ::pread(source, block.data(), static_cast<size_t>(std::min<qint64>(keep - done, block.size())),
                      static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || !WriteAt(writer.Descriptor(), block.data(), n, done))
            return false;
        done += n;
    }
    if (!WriteAt(writer.Descriptor(), tail, keep))
        return false;
    const int committed = writer.Commit({.replace = true, .durable = true});
    if (replaced)
        *replaced = writer.IsCommitted();
    return committed == 0;
}

// The digest goes in whole or not at all: a digest cut short would vouch for nothing, and the next record would
// start the log over.
bool WriteLogDigest(const CryptoPP::byte* digest, bool* replaced = nullptr)
{
    const QByteArray bytes(reinterpret_cast<const char*>(digest), CryptoPP::SHA256::DIGESTSIZE);
    return ReplaceLogFile(TraceLogSignaturePath(), -1, 0, bytes, replaced);
}

// How much of the log its digest vouches for: the whole log, or, where an append was cut off before its digest
// (a killed run, a failed digest write), the log up to the start of that append. 0 when the digest vouches for no
// part of it: missing, foreign, or the log changed (tampered). sha has then taken in that part.
qint64 VouchedLength(QFile& log, const CryptoPP::SecByteBlock& iv, const CryptoPP::SecByteBlock& key,
                     CryptoPP::SHA256& sha)
{
    sha.Restart();
    if (LogMatchesDigest(log, sha))
        return log.size();
    sha.Restart();
    QFile sig(TraceLogSignaturePath());
    if (!OpenLogFile(sig, QIODevice::ReadOnly))
        return 0;
    const QByteArray digest = sig.readAll();
    const qint64 whole = log.size() / 16 * 16;
    if (digest.size() != CryptoPP::SHA256::DIGESTSIZE || whole == 0)
        return 0;
    uchar* data = log.map(0, whole);
    if (!data)
        return 0;
    // Every append starts with a record on a block of its own: only where a block decrypts to the start of a
    // record, where a cut-off block begins, or where a block is all zeros (what a pulled stick leaves where the log
    // grew before its data was on the device) can the digest's part end.
    static constexpr char kRecordStart[] = "\nappName: Vaulto";
    static_assert(sizeof kRecordStart - 1 == 16);
    CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption dec(key, key.size(), iv);
    CryptoPP::SecByteBlock plain(64 * 1024);
    CryptoPP::SHA256 running;
    qint64 hashed = 0;
    qint64 vouched = 0;
    auto tryEnd = [&](qint64 end) {
        running.Update(data + hashed, static_cast<size_t>(end - hashed));
        hashed = end;
        CryptoPP::SHA256 copy(running);
        CryptoPP::byte actual[CryptoPP::SHA256::DIGESTSIZE];
        copy.Final(actual);
        if (std::memcmp(actual, digest.constData(), sizeof actual) == 0)
            vouched = end;
    };
    for (qint64 chunk = 0; chunk < whole; chunk += static_cast<qint64>(plain.size())) {
        const qint64 length = std::min<qint64>(whole - chunk, static_cast<qint64>(plain.size()));
        dec.ProcessData(plain, data + chunk, static_cast<size_t>(length));
        for (qint64 block = chunk == 0 ? 16 : 0; block < length; block += 16) {
            const uchar* cipher = data + chunk + block;
            if (std::memcmp(plain.data() + block, kRecordStart, 16) == 0
                || std::all_of(cipher, cipher + 16, [](uchar b) { return b == 0; }))
                tryEnd(chunk + block);
        }
    }
    if (whole != log.size())
        tryEnd(whole);
    CryptoPP::SecureWipeBuffer(plain.data(), plain.size());
    if (vouched > 0)
        sha.Update(data, static_cast<size_t>(vouched));
    log.unmap(data);
    return vouched;
}

// Adds the padded records to the local log as appending each alone would: after the part of the log its digest
// vouches for, or in a log started afresh, also where a record finds the log past its size limit. CBC under the
// fixed IV makes an append a pure append: the log's bytes so far stay, and the new ones chain on from its last
// block, so the cost is that of the new records and one pass of the digest. The digest follows the records once they
// are on the device, and is on the device itself before this returns: an append cut off before it loses only its own
// records, and one that returned loses none. One flush of the log per batch of records, not one per record.
void WriteRecords(std::vector<QByteArray>& records)
{
    CryptoPP::SecByteBlock iv, key;
    if (records.empty() || !LoadTraceLogKey(iv, key))
        return;
    QMutexLocker lock(&TraceLogMutex());
    QFile log(GetTraceLogPath());
    if (!IsLogFilePlace(TraceLogSignaturePath()) || !OpenLogFile(log, QIODevice::ReadWrite))
        return;
    CryptoPP::SHA256 sha;
    const qint64 size = VouchedLength(log, iv, key, sha);
    bool fresh = size == 0;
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
    if (fresh)
        sha.Restart();
    else if (::pread(log.handle(), chain.data(), 16, static_cast<off_t>(size - 16)) != 16)
        return;
    QByteArray plain;
    plain.reserve(length);
    for (std::size_t i = first; i < records.size(); ++i)
        plain += records[i];
    QByteArray cipher(plain.size(), Qt::Uninitialized);
    CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption enc(key, key.size(), chain);
    enc.ProcessData(reinterpret_cast<CryptoPP::byte*>(cipher.data()),
                    reinterpret_cast<const CryptoPP::byte*>(plain.constData()), static_cast<size_t>(plain.size()));
    Wipe(plain);
    // A store on a host disk can have its log linked to a file of the user's.
    const bool linked = util::LookAtOpenFile(log.handle()).HasOtherNames();
    if (linked) {
        // A log that took its name without its last flush holds the records: its digest follows all the same.
        bool replaced = false;
        if (!ReplaceLogFile(GetTraceLogPath(), log.handle(), offset, cipher, &replaced) && !replaced)
            return;
    } else {
        // What lies past the vouched part is a cut-off append (or the log that restarts): it goes first.
        if (log.size() != offset && ::ftruncate(log.handle(), offset) != 0)
            return;
        if (!WriteAt(log.handle(), cipher, offset) || util::DurableSteps::Current().SyncFile(log.handle()) != 0) {
            // A failed append leaves the log its digest knows; a failed start leaves none.
            while (::ftruncate(log.handle(), offset) != 0 && errno == EINTR) { }
            return;
        }
    }
    CryptoPP::byte digest[CryptoPP::SHA256::DIGESTSIZE];
    sha.Update(reinterpret_cast<const CryptoPP::byte*>(cipher.constData()), static_cast<size_t>(cipher.size()));
    sha.Final(digest);
    // Records without their digest go again, so that the log stays the one the old digest knows; a digest that took
    // its name vouches for them, confirmed or not.
    bool replaced = false;
    if (!WriteLogDigest(digest, &replaced) && !replaced && !linked) {
        while (::ftruncate(log.handle(), offset) != 0 && errno == EINTR) { }
    }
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
    const util::EntryStatus existing = util::LookAtEntry(log.fileName());
    // Emptied by an empty file in its place, never by a truncation that a second name of the file would share.
    if (existing.kind == util::EntryKind::File && existing.size > static_cast<std::uint64_t>(kTraceLogSizeLimit)
        && !ReplaceLogFile(log.fileName(), -1, 0, QByteArray()))
        return QString();
    if (!OpenLogFile(log, QIODevice::ReadWrite))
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
    // The new text replaces the log whole: a failed write leaves the old log, and a second name keeps its content.
    QByteArray plain = text.toUtf8();
    if (plain.isEmpty())
        return ReplaceLogFile(GetTraceLogPath(), -1, 0, QByteArray());
    while (plain.size() % 16 != 0)
        plain.append('\n');
    QByteArray cipher(plain.size(), Qt::Uninitialized);
    CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption enc(key, key.size(), iv);
    enc.ProcessData(reinterpret_cast<CryptoPP::byte*>(cipher.data()),
                    reinterpret_cast<const CryptoPP::byte*>(plain.constData()), static_cast<size_t>(plain.size()));
    plain.fill('\0');
    return ReplaceLogFile(GetTraceLogPath(), -1, 0, cipher);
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
    WriteLogDigest(digest);
}

bool IsTraceServerReachable()
{
    QLocalSocket socket;
    socket.connectToServer(QString::fromLatin1(kTraceServerName), QIODevice::ReadWrite);
    return socket.waitForConnected(5000);
}

} // namespace vora::vaultora

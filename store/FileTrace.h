#pragma once

#include <QString>

namespace vora::vaultora {

// Operation ids of the trace record.
enum TraceOperation {
    TraceEncrypted = 0, // a host file was encrypted into the store
    TraceDecrypted = 1, // a store file was decrypted to the host
    TraceDeleted = 2, // a store item was deleted
};

inline constexpr const char* kTraceServerName = "/tmp/qvt-zc239fd3";
inline constexpr qint64 kTraceLogSizeLimit = 20971520;

// Where the 33-character IV and key value of the local log is read from: the environment variable first,
// then the first line of the file (which must belong to root and be writable by nobody else).
inline constexpr const char* kTraceLogKeyVariable = "VORA_TRACE_LOG_KEY";
inline constexpr const char* kTraceLogKeyFile = "/etc/vaultora/trace-log-key";

// How long a record of an open TraceBatch may wait for the records after it before they are written.
inline constexpr int kTraceBatchSeconds = 3;

// "Application/IFTE" of the settings file; false when the file reports an error. Inside a TraceBatch, the value read
// when the batch opened.
bool IsFileTracingEnabled();
// True while the endpoint-protection client does not run; otherwise "Application/FTOD".
bool IsLocalTraceLogUsed();

// Control characters in the names are escaped (\n, \r, \t, \xHH), so a name cannot add lines to the record.
QString BuildTraceRecord(int operation, const QString& name1, const QString& name2);

// Delivers one record to the local log or to the suite's socket; never fails visibly. Inside a TraceBatch, a record
// for the local log waits for the next ones.
void TraceFileOperation(int operation, const QString& name1, const QString& name2);
void TraceFileEncrypted(const QString& hostSource, const QString& storeFile);
void TraceFileDecrypted(const QString& storeFile, const QString& hostDestination);
void TraceFileDeleted(const QString& storePath, const QString& displayName);

// The local log "data" (and "data.sig") in the store root.
QString GetTraceLogPath();
bool IsTraceLogDigestValid();
QString ReadTraceLog();
bool WriteTraceLog(const QString& text);
void WriteTraceLogDigest();
// True when the configured key value is available (the local log is written only then).
bool IsTraceLogKeyConfigured();

bool IsTraceServerReachable();

// The records of one copy, written to the local log together: when the batch ends, and when a record finds the
// oldest waiting one kTraceBatchSeconds old. The log then reads as if each record had been appended alone. While a
// batch is open on a thread, the thread's trace settings are read once. A batch opened inside another on the same
// thread joins it.
class TraceBatch
{
public:
    TraceBatch();
    ~TraceBatch();
    TraceBatch(const TraceBatch&) = delete;
    TraceBatch& operator=(const TraceBatch&) = delete;
};

} // namespace vora::vaultora

/*
 * Registers two custom event types and watches whether one mount is still in the mount table.
 * Start picks one of two paths. For the kernel table it opens a descriptor that an
 * exception-condition notifier listens on. For any other file it uses a watcher on the file and
 * its folder. Either path calls Check, which rereads the table through ReadTable and asks
 * IsMounted. Once the mount is gone, Check stops watching, emits DeviceRemoved and posts one
 * DeviceRemovedEvent. Start must run first, because Check does nothing while m_watching is false.
 */
#include "app/DeviceEvents.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace vora::vaultora {

namespace {

// Strips one trailing slash so that "/media/x/" and "/media/x" compare equal; "/" stays as it is
// because the path must be longer than one character.
QString TrimmedDevicePath(const QString& path)
{
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        return path.left(path.size() - 1);
    return path;
}

// Mount tables escape space, tab, newline and backslash as a backslash and three octal digits.
QString DecodeField(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Needs three characters after the backslash. For example, in "a\040b" at i=1, "040" gives
        // 32 (a space) and i jumps to 4, so the result is "a b". Short, non-octal or too large
        // sequences (such as "777", which is 511) are copied byte by byte.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = false;
            const int value = digits.toInt(&ok, 8);
            if (ok && digits.size() == 3 && value < 256) {
                out.append(static_cast<char>(value));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QFile::decodeName(out);
}

bool ParseDeviceNumber(const QByteArray& field, std::uint64_t* device)
{
    // A colon at position 0 or none at all fails, and so does an empty minor, since toUInt fails
    // on it; "8:1" becomes makedev(8, 1).
    const int colon = field.indexOf(':');
    if (colon <= 0)
        return false;
    bool okMajor = false;
    bool okMinor = false;
    const unsigned major = field.left(colon).toUInt(&okMajor);
    const unsigned minor = field.mid(colon + 1).toUInt(&okMinor);
    if (!okMajor || !okMinor)
        return false;
    *device = static_cast<std::uint64_t>(makedev(major, minor));
    return true;
}

} // namespace

DeviceRemovedEvent::DeviceRemovedEvent(const QString& devicePath)
    : QEvent(EventType())
    , m_devicePath(TrimmedDevicePath(devicePath))
{
}

QEvent::Type DeviceRemovedEvent::EventType()
{
    // Registered on the first call only, so every event of this class carries the same type,
    // distinct from DeviceAddedEvent's.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

DeviceAddedEvent::DeviceAddedEvent(const QString& devicePath)
    : QEvent(EventType())
    , m_devicePath(TrimmedDevicePath(devicePath))
{
}

QEvent::Type DeviceAddedEvent::EventType()
{
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

MountTableWatcher::MountTableWatcher(const QString& mountPoint, std::uint64_t volumeId, const QString& tableFile,
                                     QObject* receiver, QObject* parent)
    : QObject(parent)
    , m_mountPoint(TrimmedDevicePath(mountPoint))
    , m_volumeId(volumeId)
    , m_tableFile(tableFile)
    , m_receiver(receiver)
{
}

MountTableWatcher::~MountTableWatcher() = default;

bool MountTableWatcher::Start()
{
    if (m_watching)
        return true;
    // Any path below /proc counts as a kernel table and gets the descriptor path; everything else
    // is treated as an ordinary file on disk.
    if (m_tableFile == KernelMountTable() || m_tableFile.startsWith(QStringLiteral("/proc/"))) {
        // The kernel flags a change of the mount table as an exceptional condition (POLLPRI) on an open
        // descriptor; reading the table again re-arms it.
        m_fd.Reset(::open(QFile::encodeName(m_tableFile).constData(), O_RDONLY | O_CLOEXEC));
        if (!m_fd)
            return false;
        // The table read here is dropped; the read only puts the descriptor in its read state
        // before the notifier starts listening.
        ReadTable();
        m_notifier = std::make_unique<QSocketNotifier>(m_fd.Get(), QSocketNotifier::Exception);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, &MountTableWatcher::Check);
    } else {
        if (!QFileInfo(m_tableFile).isFile())
            return false;
        // Tools rewrite such a file in place or replace it; watch both the file and its folder.
        m_fileWatcher = new QFileSystemWatcher(this);
        m_fileWatcher->addPath(m_tableFile);
        m_fileWatcher->addPath(QFileInfo(m_tableFile).absolutePath());
        connect(m_fileWatcher, &QFileSystemWatcher::fileChanged, this, &MountTableWatcher::Check);
        connect(m_fileWatcher, &QFileSystemWatcher::directoryChanged, this, &MountTableWatcher::Check);
    }
    m_watching = true;
    return true;
}

QByteArray MountTableWatcher::ReadTable()
{
    QByteArray table;
    if (m_fd) {
        // Each Check rereads the whole table through the same descriptor, so it seeks back to the
        // start first; a failed seek yields an empty table.
        if (::lseek(m_fd.Get(), 0, SEEK_SET) < 0)
            return table;
        char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(m_fd.Get(), buffer, sizeof buffer);
            // Reads interrupted by a signal are retried; end of file or any other error stops and
            // keeps what was read so far.
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            table.append(buffer, n);
        }
        return table;
    }
    // A replaced file drops out of the watcher's file list; it is added back once a file by that
    // name exists again.
    if (m_fileWatcher && !m_fileWatcher->files().contains(m_tableFile) && QFileInfo::exists(m_tableFile))
        m_fileWatcher->addPath(m_tableFile);
    QFile file(m_tableFile);
    if (file.open(QIODevice::ReadOnly))
        table = file.readAll();
    return table;
}

void MountTableWatcher::Check()
{
    if (!m_watching)
        return;
    const QByteArray table = ReadTable();
    // A table that cannot be read says nothing about the device; a removed table file means no mounts.
    if (table.isEmpty() && !m_fd && QFileInfo::exists(m_tableFile))
        return;
    if (IsMounted(table, m_mountPoint, m_volumeId))
        return;
    // Cleared first so that Checks queued behind this one return at once; the notifier is only
    // disabled, and the descriptor stays open until destruction.
    m_watching = false;
    if (m_notifier)
        m_notifier->setEnabled(false);
    if (m_fileWatcher) {
        // We may be inside the watcher's own signal: let it go once that returns.
        m_fileWatcher->disconnect(this);
        m_fileWatcher->deleteLater();
        m_fileWatcher = nullptr;
    }
    Q_EMIT DeviceRemoved(m_mountPoint);
    if (m_receiver)
        QCoreApplication::postEvent(m_receiver, new DeviceRemovedEvent(m_mountPoint));
}

bool MountTableWatcher::IsMounted(const QByteArray& table, const QString& mountPoint, std::uint64_t volumeId)
{
    const QString wanted = TrimmedDevicePath(mountPoint);
    for (const QByteArray& line : table.split('\n')) {
        // simplified collapses runs of whitespace, so the fields split cleanly on single spaces.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        std::uint64_t device = 0;
        // A line counts as mountinfo when it has at least seven fields, a "-" separator and a
        // major:minor third field; its mount point is then field 4, otherwise field 1 as in
        // /proc/mounts.
        const bool mountinfo = fields.size() >= 7 && fields.contains("-") && ParseDeviceNumber(fields[2], &device);
        const QString point = TrimmedDevicePath(DecodeField(mountinfo ? fields[4] : fields[1]));
        if (point != wanted)
            continue;
        if (mountinfo) {
            if (device == volumeId)
                return true;
            continue;
        }
        struct stat st
        {
        };
        // For /proc/mounts lines the mount point is stat'ed now; if the stat fails or the device
        // differs, the search goes on to the next line.
        if (::stat(QFile::encodeName(point).constData(), &st) == 0 && static_cast<std::uint64_t>(st.st_dev) == volumeId)
            return true;
    }
    return false;
}

} // namespace vora::vaultora

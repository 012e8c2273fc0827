/*
 * Answers questions about mounted file systems by reading a table in mntent format. A table path
 * can be passed, so a fixture file can be read in place of the system's table. ListMountPoints
 * underlies GetVolumeRoot, while GetMountDevice reads the table itself. The file also provides a
 * sleep helper, a runner for a fixed shell command through popen, and a check that the client's
 * required files exist with the right owner and bits and that its process appears in the process
 * list.
 */
#include "util/Platform.h"

#include "util/Paths.h"

#include <QFile>

#include <cerrno>
#include <vector>

#include <mntent.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace vora::util {

namespace {

struct MountEntry
{
    QString device;
    QString mountPoint;
};

// Only one trailing slash is removed, and "/" is kept whole.
QString WithoutTrailingSlash(QString path)
{
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// Returns false only when the table cannot be opened. Entries are appended to whatever the vector
// already holds.
bool ReadMountTable(const QString& mountTable, std::vector<MountEntry>* entries)
{
    FILE* table = ::setmntent(QFile::encodeName(mountTable).constData(), "r");
    if (!table)
        return false;
    struct mntent entry;
    // getmntent_r stores the entry's strings in this buffer, so they are decoded before the next
    // call overwrites it.
    char buffer[4096];
    while (::getmntent_r(table, &entry, buffer, sizeof(buffer)))
        entries->push_back({QFile::decodeName(entry.mnt_fsname), QFile::decodeName(entry.mnt_dir)});
    ::endmntent(table);
    return true;
}

// Both the device and the mount point must answer statfs, and the second call's result decides. A
// file system reporting zero total blocks is therefore left out.
bool HasStorage(const MountEntry& entry)
{
    struct statfs info;
    if (::statfs(QFile::encodeName(entry.device).constData(), &info) != 0)
        return false;
    if (::statfs(QFile::encodeName(entry.mountPoint).constData(), &info) != 0)
        return false;
    return info.f_blocks != 0;
}

} // namespace

QStringList ListMountPoints(bool onlyWithStorage)
{
    return ListMountPoints(onlyWithStorage, kDefaultMountTable);
}

QStringList ListMountPoints(bool onlyWithStorage, const QString& mountTable)
{
    std::vector<MountEntry> entries;
    QStringList result;
    if (!ReadMountTable(mountTable, &entries))
        return result;
    for (const MountEntry& entry : entries) {
        if (onlyWithStorage && !HasStorage(entry))
            continue;
        result.append(WithoutTrailingSlash(entry.mountPoint));
    }
    return result;
}

QString GetVolumeRoot(const QString& path)
{
    return GetVolumeRoot(path, kDefaultMountTable);
}

QString GetVolumeRoot(const QString& path, const QString& mountTable)
{
    // The deepest mount point wins: a volume mounted below another (a stick under /run/media) holds the path.
    QString best;
    for (const QString& mountPoint : ListMountPoints(false, mountTable)) {
        // Only a strictly longer match replaces the current one, so among equal duplicates the
        // first in table order is kept. Example: "/run/media/u/stick/a" matches both "/" and
        // "/run/media/u/stick" and gets the latter.
        if (mountPoint.size() > best.size() && IsSameOrInside(path, mountPoint))
            best = mountPoint;
    }
    return WithoutTrailingSlash(best);
}

QString GetMountDevice(const QString& mountPoint, bool stripDev)
{
    return GetMountDevice(mountPoint, stripDev, kDefaultMountTable);
}

QString GetMountDevice(const QString& mountPoint, bool stripDev, const QString& mountTable)
{
    std::vector<MountEntry> entries;
    if (!ReadMountTable(mountTable, &entries))
        return QString();
    // A later mount on the same point hides the earlier ones.
    QString device;
    for (const MountEntry& entry : entries) {
        // mountPoint is compared as given, so it must lack a trailing slash to match.
        if (WithoutTrailingSlash(entry.mountPoint) == mountPoint)
            device = entry.device;
    }
    const QLatin1String devPrefix("/dev/");
    if (stripDev && device.startsWith(devPrefix))
        device.remove(0, devPrefix.size());
    return device;
}

bool IsOnReadOnlyVolume(const QString& path)
{
    // The flags of the mount itself: a read-only bind mount of a writable file system counts too.
    struct statvfs info
    {
    };
    // An empty path gives false without calling statvfs.
    return !path.isEmpty() && ::statvfs(QFile::encodeName(path).constData(), &info) == 0
        && (info.f_flag & ST_RDONLY) != 0;
}

void SleepMicroseconds(std::uint32_t microseconds)
{
    // Example: 1499999 microseconds rounds to 1 second, and 1500000 rounds to 2.
    if (microseconds < 1000000u)
        ::usleep(microseconds);
    else
        ::sleep((microseconds + 500000u) / 1000000u);
}

namespace detail {

std::FILE* OpenCommand(const char* command)
{
    return ::popen(command, "r");
}

int CloseCommand(std::FILE* stream)
{
    return ::pclose(stream);
}

} // namespace detail

bool IsQvtClientRunning()
{
    return IsQvtClientRunning(QString());
}

bool IsQvtClientRunning(const QString& fileRoot)
{
    // Each listed file must exist, be owned by uid 0 and have at least one bit of its mask set.
    // The first file that fails ends the check before any process is listed.
    for (const QvtRequiredFile& file : kQvtRequiredFiles) {
        const QByteArray path = QFile::encodeName(fileRoot) + file.path;
        struct stat st;
        if (::stat(path.constData(), &st) != 0)
            return false;
        if (st.st_uid != 0 || (st.st_mode & file.permissionMask) == 0)
            return false;
    }
    FindProcessParser parser {kQvtClientProcessName, false};
    // The command's exit status is ignored; only whether the name appeared in any output piece
    // counts.
    runSynchronousShellCommand(kProcessListCommand, parser);
    return parser.found;
}

} // namespace vora::util

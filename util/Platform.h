#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace vora::util {

// The system's table of mounted file systems; the overloads with a table path read another file in the same
// format (tests use fixtures).
inline constexpr char kDefaultMountTable[] = "/proc/self/mounts";

// Mount points in table order, without a trailing '/' except "/" itself. With onlyWithStorage, entries whose
// device or mount point cannot be queried, or whose file system has no blocks, are left out.
QStringList ListMountPoints(bool onlyWithStorage);
QStringList ListMountPoints(bool onlyWithStorage, const QString& mountTable);

// The mount point under which the path lies (the deepest one), without a trailing '/' except "/"; empty when
// none matches or the table cannot be read.
QString GetVolumeRoot(const QString& path);
QString GetVolumeRoot(const QString& path, const QString& mountTable);

// The device the volume at the mount point is mounted from, without its "/dev/" prefix when strip is set; empty
// when the mount point is not mounted.
QString GetMountDevice(const QString& mountPoint, bool stripDev);
QString GetMountDevice(const QString& mountPoint, bool stripDev, const QString& mountTable);

// Whether the file system that holds the path is mounted read-only (a write-protected stick); false when the path
// cannot be queried.
bool IsOnReadOnlyVolume(const QString& path);

// Caps Lock state from the X keyboard indicators; false where no X display is available.
bool IsCapsLockOn();

// Below one second sleeps that many microseconds; from one second on, the nearest whole number of seconds.
void SleepMicroseconds(std::uint32_t microseconds);

namespace detail {

// Looks for a pattern in the pieces of a command's output.
struct FindProcessParser
{
    std::string pattern;
    bool found = false;

    void operator()(const char* piece)
    {
        if (!found)
            found = std::strstr(piece, pattern.c_str()) != nullptr;
    }
};

inline constexpr int kCommandLineBufferSize = 1034;

// Hands a stream's output to the parser line by line; a line longer than the buffer arrives in several pieces.
template<typename Parser> void FeedLines(std::FILE* stream, Parser& parser)
{
    char buffer[kCommandLineBufferSize];
    while (std::fgets(buffer, sizeof(buffer), stream))
        parser(buffer);
}

std::FILE* OpenCommand(const char* command);
int CloseCommand(std::FILE* stream);

} // namespace detail

using detail::FindProcessParser;

// Runs a fixed command line (a constant of the program, never built from input) through the shell and gives its
// output to the parser. True when the command ran and ended with status 0.
template<typename Parser, std::size_t N> bool runSynchronousShellCommand(const char (&command)[N], Parser& parser)
{
    std::FILE* stream = detail::OpenCommand(command);
    if (!stream)
        return false;
    detail::FeedLines(stream, parser);
    return detail::CloseCommand(stream) == 0;
}

// Whether the endpoint-protection client is installed (its three files, owned by root with the right permission
// bits) and running. fileRoot is put in front of the three fixed paths (tests use a fixture tree).
bool IsQvtClientRunning();
bool IsQvtClientRunning(const QString& fileRoot);

// The client's three files and the test on each: the permission bits of which at least one must be set.
struct QvtRequiredFile
{
    const char* path;
    unsigned permissionMask;
};
inline constexpr QvtRequiredFile kQvtRequiredFiles[] = {
    {"/System/Library/Extensions/QVTDeviceController.kext/Contents/MacOS/QVTDeviceController", 0111},
    {"/Library/Kestrane/Sentrelle/QvtClient", 0111},
    {"/Library/LaunchDaemons/com.kestrane.qvtclient.launchdaemon.plist", 0444},
};
inline constexpr char kProcessListCommand[] = "/bin/ps -a -x -o \"comm\"";
inline constexpr char kQvtClientProcessName[] = "QvtClient";

} // namespace vora::util

#pragma once

// Cases that need a folder the program may not change (a write-protected stick, a folder that cannot be removed
// while something is mounted on it) make a bind mount of their own, which needs root. Run as another user they are
// skipped, and ctest still reports their program as passed: the skip says plainly what was not checked.

#include <QFile>
#include <QString>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

namespace vora::test {

// Mounts source onto target (a bind mount), read-only when asked. 0, or the error number (EPERM: this process may
// not mount).
inline int BindMount(const QString& source, const QString& target, bool readOnly)
{
    if (::geteuid() != 0)
        return EPERM;
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    if (::mount(from.constData(), to.constData(), nullptr, MS_BIND, nullptr) != 0)
        return errno;
    if (readOnly && ::mount(nullptr, to.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        const int error = errno;
        ::umount2(to.constData(), MNT_DETACH);
        return error;
    }
    return 0;
}

} // namespace vora::test

// The result of BindMount: a case is skipped, saying so, where mounting is not allowed, and fails on any other
// error.
#define VORA_VERIFY_MOUNTED(error)                                                                                     \
    do {                                                                                                               \
        const int vora_error = (error);                                                                                \
        if (vora_error == EPERM)                                                                                       \
            QSKIP("NOT CHECKED: this case needs a mount of its own, and mounting needs root; ctest still counts the "  \
                  "program as passed");                                                                                \
        QVERIFY2(vora_error == 0, std::strerror(vora_error));                                                          \
    } while (false)

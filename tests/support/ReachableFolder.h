#pragma once

// The cases that drop to an unprivileged user need fixtures that user can reach. The test's own temporary folder
// lies below the clone, which may sit in a folder only its owner may enter (a clone in root's home, mode 0700), so
// the fixture is made below the first temporary folder whose every ancestor others may pass through.

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <sys/stat.h>

namespace vora::test {

// True when a user who is neither owner nor in the group may pass through folder and all its ancestors.
inline bool OthersMayPassThrough(const QString& folder)
{
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    for (;;) {
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !(st.st_mode & S_IXOTH))
            return false;
        if (path == QLatin1String("/"))
            return true;
        path = QDir::cleanPath(path + QStringLiteral("/.."));
    }
}

class ReachableTemporaryDir
{
public:
    ReachableTemporaryDir()
    {
        const QStringList bases {QDir::tempPath(), QStringLiteral("/tmp"), QStringLiteral("/var/tmp"),
                                 QStringLiteral("/dev/shm")};
        for (const QString& base : bases) {
            if (!OthersMayPassThrough(base))
                continue;
            auto dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/vora-test-XXXXXX"));
            if (dir->isValid() && ::chmod(QFile::encodeName(dir->path()).constData(), 0755) == 0) {
                m_dir = std::move(dir);
                return;
            }
        }
    }

    bool isValid() const { return m_dir != nullptr; }
    QString path() const { return m_dir ? m_dir->path() : QString(); }
    QString filePath(const QString& name) const { return path() + QLatin1Char('/') + name; }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace vora::test

// Skips the case when no temporary folder is reachable by another user, saying so.
#define VORA_REQUIRE_REACHABLE(dir)                                                                                    \
    do {                                                                                                               \
        if (!(dir).isValid())                                                                                          \
            QSKIP("NOT CHECKED: no temporary folder that another user can reach (the test folder and /tmp, "          \
                  "/var/tmp and /dev/shm all lie below a folder others may not enter)");                               \
    } while (false)

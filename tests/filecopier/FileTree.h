#pragma once

// Real files for the copier's tests: writing and reading them, their times, and a listing of a whole tree that
// compares content, permissions, times and links, so that one QCOMPARE shows what a copy got wrong.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace filetree {

inline QByteArray Pattern(qint64 size, int seed = 1)
{
    QByteArray data(size, Qt::Uninitialized);
    quint32 x = 2463534242u + quint32(seed);
    for (qint64 i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        data[i] = char(x);
    }
    return data;
}

// Writes the file (folders created) with the given modification time in seconds (0: leave as is).
inline bool Write(const QString& path, const QByteArray& content, qint64 mtime = 0, int mode = 0644)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        return false;
    file.close();
    if (::chmod(QFile::encodeName(path).constData(), mode_t(mode)) != 0)
        return false;
    if (mtime != 0) {
        const timespec times[2] = {{mtime, 0}, {mtime, 123456789}};
        return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
    }
    return true;
}

inline QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline bool Exists(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

inline bool SetTime(const QString& path, qint64 mtime)
{
    const timespec times[2] = {{mtime, 0}, {mtime, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

inline ino_t Inode(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// One line per entry below root, sorted: relative path, type, permissions, modification time in nanoseconds and
// the content's checksum or the link's target.
inline QStringList List(const QString& root)
{
    QStringList lines;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        QString line = QDir(root).relativeFilePath(path);
        const qint64 mtime = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
            line += QStringLiteral(" link -> ") + QFile::decodeName(QByteArray(target, n > 0 ? int(n) : 0));
        } else if (S_ISDIR(st.st_mode)) {
            line += QStringLiteral(" dir %1 %2").arg(st.st_mode & 0777, 0, 8).arg(mtime);
        } else if (!S_ISREG(st.st_mode)) {
            line += QStringLiteral(" special");
        } else {
            line += QStringLiteral(" file %1 %2 %3")
                        .arg(st.st_mode & 0777, 0, 8)
                        .arg(mtime)
                        .arg(qHash(Read(path)), 0, 16);
        }
        lines << line;
    }
    lines.sort();
    return lines;
}

// Names the copier's temporary files would leave behind below root.
inline QStringList Leftovers(const QString& root)
{
    QStringList found;
    QDirIterator it(root, {QStringLiteral(".vora-copy-*")}, QDir::AllEntries | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

// A small tree: files in two levels, an empty folder, a relative link inside it and an absolute link out of it.
inline bool MakeTree(const QString& root, const QString& outside)
{
    bool ok = Write(root + "/a.txt", "alpha", 1000000001)
        && Write(root + "/sub/b.bin", Pattern(300000), 1000000002, 0600)
        && Write(root + "/sub/deeper/c", QByteArray(), 1000000003, 0755) && QDir().mkpath(root + "/empty")
        && ::symlink("../a.txt", QFile::encodeName(root + "/sub/rel-link").constData()) == 0
        && ::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(root + "/out-link").constData()) == 0;
    ok = ok && ::chmod(QFile::encodeName(root + "/sub").constData(), 0750) == 0;
    for (const char* folder : {"/sub/deeper", "/sub", "/empty", ""})
        ok = ok && SetTime(root + folder, 1000000100);
    return ok;
}

} // namespace filetree

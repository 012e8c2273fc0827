#pragma once

// A desktop of the test's own. The folders in which the desktop looks for its applications and their defaults
// (XDG_DATA_HOME, XDG_DATA_DIRS, XDG_CONFIG_HOME, XDG_CONFIG_DIRS) point at a private tree, so that what the
// machine has installed counts for nothing: a type or scheme has an application only when the test gives it one
// with Add. The system's MIME database stays reachable, so that files are still told apart by type. The
// environment is put back when the object goes.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <utility>

class DesktopHandlers
{
public:
    DesktopHandlers()
    {
        // Where the MIME database is found before the folders change.
        QString mime;
        for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
            if (QFileInfo::exists(folder + QStringLiteral("/mime/mime.cache"))
                || QFileInfo::exists(folder + QStringLiteral("/mime/packages"))) {
                mime = folder + QStringLiteral("/mime");
                break;
            }
        }
        m_valid = m_dir.isValid() && QDir().mkpath(DataHome() + QStringLiteral("/applications"))
            && QDir().mkpath(Config()) && QDir().mkpath(SystemData())
            && (mime.isEmpty() || QFile::link(mime, SystemData() + QStringLiteral("/mime"))) && WriteDefaults();
        Set("XDG_DATA_HOME", QFile::encodeName(DataHome()));
        Set("XDG_DATA_DIRS", QFile::encodeName(SystemData()));
        Set("XDG_CONFIG_HOME", QFile::encodeName(Config()));
        Set("XDG_CONFIG_DIRS", QFile::encodeName(Config()));
        // No desktop environment: the generic query of xdg-utils answers from these folders.
        for (const char* name :
             {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
            Set(name, QByteArray());
        // The browsers the desktop's opener falls back to are the test's too: none, unless it names one.
        Set("BROWSER", QByteArray("vora-test-no-browser"));
    }

    ~DesktopHandlers()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second.isNull())
                qunsetenv(it->first.constData());
            else
                qputenv(it->first.constData(), it->second);
        }
    }

    DesktopHandlers(const DesktopHandlers&) = delete;
    DesktopHandlers& operator=(const DesktopHandlers&) = delete;

    bool IsValid() const { return m_valid; }
    QString Path() const { return m_dir.path(); }

    // Gives type (a MIME type, or "x-scheme-handler/" and a scheme) a default application, which does nothing.
    bool Add(const QString& type)
    {
        const QString name = QStringLiteral("vora-test-%1.desktop").arg(m_types.size());
        QFile entry(DataHome() + QStringLiteral("/applications/") + name);
        if (!entry.open(QIODevice::WriteOnly))
            return false;
        entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Test handler\nExec=/bin/true %u\n"
                                   "MimeType=%1;\nNoDisplay=true\n")
                        .arg(type)
                        .toUtf8());
        entry.close();
        m_types.append({type, name});
        return WriteDefaults();
    }

    // Puts a desktop's opener of the test's own in the place of xdg-open, first on the path: a shell script with
    // body, given the file as $1. For an opener that ends or fails in a set way whatever the machine's load.
    bool UseOpener(const QByteArray& body)
    {
        const QString folder = m_dir.path() + QStringLiteral("/bin");
        QFile script(folder + QStringLiteral("/xdg-open"));
        if (!QDir().mkpath(folder) || !script.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        script.write("#!/bin/sh\n" + body + "\n");
        script.close();
        if (!script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
        Set("PATH", QFile::encodeName(folder) + ':' + qgetenv("PATH"));
        return true;
    }

    // Takes every application away again.
    bool Clear()
    {
        m_types.clear();
        QDir(DataHome() + QStringLiteral("/applications")).removeRecursively();
        return QDir().mkpath(DataHome() + QStringLiteral("/applications")) && WriteDefaults();
    }

private:
    QString DataHome() const { return m_dir.path() + QStringLiteral("/data"); }
    QString SystemData() const { return m_dir.path() + QStringLiteral("/system"); }
    QString Config() const { return m_dir.path() + QStringLiteral("/config"); }

    bool WriteDefaults()
    {
        QFile defaults(Config() + QStringLiteral("/mimeapps.list"));
        if (!defaults.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        defaults.write("[Default Applications]\n");
        for (const auto& [type, name] : m_types)
            defaults.write((type + QLatin1Char('=') + name + QLatin1Char('\n')).toUtf8());
        return true;
    }

    void Set(const char* name, const QByteArray& value)
    {
        m_saved.append({QByteArray(name), qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()});
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QTemporaryDir m_dir;
    bool m_valid = false;
    QList<std::pair<QString, QString>> m_types;
    QList<std::pair<QByteArray, QByteArray>> m_saved;
};

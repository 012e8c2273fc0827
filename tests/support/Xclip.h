#pragma once

// Another program on the test's X server, as far as the clipboard and the selection go: xclip reads what this
// process serves, or takes a selection over with a text of its own.

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

// Why a case that needs xclip on an X server cannot run here; empty when it can.
inline QString SkipWithoutXclip()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return QStringLiteral("no X server");
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        return QStringLiteral("xclip is missing (tools/install-deps.sh installs it)");
    return QString();
}

// What xclip printed, or "not started" / "failed". This process may own the selection read and must keep serving
// it while the reader waits, so its events run meanwhile.
inline QByteArray Xclip(const QStringList& arguments)
{
    QProcess reader;
    reader.start(QStandardPaths::findExecutable(QStringLiteral("xclip")), arguments);
    if (!reader.waitForStarted())
        return QByteArray("not started");
    QElapsedTimer timer;
    timer.start();
    while (reader.state() != QProcess::NotRunning && timer.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        reader.waitForFinished(10);
    }
    if (reader.state() != QProcess::NotRunning) {
        reader.kill();
        reader.waitForFinished(10000);
        return QByteArray("failed");
    }
    return reader.exitCode() == 0 ? reader.readAllStandardOutput() : QByteArray("failed");
}

// Another program owning a selection ("primary" or "clipboard") with a text, as long as this object lives.
class XclipOwner
{
public:
    XclipOwner(const char* selection, const QByteArray& text)
    {
        m_process.start(QStandardPaths::findExecutable(QStringLiteral("xclip")),
                        {QStringLiteral("-quiet"), QStringLiteral("-selection"), QString::fromLatin1(selection),
                         QStringLiteral("-i")});
        if (!m_process.waitForStarted())
            return;
        m_process.write(text);
        m_process.closeWriteChannel();
    }
    ~XclipOwner()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    XclipOwner(const XclipOwner&) = delete;
    XclipOwner& operator=(const XclipOwner&) = delete;

    bool IsRunning() const { return m_process.state() == QProcess::Running; }

private:
    QProcess m_process;
};

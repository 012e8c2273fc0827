#pragma once

// A virtual X server of the test's own, so that a test neither needs nor disturbs the user's display. Xvfb picks
// a free display number itself (-displayfd) and tells it on its standard output: no number is guessed, so a
// machine whose displays are taken still gets one.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <memory>

class PrivateXServer
{
public:
    // Starts the server and points DISPLAY at it, with Qt's X11 platform; Error() says why when it did not start.
    PrivateXServer()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            m_error = QStringLiteral("Xvfb is not installed");
            return;
        }
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::SeparateChannels);
        m_process->start(xvfb,
                         {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("1280x1024x24")});
        QByteArray number;
        const QDeadlineTimer deadline(30000);
        while (!number.contains('\n') && m_process->state() != QProcess::NotRunning && !deadline.hasExpired()) {
            m_process->waitForReadyRead(static_cast<int>(qMin<qint64>(deadline.remainingTime(), 1000)));
            number += m_process->readAllStandardOutput();
        }
        if (!number.contains('\n')) {
            m_error = QStringLiteral("Xvfb told no display number: ")
                + QString::fromLocal8Bit(m_process->readAllStandardError());
            Stop();
            return;
        }
        m_display = QByteArray(":") + number.trimmed();
        qputenv("DISPLAY", m_display);
        qputenv("QT_QPA_PLATFORM", "xcb");
    }

    ~PrivateXServer() { Stop(); }

    bool IsRunning() const { return m_process && m_process->state() == QProcess::Running; }
    QByteArray Display() const { return m_display; }
    QString Error() const { return m_error; }

private:
    void Stop()
    {
        if (!m_process)
            return;
        m_process->terminate();
        if (!m_process->waitForFinished(10000)) {
            m_process->kill();
            m_process->waitForFinished(10000);
        }
        m_process.reset();
    }

    std::unique_ptr<QProcess> m_process;
    QByteArray m_display;
    QString m_error;
};

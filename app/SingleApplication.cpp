#include "app/SingleApplication.h"

#include "app/VariableTable.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QThread>
#include <QWidget>
#include <QtEndian>

#include <unistd.h>

namespace vora::vaultora {

namespace {

// A message is a 4-byte big-endian length and that many bytes of UTF-8; the owner answers with one byte.
constexpr qsizetype kMaxMessageSize = 64 * 1024;
constexpr char kAck = '\x06';

QString DefaultId()
{
    const QByteArray path = ProgramFilePath().toUtf8();
    const QByteArray digest = QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(16);
    QString name = QCoreApplication::applicationName();
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    return QStringLiteral("%1-%2-%3").arg(name).arg(::getuid()).arg(QString::fromLatin1(digest));
}

} // namespace

SingleApplication::SingleApplication(int& argc, char** argv, const QString& appId)
    : QApplication(argc, argv)
    , m_id(appId.isEmpty() ? DefaultId() : appId)
{
    m_lock = std::make_unique<QLockFile>(QDir::tempPath() + QLatin1Char('/') + m_id + QStringLiteral(".lock"));
    // A live owner keeps the lock however long it runs; a dead one's lock is taken over (its PID is gone).
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        BecomeOwner();
}

SingleApplication::~SingleApplication()
{
    if (m_server)
        m_server->close();
    if (m_owner)
        m_lock->unlock();
}

void SingleApplication::BecomeOwner()
{
    m_owner = true;
    m_server = new QLocalServer(this);
    // Only this user's processes may talk to the owner.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left behind by a crashed owner; we hold the lock, so it is nobody's.
    QLocalServer::removeServer(m_id);
    if (!m_server->listen(m_id))
        qWarning("Single-instance server could not listen: %s", qPrintable(m_server->errorString()));
    connect(m_server, &QLocalServer::newConnection, this, &SingleApplication::OnNewConnection);
}

bool SingleApplication::isRunning() const
{
    return !m_owner;
}

bool SingleApplication::sendMessage(const QString& message, int timeout)
{
    if (!isRunning())
        return false;
    const QByteArray payload = message.toUtf8();
    if (payload.size() > kMaxMessageSize)
        return false;

    QElapsedTimer clock;
    clock.start();
    auto remaining = [&] { return qMax(0, timeout - static_cast<int>(clock.elapsed())); };

    QLocalSocket socket;
    // The owner may be starting up and not listen yet: retry until the time is up.
    for (;;) {
        socket.connectToServer(m_id);
        if (socket.waitForConnected(qMin(remaining(), 500)))
            break;
        if (remaining() == 0)
            return false;
        QThread::msleep(50);
    }
    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(payload.size()), frame.data());
    frame += payload;
    socket.write(frame);
    if (!socket.waitForBytesWritten(remaining()))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (remaining() == 0 || !socket.waitForReadyRead(remaining()))
            return false;
    }
    char ack = 0;
    const bool ok = socket.getChar(&ack) && ack == kAck;
    socket.disconnectFromServer();
    return ok;
}

void SingleApplication::setActivationWindow(QWidget* window, bool activateOnMessage)
{
    m_activationWindow = window;
    m_activateOnMessage = activateOnMessage;
}

QWidget* SingleApplication::activationWindow() const
{
    return m_activationWindow;
}

void SingleApplication::activateWindow()
{
    QWidget* window = m_activationWindow;
    if (!window)
        return;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

void SingleApplication::OnNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            if (buffer->size() < 4)
                return;
            const quint32 length = qFromBigEndian<quint32>(buffer->constData());
            if (length > kMaxMessageSize) {
                socket->abort();
                return;
            }
            if (buffer->size() < 4 + static_cast<qsizetype>(length))
                return;
            const QString message = QString::fromUtf8(buffer->constData() + 4, length);
            buffer->clear();
            socket->putChar(kAck);
            socket->flush();
            Q_EMIT messageReceived(message);
            if (m_activateOnMessage)
                activateWindow();
        });
    }
}

QWidget* SingleApplication::CurrentActivationWindow()
{
    auto* application = qobject_cast<SingleApplication*>(QCoreApplication::instance());
    return application ? application->activationWindow() : nullptr;
}

} // namespace vora::vaultora

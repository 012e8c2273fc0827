#include "app/SingleApplication.h"

#include "app/VariableTable.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QThread>
#include <QWidget>
#include <QtEndian>

#include <sys/socket.h>
#include <unistd.h>

namespace vora::vaultora {

namespace {

// A message is a 4-byte big-endian length and that many bytes of UTF-8; the owner answers with one byte.
constexpr qsizetype kMaxMessageSize = 64 * 1024;
constexpr char kAck = '\x06';

// One instance per user, executable and temporary folder (the temporary folders it makes lie there): the folder
// enters through a digest, so its length does not matter.
QString DefaultId()
{
    const QByteArray scope = ProgramFilePath().toUtf8() + '\0' + QFile::encodeName(QDir::tempPath());
    const QByteArray digest = QCryptographicHash::hash(scope, QCryptographicHash::Sha256).toHex().left(16);
    QString name = QCoreApplication::applicationName();
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    return QStringLiteral("%1-%2-%3").arg(name).arg(::getuid()).arg(QString::fromLatin1(digest));
}

// An abstract socket has no file and so no owner or mode: both ends check that the other is this user.
bool PeerIsThisUser(const QLocalSocket& socket)
{
    ucred peer {};
    socklen_t size = sizeof peer;
    if (::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == ::geteuid();
}

} // namespace

SingleApplication::SingleApplication(int& argc, char** argv, const QString& appId)
    : QApplication(argc, argv)
    , m_id(appId.isEmpty() ? DefaultId() : appId)
{
    TryToOwn();
}

SingleApplication::~SingleApplication()
{
    if (m_server)
        m_server->close();
}

void SingleApplication::TryToOwn()
{
    // The name lives in the abstract namespace: no path, so neither the temporary folder's length nor its mode
    // matters, and the kernel frees it when its process ends, however it ends. Binding it is the lock: only one
    // process holds a name at a time.
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    if (m_server->listen(m_id)) {
        m_owner = true;
        connect(m_server, &QLocalServer::newConnection, this, &SingleApplication::OnNewConnection);
        return;
    }
    // Taken: another instance runs. Any other failure leaves this one running unguarded rather than not at all.
    m_owner = m_server->serverError() != QAbstractSocket::AddressInUseError;
    if (m_owner)
        qWarning("Single-instance server could not listen: %s", qPrintable(m_server->errorString()));
    delete m_server;
    m_server = nullptr;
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
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    // The owner listens from the moment it holds the name; a refused connection is a passing backlog.
    for (;;) {
        socket.connectToServer(m_id);
        if (socket.waitForConnected(qMin(remaining(), 500)))
            break;
        if (remaining() == 0)
            return false;
        QThread::msleep(50);
    }
    if (!PeerIsThisUser(socket))
        return false;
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
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        auto buffer = std::make_shared<QByteArray>();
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

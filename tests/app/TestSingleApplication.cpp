#include "app/SingleApplication.h"

#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <QWidget>
#include <QtEndian>

#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using vora::vaultora::SingleApplication;

// The same executable run with "--instance ID MESSAGE" is a later instance: it reports through its exit code
// whether it found the first running (bit 0) and delivered the message (bit 1). With "--own ID" it becomes the
// owner and waits until killed.
namespace {

int RunInstance(int argc, char** argv)
{
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString id = QString::fromLocal8Bit(argv[2]);
    int fakeArgc = 1;
    SingleApplication app(fakeArgc, argv, id);
    if (mode == QLatin1String("--own")) {
        if (app.isRunning())
            return 3;
        QTextStream(stdout) << "owner" << Qt::endl;
        return app.exec();
    }
    const QString message = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    int code = 0;
    if (app.isRunning())
        code |= 1;
    if (app.sendMessage(message, 5000))
        code |= 2;
    return code;
}

QString NewId()
{
    return QStringLiteral("vora-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

int RunLaterInstance(const QString& id, const QString& message,
                     const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--instance"), id, message});
    // The owner answers from its event loop: keep it turning while the later instance runs.
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 15000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QByteArray Frame(const QByteArray& payload, quint32 length)
{
    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(length, frame.data());
    return frame + payload;
}

constexpr uid_t kNobody = 65534;

// A socket address in the abstract namespace, as the instances use it.
socklen_t AbstractAddress(const QString& id, sockaddr_un* address)
{
    const QByteArray name = id.toUtf8();
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    std::memcpy(address->sun_path + 1, name.constData(), name.size());
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

// Runs body in a child process of another user (only raw system calls there: the parent has threads) and waits,
// turning this process's event loop, for its exit code; -1 when it did not end normally in time.
template <typename Body>
int RunAsNobody(Body body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    const bool ended = QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 15000);
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits up to ms for fd to be readable; true when it is.
bool Readable(int fd, int ms)
{
    pollfd entry {fd, POLLIN, 0};
    return ::poll(&entry, 1, ms) == 1;
}

#define VORA_REQUIRE_ROOT_FOR_OTHER_USER()                                                                             \
    do {                                                                                                               \
        if (::geteuid() != 0)                                                                                          \
            QSKIP("NOT CHECKED: a process of another user is needed, and making one needs root");                    \
    } while (false)

} // namespace

class TestSingleApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ownerIsNotRunning();
    void laterInstanceDeliversMessage_data();
    void laterInstanceDeliversMessage();
    void messageInPiecesWaitsForItsLastByte();
    void frameAboveTheLimitIsRefused_data();
    void frameAboveTheLimitIsRefused();
    void nobodyToTalkTo();
    void deadOwnerIsReplaced();
    void longTemporaryFolderKeepsTheGuard();
    void otherUsersSenderIsRefused();
    void otherUsersOwnerGetsNothing();
};

void TestSingleApplication::ownerIsNotRunning()
{
    auto* app = qobject_cast<SingleApplication*>(QCoreApplication::instance());
    QVERIFY(app);
    QVERIFY(!app->isRunning());
    // The owner has nobody to send to.
    QVERIFY(!app->sendMessage(QStringLiteral("x"), 100));
}

void TestSingleApplication::laterInstanceDeliversMessage_data()
{
    QTest::addColumn<QString>("message");
    QTest::newRow("empty, as a second start sends") << QString();
    QTest::newRow("text") << QStringLiteral("hello ünïcode");
}

void TestSingleApplication::laterInstanceDeliversMessage()
{
    QFETCH(QString, message);
    auto* app = qobject_cast<SingleApplication*>(QCoreApplication::instance());
    QWidget window;
    window.show();
    window.showMinimized();
    app->setActivationWindow(&window, true);
    QCOMPARE(app->activationWindow(), &window);
    QSignalSpy received(app, &SingleApplication::messageReceived);

    QCOMPARE(RunLaterInstance(app->id(), message), 3);
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.at(0).at(0).toString(), message);
    // Raised from its minimised state.
    QVERIFY(!(window.windowState() & Qt::WindowMinimized));
    app->setActivationWindow(nullptr);
}

void TestSingleApplication::messageInPiecesWaitsForItsLastByte()
{
    // A busy sender's frame may arrive in pieces: the owner answers and reports only the whole message.
    auto* app = qobject_cast<SingleApplication*>(QCoreApplication::instance());
    QSignalSpy received(app, &SingleApplication::messageReceived);
    const QString message = QStringLiteral("open ünïcode \u2603 please");
    const QByteArray payload = message.toUtf8();
    const QByteArray frame = Frame(payload, static_cast<quint32>(payload.size()));
    // Cut inside the length and inside a multi-byte character.
    const QList<qsizetype> cuts {2, 4 + payload.indexOf("\xc3\xbc") + 1, frame.size()};

    QLocalSocket client;
    client.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    client.connectToServer(app->id());
    QVERIFY(QTest::qWaitFor([&] { return client.state() == QLocalSocket::ConnectedState; }, 10000));
    qsizetype sent = 0;
    for (qsizetype cut : cuts) {
        QVERIFY(sent == 0
                || !QTest::qWaitFor([&] { return client.bytesAvailable() > 0 || !received.isEmpty(); },
                                    200)); // nothing answered for a part
        QCOMPARE(client.write(frame.mid(sent, cut - sent)), cut - sent);
        QVERIFY(QTest::qWaitFor([&] { return client.bytesToWrite() == 0; }, 10000));
        sent = cut;
    }
    QVERIFY(QTest::qWaitFor([&] { return client.bytesAvailable() > 0; }, 10000));
    QCOMPARE(client.readAll(), QByteArray("\x06"));
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.at(0).at(0).toString(), message);
}

void TestSingleApplication::frameAboveTheLimitIsRefused_data()
{
    QTest::addColumn<quint32>("length");
    QTest::addColumn<bool>("delivered");
    QTest::newRow("at the limit") << quint32(64 * 1024) << true;
    QTest::newRow("one byte above") << quint32(64 * 1024 + 1) << false;
    QTest::newRow("claims 4 GiB") << quint32(0xffffffff) << false;
}

void TestSingleApplication::frameAboveTheLimitIsRefused()
{
    // The owner must not wait for, nor keep, a frame longer than any message: it drops the sender at once.
    QFETCH(quint32, length);
    QFETCH(bool, delivered);
    auto* app = qobject_cast<SingleApplication*>(QCoreApplication::instance());
    QSignalSpy received(app, &SingleApplication::messageReceived);
    QLocalSocket client;
    client.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    client.connectToServer(app->id());
    QVERIFY(QTest::qWaitFor([&] { return client.state() == QLocalSocket::ConnectedState; }, 10000));
    const QByteArray payload(delivered ? qsizetype(length) : 1024, 'a');
    client.write(Frame(payload, length));
    if (delivered) {
        QVERIFY(QTest::qWaitFor([&] { return client.bytesAvailable() > 0; }, 10000));
        QCOMPARE(client.readAll(), QByteArray("\x06"));
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.at(0).at(0).toString().size(), qsizetype(length));
    } else {
        QVERIFY(QTest::qWaitFor([&] { return client.state() == QLocalSocket::UnconnectedState; }, 10000));
        QCOMPARE(client.readAll(), QByteArray());
        QCOMPARE(received.size(), 0);
    }
}

void TestSingleApplication::nobodyToTalkTo()
{
    // A fresh id has no owner: the started process becomes the owner itself.
    QCOMPARE(RunLaterInstance(NewId(), QString()), 0);
}

void TestSingleApplication::deadOwnerIsReplaced()
{
    const QString id = NewId();
    QProcess owner;
    owner.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--own"), id});
    QVERIFY(owner.waitForReadyRead(10000));
    QCOMPARE(owner.readLine().trimmed(), QByteArray("owner"));

    QCOMPARE(RunLaterInstance(id, QStringLiteral("ping")), 3);

    // Killed: the next start must own the name at once.
    owner.kill();
    QVERIFY(owner.waitForFinished(10000));
    QCOMPARE(RunLaterInstance(id, QString()), 0);
}

void TestSingleApplication::longTemporaryFolderKeepsTheGuard()
{
    // A socket's path may have 107 bytes; the instances' name must not depend on where the temporary folder lies.
    QTemporaryDir dir;
    QString deep = dir.path();
    while (deep.size() < 300)
        deep += QStringLiteral("/a-long-folder-name-for-the-temporary-files");
    QVERIFY(QDir().mkpath(deep));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), deep);

    const QString id = NewId();
    QProcess owner;
    owner.setProcessEnvironment(environment);
    owner.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--own"), id});
    QVERIFY(owner.waitForReadyRead(10000));
    QCOMPARE(owner.readLine().trimmed(), QByteArray("owner"));
    QCOMPARE(RunLaterInstance(id, QStringLiteral("ping"), environment), 3);
    owner.kill();
    QVERIFY(owner.waitForFinished(10000));
}

void TestSingleApplication::otherUsersSenderIsRefused()
{
    // The name has no file and so no mode: the owner itself must turn away another user's process.
    VORA_REQUIRE_ROOT_FOR_OTHER_USER();
    auto* app = qobject_cast<SingleApplication*>(QCoreApplication::instance());
    QSignalSpy received(app, &SingleApplication::messageReceived);
    sockaddr_un address {};
    const socklen_t size = AbstractAddress(app->id(), &address);
    const QByteArray frame = Frame("from another user", 17);
    // 0: dropped without an answer; 1: answered; 2 and up: could not be tried.
    const int code = RunAsNobody([&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0)
            return 2;
        if (::write(fd, frame.constData(), frame.size()) != frame.size())
            return 0; // already dropped
        char ack = 0;
        if (!Readable(fd, 10000))
            return 3;
        return ::read(fd, &ack, 1) == 1 ? 1 : 0;
    });
    QCOMPARE(code, 0);
    QCOMPARE(received.size(), 0);
}

void TestSingleApplication::otherUsersOwnerGetsNothing()
{
    // Another user holding the name first gets no message from a later start, which ends as if one ran.
    VORA_REQUIRE_ROOT_FOR_OTHER_USER();
    const QString id = NewId();
    sockaddr_un address {};
    const socklen_t size = AbstractAddress(id, &address);
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t squatter = ::fork();
    QVERIFY(squatter >= 0);
    if (squatter == 0) {
        // Listens, reports, then tells through its exit code whether a byte came (1) or not (0).
        ::close(ready[0]);
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(100);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0 || ::listen(fd, 4) != 0)
            ::_exit(101);
        if (::write(ready[1], "r", 1) != 1)
            ::_exit(102);
        if (!Readable(fd, 20000))
            ::_exit(103);
        const int peer = ::accept(fd, nullptr, nullptr);
        char byte = 0;
        ::_exit(peer >= 0 && Readable(peer, 2000) && ::read(peer, &byte, 1) == 1 ? 1 : 0);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool listening = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    const int later = listening ? RunLaterInstance(id, QStringLiteral("secret")) : -1;
    int status = 0;
    QVERIFY(QTest::qWaitFor([&] { return ::waitpid(squatter, &status, WNOHANG) == squatter; }, 25000));
    QVERIFY(listening);
    QCOMPARE(later, 1); // found one running, delivered nothing
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

int main(int argc, char** argv)
{
    if (argc >= 3 && (qstrcmp(argv[1], "--instance") == 0 || qstrcmp(argv[1], "--own") == 0))
        return RunInstance(argc, argv);
    SingleApplication app(argc, argv, NewId());
    TestSingleApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestSingleApplication.moc"

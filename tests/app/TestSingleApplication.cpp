#include "app/SingleApplication.h"

#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>
#include <QWidget>
#include <QtEndian>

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

int RunLaterInstance(const QString& id, const QString& message)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--instance"), id, message});
    // The owner answers from its event loop: keep it turning while the later instance runs.
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 15000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

class TestSingleApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ownerIsNotRunning();
    void laterInstanceDeliversMessage_data();
    void laterInstanceDeliversMessage();
    void messageInPiecesWaitsForItsLastByte();
    void nobodyToTalkTo();
    void deadOwnerIsReplaced();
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
    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(payload.size()), frame.data());
    frame += payload;
    // Cut inside the length and inside a multi-byte character.
    const QList<qsizetype> cuts {2, 4 + payload.indexOf("\xc3\xbc") + 1, frame.size()};

    QLocalSocket client;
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

    // Killed: its lock file and socket stay behind, and the next start must own them.
    owner.kill();
    QVERIFY(owner.waitForFinished(10000));
    QCOMPARE(RunLaterInstance(id, QString()), 0);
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

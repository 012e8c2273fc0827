#include "app/DesktopOpener.h"

#include "app/Translate.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QMimeDatabase>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <memory>
#include <thread>
#include <utility>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vora::vaultora {

namespace {

constexpr int kPollMs = 100;
constexpr int kKillWaitMs = 1000;

constexpr unsigned long kLaunchPollMs = 20;

QString QueryTool()
{
    return QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
}

// The desktop's opener, the one the toolkit hands local files to.
QString OpenerTool()
{
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

QStringList QueryArguments(const QString& type)
{
    return {QStringLiteral("query"), QStringLiteral("default"), type};
}

// Where the desktop names no application, its opener still tries the browsers it knows, files too: those of
// $BROWSER, else a list of well-known ones. Any of them on the path may take the hand-off.
bool BrowserFallbackExists()
{
    QStringList browsers = QString::fromLocal8Bit(qgetenv("BROWSER")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (browsers.isEmpty()) {
        browsers = QStringList {QStringLiteral("x-www-browser"),
                                QStringLiteral("firefox"),
                                QStringLiteral("iceweasel"),
                                QStringLiteral("seamonkey"),
                                QStringLiteral("mozilla"),
                                QStringLiteral("epiphany"),
                                QStringLiteral("konqueror"),
                                QStringLiteral("chromium"),
                                QStringLiteral("chromium-browser"),
                                QStringLiteral("google-chrome"),
                                QStringLiteral("www-browser"),
                                QStringLiteral("links2"),
                                QStringLiteral("elinks"),
                                QStringLiteral("links"),
                                QStringLiteral("lynx"),
                                QStringLiteral("w3m")};
    }
    for (const QString& entry : browsers) {
        // An entry may carry arguments ("firefox %s"): the program is its first word.
        const QString program = entry.trimmed().section(QLatin1Char(' '), 0, 0);
        if (!program.isEmpty() && !QStandardPaths::findExecutable(program).isEmpty())
            return true;
    }
    return false;
}

// xdg-mime names the default application's desktop file, or nothing when there is none.
DesktopOpener::Answer Interpret(QProcess::ExitStatus status, int code, const QByteArray& output)
{
    if (status != QProcess::NormalExit)
        return DesktopOpener::Answer::Unknown;
    if (code == 0 && !output.trimmed().isEmpty())
        return DesktopOpener::Answer::Application;
    return BrowserFallbackExists() ? DesktopOpener::Answer::Unknown : DesktopOpener::Answer::NoApplication;
}

// Runs answered on context's thread from its event loop, never inside the caller or a signal of the process.
void Deliver(QObject* context, const std::function<void(DesktopOpener::Answer)>& answered, DesktopOpener::Answer answer)
{
    QMetaObject::invokeMethod(
        context, [answered, answer] { answered(answer); }, Qt::QueuedConnection);
}

} // namespace

QString DesktopOpener::TypeOf(const QUrl& target)
{
    if (!target.isValid() || target.scheme().isEmpty())
        return QString();
    if (!target.isLocalFile())
        return QStringLiteral("x-scheme-handler/") + target.scheme().toLower();
    const QString path = target.toLocalFile();
    // A copy not yet made is known by its name alone.
    const QFileInfo info(path);
    const QMimeDatabase::MatchMode mode
        = info.isFile() && !info.isSymLink() ? QMimeDatabase::MatchDefault : QMimeDatabase::MatchExtension;
    return QMimeDatabase().mimeTypeForFile(info, mode).name();
}

DesktopOpener::Answer DesktopOpener::Ask(const QUrl& target, const std::function<bool()>& stop)
{
    const QString tool = QueryTool();
    const QString type = TypeOf(target);
    if (tool.isEmpty() || type.isEmpty())
        return Answer::Unknown;
    const QDeadlineTimer deadline(kAnswerLimitMs);
    QProcess process;
    process.start(tool, QueryArguments(type));
    if (!process.waitForStarted(static_cast<int>(deadline.remainingTime())))
        return Answer::Unknown;
    while (!process.waitForFinished(kPollMs)) {
        // Also when it ended before this look.
        if (process.state() == QProcess::NotRunning)
            break;
        if ((stop && stop()) || deadline.hasExpired()) {
            process.kill();
            process.waitForFinished(kKillWaitMs);
            return Answer::Unknown;
        }
    }
    return Interpret(process.exitStatus(), process.exitCode(), process.readAllStandardOutput());
}

void DesktopOpener::AskLater(const QUrl& target, QObject* context, std::function<void(Answer)> answered)
{
    if (!context || !answered)
        return;
    const QString tool = QueryTool();
    const QString type = TypeOf(target);
    if (tool.isEmpty() || type.isEmpty()) {
        Deliver(context, answered, Answer::Unknown);
        return;
    }

    // The process belongs to the application, not to the asker: an asker that goes away leaves it to end and
    // be deleted, and only the answer is dropped.
    auto* process = new QProcess(QCoreApplication::instance());
    auto* limit = new QTimer(process);
    limit->setSingleShot(true);
    // One answer, whichever of the end, a failed start or the time limit comes first.
    auto pending = std::make_shared<bool>(true);
    QPointer<QObject> asker(context);
    const auto answer = [pending, asker, answered](Answer value) {
        if (!std::exchange(*pending, false) || !asker)
            return;
        Deliver(asker, answered, value);
    };
    QObject::connect(process, &QProcess::finished, process, [process, answer](int code, QProcess::ExitStatus status) {
        answer(Interpret(status, code, process->readAllStandardOutput()));
        process->deleteLater();
    });
    QObject::connect(
        process, &QProcess::errorOccurred, process,
        [process, answer](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            answer(Answer::Unknown);
            process->deleteLater();
        },
        Qt::QueuedConnection);
    QObject::connect(limit, &QTimer::timeout, process, [process, answer] {
        answer(Answer::Unknown);
        // Its end, which follows, deletes it.
        process->kill();
    });
    process->start(tool, QueryArguments(type));
    limit->start(kAnswerLimitMs);
}

bool DesktopOpener::Hand(const QUrl& target)
{
    return QDesktopServices::openUrl(target);
}

bool DesktopOpener::Launch(const QUrl& target)
{
    // The toolkit starts the opener detached and reports only that it started; run here, its end is seen.
    const QString opener = OpenerTool();
    if (opener.isEmpty() || !target.isLocalFile())
        return Hand(target);
    const QByteArray program = QFile::encodeName(opener);
    const QByteArray file = QFile::encodeName(target.toLocalFile());
    char* const arguments[] = {const_cast<char*>(program.constData()), const_cast<char*>(file.constData()), nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, program.constData(), nullptr, nullptr, arguments, environ) != 0)
        return Hand(target);

    const QDeadlineTimer deadline(kLaunchWatchMs);
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ended < 0 && errno != EINTR)
            return true;
        if (deadline.hasExpired())
            break;
        QThread::msleep(kLaunchPollMs);
    }
    // Still running: the application's own run. Its end is collected whenever it comes, so that it leaves no
    // zombie behind.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    }).detach();
    return true;
}

void DesktopOpener::Open(const QUrl& target, QObject* context, std::function<void(Outcome)> done)
{
    if (!done)
        return;
    AskLater(target, context, [target, done = std::move(done)](Answer answer) {
        if (answer == Answer::NoApplication) {
            done(Outcome::NoApplication);
            return;
        }
        done(Hand(target) ? Outcome::Opened : Outcome::Failed);
    });
}

QString DesktopOpener::NoApplicationText(const QUrl& target)
{
    if (target.isValid() && !target.scheme().isEmpty() && !target.isLocalFile())
        return Translate(QT_TRANSLATE_NOOP("MainPrj", "No web browser is set up on this computer."));
    return Translate(
        QT_TRANSLATE_NOOP("MainPrj", "No application on this computer is set up to open this type of file."));
}

QString DesktopOpener::FailureText(Outcome outcome, const QString& failure, const QUrl& target)
{
    if (outcome != Outcome::NoApplication)
        return failure;
    const QString reason = NoApplicationText(target);
    return failure.isEmpty() ? reason : failure + QStringLiteral("\n\n") + reason;
}

} // namespace vora::vaultora

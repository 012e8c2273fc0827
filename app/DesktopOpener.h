#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QObject;

namespace vora::vaultora {

// The one way files and addresses go to the desktop. The desktop's opener (xdg-open) reports success as soon as
// its helper has started, also when nothing takes the file, so a hand-off the desktop cannot carry out would pass
// in silence: the desktop is asked first which application it has for the file's type or the address's scheme
// (xdg-mime), and nothing is handed over when it has none. The question is a process of its own: on the GUI
// thread it is asked without waiting, the answer coming back through the event loop, so the windows stay live;
// a worker thread may wait for it.
class DesktopOpener
{
public:
    enum class Answer {
        Application,
        NoApplication,
        // The desktop could not be asked (no query tool, no answer in time): the opener decides.
        Unknown,
    };
    enum class Outcome { Opened, NoApplication, Failed };

    // How long an answer is waited for.
    static constexpr int kAnswerLimitMs = 10000;

    // What the question is about: a local file's type (by its name, and by its content when the name does not
    // tell and the file is there), or "x-scheme-handler/" and an address's scheme.
    static QString TypeOf(const QUrl& target);

    // Asks and waits, at most kAnswerLimitMs and only while stop (looked at every 100 ms) says nothing. For
    // worker threads.
    static Answer Ask(const QUrl& target, const std::function<bool()>& stop = {});
    // Starts the question and returns at once; answered runs later on context's thread, once, and not at all
    // when context is gone by then. GUI thread.
    static void AskLater(const QUrl& target, QObject* context, std::function<void(Answer)> answered);
    // Hands target to the desktop without asking; true when the desktop took it.
    static bool Hand(const QUrl& target);
    // Hands a local file to the desktop's opener and watches it for up to kLaunchWatchMs: an opener that ends
    // with an error in that time (an entry whose program is missing, an application that would not start) is a
    // hand-off that failed, and false. One still running then runs the application itself (the generic opener
    // waits for it) and is left to it. Without the desktop's opener, Hand. For worker threads.
    static bool Launch(const QUrl& target);

    // How long Launch watches the opener.
    static constexpr int kLaunchWatchMs = 2500;
    // AskLater, then Hand unless the desktop has no application; done runs as answered does. GUI thread.
    static void Open(const QUrl& target, QObject* context, std::function<void(Outcome)> done);

    // The shared text for a file that the desktop has no application for, or for a web address (a target whose
    // scheme is not "file") that it has no browser for. The desktop knows a file's type by its name and its
    // content, so the text names neither.
    static QString NoApplicationText(const QUrl& target = QUrl());
    // What a box says about an opening of target that did not succeed: failure, and the reason when it is a
    // missing application; only the reason when failure is empty.
    static QString FailureText(Outcome outcome, const QString& failure, const QUrl& target = QUrl());
};

} // namespace vora::vaultora

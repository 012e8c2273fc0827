#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace vora::vaultora {

// Copies and moves files and folders inside the host on a thread of its own. The four queuing calls return at
// once with a request number; the requests run one after the other in the order queued. A run lasts from the
// first request queued into an idle copier until its queue is empty (done()); requests queued together, before
// the thread the copier lives in returns to its event loop, always belong to one run (so that thread needs an
// event loop, as the GUI thread has).
//
// Every signal is emitted on the copier's thread, so receivers on the GUI thread get them queued. A question
// (an existing target, a failed step) holds the copier's thread until answer() or cancelAll(); when nothing is
// connected to the question's signal, the copier takes the cautious answer itself (skip). "Overwrite all" and
// "skip all" hold until the end of the run.
//
// The copier keeps the result of every request of a run until reset(), which autoReset does at each run's end.
class QtFileCopier : public QObject
{
    Q_OBJECT

public:
    enum class Result { Unknown, Pending, Running, Completed, Skipped, Failed, Cancelled };
    Q_ENUM(Result)
    // Overwrite, Skip, OverwriteAll, SkipAll and Cancel answer overwriteQuestion; Retry, Skip and Cancel answer
    // errorQuestion.
    enum class Answer { Overwrite, Skip, OverwriteAll, SkipAll, Retry, Cancel };
    Q_ENUM(Answer)

    explicit QtFileCopier(QObject* parent = nullptr);
    // Cancels what is left and waits for the copier's thread.
    ~QtFileCopier() override;

    // Queue a file (copy, move) or a folder with everything in it (copyDirectory, moveDirectory) to go into
    // destinationFolder under its own name. The copier looks at what the source is (a file, a folder or a link,
    // which goes as a link) when its turn comes, since it may have changed meanwhile. No flags are defined: pass 0.
    // Returns the request number (counting up from 1 over the copier's life).
    int copy(const QString& sourcePath, const QString& destinationFolder, int flags = 0);
    int move(const QString& sourcePath, const QString& destinationFolder, int flags = 0);
    int copyDirectory(const QString& sourcePath, const QString& destinationFolder, int flags = 0);
    int moveDirectory(const QString& sourcePath, const QString& destinationFolder, int flags = 0);

    bool autoReset() const;
    void setAutoReset(bool on);
    // Forgets the results of the finished requests; does nothing while a run is on.
    void reset();

    bool isBusy() const;
    // Unknown once reset.
    Result result(int request) const;
    bool isMove(int request) const;

public slots:
    // Stops the request at work (its current file leaves no trace) and drops the queued ones.
    void cancelAll();
    // Answers the pending question; ignored when there is none.
    void answer(vora::vaultora::QtFileCopier::Answer answer);

signals:
    void started(int request);
    // The file (or link) being transferred, with done of total bytes written. Sent at most every few tens of
    // milliseconds.
    void progress(int request, const QString& source, const QString& target, qint64 done, qint64 total);
    void finished(int request, vora::vaultora::QtFileCopier::Result result);
    // The run ended; error: some request failed or was cancelled.
    void done(bool error);
    void overwriteQuestion(int request, const QString& source, const QString& target);
    void errorQuestion(int request, const QString& path, const QString& message);

private:
    class Host;
    struct Request
    {
        bool move = false;
        QString source;
        QString destination;
        Result result = Result::Pending;
    };
    enum class Asking { Nothing, Overwrite, Error };

    int Queue(const QString& source, const QString& destination, bool move);
    void Run();
    Answer Ask(Asking kind, int request, const QString& first, const QString& second);

    std::thread m_thread;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake; // the thread waits for requests or the end
    std::condition_variable m_answered; // a question waits for its answer
    QHash<int, Request> m_requests;
    std::deque<int> m_queue;
    std::deque<int> m_dropped; // cancelled before their turn, to be reported by the thread
    int m_nextRequest = 1;
    int m_current = 0;
    bool m_running = false;
    bool m_batchOpen = false; // requests may still come before the owner's thread returns to its event loop
    bool m_autoReset = false;
    bool m_stopping = false;
    bool m_runError = false;
    Asking m_asking = Asking::Nothing;
    Answer m_answer = Answer::Skip;
    bool m_hasAnswer = false;
    // Sticky answers of the run; touched by the copier's thread only.
    bool m_overwriteAll = false;
    bool m_skipAll = false;
    std::atomic<bool> m_cancel {false};
};

} // namespace vora::vaultora

/*
 * Runs copy and move requests on one worker std::thread, which waits on m_wake and processes the
 * queue in runs. Queue adds requests under m_mutex and wakes the thread. For each request Run
 * builds a FileCopyEngine with a Host that forwards the engine's callbacks: progress is throttled,
 * "all" answers are applied, and questions block in Ask on m_answered until answer(), cancelAll()
 * or destruction. cancelAll moves queued requests to m_dropped for Run to report and sets
 * m_cancel, which the engine polls. Signals are always emitted with the mutex released.
 */
#include "filecopier/QtFileCopier.h"

#include "filecopier/FileCopyEngine.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMetaMethod>

namespace vora::vaultora {

namespace {

// Progress reports further apart than this keep the GUI thread free for the user, also over many small files.
constexpr qint64 kProgressIntervalMs = 40;

// Any value other than the first three, including Cancelled, maps to Cancelled.
QtFileCopier::Result ResultOf(FileCopyEngine::Outcome outcome)
{
    switch (outcome) {
    case FileCopyEngine::Outcome::Completed:
        return QtFileCopier::Result::Completed;
    case FileCopyEngine::Outcome::Skipped:
        return QtFileCopier::Result::Skipped;
    case FileCopyEngine::Outcome::Failed:
        return QtFileCopier::Result::Failed;
    case FileCopyEngine::Outcome::Cancelled:
        break;
    }
    return QtFileCopier::Result::Cancelled;
}

} // namespace

// The engine's view of the copier while one request runs, on the copier's thread.
class QtFileCopier::Host : public FileCopyEngine::IHost
{
public:
    // A Host is made for each request, so its throttle timer starts invalid and the first report
    // of each request always goes out.
    Host(QtFileCopier& copier, int request)
        : m_copier(copier)
        , m_request(request)
    {
    }

    void Progress(const QByteArray& source, const QByteArray& target, qint64 done, qint64 total) override
    {
        // Reports at 0, 10 and 45 ms after the last emitted one: the first goes out, the 10 ms one
        // is dropped and the 45 ms one goes out. A file's final report can therefore be dropped.
        if (m_timer.isValid() && m_timer.elapsed() < kProgressIntervalMs)
            return;
        m_timer.start();
        emit m_copier.progress(m_request, QFile::decodeName(source), QFile::decodeName(target), done, total);
    }

    // The sticky answers are checked before asking, so after "overwrite all" no further question
    // is emitted during the run. Any other answer (Cancel) also drops the queued requests through
    // cancelAll.
    FileCopyEngine::Decision AskOverwrite(const QString& source, const QString& target) override
    {
        if (m_copier.m_overwriteAll)
            return FileCopyEngine::Decision::Proceed;
        if (m_copier.m_skipAll)
            return FileCopyEngine::Decision::Skip;
        switch (m_copier.Ask(Asking::Overwrite, m_request, source, target)) {
        case Answer::OverwriteAll:
            m_copier.m_overwriteAll = true;
            [[fallthrough]];
        case Answer::Overwrite:
            return FileCopyEngine::Decision::Proceed;
        case Answer::SkipAll:
            m_copier.m_skipAll = true;
            [[fallthrough]];
        case Answer::Skip:
            return FileCopyEngine::Decision::Skip;
        default:
            m_copier.cancelAll();
            return FileCopyEngine::Decision::Cancel;
        }
    }

    FileCopyEngine::Decision AskError(const QString& path, const QString& message) override
    {
        switch (m_copier.Ask(Asking::Error, m_request, path, message)) {
        case Answer::Retry:
            return FileCopyEngine::Decision::Proceed;
        case Answer::Skip:
            return FileCopyEngine::Decision::Skip;
        default:
            m_copier.cancelAll();
            return FileCopyEngine::Decision::Cancel;
        }
    }

    bool IsCancelled() override { return m_copier.m_cancel.load(std::memory_order_relaxed); }

private:
    QtFileCopier& m_copier;
    int m_request;
    QElapsedTimer m_timer;
};

QtFileCopier::QtFileCopier(QObject* parent)
    : QObject(parent)
{
    // A plain thread rather than a QThread: the copier needs no event loop there, and its join is one that
    // ThreadSanitizer can follow.
    m_thread = std::thread([this] { Run(); });
}

// Clearing the queue and the dropped list means no finished is emitted for them. Setting m_cancel
// stops the engine's current file, and waking both condition variables releases Run and any
// pending Ask, so the join cannot hang on a question.
QtFileCopier::~QtFileCopier()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
        m_dropped.clear();
        m_cancel = true;
    }
    m_wake.notify_all();
    m_answered.notify_all();
    m_thread.join();
}

int QtFileCopier::copy(const QString& sourcePath, const QString& destinationFolder, int)
{
    // The flags are ignored, and copy and copyDirectory queue the same request: the engine decides
    // what the source is when its turn comes.
    return Queue(sourcePath, destinationFolder, false);
}

int QtFileCopier::move(const QString& sourcePath, const QString& destinationFolder, int)
{
    return Queue(sourcePath, destinationFolder, true);
}

int QtFileCopier::copyDirectory(const QString& sourcePath, const QString& destinationFolder, int)
{
    return Queue(sourcePath, destinationFolder, false);
}

int QtFileCopier::moveDirectory(const QString& sourcePath, const QString& destinationFolder, int)
{
    return Queue(sourcePath, destinationFolder, true);
}

int QtFileCopier::Queue(const QString& source, const QString& destination, bool move)
{
    int request;
    {
        std::lock_guard lock(m_mutex);
        // Numbers are taken under the lock, so calls from several threads still get distinct,
        // increasing numbers.
        request = m_nextRequest++;
        m_requests.insert(request, Request {move, source, destination, Result::Pending});
        m_queue.push_back(request);
        // Requests queued before the owner's thread returns to its event loop (the items of one user action)
        // make one run, even when the first is done before the next comes: one window, one "overwrite all".
        if (!m_batchOpen) {
            m_batchOpen = true;
            // The queued call runs on the owner's thread only after the current event handler
            // returns, so every Queue call made before then finds m_batchOpen set and joins the
            // same run.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    {
                        std::lock_guard lock(m_mutex);
                        m_batchOpen = false;
                    }
                    m_wake.notify_one();
                },
                Qt::QueuedConnection);
        }
    }
    // This wakes an idle thread; a thread already in a run picks the request up from the queue.
    m_wake.notify_one();
    return request;
}

bool QtFileCopier::autoReset() const
{
    std::lock_guard lock(m_mutex);
    return m_autoReset;
}

void QtFileCopier::setAutoReset(bool on)
{
    std::lock_guard lock(m_mutex);
    m_autoReset = on;
}

void QtFileCopier::reset()
{
    std::lock_guard lock(m_mutex);
    // While a run is on or requests wait, the results are kept so result() still answers for them.
    if (m_running || !m_queue.empty())
        return;
    m_requests.clear();
}

bool QtFileCopier::isBusy() const
{
    std::lock_guard lock(m_mutex);
    // Dropped requests count as busy until the thread has reported them with finished.
    return m_running || !m_queue.empty() || !m_dropped.empty();
}

QtFileCopier::Result QtFileCopier::result(int request) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_requests.constFind(request);
    return it == m_requests.cend() ? Result::Unknown : it->result;
}

bool QtFileCopier::isMove(int request) const
{
    std::lock_guard lock(m_mutex);
    // An unknown number yields a default Request, so the result is false.
    return m_requests.value(request).move;
}

void QtFileCopier::cancelAll()
{
    {
        std::lock_guard lock(m_mutex);
        // Queued requests are not reported here but moved to m_dropped, so that
        // finished(Cancelled) always comes from the copier's thread.
        for (int request : m_queue)
            m_dropped.push_back(request);
        m_queue.clear();
        // m_cancel is set only while a request is at work; Run clears it before each request, so a
        // stale cancel never reaches the next one.
        if (m_current != 0)
            m_cancel = true;
    }
    m_wake.notify_one();
    // Notifying m_answered makes a pending Ask return Cancel.
    m_answered.notify_all();
}

void QtFileCopier::answer(Answer answer)
{
    {
        std::lock_guard lock(m_mutex);
        // Skip and Cancel fit any question; Retry fits only an error question. For example, Retry
        // during an overwrite question is ignored.
        const bool fits = answer == Answer::Skip || answer == Answer::Cancel
            || (m_asking == Asking::Overwrite
                && (answer == Answer::Overwrite || answer == Answer::OverwriteAll || answer == Answer::SkipAll))
            || (m_asking == Asking::Error && answer == Answer::Retry);
        if (m_asking == Asking::Nothing || m_hasAnswer || !fits)
            return;
        m_answer = answer;
        m_hasAnswer = true;
    }
    m_answered.notify_all();
}

QtFileCopier::Answer QtFileCopier::Ask(Asking kind, int request, const QString& first, const QString& second)
{
    // Having no receiver is checked per question kind, so a caller may connect only one of the two
    // signals.
    const QMetaMethod signal = kind == Asking::Overwrite ? QMetaMethod::fromSignal(&QtFileCopier::overwriteQuestion)
                                                         : QMetaMethod::fromSignal(&QtFileCopier::errorQuestion);
    // Nobody to ask: skipping keeps both the target and the source as they are.
    if (!isSignalConnected(signal))
        return Answer::Skip;
    {
        std::lock_guard lock(m_mutex);
        if (m_cancel)
            return Answer::Cancel;
        // Setting m_asking before emitting is what lets answer() accept a reply that arrives
        // during the emit.
        m_asking = kind;
        m_hasAnswer = false;
    }
    // Emitted without the lock: a receiver on this thread may answer at once.
    if (kind == Asking::Overwrite)
        emit overwriteQuestion(request, first, second);
    else
        emit errorQuestion(request, first, second);
    std::unique_lock lock(m_mutex);
    // The wait ends on an answer, a cancel or destruction; both of the last two turn into Cancel
    // below.
    m_answered.wait(lock, [this] { return m_hasAnswer || m_cancel || m_stopping; });
    m_asking = Asking::Nothing;
    // A cancel wins over an answer given at the same moment.
    const bool answered = m_hasAnswer && !m_cancel && !m_stopping;
    m_hasAnswer = false;
    return answered ? m_answer : Answer::Cancel;
}

void QtFileCopier::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty() || !m_dropped.empty(); });
        if (m_stopping)
            return;
        // The "all" answers last for one run only and are cleared when the next one starts.
        m_running = true;
        m_overwriteAll = false;
        m_skipAll = false;
        bool error = false;
        for (;;) {
            // Dropped requests are reported before anything else and mark the run as erroneous.
            if (!m_dropped.empty()) {
                std::deque<int> dropped;
                dropped.swap(m_dropped);
                for (int request : dropped)
                    m_requests[request].result = Result::Cancelled;
                error = true;
                lock.unlock();
                for (int request : dropped)
                    emit finished(request, Result::Cancelled);
                lock.lock();
                continue;
            }
            if (m_stopping)
                break;
            if (m_queue.empty()) {
                // With an empty queue but an open batch, the thread waits for the owner's event
                // loop to close it, so later requests of the same user action still join this run.
                if (!m_batchOpen)
                    break;
                m_wake.wait(lock,
                            [this] { return m_stopping || !m_batchOpen || !m_queue.empty() || !m_dropped.empty(); });
                continue;
            }
            const int request = m_queue.front();
            m_queue.pop_front();
            m_current = request;
            m_cancel = false;
            Request& entry = m_requests[request];
            entry.result = Result::Running;
            // The engine works on a copy because Queue may insert into m_requests while the lock
            // is released, and an insert can invalidate a QHash reference.
            const Request what = entry;
            lock.unlock();

            emit started(request);
            Host host(*this, request);
            FileCopyEngine engine(host);
            const Result result = ResultOf(what.move ? engine.Move(what.source, what.destination)
                                                     : engine.Copy(what.source, what.destination));

            lock.lock();
            m_requests[request].result = result;
            m_current = 0;
            // Clearing m_cancel here keeps a cancel that arrived after the engine had returned
            // from affecting the next request.
            m_cancel = false;
            error = error || result == Result::Failed || result == Result::Cancelled;
            lock.unlock();
            emit finished(request, result);
            lock.lock();
        }
        // With autoReset, the results are cleared before done is emitted, so a done receiver gets
        // Unknown from result().
        if (m_autoReset)
            m_requests.clear();
        m_running = false;
        lock.unlock();
        emit done(error);
        lock.lock();
    }
}

} // namespace vora::vaultora

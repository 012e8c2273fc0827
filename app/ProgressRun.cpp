#include "app/ProgressRun.h"

#include "app/ProgressDialog.h"
#include "app/WTMessageBoxDialog.h"
#include "app/WorkerThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vora::vaultora {

namespace {

// How long a given-up job may take to stop once nothing of it waits for the window any more. A job stops at its
// next look at the cancel flag; one that does not look (or hangs in the system) would keep the program alive.
constexpr int kReleasedJobLimitMs = 5000;
constexpr int kReleasedJobPollMs = 10;

// The dialogs whose loops run now, innermost last. GUI thread only.
std::vector<ProgressDialog*>& RunningDialogs()
{
    static std::vector<ProgressDialog*> dialogs;
    return dialogs;
}

// The one wait for the end of a job shown under a dialog.
void WaitForWorker(ProgressDialog& dialog, WorkerThread& worker)
{
    // Its last call reached the window: the job is ending by itself.
    if (dialog.HasJobEnded()) {
        worker.wait();
        return;
    }
    // The loop was ended from outside: the program is ending and the window will not take the job's calls any
    // more. Those sent before the release wait for this thread, so they are run here until the job has stopped.
    dialog.Release();
    ReleaseMessageBoxRequests();
    const QDeadlineTimer deadline(kReleasedJobLimitMs);
    for (;;) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        if (worker.wait(QDeadlineTimer(kReleasedJobPollMs))) {
            ResumeMessageBoxRequests();
            return;
        }
        if (deadline.hasExpired())
            break;
    }
    // Unwinding now would destroy the objects that the job still uses.
    std::fprintf(stderr, "vaultora: a job did not stop within %d s while the program was ending; ending without it.\n",
                 kReleasedJobLimitMs / 1000);
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

ProgressRunResult RunUnderProgress(ProgressDialog& dialog, WorkerThread& worker)
{
    RunningDialogs().push_back(&dialog);
    dialog.Exec();
    auto& running = RunningDialogs();
    running.erase(std::remove(running.begin(), running.end(), &dialog), running.end());
    WaitForWorker(dialog, worker);
    return {worker.GetReturnCode(), IsCancelRequested(&dialog)};
}

void CancelJobsForExit()
{
    ReleaseMessageBoxRequests();
    for (ProgressDialog* dialog : RunningDialogs())
        dialog->CancelForExit();
}

} // namespace vora::vaultora

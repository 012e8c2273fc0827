#pragma once

#include "util/Progress.h"

namespace vora::vaultora {

class ProgressDialog;
class WorkerThread;

// How a job that ran under a progress dialog ended.
struct ProgressRunResult
{
    int code = 0;
    bool cancelled = false;

    // Neither cancelled nor failed.
    bool Succeeded() const { return !cancelled && code >= 0; }
};

// The cancel check is util's (util/Progress.h); the windows name it from here as well.
using vora::util::IsCancelRequested;

// Shows the dialog modally while the started worker drives it, then waits for the worker to end. Every long job
// of the windows comes back through here, so this is where a job that must not be waited for is given up: when
// the dialog's loop was ended from outside (the program is ending), the job is cancelled, its calls to the window
// return at once, and if it still has not stopped after a few seconds the process ends without it.
ProgressRunResult RunUnderProgress(ProgressDialog& dialog, WorkerThread& worker);

// The program is about to end (its device went away): every job running under a dialog is cancelled, and the
// message boxes that workers ask for are no longer shown. GUI thread.
void CancelJobsForExit();

} // namespace vora::vaultora

#pragma once

namespace vora::util {
class IProgressDlg;
}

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

// The user asked to stop a job whose dialog takes cancels. Null is never cancelled.
bool IsCancelRequested(vora::util::IProgressDlg* dialog);

// Shows the dialog modally while the started worker drives it, then waits for the worker to end. Every long job
// of the windows comes back through here, so this is where a job that must not be waited for is given up.
ProgressRunResult RunUnderProgress(ProgressDialog& dialog, WorkerThread& worker);

} // namespace vora::vaultora

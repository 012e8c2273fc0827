#include "app/ProgressRun.h"

#include "app/ProgressDialog.h"
#include "app/WorkerThread.h"

namespace vora::vaultora {

namespace {

// The one wait for the end of a job shown under a dialog.
void WaitForWorker(WorkerThread& worker)
{
    worker.wait();
}

} // namespace

bool IsCancelRequested(vora::util::IProgressDlg* dialog)
{
    return dialog && dialog->IsCancelEnabled() && dialog->IsCancelled();
}

ProgressRunResult RunUnderProgress(ProgressDialog& dialog, WorkerThread& worker)
{
    dialog.Exec();
    WaitForWorker(worker);
    return {worker.GetReturnCode(), IsCancelRequested(&dialog)};
}

} // namespace vora::vaultora

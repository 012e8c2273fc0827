#include "transfer/StoreDeleteJob.h"

#include "app/ProgressDialog.h"
#include "app/ProgressRun.h"
#include "app/TimedProgressJob.h"
#include "app/Translate.h"

namespace vora::vaultora {

namespace {

struct DeleteJob
{
    MovedStoreItems items;
    util::IProgressDlg* dialog = nullptr;
};

// On the job's own thread; its progress calls come from a thread the dialog does not take them from, and only its
// cancel is read.
int RunDeleteJob(void* data)
{
    auto* job = static_cast<DeleteJob*>(data);
    return job->items.Remove(job->dialog, MovedStoreItems::OnFailure::Stop);
}

} // namespace

StoreDeleteOutcome DeleteStoreItems(QWidget* parent, const std::vector<std::wstring>& paths)
{
    DeleteJob job;
    for (const std::wstring& path : paths)
        job.items.Add(path);
    ProgressDialog dialog(parent);
    dialog.SetPartialBarVisible(false);
    dialog.SetCancelEnabled(true);
    dialog.SetDialogTitle(Translate(kDeletingText).toStdWString().c_str());
    job.dialog = &dialog;
    // The job's progress cannot be measured: the bar follows a clock.
    TimedProgressJob timed(100);
    StoreDeleteOutcome outcome;
    outcome.code = timed.Run(&RunDeleteJob, &job, dialog);
    outcome.cancelled = IsCancelRequested(&dialog) || outcome.code == E_REQUEST_ABORTED;
    if (dialog.GetResult() < 0 && outcome.code >= 0)
        outcome.code = static_cast<int>(dialog.GetResult());
    outcome.failedAt = job.items.FailedAt();
    outcome.effects = job.items.Effects();
    EndStoreJob(outcome.effects);
    return outcome;
}

} // namespace vora::vaultora

#include "transfer/CopyRun.h"

namespace vora::vaultora {

CopyOutcome RunUnderDialog(ProgressDialog& dialog, CopyThread& thread)
{
    thread.RunAsync();
    CopyOutcome outcome;
    outcome.run = RunUnderProgress(dialog, thread);
    outcome.transferred = thread.GetTransferredUrls();
    outcome.failedOnlyByLeftOut = thread.FailedOnlyByLeftOutItems();
    outcome.sourcesStayed = thread.SourcesStayed();
    outcome.effects = thread.GetStoreEffects();
    // Once, here, for every window that runs a copy.
    EndStoreJob(outcome.effects);
    return outcome;
}

} // namespace vora::vaultora

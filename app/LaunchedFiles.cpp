#include "app/LaunchedFiles.h"

#include "util/Progress.h"

namespace vora::vaultora {

int LaunchedFileList::WriteBackAll(util::IProgressDlg* dialog)
{
    // Under a timed job this call comes from the job's thread and leaves the bars to the clock.
    if (dialog)
        dialog->JobIoBegin(0);
    // Nothing adds entries yet, so there is no copy to compare or write back.
    if (dialog)
        dialog->JobIoEnd(0);
    return 0;
}

} // namespace vora::vaultora

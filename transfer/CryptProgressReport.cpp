#include "transfer/CryptProgressReport.h"

#include "crypt/ICrypt.h"
#include "util/Progress.h"

#include <algorithm>

namespace vora::vaultora {

std::uint64_t ReportCryptProgress(util::IProgressDlg* dialog, std::uint64_t completedBytes, std::uint64_t total,
                                  std::uint64_t done, int phase)
{
    switch (phase) {
    case crypt::CryptPhaseStart:
        completedBytes = 0;
        dialog->JobIoBeginPartial(util::BytesToProgressSteps(total));
        break;
    case crypt::CryptPhaseProgress: {
        const std::uint64_t previous = std::min(completedBytes, done);
        const int partial = util::BytesToProgressSteps(done - previous);
        if (partial > 0)
            dialog->JobIoCompletedStepsPartial(partial);
        const int before = util::BytesToProgressSteps(previous);
        const int now = util::BytesToProgressSteps(done);
        if (before != now)
            dialog->JobIoCompletedSteps(now - before);
        completedBytes = done;
        break;
    }
    case crypt::CryptPhaseEnd:
        completedBytes = 0;
        dialog->JobIoEndPartial();
        break;
    default:
        break;
    }
    util::FormatProgressText(dialog, done, total);
    return completedBytes;
}

} // namespace vora::vaultora

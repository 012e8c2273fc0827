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
        dialog->JobIoBeginPartial(util::BytesToProgressSteps(total));
        util::FormatProgressText(dialog, 0, total);
        return 0;
    case crypt::CryptPhaseProgress: {
        const std::uint64_t previous = std::min(completedBytes, done);
        const int partial = util::BytesToProgressSteps(done - previous);
        if (partial > 0)
            dialog->JobIoCompletedStepsPartial(partial);
        const int before = util::BytesToProgressSteps(previous);
        const int now = util::BytesToProgressSteps(done);
        if (before != now)
            dialog->JobIoCompletedSteps(now - before);
        util::FormatProgressText(dialog, done, total);
        return done;
    }
    case crypt::CryptPhaseEnd: {
        // The engine ends every file with its whole size as done, also one that failed; and the size it counts a
        // store file by holds a header and padding that never become bytes of the copy. The file's remaining steps
        // go on the total bar, which was counted by that size, and the line says what was written.
        const std::uint64_t written = std::min(completedBytes, total);
        const int rest = util::BytesToProgressSteps(total) - util::BytesToProgressSteps(written);
        if (rest > 0)
            dialog->JobIoCompletedSteps(rest);
        dialog->JobIoEndPartial();
        util::FormatProgressText(dialog, written, written);
        return 0;
    }
    default:
        util::FormatProgressText(dialog, done, total);
        return completedBytes;
    }
}

} // namespace vora::vaultora

#pragma once

#include <cstdint>

namespace vora::util {
class IProgressDlg;
}

namespace vora::vaultora {

// Moves the dialog's file bar and total bar for one call of the engine's progress callback and sets the byte
// text. `completedBytes` is what the previous call of the same file reported; the result is the value to keep
// for the next call.
std::uint64_t ReportCryptProgress(util::IProgressDlg* dialog, std::uint64_t completedBytes, std::uint64_t total,
                                  std::uint64_t done, int phase);

} // namespace vora::vaultora

#pragma once

namespace vora::vaultora::SetupWizardPageId {

// The wizard's pages in the order they are shown; the first is the start page.
inline constexpr int Introduction = 0;
inline constexpr int Eula = 1;
inline constexpr int Password = 2;
inline constexpr int Finalize = 3;

} // namespace vora::vaultora::SetupWizardPageId

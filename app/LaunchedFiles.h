#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vora::util {
class IProgressDlg;
}

namespace vora::vaultora {

// One store file decrypted below the launch folder and opened in a host application.
struct LaunchedFile
{
    std::wstring path;
    std::uint64_t writeTime = 0; // _FILETIME ticks right after decryption
};

// The application's record of opened store files. Opening files comes with the main window; until then the
// list stays empty and writing back has nothing to do. Copies left in the launch folder by an earlier run are
// left alone here: only the full write-back may touch them.
class LaunchedFileList
{
public:
    const std::vector<LaunchedFile>& Files() const { return m_files; }
    bool IsEmpty() const { return m_files.empty(); }

    // Writes back every copy that changed; returns 0.
    int WriteBackAll(util::IProgressDlg* dialog);

private:
    std::vector<LaunchedFile> m_files;
};

} // namespace vora::vaultora

#pragma once

#include <cstdint>

#include <pthread.h>

namespace vora::util {

// A long operation's report to whoever shows its progress. Progress counts steps: one per folder and one per
// started 512 KiB of a file. The slot order of these interfaces is fixed; add new operations at the end only.
class IProgress
{
public:
    virtual void JobIoBegin(int steps) = 0;
    virtual void JobIoEnd(long result) = 0;
    virtual void JobIoCompletedSteps(int steps) = 0;
    // Shows the text of the status code (placeholders from the further arguments) and of the system error;
    // nothing when both are 0. Returns after the message was acknowledged.
    virtual void ReportError(int statusCode, int systemError, ...) = 0;
    // The thread whose calls are accepted.
    virtual void SetWorkerThread(pthread_t thread) = 0;
    virtual ~IProgress() = 0;
};

inline IProgress::~IProgress() { }

// Adds a partial bar for the current file.
class IProgressDouble : public IProgress
{
public:
    ~IProgressDouble() override { }
    virtual void JobIoBeginPartial(int steps) = 0;
    virtual void JobIoEndPartial() = 0;
    virtual void JobIoCompletedStepsPartial(int steps) = 0;
};

// The progress dialog's whole contract.
class IProgressDlg : public IProgressDouble
{
public:
    ~IProgressDlg() override { }
    virtual void SetMessageText(const wchar_t* text) = 0;
    virtual void SetMessageText2(const wchar_t* text) = 0;
    virtual void SetMessageText3(const wchar_t* text) = 0;
    virtual void SetDialogTitle(const wchar_t* title) = 0;
    // Runs modally until JobIoEnd and returns its result.
    virtual int Exec() = 0;
    // The result given to JobIoEnd is negative.
    virtual bool Failed() = 0;
    virtual void SetCancelEnabled(bool enabled) = 0;
    virtual bool IsCancelEnabled() = 0;
    virtual bool IsCancelled() = 0;
    virtual void SetPartialBarVisible(bool visible) = 0;
    virtual bool IsPartialBarVisible() = 0;
    // What the job wrote is being flushed onto the disk that holds it (the device when device is set), which can
    // take a while after the last byte was copied: the dialog says so, and shows work without a known end until
    // JobIoEnd. A dialog that shows no such thing leaves it.
    virtual void JobIoFlushBegin(bool device) { (void)device; }
};

// The one cancel check: the user asked to stop a job whose dialog takes cancels. Null is never cancelled.
bool IsCancelRequested(IProgressDlg* dialog);

inline constexpr std::uint64_t kProgressStepBytes = 524288;

// One step per started 512 KiB; 0 bytes give 0.
int BytesToProgressSteps(std::uint64_t bytes);
// Steps of one existing regular file, else 0.
int GetFileProgressSteps(const wchar_t* path);
// Steps of a folder tree: its files plus one per folder. Processes the calling thread's events and stops early
// when the dialog's cancel is enabled and pressed. A link back into a folder being walked adds nothing.
int GetDirectoryProgressSteps(const wchar_t* path, IProgressDlg* dialog);
// Sets the dialog's third line to the byte counts ("512 / 1024 bytes", "1.50 / 3.00 MB    (1572864 bytes)").
void FormatProgressText(IProgressDlg* dialog, std::uint64_t done, std::uint64_t total);

// State kept between calls of CopyProgressCallback.
struct CopyProgressContext
{
    IProgressDlg* dialog = nullptr;
    int callCount = 0;
    std::uint64_t pendingBytes = 0;
    std::uint64_t lastTransferred = 0;
};

inline constexpr std::uint32_t kCopyProgressContinue = 0;
inline constexpr std::uint32_t kCopyProgressCancel = 1;
inline constexpr std::uint32_t kCopyProgressQuiet = 3;

// A copy-progress routine; context points to a CopyProgressContext.
std::uint32_t CopyProgressCallback(std::uint64_t totalSize, std::uint64_t transferred, std::uint64_t streamSize,
                                   std::uint64_t streamTransferred, std::uint32_t streamNumber, std::uint32_t reason,
                                   int sourceHandle, int destinationHandle, void* context);

} // namespace vora::util

/*
 * Two test doubles stand in for the progress dialog and the folder-copy context, keeping what a
 * worker reports in public fields that a test reads afterwards. RecordingProgress adds up
 * completed and per-file steps, keeps the last message texts, title and end result, and sets its
 * cancel flag once the completed steps reach cancelAfterSteps. Exec and Failed answer from the
 * stored end result. RecordingCopyContext hands out the dialog it was built with and records the
 * per-file byte count, how often that count was set, and each failed source with its status.
 */
#pragma once

#include "store/StoreOperations.h"
#include "util/Progress.h"

#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <utility>
#include <vector>

namespace vora::test {

// An IProgressDlg that records what a worker reports, for tests without a window. Cancel can be requested
// up front or after a number of completed steps.
class RecordingProgress : public vora::util::IProgressDlg
{
public:
    void JobIoBegin(int steps) override { begunSteps = steps; }
    void JobIoEnd(long result) override { endResult = result; }
    void JobIoCompletedSteps(int steps) override
    {
        completedSteps += steps;
        // With cancelAfterSteps 10, reports of 4 and then 6 reach 10 and set cancelled, so the
        // worker's next IsCancelled sees true; 0 cancels on the first report.
        if (cancelAfterSteps >= 0 && completedSteps >= cancelAfterSteps)
            cancelled = true;
    }
    // Only the status code is kept; the message arguments are ignored.
    void ReportError(int statusCode, int, ...) override { errors.push_back(statusCode); }
    void SetWorkerThread(pthread_t) override { }
    void JobIoBeginPartial(int) override { }
    void JobIoEndPartial() override { }
    void JobIoCompletedStepsPartial(int steps) override { partialSteps += steps; }
    void SetMessageText(const wchar_t* text) override { text1 = QString::fromWCharArray(text); }
    // Every second-line text is appended under the mutex, so all of them stay in order, while the
    // other texts keep only the last one.
    void SetMessageText2(const wchar_t* text) override
    {
        QMutexLocker lock(&mutex);
        texts2 << QString::fromWCharArray(text);
    }
    void SetMessageText3(const wchar_t* text) override { text3 = QString::fromWCharArray(text); }
    void SetDialogTitle(const wchar_t* text) override { title = QString::fromWCharArray(text); }
    // No loop runs: it returns what JobIoEnd stored, or 0 if the job never ended.
    int Exec() override { return static_cast<int>(endResult); }
    bool Failed() override { return endResult < 0; }
    void SetCancelEnabled(bool enabled) override { cancelEnabled = enabled; }
    bool IsCancelEnabled() override { return cancelEnabled; }
    bool IsCancelled() override { return cancelled; }
    void SetPartialBarVisible(bool visible) override { partialVisible = visible; }
    bool IsPartialBarVisible() override { return partialVisible; }

    std::atomic<int> completedSteps {0};
    std::atomic<int> partialSteps {0};
    int begunSteps = 0;
    long endResult = 0;
    std::vector<int> errors;
    QString text1, text3, title;
    QStringList texts2;
    QMutex mutex;
    bool cancelEnabled = true;
    std::atomic<bool> cancelled {false};
    // -1 never cancels by count; set it before the worker starts.
    int cancelAfterSteps = -1;
    bool partialVisible = false;
};

// The copy context of a folder copy: a dialog, the per-file byte count and the sources that failed.
class RecordingCopyContext : public vora::vaultora::IStoreCopyContext
{
public:
    explicit RecordingCopyContext(vora::util::IProgressDlg* dialog = nullptr)
        : m_dialog(dialog)
    {
    }
    vora::util::IProgressDlg* GetProgressDialog() override { return m_dialog; }
    void SetCompletedBytes(std::uint64_t bytes) override
    {
        completedBytes = bytes;
        // Counts every call, so a test can tell how often the per-file count was reset.
        ++resets;
    }
    void NoteFailedSource(const std::wstring& source, HRESULT status) override
    {
        failed.emplace_back(QString::fromStdWString(source), status);
    }

    std::uint64_t completedBytes = 0;
    int resets = 0;
    std::vector<std::pair<QString, HRESULT>> failed;

private:
    vora::util::IProgressDlg* m_dialog;
};

} // namespace vora::test

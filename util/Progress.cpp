/*
 * Turns sizes into progress steps for the IProgressDlg bars and reports a running copy to one.
 * GetDirectoryProgressSteps walks a tree through DirectorySteps, letting events run and honouring
 * cancel between entries. CopyProgressCallback is called again and again during a copy, with a
 * CopyProgressContext that carries bytes not yet reported. Steps therefore come out whole, and a
 * last partial step is reported once the copy reaches its total. FormatProgressText renders the
 * byte counts into the dialog's third line.
 */
#include "util/Progress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <set>
#include <utility>

#include <sys/stat.h>

namespace vora::util {

namespace {

using FolderId = std::pair<dev_t, ino_t>;

// stat follows links, so a link to a folder yields that folder's device and inode.
bool FolderIdentity(const QString& path, FolderId* id)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    *id = {st.st_dev, st.st_ino};
    return true;
}

// The folders of the current walk path: a link leading back to one of them would never end.
int DirectorySteps(const QString& path, IProgressDlg* dialog, std::set<FolderId>& walking)
{
    FolderId id;
    if (!FolderIdentity(path, &id))
        return 0;
    // Already on the current walk path: a loop through a link, counted as nothing.
    if (!walking.insert(id).second)
        return 0;

    int steps = 0;
    const QFileInfoList entries = QDir(path).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        // Runs once per entry, so the dialog stays responsive and can deliver a cancel during a
        // long walk.
        QCoreApplication::processEvents();
        // On cancel, the count so far plus this folder's own step is returned, not zero.
        if (IsCancelRequested(dialog))
            break;
        if (entry.isDir())
            steps += DirectorySteps(entry.filePath(), dialog, walking);
        else if (entry.isFile())
            steps += BytesToProgressSteps(static_cast<std::uint64_t>(entry.size()));
    }
    // Erased on the way back, so a folder reached again through another, non-looping link is
    // counted again.
    walking.erase(id);
    // The added one is this folder's own step. Example: a folder holding one 1 MiB file and an
    // empty subfolder gives 2 + 1 + 1 = 4.
    return steps + 1;
}

void ReportSteps(IProgressDlg* dialog, int steps)
{
    if (steps <= 0)
        return;
    // Steps go to the partial bar while it is shown, else to the main bar.
    if (dialog->IsPartialBarVisible())
        dialog->JobIoCompletedStepsPartial(steps);
    else
        dialog->JobIoCompletedSteps(steps);
}

} // namespace

bool IsCancelRequested(IProgressDlg* dialog)
{
    return dialog && dialog->IsCancelEnabled() && dialog->IsCancelled();
}

int BytesToProgressSteps(std::uint64_t bytes)
{
    if (bytes == 0)
        return 0;
    // Rounds up: 1 byte and 524288 bytes each give 1 step, and 524289 gives 2.
    return static_cast<int>((bytes + kProgressStepBytes - 1) / kProgressStepBytes);
}

int GetFileProgressSteps(const wchar_t* path)
{
    if (!path)
        return 0;
    const QFileInfo info(QString::fromWCharArray(path));
    if (!info.exists() || !info.isFile())
        return 0;
    return BytesToProgressSteps(static_cast<std::uint64_t>(info.size()));
}

int GetDirectoryProgressSteps(const wchar_t* path, IProgressDlg* dialog)
{
    if (!path)
        return 0;
    const QString folder = QString::fromWCharArray(path);
    const QFileInfo info(folder);
    if (!info.exists() || !info.isDir())
        return 0;
    std::set<FolderId> walking;
    return DirectorySteps(folder, dialog, walking);
}

void FormatProgressText(IProgressDlg* dialog, std::uint64_t done, std::uint64_t total)
{
    // Shared texts of the program's catalogue; the numbers keep one form in every language.
    const auto translated = [](const char* text) { return QCoreApplication::translate("MainPrj", text); };
    const QString doneBytes = QString::number(done);
    QString text;
    // Up to 1024 bytes the text is in bytes. Above that, the unit is chosen from total alone, so
    // done is shown in the same unit.
    if (total <= 1024) {
        text = done == 0 ? translated(QT_TRANSLATE_NOOP("MainPrj", "%1 bytes")).arg(total)
                         : translated(QT_TRANSLATE_NOOP("MainPrj", "%1 / %2 bytes")).arg(doneBytes).arg(total);
    } else {
        const char* unit = QT_TRANSLATE_NOOP("MainPrj", "KB");
        float divisor = 1024.0f;
        // Example: total 3145728 is over 1 MiB but not over 1 GiB, so MB is used; done 1572864
        // then reads "1.50 / 3.00 MB    (1572864 bytes)".
        if (total > 1073741824ULL) {
            unit = QT_TRANSLATE_NOOP("MainPrj", "GB");
            divisor = 1073741824.0f;
        } else if (total > 1048576ULL) {
            unit = QT_TRANSLATE_NOOP("MainPrj", "MB");
            divisor = 1048576.0f;
        }
        const auto units = [divisor](std::uint64_t bytes) {
            return QString::number(static_cast<double>(static_cast<float>(bytes) / divisor), 'f', 2);
        };
        text = done == 0 ? QStringLiteral("%1 %2").arg(units(total), translated(unit))
                         : translated(QT_TRANSLATE_NOOP("MainPrj", "%1 / %2 %3    (%4 bytes)"))
                               .arg(units(done), units(total), translated(unit), doneBytes);
    }
    if (dialog)
        dialog->SetMessageText3(text.toStdWString().c_str());
}

std::uint32_t CopyProgressCallback(std::uint64_t totalSize, std::uint64_t transferred, std::uint64_t /*streamSize*/,
                                   std::uint64_t /*streamTransferred*/, std::uint32_t /*streamNumber*/,
                                   std::uint32_t reason, int /*sourceHandle*/, int /*destinationHandle*/, void* context)
{
    auto* state = static_cast<CopyProgressContext*>(context);
    // Without a context or dialog, the routine answers kCopyProgressQuiet instead of continue.
    if (!state || !state->dialog)
        return kCopyProgressQuiet;
    // Only reason 0 updates progress; any other reason just continues.
    if (reason != 0)
        return kCopyProgressContinue;
    IProgressDlg* dialog = state->dialog;
    if (IsCancelRequested(dialog)) {
        dialog->SetMessageText2(L"");
        dialog->SetMessageText3(L"");
        return kCopyProgressCancel;
    }
    // The text is redrawn only on every fifth call.
    if (++state->callCount >= 5) {
        FormatProgressText(dialog, transferred, totalSize);
        state->callCount = 0;
    }
    // A transferred count that goes backwards adds nothing, but it becomes the new baseline.
    if (transferred > state->lastTransferred)
        state->pendingBytes += transferred - state->lastTransferred;
    state->lastTransferred = transferred;
    ReportSteps(dialog, static_cast<int>(state->pendingBytes / kProgressStepBytes));
    // The remainder below one step waits for later calls. Example: 1200000 pending bytes report 2
    // steps and keep 151424.
    state->pendingBytes %= kProgressStepBytes;
    // At the end, a leftover partial step is reported as one, matching the rounding up in
    // BytesToProgressSteps.
    if (transferred == totalSize && state->pendingBytes > 0) {
        ReportSteps(dialog, 1);
        state->pendingBytes = 0;
    }
    return kCopyProgressContinue;
}

} // namespace vora::util

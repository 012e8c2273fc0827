/*
 * Implements the shared base of both copy threads: binding the progress dialog to the worker,
 * starting and ending a job, asking before a replace, and collecting the items left out. LeaveOut
 * and NoteFailedSource gather messages and the first failing status while the job runs; EndJob
 * then shows them in boxes of up to ten, turns the job's code into a cancel or the first left-out
 * status, and closes the dialog. The engine reports through the static CryptProgress, whose data
 * pointer leads back to this thread, so byte progress and cancel checks reach the dialog.
 */
#include "transfer/CopyThread.h"

#include "app/SingleApplication.h"
#include "app/Translate.h"
#include "app/WTMessageBoxDialog.h"
#include "transfer/CryptProgressReport.h"
#include "util/Progress.h"
#include "util/Question.h"

#include <QDir>
#include <QMessageBox>

#include <algorithm>
#include <string>

#include <pthread.h>

namespace vora::vaultora {

namespace {

const char kAttention[] = QT_TRANSLATE_NOOP("MainPrj", "Attention!");
const char kError[] = QT_TRANSLATE_NOOP("MainPrj", "Error");
const char kLeftOut[] = QT_TRANSLATE_NOOP("MainPrj", "%1 was left out:\n%2");

// Items left out that one box names at most; each further group gets a box of its own.
constexpr qsizetype kLeftOutPerBox = 10;

} // namespace

const char CopyThread::kDirectoryExists[] = QT_TRANSLATE_NOOP(
    "MainPrj", "Directory '%s' already exists.\nContinuing will overwrite existing files.\nDo you want to continue?");

CopyThread::CopyThread(ProgressDialog* dialog, const QList<QUrl>& sources)
    : m_dialog(dialog)
    , m_sources(sources)
    , m_boxParent(SingleApplication::CurrentActivationWindow())
{
    // Sorted once, so a job walks its sources in QUrl order whatever order they were given in.
    std::sort(m_sources.begin(), m_sources.end());
}

QList<QUrl> CopyThread::GetTransferredUrls() const
{
    return m_transferred;
}

void CopyThread::RunAsync()
{
    WorkerThread::RunAsync(&CopyThread::ThreadProc, this);
}

int CopyThread::ThreadProc(void* self)
{
    return static_cast<CopyThread*>(self)->RunJob();
}

ProgressDialog* CopyThread::GetProgressDialog()
{
    return m_dialog;
}

void CopyThread::SetCompletedBytes(std::uint64_t bytes)
{
    m_completedBytes = bytes;
}

void CopyThread::NoteFailedSource(const std::wstring& sourcePath, HRESULT status)
{
    // The flag is set for a full device or a cancel too, so the current source still counts as
    // incomplete; only its message is skipped.
    m_sourceFailed = true;
    // A full device and a cancel stop the whole job, which says so itself.
    if (status == E_NOT_ENOUGH_SPACE || status == E_REQUEST_ABORTED)
        return;
    LeaveOut(QDir::toNativeSeparators(QString::fromStdWString(sourcePath)), status);
}

void CopyThread::LeaveOut(const QString& item, HRESULT status)
{
    LeaveOut(item, status, util::ErrorText(status));
}

void CopyThread::LeaveOut(const QString& item, HRESULT status, const QString& reason)
{
    LeaveOutWithText(Translate(kLeftOut).arg(item, reason), status);
}

void CopyThread::LeaveOutWithText(const QString& text, HRESULT status)
{
    m_sourceFailed = true;
    m_leftOut.append(text);
    // Only the first status is kept, and a left-out item given a success status still records
    // E_FAIL, so EndJob can never end such a job as a success.
    if (SUCCEEDED(m_firstLeftOut))
        m_firstLeftOut = FAILED(status) ? status : E_FAIL;
}

void CopyThread::ShowLeftOut()
{
    // With 23 messages, first takes 0, 10 and 20: three boxes of 10, 10 and 3 messages, each
    // separated by a blank line.
    for (qsizetype first = 0; first < m_leftOut.size(); first += kLeftOutPerBox)
        ShowError(m_leftOut.mid(first, kLeftOutPerBox).join(QStringLiteral("\n\n")));
}

bool CopyThread::IsCancelRequested() const
{
    return util::IsCancelRequested(m_dialog);
}

bool CopyThread::StartJob(const char* title)
{
    if (!m_dialog)
        return true;
    m_dialog->SetWorkerThread(pthread_self());
    m_dialog->SetDialogTitle(Translate(title).toStdWString().c_str());
    // A cancel before the job began opens and at once ends the dialog with zero steps, so its loop
    // finishes with nothing done.
    if (!IsCancelRequested())
        return true;
    m_dialog->JobIoBegin(0);
    m_dialog->JobIoEnd(0);
    return false;
}

void CopyThread::BeginSteps(int steps)
{
    if (m_dialog)
        m_dialog->JobIoBegin(steps);
}

void CopyThread::CompleteSteps(int steps)
{
    if (m_dialog)
        m_dialog->JobIoCompletedSteps(steps);
}

HRESULT CopyThread::EndJob(HRESULT code)
{
    // Shown now: no manifest is held any more and nothing else is being asked.
    ShowLeftOut();
    // Cleared first, so only the left-out branch below can set it.
    m_failedOnlyByLeftOut = false;
    // A cancelled job says so, also when what it did before the cancel went well: a move must delete nothing.
    if (IsCancelRequested()) {
        code = E_REQUEST_ABORTED;
    } else if (SUCCEEDED(code) && FAILED(m_firstLeftOut)) {
        code = m_firstLeftOut;
        m_failedOnlyByLeftOut = true;
    }
    if (m_dialog) {
        m_dialog->SetMessageText2(L"");
        m_dialog->JobIoEnd(code);
    }
    return code;
}

void CopyThread::ShowDeleting()
{
    if (m_dialog)
        m_dialog->SetMessageText(Translate(kDeletingText).toStdWString().c_str());
}

int CopyThread::AskReplace(const char* question, const QString& item)
{
    if (!m_dialog)
        return QMessageBox::No;
    const QString text = util::ReplaceQuestionText(Translate(question), item);
    const std::wstring title = Translate(kAttention).toStdWString();
    const std::wstring wideText = text.toStdWString();
    // Blocks the worker until the user answers; No is the default button.
    return ShowMessageBoxBlocking(m_boxParent.data(), title.c_str(), wideText.c_str(),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Information, QMessageBox::No);
}

void CopyThread::ShowError(const QString& text, QWidget* parent)
{
    if (!m_dialog)
        return;
    const std::wstring title = Translate(kError).toStdWString();
    const std::wstring wideText = text.toStdWString();
    ShowMessageBoxBlocking(parent, title.c_str(), wideText.c_str(), QMessageBox::Ok, QMessageBox::Critical);
}

int CopyThread::CryptProgress(std::uint64_t total, std::uint64_t done, int phase, void* data)
{
    auto* context = static_cast<IStoreCopyContext*>(data);
    // The pointer is cast back to IStoreCopyContext before the downcast because ProgressData
    // passed that base; casting the void pointer straight to CopyThread could miss the base's
    // offset within the object. A null pointer gives 0, letting the engine go on.
    return context ? static_cast<CopyThread*>(context)->OnCryptProgress(total, done, phase) : 0;
}

int CopyThread::OnCryptProgress(std::uint64_t total, std::uint64_t done, int phase)
{
    if (!m_dialog)
        return 0;
    // ReportCryptProgress returns the running byte total that the next call starts from.
    m_completedBytes = ReportCryptProgress(m_dialog, m_completedBytes, total, done, phase);
    // 1 tells the engine to stop, 0 to go on.
    return IsCancelRequested() ? 1 : 0;
}

} // namespace vora::vaultora

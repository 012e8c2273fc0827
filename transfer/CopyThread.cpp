#include "transfer/CopyThread.h"

#include "app/SingleApplication.h"
#include "app/Translate.h"
#include "app/WTMessageBoxDialog.h"
#include "transfer/CryptProgressReport.h"
#include "util/Progress.h"

#include <QDir>
#include <QMessageBox>

#include <algorithm>
#include <string>

#include <pthread.h>

namespace vora::vaultora {

namespace {

const char kAttention[] = QT_TRANSLATE_NOOP("MainPrj", "Attention!");
const char kError[] = QT_TRANSLATE_NOOP("MainPrj", "Error");

} // namespace

CopyThread::CopyThread(ProgressDialog* dialog, const QList<QUrl>& sources)
    : m_dialog(dialog)
    , m_sources(sources)
    , m_boxParent(SingleApplication::CurrentActivationWindow())
{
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

void CopyThread::NoteFailedSource(const std::wstring&, HRESULT)
{
    m_sourceFailed = true;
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

void CopyThread::EndJob(HRESULT code)
{
    if (!m_dialog)
        return;
    m_dialog->SetMessageText2(L"");
    m_dialog->JobIoEnd(code);
}

int CopyThread::AskReplace(const char* question, const QString& item)
{
    if (!m_dialog)
        return QMessageBox::No;
    QString text = Translate(question);
    const qsizetype at = text.indexOf(QLatin1String("%s"));
    if (at >= 0)
        text.replace(at, 2, QLatin1String("%1"));
    text = text.arg(QDir::toNativeSeparators(item), 0, QLatin1Char(' '));
    const std::wstring title = Translate(kAttention).toStdWString();
    const std::wstring wideText = text.toStdWString();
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
    return context ? static_cast<CopyThread*>(context)->OnCryptProgress(total, done, phase) : 0;
}

int CopyThread::OnCryptProgress(std::uint64_t total, std::uint64_t done, int phase)
{
    if (!m_dialog)
        return 0;
    m_completedBytes = ReportCryptProgress(m_dialog, m_completedBytes, total, done, phase);
    return IsCancelRequested() ? 1 : 0;
}

} // namespace vora::vaultora

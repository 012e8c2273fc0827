/*
 * Carries a message box request from any thread to the GUI thread. CreateOnGuiThread builds the
 * object on the calling thread and moves it to the GUI thread. Exec raises exec_SI, which from a
 * worker blocks until exec_SL has shown the box and stored the button, and on the GUI thread calls
 * it directly. Open raises open_SI and returns, leaving the box to delete itself and then this
 * object. The counter g_releases lets shutdown answer worker requests with NoButton instead of
 * showing them.
 */
#include "app/WTMessageBoxDialog.h"

#include "app/MessageBox.h"

#include <QCoreApplication>
#include <QThread>

namespace vora::vaultora {

namespace {

QString FromWide(const wchar_t* text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

QThread* GuiThread()
{
    return QCoreApplication::instance() ? QCoreApplication::instance()->thread() : nullptr;
}

// A count rather than a flag: after two releases and one resume, requests stay released.
std::atomic<int> g_releases {0};

bool RequestsReleased()
{
    return g_releases.load(std::memory_order_acquire) > 0;
}

} // namespace

WTMessageBoxDialog::WTMessageBoxDialog(QWidget* parent, const wchar_t* title, const wchar_t* text,
                                       QMessageBox::StandardButtons buttons, QMessageBox::Icon icon,
                                       QMessageBox::StandardButton defaultButton)
    : QObject(nullptr)
    , m_parent(parent)
    , m_title(FromWide(title))
    , m_text(FromWide(text))
    , m_buttons(buttons)
    , m_icon(icon)
    , m_defaultButton(defaultButton)
    , m_fromWorker(QThread::currentThread() != GuiThread())
{
    // A worker waits inside the emit until the GUI thread's slot returns; on the GUI thread a
    // blocking queued connection would deadlock, so the slot runs at once.
    const Qt::ConnectionType execType = m_fromWorker ? Qt::BlockingQueuedConnection : Qt::DirectConnection;
    connect(this, &WTMessageBoxDialog::exec_SI, this, &WTMessageBoxDialog::exec_SL, execType);
    connect(this, &WTMessageBoxDialog::open_SI, this, &WTMessageBoxDialog::open_SL, Qt::AutoConnection);
}

WTMessageBoxDialog::~WTMessageBoxDialog()
{
    // The acquire pairs with Exec's release store, so the requester's last use of the object comes
    // before its memory is freed.
    m_released.load(std::memory_order_acquire);
}

int WTMessageBoxDialog::Exec()
{
    m_sent.store(true, std::memory_order_release);
    // Nobody is left to answer: no request, so no wait for a GUI thread that may no longer run its events.
    if (!(m_fromWorker && RequestsReleased()))
        emit exec_SI();
    // The slot stored the button before the blocking signal returned.
    const int result = m_result.load(std::memory_order_acquire);
    m_released.store(true, std::memory_order_release);
    // The object belongs to the GUI thread, so it is deleted there, after the requester has stored
    // m_released.
    deleteLater();
    return result;
}

void WTMessageBoxDialog::Open()
{
    m_sent.store(true, std::memory_order_release);
    emit open_SI();
}

int WTMessageBoxDialog::exec_SL()
{
    m_sent.load(std::memory_order_acquire);
    // Checked again on the GUI thread: a request queued before the release but delivered after it
    // is answered NoButton without a box.
    if (m_fromWorker && RequestsReleased()) {
        m_result.store(QMessageBox::NoButton, std::memory_order_release);
        return QMessageBox::NoButton;
    }
    MessageBox box(m_icon, m_title, m_text, m_buttons, m_parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    if (m_defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(m_defaultButton);
    // exec runs a nested event loop, so the GUI thread keeps handling events while a worker stays
    // blocked.
    const int result = box.exec();
    m_result.store(result, std::memory_order_release);
    return result;
}

void WTMessageBoxDialog::open_SL()
{
    m_sent.load(std::memory_order_acquire);
    auto* box
        = new MessageBox(m_icon, m_title, m_text, m_buttons, m_parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    if (m_defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(m_defaultButton);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Queued, so this object is deleted only after the box's destruction has finished and control
    // is back in the event loop.
    connect(box, &QObject::destroyed, this, &WTMessageBoxDialog::autodelete_SL, Qt::QueuedConnection);
    box->open();
}

void WTMessageBoxDialog::autodelete_SL(QObject*)
{
    deleteLater();
}

namespace {

WTMessageBoxDialog* CreateOnGuiThread(QWidget* parent, const wchar_t* title, const wchar_t* text,
                                      QMessageBox::StandardButtons buttons, QMessageBox::Icon icon,
                                      QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    auto* dialog = new WTMessageBoxDialog(parent, title, text, buttons, icon, defaultButton);
    // The object has no parent, so it can be moved; afterwards its slots and deleteLater run on
    // the GUI thread.
    dialog->moveToThread(GuiThread());
    return dialog;
}

} // namespace

void ReleaseMessageBoxRequests()
{
    g_releases.fetch_add(1, std::memory_order_acq_rel);
}

void ResumeMessageBoxRequests()
{
    g_releases.fetch_sub(1, std::memory_order_acq_rel);
}

int ShowMessageBoxBlocking(QWidget* parent, const wchar_t* title, const wchar_t* text,
                           QMessageBox::StandardButtons buttons, QMessageBox::Icon icon,
                           QMessageBox::StandardButton defaultButton)
{
    return CreateOnGuiThread(parent, title, text, buttons, icon, defaultButton)->Exec();
}

void ShowMessageBoxAsync(QWidget* parent, const wchar_t* title, const wchar_t* text,
                         QMessageBox::StandardButtons buttons, QMessageBox::Icon icon)
{
    CreateOnGuiThread(parent, title, text, buttons, icon)->Open();
}

} // namespace vora::vaultora

#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>

#include <atomic>

class QWidget;

namespace vora::vaultora {

// One message box requested by any thread and shown on the GUI thread. Created with new; Exec or Open
// hands the object over to the GUI thread, which deletes it.
class WTMessageBoxDialog : public QObject
{
    Q_OBJECT

public:
    // defaultButton NoButton lets the box choose; a question whose Yes destroys data passes No.
    WTMessageBoxDialog(QWidget* parent, const wchar_t* title, const wchar_t* text, QMessageBox::StandardButtons buttons,
                       QMessageBox::Icon icon, QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    ~WTMessageBoxDialog() override;

    // Shows the box modally and returns the pressed button; the object must not be used afterwards.
    int Exec();
    // Shows the box without waiting; the object deletes itself when the box is gone.
    void Open();

signals:
    // No result: the slot stores the pressed button, which the requester reads once the signal has returned.
    void exec_SI();
    void open_SI();

private slots:
    int exec_SL();
    void open_SL();
    void autodelete_SL(QObject* obj);

private:
    QWidget* m_parent;
    QString m_title;
    QString m_text;
    QMessageBox::StandardButtons m_buttons;
    QMessageBox::Icon m_icon;
    QMessageBox::StandardButton m_defaultButton;
    bool m_fromWorker;
    // Written by the GUI thread at the end of its box, read by the requester after the blocking signal: the
    // release/acquire pair states in our own code the order that Qt's hand-back guarantees.
    std::atomic<int> m_result {0};
    // Publishes the fields above to the GUI thread before the request is sent, and the requester's last use of
    // the object to the GUI thread that deletes it.
    std::atomic<bool> m_sent {false};
    std::atomic<bool> m_released {false};
};

// A modal box from any thread; returns the pressed QMessageBox::StandardButton. Off the GUI thread the
// caller waits until the user has answered, so the GUI thread must be running an event loop.
int ShowMessageBoxBlocking(QWidget* parent, const wchar_t* title, const wchar_t* text,
                           QMessageBox::StandardButtons buttons, QMessageBox::Icon icon,
                           QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
// The same box without waiting for the answer.
void ShowMessageBoxAsync(QWidget* parent, const wchar_t* title, const wchar_t* text,
                         QMessageBox::StandardButtons buttons, QMessageBox::Icon icon);

// While the program ends: a box that a worker thread asks for from now on, or asked for and is not shown yet, is
// never shown, and its requester gets NoButton at once (every requester takes it as No). A box already open stays
// until the ending loops close it. Each release holds until its resume.
void ReleaseMessageBoxRequests();
void ResumeMessageBoxRequests();

} // namespace vora::vaultora

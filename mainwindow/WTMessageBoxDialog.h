#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>

class QWidget;

namespace vora::vaultora {

// One message box requested by any thread and shown on the GUI thread. Created with new; Exec or Open
// hands the object over to the GUI thread, which deletes it.
class WTMessageBoxDialog : public QObject
{
    Q_OBJECT

public:
    WTMessageBoxDialog(QWidget* parent, const wchar_t* title, const wchar_t* text, QMessageBox::StandardButtons buttons,
                       QMessageBox::Icon icon);

    // Shows the box modally and returns the pressed button; the object must not be used afterwards.
    int Exec();
    // Shows the box without waiting; the object deletes itself when the box is gone.
    void Open();

signals:
    int exec_SI();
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
    int m_result = 0;
};

// A modal box from any thread; returns the pressed QMessageBox::StandardButton. Off the GUI thread the
// caller waits until the user has answered, so the GUI thread must be running an event loop.
int ShowMessageBoxBlocking(QWidget* parent, const wchar_t* title, const wchar_t* text,
                           QMessageBox::StandardButtons buttons, QMessageBox::Icon icon);
// The same box without waiting for the answer.
void ShowMessageBoxAsync(QWidget* parent, const wchar_t* title, const wchar_t* text,
                         QMessageBox::StandardButtons buttons, QMessageBox::Icon icon);

} // namespace vora::vaultora

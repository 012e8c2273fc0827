#pragma once

#include <QMessageBox>

namespace vora::vaultora {

// The program's message box: its own style sheet and icons.
class MessageBox : public QMessageBox
{
    Q_OBJECT

public:
    explicit MessageBox(QWidget* parent = nullptr);
    MessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
               QMessageBox::StandardButtons buttons = QMessageBox::NoButton, QWidget* parent = nullptr,
               Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    // Modal boxes of each kind; they return the button that closed the box.
    static int ShowWarning(QWidget* parent, const QString& title, const QString& text,
                           QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                           QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static int ShowCritical(QWidget* parent, const QString& title, const QString& text,
                            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static int ShowInformation(QWidget* parent, const QString& title, const QString& text,
                               QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                               QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static int ShowQuestion(QWidget* parent, const QString& title, const QString& text,
                            QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // The resource image that replaces the standard icon of a kind (empty for NoIcon).
    static QString IconResource(QMessageBox::Icon icon);

private:
    static int Show(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text,
                    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton);
};

} // namespace vora::vaultora

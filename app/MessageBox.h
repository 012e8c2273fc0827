#pragma once

#include <QMessageBox>

namespace vora::vaultora {

// A modal box of one kind: its icon, and the buttons it offers unless the caller names others. Called like a
// function, it returns the button that closed the box.
template<QMessageBox::Icon kIcon, int kButtons = QMessageBox::Ok> struct MessageBoxKind
{
    int operator()(QWidget* parent, const QString& title, const QString& text,
                   QMessageBox::StandardButtons buttons = QMessageBox::StandardButtons(kButtons),
                   QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) const;
};

// The program's message box: its own style sheet and icons.
class MessageBox : public QMessageBox
{
    Q_OBJECT

public:
    explicit MessageBox(QWidget* parent = nullptr);
    MessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
               QMessageBox::StandardButtons buttons = QMessageBox::NoButton, QWidget* parent = nullptr,
               Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    static constexpr MessageBoxKind<QMessageBox::Warning> ShowWarning {};
    static constexpr MessageBoxKind<QMessageBox::Critical> ShowCritical {};
    static constexpr MessageBoxKind<QMessageBox::Information> ShowInformation {};
    static constexpr MessageBoxKind<QMessageBox::Question, QMessageBox::Yes | QMessageBox::No> ShowQuestion {};

    // The resource image that replaces the standard icon of a kind (empty for NoIcon).
    static QString IconResource(QMessageBox::Icon icon);

private:
    template<QMessageBox::Icon, int> friend struct MessageBoxKind;
    static int Show(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text,
                    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton);
};

template<QMessageBox::Icon kIcon, int kButtons>
int MessageBoxKind<kIcon, kButtons>::operator()(QWidget* parent, const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) const
{
    return MessageBox::Show(kIcon, parent, title, text, buttons, defaultButton);
}

} // namespace vora::vaultora

#pragma once

#include "ui_FunctionKeysButtonBox.h"

#include <QWidget>

// The row of function-key buttons under the panels. It does no work of its own: every button only emits a
// signal, which the main window wires to its actions. The buttons never take the keyboard focus, so the
// panels keep it.
class FunctionKeysButtonBox
    : public QWidget
    , private Ui::FunctionKeysButtonBox
{
    Q_OBJECT

public:
    explicit FunctionKeysButtonBox(QWidget* parent = nullptr);

    // Help and Quit stay enabled; the other five follow the active panel.
    void SetCopyEnabled(bool enabled);
    void SetMoveEnabled(bool enabled);
    void SetMakeDirectoryEnabled(bool enabled);
    void SetDeleteEnabled(bool enabled);
    void SetRenameEnabled(bool enabled);

    bool IsCopyEnabled() const;
    bool IsMoveEnabled() const;
    bool IsMakeDirectoryEnabled() const;
    bool IsDeleteEnabled() const;
    bool IsRenameEnabled() const;

Q_SIGNALS:
    // Any of the buttons went down.
    void Pressed();
    void HelpClicked();
    void CopyClicked();
    void MoveClicked();
    void MakeDirectoryClicked();
    void DeleteClicked();
    void RenameClicked();
    void QuitClicked();

protected:
    void changeEvent(QEvent* event) override;
};

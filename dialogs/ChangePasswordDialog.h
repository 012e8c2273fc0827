#pragma once

#include "ui_ChangePasswordDialog.h"

#include <QDialog>

namespace vora::vaultora {

// Replaces the password and the reminder of an unlocked device. Only the wrapping of the master key changes, so
// the stored files stay as they are. The fields are checked while the user types; OK checks the old password.
class ChangePasswordDialog
    : public QDialog
    , private Ui::ChangePasswordDialog
{
    Q_OBJECT

public:
    explicit ChangePasswordDialog(QWidget* parent = nullptr);
    ~ChangePasswordDialog() override;

public Q_SLOTS:
    void accept() override;

protected:
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    bool ValidateInput();

private:
    bool ApplyPasswordChange();
    void SetTexts();
};

} // namespace vora::vaultora

#pragma once

#include "ui_ChangePasswordDialog.h"

#include <QDialog>
#include <QString>

namespace vora::vaultora {

// Replaces the password and the reminder of an unlocked device. Only the wrapping of the master key changes, so
// the stored files stay as they are. The fields are checked while the user types; OK checks the old password.
class ChangePasswordDialog
    : public QDialog
    , private Ui::ChangePasswordDialog
{
    Q_OBJECT

public:
    static constexpr int MinimumPasswordLength = 6;
    static constexpr int MaximumPasswordLength = 256;

    explicit ChangePasswordDialog(QWidget* parent = nullptr);
    ~ChangePasswordDialog() override;

    // The length rule of the setup wizard's password page.
    static bool ValidatePassword(const QString& password, QString& message);

public Q_SLOTS:
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    bool ValidateInput();
    void OnApplicationAvailableWindowBoundsChanged();
    void OnApplicationShown();
    void OnApplicationActivated();
    void OnWindowActivated();

private:
    bool ApplyPasswordChange();
    void UpdateCapsLockLabel();
    void SetTexts();
};

} // namespace vora::vaultora

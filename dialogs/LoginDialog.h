#pragma once

#include "ui_LoginDialog.h"

#include "dialogs/PasswordFields.h"

#include <QDialog>

class QSplashScreen;

namespace vora::vaultora {

// Unlocks the store with the device password. Failed attempts are counted in property 0 so that the count
// survives restarts: a warning after the 9th failure in a row, a wipe of the device after the 10th.
class LoginDialog
    : public QDialog
    , private Ui::LoginDialog
{
    Q_OBJECT

public:
    static constexpr int WarningFailedLoginCount = 9;
    static constexpr int WipeFailedLoginCount = 10;

    LoginDialog(QSplashScreen* splash, QWidget* parent = nullptr);
    ~LoginDialog() override;

    bool IsLoggedIn() const { return m_loggedIn; }
    int GetFailedLoginCount() const { return m_failedLoginCount; }

public Q_SLOTS:
    void accept() override;
    void reject() override;
    void ShowFirstTime();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void ResetToFactoryDefault();
    void Login();
    void LoadPasswordReminder();

private:
    void RetranslateTexts();
    void RetranslateButtons();
    bool LoadFailedLoginCount();
    bool SaveFailedLoginCount();
    bool ResetFailedLoginCount();
    bool IncrementFailedLoginCount();
    // Wipes the device after too many failures and tells the user what became of the data.
    void WipeAfterTooManyFailures();

    QSplashScreen* m_pSplashScreen;
    bool m_loggedIn = false;
    int m_failedLoginCount = 11;
    int m_minimumPasswordLength = MinimumPasswordLength;
};

} // namespace vora::vaultora

#pragma once

#include "ui_SetupWizard.h"

#include <QLocale>
#include <QString>
#include <QWizard>

class QSplashScreen;

namespace vora::vaultora {

// The first run on a device: language, licence agreement, password and reminder. Finishing saves the language,
// creates and saves the security block and stores the reminder; cancelling or any failure leaves the device
// unconfigured.
class SetupWizard
    : public QWizard
    , private Ui::SetupWizard
{
    Q_OBJECT

public:
    SetupWizard(QSplashScreen* splash, QWidget* parent = nullptr);

    QString GetPassword() const;
    QString GetPasswordReminder() const;
    QLocale GetSelectedLocale() const;

public Q_SLOTS:
    void reject() override;
    void accept() override;
    void ShowFirstTime();

protected:
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void ShowHelp();

private:
    // Closes the wizard with Rejected after telling the user the device is not configured and, after a failed
    // finish on a device without the room a save needs, how much it needs.
    void EndUnconfigured(bool failed);
    // Whether the device now holds the new security block: stored, not stored, or stored with the device not
    // confirming it.
    enum class Saved { Yes, No, Unconfirmed };
    Saved SaveConfiguration();
    bool CreatePassword();
    bool SavePasswordReminder();
    void UpdateWindowTitle();
    void RetranslateButtons();
    void CreatePages();

    QSplashScreen* m_pSplashScreen;
};

} // namespace vora::vaultora

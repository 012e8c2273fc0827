#pragma once

#include "ui_SettingsConfirmationWidget.h"

#include <QWidget>

namespace vora::vaultora {

class ConfirmationSettings;

// The settings page of the operations that ask before they run. It shows and stores the main window's flags.
class SettingsConfirmationWidget
    : public QWidget
    , private Ui::SettingsConfirmationWidget
{
    Q_OBJECT

public:
    explicit SettingsConfirmationWidget(QWidget* parent = nullptr);

    bool IsValid() const;
    void Load();
    // Writes the flags to "Settings.ini" and then keeps them; false when the file could not be opened or
    // written, with the flags as they were and, in failure, the system's reason.
    bool Save(QString* failure = nullptr);

Q_SIGNALS:
    void PageEdited();

protected:
    void changeEvent(QEvent* event) override;

private:
    // The flags of the application's activation window; null when that is not the main window.
    static ConfirmationSettings* FindMainWindow();
};

} // namespace vora::vaultora

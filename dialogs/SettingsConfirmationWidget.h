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
    // Sets the flags and writes them to "Settings.ini"; false when the file could not be opened or written.
    bool Save();

Q_SIGNALS:
    void PageEdited();

protected:
    void changeEvent(QEvent* event) override;

private:
    // The flags of the application's activation window; null when that is not the main window.
    static ConfirmationSettings* FindMainWindow();
};

} // namespace vora::vaultora

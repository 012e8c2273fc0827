#pragma once

class QSettings;

namespace vora::vaultora {

// The user's choice of operations that ask before they run: delete, copy and move, each on until the user turns
// it off. The main window holds them (as a base, so that the dialogs and views below it reach the flags through
// the application's activation window without depending on the window); "Settings.ini" keeps them.
class ConfirmationSettings
{
public:
    static constexpr const char kConfirmDeleteKey[] = "MainWindow/ConfirmDelete";
    static constexpr const char kConfirmCopyKey[] = "MainWindow/ConfirmCopy";
    static constexpr const char kConfirmMoveKey[] = "MainWindow/ConfirmMove";

    ConfirmationSettings() = default;
    virtual ~ConfirmationSettings();

    bool GetConfirmDelete() const { return m_confirmDelete; }
    void SetConfirmDelete(bool confirm) { m_confirmDelete = confirm; }
    bool GetConfirmCopy() const { return m_confirmCopy; }
    void SetConfirmCopy(bool confirm) { m_confirmCopy = confirm; }
    bool GetConfirmMove() const { return m_confirmMove; }
    void SetConfirmMove(bool confirm) { m_confirmMove = confirm; }

    // Writes the three keys (delete, copy, move), syncs, and is true when the file took them and is on the device.
    bool SaveConfirmationSettings(QSettings& settings) const;
    // A missing key leaves its flag as it is; a read error ends the restore at once with false.
    bool RestoreConfirmationSettings(QSettings& settings);

private:
    bool m_confirmDelete = true;
    bool m_confirmCopy = true;
    bool m_confirmMove = true;
};

} // namespace vora::vaultora

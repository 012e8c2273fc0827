#pragma once

#include "app/ConfirmationSettings.h"

#include <QList>
#include <QString>
#include <QUrl>

class PanelManager;
class QAction;
class QWidget;

namespace vora::vaultora {

// Whether a transfer asks before it starts. A plain bool says whether the caller has asked already (true: no
// question); otherwise the transfer asks, when the settings want it, "Copy/Move %1 item(s) to %2", and a paste,
// made with Paste(), asks "Paste %1 item(s) to %2".
class TransferConfirmation
{
public:
    // Not explicit: the callers that only say whether they asked pass their bool.
    TransferConfirmation(bool confirmed) // NOLINT(google-explicit-constructor)
        : m_question(confirmed ? Question::None : Question::Transfer)
    {
    }
    static TransferConfirmation Paste() { return TransferConfirmation(Question::Paste); }

    bool IsConfirmed() const { return m_question == Question::None; }
    bool IsPaste() const { return m_question == Question::Paste; }

private:
    enum class Question { None, Transfer, Paste };
    explicit TransferConfirmation(Question question)
        : m_question(question)
    {
    }
    Question m_question;
};

// What the panels, with their models, views and the store payload, ask of the main window, which sits above
// them: its transfer operations (every copy, move, drop and paste goes through them; they ask the questions and
// show the boxes of a transfer), the actions whose state the views share, the panels and the confirmation flags.
// The main window implements it; the browser finds it as the application's activation window (models, payload) or
// as a widget's top-level window (views).
class IPanelRequests : public ConfirmationSettings
{
public:
    ~IPanelRequests() override;

    // Null when there is no such window, or it is not a main window (a widget shown on its own in a test).
    static IPanelRequests* FromActivationWindow();
    static IPanelRequests* FromWidget(const QWidget* widget);

    // The two forms of a transfer. Sources and store items are local-file URLs (store items by their on-disk
    // paths); folders are paths, a store folder with its display path beside it. The confirmation says which
    // question the call asks, if any. Each is true when the work was done or there was none.
    using IntoStoreFolder = bool(const QList<QUrl>& items, const QString& storeFolder, const QString& displayFolder,
                                 TransferConfirmation confirmation);
    using IntoHostFolder = bool(const QList<QUrl>& items, const QString& hostFolder, TransferConfirmation confirmation);

    virtual IntoStoreFolder CopyToDevice = 0;
    virtual IntoStoreFolder MoveToDevice = 0;
    virtual IntoHostFolder CopyFromDevice = 0;
    virtual IntoHostFolder MoveFromDevice = 0;
    virtual IntoHostFolder CopyOnHost = 0;
    virtual IntoHostFolder MoveOnHost = 0;
    // Store items into another store folder, through plain copies that exist only while the copy runs. A move
    // deletes only the items that reached the folder whole.
    virtual IntoStoreFolder CopyInStore = 0;
    virtual IntoStoreFolder MoveInStore = 0;

    virtual QAction* GetRenameAction() const = 0;
    virtual QAction* GetMakeDirectoryAction() const = 0;
    virtual QAction* GetDeleteAction() const = 0;
    virtual QAction* GetCopyToClipboardAction() const = 0;
    virtual QAction* GetCutToClipboardAction() const = 0;
    virtual QAction* GetPasteFromClipboardAction() const = 0;
    virtual QAction* GetRefreshAction() const = 0;

    virtual PanelManager* GetPanelManager() const = 0;
};

} // namespace vora::vaultora

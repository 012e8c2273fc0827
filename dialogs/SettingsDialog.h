#pragma once

#include "ui_SettingsDialog.h"

#include <QDialog>

class QAbstractButton;
class QListWidgetItem;

namespace vora::vaultora {

class SettingsConfirmationWidget;

// The preferences window: a list of pages beside the chosen page. OK stores every page.
class SettingsDialog
    : public QDialog
    , private Ui::SettingsDialog
{
    Q_OBJECT

public:
    explicit SettingsDialog(QWidget* parent = nullptr);

public Q_SLOTS:
    void accept() override;

protected:
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void ChangeCurrentPage(QListWidgetItem* pCurrentItem, QListWidgetItem* pPreviousItem);
    void OnPageEdited();
    void OnButtonClicked(QAbstractButton* pButton);

private:
    void CreatePages();
    bool UpdateButtons();
    // On failure, says why in a box.
    bool SavePages();
    void Apply();

    // Owned by the stacked widget.
    SettingsConfirmationWidget* m_pConfirmationWidget = nullptr;
};

} // namespace vora::vaultora

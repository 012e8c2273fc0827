/*
 * Shows the settings pages in a stacked widget chosen from a list, and stores them through each
 * page's Save. CreatePages adds the confirmation page and its list entry. UpdateButtons ties OK
 * and Apply to the page's IsValid. accept and Apply both go through SavePages, which shows the
 * reason for a failed save in a critical message box.
 */
#include "dialogs/SettingsDialog.h"

#include "app/Application.h"
#include "app/MessageBox.h"
#include "app/Translate.h"
#include "dialogs/SettingsConfirmationWidget.h"
#include "util/StyleSheets.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QListWidgetItem>
#include <QPushButton>

namespace vora::vaultora {

SettingsDialog::SettingsDialog(QWidget* parent)
    : QDialog(parent)
{
    setupUi(this);
    setWindowIcon(QIcon());
    util::ApplyWidgetStyleSheet(this, QStringLiteral(":/StyleSheets/SettingsDialog.qss"), false);
    // Pages are created before the connections below, because the PageEdited connection needs
    // m_pConfirmationWidget to exist.
    CreatePages();

    connect(m_pListWidget, &QListWidget::currentItemChanged, this, &SettingsDialog::ChangeCurrentPage);
    connect(m_pConfirmationWidget, &SettingsConfirmationWidget::PageEdited, this, &SettingsDialog::OnPageEdited);
    connect(m_pButtonBox, &QDialogButtonBox::accepted, this, &SettingsDialog::accept);
    connect(m_pButtonBox, &QDialogButtonBox::rejected, this, &SettingsDialog::reject);
    connect(m_pButtonBox, &QDialogButtonBox::clicked, this, &SettingsDialog::OnButtonClicked);
    UpdateButtons();
}

void SettingsDialog::CreatePages()
{
    // Created without a parent; addWidget then gives it the stacked widget as parent.
    m_pConfirmationWidget = new SettingsConfirmationWidget(nullptr);
    m_pStackedWidget->addWidget(m_pConfirmationWidget);

    auto* item = new QListWidgetItem(m_pListWidget);
    item->setIcon(QIcon(QStringLiteral(":/Images/ConfirmationIcon.png")));
    item->setText(tr("Confirmation"));
    item->setData(Qt::TextAlignmentRole, static_cast<int>(Qt::AlignHCenter));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // Row 0 matches the stacked widget's index 0. This runs before currentItemChanged is
    // connected, so it triggers no page change.
    m_pListWidget->setCurrentRow(0);

    // One page, stored by OK: Apply would only repeat it.
    m_pButtonBox->button(QDialogButtonBox::Apply)->setVisible(false);
}

bool SettingsDialog::UpdateButtons()
{
    const bool valid = m_pConfirmationWidget->IsValid();
    m_pButtonBox->button(QDialogButtonBox::Ok)->setEnabled(valid);
    m_pButtonBox->button(QDialogButtonBox::Apply)->setEnabled(valid);
    return valid;
}

bool SettingsDialog::SavePages()
{
    QString failure;
    if (m_pConfirmationWidget->Save(&failure))
        return true;
    // The message names the settings file with native separators and appends the reason returned
    // by Save.
    MessageBox::ShowCritical(this, Translate(QT_TRANSLATE_NOOP("MainPrj", "Error")),
                             tr("The settings could not be saved in\n%1")
                                     .arg(QDir::toNativeSeparators(Application::GetSettingsFileName()))
                                 + QStringLiteral("\n\n") + failure,
                             QMessageBox::Ok);
    return false;
}

void SettingsDialog::accept()
{
    // An invalid page keeps the dialog open without attempting a save.
    if (!UpdateButtons())
        return;
    // On failure, the dialog stays open after the error box and the buttons are refreshed.
    if (SavePages())
        QDialog::accept();
    else
        UpdateButtons();
}

void SettingsDialog::Apply()
{
    if (!UpdateButtons())
        return;
    if (!SavePages()) {
        UpdateButtons();
        return;
    }
    // After a successful save, Apply stays disabled until the next edit, when OnPageEdited enables
    // it again through UpdateButtons.
    if (UpdateButtons())
        m_pButtonBox->button(QDialogButtonBox::Apply)->setEnabled(false);
}

void SettingsDialog::OnButtonClicked(QAbstractButton* pButton)
{
    // Only Apply is handled here; OK and Cancel reach accept and reject through the accepted and
    // rejected signals.
    if (pButton && pButton == m_pButtonBox->button(QDialogButtonBox::Apply))
        Apply();
}

void SettingsDialog::OnPageEdited()
{
    UpdateButtons();
}

void SettingsDialog::ChangeCurrentPage(QListWidgetItem* pCurrentItem, QListWidgetItem* pPreviousItem)
{
    // When the current item is null, the previous item's page stays shown; with neither item there
    // is nothing to show.
    QListWidgetItem* item = pCurrentItem ? pCurrentItem : pPreviousItem;
    if (!item)
        return;
    // A list row equals its page's stacked-widget index because items and pages are added in the
    // same order.
    m_pStackedWidget->setCurrentIndex(m_pListWidget->row(item));
}

void SettingsDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(QCoreApplication::translate("SettingsDialog", "Settings"));
}

} // namespace vora::vaultora

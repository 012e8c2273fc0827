#include "dialogs/SettingsConfirmationWidget.h"

#include "app/Application.h"
#include "app/ConfirmationSettings.h"
#include "util/StyleSheets.h"

#include <QEvent>
#include <QSettings>

namespace vora::vaultora {

SettingsConfirmationWidget::SettingsConfirmationWidget(QWidget* parent)
    : QWidget(parent)
{
    setupUi(this);
    util::ApplyWidgetStyleSheet(this, QStringLiteral(":/StyleSheets/SettingsConfirmationWidget.qss"), false);
    Load();
    // After Load, so that showing the stored state is no edit.
    connect(m_pConfirmDeleteCheckBox, &QCheckBox::stateChanged, this, &SettingsConfirmationWidget::PageEdited);
    connect(m_pConfirmCopyCheckBox, &QCheckBox::stateChanged, this, &SettingsConfirmationWidget::PageEdited);
    connect(m_pConfirmMoveCheckBox, &QCheckBox::stateChanged, this, &SettingsConfirmationWidget::PageEdited);
}

ConfirmationSettings* SettingsConfirmationWidget::FindMainWindow()
{
    return dynamic_cast<ConfirmationSettings*>(Application::Instance()->activationWindow());
}

bool SettingsConfirmationWidget::IsValid() const
{
    return true;
}

void SettingsConfirmationWidget::Load()
{
    ConfirmationSettings fromFile;
    const ConfirmationSettings* flags = FindMainWindow();
    if (!flags) {
        // Without the main window the file is all there is to show.
        QSettings settings(Application::GetSettingsFileName(), QSettings::IniFormat);
        if (settings.status() == QSettings::NoError)
            fromFile.RestoreConfirmationSettings(settings);
        flags = &fromFile;
    }
    m_pConfirmDeleteCheckBox->setChecked(flags->GetConfirmDelete());
    m_pConfirmCopyCheckBox->setChecked(flags->GetConfirmCopy());
    m_pConfirmMoveCheckBox->setChecked(flags->GetConfirmMove());
}

bool SettingsConfirmationWidget::Save()
{
    if (!IsValid())
        return false;
    ConfirmationSettings fileOnly;
    ConfirmationSettings* flags = FindMainWindow();
    if (!flags)
        flags = &fileOnly;
    QSettings settings(Application::GetSettingsFileName(), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return false;
    flags->SetConfirmDelete(m_pConfirmDeleteCheckBox->isChecked());
    flags->SetConfirmCopy(m_pConfirmCopyCheckBox->isChecked());
    flags->SetConfirmMove(m_pConfirmMoveCheckBox->isChecked());
    return flags->SaveConfirmationSettings(settings);
}

void SettingsConfirmationWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi(this);
}

} // namespace vora::vaultora

#pragma once

#include "ui_SetupFinalizeWizardPage.h"

#include <QWizardPage>

namespace vora::vaultora {

// The closing page, the wizard's last: always complete, its Finish button runs the wizard's accept.
class SetupFinalizeWizardPage
    : public QWizardPage
    , private Ui::SetupFinalizeWizardPage
{
    Q_OBJECT

public:
    explicit SetupFinalizeWizardPage(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void SetTexts();
};

} // namespace vora::vaultora

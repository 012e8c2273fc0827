#pragma once

#include "ui_SetupEulaWizardPage.h"

#include <QWizardPage>

namespace vora::vaultora {

// The licence agreement; Next is enabled only while Accept is checked.
class SetupEulaWizardPage
    : public QWizardPage
    , private Ui::SetupEulaWizardPage
{
    Q_OBJECT

public:
    explicit SetupEulaWizardPage(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    bool isComplete() const override;
    int nextId() const override;

private:
    void SetTexts();
};

} // namespace vora::vaultora

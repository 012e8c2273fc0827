#pragma once

#include "ui_SetupPasswordWizardPage.h"

#include <QString>
#include <QWizardPage>

namespace vora::vaultora {

// The device password, typed twice, and a free-text reminder. The page checks the input as the user types and
// enables Next only for an acceptable password; the wizard's finish reads the fields.
class SetupPasswordWizardPage
    : public QWizardPage
    , private Ui::SetupPasswordWizardPage
{
    Q_OBJECT

public:
    explicit SetupPasswordWizardPage(QWidget* parent = nullptr);
    ~SetupPasswordWizardPage() override;

    QString GetPassword() const;
    QString GetPasswordReminder() const;

protected:
    void changeEvent(QEvent* event) override;
    bool isComplete() const override;
    int nextId() const override;

private:
    bool ValidateInput();
    void SetTexts();
};

} // namespace vora::vaultora

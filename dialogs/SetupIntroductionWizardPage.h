#pragma once

#include "ui_SetupIntroductionWizardPage.h"

#include <QLocale>
#include <QWizardPage>

namespace vora::vaultora {

// The welcome page with the choice of the interface language, which takes effect at once.
class SetupIntroductionWizardPage
    : public QWizardPage
    , private Ui::SetupIntroductionWizardPage
{
    Q_OBJECT

public:
    explicit SetupIntroductionWizardPage(QWidget* parent = nullptr);

    QLocale GetSelectedLocale() const;

protected:
    void changeEvent(QEvent* event) override;
    bool isComplete() const override;
    int nextId() const override;

private Q_SLOTS:
    void ChangeLanguage(const QString& language);

private:
    void SetTexts();
};

} // namespace vora::vaultora

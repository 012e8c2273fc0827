#pragma once

#include "ui_EulaDialog.h"

#include <QDialog>

namespace vora::vaultora {

// The licence agreement with Accept and Decline; exec() returns Accepted only for Accept.
class EulaDialog
    : public QDialog
    , private Ui::EulaDialog
{
    Q_OBJECT

public:
    explicit EulaDialog(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void SetTexts();
};

} // namespace vora::vaultora

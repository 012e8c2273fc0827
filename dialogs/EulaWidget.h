#pragma once

#include "ui_EulaWidget.h"

#include <QWidget>

// The licence-agreement text with its two explanatory labels and a button that opens the document in the
// desktop's web browser; embedded by the setup wizard's licence page and by the licence dialog.
class EulaWidget
    : public QWidget
    , private Ui::EulaWidget
{
    Q_OBJECT

public:
    explicit EulaWidget(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void OpenEula();

private:
    void SetTexts();
};

#pragma once

#include <QWidget>

namespace vora::vaultora {

// Never drawn; it keeps the event loop alive while the start-up dialogs come and go. Closing it ends the program.
class HiddenWidget : public QWidget
{
    Q_OBJECT

public:
    explicit HiddenWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
};

} // namespace vora::vaultora

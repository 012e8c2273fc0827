/*
 * Widget that exists in the window system but never appears on screen.
 */
#include "app/HiddenWidget.h"

namespace vora::vaultora {

HiddenWidget::HiddenWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setAttribute(Qt::WA_DontShowOnScreen);
}

} // namespace vora::vaultora

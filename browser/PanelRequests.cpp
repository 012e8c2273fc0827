/*
 * Finds the main window's requests by cross-casting the activation window or a widget's top-level
 * window; a null widget gives null.
 */
#include "browser/PanelRequests.h"

#include "app/SingleApplication.h"

#include <QWidget>

namespace vora::vaultora {

IPanelRequests::~IPanelRequests() = default;

IPanelRequests* IPanelRequests::FromActivationWindow()
{
    return dynamic_cast<IPanelRequests*>(SingleApplication::CurrentActivationWindow());
}

IPanelRequests* IPanelRequests::FromWidget(const QWidget* widget)
{
    return widget ? dynamic_cast<IPanelRequests*>(widget->window()) : nullptr;
}

} // namespace vora::vaultora

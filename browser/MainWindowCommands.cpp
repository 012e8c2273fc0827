/*
 * Casts a window to the main-window command interface: either the activation window or a widget's
 * top-level window. The result is null when the cast fails or the widget is null.
 */
#include "browser/MainWindowCommands.h"

#include "app/SingleApplication.h"

#include <QWidget>

namespace vora::vaultora {

IMainWindowCommands::~IMainWindowCommands() = default;

IMainWindowCommands* IMainWindowCommands::FromActivationWindow()
{
    return dynamic_cast<IMainWindowCommands*>(SingleApplication::CurrentActivationWindow());
}

IMainWindowCommands* IMainWindowCommands::FromWidget(const QWidget* widget)
{
    return widget ? dynamic_cast<IMainWindowCommands*>(widget->window()) : nullptr;
}

} // namespace vora::vaultora

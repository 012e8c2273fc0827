#include "browser/MainWindowCommands.h"

#include "app/SingleApplication.h"

#include <QWidget>

namespace vora::vaultora {

IMainWindowCommands::~IMainWindowCommands() = default;

IMainWindowCommands* IMainWindowCommands::FromActivationWindow()
{
    auto* application = qobject_cast<SingleApplication*>(QCoreApplication::instance());
    return application ? dynamic_cast<IMainWindowCommands*>(application->activationWindow()) : nullptr;
}

IMainWindowCommands* IMainWindowCommands::FromWidget(const QWidget* widget)
{
    return widget ? dynamic_cast<IMainWindowCommands*>(widget->window()) : nullptr;
}

} // namespace vora::vaultora

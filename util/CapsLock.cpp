#include "util/Platform.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

// X11 headers come last: their macros (Bool, Status, None) clash with Qt's names.
#include <X11/XKBlib.h>

namespace vora::util {

// The indicator's name is a parameter so that a test can name one the keymap lacks and see the fallback work.
bool IsCapsLockOnIndicator(const char* indicatorName)
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return false;
    Display* display = x11->display();
    if (!display)
        return false;
    // Find the Caps Lock indicator by name; keymaps normally put it first.
    int index = 0;
    Bool on = False;
    const Atom capsLock = XInternAtom(display, indicatorName, True);
    if (capsLock != None && XkbGetNamedIndicator(display, capsLock, &index, &on, nullptr, nullptr))
        return on != False;
    unsigned int state = 0;
    if (XkbGetIndicatorState(display, XkbUseCoreKbd, &state) != Success)
        return false;
    return (state & 1u) != 0;
}

bool IsCapsLockOn()
{
    return IsCapsLockOnIndicator("Caps Lock");
}

} // namespace vora::util

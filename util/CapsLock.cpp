#include "util/CapsLock.h"
#include "util/Platform.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

// X11 headers come last: their macros (Bool, Status, None) clash with Qt's names.
#include <X11/XKBlib.h>

namespace vora::util {

namespace {

// The X display of an X11 session; null on every other platform.
Display* X11Display()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

} // namespace

// The indicator's name is a parameter so that a test can name one the keymap lacks and see the fallback work.
bool IsCapsLockOnIndicator(const char* indicatorName)
{
    Display* display = X11Display();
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

bool IsCapsLockStateKnown()
{
    return X11Display() != nullptr;
}

// Qt's X11 connection already asks for the keyboard extension's state notices (it follows the keymap with them);
// this filter only looks at them as they pass.
class CapsLockWatcher::Filter : public QAbstractNativeEventFilter
{
public:
    Filter(int eventBase, std::function<void()> onChange)
        : m_eventBase(eventBase)
        , m_onChange(std::move(onChange))
    {
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        // An xcb event starts with its type; the top bit marks one sent by another client.
        if (message && eventType == "xcb_generic_event_t"
            && (*static_cast<const unsigned char*>(message) & 0x7F) == m_eventBase)
            m_onChange();
        return false;
    }

private:
    int m_eventBase;
    std::function<void()> m_onChange;
};

CapsLockWatcher::CapsLockWatcher(std::function<void()> onChange)
{
    Display* display = X11Display();
    int opcode = 0;
    int eventBase = 0;
    int errorBase = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    if (!display || !onChange || !XkbQueryExtension(display, &opcode, &eventBase, &errorBase, &major, &minor))
        return;
    m_filter = std::make_unique<Filter>(eventBase, std::move(onChange));
    QCoreApplication::instance()->installNativeEventFilter(m_filter.get());
}

CapsLockWatcher::~CapsLockWatcher()
{
    if (m_filter && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(m_filter.get());
}

} // namespace vora::util

#pragma once

#include <functional>
#include <memory>

namespace vora::util {

// Whether this session can tell the Caps Lock state at all. An X11 session asks the X keyboard extension; a native
// Wayland session and the offscreen platform have no such query, and there IsCapsLockOn's false means "unknown".
bool IsCapsLockStateKnown();

// Calls onChange on the GUI thread whenever the keyboard's state changes (the X keyboard extension's state
// notices reach every client, whichever window has the focus and whether or not a key event follows). Where the
// state cannot be known it never calls. Needs the GUI application to exist.
class CapsLockWatcher
{
public:
    explicit CapsLockWatcher(std::function<void()> onChange);
    ~CapsLockWatcher();

    CapsLockWatcher(const CapsLockWatcher&) = delete;
    CapsLockWatcher& operator=(const CapsLockWatcher&) = delete;

private:
    class Filter;
    std::unique_ptr<Filter> m_filter;
};

} // namespace vora::util

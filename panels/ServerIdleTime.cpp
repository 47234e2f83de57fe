#include "ServerIdleTime.h"

#include <QGuiApplication>

// After the Qt headers: Xlib defines macros that clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace {

Display* ServerDisplay()
{
    auto* pX11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return pX11 ? pX11->display() : nullptr;
}

bool HasScreenSaverExtension(Display* pDisplay)
{
    int nEventBase = 0;
    int nErrorBase = 0;
    return XScreenSaverQueryExtension(pDisplay, &nEventBase, &nErrorBase) != 0;
}

} // namespace

std::optional<std::chrono::milliseconds> QueryServerIdleTime()
{
    // The program talks to one display for its whole run.
    static Display* const s_pDisplay = [] {
        Display* pDisplay = ServerDisplay();
        return pDisplay && HasScreenSaverExtension(pDisplay) ? pDisplay : nullptr;
    }();
    if (!s_pDisplay)
        return std::nullopt;
    XScreenSaverInfo* pInfo = XScreenSaverAllocInfo();
    if (!pInfo)
        return std::nullopt;
    std::optional<std::chrono::milliseconds> idle;
    if (XScreenSaverQueryInfo(s_pDisplay, DefaultRootWindow(s_pDisplay), pInfo) != 0)
        idle = std::chrono::milliseconds(pInfo->idle);
    XFree(pInfo);
    return idle;
}

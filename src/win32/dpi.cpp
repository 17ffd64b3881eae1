/*
 * Finds a window's DPI and frame size through user32's per-monitor functions where the system has
 * them. Otherwise it uses the screen's session DPI and the frame function without DPI. The
 * functions are looked up once and cached; tests can clear the cache to force the fallbacks.
 */
#include "win32/dpi.h"

namespace win32 {

namespace {

using DpiForWindow = UINT(WINAPI*)(HWND);
using FrameForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

struct PerMonitor {
    DpiForWindow dpiForWindow = nullptr;
    FrameForDpi frameForDpi = nullptr;
};

template <typename Function>
Function lookUp(HMODULE user32, const char* name) {
    // The usual cast of a looked-up function to its own type.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(user32, name)));
}

PerMonitor& perMonitor() {
    static PerMonitor functions = [] {
        PerMonitor found;
        // GetModuleHandleW only finds an already loaded user32; it loads nothing.
        if (HMODULE user32 = ::GetModuleHandleW(L"user32.dll")) {
            found.dpiForWindow = lookUp<DpiForWindow>(user32, "GetDpiForWindow");
            found.frameForDpi = lookUp<FrameForDpi>(user32, "AdjustWindowRectExForDpi");
        }
        return found;
    }();
    return functions;
}

UINT sessionDpi() {
    HDC screen = ::GetDC(nullptr);
    const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen)
        ::ReleaseDC(nullptr, screen);
    // A missing DC or a zero reading falls back to 96.
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace

UINT dpiOfWindow(HWND window) {
    if (const auto dpiForWindow = perMonitor().dpiForWindow) {
        // A zero result for the window falls back to the session DPI.
        if (const UINT dpi = dpiForWindow(window))
            return dpi;
    }
    return sessionDpi();
}

void adjustFrameForDpi(RECT& client, DWORD style, DWORD exStyle, UINT dpi) {
    if (const auto frameForDpi = perMonitor().frameForDpi) {
        frameForDpi(&client, style, FALSE, exStyle, dpi);
        return;
    }
    ::AdjustWindowRectEx(&client, style, FALSE, exStyle);
}

void hidePerMonitorDpiForTests() {
    // Clears both pointers for good, so every later call takes the fallbacks.
    perMonitor() = PerMonitor{};
}

}  // namespace win32

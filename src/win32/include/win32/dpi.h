// The screen's DPI as the window sees it. Windows 10 1607 and later tell it per
// monitor; earlier systems (the program runs from Windows 7 on) have one DPI
// for the whole session. The per-monitor functions are looked up when first
// needed, so that the program never imports what an older user32 lacks.
#pragma once

#include <windows.h>

namespace win32 {

// The DPI of the monitor that shows `window`, or the session's DPI.
UINT dpiOfWindow(HWND window);

// The window's frame around `client` at `dpi` (AdjustWindowRectEx where the
// system has no per-monitor variant).
void adjustFrameForDpi(RECT& client, DWORD style, DWORD exStyle, UINT dpi);

// Tests run the window once as an older system would: without the
// per-monitor functions.
void hidePerMonitorDpiForTests();

}  // namespace win32

// The Win32 editor's start-up as duskmarrow-editor.exe makes it, ending once
// the window and every control have painted their first frame.
#include <windows.h>

#include <commctrl.h>

#include "first_frame.h"
#include "win32/form1_window.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);
    win32::Form1Window window("duskmarrow-editor.exe");
    window.show(showCommand);
    ::RedrawWindow(window.hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::GdiFlush();
    reportFirstFrame();
    return 0;
}

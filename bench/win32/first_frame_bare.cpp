// The floor of the Win32 start-up: a bare window of the editor's frame and
// client size with one label in its font, ending once it has painted its first frame.
#include <windows.h>

#include "first_frame.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // With DefWindowProcW as its procedure and no message loop, the window has no behaviour; the
    // RDW_UPDATENOW redraw in showAndReportFirstFrame paints it without a loop.
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // A class brush may be a system colour index plus one, so the background is the button face
    // colour, as a dialog's is.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"BareWindow";
    ::RegisterClassExW(&windowClass);
    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    // 371 by 252 is the client area; AdjustWindowRectEx grows it by the caption and the dialog
    // frame, so the window created leaves exactly that client area.
    RECT frame{0, 0, 371, 252};
    ::AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
    HWND window = ::CreateWindowExW(WS_EX_DLGMODALFRAME, L"BareWindow", L"Bare", style,
                                    CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                                    frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    HWND label = ::CreateWindowExW(0, L"STATIC", L"Duskmarrow", WS_CHILD | WS_VISIBLE, 10, 10, 120,
                                   13, window, nullptr, instance, nullptr);
    // A negative height asks for a character height of 11 logical units, not a cell height.
    HFONT font = ::CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
    ::SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The window is destroyed and the font deleted only after the report, so neither is in the
    // measured time.
    showAndReportFirstFrame(window, showCommand);
    ::DestroyWindow(window);
    ::DeleteObject(font);
    return 0;
}

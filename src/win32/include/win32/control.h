// What every control of the window shares: the real control's handle, the
// notifications its parent hands on to it, and its place at 96 DPI.
#pragma once

#include <windows.h>

#include <string>

#include "win32/window.h"

namespace win32 {

// A place as the window's tables give it: left, top, width, height at 96 DPI.
struct Place {
    int left;
    int top;
    int width;
    int height;
};

int scaled(int pixels, UINT dpi);
RECT scaled(const Place& place, UINT dpi);

// A control's parent hears the control's WM_COMMAND and WM_NOTIFY; it hands
// them on to the Control behind the sending window. A control whose window is of
// the program's own class, or that subclasses a system control, hears that
// window's messages as their handler.
class Control : public MessageHandler {
  public:
    ~Control() override;

    HWND hwnd() const { return hwnd_; }
    // A WM_COMMAND notification code sent by this control.
    virtual void command(WORD) {}
    // A WM_NOTIFY sent by this control; its result goes back to the sender.
    virtual LRESULT notify(const NMHDR&) { return 0; }
    // Moves the control to `place` scaled to `dpi`.
    virtual void place(const Place& place, UINT dpi);

  protected:
    // Makes `hwnd` a window whose notifications come to this object.
    void attach(HWND hwnd);

  private:
    HWND hwnd_ = nullptr;
};

// Hands a container's WM_COMMAND or WM_NOTIFY on to the control that sent it;
// false for another message or a sender that is not a Control.
bool routeToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Creates a child window of the program's own kinds, failing loudly.
HWND createChild(DWORD exStyle, const wchar_t* windowClass, const std::wstring& text, DWORD style,
                 HWND parent, int id);

// A plain container for other controls (a page of a tab control): the dialog
// manager steps into it, and it hands its children's notifications on.
HWND createContainer(HWND parent, int id);

}  // namespace win32

// Every window of the program's own classes, and every system control it
// subclasses, hands its messages to one object through one thunk: the object is
// known from WM_NCCREATE on (or from the subclassing), each class is registered
// once, and nothing thrown leaves a window procedure.
#pragma once

#include <windows.h>

#include <exception>
#include <string>

namespace win32 {

struct Message {
    HWND hwnd;
    UINT id;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT(WINAPI* defaultProcedure)(HWND, UINT, WPARAM, LPARAM);

    // What the window would do without its handler.
    LRESULT passOn() const { return defaultProcedure(hwnd, id, wParam, lParam); }
};

class MessageHandler {
  public:
    MessageHandler() = default;
    MessageHandler(const MessageHandler&) = delete;
    MessageHandler& operator=(const MessageHandler&) = delete;
    virtual ~MessageHandler() = default;

    // What the window does with `message`; what it leaves, it passes on.
    virtual LRESULT handleMessage(const Message& message) { return message.passOn(); }
    // An exception left a handler of a window inside this top-level one: true
    // once it is shown.
    virtual bool failed(const std::exception&) { return false; }
};

// A window class of the program's own.
struct WindowClass {
    const wchar_t* name;
    UINT style = CS_HREDRAW | CS_VREDRAW;
    int iconId = 0;  // the program's icon resource, or 0
};

// Creates a window of `windowClass` (registered on its first window) whose
// messages go to `handler` from WM_NCCREATE on; failing loudly.
HWND createWindow(const WindowClass& windowClass, MessageHandler& handler, DWORD exStyle,
                  const std::wstring& text, DWORD style, HWND parent, int id);

// From now on `hwnd`'s messages go to `handler` before the control's own procedure.
void subclass(HWND hwnd, MessageHandler& handler);
void unsubclass(HWND hwnd);

}  // namespace win32

/*
 * Ties native child windows to their Control objects through a window property, so a parent's
 * WM_COMMAND or WM_NOTIFY reaches the Control that owns the sender. Controls attach to a window,
 * are placed by scaling 96-DPI layouts, and detach on destruction. Containers are plain windows
 * that only do this routing.
 */
#include "win32/control.h"

#include <stdexcept>

namespace win32 {
namespace {

constexpr wchar_t kControlProperty[] = L"Duskmarrow.Control";
constexpr WindowClass kContainerClass{L"DuskmarrowContainer"};

// A null handle, or one without the property, gives nullptr, so messages from other children fall
// through.
Control* controlOf(HWND hwnd) {
    return hwnd ? static_cast<Control*>(::GetPropW(hwnd, kControlProperty)) : nullptr;
}

// Every page of every page control: no state of its own.
class Container final : public MessageHandler {
  public:
    LRESULT handleMessage(const Message& message) override {
        LRESULT result = 0;
        if (routeToControl(message.id, message.wParam, message.lParam, result))
            return result;
        return message.passOn();
    }
};

}  // namespace

int scaled(int pixels, UINT dpi) {
    // MulDiv rounds: 10 pixels become 15 at 144 DPI, and 12.5 rounds to 13 at 120 DPI.
    return ::MulDiv(pixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

RECT scaled(const Place& place, UINT dpi) {
    const int left = scaled(place.left, dpi);
    const int top = scaled(place.top, dpi);
    // Right and bottom come from the scaled width and height, so a control's size does not depend
    // on where it stands.
    return {left, top, left + scaled(place.width, dpi), top + scaled(place.height, dpi)};
}

Control::~Control() {
    // The window may already be gone with its parent; only a live one has its property and
    // subclass removed.
    if (hwnd_ && ::IsWindow(hwnd_)) {
        ::RemovePropW(hwnd_, kControlProperty);
        unsubclass(hwnd_);
    }
}

void Control::place(const Place& place, UINT dpi) {
    const RECT rect = scaled(place, dpi);
    ::SetWindowPos(hwnd_, nullptr, rect.left, rect.top, rect.right - rect.left,
                   rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Control::attach(HWND hwnd) {
    hwnd_ = hwnd;
    ::SetPropW(hwnd, kControlProperty, this);
}

bool routeToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_COMMAND) {
        // For WM_COMMAND, lParam holds the sending control's handle and the high word of wParam
        // its notification code.
        if (Control* control = controlOf(reinterpret_cast<HWND>(lParam))) {
            control->command(HIWORD(wParam));
            result = 0;
            return true;
        }
    } else if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (Control* control = controlOf(header->hwndFrom)) {
            result = control->notify(*header);
            return true;
        }
    }
    return false;
}

HWND createChild(DWORD exStyle, const wchar_t* windowClass, const std::wstring& text, DWORD style,
                 HWND parent, int id) {
    // Created at zero size, since place sets position and size for the DPI later. The id goes
    // where CreateWindowExW takes a menu handle, as for any child window.
    HWND hwnd = ::CreateWindowExW(exStyle, windowClass, text.c_str(), WS_CHILD | style, 0, 0, 0, 0,
                                  parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                  ::GetModuleHandleW(nullptr), nullptr);
    if (!hwnd)
        throw std::runtime_error("CreateWindowExW failed for a control");
    return hwnd;
}

HWND createContainer(HWND parent, int id) {
    // One handler serves every container, since it keeps no state.
    static Container container;
    return createWindow(kContainerClass, container, WS_EX_CONTROLPARENT, L"",
                        WS_CHILD | WS_CLIPCHILDREN, parent, id);
}

}  // namespace win32

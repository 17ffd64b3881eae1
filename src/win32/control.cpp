#include "win32/control.h"

#include <commctrl.h>

#include <stdexcept>

namespace win32 {
namespace {

constexpr wchar_t kControlProperty[] = L"Duskmarrow.Control";
constexpr wchar_t kContainerClass[] = L"DuskmarrowContainer";

Control* controlOf(HWND hwnd) {
    return hwnd ? static_cast<Control*>(::GetPropW(hwnd, kControlProperty)) : nullptr;
}

LRESULT CALLBACK containerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (routeToControl(message, wParam, lParam, result))
        return result;
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK forwardingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR) {
    LRESULT result = 0;
    if (routeToControl(message, wParam, lParam, result))
        return result;
    // A group box draws only its frame and caption: its inside would show
    // whatever was there before.
    if (message == WM_ERASEBKGND) {
        RECT client;
        ::GetClientRect(hwnd, &client);
        ::FillRect(reinterpret_cast<HDC>(wParam), &client, ::GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

int scaled(int pixels, UINT dpi) {
    return ::MulDiv(pixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

RECT scaled(const Place& place, UINT dpi) {
    const int left = scaled(place.left, dpi);
    const int top = scaled(place.top, dpi);
    return {left, top, left + scaled(place.width, dpi), top + scaled(place.height, dpi)};
}

Control::~Control() {
    if (hwnd_ && ::IsWindow(hwnd_))
        ::RemovePropW(hwnd_, kControlProperty);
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

void registerWindowClass(const wchar_t* name, WNDPROC proc) {
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (::GetClassInfoExW(instance, name, &windowClass))
        return;
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = proc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    if (!::RegisterClassExW(&windowClass))
        throw std::runtime_error("RegisterClassExW failed");
}

HWND createChild(DWORD exStyle, const wchar_t* windowClass, const std::wstring& text, DWORD style,
                 HWND parent, int id) {
    HWND hwnd = ::CreateWindowExW(exStyle, windowClass, text.c_str(), WS_CHILD | style, 0, 0, 0, 0,
                                  parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                  ::GetModuleHandleW(nullptr), nullptr);
    if (!hwnd)
        throw std::runtime_error("CreateWindowExW failed for a control");
    return hwnd;
}

HWND createContainer(HWND parent, int id) {
    registerWindowClass(kContainerClass, containerProc);
    return createChild(WS_EX_CONTROLPARENT, kContainerClass, L"", WS_CLIPCHILDREN, parent, id);
}

void makeContainer(HWND control) {
    ::SetWindowLongPtrW(control, GWL_EXSTYLE,
                        ::GetWindowLongPtrW(control, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
    ::SetWindowSubclass(control, forwardingProc, 1, 0);
}

}  // namespace win32

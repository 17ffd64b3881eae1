/*
 * Routes each window's messages to a C++ MessageHandler. Windows of the program's own classes
 * carry the handler in GWLP_USERDATA, set from the creation parameter at WM_NCCREATE; subclassed
 * system controls get it as subclass data. Both paths go through dispatch, which turns an
 * exception into a report instead of letting it cross the system's callback. Each Message carries
 * the default procedure that passOn calls.
 */
#include "win32/window.h"

#include <commctrl.h>

#include <stdexcept>

#include "win32/text.h"

namespace win32 {
namespace {

constexpr UINT_PTR kSubclassId = 1;

LRESULT CALLBACK windowThunk(HWND, UINT, WPARAM, LPARAM);

MessageHandler* handlerOf(HWND hwnd) {
    // The user data is read as a handler only for windows run by windowThunk, since other windows
    // may keep something else there.
    if (!hwnd || reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd, GWLP_WNDPROC)) != windowThunk)
        return nullptr;
    return reinterpret_cast<MessageHandler*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// The top-level window shows what went wrong; without one of the program's
// own, the system's stop box does.
void reportFailure(HWND hwnd, const std::exception& error) {
    HWND root = ::GetAncestor(hwnd, GA_ROOT);
    // A handler that returns true from failed has shown the error itself, so the stop box is
    // skipped.
    if (MessageHandler* handler = handlerOf(root); handler && handler->failed(error))
        return;
    ::MessageBoxW(root, widen(error.what()).c_str(), L"", MB_OK | MB_ICONSTOP);
}

LRESULT dispatch(MessageHandler& handler, const Message& message) {
    try {
        return handler.handleMessage(message);
    } catch (const std::exception& error) {
        reportFailure(message.hwnd, error);
        return 0;
    }
}

LRESULT CALLBACK windowThunk(HWND hwnd, UINT id, WPARAM wParam, LPARAM lParam) {
    // Messages sent before WM_NCCREATE find no handler yet and go straight to DefWindowProcW.
    if (id == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* handler = reinterpret_cast<MessageHandler*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!handler)
        return ::DefWindowProcW(hwnd, id, wParam, lParam);
    const LRESULT result = dispatch(*handler, {hwnd, id, wParam, lParam, ::DefWindowProcW});
    // The pointer is cleared after the last message, so nothing later reaches a handler that may
    // be gone.
    if (id == WM_NCDESTROY)
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    return result;
}

LRESULT CALLBACK subclassThunk(HWND hwnd, UINT id, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR data) {
    auto& handler = *reinterpret_cast<MessageHandler*>(data);
    const LRESULT result = dispatch(handler, {hwnd, id, wParam, lParam, ::DefSubclassProc});
    // The subclass is removed at the window's last message.
    if (id == WM_NCDESTROY)
        unsubclass(hwnd);
    return result;
}

void registerOnce(const WindowClass& windowClass) {
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW registered{};
    registered.cbSize = sizeof registered;
    // A class already registered, by this program or earlier, is left as it is.
    if (::GetClassInfoExW(instance, windowClass.name, &registered))
        return;
    registered.style = windowClass.style;
    registered.lpfnWndProc = windowThunk;
    registered.hInstance = instance;
    // Shared: the system keeps the icon for the program's life.
    if (windowClass.iconId)
        registered.hIcon =
            static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(windowClass.iconId),
                                            IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    registered.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // A system colour index plus one stands for that colour's brush.
    registered.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    registered.lpszClassName = windowClass.name;
    if (!::RegisterClassExW(&registered))
        throw std::runtime_error("RegisterClassExW failed for " + narrow(windowClass.name));
}

}  // namespace

HWND createWindow(const WindowClass& windowClass, MessageHandler& handler, DWORD exStyle,
                  const std::wstring& text, DWORD style, HWND parent, int id) {
    registerOnce(windowClass);
    // A child's menu is its id; a top-level window has none.
    HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)) : nullptr;
    HWND hwnd =
        ::CreateWindowExW(exStyle, windowClass.name, text.c_str(), style, CW_USEDEFAULT,
                          CW_USEDEFAULT, 0, 0, parent, menu, ::GetModuleHandleW(nullptr), &handler);
    if (!hwnd)
        throw std::runtime_error("CreateWindowExW failed for " + narrow(windowClass.name));
    return hwnd;
}

void subclass(HWND hwnd, MessageHandler& handler) {
    ::SetWindowSubclass(hwnd, subclassThunk, kSubclassId, reinterpret_cast<DWORD_PTR>(&handler));
}

void unsubclass(HWND hwnd) {
    ::RemoveWindowSubclass(hwnd, subclassThunk, kSubclassId);
}

}  // namespace win32

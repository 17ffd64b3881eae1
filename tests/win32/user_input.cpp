/*
 * Helpers that stand in for a user. Clicks are built as mouse messages at the centre of a row, tab
 * or list item, found through the controls' own rectangle queries. Keys are posted to the focused
 * window or typed through SendInput, and file drops are posted as a shell drop. Almost every
 * helper ends with pump(), which feeds queued messages through the dialog manager, so the effects
 * of an action have been handled before the helper returns. typeKey is the exception: it does not
 * pump, so the thread that owns the foreground window must handle the keys itself.
 */
#include "user_input.h"

#include <commctrl.h>
#include <shlobj.h>

#include <cwchar>
#include <thread>

namespace win32test {
namespace {

// MAKELPARAM keeps only the low 16 bits of each coordinate.
LPARAM pointParam(POINT point) {
    return MAKELPARAM(point.x, point.y);
}

// Integer halves, so a rectangle from 0 to 5 gives a centre at 2.
POINT centreOf(const RECT& rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// A drop of `paths`, as the shell hands it over: the names one after the
// other, each ended by a NUL, and one more NUL at the end.
HGLOBAL dropOf(const std::vector<std::wstring>& paths) {
    // For example, the paths "a" and "bc" make "a\0bc\0", which is 5 characters. The extra +1
    // below makes room for the closing NUL, for a total of 12 bytes after the DROPFILES header.
    std::wstring names;
    for (const std::wstring& path : paths) names += path + L'\0';
    const std::size_t bytes = sizeof(DROPFILES) + (names.size() + 1) * sizeof(wchar_t);
    // GMEM_ZEROINIT supplies that closing NUL, because only names.size() characters are copied.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
    // The names start right after the header, as wide characters.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::wmemcpy(reinterpret_cast<wchar_t*>(drop + 1), names.c_str(), names.size());
    ::GlobalUnlock(memory);
    // The caller passes the memory on with the message and keeps no handle to it.
    return memory;
}

// The dialog manager reads Shift from the thread's key state.
void setShift(bool down) {
    // SetKeyboardState changes only the calling thread's key state, which is the state the dialog
    // manager reads. Left Shift is set to match.
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[VK_SHIFT] = down ? 0x80 : 0;
    keys[VK_LSHIFT] = keys[VK_SHIFT];
    ::SetKeyboardState(keys);
}

}  // namespace

// The do-while empties the queue at least once even when `settle` is zero. Messages the dialog
// manager takes (Tab, arrows, Enter) are neither translated nor dispatched again. With no dialog,
// or with one already destroyed, every message goes through the normal translate-and-dispatch
// path.
void pump(HWND dialog, std::chrono::milliseconds settle) {
    const auto until = std::chrono::steady_clock::now() + settle;
    do {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (!dialog || !::IsWindow(dialog) || !::IsDialogMessageW(dialog, &message)) {
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
            }
        }
        // Sleeps only while time remains, so a zero `settle` returns without waiting.
        if (std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < until);
}

// Checks `done` before each 10 ms pump, so a condition that already holds costs no pumping at all.
bool pumpUntil(HWND dialog, const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        pump(dialog, std::chrono::milliseconds(10));
    }
    return true;
}

void clickAt(HWND hwnd, POINT point) {
    ::SendMessageW(hwnd, WM_MOUSEMOVE, 0, pointParam(point));
    ::PostMessageW(hwnd, WM_LBUTTONUP, 0, pointParam(point));
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, pointParam(point));
    // Pumps from the top-level window so the dialog manager of the window holding `hwnd` sees the
    // messages.
    pump(::GetAncestor(hwnd, GA_ROOT));
}

// The point is moved to the screen to find the window under it and then back into that window's
// own coordinates. Both button messages are posted, so they reach the target only when pump()
// runs.
HWND rightClickAt(HWND hwnd, POINT point) {
    ::ClientToScreen(hwnd, &point);
    ::SetCursorPos(point.x, point.y);
    HWND target = ::WindowFromPoint(point);
    ::ScreenToClient(target, &point);
    ::PostMessageW(target, WM_RBUTTONDOWN, MK_RBUTTON, pointParam(point));
    ::PostMessageW(target, WM_RBUTTONUP, 0, pointParam(point));
    pump(::GetAncestor(hwnd, GA_ROOT));
    return target;
}

void clickCentre(HWND hwnd) {
    RECT client;
    ::GetClientRect(hwnd, &client);
    clickAt(hwnd, centreOf(client));
}

// The row is scrolled into view first, so its rectangle lies inside the list.
void clickRow(HWND list, int row) {
    ::SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    RECT rect{};
    // LVM_GETITEMRECT reads the wanted part of the item from `left` on input, so this asks for the
    // label's rectangle.
    rect.left = LVIR_LABEL;
    ::SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&rect));
    clickAt(list, centreOf(rect));
}

void clickTab(HWND tabs, int index) {
    RECT rect{};
    ::SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(&rect));
    clickAt(tabs, centreOf(rect));
}

void pickItem(HWND combo, int index) {
    HWND dialog = ::GetAncestor(combo, GA_ROOT);
    ::SetFocus(combo);
    ::SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    // Pumped so the drop-down list is shown before its item rectangle is read.
    pump(dialog);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ::GetComboBoxInfo(combo, &info);
    RECT rect{};
    ::SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(&rect));
    // The mouse messages are sent straight to the drop-down's list box, whose handle comes from
    // GetComboBoxInfo.
    const POINT point = centreOf(rect);
    ::SendMessageW(info.hwndList, WM_MOUSEMOVE, 0, pointParam(point));
    ::SendMessageW(info.hwndList, WM_LBUTTONDOWN, MK_LBUTTON, pointParam(point));
    ::SendMessageW(info.hwndList, WM_LBUTTONUP, 0, pointParam(point));
    pump(dialog);
}

// The lParam carries a repeat count of 1 and the scan code in bits 16 and up. The key-up also sets
// bits 30 and 31, marking the key as previously down and now being released.
void pressKey(HWND dialog, WPARAM key, bool shift) {
    if (shift)
        setShift(true);
    HWND focus = ::GetFocus();
    const UINT scan = ::MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
    ::PostMessageW(focus, WM_KEYDOWN, key, 1 | (scan << 16));
    pump(dialog);
    ::PostMessageW(::GetFocus(), WM_KEYUP, key, 1 | (scan << 16) | (3u << 30));
    pump(dialog);
    if (shift)
        setShift(false);
}

// Both events carry the same key and scan code; only the second is flagged as a key-up.
void typeKey(WORD key) {
    INPUT inputs[2] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    }
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, inputs, sizeof(INPUT));
}

// Each WM_CHAR is posted to whatever has the focus at that moment, without any key messages. It is
// pumped before the next character, so a focus change between characters is followed.
void typeText(HWND dialog, const std::wstring& text) {
    for (wchar_t character : text) {
        ::PostMessageW(::GetFocus(), WM_CHAR, character, 1);
        pump(dialog);
    }
}

void dropFiles(HWND window, const std::vector<std::wstring>& paths) {
    ::PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf(paths)), 0);
    pump(window);
}

}  // namespace win32test

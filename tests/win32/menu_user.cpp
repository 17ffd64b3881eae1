#include "menu_user.h"

#include <chrono>

#include "user_input.h"
#include "win32/text.h"

namespace win32test {
namespace {

// The message a menu window answers with the HMENU it is showing.
constexpr UINT kGetMenu = 0x01E1;  // MN_GETHMENU

// Walks every top-level window of the popup-menu class and takes the first visible one; returns
// null when no menu is on screen.
HWND shownMenuWindow() {
    HWND found = nullptr;
    while ((found = ::FindWindowExW(nullptr, found, L"#32768", nullptr))) {
        if (::IsWindowVisible(found))
            return found;
    }
    return nullptr;
}

// Tests `done` before each 10 ms sleep, so a condition that already holds returns true at once;
// returns false once `limit` has passed.
template <class Done>
bool waitFor(Done done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Position of the first highlighted item, or -1 when none is; the item count is read again on each
// pass.
int highlighted(HMENU menu) {
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        if (::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE)
            return i;
    }
    return -1;
}

}  // namespace

// Separators are recorded with id 0. Each text is read into a zeroed 128-character buffer, so a
// longer text comes back cut short.
std::vector<ShownItem> itemsOf(HMENU menu) {
    std::vector<ShownItem> items;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = {};
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE | MIIM_FTYPE;
        item.dwTypeData = text;
        item.cch = 128;
        ::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item);
        const bool line = item.fType & MFT_SEPARATOR;
        items.push_back(
            {line ? 0u : item.wID, win32::narrow(text), (item.fState & MFS_GRAYED) != 0});
    }
    return items;
}

// thread_ is the last member, so pick_, keys_, shown_ and seen_ are all initialised before run()
// can touch them.
MenuUser::MenuUser(std::string pick, Keys keys)
    : pick_(std::move(pick)), keys_(keys), thread_([this] { run(); }) {}

MenuUser::~MenuUser() {
    finish();
}

// Blocks until the thread has finished, so the answer is final.
bool MenuUser::seen() {
    finish();
    return seen_;
}

// The joinable check lets seen(), menu() and the destructor each call this in any order.
void MenuUser::finish() {
    if (thread_.joinable())
        thread_.join();
}

// Posted keys go straight to the menu window; Typed keys pass through SendInput and reach the menu
// only while the menu's thread owns the foreground.
void MenuUser::press(HWND menuWindow, WORD key) const {
    if (keys_ == Keys::Posted) {
        ::PostMessageW(menuWindow, WM_KEYDOWN, key, 1);
        ::PostMessageW(menuWindow, WM_KEYUP, key, 1 | (3u << 30));
        return;
    }
    typeKey(key);
}

void MenuUser::run() {
    HWND window = nullptr;
    if (!waitFor([&] { return (window = shownMenuWindow()) != nullptr; }))
        return;
    seen_ = true;
    // The menu is read before any key is pressed, so shown_ records the menu as it first appeared.
    shown_.menu = reinterpret_cast<HMENU>(::SendMessageW(window, kGetMenu, 0, 0));
    ::GetWindowRect(window, &shown_.place);
    shown_.items = itemsOf(shown_.menu);
    // The mouse is put aside: over the menu, its moves would light items too.
    POINT cursor;
    // The 100 ms sleep gives the menu time to handle the cursor's move before keys are pressed.
    if (::GetCursorPos(&cursor) && ::PtInRect(&shown_.place, cursor)) {
        ::SetCursorPos(0, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    int wanted = -1;
    // With duplicate texts the last match wins; an empty pick_ leaves wanted at -1, which leads to
    // Escape.
    for (std::size_t i = 0; i < shown_.items.size(); ++i) {
        if (!pick_.empty() && shown_.items[i].text == pick_)
            wanted = static_cast<int>(i);
    }
    // The lit item once it no longer changes.
    auto lit = [this] {
        // Reads the highlight up to 20 more times, 50 ms apart, and stops when two reads in a row
        // agree, so a highlight that is still moving after a key press is not taken as final.
        int now = highlighted(shown_.menu);
        for (int i = 0; i < 20; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const int after = highlighted(shown_.menu);
            if (after == now)
                break;
            now = after;
        }
        return now;
    };
    // Down until the item is lit, as a person steps to it.
    for (std::size_t step = 0; wanted >= 0 && step <= 2 * shown_.items.size(); ++step) {
        if (lit() == wanted)
            break;
        press(window, VK_DOWN);
    }
    // Checked again because the last pass may have pressed Down without looking at the result.
    const bool found = wanted >= 0 && lit() == wanted;
    press(window, static_cast<WORD>(found ? VK_RETURN : VK_ESCAPE));
    // Escape may leave the keyboard's menu mode behind it: once more.
    if (!waitFor([&] { return shownMenuWindow() == nullptr; }, std::chrono::milliseconds(1000)))
        press(window, VK_ESCAPE);
    // The final wait allows up to 5 s for the menu to close.
    waitFor([&] { return shownMenuWindow() == nullptr; });
}

}  // namespace win32test

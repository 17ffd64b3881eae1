// A person at a popup menu (a context menu, the system menu) that the window's
// thread shows: on a thread of its own, as the window's thread sits in the
// menu's loop, it waits for the menu, reads what it shows, and then picks an
// item with the arrow keys and Return, or leaves with Escape.
#pragma once

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

namespace win32test {

struct ShownItem {
    UINT id;  // 0 for a line
    std::string text;
    bool grayed;
};

struct ShownMenu {
    HMENU menu = nullptr;
    RECT place{};  // on the screen
    std::vector<ShownItem> items;
};

class MenuUser {
  public:
    // The keys as messages to the menu, or through the system's keyboard
    // input (SendInput: the window must be the foreground window).
    enum class Keys { Posted, Typed };

    // Waits up to 5 s for a menu; picks the item whose text is `pick`, or
    // leaves with Escape when `pick` is empty.
    explicit MenuUser(std::string pick = {}, Keys keys = Keys::Posted);
    ~MenuUser();
    MenuUser(const MenuUser&) = delete;
    MenuUser& operator=(const MenuUser&) = delete;

    // Whether a menu was shown; what it showed, once it is closed.
    bool seen();
    const ShownMenu& menu() {
        finish();
        return shown_;
    }

  private:
    void finish();
    void run();
    void press(HWND menuWindow, WORD key) const;

    std::string pick_;
    Keys keys_;
    ShownMenu shown_;
    bool seen_ = false;
    std::thread thread_;
};

// The items of `menu` as it stands.
std::vector<ShownItem> itemsOf(HMENU menu);

}  // namespace win32test

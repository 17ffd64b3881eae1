// Form1's context menu (PopupMenu1) with "Backups..." and "Show Backups
// Folder", and the same two items in the window's system menu above "Close":
// one item of the behaviour greys or enables both places at once.
#pragma once

#include <windows.h>

#include <memory>

#include "editor/Unit1.h"

namespace win32 {

// The items' commands, in the popup as in the system menu: below the system's
// own commands (0xF000 on) and with the four low bits free, which the system
// uses in WM_SYSCOMMAND.
inline constexpr UINT kBackupsCommand = 0x0100;
inline constexpr UINT kShowBackupsFolderCommand = 0x0110;
// Posted to the window when the context-menu key is let go (BackupsMenu::menuKeyReleased).
inline constexpr UINT kMenuKeyReleased = WM_APP + 1;

LRESULT CALLBACK keyboardMenuToWindow(HWND hwnd, UINT id, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                      DWORD_PTR menu);

class BackupsMenu {
  public:
    // Builds the popup and puts the items into `window`'s system menu.
    explicit BackupsMenu(HWND window);
    ~BackupsMenu();
    BackupsMenu(const BackupsMenu&) = delete;
    BackupsMenu& operator=(const BackupsMenu&) = delete;

    // The items for TForm1::setContextMenu.
    editor::ContextMenu items();
    HMENU popupMenu() const { return popup_; }

    // A WM_CONTEXTMENU that reached the window: shows the popup at the mouse,
    // or beside the focused control for the keyboard's, and runs the chosen
    // item once the menu is closed. False for a click outside the client area,
    // which the system answers with the system menu.
    bool contextMenu(WPARAM wParam, LPARAM lParam);
    // A WM_SYSCOMMAND: true when it was one of the items, which then ran.
    bool sysCommand(WPARAM command);
    // kMenuKeyReleased: the menu key was let go when the popup had been shown
    // `menusShown` times. It shows now unless the system showed it since.
    void menuKeyReleased(WPARAM menusShown);

    // Every control inside the window hands the keyboard's context menu on to
    // the window: an edit keeps its own menu for the right click alone.
    void routeKeyboardMenus();

  private:
    class Item;
    friend LRESULT CALLBACK keyboardMenuToWindow(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    void popup(POINT point);
    void choose(UINT command);

    HWND window_;
    HMENU popup_;
    WPARAM menusShown_ = 0;
    std::unique_ptr<Item> backups_;
    std::unique_ptr<Item> showFolder_;
};

}  // namespace win32

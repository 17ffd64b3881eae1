// What a user's actions send to the window's real controls: clicks at the
// places of rows, tabs, items and halves of the spin button, typed characters
// and keys, all through the window's own message loop.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace win32test {

// Runs the thread's message loop through the dialog manager of `dialog` until
// nothing is left to do, then for `settle` more.
void pump(HWND dialog, std::chrono::milliseconds settle = std::chrono::milliseconds(0));
// Runs the loop until `done` holds or `limit` has passed; returns `done()`.
bool pumpUntil(HWND dialog, const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::milliseconds(5000));

// A left click at a point of a window's client area, as the mouse makes it.
// The button-up is queued first: a list view runs a drag loop of its own on
// the button-down, which ends at the button-up.
void clickAt(HWND hwnd, POINT point);
void clickCentre(HWND hwnd);
// A right click at a point of a window's client area, sent to the window the
// mouse is over there (a label lets it through to its parent), the mouse
// moved there first as a person's is; returns that window.
HWND rightClickAt(HWND hwnd, POINT point);
void clickRow(HWND list, int row);
void clickTab(HWND tabs, int index);
// Opens the drop-down list as a click on it does and clicks the item.
void pickItem(HWND combo, int index);

// A key pressed and let go, as the keyboard sends it to the focused control.
void pressKey(HWND dialog, WPARAM key, bool shift = false);
// A key pressed and let go through the system's keyboard input (SendInput),
// which goes to the foreground window: callable from any thread.
void typeKey(WORD key);
// Characters typed into the focused control.
void typeText(HWND dialog, const std::wstring& text);

// Files dropped on the window, as the shell hands them over.
void dropFiles(HWND window, const std::vector<std::wstring>& paths);

}  // namespace win32test

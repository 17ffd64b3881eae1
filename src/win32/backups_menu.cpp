/*
 * Offers the two backup commands in a popup context menu and in the window's system menu, and
 * carries out a choice only while its item is enabled. Item wraps one command id across both
 * menus, so enabling or graying it changes both at once. Mouse and keyboard requests reach
 * contextMenu, system-menu picks reach sysCommand, and each ends in choose, which raises the
 * item's OnClick. routeKeyboardMenus subclasses every child, so a menu key that a control swallows
 * still posts kMenuKeyReleased with the count of menus shown; menuKeyReleased opens the popup only
 * if that count is unchanged.
 */
#include "win32/backups_menu.h"

#include <commctrl.h>
#include <windowsx.h>

#include <stdexcept>
#include <string>

#include "editor/backups_description.h"
#include "win32/text.h"

namespace win32 {

class BackupsMenu::Item final : public editor::TMenuItem {
  public:
    Item(HMENU popup, HWND window, UINT command)
        : popup_(popup), window_(window), command_(command) {}

    // The state is read from the popup alone; setEnabled keeps the system menu in step, so the
    // popup stands for both.
    bool enabled() const override {
        return !(::GetMenuState(popup_, command_, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
    }
    void setEnabled(bool enabled) override {
        const UINT state = MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED);
        ::EnableMenuItem(popup_, command_, state);
        ::EnableMenuItem(::GetSystemMenu(window_, FALSE), command_, state);
    }
    UINT command() const { return command_; }

  private:
    HMENU popup_;
    HWND window_;
    UINT command_;
};

namespace {

// insertItems pairs kCommands[i] with entry i of contextMenuDescription, so this order must match
// the description's first two entries.
constexpr UINT kCommands[] = {kBackupsCommand, kShowBackupsFolderCommand};

// The returned struct points into text's buffer, so text must outlive it. Items start grayed until
// an Item enables them.
MENUITEMINFOW textItem(UINT command, std::wstring& text) {
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE;
    item.wID = command;
    item.fState = MFS_GRAYED;
    item.dwTypeData = text.data();
    return item;
}

void insertItems(HMENU menu, UINT position) {
    const auto& description = editor::contextMenuDescription();
    for (std::size_t i = 0; i < std::size(kCommands); ++i) {
        std::wstring text = widen(description.at(i).text);
        MENUITEMINFOW item = textItem(kCommands[i], text);
        // Each item goes one place after the last, so the two keep the order of kCommands.
        if (!::InsertMenuItemW(menu, position + static_cast<UINT>(i), TRUE, &item))
            throw std::runtime_error("InsertMenuItemW failed");
    }
}

// "Close" and what stands above it, the items and a line between them and "Close".
void addToSystemMenu(HWND window) {
    HMENU menu = ::GetSystemMenu(window, FALSE);
    const int count = ::GetMenuItemCount(menu);
    // If the menu has no SC_CLOSE, close ends at count and the items go at the end.
    int close = 0;
    while (close < count && ::GetMenuItemID(menu, close) != SC_CLOSE) ++close;
    insertItems(menu, static_cast<UINT>(close));
    // The separator goes after the two inserted items: with Close at 6, the items take 6 and 7,
    // the line takes 8, and Close moves to 9.
    MENUITEMINFOW line{};
    line.cbSize = sizeof line;
    line.fMask = MIIM_FTYPE;
    line.fType = MFT_SEPARATOR;
    ::InsertMenuItemW(menu, static_cast<UINT>(close) + 2, TRUE, &line);
}

bool isListView(HWND hwnd) {
    wchar_t name[32] = {};
    ::GetClassNameW(hwnd, name, 32);
    return std::wstring_view(name) == WC_LISTVIEWW;
}

// Where the system's own controls put a menu the keyboard opened: inside the
// focused control, at its focused row in a list.
POINT keyboardPlace(HWND window) {
    // A focus outside this window falls back to the window itself, so the point always lies within
    // it.
    HWND focus = ::GetFocus();
    if (!focus || (focus != window && !::IsChild(window, focus)))
        focus = window;
    RECT place;
    ::GetClientRect(focus, &place);
    if (isListView(focus)) {
        // Searching from -1 with LVNI_FOCUSED finds the row that has the focus, or gives -1 if
        // none does.
        const auto row =
            ::SendMessageW(focus, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED);
        RECT rowPlace{};
        // LVM_GETITEMRECT reads the wanted part from left on input; LVIR_BOUNDS asks for the whole
        // row.
        rowPlace.left = LVIR_BOUNDS;
        RECT shown;
        // Clipping the row to the client area keeps the point inside the list when the row is
        // partly scrolled away. With no focused row, or a row fully out of sight, the whole client
        // area is used.
        if (row >= 0 &&
            ::SendMessageW(focus, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                           reinterpret_cast<LPARAM>(&rowPlace)) &&
            ::IntersectRect(&shown, &rowPlace, &place))
            place = shown;
    }
    // Centre of the chosen rectangle, turned into the screen coordinates that TrackPopupMenuEx
    // takes.
    POINT point{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
    ::ClientToScreen(focus, &point);
    return point;
}

// menu carries the BackupsMenu pointer, which keyboardMenuToWindow reads back as its reference
// data. TRUE keeps the enumeration going.
BOOL CALLBACK routeKeyboardMenu(HWND hwnd, LPARAM menu) {
    ::SetWindowSubclass(hwnd, keyboardMenuToWindow, 0, static_cast<DWORD_PTR>(menu));
    return TRUE;
}

// The system sends WM_CONTEXTMENU with both coordinates at -1 when the keyboard asked for the
// menu.
bool fromKeyboard(LPARAM lParam) {
    return GET_X_LPARAM(lParam) == -1 && GET_Y_LPARAM(lParam) == -1;
}

}  // namespace

// Both menus receive the grayed items before the Items wrap them.
BackupsMenu::BackupsMenu(HWND window) : window_(window), popup_(::CreatePopupMenu()) {
    if (!popup_)
        throw std::runtime_error("CreatePopupMenu failed");
    insertItems(popup_, 0);
    addToSystemMenu(window_);
    backups_ = std::make_unique<Item>(popup_, window_, kBackupsCommand);
    showFolder_ = std::make_unique<Item>(popup_, window_, kShowBackupsFolderCommand);
}

BackupsMenu::~BackupsMenu() {
    ::DestroyMenu(popup_);
}

// The editor enables these items and hooks their OnClick. They live as long as this menu.
editor::ContextMenu BackupsMenu::items() {
    return {*backups_, *showFolder_};
}

// An edit shows its own menu for WM_CONTEXTMENU; the system's own procedure
// hands it on to the parent. wine makes no context menu of the menu key, nor
// a drop-down list of Shift+F10: once the control has had the key, the window
// shows the menu unless the system did.
LRESULT CALLBACK keyboardMenuToWindow(HWND hwnd, UINT id, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                      DWORD_PTR data) {
    auto& menu = *reinterpret_cast<BackupsMenu*>(data);
    // A keyboard WM_CONTEXTMENU bypasses the control's own procedure, so an edit opens no menu of
    // its own; DefWindowProc hands it to the parent, whose contextMenu shows this one.
    if (id == WM_CONTEXTMENU && fromKeyboard(lParam))
        return ::DefWindowProcW(hwnd, id, wParam, lParam);
    if (id == WM_NCDESTROY)
        ::RemoveWindowSubclass(hwnd, keyboardMenuToWindow, 0);
    // The menu key is caught on release and Shift+F10 on its system key-down, the messages after
    // which a context menu would have come.
    const bool menuKey = id == WM_KEYUP && wParam == VK_APPS;
    const bool shiftF10 =
        id == WM_SYSKEYDOWN && wParam == VK_F10 && (::GetKeyState(VK_SHIFT) & 0x8000);
    if (!menuKey && !shiftF10)
        return ::DefSubclassProc(hwnd, id, wParam, lParam);
    // If the control's handling showed a menu, menusShown_ has grown. Otherwise the window is
    // posted the count, so a menu that opens before the post arrives cancels it.
    const WPARAM before = menu.menusShown_;
    const LRESULT result = ::DefSubclassProc(hwnd, id, wParam, lParam);
    if (menu.menusShown_ == before)
        ::PostMessageW(menu.window_, kMenuKeyReleased, before, 0);
    return result;
}

void BackupsMenu::routeKeyboardMenus() {
    ::EnumChildWindows(window_, routeKeyboardMenu, reinterpret_cast<LPARAM>(this));
}

// With the message posted at 3, a WM_CONTEXTMENU that arrived first raised the count to 4, so no
// second menu opens.
void BackupsMenu::menuKeyReleased(WPARAM menusShown) {
    if (menusShown == menusShown_)
        popup(keyboardPlace(window_));
}

bool BackupsMenu::contextMenu(WPARAM, LPARAM lParam) {
    if (fromKeyboard(lParam)) {
        popup(keyboardPlace(window_));
        return true;
    }
    // A click outside the client area, on the caption or border, is left to the system's own menu.
    if (::SendMessageW(window_, WM_NCHITTEST, 0, lParam) != HTCLIENT)
        return false;
    popup({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    return true;
}

void BackupsMenu::popup(POINT point) {
    // The count lets keyboardMenuToWindow and menuKeyReleased tell whether a menu opened.
    ++menusShown_;
    UINT flags = TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_TOPALIGN;
    flags |= ::GetSystemMetrics(SM_MENUDROPALIGNMENT) ? TPM_RIGHTALIGN : TPM_LEFTALIGN;
    // TPM_RETURNCMD returns the chosen id, or 0 when dismissed, instead of posting WM_COMMAND; 0
    // matches no item in choose.
    const auto chosen = ::TrackPopupMenuEx(popup_, flags, point.x, point.y, window_, nullptr);
    choose(static_cast<UINT>(chosen));
}

bool BackupsMenu::sysCommand(WPARAM command) {
    // The low four bits of a WM_SYSCOMMAND wParam belong to the system, so they are masked off
    // before the comparison.
    const auto id = static_cast<UINT>(command & 0xFFF0);
    if (id != kBackupsCommand && id != kShowBackupsFolderCommand)
        return false;
    choose(id);
    return true;
}

// A disabled item is never chosen through the menu; a command sent from
// elsewhere is refused the same way.
void BackupsMenu::choose(UINT command) {
    for (Item* item : {backups_.get(), showFolder_.get()}) {
        if (item->command() == command && item->enabled())
            editor::raise(item->OnClick);
    }
}

}  // namespace win32

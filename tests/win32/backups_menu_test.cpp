// Where the player finds the backups in the Win32 window: the context menu,
// opened by a right click that no control takes and by the keyboard wherever
// the focus is, and the same items in the system menu above "Close".
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "character_file_builder.h"
#include "charfile/character_file.h"
#include "editor/backups_description.h"
#include "form1_fixture.h"
#include "menu_user.h"
#include "scratch_data_home.h"
#include "user_input.h"
#include "win32/backups_menu.h"
#include "win32/control.h"

namespace win32test {
namespace {

using win32::kBackupsCommand;
using win32::kShowBackupsFolderCommand;

const std::string kBackups = editor::contextMenuDescription().at(0).text;
const std::string kShowFolder = editor::contextMenuDescription().at(1).text;

class BackupsMenuTest : public Form1Test {
  protected:
    BackupsMenuTest() {
        window_.form().setBackupsDialog(
            [this](editor::BackupsSession session) { dialogs_.push_back(session.path); });
        window_.form().setFolderShower(
            [this](const std::string& folder, const std::string&) { folders_.push_back(folder); });
        window_.form().setMessageBox(
            [this](editor::MessageKind, const std::string&, const std::string& text) {
                notices_.push_back(text);
                return false;
            });
    }

    // A file saved once, so that it has a backup, open in the window.
    void openSavedFile() {
        file_ = testsupport::CharacterFileBuilder().strength(30).writeTo(folder_.file("kept.chr"));
        auto image = charfile::ReadCharacter(file_);
        image.AttributeBlock[0] = 31;
        charfile::SaveCharacter(file_, image);
        openThroughDialog(file_);
        ASSERT_TRUE(errors_.empty()) << errors_.front().text;
    }

    HMENU systemMenu() const { return ::GetSystemMenu(dialog(), FALSE); }

    // A key pressed and let go while the menu it opens comes up: the key's
    // release reaches the menu, as a person's quick press does. F10 is a
    // system key.
    void pressQuickly(WPARAM key, bool shift) {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = keys[VK_LSHIFT] = shift ? 0x80 : 0;
        ::SetKeyboardState(keys);
        const UINT scan = ::MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
        const bool system = key == VK_F10;
        ::PostMessageW(::GetFocus(), system ? WM_SYSKEYDOWN : WM_KEYDOWN, key, 1 | (scan << 16));
        ::PostMessageW(::GetFocus(), system ? WM_SYSKEYUP : WM_KEYUP, key,
                       1 | (scan << 16) | (3u << 30));
        pump();
        keys[VK_SHIFT] = keys[VK_LSHIFT] = 0;
        ::SetKeyboardState(keys);
    }

    std::string file_;
    const testsupport::ScratchDataHome dataHome_;
    std::vector<std::string> dialogs_;
    std::vector<std::string> folders_;
    std::vector<std::string> notices_;
};

bool contains(const RECT& rect, POINT point) {
    return ::PtInRect(&rect, point);
}

POINT topLeft(const RECT& rect) {
    return {rect.left, rect.top};
}

struct ClickCase {
    const char* what;
    int page;              // of PageControl1
    const char* control;   // whose client area is clicked
    POINT point;           // at 96 DPI
    const char* receiver;  // the window the mouse is over
};

// Labels let the mouse through to their page; the panel shows a rim of its own
// around the picture.
const ClickCase kClicks[] = {
    {"the window beside the buttons", 0, "Form1", {300, 235}, "Form1"},
    {"the page's free area", 0, "TabSheet1", {300, 120}, "TabSheet1"},
    {"the panel", 0, "Panel1", {0, 50}, "Panel1"},
    {"the picture", 0, "Image1", {60, 50}, "Image1"},
    {"a label", 0, "Label2", {10, 5}, "TabSheet1"},
    {"a label of Settings", 1, "Label5", {5, 5}, "TabSheet2"},
    {"the picture on Info", 2, "Image2", {16, 16}, "Image2"},
    {"a button", 0, "Button2", {10, 10}, "Button2"},
    {"a list of values", 1, "ListView1", {60, 50}, "ListView1"},
};

TEST_F(BackupsMenuTest, ARightClickWhereNoControlTakesItOpensTheMenuAtTheMouse) {
    for (const ClickCase& c : kClicks) {
        SCOPED_TRACE(c.what);
        clickTab(at("PageControl1"), c.page);
        HWND control = std::string(c.control) == "Form1" ? dialog() : at(c.control);
        const POINT point{win32::scaled(c.point.x, window_.dpi()),
                          win32::scaled(c.point.y, window_.dpi())};
        MenuUser user;
        const HWND receiver = rightClickAt(control, point);
        ASSERT_TRUE(user.seen());
        EXPECT_EQ(receiver, std::string(c.receiver) == "Form1" ? dialog() : at(c.receiver));
        EXPECT_EQ(user.menu().menu, window_.backupsMenu().popupMenu());
        POINT screen = point;
        ::ClientToScreen(control, &screen);
        const POINT shown = topLeft(user.menu().place);
        EXPECT_EQ(shown.x, screen.x);
        EXPECT_EQ(shown.y, screen.y);
    }
}

// The name's edit keeps its own menu (copy, select all) for the mouse.
TEST_F(BackupsMenuTest, ARightClickInTheNamesEditOpensTheEditsOwnMenu) {
    clickTab(at("PageControl1"), 1);
    MenuUser user;
    rightClickAt(at("Edit2"), {5, 5});
    ASSERT_TRUE(user.seen());
    EXPECT_NE(user.menu().menu, window_.backupsMenu().popupMenu());
}

TEST_F(BackupsMenuTest, BeforeAFileIsOpenBothItemsAreThereAndGreyedInBothMenus) {
    MenuUser user;
    rightClickAt(at("TabSheet1"), {300, 120});
    ASSERT_TRUE(user.seen());
    const std::vector<ShownItem>& items = user.menu().items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, "Backups...");
    EXPECT_EQ(items[1].text, "Show Backups Folder");
    for (const ShownItem& item : items) EXPECT_TRUE(item.grayed) << item.text;
    for (UINT command : {kBackupsCommand, kShowBackupsFolderCommand}) {
        EXPECT_TRUE(::GetMenuState(systemMenu(), command, MF_BYCOMMAND) & MF_GRAYED) << command;
    }
    // The command of a greyed item, sent anyway, does nothing.
    ::SendMessageW(dialog(), WM_SYSCOMMAND, kBackupsCommand, 0);
    EXPECT_TRUE(dialogs_.empty());
}

TEST_F(BackupsMenuTest, OnceAFileIsOpenTheItemsAreEnabledAndRunTheirHandlers) {
    openSavedFile();
    for (UINT command : {kBackupsCommand, kShowBackupsFolderCommand}) {
        EXPECT_FALSE(::GetMenuState(systemMenu(), command, MF_BYCOMMAND) & MF_GRAYED) << command;
    }
    {
        MenuUser user(kBackups);
        rightClickAt(at("TabSheet2"), {20, 40});
        ASSERT_TRUE(user.seen());
        for (const ShownItem& item : user.menu().items) EXPECT_FALSE(item.grayed) << item.text;
    }
    pump();
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0], file_);
    {
        MenuUser user(kShowFolder);
        rightClickAt(at("TabSheet2"), {20, 40});
        ASSERT_TRUE(user.seen());
    }
    pump();
    EXPECT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(notices_, std::vector<std::string>{});
    ASSERT_EQ(folders_.size(), 1u);
    EXPECT_EQ(folders_[0], dataHome_.backupsOf("kept.chr"));
}

struct FocusCase {
    const char* what;
    int page;
    const char* focus;
};

const FocusCase kFocus[] = {
    {"the tabs", 0, "PageControl1"},     {"Close", 0, "Button2"},
    {"the name's edit", 1, "Edit2"},     {"a drop-down list", 1, "ComboBox2"},
    {"a numeric field", 1, "SpinEdit1"}, {"a list of values", 1, "ListView1"},
};

// Shift+F10 and the menu key open the window's menu inside the focused control
// (at its focused row in a list), the name's edit included, whose own menu is
// the mouse's.
TEST_F(BackupsMenuTest, TheKeyboardOpensTheMenuBesideTheFocusedControlWhereverTheFocusIs) {
    openSavedFile();
    for (const FocusCase& c : kFocus) {
        for (bool menuKey : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (menuKey ? ", the menu key" : ", Shift+F10"));
            clickTab(at("PageControl1"), c.page);
            HWND focus = at(c.focus);
            if (std::string(c.focus) == "SpinEdit1")
                clickRow(at("ListView1"), 2);
            ::SetFocus(focus);
            MenuUser user;
            if (menuKey)
                pressQuickly(VK_APPS, false);
            else
                pressQuickly(VK_F10, true);
            ASSERT_TRUE(user.seen());
            EXPECT_EQ(user.menu().menu, window_.backupsMenu().popupMenu());
            RECT place;
            ::GetWindowRect(focus, &place);
            if (std::string(c.focus) == "ListView1") {
                RECT row{};
                row.left = LVIR_BOUNDS;
                ::SendMessageW(focus, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
                ::MapWindowPoints(focus, nullptr, reinterpret_cast<POINT*>(&row), 2);
                place = row;
            }
            EXPECT_TRUE(contains(place, topLeft(user.menu().place)))
                << user.menu().place.left << "," << user.menu().place.top;
        }
    }
}

// Move, a line, the two items, a line, Close (wine adds its own item below):
// the items' commands are the program's own, below the system's.
TEST_F(BackupsMenuTest, TheSystemMenuHoldsTheItemsAboveCloseWithALineBetween) {
    const std::vector<ShownItem> items = itemsOf(systemMenu());
    std::size_t close = 0;
    while (close < items.size() && items[close].id != SC_CLOSE) ++close;
    ASSERT_GE(close, 3u);
    ASSERT_LT(close, items.size());
    EXPECT_EQ(items[close - 1].id, 0u) << "a line above Close";
    EXPECT_EQ(items[close - 2].text, "Show Backups Folder");
    EXPECT_EQ(items[close - 3].text, "Backups...");
    EXPECT_LT(items[close - 2].id, 0xF000u);
    EXPECT_LT(items[close - 3].id, 0xF000u);
    EXPECT_EQ(items[close - 2].id & 0xF, 0u);
    EXPECT_EQ(items[close - 3].id & 0xF, 0u);
}

// Alt+Space as the keyboard sends it: the space comes as a system character.
void altSpace(HWND window) {
    constexpr LPARAM kAlt = 1 << 29;
    const UINT scan = ::MapVirtualKeyW(VK_SPACE, MAPVK_VK_TO_VSC);
    ::PostMessageW(window, WM_SYSKEYDOWN, VK_SPACE, 1 | (scan << 16) | kAlt);
    pump(window);
}

TEST_F(BackupsMenuTest, AltSpaceAndAClickOnTheIconOpenTheSystemMenuWithTheItems) {
    openSavedFile();
    {
        MenuUser user(kBackups);
        altSpace(dialog());
        ASSERT_TRUE(user.seen());
        EXPECT_EQ(user.menu().menu, systemMenu());
    }
    pump();
    ASSERT_EQ(dialogs_.size(), 1u);
    {
        RECT frame;
        ::GetWindowRect(dialog(), &frame);
        POINT icon{
            frame.left + ::GetSystemMetrics(SM_CXDLGFRAME) + 4,
            frame.top + ::GetSystemMetrics(SM_CYDLGFRAME) + ::GetSystemMetrics(SM_CYCAPTION) / 2};
        const LPARAM at = MAKELPARAM(icon.x, icon.y);
        ASSERT_EQ(::SendMessageW(dialog(), WM_NCHITTEST, 0, at), HTSYSMENU);
        MenuUser user(kShowFolder);
        ::SetCursorPos(icon.x, icon.y);
        ::PostMessageW(dialog(), WM_NCLBUTTONDOWN, HTSYSMENU, at);
        ::PostMessageW(dialog(), WM_NCLBUTTONUP, HTSYSMENU, at);
        pump();
        ASSERT_TRUE(user.seen());
        EXPECT_EQ(user.menu().menu, systemMenu());
    }
    pump();
    EXPECT_EQ(folders_.size(), 1u);
}

// The caption is the frame's: a right click there is the system's own, which
// shows the system menu, items included.
TEST_F(BackupsMenuTest, ARightClickOnTheCaptionShowsTheSystemMenu) {
    RECT frame;
    ::GetWindowRect(dialog(), &frame);
    const POINT caption{
        (frame.left + frame.right) / 2,
        frame.top + ::GetSystemMetrics(SM_CYDLGFRAME) + ::GetSystemMetrics(SM_CYCAPTION) / 2};
    const LPARAM at = MAKELPARAM(caption.x, caption.y);
    ASSERT_EQ(::SendMessageW(dialog(), WM_NCHITTEST, 0, at), HTCAPTION);
    MenuUser user;
    ::SetCursorPos(caption.x, caption.y);
    // The system holds the mouse from the button-down on: the button-up comes
    // to the window as a click of its client area would.
    POINT inClient = caption;
    ::ScreenToClient(dialog(), &inClient);
    ::PostMessageW(dialog(), WM_NCRBUTTONDOWN, HTCAPTION, at);
    ::PostMessageW(dialog(), WM_RBUTTONUP, 0, MAKELPARAM(inClient.x, inClient.y));
    pump();
    ASSERT_TRUE(user.seen());
    EXPECT_EQ(user.menu().menu, systemMenu());
}

}  // namespace
}  // namespace win32test

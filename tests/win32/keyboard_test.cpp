// The real keyboard: keys sent through SendInput, which go to the foreground
// window as a person's keys do (the system's key state, TranslateMessage's
// characters, the dialog manager's Tab). These tests need the foreground and
// run alone.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "character_file_builder.h"
#include "charfile/character_file.h"
#include "form1_fixture.h"
#include "menu_user.h"
#include "scratch_data_home.h"
#include "temp_dir.h"
#include "user_input.h"
#include "win32/backups_dialog.h"
#include "win32/backups_menu.h"
#include "win32/spin_edit.h"

namespace win32test {
namespace {

using namespace win32;

void sendKeys(HWND dialog, const std::vector<std::pair<WORD, bool>>& keys) {
    std::vector<INPUT> inputs;
    for (const auto& [key, up] : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    }
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    pump(dialog, std::chrono::milliseconds(100));
}

template <class Done>
bool waitFor(Done done) {
    for (int tries = 0; tries < 200; ++tries) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

// The foreground window once it is a visible window of `windowClass`, owned by `owner`.
HWND waitForForeground(const wchar_t* windowClass, HWND owner) {
    HWND found = nullptr;
    waitFor([&] {
        HWND front = ::GetForegroundWindow();
        wchar_t name[64] = {};
        ::GetClassNameW(front, name, 64);
        if (std::wstring_view(name) != windowClass || ::GetWindow(front, GW_OWNER) != owner)
            return false;
        found = front;
        return true;
    });
    return found;
}

void press(HWND dialog, WORD key) {
    sendKeys(dialog, {{key, false}, {key, true}});
}

void pressShifted(HWND dialog, WORD key) {
    sendKeys(dialog, {{VK_SHIFT, false}, {key, false}, {key, true}, {VK_SHIFT, true}});
}

class KeyboardTest : public Form1Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pumpUntil(dialog(), [&] { return ::GetForegroundWindow() == dialog(); }))
            << "the window never became the foreground window";
        window_.spinEdit("SpinEdit1").setBeep([this] { ++beeps_; });
    }
    int beeps_ = 0;
};

TEST_F(KeyboardTest, TheKeyboardAloneOpensAFileAndEditsAValue) {
    answerFileDialog(testsupport::CharacterFileBuilder().name("Keys").strength(40).writeTo(
        folder_.file("keys.chr")));
    ::SetFocus(at("Button2"));
    pressShifted(dialog(), VK_TAB);  // back over the disabled "Save All" to the tabs
    EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), win32::controlId("PageControl1"));
    press(dialog(), VK_RIGHT);  // the tabs' own keys: "Settings"
    EXPECT_EQ(activePage("PageControl1"), 1);
    press(dialog(), VK_TAB);  // over the disabled choices to "Open..."
    ASSERT_EQ(::GetDlgCtrlID(::GetFocus()), win32::controlId("Button1"));
    press(dialog(), VK_SPACE);
    ASSERT_EQ(text("Edit2"), "Keys");

    for (int i = 0; i < 3; ++i) press(dialog(), VK_TAB);  // "Name:", the inner tabs, the list
    ASSERT_EQ(::GetDlgCtrlID(::GetFocus()), win32::controlId("ListView1"));
    press(dialog(), VK_HOME);
    press(dialog(), VK_DOWN);
    press(dialog(), VK_DOWN);  // "Strength"
    press(dialog(), VK_SPACE);
    EXPECT_EQ(text("SpinEdit1"), "40");
    press(dialog(), VK_TAB);
    ASSERT_EQ(::GetDlgCtrlID(::GetFocus()), win32::controlId("SpinEdit1"));
    press(dialog(), VK_UP);
    EXPECT_EQ(text("SpinEdit1"), "41");
    ::SendMessageW(at("SpinEdit1"), EM_SETSEL, 0, -1);
    press(dialog(), '7');
    press(dialog(), 'A');
    EXPECT_EQ(text("SpinEdit1"), "7");
    EXPECT_EQ(beeps_, 1);
    press(dialog(), VK_TAB);  // to "Set", bringing the field into range on the way
    ASSERT_EQ(::GetDlgCtrlID(::GetFocus()), win32::controlId("Button3"));
    press(dialog(), VK_SPACE);
    EXPECT_EQ(cell("ListView1", 2, 1), "7");
    EXPECT_TRUE(enabled("Update1"));
}

// The name's edit has a menu of its own for the mouse; the keyboard's menu is
// the window's there too.
TEST_F(KeyboardTest, TheMenuKeyAndShiftF10OpenTheWindowsMenuEvenInTheNamesEdit) {
    const testsupport::ScratchDataHome dataHome;
    std::vector<std::string> dialogs;
    window_.form().setBackupsDialog(
        [&](editor::BackupsSession session) { dialogs.push_back(session.path); });
    const std::string file =
        testsupport::CharacterFileBuilder().name("Keys").writeTo(folder_.file("keys.chr"));
    openThroughDialog(file);
    ::SetFocus(at("Edit2"));
    for (bool menuKey : {true, false}) {
        SCOPED_TRACE(menuKey ? "the menu key" : "Shift+F10");
        MenuUser user("Backups...", MenuUser::Keys::Typed);
        if (menuKey)
            press(dialog(), VK_APPS);
        else
            pressShifted(dialog(), VK_F10);
        ASSERT_TRUE(user.seen());
        EXPECT_EQ(user.menu().menu, window_.backupsMenu().popupMenu());
        pump();
    }
    EXPECT_EQ(dialogs, std::vector<std::string>(2, file));
}

// The menu key, Down and Return in the menu; Down to the newest backup and
// Enter for Restore in the dialog; Y for "Yes" in the real question box.
TEST_F(KeyboardTest, TheKeyboardAloneGoesFromTheMenuKeyToARestoredFile) {
    const std::string file =
        testsupport::CharacterFileBuilder().strength(30).writeTo(folder_.file("restored.chr"));
    auto image = charfile::ReadCharacter(file);
    image.AttributeBlock[0] = 31;
    charfile::SaveCharacter(file, image);
    const std::vector<std::uint8_t> backup =
        testsupport::CharacterFileBuilder().strength(30).bytes();
    openThroughDialog(file);
    ASSERT_TRUE(errors_.empty()) << errors_.front().text;
    ::SetFocus(at("Edit2"));

    bool asked = false;
    std::thread user([&] {
        HWND backups = waitForForeground(win32::kBackupsFormClass, dialog());
        if (!backups)
            return;
        typeKey(VK_DOWN);
        HWND restore = ::FindWindowExW(backups, nullptr, WC_BUTTONW, L"Restore");
        if (!waitFor([&] { return restore && ::IsWindowEnabled(restore); }))
            return;
        typeKey(VK_RETURN);
        if (!waitForForeground(L"#32770", backups))
            return;
        asked = true;
        typeKey('Y');
    });
    MenuUser menu("Backups...", MenuUser::Keys::Typed);
    press(dialog(), VK_APPS);  // back once the dialog has closed
    user.join();
    ASSERT_TRUE(menu.seen());
    EXPECT_TRUE(asked);
    EXPECT_EQ(::FindWindowW(win32::kBackupsFormClass, nullptr), nullptr);
    EXPECT_EQ(testsupport::readFileBytes(file), backup);
    EXPECT_EQ(cell("ListView1", 2, 1), "30");
    EXPECT_TRUE(errors_.empty());
}

}  // namespace
}  // namespace win32test

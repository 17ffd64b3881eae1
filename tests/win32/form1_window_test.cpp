// The Win32 window as a user meets it: its frame, every control in its place
// and starting state, and the real controls driven by clicks and keys.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <oleacc.h>
#include <shlobj.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <thread>
#include <vector>

#include "character_file_builder.h"
#include "form1_fixture.h"
#include "temp_dir.h"
#include "user_input.h"
#include "win32/dialogs.h"
#include "win32/simple_controls.h"
#include "win32/text.h"

namespace win32test {
namespace {

using namespace win32;

std::vector<std::string> listBoxLines(HWND list) {
    std::vector<std::string> lines;
    const auto count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::wstring line(static_cast<std::size_t>(::SendMessageW(list, LB_GETTEXTLEN, i, 0)),
                          L'\0');
        ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()));
        lines.push_back(narrow(line));
    }
    return lines;
}

LOGFONTW fontOf(HWND hwnd) {
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0)), sizeof font,
                 &font);
    return font;
}

TEST_F(Form1Test, FrameIsAFixedDialogFrameOfTheCaptionedSizeCentredOnTheScreen) {
    ASSERT_EQ(window_.dpi(), 96u) << "the prefix must be at 96 DPI";
    RECT client;
    ::GetClientRect(dialog(), &client);
    EXPECT_EQ(client.right, 371);
    EXPECT_EQ(client.bottom, 252);
    EXPECT_EQ(text(ControlId{}), "");  // no child without an id
    wchar_t caption[64];
    ::GetWindowTextW(dialog(), caption, 64);
    EXPECT_STREQ(caption, L"Duskmarrow - Editor v1.5 (beta)");
    const auto style = ::GetWindowLongPtrW(dialog(), GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX | WS_THICKFRAME));
    EXPECT_TRUE(::GetWindowLongPtrW(dialog(), GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
    HMENU menu = ::GetSystemMenu(dialog(), FALSE);
    EXPECT_NE(::GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), 0xFFFFFFFFu);
    for (UINT command : {SC_MAXIMIZE, SC_MINIMIZE, SC_SIZE})
        EXPECT_EQ(::GetMenuState(menu, command, MF_BYCOMMAND), 0xFFFFFFFFu) << command;

    RECT frame;
    ::GetWindowRect(dialog(), &frame);
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    EXPECT_LE(std::abs(frame.left + frame.right - screenWidth), 1);
    EXPECT_LE(std::abs(frame.top + frame.bottom - screenHeight), 1);
}

TEST_F(Form1Test, AMaximiseRequestLeavesTheWindowAsItIs) {
    RECT before;
    ::GetWindowRect(dialog(), &before);
    ::SendMessageW(dialog(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    pump();
    ::ShowWindow(dialog(), SW_MAXIMIZE);
    pump();
    RECT after;
    ::GetWindowRect(dialog(), &after);
    EXPECT_TRUE(::EqualRect(&before, &after));
}

enum class Fit {
    Exact,
    Height,  // a drop-down list's height follows its font
    Width,   // a label grows to its text
};
struct ExpectedPlace {
    ControlId id;
    Place place;
    Fit fit = Fit::Exact;
};

TEST_F(Form1Test, EveryControlHasItsPlaceAndSizeAtNinetySixDpi) {
    const ExpectedPlace places[] = {
        {kPageControl1, {9, 8, 352, 208}},
        {kButton2, {10, 223, 75, 23}},
        {kUpdate1, {88, 223, 75, 23}},
        {kPanel1, {10, 11, 123, 103}},
        {kImage1, {1, 1, 121, 101}},
        {kLabel1, {177, 31, 120, 26}, Fit::Width},
        {kLabel2, {184, 69, 108, 13}, Fit::Width},
        {kBevel1, {5, 136, 332, 2}},
        {kGroupBox1, {10, 7, 133, 53}},
        {kButton1, {10, 20, 75, 23}},
        {kLabel5, {10, 71, 31, 13}, Fit::Width},
        {kEdit2, {56, 68, 88, 21}},
        {kLabel6, {10, 100, 28, 13}, Fit::Width},
        {kComboBox2, {56, 96, 88, 21}, Fit::Height},
        {kLabel7, {10, 128, 38, 13}, Fit::Width},
        {kComboBox3, {56, 124, 88, 21}, Fit::Height},
        {kLabel3, {10, 158, 24, 13}, Fit::Width},
        {kComboBox4, {56, 152, 88, 21}, Fit::Height},
        {kPageControl2, {152, 7, 185, 166}},
        {kListView1, {6, 6, 165, 95}},
        {kSpinEdit1, {5, 110, 90, 21}},
        {kButton3, {98, 108, 75, 23}},
        {kListView2, {6, 6, 165, 95}},
        {kSpinEdit2, {5, 110, 90, 21}},
        {kButton4, {98, 108, 75, 23}},
        {kListBox1, {10, 11, 271, 116}},
        {kImage2, {296, 12, 32, 32}},
    };
    for (const auto& [id, place, fit] : places) {
        const RECT rect = placeOf(id);
        EXPECT_EQ(rect.left, place.left) << id;
        EXPECT_EQ(rect.top, place.top) << id;
        if (fit == Fit::Width) {
            EXPECT_GE(rect.right - rect.left, place.width) << id;
        } else {
            EXPECT_EQ(rect.right - rect.left, place.width) << id;
        }
        if (fit != Fit::Height) {
            EXPECT_EQ(rect.bottom - rect.top, place.height) << id;
        }
    }
}

TEST_F(Form1Test, TheWindowsFontIsMsSansSerifAtHeightMinusElevenAndLabel1IsBold) {
    for (ControlId id : {kButton2, kEdit2, kComboBox2, kListView1, kSpinEdit1, kListBox1}) {
        const LOGFONTW font = fontOf(at(id));
        EXPECT_EQ(font.lfHeight, -11) << id;
        EXPECT_STREQ(font.lfFaceName, L"MS Sans Serif") << id;
        EXPECT_LT(font.lfWeight, FW_BOLD) << id;
    }
    EXPECT_EQ(fontOf(at(kLabel1)).lfWeight, FW_BOLD);
    // The face the system really took: the prefix has the font.
    HDC dc = ::GetDC(at(kButton2));
    HGDIOBJ old =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(at(kButton2), WM_GETFONT, 0, 0)));
    wchar_t face[LF_FACESIZE] = {};
    ::GetTextFaceW(dc, LF_FACESIZE, face);
    ::SelectObject(dc, old);
    ::ReleaseDC(at(kButton2), dc);
    EXPECT_STREQ(face, L"MS Sans Serif");
    EXPECT_EQ(text(kLabel1), "Duskmarrow - Savegame\n           Editor");
}

TEST_F(Form1Test, StartsWithTheControlsInTheirStartingStates) {
    EXPECT_EQ(activePage(kPageControl1), 0);
    EXPECT_TRUE(::IsWindowVisible(at(kTabSheet1)));
    EXPECT_FALSE(::IsWindowVisible(at(kTabSheet2)));
    EXPECT_EQ(activePage(kPageControl2), 0);
    EXPECT_TRUE(enabled(kButton2));
    EXPECT_FALSE(enabled(kUpdate1));
    EXPECT_TRUE(enabled(kButton1));
    for (ControlId id : {kComboBox2, kComboBox3, kComboBox4}) {
        EXPECT_FALSE(enabled(id)) << id;
        EXPECT_EQ(::SendMessageW(at(id), CB_GETCURSEL, 0, 0), CB_ERR) << id;
    }
    EXPECT_EQ(::SendMessageW(at(kComboBox2), CB_GETCOUNT, 0, 0), 5);
    for (ControlId id : {kComboBox2, kComboBox3, kComboBox4}) {
        EXPECT_EQ(::SendMessageW(at(id), CB_GETITEMHEIGHT, 0, 0), 13) << id;
        EXPECT_EQ(::GetWindowLongPtrW(at(id), GWL_STYLE) & 0x3, CBS_DROPDOWNLIST) << id;
    }
    EXPECT_EQ(::SendMessageW(at(kListBox1), LB_GETITEMHEIGHT, 0, 0), 13);
    EXPECT_EQ(text(kEdit2), "");
    EXPECT_TRUE(::GetWindowLongPtrW(at(kEdit2), GWL_STYLE) & ES_READONLY);
    EXPECT_EQ(::SendMessageW(at(kEdit2), EM_GETLIMITTEXT, 0, 0), 15);
    for (ControlId id : {kSpinEdit1, kSpinEdit2}) {
        EXPECT_EQ(text(id), "0") << id;
        EXPECT_FALSE(enabled(id)) << id;
    }
    EXPECT_FALSE(enabled(kButton3));
    EXPECT_FALSE(enabled(kButton4));
    EXPECT_EQ(::SendMessageW(at(kListView1), LVM_GETITEMCOUNT, 0, 0), 13);
    EXPECT_EQ(cell(kListView1, 0, 0), "Level");
    EXPECT_EQ(cell(kListView1, 12, 0), "Skill Points");
    EXPECT_EQ(cell(kListView1, 0, 1), "");
    EXPECT_EQ(::SendMessageW(at(kListView2), LVM_GETITEMCOUNT, 0, 0), 30);
    EXPECT_EQ(cell(kListView2, 0, 0), "");
    const auto lines = listBoxLines(at(kListBox1));
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], "Duskmarrow - Savegame Editor v1.5(beta)");
    EXPECT_EQ(lines[3], "The Authors of this program is by no means ");
    EXPECT_EQ(text(kGroupBox1), "Savegame:");
    EXPECT_EQ(text(kPanel1), "Panel1");
}

TEST_F(Form1Test, ReportListsHaveTheirColumnsGridAndWholeRowSelectionAndNoEditing) {
    struct Columns {
        ControlId id;
        const wchar_t* first;
        int firstWidth;
        int secondWidth;
    };
    for (const auto& [id, first, firstWidth, secondWidth] :
         {Columns{kListView1, L"Attributes:", 75, 76}, Columns{kListView2, L"Skills:", 100, 51}}) {
        HWND list = at(id);
        const auto style = ::GetWindowLongPtrW(list, GWL_STYLE);
        EXPECT_EQ(style & LVS_TYPEMASK, LVS_REPORT) << id;
        EXPECT_TRUE(style & LVS_SINGLESEL) << id;
        EXPECT_TRUE(style & LVS_NOSORTHEADER) << id;
        EXPECT_FALSE(style & (LVS_SHOWSELALWAYS | LVS_EDITLABELS)) << id;
        const auto extended = ::SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
        EXPECT_TRUE(extended & LVS_EX_GRIDLINES) << id;
        EXPECT_TRUE(extended & LVS_EX_FULLROWSELECT) << id;
        EXPECT_EQ(::SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), firstWidth) << id;
        EXPECT_EQ(::SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), secondWidth) << id;
        wchar_t caption[32] = {};
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        column.pszText = caption;
        column.cchTextMax = 32;
        ::SendMessageW(list, LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        EXPECT_STREQ(caption, first) << id;
        ::SendMessageW(list, LVM_GETCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
        EXPECT_STREQ(caption, L"Points:") << id;
    }
}

TEST_F(Form1Test, AHeaderTakesNeitherADragOfItsDividerNorADoubleClickOnIt) {
    clickTab(at(kPageControl1), 1);
    HWND list = at(kListView1);
    HWND header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
    RECT first{};
    ::SendMessageW(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    const LPARAM divider = MAKELPARAM(first.right, (first.top + first.bottom) / 2);
    ::SendMessageW(header, WM_MOUSEMOVE, 0, divider);
    ::SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, divider);
    ::SendMessageW(header, WM_MOUSEMOVE, MK_LBUTTON,
                   MAKELPARAM(first.right + 30, first.bottom / 2));
    ::SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(first.right + 30, first.bottom / 2));
    pump();
    EXPECT_EQ(::SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 75);
    ::SendMessageW(header, WM_LBUTTONDBLCLK, MK_LBUTTON, divider);
    ::SendMessageW(header, WM_LBUTTONUP, 0, divider);
    pump();
    EXPECT_EQ(::SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 75);
}

// The name a screen reader hears for a control, through the system's MSAA.
std::wstring accessibleName(HWND control) {
    IAccessible* accessible = nullptr;
    if (FAILED(::AccessibleObjectFromWindow(control, OBJID_CLIENT, __uuidof(IAccessible),
                                            reinterpret_cast<void**>(&accessible))))
        return L"(no accessible object)";
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::wstring result;
    if (accessible->get_accName(self, &name) == S_OK && name)
        result = name;
    ::SysFreeString(name);
    accessible->Release();
    return result;
}

// wine's MSAA names an edit by the label before it, as Windows does, and a
// button by its caption; its drop-down lists and list views it leaves unnamed,
// which Windows names by their labels too (not checked here).
TEST_F(Form1Test, TheSystemsAccessibilityNamesTheFieldByItsLabel) {
    ::CoInitialize(nullptr);
    EXPECT_EQ(accessibleName(at(kEdit2)), L"Name:");
    EXPECT_EQ(accessibleName(at(kButton2)), L"Close");
    EXPECT_EQ(accessibleName(at(kButton1)), L"Open...");
    ::CoUninitialize();
}

TEST_F(Form1Test, AClickOnATabShowsItsPageAndHidesTheOthers) {
    clickTab(at(kPageControl1), 2);
    EXPECT_EQ(activePage(kPageControl1), 2);
    EXPECT_TRUE(::IsWindowVisible(at(kListBox1)));
    EXPECT_FALSE(::IsWindowVisible(at(kTabSheet1)));
    clickTab(at(kPageControl1), 1);
    clickTab(at(kPageControl2), 1);
    EXPECT_TRUE(::IsWindowVisible(at(kListView2)));
    EXPECT_FALSE(::IsWindowVisible(at(kListView1)));
}

class OpenedForm1Test : public Form1Test {
  protected:
    void SetUp() override {
        file_ = testsupport::CharacterFileBuilder()
                    .name("Aldric")
                    .classByte(1)
                    .difficultyByte(5)
                    .statusByte(4)
                    .levelWord(12)
                    .strength(42)
                    .energy(0)
                    .skill(0, 7)
                    .writeTo(folder_.file("aldric.d2s"));
        openThroughDialog(file_);
        ASSERT_TRUE(errors_.empty()) << errors_.front().text;
    }

    std::string file_;
};

TEST_F(OpenedForm1Test, OpenShowsTheCharacterInTheRealControls) {
    EXPECT_EQ(fileDialogs_, 1);
    EXPECT_EQ(text(kEdit2), "Aldric");
    EXPECT_EQ(::SendMessageW(at(kComboBox2), CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(::SendMessageW(at(kComboBox3), CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(::SendMessageW(at(kComboBox4), CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(cell(kListView1, 0, 1), "12");
    EXPECT_EQ(cell(kListView1, 2, 1), "42");
    EXPECT_EQ(cell(kListView2, 0, 0), "Fire Bolt");
    EXPECT_EQ(cell(kListView2, 0, 1), "7");
    EXPECT_FALSE(enabled(kUpdate1));
    EXPECT_TRUE(enabled(kComboBox2));
}

TEST_F(OpenedForm1Test, AClickOnARowTakesItsValueIntoTheFieldWithTheRowsBound) {
    clickTab(at(kPageControl2), 0);
    clickRow(at(kListView1), 2);
    EXPECT_EQ(text(kSpinEdit1), "42");
    EXPECT_TRUE(enabled(kSpinEdit1));
    EXPECT_TRUE(enabled(kButton3));
    clickRow(at(kListView1), 3);  // "Energy" shows "0", as the field does since the open
    EXPECT_EQ(text(kSpinEdit1), "0");
    EXPECT_TRUE(enabled(kButton3));  // stays as "Strength" left it
}

TEST_F(OpenedForm1Test, KeysInTheFieldAreFilteredSteppedAndBroughtIntoRangeAtFocusLoss) {
    clickRow(at(kListView1), 0);  // "Level": at most 255
    HWND field = at(kSpinEdit1);
    ::SetFocus(field);
    ::SendMessageW(field, EM_SETSEL, 0, -1);
    typeText(dialog(), L"3a0x0");
    EXPECT_EQ(text(kSpinEdit1), "300");
    pressKey(dialog(), VK_UP);
    EXPECT_EQ(text(kSpinEdit1), "255");
    pressKey(dialog(), VK_DOWN);
    EXPECT_EQ(text(kSpinEdit1), "254");
    ::SendMessageW(field, EM_SETSEL, 0, -1);
    typeText(dialog(), L"+-9");
    EXPECT_EQ(text(kSpinEdit1), "+-9");
    pressKey(dialog(), VK_UP);  // not a whole number: stepped from 0
    EXPECT_EQ(text(kSpinEdit1), "1");
    ::SendMessageW(field, EM_SETSEL, 0, -1);
    typeText(dialog(), L"-5");
    ::SendMessageW(at(kButton3), BM_CLICK, 0, 0);  // the focus leaves first
    pump();
    EXPECT_EQ(cell(kListView1, 0, 1), "0");
    EXPECT_TRUE(enabled(kUpdate1));
}

TEST_F(OpenedForm1Test, TheFieldTakesAtMostItsLengthOfTypedCharacters) {
    clickRow(at(kListView1), 2);
    ::SetFocus(at(kSpinEdit1));
    ::SendMessageW(at(kSpinEdit1), EM_SETSEL, 0, -1);
    typeText(dialog(), L"12345678901");
    EXPECT_EQ(text(kSpinEdit1), "123456789");
}

TEST_F(OpenedForm1Test, TheSpinButtonsUpperLeftHalfStepsUpAndItsLowerRightHalfDown) {
    clickRow(at(kListView1), 2);
    HWND button = window_.control(kSpinEdit1) ? ::GetWindow(at(kSpinEdit1), GW_CHILD) : nullptr;
    ASSERT_NE(button, nullptr);
    RECT client;
    ::GetClientRect(button, &client);
    clickAt(button, {1, 1});
    EXPECT_EQ(text(kSpinEdit1), "43");
    clickAt(button, {client.right - 2, client.bottom - 2});
    clickAt(button, {client.right - 2, client.bottom - 2});
    EXPECT_EQ(text(kSpinEdit1), "41");
}

// Held, the button repeats on the window's timer (400 ms, then every 100 ms),
// and stops when let go.
TEST_F(OpenedForm1Test, TheSpinButtonHeldDownRepeatsUntilItIsLetGo) {
    clickRow(at(kListView1), 2);  // 42
    HWND button = ::GetWindow(at(kSpinEdit1), GW_CHILD);
    ::SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    win32test::pump(dialog(), std::chrono::milliseconds(200));
    EXPECT_EQ(text(kSpinEdit1), "43") << "no repeat before 400 ms";
    win32test::pump(dialog(), std::chrono::milliseconds(600));
    ::SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    const int held = std::stoi(text(kSpinEdit1));
    EXPECT_GE(held, 45) << "repeats after 400 ms and then every 100 ms";
    win32test::pump(dialog(), std::chrono::milliseconds(300));
    EXPECT_EQ(std::stoi(text(kSpinEdit1)), held) << "no step once let go";
}

TEST_F(OpenedForm1Test, SpaceOnTheFocusedRowIsAClickOnIt) {
    clickRow(at(kListView1), 2);
    ::SetFocus(at(kListView1));
    pressKey(dialog(), VK_DOWN);  // moves the selection: "Energy" current, not loaded
    EXPECT_EQ(text(kSpinEdit1), "42");
    pressKey(dialog(), VK_SPACE);
    EXPECT_EQ(text(kSpinEdit1), "0");
}

TEST_F(OpenedForm1Test, APickInADropDownListRenamesTheSkillsAndEnablesSaveAll) {
    pickItem(at(kComboBox2), 3);
    EXPECT_EQ(::SendMessageW(at(kComboBox2), CB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(cell(kListView2, 0, 0), "Sacrifice");
    EXPECT_EQ(cell(kListView2, 29, 0), "Salvation");
    EXPECT_EQ(cell(kListView2, 0, 1), "7");
    EXPECT_TRUE(enabled(kUpdate1));
}

TEST_F(OpenedForm1Test, SetAndSaveAllWriteTheEditIntoTheFile) {
    clickRow(at(kListView1), 2);
    ::SetFocus(at(kSpinEdit1));
    ::SendMessageW(at(kSpinEdit1), EM_SETSEL, 0, -1);
    typeText(dialog(), L"77");
    ::SendMessageW(at(kButton3), BM_CLICK, 0, 0);
    pump();
    ASSERT_TRUE(enabled(kUpdate1));
    ::SendMessageW(at(kUpdate1), BM_CLICK, 0, 0);
    pump();
    ASSERT_TRUE(errors_.empty()) << errors_.front().text;
    EXPECT_FALSE(enabled(kUpdate1));
    const auto expected = testsupport::CharacterFileBuilder()
                              .name("Aldric")
                              .classByte(1)
                              .difficultyByte(5)
                              .statusByte(4)
                              .levelWord(12)
                              .strength(77)
                              .energy(0)
                              .skill(0, 7)
                              .bytes();
    EXPECT_EQ(testsupport::readFileBytes(file_), expected);
}

TEST_F(OpenedForm1Test, TabAndShiftTabFollowTheFocusOrder) {
    clickTab(at(kPageControl2), 0);
    clickRow(at(kListView1), 2);  // SpinEdit1 and Set enabled
    pickItem(at(kComboBox4), 0);  // Save All enabled
    ::SetFocus(at(kButton2));
    const ControlId order[] = {kButton2,   kPageControl1, kComboBox2, kComboBox3, kButton1,
                               kEdit2,     kPageControl2, kListView1, kSpinEdit1, kButton3,
                               kComboBox4, kUpdate1,      kButton2};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        pressKey(dialog(), VK_TAB);
        EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), order[i]) << "after " << order[i - 1];
    }
    for (std::size_t i = std::size(order) - 1; i > 0; --i) {
        pressKey(dialog(), VK_TAB, true);
        EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), order[i - 1]) << "before " << order[i];
    }
}

TEST_F(Form1Test, AFailedOpenShowsTheErrorBoxWithTheProgramsNameAndTheFullStop) {
    openThroughDialog(folder_.file("missing.d2s"));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].caption, "duskmarrow-editor");
    EXPECT_EQ(errors_[0].text, "Datei nicht gefunden.");
}

TEST_F(Form1Test, ACancelledFileDialogChangesNothing) {
    openThroughDialog("");
    answerFileDialog(std::nullopt);
    ::SendMessageW(at(kButton1), BM_CLICK, 0, 0);
    pump();
    EXPECT_EQ(fileDialogs_, 2);
    EXPECT_FALSE(enabled(kComboBox3));
}

// A dialog of the system's that `owner` opened, once it is there.
HWND waitForDialog(HWND owner, HWND notThis = nullptr) {
    for (int tries = 0; tries < 400; ++tries) {
        HWND found = nullptr;
        while ((found = ::FindWindowExW(nullptr, found, L"#32770", nullptr))) {
            if (found != notThis && ::GetWindow(found, GW_OWNER) == owner &&
                ::IsWindowVisible(found))
                return found;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return nullptr;
}

// The colour bits of two icons, which may be copies of each other.
bool samePicture(HICON a, HICON b) {
    auto bits = [](HICON icon) {
        std::vector<BYTE> bytes;
        ICONINFO info{};
        if (!icon || !::GetIconInfo(icon, &info))
            return bytes;
        BITMAP bitmap{};
        ::GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
        bytes.resize(static_cast<std::size_t>(bitmap.bmWidthBytes) * bitmap.bmHeight);
        ::GetBitmapBits(info.hbmColor, static_cast<LONG>(bytes.size()), bytes.data());
        ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
        return bytes;
    };
    const auto first = bits(a);
    return !first.empty() && first == bits(b);
}

struct RealDialogs {
    bool readOnlyBoxHidden = false;
    std::wstring boxCaption;
    std::wstring boxText;
    bool stopIcon = false;
};

// The file dialog and the message box are the system's own, driven from
// another thread while the window's thread runs their modal loops.
TEST_F(Form1Test, TheRealFileDialogTakesAMissingNameAndTheRealBoxShowsTheFailure) {
    window_.form().setFileChooser([this] { return win32::chooseFile(dialog()); });
    window_.form().setErrorBox([this](const std::string& caption, const std::string& text) {
        win32::showErrorBox(dialog(), caption, text);
    });
    const std::wstring missing = widen(folder_.file("nobody.d2s"));
    clickTab(at(kPageControl1), 1);
    RealDialogs seen;
    std::thread user([&] {
        HWND files = waitForDialog(dialog());
        if (!files)
            return;
        constexpr int kReadOnlyBox = 0x410;  // chx1
        constexpr int kFileName = 0x47c;     // cmb13, the name's field
        HWND readOnly = ::GetDlgItem(files, kReadOnlyBox);
        seen.readOnlyBoxHidden = !readOnly || !::IsWindowVisible(readOnly);
        HWND name = ::GetDlgItem(files, kFileName);
        ::SendMessageW(name ? name : files, WM_SETTEXT, 0,
                       reinterpret_cast<LPARAM>(missing.c_str()));
        ::SendMessageW(files, WM_COMMAND, IDOK, 0);
        HWND box = waitForDialog(dialog(), files);
        if (!box)
            return;
        wchar_t text[256] = {};
        ::GetWindowTextW(box, text, 256);
        seen.boxCaption = text;
        ::GetDlgItemTextW(box, 0xFFFF, text, 256);
        seen.boxText = text;
        // The icon's field: 0x14 on Windows, stc1 under wine.
        for (int iconField : {0x14, 0x440}) {
            const auto icon = ::SendDlgItemMessageW(box, iconField, STM_GETICON, 0, 0);
            seen.stopIcon = seen.stopIcon || samePicture(reinterpret_cast<HICON>(icon),
                                                         ::LoadIconW(nullptr, IDI_HAND));
        }
        ::SendMessageW(box, WM_COMMAND, IDOK, 0);
    });
    ::SendMessageW(at(kButton1), BM_CLICK, 0, 0);
    user.join();
    pump();
    EXPECT_TRUE(seen.readOnlyBoxHidden);
    EXPECT_EQ(seen.boxCaption, L"duskmarrow-editor");
    EXPECT_EQ(seen.boxText, L"Datei nicht gefunden.");
    EXPECT_TRUE(seen.stopIcon);
}

HGLOBAL dropOf(const std::wstring& path) {
    const std::size_t bytes = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::wmemcpy(reinterpret_cast<wchar_t*>(drop + 1), path.c_str(), path.size());
    ::GlobalUnlock(memory);
    return memory;
}

TEST_F(Form1Test, AFileDroppedOnTheWindowOpensAndShowsTheSettingsPage) {
    const std::string file =
        testsupport::CharacterFileBuilder().name("Dropped").writeTo(folder_.file("dropped.d2s"));
    ::PostMessageW(dialog(), WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf(widen(file))), 0);
    pump();
    EXPECT_EQ(text(kEdit2), "Dropped");
    EXPECT_EQ(activePage(kPageControl1), 1);
    EXPECT_TRUE(::IsWindowVisible(at(kEdit2)));
}

TEST_F(Form1Test, CloseAndTheSystemMenusCloseEndTheWindow) {
    ::SendMessageW(at(kButton2), BM_CLICK, 0, 0);
    EXPECT_TRUE(pumpUntil(nullptr, [&] { return window_.hwnd() == nullptr; }));
}

TEST_F(Form1Test, TheSystemMenusCloseEndsTheWindow) {
    ::PostMessageW(dialog(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(pumpUntil(nullptr, [&] { return window_.hwnd() == nullptr; }));
}

// Everything at `dpi`: the client area, a control's place, the font, and rows
// no lower than a line of the font.
void expectScaledTo(HWND dialog, UINT dpi, const std::function<HWND(ControlId)>& at,
                    const std::function<RECT(ControlId)>& placeOf) {
    RECT client;
    ::GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, ::MulDiv(371, dpi, 96)) << dpi;
    EXPECT_EQ(client.bottom, ::MulDiv(252, dpi, 96)) << dpi;
    const RECT button = placeOf(kButton2);
    EXPECT_EQ(button.left, ::MulDiv(10, dpi, 96)) << dpi;
    EXPECT_EQ(button.right - button.left, ::MulDiv(75, dpi, 96)) << dpi;
    const RECT list2 = placeOf(kListView2);
    EXPECT_EQ(list2.bottom - list2.top, ::MulDiv(95, dpi, 96)) << dpi;
    EXPECT_EQ(fontOf(at(kButton2)).lfHeight, -::MulDiv(11, dpi, 96)) << dpi;

    HWND list = at(kListView1);
    HDC dc = ::GetDC(list);
    HGDIOBJ old =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(list, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics;
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(list, dc);
    RECT row{};
    row.left = LVIR_BOUNDS;
    ::SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    EXPECT_GE(row.bottom - row.top, metrics.tmHeight) << dpi;
    const auto itemHeight = ::SendMessageW(at(kListBox1), LB_GETITEMHEIGHT, 0, 0);
    EXPECT_GE(itemHeight, metrics.tmHeight) << dpi;
    EXPECT_GE(itemHeight, ::MulDiv(13, dpi, 96)) << dpi;
}

TEST_F(Form1Test, AMoveToAScreenOfHigherDpiScalesEverythingAndCutsNoRow) {
    for (UINT dpi : {144u, 192u}) {
        RECT suggested;
        ::GetWindowRect(dialog(), &suggested);
        ::SendMessageW(dialog(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                       reinterpret_cast<LPARAM>(&suggested));
        pump();
        expectScaledTo(
            dialog(), dpi, [this](ControlId id) { return at(id); },
            [this](ControlId id) { return placeOf(id); });
    }
}

// scripts/test runs this one again with the prefix at 144 and 192 DPI, naming
// the DPI the screen must have in DUSKMARROW_SCREEN_DPI.
TEST_F(Form1Test, StartsScaledToTheScreensDpi) {
    if (const char* expected = std::getenv("DUSKMARROW_SCREEN_DPI")) {
        ASSERT_EQ(window_.dpi(), static_cast<UINT>(std::atoi(expected)));
    }
    expectScaledTo(
        dialog(), window_.dpi(), [this](ControlId id) { return at(id); },
        [this](ControlId id) { return placeOf(id); });
}

}  // namespace
}  // namespace win32test

// The Win32 window as a user meets it: its frame, every control in its place
// and starting state, and the real controls driven by clicks and keys.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <oleacc.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "character_file_builder.h"
#include "form1_expected.h"
#include "form1_fixture.h"
#include "temp_dir.h"
#include "user_input.h"
#include "win32/dialogs.h"
#include "win32/list_view.h"
#include "win32/simple_controls.h"
#include "win32/spin_edit.h"
#include "win32/text.h"

namespace win32test {
namespace {

using namespace win32;
using editor::ControlKind;

// The items of a list box or of a drop-down list's list, through its messages
// for the count, an item's length and its text.
struct ItemMessages {
    // Message codes in the order itemsOf uses them: the item count, one item's text length in
    // characters, then the text copy.
    UINT count, length, text;
};
constexpr ItemMessages kListBoxItems{LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT};
constexpr ItemMessages kComboBoxItems{CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT};

// Sizes each buffer from the reported length, and the string's own terminator slot takes the null
// the text message writes.
std::vector<std::string> itemsOf(HWND list, const ItemMessages& messages) {
    std::vector<std::string> items;
    const auto count = ::SendMessageW(list, messages.count, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::wstring item(static_cast<std::size_t>(::SendMessageW(list, messages.length, i, 0)),
                          L'\0');
        ::SendMessageW(list, messages.text, i, reinterpret_cast<LPARAM>(item.data()));
        items.push_back(narrow(item));
    }
    return items;
}

// If the control reports no font, GetObjectW fills nothing and the zeroed LOGFONT comes back.
LOGFONTW fontOf(HWND hwnd) {
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0)), sizeof font,
                 &font);
    return font;
}

TEST_F(Form1Test, FrameIsAFixedDialogFrameOfTheCaptionedSizeCentredOnTheScreen) {
    // Every pixel figure below is for 96 DPI, so another DPI stops the test here instead of
    // failing each check.
    ASSERT_EQ(window_.dpi(), 96u) << "the prefix must be at 96 DPI";
    RECT client;
    ::GetClientRect(dialog(), &client);
    EXPECT_EQ(client.right, 371);
    EXPECT_EQ(client.bottom, 252);
    wchar_t caption[64];
    ::GetWindowTextW(dialog(), caption, 64);
    EXPECT_STREQ(caption, L"Duskmarrow - Editor v1.5 (beta)");
    const auto style = ::GetWindowLongPtrW(dialog(), GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX | WS_THICKFRAME));
    EXPECT_TRUE(::GetWindowLongPtrW(dialog(), GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
    HMENU menu = ::GetSystemMenu(dialog(), FALSE);
    // 0xFFFFFFFF is what GetMenuState returns for a command not in the menu, so Close must be
    // present and Maximise, Minimise and Size absent.
    EXPECT_NE(::GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), 0xFFFFFFFFu);
    for (UINT command : {SC_MAXIMIZE, SC_MINIMIZE, SC_SIZE}) {
        EXPECT_EQ(::GetMenuState(menu, command, MF_BYCOMMAND), 0xFFFFFFFFu) << command;
    }

    RECT frame;
    ::GetWindowRect(dialog(), &frame);
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    // Centred means the gap on the left equals the gap on the right, so left plus right equals the
    // screen width. The tolerance of 1 allows an odd remainder: a 387-pixel frame on a 1920-pixel
    // screen sits at 766..1153, summing to 1919.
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

// The window class expected for each control kind. A spin edit is an edit, a group box is a
// button, and the kinds the editor draws itself use its own classes.
const std::map<ControlKind, std::wstring> kWindowClass = {
    {ControlKind::PageControl, WC_TABCONTROLW},
    {ControlKind::TabSheet, L"DuskmarrowContainer"},
    {ControlKind::Button, WC_BUTTONW},
    {ControlKind::Label, WC_STATICW},
    {ControlKind::Edit, WC_EDITW},
    {ControlKind::ComboBox, WC_COMBOBOXW},
    {ControlKind::ListView, WC_LISTVIEWW},
    {ControlKind::SpinEdit, WC_EDITW},
    {ControlKind::ListBox, WC_LISTBOXW},
    {ControlKind::GroupBox, WC_BUTTONW},
    {ControlKind::Panel, L"DuskmarrowPanel"},
    {ControlKind::Picture, L"DuskmarrowPicture"},
    {ControlKind::Bevel, L"DuskmarrowBevel"},
};

std::wstring classOf(HWND hwnd) {
    wchar_t name[64] = {};
    ::GetClassNameW(hwnd, name, 64);
    return name;
}

// Reads a tab's caption into a 64-character buffer through TCM_GETITEMW; an index with no tab
// leaves the buffer empty and returns "".
std::string tabCaption(HWND tabs, int index) {
    wchar_t caption[64] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption;
    item.cchTextMax = 64;
    ::SendMessageW(tabs, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
    return narrow(caption);
}

// A page's window stands beside its tabs, as the dialog manager needs it; its
// caption is its tab's.
void expectPage(HWND page, HWND tabs, const formexpect::ExpectedControl& c, int index) {
    EXPECT_EQ(::GetParent(page), ::GetParent(tabs));
    EXPECT_EQ(tabCaption(tabs, index), c.text);
}

TEST_F(Form1Test, EveryControlHasItsKindParentTextPlaceStartingStateAndLimit) {
    // Sheets are matched to tab indexes in the order they appear in the expected list: for each
    // page control, the first sheet listed is tab 0, the next is tab 1, and so on.
    std::map<std::string, int> pages;  // the pages seen so far of each page control
    for (const auto& c : formexpect::form1().controls) {
        SCOPED_TRACE(c.name);
        HWND control = at(c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(classOf(control), kWindowClass.at(c.kind));
        // Tab sheets skip the parent, text and place checks, because their caption lives on the
        // tab and they are children of the tab control's parent.
        if (c.kind == ControlKind::TabSheet) {
            expectPage(control, at(c.parent), c, pages[c.parent]++);
            continue;
        }
        EXPECT_EQ(::GetParent(control), at(c.parent));
        EXPECT_TRUE(formexpect::textMatches(c.text, text(c.name))) << text(c.name);
        const RECT rect = placeOf(c.name);
        EXPECT_EQ(rect.left, c.place.left);
        EXPECT_EQ(rect.top, c.place.top);
        // A label grows to its text.
        if (c.kind == ControlKind::Label) {
            EXPECT_GE(rect.right - rect.left, c.place.width);
        } else {
            EXPECT_EQ(rect.right - rect.left, c.place.width);
        }
        EXPECT_EQ(rect.bottom - rect.top, c.place.height);
        EXPECT_EQ(enabled(c.name), c.enabled);
        // A maxLength of zero or less means no limit is expected, so EM_GETLIMITTEXT is checked
        // only for fields that declare one.
        if (c.maxLength > 0) {
            EXPECT_EQ(::SendMessageW(control, EM_GETLIMITTEXT, 0, 0), c.maxLength);
        }
    }
    // Both page controls start on their first tab, and on PageControl1 only the first sheet is
    // visible.
    EXPECT_EQ(activePage("PageControl1"), 0);
    EXPECT_TRUE(::IsWindowVisible(at("TabSheet1")));
    EXPECT_FALSE(::IsWindowVisible(at("TabSheet2")));
    EXPECT_EQ(activePage("PageControl2"), 0);
}

TEST_F(Form1Test, ListsHoldTheirItemsAndColumnsAndChoicesShowNone) {
    const auto& expected = formexpect::form1();
    // Each expected list is read back by its kind. Drop-down lists go through the combo messages,
    // list views are read cell by cell from column 0, and anything else is read as a list box.
    for (const auto& [name, items] : expected.items) {
        SCOPED_TRACE(name);
        HWND list = at(name);
        std::vector<std::string> shown;
        switch (expected.control(name).kind) {
            case ControlKind::ComboBox:
                shown = itemsOf(list, kComboBoxItems);
                // CB_ERR from CB_GETCURSEL means no item is selected. The style's type bits must
                // then say drop-down list, not an editable combo.
                EXPECT_EQ(::SendMessageW(list, CB_GETCURSEL, 0, 0), CB_ERR);
                EXPECT_EQ(::GetWindowLongPtrW(list, GWL_STYLE) & 0x3, CBS_DROPDOWNLIST);
                break;
            case ControlKind::ListView:
                for (int row = 0; row < ::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0); ++row) {
                    shown.push_back(cell(name, row, 0));
                    EXPECT_FALSE(window_.listView(name).value(row)) << row;
                }
                break;
            default:
                shown = itemsOf(list, kListBoxItems);
        }
        // A length mismatch stops this list's checks, so the index loop below never reads past
        // shown.
        ASSERT_EQ(shown.size(), items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_TRUE(formexpect::textMatches(items[i], shown[i])) << i << ": " << shown[i];
        }
    }
    for (const auto& [name, columns] : expected.columns) {
        SCOPED_TRACE(name);
        // Column captions and widths are read from the list view, but the column count comes from
        // its header control.
        HWND header = reinterpret_cast<HWND>(::SendMessageW(at(name), LVM_GETHEADER, 0, 0));
        ASSERT_EQ(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0),
                  static_cast<LRESULT>(columns.size()));
        for (std::size_t i = 0; i < columns.size(); ++i) {
            wchar_t caption[32] = {};
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT;
            column.pszText = caption;
            column.cchTextMax = 32;
            ::SendMessageW(at(name), LVM_GETCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
            EXPECT_EQ(narrow(caption), columns[i].caption) << i;
            EXPECT_EQ(::SendMessageW(at(name), LVM_GETCOLUMNWIDTH, i, 0), columns[i].width) << i;
        }
    }
    for (const auto& [name, height] : expected.itemHeights) {
        // Item heights use CB_GETITEMHEIGHT for drop-down lists and LB_GETITEMHEIGHT otherwise. A
        // wParam of 0 asks for the height of list items, not of a combo's selection field.
        const bool choice = expected.control(name).kind == ControlKind::ComboBox;
        EXPECT_EQ(::SendMessageW(at(name), choice ? CB_GETITEMHEIGHT : LB_GETITEMHEIGHT, 0, 0),
                  height)
            << name;
    }
}

TEST_F(Form1Test, FieldsHaveTheirBoundsAndReadOnlyState) {
    const auto& expected = formexpect::form1();
    for (const auto& [name, bound] : expected.maxValues) {
        // Upper bounds are read through the spin edit wrapper, not through a window message.
        EXPECT_EQ(window_.spinEdit(name).maxValue(), bound) << name;
    }
    for (const std::string& name : expected.readOnly) {
        EXPECT_TRUE(::GetWindowLongPtrW(at(name), GWL_STYLE) & ES_READONLY) << name;
    }
}

TEST_F(Form1Test, TheWindowsFontIsMsSansSerifAtHeightMinusElevenAndLabel1IsBold) {
    for (std::string_view id :
         {"Button2", "Edit2", "ComboBox2", "ListView1", "SpinEdit1", "ListBox1"}) {
        const LOGFONTW font = fontOf(at(id));
        EXPECT_EQ(font.lfHeight, -11) << id;
        EXPECT_STREQ(font.lfFaceName, L"MS Sans Serif") << id;
        EXPECT_LT(font.lfWeight, FW_BOLD) << id;
    }
    // Only Label1 is bold; the six controls above must be lighter than FW_BOLD.
    EXPECT_EQ(fontOf(at("Label1")).lfWeight, FW_BOLD);
    // The face the system really took: the prefix has the font.
    HDC dc = ::GetDC(at("Button2"));
    HGDIOBJ old = ::SelectObject(
        dc, reinterpret_cast<HFONT>(::SendMessageW(at("Button2"), WM_GETFONT, 0, 0)));
    wchar_t face[LF_FACESIZE] = {};
    ::GetTextFaceW(dc, LF_FACESIZE, face);
    ::SelectObject(dc, old);
    ::ReleaseDC(at("Button2"), dc);
    EXPECT_STREQ(face, L"MS Sans Serif");
    // The label's caption must keep its newline and leading spaces exactly.
    EXPECT_EQ(text("Label1"), "Duskmarrow - Savegame\n           Editor");
}

TEST_F(Form1Test, ReportListsHaveGridLinesAndWholeRowSelectionAndNoEditing) {
    for (const char* name : {"ListView1", "ListView2"}) {
        HWND list = at(name);
        const auto style = ::GetWindowLongPtrW(list, GWL_STYLE);
        // LVS_TYPEMASK isolates the view type, so other style bits do not disturb the comparison.
        EXPECT_EQ(style & LVS_TYPEMASK, LVS_REPORT) << name;
        EXPECT_TRUE(style & LVS_SINGLESEL) << name;
        EXPECT_TRUE(style & LVS_NOSORTHEADER) << name;
        EXPECT_FALSE(style & (LVS_SHOWSELALWAYS | LVS_EDITLABELS)) << name;
        // Grid lines and full-row selection are extended styles, read with their own message
        // instead of GWL_STYLE.
        const auto extended = ::SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
        EXPECT_TRUE(extended & LVS_EX_GRIDLINES) << name;
        EXPECT_TRUE(extended & LVS_EX_FULLROWSELECT) << name;
    }
}

TEST_F(Form1Test, AHeaderTakesNeitherADragOfItsDividerNorADoubleClickOnIt) {
    clickTab(at("PageControl1"), 1);
    HWND list = at("ListView1");
    HWND header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
    RECT first{};
    ::SendMessageW(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    // The divider point is the right edge of the first header item, at its vertical middle; the
    // drag then moves 30 pixels to the right of it.
    const LPARAM divider = MAKELPARAM(first.right, (first.top + first.bottom) / 2);
    ::SendMessageW(header, WM_MOUSEMOVE, 0, divider);
    ::SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, divider);
    ::SendMessageW(header, WM_MOUSEMOVE, MK_LBUTTON,
                   MAKELPARAM(first.right + 30, first.bottom / 2));
    ::SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(first.right + 30, first.bottom / 2));
    pump();
    // The width of 75 must survive both the drag and the double-click on the divider, which a
    // header otherwise answers by resizing or fitting the column.
    EXPECT_EQ(::SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 75);
    ::SendMessageW(header, WM_LBUTTONDBLCLK, MK_LBUTTON, divider);
    ::SendMessageW(header, WM_LBUTTONUP, 0, divider);
    pump();
    EXPECT_EQ(::SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 75);
}

// wine's MSAA names an edit by the label before it, as Windows does, and a
// button by its caption; its drop-down lists and list views it leaves unnamed,
// which Windows names by their labels too (not checked here).
TEST_F(Form1Test, TheSystemsAccessibilityNamesTheFieldByItsLabel) {
    ::CoInitialize(nullptr);
    EXPECT_EQ(accessibleName(at("Edit2")), L"Name:");
    EXPECT_EQ(accessibleName(at("Button2")), L"Close");
    EXPECT_EQ(accessibleName(at("Button1")), L"Open...");
    ::CoUninitialize();
}

TEST_F(Form1Test, AClickOnATabShowsItsPageAndHidesTheOthers) {
    // After the third tab, ListBox1 must show and TabSheet1 must hide. The second tabs of both
    // page controls must then show ListView2 and hide ListView1.
    clickTab(at("PageControl1"), 2);
    EXPECT_EQ(activePage("PageControl1"), 2);
    EXPECT_TRUE(::IsWindowVisible(at("ListBox1")));
    EXPECT_FALSE(::IsWindowVisible(at("TabSheet1")));
    clickTab(at("PageControl1"), 1);
    clickTab(at("PageControl2"), 1);
    EXPECT_TRUE(::IsWindowVisible(at("ListView2")));
    EXPECT_FALSE(::IsWindowVisible(at("ListView1")));
}

class OpenedForm1Test : public Form1Test {
  protected:
    // The character file written into the scratch folder fixes the values that the opened-file
    // tests read back, such as strength 42 in row 2 of ListView1.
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
                    .writeTo(folder_.file("aldric.chr"));
        openThroughDialog(file_);
        // errors_.front() is evaluated only when the assertion fails, that is, only when an error
        // was recorded.
        ASSERT_TRUE(errors_.empty()) << errors_.front().text;
    }

    std::string file_;
};

TEST_F(OpenedForm1Test, OpenShowsTheCharacterInTheRealControls) {
    // A count of one proves the open went through the chooser seam exactly once.
    EXPECT_EQ(fileDialogs_, 1);
    EXPECT_EQ(text("Edit2"), "Aldric");
    EXPECT_EQ(::SendMessageW(at("ComboBox2"), CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(::SendMessageW(at("ComboBox3"), CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(::SendMessageW(at("ComboBox4"), CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(cell("ListView1", 0, 1), "12");
    EXPECT_EQ(cell("ListView1", 2, 1), "42");
    EXPECT_EQ(cell("ListView2", 0, 0), "Fire Bolt");
    EXPECT_EQ(cell("ListView2", 0, 1), "7");
    EXPECT_FALSE(enabled("Update1"));
    EXPECT_TRUE(enabled("ComboBox2"));
}

TEST_F(OpenedForm1Test, TheSpinButtonsUpperLeftHalfStepsUpAndItsLowerRightHalfDown) {
    // Selecting row 2 loads its value 42 into SpinEdit1, so one step up gives 43 and two steps
    // down from there give 41.
    clickRow(at("ListView1"), 2);
    HWND button = window_.control("SpinEdit1") ? ::GetWindow(at("SpinEdit1"), GW_CHILD) : nullptr;
    ASSERT_NE(button, nullptr);
    RECT client;
    ::GetClientRect(button, &client);
    // The button is the spin edit's first child window. Point (1,1) lies in its upper-left half,
    // and two pixels in from the bottom-right corner lies in its lower-right half.
    clickAt(button, {1, 1});
    EXPECT_EQ(text("SpinEdit1"), "43");
    clickAt(button, {client.right - 2, client.bottom - 2});
    clickAt(button, {client.right - 2, client.bottom - 2});
    EXPECT_EQ(text("SpinEdit1"), "41");
}

// Held, the button repeats on the window's timer (400 ms, then every 100 ms),
// and stops when let go.
TEST_F(OpenedForm1Test, TheSpinButtonHeldDownRepeatsUntilItIsLetGo) {
    clickRow(at("ListView1"), 2);  // 42
    HWND button = ::GetWindow(at("SpinEdit1"), GW_CHILD);
    ::SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    // 200 ms falls inside the 400 ms delay, so only the step from the press itself has happened.
    win32test::pump(dialog(), std::chrono::milliseconds(200));
    EXPECT_EQ(text("SpinEdit1"), "43") << "no repeat before 400 ms";
    // About 800 ms after the press, the timer should have repeated at 400 ms and then every 100
    // ms. The check below asks for only two repeats, leaving room for late timers.
    win32test::pump(dialog(), std::chrono::milliseconds(600));
    ::SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    const int held = std::stoi(text("SpinEdit1"));
    EXPECT_GE(held, 45) << "repeats after 400 ms and then every 100 ms";
    // After the release, a further 300 ms, three repeat periods, must add no step.
    win32test::pump(dialog(), std::chrono::milliseconds(300));
    EXPECT_EQ(std::stoi(text("SpinEdit1")), held) << "no step once let go";
}

TEST_F(OpenedForm1Test, TabAndShiftTabFollowTheFocusOrder) {
    clickTab(at("PageControl2"), 0);
    clickRow(at("ListView1"), 2);  // SpinEdit1 and Set enabled
    // These three steps enable controls that would otherwise be disabled and so left out of the
    // Tab chain.
    pickItem(at("ComboBox4"), 0);  // Save All enabled
    ::SetFocus(at("Button2"));
    std::vector<std::string> order = formexpect::tabChain(1, 0);
    // Appending the first name again checks that Tab wraps from the last control back to the
    // first.
    order.push_back(order.front());
    // Focus starts on Button2 and the first check expects order[1], so the chain's first entry
    // must be Button2 for the walk to hold.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        pressKey(dialog(), VK_TAB);
        EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), controlId(order[i])) << "after " << order[i - 1];
    }
    // Shift+Tab walks the same chain back, from where the forward walk ended (the first entry
    // again) down to the first entry.
    for (std::size_t i = std::size(order) - 1; i > 0; --i) {
        pressKey(dialog(), VK_TAB, true);
        EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), controlId(order[i - 1])) << "before " << order[i];
    }
}

TEST_F(Form1Test, AFailedOpenShowsTheErrorBoxWithTheProgramsNameAndTheFullStop) {
    // The file is never written, so the open fails and the error seam records exactly one box.
    openThroughDialog(folder_.file("missing.chr"));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].caption, "duskmarrow-editor");
    EXPECT_EQ(errors_[0].text, "Datei nicht gefunden.");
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
    // Icons are compared by the bytes of their colour bitmaps, since a dialog may show a copy
    // rather than the shared system handle. GetIconInfo creates both bitmaps, so the lambda
    // deletes them after reading.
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
    // A null icon or a failed GetIconInfo yields no bytes, which counts as different even when
    // both icons are missing.
    return !first.empty() && first == bits(b);
}

// What the helper thread saw in the real dialogs, read on the main thread after the join.
struct RealDialogs {
    bool readOnlyBoxHidden = false;
    std::wstring boxCaption;
    std::wstring boxText;
    bool stopIcon = false;
};

// The file dialog and the message box are the system's own, driven from
// another thread while the window's thread runs their modal loops.
TEST_F(Form1Test, TheRealFileDialogTakesAMissingNameAndTheRealBoxShowsTheFailure) {
    // The seams are switched back to the real chooser and message box, so the system's own dialogs
    // open on the window's thread.
    window_.form().setFileChooser([this] { return win32::chooseFile(dialog()); });
    window_.form().setErrorBox([this](const std::string& caption, const std::string& text) {
        win32::showErrorBox(dialog(), caption, text);
    });
    const std::wstring missing = widen(folder_.file("nobody.chr"));
    clickTab(at("PageControl1"), 1);
    RealDialogs seen;
    // The helper thread plays the user. It waits for the file dialog, types the missing name and
    // presses OK, then waits for the message box the failure raises, reads it and dismisses it.
    std::thread user([&] {
        HWND files = waitForDialog(dialog());
        if (!files)
            return;
        constexpr int kReadOnlyBox = 0x410;  // chx1
        constexpr int kFileName = 0x47c;     // cmb13, the name's field
        HWND readOnly = ::GetDlgItem(files, kReadOnlyBox);
        // A read-only box that is absent counts as hidden, as does one that is present but not
        // visible.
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
    ::SendMessageW(at("Button1"), BM_CLICK, 0, 0);
    // The join comes before the checks, so no field of seen is still being written.
    user.join();
    pump();
    EXPECT_TRUE(seen.readOnlyBoxHidden);
    EXPECT_EQ(seen.boxCaption, L"duskmarrow-editor");
    EXPECT_EQ(seen.boxText, L"Datei nicht gefunden.");
    EXPECT_TRUE(seen.stopIcon);
}

TEST_F(Form1Test, AFileDroppedOnTheWindowOpensAndShowsTheSettingsPage) {
    const std::string file =
        testsupport::CharacterFileBuilder().name("Dropped").writeTo(folder_.file("dropped.chr"));
    // dropFiles delivers the path as a drop on the window. The page control must then show page 1,
    // with Edit2 visible and no error recorded.
    win32test::dropFiles(dialog(), {widen(file)});
    pump();
    EXPECT_EQ(text("Edit2"), "Dropped");
    EXPECT_EQ(activePage("PageControl1"), 1);
    EXPECT_TRUE(::IsWindowVisible(at("Edit2")));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(Form1Test, CloseAndTheSystemMenusCloseEndTheWindow) {
    ::SendMessageW(at("Button2"), BM_CLICK, 0, 0);
    // Pumps messages until the wrapper's handle turns null, that is, until the window is
    // destroyed.
    EXPECT_TRUE(pumpUntil(nullptr, [&] { return window_.hwnd() == nullptr; }));
}

TEST_F(Form1Test, TheSystemMenusCloseEndsTheWindow) {
    ::PostMessageW(dialog(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(pumpUntil(nullptr, [&] { return window_.hwnd() == nullptr; }));
}

// Everything at `dpi`: the client area, a control's place, the font, and rows
// no lower than a line of the font.
void expectScaledTo(HWND dialog, UINT dpi, const std::function<HWND(std::string_view)>& at,
                    const std::function<RECT(std::string_view)>& placeOf) {
    RECT client;
    ::GetClientRect(dialog, &client);
    // MulDiv rounds to the nearest value: at 144 DPI, 371 scales to 556.5 and rounds to 557, while
    // 252 scales to exactly 378.
    EXPECT_EQ(client.right, ::MulDiv(371, dpi, 96)) << dpi;
    EXPECT_EQ(client.bottom, ::MulDiv(252, dpi, 96)) << dpi;
    // Every control at its place and of its size, scaled; a label at least as
    // wide as its place, as it grows to its text.
    for (const auto& c : formexpect::form1().controls) {
        // Tab sheets are skipped here, as in the check at 96 DPI.
        if (c.kind == ControlKind::TabSheet)
            continue;
        SCOPED_TRACE(c.name);
        const RECT rect = placeOf(c.name);
        EXPECT_EQ(rect.left, ::MulDiv(c.place.left, dpi, 96)) << dpi;
        EXPECT_EQ(rect.top, ::MulDiv(c.place.top, dpi, 96)) << dpi;
        if (c.kind == ControlKind::Label) {
            EXPECT_GE(rect.right - rect.left, ::MulDiv(c.place.width, dpi, 96)) << dpi;
        } else {
            EXPECT_EQ(rect.right - rect.left, ::MulDiv(c.place.width, dpi, 96)) << dpi;
        }
        EXPECT_EQ(rect.bottom - rect.top, ::MulDiv(c.place.height, dpi, 96)) << dpi;
    }
    // The font height scales too and stays negative: at 144 DPI, -11 becomes -17.
    EXPECT_EQ(fontOf(at("Button2")).lfHeight, -::MulDiv(11, dpi, 96)) << dpi;

    HWND list = at("ListView1");
    HDC dc = ::GetDC(list);
    HGDIOBJ old =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(list, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics;
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(list, dc);
    // LVM_GETITEMRECT takes the kind of rectangle in left, so LVIR_BOUNDS must be set before the
    // call.
    RECT row{};
    row.left = LVIR_BOUNDS;
    ::SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    // A list-view row and a list-box item must each be at least one text line tall, so no row is
    // cut at the new DPI. List-box items must also keep at least 13 pixels, scaled.
    EXPECT_GE(row.bottom - row.top, metrics.tmHeight) << dpi;
    const auto itemHeight = ::SendMessageW(at("ListBox1"), LB_GETITEMHEIGHT, 0, 0);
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
            dialog(), dpi, [this](std::string_view id) { return at(id); },
            [this](std::string_view id) { return placeOf(id); });
    }
}

// The line on "General" is an etched line across its top, and the rest of its
// place (a third row at 144 DPI) shows the page, not what was drawn there
// before.
TEST_F(Form1Test, TheBevelIsAnEtchedLineAndNothingElseAtEveryDpi) {
    for (UINT dpi : {96u, 144u, 192u}) {
        SCOPED_TRACE(dpi);
        RECT suggested;
        ::GetWindowRect(dialog(), &suggested);
        ::SendMessageW(dialog(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                       reinterpret_cast<LPARAM>(&suggested));
        pump();
        HWND bevel = at("Bevel1");
        RECT client;
        ::GetClientRect(bevel, &client);
        // The bevel must be 2 pixels tall, scaled: 2 at 96 DPI, 3 at 144 and 4 at 192.
        ASSERT_EQ(client.bottom, ::MulDiv(2, dpi, 96));
        // Black is painted over the bevel first, so any pixel its own painting leaves untouched
        // shows black in the reads below.
        HDC dc = ::GetDC(bevel);
        ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ::ReleaseDC(bevel, dc);
        ::InvalidateRect(bevel, nullptr, TRUE);
        ::UpdateWindow(bevel);
        dc = ::GetDC(bevel);
        const int x = client.right / 2;
        // Row 0 must be the shadow colour and row 1 the highlight colour, and every row from 2
        // down must be the button face colour.
        EXPECT_EQ(::GetPixel(dc, x, 0), ::GetSysColor(COLOR_BTNSHADOW));
        EXPECT_EQ(::GetPixel(dc, x, 1), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        for (int y = 2; y < client.bottom; ++y)
            EXPECT_EQ(::GetPixel(dc, x, y), ::GetSysColor(COLOR_BTNFACE)) << "row " << y;
        ::ReleaseDC(bevel, dc);
    }
}

// scripts/test runs this one again with the prefix at 144 and 192 DPI, naming
// the DPI the screen must have in DUSKMARROW_SCREEN_DPI.
TEST_F(Form1Test, StartsScaledToTheScreensDpi) {
    // Without the variable, the test only checks the scaling against whatever DPI the window
    // reports.
    if (const char* expected = std::getenv("DUSKMARROW_SCREEN_DPI")) {
        ASSERT_EQ(window_.dpi(), static_cast<UINT>(std::atoi(expected)));
    }
    expectScaledTo(
        dialog(), window_.dpi(), [this](std::string_view id) { return at(id); },
        [this](std::string_view id) { return placeOf(id); });
}

}  // namespace
}  // namespace win32test

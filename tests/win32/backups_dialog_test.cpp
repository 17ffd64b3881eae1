// The Win32 "Backups" dialog as a user meets it beyond the behaviour tables:
// its frame, font and places at every DPI, the keyboard alone, and the
// system's own question and notice boxes over it in its modal loop.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <objbase.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "charfile/backup.h"
#include "charfile/restore.h"
#include "editor/backups_description.h"
#include "form1_fixture.h"
#include "saved_history.h"
#include "user_input.h"
#include "win32/backups_dialog.h"
#include "win32/folder_view.h"
#include "win32/form1_window.h"
#include "win32/list_view.h"
#include "win32/simple_controls.h"
#include "win32/text.h"
#include "win32/window_frame.h"

namespace win32test {
namespace {

using win32::BackupsDialog;
using win32::narrow;
using win32::widen;

struct Shown {
    editor::MessageKind kind;
    std::string text;
};

class BackupsDialogTest : public Form1Test {
  protected:
    // Two saves of "hero.chr" as the behaviour lists them; a file whose
    // backups folder does not exist yet.
    editor::BackupsSession session() {
        editor::BackupsSession made;
        made.path = folder_.file("hero-" + folder_.path().filename().string() + ".chr");
        made.history.rows = {
            {"b2", "2026-12-17 14:02:31", "Gold 5000 \u2192 20, 3 skills", false, true},
            {"b1", "2026-12-17 13:58:02", "Level 12 \u2192 11, Gold 5000 \u2192 20, 3 skills",
             false, true},
        };
        made.boxCaption = "duskmarrow-editor";
        made.messageBox = [this](editor::MessageKind kind, const std::string&,
                                 const std::string& text) {
            shown_.push_back({kind, text});
            return false;
        };
        made.showFolder = [this](const std::string& folder, const std::string&) {
            folders_.push_back(folder);
        };
        return made;
    }

    int idOf(const BackupsDialog& dialog, const char* name) const {
        return ::GetDlgCtrlID(dialog.control(name));
    }

    std::vector<Shown> shown_;
    std::vector<std::string> folders_;
};

LOGFONTW fontOf(HWND hwnd) {
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0)), sizeof font,
                 &font);
    return font;
}

RECT placeIn(HWND control) {
    RECT rect;
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The system menu's commands of moving, sizing and closing (wine adds one of its own).
std::vector<UINT> systemMenuCommands(HWND window) {
    std::vector<UINT> commands;
    HMENU menu = ::GetSystemMenu(window, FALSE);
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        const UINT id = ::GetMenuItemID(menu, i);
        for (UINT command : {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE}) {
            if (id == command)
                commands.push_back(id);
        }
    }
    return commands;
}

// Every control at its place of the description scaled to `dpi`, a label at
// least as wide as its place (it grows to its text), in the window's font.
void expectScaledTo(const BackupsDialog& dialog, UINT dpi) {
    const editor::FormDescription& form = editor::backupsFormDescription();
    RECT client;
    ::GetClientRect(dialog.hwnd(), &client);
    EXPECT_EQ(client.right, ::MulDiv(form.clientWidth, dpi, 96)) << dpi;
    EXPECT_EQ(client.bottom, ::MulDiv(form.clientHeight, dpi, 96)) << dpi;
    for (const editor::ControlDescription& c : form.controls) {
        SCOPED_TRACE(c.name);
        const RECT rect = placeIn(dialog.control(c.name));
        EXPECT_EQ(rect.left, ::MulDiv(c.place.left, dpi, 96)) << dpi;
        EXPECT_EQ(rect.top, ::MulDiv(c.place.top, dpi, 96)) << dpi;
        if (c.kind == editor::ControlKind::Label)
            EXPECT_GE(rect.right - rect.left, ::MulDiv(c.place.width, dpi, 96)) << dpi;
        else
            EXPECT_EQ(rect.right - rect.left, ::MulDiv(c.place.width, dpi, 96)) << dpi;
        EXPECT_EQ(rect.bottom - rect.top, ::MulDiv(c.place.height, dpi, 96)) << dpi;
        EXPECT_EQ(fontOf(dialog.control(c.name)).lfHeight, -::MulDiv(11, dpi, 96)) << dpi;
    }
    HWND list = dialog.control("BackupList");
    // A change's arrow is drawn in a font that has it, of the window's size.
    for (int row = 0; row < dialog.list().rowCount(); ++row) {
        if (dialog.list().text(row, 1).find("\u2192") == std::string::npos)
            continue;
        HFONT font = dialog.list().cellFont(row, 1);
        EXPECT_TRUE(win32::fontHasGlyph(font, L'\u2192')) << row << " at " << dpi;
        LOGFONTW shown{};
        ::GetObjectW(font, sizeof shown, &shown);
        EXPECT_EQ(shown.lfHeight, -::MulDiv(11, dpi, 96)) << dpi;
    }
    for (std::size_t column = 0; column < form.control("BackupList").columns.size(); ++column) {
        const int width = form.control("BackupList").columns[column].width;
        EXPECT_EQ(::SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0), ::MulDiv(width, dpi, 96))
            << dpi;
    }
}

TEST_F(BackupsDialogTest, IsAFixedModalFrameOverTheWindowInItsFontAtEveryDpi) {
    {
        BackupsDialog dialog(this->dialog(), session());
        pump();
        EXPECT_EQ(::GetWindow(dialog.hwnd(), GW_OWNER), this->dialog());
        EXPECT_FALSE(::IsWindowEnabled(this->dialog()));
        EXPECT_EQ(::GetActiveWindow(), dialog.hwnd());
        EXPECT_EQ(win32::windowText(dialog.hwnd()),
                  "Backups of hero-" + folder_.path().filename().string() + ".chr");
        const auto style = ::GetWindowLongPtrW(dialog.hwnd(), GWL_STYLE);
        EXPECT_FALSE(style & (WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX));
        EXPECT_EQ(systemMenuCommands(dialog.hwnd()), (std::vector<UINT>{SC_MOVE, SC_CLOSE}));
        const LOGFONTW mainFont = fontOf(at("Button2"));
        const LOGFONTW font = fontOf(dialog.control("CloseButton"));
        EXPECT_EQ(std::wstring(font.lfFaceName), std::wstring(mainFont.lfFaceName));
        EXPECT_EQ(font.lfHeight, mainFont.lfHeight);
        EXPECT_TRUE(::SendMessageW(dialog.control("RestoreButton"), WM_GETDLGCODE, 0, 0) &
                    DLGC_DEFPUSHBUTTON);
        // Centred over the window.
        RECT owner, frame;
        ::GetWindowRect(this->dialog(), &owner);
        ::GetWindowRect(dialog.hwnd(), &frame);
        EXPECT_NEAR(frame.left + frame.right, owner.left + owner.right, 1);
        EXPECT_NEAR(frame.top + frame.bottom, owner.top + owner.bottom, 1);

        expectScaledTo(dialog, window_.dpi());
        for (UINT dpi : {144u, 192u}) {
            RECT suggested;
            ::GetWindowRect(dialog.hwnd(), &suggested);
            ::SendMessageW(dialog.hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                           reinterpret_cast<LPARAM>(&suggested));
            pump();
            expectScaledTo(dialog, dpi);
        }
    }
    pump();
    EXPECT_TRUE(::IsWindowEnabled(dialog()));
    EXPECT_EQ(::GetActiveWindow(), dialog());
}

TEST_F(BackupsDialogTest, TheKeyboardAloneTakesARowAsksWithEnterStepsWithTabAndClosesWithEscape) {
    BackupsDialog dialog(this->dialog(), session());
    HWND box = dialog.hwnd();
    pump();
    ASSERT_EQ(::GetFocus(), dialog.control("BackupList"));
    // What a screen reader calls the list it lands in.
    ::CoInitialize(nullptr);
    EXPECT_EQ(accessibleName(dialog.control("BackupList")), L"Backups");
    ::CoUninitialize();
    EXPECT_FALSE(::IsWindowEnabled(dialog.control("RestoreButton")));
    // Enter before a row is taken restores nothing.
    pressKey(box, VK_RETURN);
    EXPECT_TRUE(shown_.empty());

    pressKey(box, VK_DOWN);
    EXPECT_EQ(dialog.list().selected(), 0);
    EXPECT_TRUE(::IsWindowEnabled(dialog.control("RestoreButton")));
    pressKey(box, VK_RETURN);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].kind, editor::MessageKind::Question);
    EXPECT_NE(shown_[0].text.find("2026-12-17 14:02:31"), std::string::npos);
    EXPECT_TRUE(dialog.isOpen());  // "No"

    const char* order[] = {"BackupList", "RestoreButton", "ShowFolderButton", "CloseButton",
                           "BackupList"};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        pressKey(box, VK_TAB);
        EXPECT_EQ(::GetFocus(), dialog.control(order[i])) << "after " << order[i - 1];
    }
    pressKey(box, VK_TAB, true);
    EXPECT_EQ(::GetFocus(), dialog.control("CloseButton"));
    // Enter on a button presses that button, not the default one.
    pressKey(box, VK_TAB, true);
    ASSERT_EQ(::GetFocus(), dialog.control("ShowFolderButton"));
    pressKey(box, VK_RETURN);
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[1].kind, editor::MessageKind::Notice);
    EXPECT_EQ(shown_[1].text, editor::kNoBackupFolderYet);

    pressKey(box, VK_ESCAPE);
    EXPECT_FALSE(dialog.isOpen());
    EXPECT_FALSE(::IsWindowVisible(box));
    EXPECT_TRUE(::IsWindowEnabled(this->dialog()));
    EXPECT_EQ(shown_.size(), 2u);
}

template <class Found>
HWND waitFor(Found found) {
    for (int tries = 0; tries < 400; ++tries) {
        if (HWND window = found())
            return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return nullptr;
}

// A key as the keyboard sends it to the control that has the focus in
// `window` (of the thread `thread`), from another thread, once a control of it has the focus.
void postKey(DWORD thread, HWND window, WPARAM key) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    waitFor([&]() -> HWND {
        ::GetGUIThreadInfo(thread, &info);
        return info.hwndFocus && ::GetAncestor(info.hwndFocus, GA_ROOT) == window ? window
                                                                                  : nullptr;
    });
    const UINT scan = ::MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
    ::PostMessageW(info.hwndFocus, WM_KEYDOWN, key, 1 | (scan << 16));
    ::PostMessageW(info.hwndFocus, WM_KEYUP, key, 1 | (scan << 16) | (3u << 30));
}

// The system's box that `owner` shows, once it is there.
HWND waitForBox(HWND owner) {
    return waitFor([owner]() -> HWND {
        HWND found = nullptr;
        while ((found = ::FindWindowExW(nullptr, found, L"#32770", nullptr))) {
            if (::GetWindow(found, GW_OWNER) == owner && ::IsWindowVisible(found))
                return found;
        }
        return nullptr;
    });
}

struct SeenBox {
    std::wstring caption;
    std::wstring text;
    std::vector<int> buttons;  // their ids, the system's IDYES and the like
    int defaultButton = 0;
    bool icon = false;  // the icon asked for
};

SeenBox seeBox(HWND box, LPCWSTR icon) {
    SeenBox seen;
    wchar_t text[512] = {};
    ::GetWindowTextW(box, text, 512);
    seen.caption = text;
    ::GetDlgItemTextW(box, 0xFFFF, text, 512);
    seen.text = text;
    for (int id : {IDOK, IDCANCEL, IDYES, IDNO}) {
        HWND button = ::GetDlgItem(box, id);
        if (!button || !::IsWindowVisible(button))
            continue;
        seen.buttons.push_back(id);
        if (::SendMessageW(button, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
            seen.defaultButton = id;
    }
    // The icon's field: 0x14 on Windows, stc1 under wine; the system's icons are shared.
    for (int field : {0x14, 0x440}) {
        const auto shown = ::SendDlgItemMessageW(box, field, STM_GETICON, 0, 0);
        seen.icon =
            seen.icon || (shown && reinterpret_cast<HICON>(shown) == ::LoadIconW(nullptr, icon));
    }
    return seen;
}

// The dialog's own loop, the real boxes over it, driven from another thread
// with the keys a user presses while the window's thread waits in the loops.
TEST_F(BackupsDialogTest, TheRealQuestionAndNoticeBoxesAskOverTheDialogInItsModalLoop) {
    editor::BackupsSession real = session();
    real.messageBox = win32::messageBoxOf(dialog());
    const DWORD thread = ::GetCurrentThreadId();
    SeenBox question, notice;
    bool closed = false;
    std::thread user([&] {
        HWND backups = waitFor([] {
            HWND found = ::FindWindowW(win32::kBackupsFormClass, nullptr);
            return found && ::IsWindowVisible(found) ? found : nullptr;
        });
        if (!backups)
            return;
        postKey(thread, backups, VK_DOWN);
        postKey(thread, backups, VK_RETURN);
        if (HWND box = waitForBox(backups)) {
            question = seeBox(box, IDI_QUESTION);
            postKey(thread, box, VK_RETURN);  // "No", the default
        }
        postKey(thread, backups, VK_TAB);
        postKey(thread, backups, VK_TAB);
        postKey(thread, backups, VK_RETURN);  // "Show Folder": no backup was made yet
        if (HWND box = waitForBox(backups)) {
            notice = seeBox(box, IDI_INFORMATION);
            postKey(thread, box, VK_RETURN);
        }
        postKey(thread, backups, VK_ESCAPE);
        closed = true;
    });
    win32::showBackupsDialog(dialog(), std::move(real));
    user.join();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(::IsWindowEnabled(dialog()));
    EXPECT_EQ(::FindWindowW(win32::kBackupsFormClass, nullptr), nullptr);

    EXPECT_EQ(question.caption, L"duskmarrow-editor");
    EXPECT_EQ(question.text,
              L"Put back the character as it was saved at 2026-12-17 14:02:31? The "
              L"character as it is now is kept as a backup, so this can be undone.");
    EXPECT_EQ(question.buttons, (std::vector<int>{IDYES, IDNO}));
    EXPECT_EQ(question.defaultButton, IDNO);
    EXPECT_TRUE(question.icon);
    EXPECT_EQ(notice.caption, L"duskmarrow-editor");
    EXPECT_EQ(notice.text, widen(editor::kNoBackupFolderYet));
    EXPECT_EQ(notice.buttons, (std::vector<int>{IDOK}));
    EXPECT_TRUE(notice.icon);
}

// A text's width in a font, or in a control's own.
int textWidth(HWND control, const std::wstring& text, HFONT font = nullptr) {
    HDC dc = ::GetDC(control);
    HGDIOBJ old = ::SelectObject(
        dc, font ? font : reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return size.cx;
}

// What a text needs beside it in its control, and whether it has it.
void expectRoom(HWND control, const std::wstring& text, int given, int padding, UINT dpi,
                HFONT font = nullptr) {
    EXPECT_LE(textWidth(control, text, font) + ::MulDiv(padding, static_cast<int>(dpi), 96), given)
        << narrow(text) << " is cut at " << dpi << " DPI";
}

// Every text of the list, its headers and rows, in its column and its font:
// each cell keeps 6 pixels of the list's own on either side (at 96 DPI).
void expectListRoom(const BackupsDialog& dialog, UINT dpi) {
    HWND list = dialog.control("BackupList");
    HWND header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
    const int columns = static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    const int rows = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    int total = 0;
    for (int column = 0; column < columns; ++column) {
        const int width = static_cast<int>(::SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
        total += width;
        wchar_t caption[128] = {};
        HDITEMW item{};
        item.mask = HDI_TEXT;
        item.pszText = caption;
        item.cchTextMax = 128;
        ::SendMessageW(header, HDM_GETITEMW, column, reinterpret_cast<LPARAM>(&item));
        expectRoom(header, caption, width, 12, dpi);
        for (int row = 0; row < rows; ++row)
            expectRoom(list, widen(dialog.list().text(row, column)), width, 12, dpi,
                       dialog.list().cellFont(row, column));
    }
    // The columns side by side in sight, a scroll bar beside them.
    RECT client;
    ::GetClientRect(list, &client);
    const bool scrolls = ::GetWindowLongPtrW(list, GWL_STYLE) & WS_VSCROLL;
    EXPECT_LE(total, client.right - (scrolls ? 0 : ::GetSystemMetrics(SM_CXVSCROLL))) << dpi;
}

void expectButtonRoom(const BackupsDialog& dialog, UINT dpi) {
    for (const char* name : {"RestoreButton", "ShowFolderButton", "CloseButton"}) {
        HWND button = dialog.control(name);
        RECT rect;
        ::GetClientRect(button, &rect);
        expectRoom(button, widen(win32::windowText(button)), rect.right, 8, dpi);
    }
}

// scripts/test runs this one again with the prefix at 144 and 192 DPI, naming
// the DPI the screen must have in DUSKMARROW_SCREEN_DPI. A history of three
// saves, the middle backup damaged since; then a file without backups, whose
// text stands in the list's place.
TEST_F(BackupsDialogTest, StartsScaledToTheScreensDpiWithRoomForEveryText) {
    const UINT dpi = window_.dpi();
    if (const char* expected = std::getenv("DUSKMARROW_SCREEN_DPI")) {
        ASSERT_EQ(dpi, static_cast<UINT>(std::atoi(expected)));
    }
    // Its own name: a run of every test in one program shares one data folder.
    const std::string path = testsupport::writeThreeSaves(
        folder_.file("history-" + folder_.path().filename().string() + ".chr"));
    const auto backups = charfile::ListBackups(path);
    ASSERT_EQ(backups.size(), 3u);
    std::filesystem::resize_file(
        std::filesystem::path(charfile::backupFolderFor(path)) / backups[1].name, 100);
    editor::BackupsSession saved = session();
    saved.path = path;
    saved.history = editor::readBackupHistory(path);
    {
        BackupsDialog dialog(this->dialog(), saved);
        clickRow(dialog.control("BackupList"), 0);
        pump();
        ASSERT_EQ(dialog.list().rowCount(), 3);
        EXPECT_EQ(dialog.list().text(1, 2), editor::kDamagedMark);
        expectScaledTo(dialog, dpi);
        expectListRoom(dialog, dpi);
        expectButtonRoom(dialog, dpi);
    }
    // The file gone: each row would put back all of it, the longest change.
    std::filesystem::remove(path);
    saved.history = editor::readBackupHistory(path);
    {
        BackupsDialog dialog(this->dialog(), saved);
        pump();
        ASSERT_EQ(dialog.list().rowCount(), 3);
        EXPECT_EQ(dialog.list().text(0, 1).rfind("all of it", 0), 0u) << dialog.list().text(0, 1);
        expectListRoom(dialog, dpi);
    }
    saved.history = {};
    BackupsDialog dialog(this->dialog(), saved);
    pump();
    HWND label = dialog.control("EmptyLabel");
    ASSERT_TRUE(::IsWindowVisible(label));
    RECT client, place;
    ::GetClientRect(dialog.hwnd(), &client);
    ::GetClientRect(label, &place);
    expectRoom(label, widen(editor::kNoBackupsYet), place.right, 0, dpi);
    // Inside the dialog, a margin to its right.
    EXPECT_LE(placeIn(label).right, client.right - ::MulDiv(8, static_cast<int>(dpi), 96)) << dpi;
}

// The file manager's window that shows the folder named `name`: Explorer's
// (CabinetWClass) or wine's (ExplorerWClass), captioned with the folder's name.
HWND folderWindow(const std::wstring& name) {
    for (const wchar_t* windowClass : {L"CabinetWClass", L"ExplorerWClass"}) {
        HWND found = ::FindWindowW(windowClass, name.c_str());
        if (found && ::IsWindowVisible(found))
            return found;
    }
    return nullptr;
}

BOOL CALLBACK findShellView(HWND child, LPARAM found) {
    wchar_t name[64] = {};
    ::GetClassNameW(child, name, 64);
    if (std::wstring(name) != L"SysListView32")
        return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

// The rows of the file manager's view of its folder. The view is another
// program's: its texts do not come across. wine's file manager picks the item
// asked for in some runs and not in others, so the pick is not checked here.
struct View {
    LRESULT rows = 0;
};

View viewIn(HWND folder) {
    HWND view = nullptr;
    ::EnumChildWindows(folder, findShellView, reinterpret_cast<LPARAM>(&view));
    if (!view)
        return {};
    return {::SendMessageW(view, LVM_GETITEMCOUNT, 0, 0)};
}

// The file manager's process ends with its window, or is ended.
void closeFileManager(HWND folder) {
    DWORD id = 0;
    ::GetWindowThreadProcessId(folder, &id);
    HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id);
    ::PostMessageW(folder, WM_CLOSE, 0, 0);
    if (process && ::WaitForSingleObject(process, 5000) != WAIT_OBJECT_0)
        ::TerminateProcess(process, 0);
    if (process)
        ::CloseHandle(process);
}

// The main window closed from outside while the dialog waits (the system's
// end of the session, another program): the dialog goes with it, and so does
// its loop, which would otherwise wait for ever.
TEST_F(BackupsDialogTest, TheDialogsLoopEndsWhenTheMainWindowIsClosedFromOutside) {
    HWND main = dialog();
    std::thread system([main] {
        const HWND backups = waitFor([] {
            HWND found = ::FindWindowW(win32::kBackupsFormClass, nullptr);
            return found && ::IsWindowVisible(found) ? found : nullptr;
        });
        if (backups)
            ::PostMessageW(main, WM_CLOSE, 0, 0);
    });
    win32::showBackupsDialog(main, session());
    system.join();
    EXPECT_FALSE(::IsWindow(main));
    EXPECT_EQ(::FindWindowW(win32::kBackupsFormClass, nullptr), nullptr);
}

// The folder is shown the way the system shows one to a user: by its shell,
// which starts the file manager; a name with spaces and a quote's neighbours
// goes as an item, never on a command line.
TEST_F(BackupsDialogTest, ShowFolderOpensTheFileManagerOnTheFolderOfTheNewestBackup) {
    const std::wstring name = L"backups of hero & co " + widen(folder_.path().filename().string());
    const std::filesystem::path folder = folder_.path() / name;
    std::filesystem::create_directory(folder);
    for (const wchar_t* backup :
         {L"000001-20261217T130000Z", L"000002-20261217T140000Z", L"000003-20261217T150000Z"})
        std::ofstream(folder / backup) << "x";
    ASSERT_EQ(folderWindow(name), nullptr);
    win32::showFolder(narrow(folder.wstring()), "000002-20261217T140000Z");
    HWND shown = waitFor([&] { return folderWindow(name); });
    ASSERT_NE(shown, nullptr) << "no file manager shows " << narrow(name);
    View view;
    waitFor([&]() -> HWND {
        view = viewIn(shown);
        return view.rows == 3 ? shown : nullptr;
    });
    closeFileManager(shown);
    EXPECT_EQ(view.rows, 3);
}

}  // namespace
}  // namespace win32test

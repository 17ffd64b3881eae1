// Drives the running editor from a second process, as an automation client
// does: finds the window by its title, reads a list's rows through the list
// view's own messages, checks the name field, and presses "Close".
//   win32_automation_client EDITOR.exe
// Exit status 0 when the editor showed the character it was handed and closed.
#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "character_file_builder.h"
#include "temp_dir.h"
#include "win32/form1_window.h"
#include "win32/text.h"

namespace {

using namespace std::chrono_literals;

// Carries the search through EnumChildWindows' LPARAM: the control ID to match in, the matching
// window out.
struct Child {
    int id;
    HWND found = nullptr;
};

// Walks every descendant of the window and gives the first one with that control ID, or nullptr
// when there is none.
HWND childById(HWND window, int id) {
    Child search{id};
    ::EnumChildWindows(
        window,
        [](HWND hwnd, LPARAM data) {
            // Returning TRUE goes on to the next child, and FALSE stops the walk at the match.
            auto* child = reinterpret_cast<Child*>(data);
            if (::GetDlgCtrlID(hwnd) != child->id)
                return TRUE;
            child->found = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The list view's item text lives in the editor's memory: the request and its
// buffer go there and the text comes back.
std::wstring cellText(HANDLE process, HWND list, int row, int column) {
    // One allocation in the editor's process holds the LVITEMW with a buffer of 260 characters
    // right after it.
    constexpr SIZE_T kChars = 260;
    const SIZE_T size = sizeof(LVITEMW) + kChars * sizeof(wchar_t);
    auto* remote = static_cast<char*>(
        ::VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!remote)
        return L"?";
    // Only iSubItem, pszText and cchTextMax matter to LVM_GETITEMTEXTW; pszText holds an address
    // in the editor's memory, so the list view writes there.
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(LVITEMW));
    item.cchTextMax = kChars;
    ::WriteProcessMemory(process, remote, &item, sizeof item, nullptr);
    // The reply is the number of characters copied, for example 5 for "Level".
    const auto length =
        ::SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(remote));
    std::wstring text(kChars, L'\0');
    ::ReadProcessMemory(process, remote + sizeof(LVITEMW), text.data(), kChars * sizeof(wchar_t),
                        nullptr);
    // Cuts the buffer to the reported length, clamped at 0, so no trailing zeros stay in the
    // string.
    text.resize(static_cast<std::size_t>(std::max<LRESULT>(0, length)));
    ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    return text;
}

// Reads up to 255 characters plus the terminator; the text ends at its first zero.
std::wstring windowText(HWND hwnd) {
    wchar_t text[256] = {};
    ::SendMessageW(hwnd, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    return text;
}

// Returns false, so a caller can write ok = fail(...).
bool fail(const char* what) {
    std::fprintf(stderr, "automation client: %s\n", what);
    return false;
}

// Builds a character with known values, starts the editor on it, compares its window with those
// values and closes it; true only when all of that held.
bool drive(const std::wstring& editor) {
    testsupport::TempDir folder;
    const std::string file = testsupport::CharacterFileBuilder()
                                 .name("Automaton")
                                 .levelWord(33)
                                 .strength(-1)
                                 .writeTo(folder.file("automaton.chr"));
    // Both paths are quoted so that spaces survive; CreateProcessW may write to the command line,
    // hence a mutable wstring.
    std::wstring commandLine = L"\"" + editor + L"\" \"" + win32::widen(file) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(editor.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &started))
        return fail("the editor did not start");
    ::CloseHandle(started.hThread);
    // Keeps the process handle both to read the list's memory and to wait for the exit.
    HANDLE process = started.hProcess;
    bool ok = false;
    HWND window = nullptr;
    // The window exists, hidden, before its controls do: it counts once shown.
    for (auto waited = 0ms; !window && waited < 20s; waited += 50ms) {
        std::this_thread::sleep_for(50ms);
        // Polls every 50 ms, up to 20 s or 400 tries, for a visible window with this class and
        // title.
        window = ::FindWindowW(win32::kForm1Class, L"Duskmarrow - Editor v1.5 (beta)");
        if (window && !::IsWindowVisible(window))
            window = nullptr;
    }
    if (!window) {
        fail("no window titled \"Duskmarrow - Editor v1.5 (beta)\"");
    } else {
        // The file opens once the window is up: wait for its name in "Name:".
        HWND nameField = childById(window, win32::controlId("Edit2"));
        // Waits up to 10 s for the name field to fill, the sign that the file has been loaded.
        for (auto waited = 0ms; windowText(nameField).empty() && waited < 10s; waited += 50ms)
            std::this_thread::sleep_for(50ms);
        HWND list = childById(window, win32::controlId("ListView1"));
        // Counts the rows only after the name has appeared, so they are the loaded character's.
        const auto rows = ::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
        for (int row = 0; row < rows; ++row)
            std::printf("%ls: %ls\n", cellText(process, list, row, 0).c_str(),
                        cellText(process, list, row, 1).c_str());
        const std::wstring caption = cellText(process, list, 0, 0);
        const std::wstring level = cellText(process, list, 0, 1);
        const std::wstring strength = cellText(process, list, 2, 1);
        const std::wstring name = windowText(nameField);
        // Expects 13 rows, row 0 "Level" with 33, row 2 with the strength of -1, and the builder's
        // name.
        ok = rows == 13 && caption.compare(L"Level") == 0 && level.compare(L"33") == 0 &&
             strength.compare(L"-1") == 0 && name.compare(L"Automaton") == 0;
        if (!ok) {
            std::fprintf(stderr, "name \"%ls\", %d rows, row 0 \"%ls\" \"%ls\", row 2 \"%ls\"\n",
                         name.c_str(), static_cast<int>(rows), caption.c_str(), level.c_str(),
                         strength.c_str());
            fail("the rows or the name are not the character's");
        }
        ::PostMessageW(childById(window, win32::controlId("Button2")), BM_CLICK, 0, 0);
    }
    // Starts at 1, so a failed GetExitCodeProcess leaves a value that is never read as success.
    DWORD code = 1;
    // Gives the editor 10 s to exit after "Close"; past that it is terminated and the run fails.
    if (::WaitForSingleObject(process, 10000) != WAIT_OBJECT_0) {
        ::TerminateProcess(process, 1);
        ok = fail("\"Close\" did not end the editor");
    } else if (::GetExitCodeProcess(process, &code) && code != 0) {
        ok = fail("the editor ended with a failure");
    }
    ::CloseHandle(process);
    return ok;
}

}  // namespace

// Takes the editor's path as its only argument; it exits with 2 on wrong usage, 0 on success and 1
// otherwise.
int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: win32_automation_client EDITOR.exe\n");
        return 2;
    }
    return drive(argv[1]) ? 0 : 1;
}

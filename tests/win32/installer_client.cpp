// Installs the package as a player does, by double-click: msiexec with its
// full dialogs, "Install" on the first page, then on the last page "Finish"
// with "Start the editor now" left ticked; the installed editor must come up,
// and is closed with its "Close" button.
//   win32_installer_client PACKAGE.msi
// Exit status 0 when every page showed, the installation succeeded and the
// editor started from the last page.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "win32/form1_window.h"

namespace {

using namespace std::chrono_literals;

// The setup wizard's window title, used to find the controls of each of its pages.
const wchar_t* const kSetupTitle = L"Duskmarrow character editor Setup";

// Reads up to 511 characters of a window's text with WM_GETTEXT, which also works for windows of
// other processes.
std::wstring textOf(HWND hwnd) {
    wchar_t text[512] = {};
    ::SendMessageW(hwnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
    return text;
}

struct Search {
    std::wstring title;
    std::wstring control;
    HWND window = nullptr;
    HWND found = nullptr;
};

// Stops the enumeration at the first visible child whose text exactly equals the wanted control
// text.
BOOL CALLBACK findControl(HWND hwnd, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    if (textOf(hwnd) != search->control || !::IsWindowVisible(hwnd))
        return TRUE;
    search->found = hwnd;
    return FALSE;
}

// For each visible top-level window with the wanted title, searches its children. A title match
// without the control lets the enumeration go on to other windows of the same title.
BOOL CALLBACK findWindow(HWND hwnd, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    if (!::IsWindowVisible(hwnd) || textOf(hwnd) != search->title)
        return TRUE;
    ::EnumChildWindows(hwnd, findControl, data);
    if (!search->found)
        return TRUE;
    search->window = hwnd;
    return FALSE;
}

// The visible control titled `control` of a shown window titled `title`.
HWND waitForControl(const std::wstring& title, const std::wstring& control,
                    std::chrono::milliseconds patience) {
    // Polls every 100 ms, so a patience of 1s gives about ten tries; returns null when the
    // patience runs out.
    for (auto waited = 0ms; waited < patience; waited += 100ms) {
        Search search{title, control};
        ::EnumWindows(findWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found)
            return search.found;
        std::this_thread::sleep_for(100ms);
    }
    return nullptr;
}

int fail(const char* what) {
    std::fprintf(stderr, "installer client: %s\n", what);
    return 1;
}

int install(const std::wstring& package) {
    // The package path is quoted so that a path with spaces stays a single argument.
    std::wstring line = L"msiexec.exe /i \"" + package + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION msiexec{};
    // CreateProcessW may write to its command line, so it gets the string's mutable buffer.
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &msiexec))
        return fail("msiexec did not start");
    ::CloseHandle(msiexec.hThread);
    // Every exit after msiexec has started goes through finish. It waits up to 60 seconds for
    // msiexec to end and terminates it otherwise. It turns a success into a failure when msiexec's
    // exit code is not 0, and keeps an earlier failure as it is.
    const auto finish = [&](int status) {
        if (::WaitForSingleObject(msiexec.hProcess, 60000) != WAIT_OBJECT_0) {
            ::TerminateProcess(msiexec.hProcess, 1);
            status = fail("msiexec did not end");
        }
        DWORD code = 1;
        if (status == 0 && (!::GetExitCodeProcess(msiexec.hProcess, &code) || code != 0))
            status = fail("msiexec reported a failure");
        ::CloseHandle(msiexec.hProcess);
        return status;
    };

    HWND installButton = waitForControl(kSetupTitle, L"&Install", 60s);
    if (!installButton)
        return finish(fail("no welcome page with \"Install\""));
    std::printf("welcome page shown\n");
    ::PostMessageW(installButton, BM_CLICK, 0, 0);

    HWND finishButton = waitForControl(kSetupTitle, L"&Finish", 120s);
    if (!finishButton)
        return finish(fail("no last page with \"Finish\""));
    // The tick box is looked for only briefly, because it must already be on the page showing
    // Finish.
    HWND launch = waitForControl(kSetupTitle, L"&Start the editor now", 1s);
    if (!launch)
        return finish(fail("the last page offers no \"Start the editor now\""));
    if (::SendMessageW(launch, BM_GETCHECK, 0, 0) != BST_CHECKED)
        return finish(fail("\"Start the editor now\" is not ticked at first"));
    std::printf("last page shown, \"Start the editor now\" ticked\n");
    ::PostMessageW(finishButton, BM_CLICK, 0, 0);

    HWND editor = nullptr;
    // FindWindowW can return the editor's window before it is shown, so a hidden match counts as
    // not started yet. The wait lasts up to 30 seconds.
    for (auto waited = 0ms; !editor && waited < 30s; waited += 100ms) {
        std::this_thread::sleep_for(100ms);
        editor = ::FindWindowW(win32::kForm1Class, L"Duskmarrow - Editor v1.5 (beta)");
        if (editor && !::IsWindowVisible(editor))
            editor = nullptr;
    }
    if (!editor)
        return finish(fail("the installed editor did not start from the last page"));
    std::printf("the installed editor started\n");
    DWORD editorId = 0;
    ::GetWindowThreadProcessId(editor, &editorId);
    // The process handle is opened before the close is posted, so the process's end can still be
    // awaited after its window is gone.
    HANDLE editorProcess = ::OpenProcess(SYNCHRONIZE, FALSE, editorId);
    ::PostMessageW(editor, WM_CLOSE, 0, 0);
    // closed is false when the process could not be opened or did not end within 20 seconds.
    const bool closed =
        editorProcess && ::WaitForSingleObject(editorProcess, 20000) == WAIT_OBJECT_0;
    if (editorProcess)
        ::CloseHandle(editorProcess);
    return finish(closed ? 0 : fail("the editor did not close"));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Exit status 2 means wrong usage; install returns 1 for any failure and 0 for success.
    if (argc != 2) {
        std::fprintf(stderr, "usage: win32_installer_client PACKAGE.msi\n");
        return 2;
    }
    return install(argv[1]);
}

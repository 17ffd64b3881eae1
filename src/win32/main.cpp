// duskmarrow-editor.exe: the window's start-up on Windows. FILE on the command
// line ("Open with", a shortcut, a drop onto the program) opens as on Linux.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "win32/dialogs.h"
#include "win32/form1_window.h"
#include "win32/text.h"

namespace {

std::wstring programPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// The arguments after the program's own name: the files handed over ("Open
// with", a drop of several files on the program).
std::vector<std::string> handedFiles() {
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> files;
    for (int i = 1; arguments && i < count; ++i) {
        if (arguments[i][0] != L'\0')
            files.push_back(win32::narrow(arguments[i]));
    }
    ::LocalFree(arguments);
    return files;
}

int run(int showCommand) {
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);
    win32::Form1Window window(win32::narrow(programPath()));
    window.setOnDestroyed([] { ::PostQuitMessage(0); });
    window.show(showCommand);
    window.form().openHandedFiles(handedFiles());
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!window.isDialogMessage(message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    try {
        return run(showCommand);
    } catch (const std::exception& error) {
        win32::showErrorBox(nullptr, "duskmarrow-editor", error.what());
        return 1;
    }
}

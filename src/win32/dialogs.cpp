#include "win32/dialogs.h"

#include <commdlg.h>

#include <stdexcept>
#include <vector>

#include "win32/text.h"

namespace win32 {

namespace {

// The dialog library is loaded when the dialog is first asked for: loading it
// with the program would cost every start the time it takes (tens of
// milliseconds under wine), for a dialog that may never be opened.
struct DialogLibrary {
    decltype(&::GetOpenFileNameW) getOpenFileName = nullptr;
    decltype(&::CommDlgExtendedError) extendedError = nullptr;
};

const DialogLibrary& dialogLibrary() {
    static const DialogLibrary library = [] {
        DialogLibrary loaded;
        HMODULE module = ::LoadLibraryW(L"comdlg32.dll");
        if (!module)
            throw std::runtime_error("The file dialog's library comdlg32.dll cannot be loaded");
        loaded.getOpenFileName = reinterpret_cast<decltype(&::GetOpenFileNameW)>(
            reinterpret_cast<void (*)()>(::GetProcAddress(module, "GetOpenFileNameW")));
        loaded.extendedError = reinterpret_cast<decltype(&::CommDlgExtendedError)>(
            reinterpret_cast<void (*)()>(::GetProcAddress(module, "CommDlgExtendedError")));
        if (!loaded.getOpenFileName || !loaded.extendedError)
            throw std::runtime_error("comdlg32.dll has no GetOpenFileNameW");
        return loaded;
    }();
    return library;
}

// A box owned by a disabled window would enable it again as it closes, under
// the modal dialog still open over it: the dialog in front owns the box instead.
HWND boxOwner(HWND owner) {
    if (!owner)
        return nullptr;
    HWND popup = ::GetLastActivePopup(owner);
    return popup && ::IsWindowEnabled(popup) && ::IsWindowVisible(popup) ? popup : owner;
}

int showBox(HWND owner, const std::string& caption, const std::string& text, UINT type) {
    return ::MessageBoxW(boxOwner(owner), widen(text).c_str(), widen(caption).c_str(), type);
}

}  // namespace

std::optional<std::string> chooseFile(HWND owner) {
    const DialogLibrary& library = dialogLibrary();
    // The longest path the system's own functions take.
    std::vector<wchar_t> path(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.Flags = OFN_HIDEREADONLY;
    if (library.getOpenFileName(&dialog))
        return narrow(path.data());
    if (const DWORD error = library.extendedError())
        throw std::runtime_error("The file dialog failed with error " + std::to_string(error));
    return std::nullopt;
}

void showErrorBox(HWND owner, const std::string& caption, const std::string& text) {
    showBox(owner, caption, text, MB_OK | MB_ICONSTOP);
}

bool askQuestion(HWND owner, const std::string& caption, const std::string& text) {
    return showBox(owner, caption, text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void showNotice(HWND owner, const std::string& caption, const std::string& text) {
    showBox(owner, caption, text, MB_OK | MB_ICONINFORMATION);
}

}  // namespace win32

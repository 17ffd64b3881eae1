#include "win32/dialogs.h"

#include <commdlg.h>

#include <stdexcept>
#include <vector>

#include "win32/text.h"

namespace win32 {

std::optional<std::string> chooseFile(HWND owner) {
    // The longest path the system's own functions take.
    std::vector<wchar_t> path(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.Flags = OFN_HIDEREADONLY;
    if (::GetOpenFileNameW(&dialog))
        return narrow(path.data());
    if (const DWORD error = ::CommDlgExtendedError())
        throw std::runtime_error("The file dialog failed with error " + std::to_string(error));
    return std::nullopt;
}

void showErrorBox(HWND owner, const std::string& caption, const std::string& text) {
    ::MessageBoxW(owner, widen(text).c_str(), widen(caption).c_str(), MB_OK | MB_ICONSTOP);
}

}  // namespace win32

// The dialogs as the system has them: its file-open dialog for OpenDialog1 and
// its message box with the stop icon for an exception that left a handler.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace win32 {

// The chosen path as UTF-8, or nothing for a cancel. No filter, default
// extension, title or starting folder of its own; of the options only the
// hidden read-only check box, so a name that does not exist is taken.
std::optional<std::string> chooseFile(HWND owner);

void showErrorBox(HWND owner, const std::string& caption, const std::string& text);

}  // namespace win32

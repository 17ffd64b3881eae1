// The dialogs as the system has them: its file-open dialog for OpenDialog1,
// its message box with the stop icon for an exception that left a handler,
// with the question icon for a question and the information icon for a notice.
// Each box is owned by the window of `owner` that is in front: the dialog
// open over it, or the window itself.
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
// "Yes" (true) or "No", "No" the default, so that Enter alone changes nothing.
bool askQuestion(HWND owner, const std::string& caption, const std::string& text);
void showNotice(HWND owner, const std::string& caption, const std::string& text);

}  // namespace win32

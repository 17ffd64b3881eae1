// What the error box shows for an exception that left a handler, as the
// runtime's default exception handler shows it. Each front end draws the box.
#pragma once

#include <string>
#include <string_view>

namespace editor {

// The program file's name up to its first full stop, every letter after the
// first in lower case: "duskmarrow-editor", "Project1" for "PROJECT1.EXE".
// Either kind of separator ends a folder.
std::string errorBoxCaption(std::string_view programPath);

// The message with the runtime's full stop.
std::string errorBoxText(const std::string& message);

}  // namespace editor

// How a message reads where the program shows it: the error box of either
// window and the headless tool's messages.
#pragma once

#include <string>

namespace rows {

// The message with a full stop appended when its last character sorts above
// "." (every character beyond ASCII does), as the runtime's message box adds it.
std::string withFullStop(const std::string& message);

// The name's single-byte characters as UTF-8, as both windows and the tool show them.
std::string latin1ToUtf8(const std::string& bytes);

}  // namespace rows

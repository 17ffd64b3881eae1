// Names and values from outside, shown in a message on one line.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// `text` as it stands, or, when it holds a control character (a newline, a
// tab, an escape), in the shell's $'...' form, which a reader can paste back.
std::string shownName(std::string_view text);

// 'text', or its $'...' form where it holds a control character.
std::string quotedName(std::string_view text);

// A message meant for one line, its control characters written as \n, \t, \xHH.
std::string oneLine(std::string_view text);

}  // namespace cli

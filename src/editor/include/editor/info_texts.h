// The texts of the "General" and "Info" pages.
#pragma once

#include <array>

namespace editor {

// Label2, one line of at most 108 pixels.
extern const char* const kCreditText;

// ListBox1, in order.
extern const std::array<const char*, 13> kInfoLines;

}  // namespace editor

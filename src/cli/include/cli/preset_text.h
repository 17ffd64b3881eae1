// The text of a preset as it comes from an editor or a shell: UTF-8 with or
// without a byte-order mark, or UTF-16 with one (Notepad's "Unicode",
// Windows PowerShell's `>`), made UTF-8 for the JSON reader.
#pragma once

#include <string>

namespace cli {

// `bytes` as UTF-8 without a byte-order mark. Raises Refusal, after
// `source`, for any other encoding, saying which it seems to be and how to
// save the preset as UTF-8.
std::string presetAsUtf8(const std::string& bytes, const std::string& source);

}  // namespace cli

// A folder shown in Explorer, a file of it picked.
#pragma once

#include <string>

namespace win32 {

// Opens `folder` in Explorer with the file named `selected` in it picked ("" for
// none). The paths go to the shell as item lists, never on a command line.
// Raises when the shell cannot show the folder.
void showFolder(const std::string& folder, const std::string& selected);

}  // namespace win32

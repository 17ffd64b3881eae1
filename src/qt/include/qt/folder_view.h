// The desktop's file manager showing a folder.
#pragma once

#include <string>

namespace qtui {

// Opens `folder` (the system's bytes) with the desktop's handler of folders:
// through the desktop portal inside a sandbox, else xdg-open. Raises
// std::runtime_error, naming the folder, when there is no handler to start.
void showFolder(const std::string& folder);

}  // namespace qtui

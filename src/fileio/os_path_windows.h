// The Win32 layer's own path helpers beside the public ones (win32_path.h).
#pragma once

#include <string>

namespace fileio {

// The folder dataFolder() gives instead of the user's own ("" for the user's
// own again): wine takes no LOCALAPPDATA from the environment, so the test
// kit's scratch data home moves it here.
void setDataFolderForTests(std::string folder);

}  // namespace fileio

// UTF-8 inside the program, UTF-16 at every call of the system: the file
// layer's one conversion, for the window's texts as for its paths.
#pragma once

#include "fileio/win32_path.h"

namespace win32 {

using fileio::narrow;
using fileio::widen;

}  // namespace win32

// The file layer's calls for a whole-character read that takes one read: the
// POSIX layer opens and locks the folder first, the Win32 layer's share modes
// are its lock.
#pragma once

#include <vector>

#include "fileio/fault_hook.h"

namespace testsupport {

std::vector<fileio::Call> callsOfAReadInOneRead();

}  // namespace testsupport

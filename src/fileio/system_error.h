// How a system's error becomes the runtime's code: one function per system,
// the only place that reads errno or GetLastError()'s numbers.
#pragma once

#include <string>

namespace fileio {

// The runtime's code for a system error of a call on `path`, as every failure
// of the layer raises it. POSIX: ENOENT 2 (3 when the folder does not exist
// either), ENOTDIR ENAMETOOLONG ELOOP and an empty path 3, EMFILE ENFILE 4,
// EACCES EPERM EROFS EISDIR 5, ETXTBSY 32, EAGAIN 33, ENOSPC EDQUOT EFBIG 112,
// everything else 31. Windows: the Win32 code itself, ERROR_INVALID_NAME,
// ERROR_FILENAME_EXCED_RANGE, ERROR_DIRECTORY and an empty path 3,
// ERROR_HANDLE_DISK_FULL 112.
int errorCodeFromSystem(long error, const std::string& path);
[[noreturn]] void raiseFromSystem(long error, const std::string& path);

}  // namespace fileio

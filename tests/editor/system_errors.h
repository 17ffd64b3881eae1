// The errors the fault tables give the file layer, by what they mean: each
// system names them by the codes its own calls return
// (system_errors_posix.cpp, system_errors_windows.cpp).
#pragma once

#include <optional>

namespace tables {

enum class Failure {
    NotFound,      // no such file
    Denied,        // access refused
    TooMany,       // no more open files
    Device,        // the device fails the transfer
    NoSpace,       // the disk is full
    Exists,        // the name is taken
    NotPermitted,  // the caller may not give a file that owner or access
    Busy,          // in use by the system or another program
    WouldBlock,    // a lock held by someone else for a moment
    NoLocks,       // the system has no locks left
};

struct SystemError {
    const char* name;  // as the system's headers spell it
    int code;
};

// nullopt: this system's file layer never meets such an error.
std::optional<SystemError> systemError(Failure failure);

// Whether the layer under test is the Windows one.
bool onWindows();

}  // namespace tables

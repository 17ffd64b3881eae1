/*
 * Gives each Failure the Win32 error code of the same meaning, with its name as windows.h spells
 * it. The two lock failures return nullopt, which by the header's contract means this layer never
 * meets them. onWindows tells shared tests this build is the Windows layer.
 */
#include <windows.h>

#include "system_errors.h"

namespace tables {

std::optional<SystemError> systemError(Failure failure) {
    switch (failure) {
        case Failure::NotFound:
            return SystemError{"ERROR_FILE_NOT_FOUND", ERROR_FILE_NOT_FOUND};
        case Failure::Denied:
            return SystemError{"ERROR_ACCESS_DENIED", ERROR_ACCESS_DENIED};
        case Failure::TooMany:
            return SystemError{"ERROR_TOO_MANY_OPEN_FILES", ERROR_TOO_MANY_OPEN_FILES};
        case Failure::Device:
            return SystemError{"ERROR_GEN_FAILURE", ERROR_GEN_FAILURE};
        case Failure::NoSpace:
            return SystemError{"ERROR_DISK_FULL", ERROR_DISK_FULL};
        case Failure::Exists:
            return SystemError{"ERROR_ALREADY_EXISTS", ERROR_ALREADY_EXISTS};
        case Failure::NotPermitted:
            return SystemError{"ERROR_PRIVILEGE_NOT_HELD", ERROR_PRIVILEGE_NOT_HELD};
        case Failure::Busy:
            return SystemError{"ERROR_SHARING_VIOLATION", ERROR_SHARING_VIOLATION};
        case Failure::WouldBlock:
        case Failure::NoLocks:
            // The share modes of the file's one open are its lock.
            return std::nullopt;
    }
    // Reached only for a value outside the named members.
    return std::nullopt;
}

bool onWindows() {
    return true;
}

}  // namespace tables

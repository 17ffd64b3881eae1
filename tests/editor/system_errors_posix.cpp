/*
 * Gives each Failure the POSIX errno constant of the same meaning, with the name <cerrno> spells
 * it, so shared fault tables can inject and report the code the file layer sees.
 */
#include <cerrno>

#include "system_errors.h"

namespace tables {

std::optional<SystemError> systemError(Failure failure) {
    switch (failure) {
        case Failure::NotFound:
            return SystemError{"ENOENT", ENOENT};
        case Failure::Denied:
            return SystemError{"EACCES", EACCES};
        case Failure::TooMany:
            return SystemError{"EMFILE", EMFILE};
        case Failure::Device:
            return SystemError{"EIO", EIO};
        case Failure::NoSpace:
            return SystemError{"ENOSPC", ENOSPC};
        case Failure::Exists:
            return SystemError{"EEXIST", EEXIST};
        case Failure::NotPermitted:
            return SystemError{"EPERM", EPERM};
        case Failure::Busy:
            return SystemError{"EBUSY", EBUSY};
        case Failure::WouldBlock:
            return SystemError{"EWOULDBLOCK", EWOULDBLOCK};
        case Failure::NoLocks:
            return SystemError{"ENOLCK", ENOLCK};
    }
    // Reached only for a value outside the named members; each named one returns above.
    return std::nullopt;
}

// Lets shared tests branch on the layer in this build.
bool onWindows() {
    return false;
}

}  // namespace tables

/*
 * Supplies EIO as the system error code for a failed device transfer.
 */
#include <cerrno>

#include "device_error.h"

namespace testsupport {

int deviceError() {
    return EIO;
}

}  // namespace testsupport

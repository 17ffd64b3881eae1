/*
 * Supplies ERROR_GEN_FAILURE as the Windows code for a failed device transfer.
 */
#include <windows.h>

#include "device_error.h"

namespace testsupport {

int deviceError() {
    return ERROR_GEN_FAILURE;
}

}  // namespace testsupport

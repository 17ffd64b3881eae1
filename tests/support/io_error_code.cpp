/*
 * Runs the call and returns its EInOutError's code; any other exception passes through unchanged.
 */
#include "io_error_code.h"

#include "charfile/errors.h"

namespace testsupport {

int ioErrorCode(const std::function<void()>& call) {
    try {
        call();
    } catch (const charfile::EInOutError& error) {
        return error.ErrorCode();
    }
    return 0;
}

}  // namespace testsupport

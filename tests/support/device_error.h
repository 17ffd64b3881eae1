// The system's own error for a device that fails a transfer (EIO; on Windows
// ERROR_GEN_FAILURE), which the runtime reports as code 31 on both.
#pragma once

namespace testsupport {

int deviceError();

}  // namespace testsupport

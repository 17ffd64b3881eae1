// A test that opens a file while it is being saved breaks the save's lease,
// which on Linux sends SIGIO: ignored, as the editor does. Windows has no
// leases and no such signal.
#pragma once

namespace testsupport {

void ignoreLeaseBreaks();

}  // namespace testsupport

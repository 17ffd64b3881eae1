#include "lease_signal.h"

namespace testsupport {

void ignoreLeaseBreaks() {}

}  // namespace testsupport

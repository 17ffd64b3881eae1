/*
 * Ignores SIGIO for the whole process, so a lease break cannot end it.
 */
#include <csignal>

#include "lease_signal.h"

namespace testsupport {

void ignoreLeaseBreaks() {
    std::signal(SIGIO, SIG_IGN);
}

}  // namespace testsupport

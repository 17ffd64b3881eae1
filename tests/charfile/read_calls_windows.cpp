/*
 * The Win32 read sequence: open, stat, one read and close, with no separate lock.
 */
#include "read_calls.h"

namespace testsupport {

std::vector<fileio::Call> callsOfAReadInOneRead() {
    using fileio::Call;
    return {Call::Open, Call::Stat, Call::Read, Call::Close};
}

}  // namespace testsupport

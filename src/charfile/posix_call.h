// Shared by the POSIX files of the OS layer: how one system call is made and
// how its failure becomes an EInOutError.
#pragma once

#include <cerrno>
#include <optional>
#include <string>

#include "os_file.h"

namespace charfile::os {

std::optional<Fault> consultFaultHook(Call call);

// Makes a call that returns -1 on failure: the test hook first, then the call,
// both again while interrupted. -1 leaves the error in errno. A stop-short fault
// makes a Read or Write return 0 without running it.
template <typename Fn>
auto systemCall(Call call, Fn&& fn) -> decltype(fn()) {
    for (;;) {
        decltype(fn()) result;
        const auto fault = consultFaultHook(call);
        if (fault && fault->stopShort && (call == Call::Read || call == Call::Write)) {
            return 0;
        } else if (fault && fault->error != 0) {
            errno = fault->error;
            result = -1;
        } else {
            result = fn();
        }
        if (result != -1 || errno != EINTR)
            return result;
    }
}

// close() is never repeated: the descriptor is gone even when it fails, and an
// interrupted close counts as done. Returns 0 or the errno of the failure.
int closeDescriptor(int fd);

[[noreturn]] void raiseFromErrno(int error, const std::string& path);

class FileFactory {
  public:
    static File adopt(int fd, std::string path) { return File(fd, std::move(path)); }
    static int descriptor(const File& file) { return file.fd_; }
};

}  // namespace charfile::os

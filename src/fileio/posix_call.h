// Shared by the POSIX files of the OS layer: how one system call is made and
// how its failure becomes an EInOutError.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "fileio/fault_hook.h"
#include "fileio/file.h"
#include "fileio/io_error.h"
#include "system_error.h"

namespace fileio {

std::optional<Fault> consultFaultHook(Call call);

// Makes a call that returns -1 on failure: the test hook first, then the call,
// both again while interrupted. -1 leaves the error in errno. `fn` sees the
// fault that was injected without an errno, if any.
template <typename Fn>
auto hookedCall(Call call, Fn&& fn) -> decltype(fn(std::optional<Fault>{})) {
    for (;;) {
        decltype(fn(std::optional<Fault>{})) result;
        const auto fault = consultFaultHook(call);
        if (fault && fault->error != 0) {
            errno = fault->error;
            result = -1;
        } else {
            result = fn(fault);
        }
        if (result != -1 || errno != EINTR)
            return result;
    }
}

template <typename Fn>
auto systemCall(Call call, Fn&& fn) -> decltype(fn()) {
    return hookedCall(call, [&](const std::optional<Fault>&) { return fn(); });
}

// A Read or Write of up to `count` bytes; `transfer(n)` moves at most n of them.
// A stop-short fault makes it move none without running.
template <typename Fn>
ssize_t transferCall(Call call, std::size_t count, Fn&& transfer) {
    return hookedCall(call, [&](const std::optional<Fault>& fault) -> ssize_t {
        if (fault && fault->stopShort)
            return 0;
        const bool limited = fault && fault->atMost != 0 && fault->atMost < count;
        return transfer(limited ? fault->atMost : count);
    });
}

// close() is never repeated: the descriptor is gone even when it fails, and an
// interrupted close counts as done. Returns 0 or the errno of the failure.
int closeDescriptor(int fd);

// The runtime's error code for an errno (errorCodeFromSystem in system_error.h).
int errorCodeFromErrno(int error, const std::string& path);
[[noreturn]] void raiseFromErrno(int error, const std::string& path);

class FileFactory {
  public:
    static File adopt(int fd, std::string path) { return File(fd, std::move(path)); }
    // A just opened descriptor, kept only when it is of a regular file (else
    // EACCES); the file remembers its size.
    static File adoptRegular(int fd, std::string path);
    static int descriptor(const File& file) { return file.fd_; }
};

}  // namespace fileio

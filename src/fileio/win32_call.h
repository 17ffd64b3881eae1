// Shared by the Win32 files of the OS layer: how one system call is made and
// how its failure becomes an EInOutError. HANDLEs travel in File's int: Windows
// keeps handles within 32 bits, sign-extended, so that 32- and 64-bit
// programs can share them.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "fileio/fault_hook.h"
#include "fileio/file.h"
#include "fileio/io_error.h"
#include "system_error.h"

namespace fileio {

std::optional<Fault> consultFaultHook(Call call);

// Makes a call that reports success as true: the test hook first (a fault's
// error is a Win32 code), then the call. false leaves the code in
// GetLastError(). `fn` sees the fault that was injected without an error.
template <typename Fn>
bool hookedCall(Call call, Fn&& fn) {
    const auto fault = consultFaultHook(call);
    if (fault && fault->error != 0) {
        ::SetLastError(static_cast<DWORD>(fault->error));
        return false;
    }
    return fn(fault);
}

template <typename Fn>
bool win32Call(Call call, Fn&& fn) {
    return hookedCall(call, [&](const std::optional<Fault>&) { return static_cast<bool>(fn()); });
}

// A Read or Write of up to `count` bytes; `transfer(n, moved)` moves at most n.
// A stop-short fault makes it move none without running.
template <typename Fn>
bool transferCall(Call call, std::size_t count, DWORD& moved, Fn&& transfer) {
    moved = 0;
    return hookedCall(call, [&](const std::optional<Fault>& fault) -> bool {
        if (fault && fault->stopShort)
            return true;
        std::size_t n = count < (1u << 30) ? count : (1u << 30);
        if (fault && fault->atMost != 0 && fault->atMost < n)
            n = fault->atMost;
        return transfer(static_cast<DWORD>(n), moved);
    });
}

// The runtime's code for a Win32 error of a call on `path`: the codes the
// runtime shares with the system (2, 3, 4, 5, 32, 33, 112) as they are,
// ERROR_INVALID_NAME and ERROR_FILENAME_EXCED_RANGE 3, ERROR_HANDLE_DISK_FULL
// 112, an empty path 3, everything else its own number.
int errorCodeFromWin32(DWORD error, const std::string& path);
[[noreturn]] void raiseFromWin32(DWORD error, const std::string& path);
[[noreturn]] inline void raiseLastError(const std::string& path) {
    raiseFromWin32(::GetLastError(), path);
}

inline HANDLE handleOf(int fd) {
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd));
}
inline int descriptorOf(HANDLE handle) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(handle));
}

// CloseHandle under the hook; returns 0 or the Win32 code of the failure.
DWORD closeHandle(HANDLE handle);

// ".duskmarrow-save.<host>.<process>.<count>": a hidden name beside a file
// that no other save uses, and that tells whose save left it.
std::wstring hiddenSaveName();
// Removes, silently and as far as it can, the files of that pattern in
// `folder` that saves of this host left when killed: their process is gone.
void removeLeftoversOfKilledSaves(const std::wstring& folder);

class FileFactory {
  public:
    static File adopt(HANDLE handle, std::string path) {
        return File(descriptorOf(handle), std::move(path));
    }
    // A just opened handle, kept only when it is of a regular file on a disk
    // (else code 5: a pipe or a device has been opened by now, and is refused
    // before a byte is read); the file remembers its size.
    static File adoptRegular(HANDLE handle, std::string path);
    static HANDLE handle(const File& file) { return handleOf(file.fd_); }
};

}  // namespace fileio

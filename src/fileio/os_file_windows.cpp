/*
 * Implements File on Win32 handles, kept in the int fd_ and turned back by handleOf, and maps
 * Win32 errors to the runtime's codes. Each call runs through win32Call or transferCall under a
 * Call tag, and a Close fault from the hook replaces the real result. openExisting opens with full
 * sharing, and adoptRegular accepts only a disk file that is no folder and records its 64-bit
 * size.
 */
#include <windows.h>

#include <algorithm>
#include <utility>

#include "fileio/file.h"
#include "fileio/io_error.h"
#include "fileio/win32_path.h"
#include "win32_call.h"

namespace fileio {

// An empty path gives 3. Rejected names map to 3 and ERROR_HANDLE_DISK_FULL to 112. Every other
// code passes through unchanged, since ERROR_FILE_NOT_FOUND (2), ERROR_ACCESS_DENIED (5) and
// ERROR_SHARING_VIOLATION (32) already carry the runtime's numbers.
int errorCodeFromWin32(DWORD error, const std::string& path) {
    if (path.empty())
        return 3;
    switch (error) {
        case ERROR_INVALID_NAME:
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_DIRECTORY:
            return 3;
        case ERROR_HANDLE_DISK_FULL:
            return 112;
        default:
            return static_cast<int>(error);
    }
}

int errorCodeFromSystem(long error, const std::string& path) {
    return errorCodeFromWin32(static_cast<DWORD>(error), path);
}

void raiseFromSystem(long error, const std::string& path) {
    raiseFromWin32(static_cast<DWORD>(error), path);
}

void raiseFromWin32(DWORD error, const std::string& path) {
    throw EInOutError(errorCodeFromWin32(error, path));
}

DWORD closeHandle(HANDLE handle) {
    const auto fault = consultFaultHook(Call::Close);
    const bool closed = ::CloseHandle(handle) != 0;
    // CloseHandle has run before a hook's error is returned, so the handle is released either way.
    if (fault && fault->error != 0)
        return static_cast<DWORD>(fault->error);
    return closed ? 0 : ::GetLastError();
}

void File::closeQuietly() noexcept {
    if (fd_ != -1)
        closeHandle(handleOf(std::exchange(fd_, -1)));
}

File FileFactory::adoptRegular(HANDLE handle, std::string path) {
    // The File owns the handle from here, so a check below that raises closes it as the File is
    // destroyed.
    File file = adopt(handle, path);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!win32Call(Call::Stat, [&] {
            ::SetLastError(ERROR_ACCESS_DENIED);
            return ::GetFileType(handle) == FILE_TYPE_DISK &&
                   ::GetFileInformationByHandle(handle, &info);
        }))
        raiseLastError(path);
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        raiseFromWin32(ERROR_ACCESS_DENIED, path);
    // High and low 32-bit halves are joined: high 1 and low 16 give 4294967312 bytes.
    file.sizeAtOpen_ =
        static_cast<std::int64_t>((std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
    return file;
}

File File::openExisting(const std::string& path) {
    // Shared for reading, writing and deleting: the editor's region transfers
    // must not stand in a running game's way. A read-only file refuses the
    // write access (5).
    const std::wstring name = win32Path(path);
    HANDLE handle = INVALID_HANDLE_VALUE;
    if (!win32Call(Call::Open, [&] {
            handle = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            return handle != INVALID_HANDLE_VALUE;
        }))
        raiseLastError(path);
    return FileFactory::adoptRegular(handle, path);
}

void File::seek(std::int64_t offset) {
    LARGE_INTEGER to{};
    to.QuadPart = offset;
    if (!win32Call(Call::Seek,
                   [&] { return ::SetFilePointerEx(handleOf(fd_), to, nullptr, FILE_BEGIN); }))
        raiseLastError(path_);
}

std::size_t File::readOnce(void* buffer, std::size_t count) {
    DWORD got = 0;
    if (!transferCall(Call::Read, count, got, [&](DWORD n, DWORD& moved) {
            return ::ReadFile(handleOf(fd_), buffer, n, &moved, nullptr);
        })) {
        // A read at the end reported as ERROR_HANDLE_EOF counts as end of file and returns 0, like
        // a read that moves nothing.
        if (::GetLastError() == ERROR_HANDLE_EOF)
            return 0;
        raiseLastError(path_);
    }
    return got;
}

void File::writeExact(const void* buffer, std::size_t count) {
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        DWORD put = 0;
        if (!transferCall(Call::Write, count - done, put, [&](DWORD n, DWORD& moved) {
                return ::WriteFile(handleOf(fd_), bytes + done, n, &moved, nullptr);
            }))
            raiseLastError(path_);
        // A write that moves nothing raises 101 rather than looping forever; a partial one is
        // continued from done.
        if (put == 0)
            throw EInOutError(101);
        done += put;
    }
}

// The file's end set where the write in place ended, so that no tail of a
// longer file stays behind it.
void File::truncateAt(std::int64_t size) {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = size;
    if (!win32Call(Call::Write, [&] {
            return ::SetFileInformationByHandle(handleOf(fd_), FileEndOfFileInfo, &end, sizeof end);
        }))
        raiseLastError(path_);
}

void File::sync() {
    if (!win32Call(Call::Sync, [&] { return ::FlushFileBuffers(handleOf(fd_)); }))
        raiseLastError(path_);
}

void File::close() {
    // fd_ is cleared before an error is raised, so a failed close is not repeated.
    const DWORD error = closeHandle(handleOf(std::exchange(fd_, -1)));
    if (error != 0)
        raiseFromWin32(error, path_);
}

}  // namespace fileio

/*
 * Implements File on POSIX descriptors and turns errno values into the runtime's codes. Each
 * system call runs through systemCall or transferCall under a Call tag, and a Close fault from
 * consultFaultHook replaces the real close's result. openExisting opens the path and adoptRegular
 * checks with fstat that it is a regular file and records its size. Every later step works on fd_
 * until close or closeQuietly sets it to -1.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "fileio/file.h"
#include "fileio/io_error.h"
#include "posix_call.h"

namespace fileio {

namespace {

// Tells "not found" from "invalid name" for ENOENT. The part before the last slash ("." without
// one, "/" for "/x") must be an existing folder, so "a/b/c" gives 2 when a/b exists and 3 when it
// does not.
bool folderExists(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

int errorCodeFromErrno(int error, const std::string& path) {
    // An empty path gives 3 before errno is looked at; an errno not listed below falls to 31.
    if (path.empty())
        return 3;
    switch (error) {
        case ENOENT:
            return folderExists(path) ? 2 : 3;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return 3;
        case EMFILE:
        case ENFILE:
            return 4;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return 5;
        case ETXTBSY:
            return 32;
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        case EWOULDBLOCK:
#endif
            return 33;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return 112;
        default:
            return 31;
    }
}

int errorCodeFromSystem(long error, const std::string& path) {
    return errorCodeFromErrno(static_cast<int>(error), path);
}

void raiseFromSystem(long error, const std::string& path) {
    raiseFromErrno(static_cast<int>(error), path);
}

void raiseFromErrno(int error, const std::string& path) {
    throw EInOutError(errorCodeFromErrno(error, path));
}

int closeDescriptor(int fd) {
    const auto fault = consultFaultHook(Call::Close);
    const int result = ::close(fd);
    const int error = fault && fault->error != 0 ? fault->error : (result == -1 ? errno : 0);
    // EINTR counts as a successful close and is not retried.
    return error == EINTR ? 0 : error;
}

void File::closeQuietly() noexcept {
    // fd_ is set to -1 before the close, so a second call or the destructor does nothing; the
    // close's error is dropped.
    if (fd_ >= 0)
        closeDescriptor(std::exchange(fd_, -1));
}

File FileFactory::adoptRegular(int fd, std::string path) {
    // The File owns fd from here, so when a check below raises, its destructor closes the
    // descriptor.
    File file(fd, std::move(path));
    struct stat info {};
    if (systemCall(Call::Stat, [&] { return ::fstat(fd, &info); }) == -1)
        raiseFromErrno(errno, file.path_);
    if (!S_ISREG(info.st_mode))
        raiseFromErrno(EACCES, file.path_);
    file.sizeAtOpen_ = std::max<std::int64_t>(info.st_size, 0);
    return file;
}

File File::openExisting(const std::string& path) {
    // O_NONBLOCK: opening a pipe or a device must not wait; nothing but a
    // regular file is read, so the flag changes nothing for what is kept.
    const int fd = systemCall(Call::Open, [&] {
        return ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    });
    if (fd == -1)
        raiseFromErrno(errno, path);
    return FileFactory::adoptRegular(fd, path);
}

void File::seek(std::int64_t offset) {
    const off_t result = systemCall(Call::Seek, [&] { return ::lseek(fd_, offset, SEEK_SET); });
    if (result == -1)
        raiseFromErrno(errno, path_);
}

std::size_t File::readOnce(void* buffer, std::size_t count) {
    const ssize_t got =
        transferCall(Call::Read, count, [&](std::size_t n) { return ::read(fd_, buffer, n); });
    if (got == -1)
        raiseFromErrno(errno, path_);
    return static_cast<std::size_t>(got);
}

void File::writeExact(const void* buffer, std::size_t count) {
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t done = 0;
    // A partial write is continued from done: count 10 and a first write of 6 ask for 4 more at
    // bytes + 6. A write of 0 bytes would never end the loop, so it raises 101.
    while (done < count) {
        const ssize_t put = transferCall(Call::Write, count - done, [&](std::size_t n) {
            return ::write(fd_, bytes + done, n);
        });
        if (put == -1)
            raiseFromErrno(errno, path_);
        if (put == 0)
            throw EInOutError(101);
        done += static_cast<std::size_t>(put);
    }
}

// Through the Write seam: cutting a file is a change of its bytes like a write.
void File::truncateAt(std::int64_t size) {
    if (systemCall(Call::Write, [&] { return ::ftruncate(fd_, static_cast<off_t>(size)); }) == -1)
        raiseFromErrno(errno, path_);
}

void File::sync() {
    if (systemCall(Call::Sync, [&] { return ::fsync(fd_); }) == -1)
        raiseFromErrno(errno, path_);
}

void File::close() {
    // fd_ is cleared before an error is raised, so the destructor never repeats a failed close.
    const int error = closeDescriptor(std::exchange(fd_, -1));
    if (error != 0)
        raiseFromErrno(error, path_);
}

}  // namespace fileio

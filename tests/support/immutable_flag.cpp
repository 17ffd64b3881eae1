/*
 * Sets one inode flag on a file through the FS_IOC_GETFLAGS and FS_IOC_SETFLAGS ioctls for the
 * guard's lifetime, clears it on destruction, and keeps the system's reason when setting it fails.
 */
#include "immutable_flag.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace testsupport {

namespace {

// "" when done, else the system's reason.
std::string changeFlag(const std::string& path, int flag, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::strerror(errno);
    int flags = 0;
    std::string refusal;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        refusal = std::strerror(errno);
    } else {
        // Reads, changes one bit and writes back, so the file's other flags survive; for example,
        // turning the flag on with flags 0 gives just that flag.
        flags = on ? flags | flag : flags & ~flag;
        if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)
            refusal = std::strerror(errno);
    }
    ::close(fd);
    return refusal;
}

}  // namespace

ImmutableFlag::ImmutableFlag(std::string path, Kind kind)
    : path_(std::move(path)), flag_(kind == Kind::Immutable ? FS_IMMUTABLE_FL : FS_APPEND_FL) {
    refusal_ = changeFlag(path_, flag_, true);
}

ImmutableFlag::~ImmutableFlag() {
    // Clears the flag even when setting it was refused; the reason is dropped here because a
    // destructor has nowhere to report it.
    changeFlag(path_, flag_, false);
}

}  // namespace testsupport

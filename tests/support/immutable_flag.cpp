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
std::string changeFlag(const std::string& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::strerror(errno);
    int flags = 0;
    std::string refusal;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        refusal = std::strerror(errno);
    } else {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)
            refusal = std::strerror(errno);
    }
    ::close(fd);
    return refusal;
}

}  // namespace

ImmutableFlag::ImmutableFlag(std::string path) : path_(std::move(path)) {
    refusal_ = changeFlag(path_, true);
}

ImmutableFlag::~ImmutableFlag() {
    changeFlag(path_, false);
}

}  // namespace testsupport

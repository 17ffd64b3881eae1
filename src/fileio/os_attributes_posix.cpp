#include "os_attributes_posix.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "posix_call.h"

namespace fileio {

namespace {

// Asks for the size first, then fills; a value that grows in between is asked again.
std::optional<std::vector<char>> fetch(Call call,
                                       const std::function<ssize_t(char*, std::size_t)>& get) {
    for (;;) {
        const ssize_t size = systemCall(call, [&] { return get(nullptr, 0); });
        if (size == -1)
            return std::nullopt;
        if (size == 0)
            return std::vector<char>{};
        std::vector<char> buffer(static_cast<std::size_t>(size));
        const ssize_t got = systemCall(call, [&] { return get(buffer.data(), buffer.size()); });
        if (got >= 0) {
            buffer.resize(static_cast<std::size_t>(got));
            return buffer;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
}

// A file system without extended attributes has none to keep.
std::optional<std::vector<std::string>> namesFrom(
    const std::function<ssize_t(char*, std::size_t)>& list) {
    auto buffer = fetch(Call::ListAttributes, list);
    if (!buffer)
        return errno == ENOTSUP ? std::optional(std::vector<std::string>{}) : std::nullopt;
    std::vector<std::string> names;
    for (auto at = buffer->begin(); at < buffer->end();) {
        const auto end = std::find(at, buffer->end(), '\0');
        names.emplace_back(at, end);
        at = end + 1;
    }
    return names;
}

}  // namespace

std::optional<std::vector<Attribute>> attributesOf(const File& file) {
    const int fd = FileFactory::descriptor(file);
    const auto names =
        namesFrom([&](char* buffer, std::size_t size) { return ::flistxattr(fd, buffer, size); });
    if (!names)
        return std::nullopt;
    std::vector<Attribute> attributes;
    for (const std::string& name : *names) {
        auto value = fetch(Call::GetAttribute, [&](char* buffer, std::size_t size) {
            return ::fgetxattr(fd, name.c_str(), buffer, size);
        });
        if (!value)
            return std::nullopt;
        attributes.push_back({name, std::move(*value)});
    }
    return attributes;
}

int giveOriginalsAccess(const File& file, const struct stat& original,
                        const std::vector<Attribute>& attributes) {
    const int fd = FileFactory::descriptor(file);
    const auto failed = [&](Call call, const std::function<int()>& step) {
        return systemCall(call, step) == -1;
    };
    // A file system without owners or modes (FAT) gives every file the same
    // ones: a step it does not support is done when the file has them already.
    const auto errorUnlessAlready = [&](int error,
                                        const std::function<bool(const struct stat&)>& same) {
        struct stat fresh {};
        const bool unsupported = error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
        return unsupported && ::fstat(fd, &fresh) == 0 && same(fresh) ? 0 : error;
    };
    // The owner goes first: changing it clears the set-id bits and a file
    // capability, which the attributes and the mode then give back.
    if (failed(Call::Chown, [&] { return ::fchown(fd, original.st_uid, original.st_gid); })) {
        if (const int error = errorUnlessAlready(errno,
                                                 [&](const struct stat& fresh) {
                                                     return fresh.st_uid == original.st_uid &&
                                                            fresh.st_gid == original.st_gid;
                                                 });
            error != 0)
            return error;
    }
    const auto inherited =
        namesFrom([&](char* buffer, std::size_t size) { return ::flistxattr(fd, buffer, size); });
    if (!inherited)
        return errno;
    for (const std::string& name : *inherited) {
        const bool kept = std::any_of(attributes.begin(), attributes.end(),
                                      [&](const Attribute& a) { return a.name == name; });
        if (!kept &&
            failed(Call::RemoveAttribute, [&] { return ::fremovexattr(fd, name.c_str()); }))
            return errno;
    }
    for (const Attribute& attribute : attributes) {
        if (failed(Call::SetAttribute, [&] {
                return ::fsetxattr(fd, attribute.name.c_str(), attribute.value.data(),
                                   attribute.value.size(), 0);
            }))
            return errno;
    }
    // After the ACL, whose mask the group bits of the original's mode already are.
    if (failed(Call::Chmod, [&] { return ::fchmod(fd, original.st_mode & 07777); }))
        return errorUnlessAlready(errno, [&](const struct stat& fresh) {
            return (fresh.st_mode & 07777) == (original.st_mode & 07777);
        });
    return 0;
}

bool cannotGiveAccess(int error) {
    return error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP || error == EPERM ||
           error == EACCES || error == EINVAL;
}

}  // namespace fileio

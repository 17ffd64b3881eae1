#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "errors.h"
#include "os_file.h"
#include "posix_call.h"

namespace charfile::os {

namespace {

// The file a symbolic link ends at, so that the new file lands in its folder and
// the link stays a link.
std::string resolveLinks(const std::string& path) {
    std::unique_ptr<char, decltype(&::free)> resolved(nullptr, &::free);
    const int result = systemCall(Call::Stat, [&] {
        resolved.reset(::realpath(path.c_str(), nullptr));
        return resolved ? 0 : -1;
    });
    if (result == -1)
        raiseFromErrno(errno, path);
    return resolved.get();
}

struct stat statusOf(const std::string& path) {
    struct stat info {};
    if (systemCall(Call::Stat, [&] { return ::stat(path.c_str(), &info); }) == -1)
        raiseFromErrno(errno, path);
    return info;
}

std::string folderOf(const std::string& absolutePath) {
    const auto slash = absolutePath.find_last_of('/');
    return slash == 0 ? "/" : absolutePath.substr(0, slash);
}

struct NewFile {
    File file;
    std::string path;
};

// nullopt: the folder takes no new file (EACCES, EPERM), and the caller writes in place.
std::optional<NewFile> createBeside(const std::string& target) {
    const auto slash = target.find_last_of('/');
    std::string name = folderOf(target) + "/." + target.substr(slash + 1, 200) + ".XXXXXX";
    const int fd = systemCall(Call::CreateTemp, [&] { return ::mkostemp(name.data(), O_CLOEXEC); });
    if (fd == -1) {
        if (errno == EACCES || errno == EPERM)
            return std::nullopt;
        raiseFromErrno(errno, target);
    }
    return NewFile{FileFactory::adopt(fd, target), name};
}

// The owner goes first: changing it may clear the set-id bits that the mode then
// restores. An owner or group this user may not give is left as created.
void copyOwnerAndMode(const File& file, const struct stat& original, const std::string& target) {
    const int fd = FileFactory::descriptor(file);
    const auto own = [&](uid_t uid, gid_t gid) {
        return systemCall(Call::Chown, [&] { return ::fchown(fd, uid, gid); });
    };
    if (own(original.st_uid, original.st_gid) == -1) {
        if (errno != EPERM)
            raiseFromErrno(errno, target);
        if (own(static_cast<uid_t>(-1), original.st_gid) == -1 && errno != EPERM)
            raiseFromErrno(errno, target);
    }
    if (systemCall(Call::Chmod, [&] { return ::fchmod(fd, original.st_mode & 07777); }) == -1)
        raiseFromErrno(errno, target);
}

void writeInPlace(const std::string& target, const std::vector<std::uint8_t>& contents) {
    File file = File::openExisting(target);
    file.writeExact(contents.data(), contents.size());
    file.sync();
    file.close();
}

// The save has already succeeded when this runs: a folder that cannot be
// flushed only loses the durability of the rename, not the new content.
void syncFolder(const std::string& folder) {
    const int fd = systemCall(Call::SyncFolder, [&] {
        return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    });
    if (fd == -1)
        return;
    systemCall(Call::SyncFolder, [&] { return ::fsync(fd); });
    ::close(fd);
}

}  // namespace

void replaceContents(const std::string& path, const std::vector<std::uint8_t>& contents) {
    const std::string target = resolveLinks(path);
    const struct stat original = statusOf(target);
    auto created = createBeside(target);
    if (!created) {
        writeInPlace(target, contents);
        return;
    }
    try {
        created->file.writeExact(contents.data(), contents.size());
        copyOwnerAndMode(created->file, original, target);
        created->file.sync();
        created->file.close();
        if (systemCall(Call::Rename,
                       [&] { return ::rename(created->path.c_str(), target.c_str()); }) == -1)
            raiseFromErrno(errno, target);
    } catch (const EInOutError&) {
        // The failure being raised is what the user must see; a leftover hidden
        // file is the lesser harm when even the removal fails.
        systemCall(Call::Remove, [&] { return ::unlink(created->path.c_str()); });
        throw;
    }
    syncFolder(folderOf(target));
}

}  // namespace charfile::os

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "fileio/file.h"
#include "fileio/io_error.h"
#include "os_attributes_posix.h"
#include "os_new_file_posix.h"
#include "posix_call.h"

namespace fileio {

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

struct stat regularFileStatus(const std::string& path) {
    struct stat info {};
    if (systemCall(Call::Stat, [&] { return ::stat(path.c_str(), &info); }) == -1)
        raiseFromErrno(errno, path);
    if (!S_ISREG(info.st_mode))
        raiseFromErrno(EACCES, path);
    return info;
}

std::string folderOf(const std::string& absolutePath) {
    const auto slash = absolutePath.find_last_of('/');
    return slash == 0 ? "/" : absolutePath.substr(0, slash);
}

std::string nameOf(const std::string& absolutePath) {
    return absolutePath.substr(absolutePath.find_last_of('/') + 1);
}

bool renameRefused(int error) {
    // EPERM, EACCES: a sticky folder and another user's file; EBUSY, EXDEV: a
    // file mounted over another.
    return error == EPERM || error == EACCES || error == EBUSY || error == EXDEV;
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

// A name beside the target for an unnamed file, just before the rename.
// false: the system cannot name it.
bool nameBeside(NewFile& fresh, const std::string& target) {
    for (unsigned attempt = 0;; ++attempt) {
        const int error = nameUnnamed(fresh, hiddenName(nameOf(target)));
        if (error == 0)
            return true;
        if (cannotNameUnnamed(error))
            return false;
        if (error != EEXIST || attempt == 100)
            raiseFromErrno(error, target);
    }
}

enum class Attempt { Renamed, InPlace, CannotName };

Attempt replaceThroughNewFile(const std::string& target, const struct stat& original,
                              const std::vector<Attribute>& attributes,
                              const std::vector<std::uint8_t>& contents, NewFileKind kind) {
    auto fresh = createNewFile(folderOf(target), nameOf(target), 0600, kind, target);
    if (!fresh)
        return Attempt::InPlace;
    try {
        fresh->file.writeExact(contents.data(), contents.size());
        if (!giveOriginalsAccess(fresh->file, original, attributes)) {
            discardNewFile(*fresh);
            return Attempt::InPlace;
        }
        fresh->file.sync();
        if (fresh->name.empty() && !nameBeside(*fresh, target)) {
            discardNewFile(*fresh);
            return Attempt::CannotName;
        }
        // Named only now, and renamed at once: a crash in between is the one
        // moment that leaves a file beside the target.
        const std::string from = joinPath(fresh->folder, fresh->name);
        if (systemCall(Call::Rename, [&] { return ::rename(from.c_str(), target.c_str()); }) ==
            -1) {
            if (!renameRefused(errno))
                raiseFromErrno(errno, target);
            discardNewFile(*fresh);
            return Attempt::InPlace;
        }
        fresh->name.clear();  // it is the target now
    } catch (const EInOutError&) {
        // The failure being raised is what the user must see; a leftover hidden
        // file is the lesser harm when even the removal fails.
        discardNewFile(*fresh);
        throw;
    }
    // After the commit: the bytes were flushed before the rename, so what a
    // close could still report no longer concerns them.
    fresh->file.closeQuietly();
    return Attempt::Renamed;
}

}  // namespace

Replacement replaceContents(const std::string& path, const std::vector<std::uint8_t>& contents,
                            const std::function<void()>& beforeInPlace) {
    const std::string target = resolveLinks(path);
    const struct stat original = regularFileStatus(target);
    if (const auto attributes = attributesOf(target)) {
        Attempt attempt =
            replaceThroughNewFile(target, original, *attributes, contents, NewFileKind::Unnamed);
        if (attempt == Attempt::CannotName)
            attempt =
                replaceThroughNewFile(target, original, *attributes, contents, NewFileKind::Hidden);
        if (attempt == Attempt::Renamed) {
            syncFolder(folderOf(target));
            return Replacement::Renamed;
        }
    }
    beforeInPlace();
    writeInPlace(target, contents);
    return Replacement::InPlace;
}

}  // namespace fileio

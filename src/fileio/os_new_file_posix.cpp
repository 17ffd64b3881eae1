#include "os_new_file_posix.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "fileio/io_error.h"
#include "posix_call.h"

namespace fileio {

namespace {

bool refusesNewFiles(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// A kernel or file system without O_TMPFILE answers with one of these.
bool lacksUnnamedFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT;
}

// A dot hides the new file; the name is cut so that a suffix still fits.
std::string hiddenStem(const std::string& hint) {
    return "." + hint.substr(0, 200);
}

}  // namespace

// Unique within the process; another process has another id, and a taken
// name is answered with EEXIST and the next one tried.
std::string hiddenName(const std::string& hint) {
    static std::atomic<unsigned> counter{0};
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%x.%x", static_cast<unsigned>(::getpid()),
                  counter.fetch_add(1));
    return hiddenStem(hint) + suffix;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::optional<NewFile> createNewFile(const std::string& folder, const std::string& hint,
                                     unsigned mode, NewFileKind kind,
                                     const std::string& errorPath) {
    if (kind == NewFileKind::Unnamed) {
        const int fd = systemCall(Call::CreateTemp, [&] {
            return ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        });
        if (fd != -1)
            return NewFile{FileFactory::adopt(fd, errorPath), folder, {}};
        if (refusesNewFiles(errno))
            return std::nullopt;
        if (!lacksUnnamedFiles(errno))
            raiseFromErrno(errno, errorPath);
    }
    std::string path = joinPath(folder, hiddenStem(hint) + ".XXXXXX");
    const int fd = systemCall(Call::CreateTemp, [&] { return ::mkostemp(path.data(), O_CLOEXEC); });
    if (fd == -1) {
        if (refusesNewFiles(errno))
            return std::nullopt;
        raiseFromErrno(errno, errorPath);
    }
    NewFile file{FileFactory::adopt(fd, errorPath), folder, path.substr(path.rfind('/') + 1)};
    if (systemCall(Call::Chmod, [&] { return ::fchmod(fd, mode); }) == -1) {
        const int error = errno;
        discardNewFile(file);
        raiseFromErrno(error, errorPath);
    }
    return file;
}

int nameUnnamed(NewFile& file, const std::string& name) {
    const int fd = FileFactory::descriptor(file.file);
    const std::string target = joinPath(file.folder, name);
    // The file's own descriptor is the shortest way; older kernels want a
    // capability for it, /proc does not.
    int result = systemCall(
        Call::Link, [&] { return ::linkat(fd, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH); });
    if (result == -1 && (errno == EPERM || errno == ENOENT || errno == EINVAL)) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        result = systemCall(Call::Link, [&] {
            return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW);
        });
    }
    if (result == -1)
        return errno;
    file.name = name;
    return 0;
}

bool cannotNameUnnamed(int error) {
    return error == ENOENT || error == EPERM || error == EACCES || error == EXDEV ||
           error == EOPNOTSUPP || error == EINVAL;
}

void discardNewFile(NewFile& file) {
    if (!file.name.empty()) {
        const std::string path = joinPath(file.folder, file.name);
        systemCall(Call::Remove, [&] { return ::unlink(path.c_str()); });
        file.name.clear();
    }
    file.file.closeQuietly();
}

}  // namespace fileio

/*
 * Plain POSIX counterparts of the editor's open and save, kept as floors for the measures.
 * bareOpenRead takes a shared folder lock and reads once. bareReplace writes a sibling file and
 * renames it over the target. durableBackupAndReplace first writes a numbered backup, then calls
 * bareReplace. Every failing call ends in throwSystemError, which carries errno's text.
 */
#include "posix_floors.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "charfile/errors.h"

namespace bench {

// errno is read while the message is built, so this must run before any other system call can
// change it.
void throwSystemError(const std::string& what) {
    throw charfile::Exception(what + ": " + std::strerror(errno));
}

void writeAll(int fd, const std::uint8_t* bytes, std::size_t count, const std::string& path) {
    // write may take fewer bytes than asked, so the loop advances by what it took until count
    // reaches zero.
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0) {
            throwSystemError("write " + path);
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}

void bareOpenRead(const std::string& path, std::uint8_t* buffer, std::size_t count) {
    // The folder is locked shared before the file is opened, as the editor's
    // reader does so that no save of its own is under way.
    const auto slash = path.find_last_of('/');
    // For a path with no slash the folder is "." and, since npos + 1 wraps to 0, the name below is
    // the whole path.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // LOCK_NB fails at once instead of waiting while promisedSave holds the exclusive lock on the
    // same folder.
    if (dir < 0 || ::flock(dir, LOCK_SH | LOCK_NB) != 0) {
        throwSystemError("lock " + folder);
    }
    // A symbolic link at the name would be followed relative to this folder.
    const char* name = path.c_str() + slash + 1;
    struct stat link {};
    if (::fstatat(dir, name, &link, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(link.st_mode)) {
        throwSystemError("fstatat " + path);
    }
    // O_NONBLOCK makes the open fail instead of waiting when another process holds a lease on the
    // file.
    const int fd = ::openat(dir, name, O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
    if (fd < 0) {
        throwSystemError("open " + path);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        throwSystemError("fstat " + path);
    }
    // One read must return exactly `count` bytes; a shorter file or a short read throws.
    if (::read(fd, buffer, count) != static_cast<ssize_t>(count)) {
        throwSystemError("read " + path);
    }
    if (::close(fd) != 0 || ::close(dir) != 0) {
        throwSystemError("close " + path);
    }
}

namespace {

// `bytes` in the file `path`, opened with `flags`, fsync, close.
void writeAndFlush(const std::string& path, int flags, unsigned mode,
                   const std::vector<std::uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, mode);
    if (fd < 0) {
        throwSystemError("open " + path);
    }
    writeAll(fd, bytes.data(), bytes.size(), path);
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        throwSystemError("fsync " + path);
    }
}

}  // namespace

void bareReplace(const std::string& folder, const std::string& target,
                 const std::vector<std::uint8_t>& bytes) {
    const std::string fresh = target + ".new";
    // O_TRUNC overwrites whatever an earlier run left at the ".new" name.
    writeAndFlush(fresh, O_TRUNC, 0644, bytes);
    if (::rename(fresh.c_str(), target.c_str()) != 0) {
        throwSystemError("rename " + fresh);
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        throwSystemError("open " + folder);
    }
    // The rename is durable only once the folder itself is flushed.
    if (::fsync(dir) != 0 || ::close(dir) != 0) {
        throwSystemError("fsync " + folder);
    }
}

void durableBackupAndReplace(const std::string& backupFolder, const std::string& folder,
                             const std::string& target, const std::vector<std::uint8_t>& backup,
                             const std::vector<std::uint8_t>& bytes) {
    // One counter serves every call in the process, whatever the folder; O_EXCL makes the write
    // fail if the numbered name already exists.
    static unsigned long count = 0;
    writeAndFlush(backupFolder + "/" + std::to_string(++count), O_EXCL, 0600, backup);
    // Keeps the last 20: at count 21 the file named "1" goes, and a failed unlink is ignored.
    if (count > 20) {
        ::unlink((backupFolder + "/" + std::to_string(count - 20)).c_str());
    }
    const int dir = ::open(backupFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0 || ::close(dir) != 0) {
        throwSystemError("fsync " + backupFolder);
    }
    bareReplace(folder, target, bytes);
}

}  // namespace bench

/*
 * Performs, with bare Linux calls, each step of a save that keeps its promises. It locks the
 * folder, reads the file under a write lease, and prepares private backup folders. The backup and
 * its origin note are written and flushed unnamed, then named. New content is built unnamed,
 * swapped in by an atomic exchange, and the oldest backups are pruned. One listing taken before
 * the backup decides both the new backup's number and what is pruned, and BackupsFlush only moves
 * the backups folder's fsync around the new file's naming.
 */
#include "save_floor.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "charfile/backup.h"
#include "posix_floors.h"

namespace bench {

namespace {

constexpr std::size_t kKept = 20;
constexpr const char* kOrigin = ".origin";

// A descriptor closed on the way out of a failure.
struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int opened) : fd(opened) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
    // The field is cleared before closing, so the destructor never closes the descriptor a second
    // time, even when this throws.
    void close(const std::string& what) {
        const int was = fd;
        fd = -1;
        if (::close(was) != 0)
            throwSystemError("close " + what);
    }
};

int check(int result, const std::string& what) {
    if (result < 0)
        throwSystemError(what);
    return result;
}

// The level `name` in `parent`, made when missing, never through a link, the
// user's and written by nobody else.
int privateLevel(int parent, const char* name, uid_t user) {
    // O_NOFOLLOW refuses a symbolic link at the name; only a missing level is created, with mode
    // 0700.
    int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && errno == ENOENT) {
        check(::mkdirat(parent, name, 0700), std::string("mkdir ") + name);
        fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    }
    check(fd, std::string("open ") + name);
    struct stat info {};
    // A level owned by another user, or writable by group or others, is rejected.
    if (::fstat(fd, &info) != 0 || info.st_uid != user || (info.st_mode & (S_IWGRP | S_IWOTH))) {
        ::close(fd);
        throwSystemError(std::string("not private: ") + name);
    }
    return fd;
}

int unnamedIn(int folder, const std::string& what) {
    // O_TMPFILE gives a file with no name in `folder`, so nothing partial is visible until
    // nameUnnamed links it.
    return check(::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600), "O_TMPFILE " + what);
}

void nameUnnamed(int fd, int folder, const std::string& name) {
    check(::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH), "linkat " + name);
}

struct Listing {
    unsigned long long highest = 0;
    std::vector<unsigned long long> backups;  // oldest first
};

// The numbers of the backups in `folder`, from one listing.
Listing listBackups(int folder) {
    DIR* dir =
        ::fdopendir(check(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC), "list"));
    if (dir == nullptr)
        throwSystemError("fdopendir");
    Listing listing;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        // Only 23-character names with '-' at index 6 and a leading digit count, so ".origin"
        // notes and names starting with a letter are left out.
        if (name.size() != 23 || name[6] != '-' || name[0] < '0' || name[0] > '9')
            continue;
        // strtoull stops at the '-', so "000012-..." gives 12.
        const unsigned long long number = std::strtoull(entry->d_name, nullptr, 10);
        listing.backups.push_back(number);
        listing.highest = std::max(listing.highest, number);
    }
    ::closedir(dir);
    std::sort(listing.backups.begin(), listing.backups.end());
    return listing;
}

std::string backupName(unsigned long long number) {
    char name[32];
    // Six zero-padded digits, then a fixed suffix: 23 characters, the shape listBackups accepts.
    std::snprintf(name, sizeof name, "%06llu-20261217T120000Z", number);
    return name;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

void promisedSave(const std::string& dataHome, const std::string& path, BackupsFlush flush) {
    static const uid_t user = ::geteuid();
    // The buffer lives across calls, so repeated saves reuse its storage.
    static std::vector<std::uint8_t> bytes;
    const auto slash = path.find_last_of('/');
    const std::string folderPath = path.substr(0, slash);
    const std::string name = path.substr(slash + 1);

    // 1. The lock, the file, its bytes, the lease.
    Fd folder(check(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), "open folder"));
    // Exclusive and without waiting: a second save, or a bareOpenRead on this folder, fails at
    // once while this one holds it.
    check(::flock(folder.fd, LOCK_EX | LOCK_NB), "flock");
    struct stat named {};
    if (::fstatat(folder.fd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        S_ISLNK(named.st_mode))
        throwSystemError("fstatat " + path);
    Fd file(check(
        ::openat(folder.fd, name.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW),
        "open " + path));
    struct stat original {};
    if (::fstat(file.fd, &original) != 0 || !S_ISREG(original.st_mode))
        throwSystemError("fstat " + path);
    // One byte beyond the size fstat gave, so a single read takes the whole file; the buffer then
    // shrinks to what arrived.
    bytes.resize(static_cast<std::size_t>(original.st_size) + 1);
    const ssize_t got =
        check(static_cast<int>(::read(file.fd, bytes.data(), bytes.size())), "read");
    bytes.resize(static_cast<std::size_t>(got));
    // Another process opening the file breaks the write lease, and the check in step 5 sees that.
    check(::fcntl(file.fd, F_SETLEASE, F_WRLCK), "lease");

    // 2. The backup levels, the listing.
    Fd home(check(::open(dataHome.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), "open home"));
    Fd editor(privateLevel(home.fd, "duskmarrow-editor", user));
    Fd backupsRoot(privateLevel(editor.fd, "backups", user));
    Fd backups(privateLevel(backupsRoot.fd, name.c_str(), user));
    const Listing listing = listBackups(backups.fd);

    // 3. The backup and its origin note, unnamed until both are flushed.
    Fd backup(unnamedIn(backups.fd, "backup"));
    Fd origin(unnamedIn(backups.fd, "origin"));
    writeAll(backup.fd, bytes.data(), bytes.size(), "backup");
    // The origin note proves the backup's bytes: its length and CRC-32C, as the save's.
    const std::vector<std::uint8_t> note = charfile::noteText(path, bytes);
    writeAll(origin.fd, note.data(), note.size(), "origin");
    ::sync_file_range(backup.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    ::sync_file_range(origin.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    // Writeback of both files was started just before, so the two fsyncs overlap instead of
    // running one after the other.
    check(::fsync(backup.fd), "fsync backup");
    check(::fsync(origin.fd), "fsync origin");
    // The new number is one above the highest listed, so with no backups the first is 000001.
    // Names are given only after both fsyncs, so a named backup already has its bytes on disk.
    const std::string backupAs = backupName(listing.highest + 1);
    nameUnnamed(backup.fd, backups.fd, backupAs);
    nameUnnamed(origin.fd, backups.fd, backupAs + kOrigin);
    backup.close("backup");
    origin.close("origin");

    // 4. The new file with the original's access, flushed, named.
    bytes[bytes.size() / 2] ^= 1;
    // The byte flipped in the middle just before makes the new content differ from the old, as an
    // edit would.
    Fd fresh(unnamedIn(folder.fd, "new file"));
    writeAll(fresh.fd, bytes.data(), bytes.size(), "new file");
    check(::fchown(fresh.fd, original.st_uid, original.st_gid), "fchown");
    char attributes[4096];
    // Both attribute lists land in one buffer, and only a failure of either matters here.
    const ssize_t kept = ::flistxattr(file.fd, attributes, sizeof attributes);
    const ssize_t inherited = ::flistxattr(fresh.fd, attributes, sizeof attributes);
    if (kept < 0 || inherited < 0)
        throwSystemError("flistxattr");
    // The mode is set after the owner because fchown may clear the set-user-ID and set-group-ID
    // bits; the 07777 mask keeps those bits and the permissions but drops the file type.
    check(::fchmod(fresh.fd, original.st_mode & 07777), "fchmod");
    check(::fsync(fresh.fd), "fsync new file");
    // BeforeNewFileNamed makes the backups' names durable before the new content has any name in
    // the file's folder.
    if (flush == BackupsFlush::BeforeNewFileNamed)
        check(::fsync(backups.fd), "fsync backups");
    // The process id keeps two processes from sharing the hidden name.
    const std::string hidden = ".duskmarrow-save.floor." + std::to_string(::getpid());
    nameUnnamed(fresh.fd, folder.fd, hidden);
    if (flush == BackupsFlush::AfterNewFileNamed)
        check(::fsync(backups.fd), "fsync backups");

    // 5. The checks, the exchange, the flush of the file's folder.
    struct stat held {};
    // The lease must still be held, and the name must still point to the opened file's device and
    // inode, so nothing replaced or reopened the file since step 1.
    if (::fcntl(file.fd, F_GETLEASE) != F_WRLCK ||
        ::fstatat(folder.fd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        ::fstat(file.fd, &held) != 0 || !sameFile(named, held))
        throwSystemError("the file changed");
    // RENAME_EXCHANGE swaps the two names atomically, so the file's name always points to a whole
    // file, old or new.
    check(::renameat2(folder.fd, hidden.c_str(), folder.fd, name.c_str(), RENAME_EXCHANGE),
          "exchange");
    struct stat out {};
    // After the swap the hidden name must hold the original file; otherwise another file was
    // exchanged.
    if (::fstatat(folder.fd, hidden.c_str(), &out, AT_SYMLINK_NOFOLLOW) != 0 ||
        ::fstat(file.fd, &held) != 0 || !sameFile(out, held))
        throwSystemError("exchanged another file");
    check(::unlinkat(folder.fd, hidden.c_str(), 0), "unlink exchanged");
    ::fcntl(file.fd, F_SETLEASE, F_UNLCK);
    file.close(path);
    fresh.close("new file");
    // The folder's fsync makes the exchange and the unlink durable.
    check(::fsync(folder.fd), "fsync folder");
    folder.close(folderPath);

    // 6. The pruning, from the same listing.
    const std::size_t count = listing.backups.size() + 1;
    // count includes the new backup: 20 listed makes 21, so only i = 0 runs, removing the oldest
    // and leaving 20.
    for (std::size_t i = 0; i + kKept < count; ++i) {
        const std::string old = backupName(listing.backups[i]);
        check(::unlinkat(backups.fd, old.c_str(), 0), "unlink " + old);
        check(::unlinkat(backups.fd, (old + kOrigin).c_str(), 0), "unlink origin of " + old);
    }
}

}  // namespace bench

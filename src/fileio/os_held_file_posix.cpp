// The held file on POSIX: flock on the file's folder is the lock among the
// editor's savers (on the file itself where the folder cannot be read), a
// write lease (F_SETLEASE) tells of other programs' opens, and the commit
// exchanges the two names (renameat2 RENAME_EXCHANGE) where the file system
// can. The decisions both systems share are held_file_policy.h.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "fileio/file.h"
#include "fileio/io_error.h"
#include "held_file_policy.h"
#include "os_attributes_posix.h"
#include "os_new_file_posix.h"
#include "os_path_posix.h"
#include "posix_call.h"

namespace fileio {

namespace {

void lock(int fd, Hold hold, const std::string& path) {
    const int how = (hold == Hold::Save ? LOCK_EX : LOCK_SH) | LOCK_NB;
    int error = 0;
    if (stillBusyAfter(kLockPatience, [&] {
            error = systemCall(Call::Lock, [&] { return ::flock(fd, how); }) == -1 ? errno : 0;
            return error == EWOULDBLOCK;
        }))
        throw EFileBusy(EFileBusy::Reason::FolderLocked);
    if (error != 0)
        raiseFromErrno(error, path);
}

bool renameRefused(int error) {
    // EPERM, EACCES: a sticky folder and another user's file; EBUSY, EXDEV: a
    // file mounted over another.
    return error == EPERM || error == EACCES || error == EBUSY || error == EXDEV;
}

// A name beside the target for an unnamed file, just before the rename.
// false: the system cannot name it.
bool nameBeside(NewFile& fresh, const std::string& path) {
    for (unsigned attempt = 0;; ++attempt) {
        const int error = nameUnnamed(fresh, hiddenName());
        if (error == 0)
            return true;
        if (cannotNameUnnamed(error))
            return false;
        if (error != EEXIST || attempt == 100)
            raiseFromErrno(error, path);
    }
}

enum class Attempt { Renamed, InPlace, CannotName };

// A folder flagged append-only or immutable (chattr +a, +i) takes no rename
// and no removal: a new file named in it could never go again, so none is
// made. Not through the fault hook: where the flags cannot be read, the
// replace goes ahead and meets any refusal itself.
bool folderForbidsRenames(int folder) {
    int flags = 0;
    if (::ioctl(folder, FS_IOC_GETFLAGS, &flags) != 0)
        return false;
    return (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
}

}  // namespace

struct HeldFile::State : HeldCommon {
    Location location;
    bool leased = false;
    struct stat original {};

    int folder() const { return location.folder.fd.get(); }
    int descriptor() const { return FileFactory::descriptor(file); }

    // Right before the commit: nobody opened the file meanwhile, and the path
    // still names it.
    void checkStillHeld() const {
        if (leased) {
            const int lease =
                systemCall(Call::Lease, [&] { return ::fcntl(descriptor(), F_GETLEASE); });
            if (lease == -1)
                raiseFromErrno(errno, path);
            if (lease != F_WRLCK)
                throw EFileBusy(EFileBusy::Reason::OpenElsewhere);
        }
        struct stat named {};
        struct stat held {};
        if (systemCall(Call::Stat, [&] {
                return ::fstatat(folder(), location.name.c_str(), &named, AT_SYMLINK_NOFOLLOW);
            }) == -1) {
            if (errno == ENOENT)
                throw EFileBusy(EFileBusy::Reason::Replaced);
            raiseFromErrno(errno, path);
        }
        if (systemCall(Call::Stat, [&] { return ::fstat(descriptor(), &held); }) == -1)
            raiseFromErrno(errno, path);
        if (named.st_dev != held.st_dev || named.st_ino != held.st_ino)
            throw EFileBusy(EFileBusy::Reason::Replaced);
    }

    int exchange(const std::string& fresh) const {
        return ::renameat2(folder(), fresh.c_str(), folder(), location.name.c_str(),
                           RENAME_EXCHANGE);
    }

    // The commit: the two names exchanged atomically where the file system can,
    // so that what was at the name can still be looked at; else renamed over.
    enum class Commit { Exchanged, Renamed, Refused };
    Commit exchangeOrRename(const std::string& fresh) const {
        if (systemCall(Call::Rename, [&] { return exchange(fresh); }) == 0)
            return Commit::Exchanged;
        if (errno == ENOENT)
            throw EFileBusy(EFileBusy::Reason::Replaced);
        // EINVAL, ENOSYS: no exchange on this file system (FAT, FUSE) or kernel.
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
            if (!renameRefused(errno))
                raiseFromErrno(errno, path);
            return Commit::Refused;
        }
        if (systemCall(Call::Rename, [&] {
                return ::renameat(folder(), fresh.c_str(), folder(), location.name.c_str());
            }) == 0)
            return Commit::Renamed;
        if (!renameRefused(errno))
            raiseFromErrno(errno, path);
        return Commit::Refused;
    }

    // After an exchange: the file now under the new file's name is the one
    // that was read. One that cannot be looked at counts as it: the commit
    // is made, as a rename over would have made it.
    bool exchangedOutWasHeld(const std::string& fresh) const {
        struct stat out {};
        struct stat held {};
        if (systemCall(Call::Stat,
                       [&] {
                           return ::fstatat(folder(), fresh.c_str(), &out, AT_SYMLINK_NOFOLLOW);
                       }) == -1 ||
            systemCall(Call::Stat, [&] { return ::fstat(descriptor(), &held); }) == -1)
            return true;
        return out.st_dev == held.st_dev && out.st_ino == held.st_ino;
    }

    // The steps of the replace's policy (held_file_policy.h).
    std::size_t nameCount() {
        if (systemCall(Call::Stat, [&] { return ::fstat(descriptor(), &original); }) == -1)
            raiseFromErrno(errno, path);
        return original.st_nlink;
    }
    bool folderKeepsItsNames() const { return folderForbidsRenames(folder()); }
    std::optional<std::vector<Attribute>> originalAccess() const {
        auto attributes = attributesOf(file);
        if (!attributes && !cannotGiveAccess(errno))
            raiseFromErrno(errno, path);
        return attributes;
    }
    bool throughNewFile(const std::vector<Attribute>& attributes,
                        const std::vector<std::uint8_t>& contents) {
        Attempt attempt = throughNewFile(attributes, contents, NewFileKind::Unnamed);
        if (attempt == Attempt::CannotName)
            attempt = throughNewFile(attributes, contents, NewFileKind::Hidden);
        return attempt == Attempt::Renamed;
    }
    void afterReplace(bool renamed);

    Attempt throughNewFile(const std::vector<Attribute>& attributes,
                           const std::vector<std::uint8_t>& contents, NewFileKind kind);

    void releaseLease() {
        if (leased && file.isOpen())
            ::fcntl(descriptor(), F_SETLEASE, F_UNLCK);
        leased = false;
    }
};

// Named only just before the rename, and renamed at once: a crash in between
// is the one moment that leaves a file beside the target.
Attempt HeldFile::State::throughNewFile(const std::vector<Attribute>& attributes,
                                        const std::vector<std::uint8_t>& contents,
                                        NewFileKind kind) {
    auto fresh = createNewFile(folder(), 0600, kind, path);
    if (!fresh)
        return Attempt::InPlace;
    try {
        fresh->file.writeExact(contents.data(), contents.size());
        if (const int error = giveOriginalsAccess(fresh->file, original, attributes); error != 0) {
            if (!cannotGiveAccess(error))
                raiseFromErrno(error, path);
            discardNewFile(*fresh);
            return Attempt::InPlace;
        }
        fresh->file.sync();
        // Before the new file is named: on ext4 the save then waits for one
        // journal commit less (three, not four).
        settle();
        if (fresh->name.empty() && !nameBeside(*fresh, path)) {
            discardNewFile(*fresh);
            return Attempt::CannotName;
        }
        checkStillHeld();
        const Commit commit = exchangeOrRename(fresh->name);
        if (commit == Commit::Refused) {
            discardNewFile(*fresh);
            return Attempt::InPlace;
        }
        if (commit == Commit::Exchanged && !exchangedOutWasHeld(fresh->name)) {
            // Another program renamed its own file over this one since the
            // check: its version goes back under the name, this save's is gone.
            if (systemCall(Call::Rename, [&] { return exchange(fresh->name); }) == -1) {
                // The other program's file stays under the hidden name.
                touched = true;
                fresh->name.clear();
                raiseFromErrno(errno, path);
            }
            discardNewFile(*fresh);
            throw EFileBusy(EFileBusy::Reason::Replaced);
        }
        // The replaced file goes; not through the fault hook, as the tidying
        // of leftovers: after the commit nothing can fail the save.
        if (commit == Commit::Exchanged)
            ::unlinkat(folder(), fresh->name.c_str(), 0);
        touched = true;
        fresh->name.clear();  // it is the target now
    } catch (const Error&) {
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

// The save has succeeded: a folder that cannot be flushed only loses the
// durability of the rename, and leftovers are tidied where it can be listed.
void HeldFile::State::afterReplace(bool renamed) {
    if (renamed) {
        // The held file is the replaced one now: what its close could report
        // no longer concerns the saved bytes.
        releaseLease();
        file.closeQuietly();
    }
    if (location.folder.readable) {
        if (renamed)
            systemCall(Call::SyncFolder, [&] { return ::fsync(folder()); });
        // What killed saves left is tidied once a process: a later one's
        // goes at the next start.
        if (firstTidyingOf(folder(), folderPartOf(path)))
            removeLeftoversOfKilledSaves(folder());
    }
}

HeldFile::HeldFile(std::unique_ptr<State> state) : state_(std::move(state)) {}
HeldFile::HeldFile(HeldFile&& other) noexcept = default;

HeldFile::~HeldFile() {
    if (state_)
        state_->releaseLease();
}

HeldFile HeldFile::open(const std::string& path, Hold hold) {
    Location location = locate(path);
    const bool folderLocked = location.folder.readable;
    if (folderLocked)
        lock(location.folder.fd.get(), hold, path);
    // O_NONBLOCK: opening a pipe or a device must not wait; O_NOFOLLOW: a link
    // put at the name since it was followed is not followed again.
    const int access = hold == Hold::ReadOnly ? O_RDONLY : O_RDWR;
    const int fd = systemCall(Call::Open, [&] {
        return ::openat(location.folder.fd.get(), location.name.c_str(),
                        access | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
    });
    // Another program's lease on the file: it holds the file open.
    if (fd == -1 && errno == EWOULDBLOCK)
        throw EFileBusy(EFileBusy::Reason::OpenElsewhere);
    if (fd == -1)
        raiseFromErrno(errno, path);
    auto state = std::make_unique<State>(
        State{{path, FileFactory::adoptRegular(fd, path)}, std::move(location)});
    if (!folderLocked)
        lock(fd, hold, path);
    return HeldFile(std::move(state));
}

File& HeldFile::file() {
    return state_->file;
}

const std::string& HeldFile::path() const {
    return state_->path;
}

void HeldFile::keepOthersOut() {
    // Without the folder's lock the file's own lock is an open of its own kind,
    // and a lease could not tell another program from it.
    if (!state_->location.folder.readable)
        return;
    const int fd = state_->descriptor();
    int error = 0;
    if (stillBusyAfter(kLeasePatience, [&] {
            const int result =
                systemCall(Call::Lease, [&] { return ::fcntl(fd, F_SETLEASE, F_WRLCK); });
            error = result == -1 ? errno : 0;
            return error == EAGAIN;
        }))
        throw EFileBusy(EFileBusy::Reason::OpenElsewhere);
    if (error == 0) {
        state_->leased = true;
        return;
    }
    // EACCES: not the file's owner and no CAP_LEASE; EINVAL: no leases here.
    if (error == EACCES || error == EINVAL)
        return;
    raiseFromErrno(error, state_->path);
}

Replacement HeldFile::replace(const std::vector<std::uint8_t>& contents,
                              const std::function<void()>& beforeCommit) {
    return replaceHeld(*state_, contents, beforeCommit);
}

bool HeldFile::originalTouched() const {
    return state_ && state_->touched;
}

void HeldFile::close() {
    state_->releaseLease();
    if (state_->file.isOpen())
        state_->file.close();
    state_.reset();
}

}  // namespace fileio

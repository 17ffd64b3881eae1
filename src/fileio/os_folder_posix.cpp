// Folders and files that are written once under a name of their own: what the
// backups need from the system, every name relative to an open folder.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "fileio/file.h"
#include "fileio/folder.h"
#include "fileio/io_error.h"
#include "folder_system.h"
#include "os_new_file_posix.h"
#include "os_path_posix.h"
#include "posix_call.h"

namespace fileio {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// A folder or file the editor makes for itself gets `mode` whatever the umask,
// so that a strict one leaves nothing behind that the editor cannot use.
// Silently and not through the fault hook: a file system without modes of its
// own (FAT) keeps what it shows, and the folder's check judges what it got.
void giveMode(int fd, unsigned mode) {
    ::fchmod(fd, static_cast<mode_t>(mode));
}

// fsync of a folder, so that the names made in it last; a flush of the
// backups' own, as their bytes' (the replace's folder is SyncFolder).
void syncFolder(int fd, const std::string& path) {
    if (systemCall(Call::Sync, [&] { return ::fsync(fd); }) == -1)
        raiseFromErrno(errno, path);
}

// A level just made: its mode given, and its name in `parent` flushed.
void settleNewFolder(int parent, const std::string& parentPath, const std::string& name,
                     const std::string& path, unsigned mode) {
    const int fd = systemCall(Call::OpenFolder, [&] {
        return ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    });
    if (fd == -1)
        raiseFromErrno(errno, path);
    giveMode(fd, mode);
    ::close(fd);
    syncFolder(parent, parentPath);
}

}  // namespace

std::string parentFolderOf(const std::string& folder) {
    const auto slash = folder.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? "/" : folder.substr(0, slash);
}

long makeFolderLevel(const std::string& folder, unsigned mode) {
    if (systemCall(Call::MakeFolder,
                   [&] { return ::mkdir(folder.c_str(), static_cast<mode_t>(mode)); }) == -1)
        return errno;
    const std::string parent = parentFolderOf(folder).empty() ? "." : parentFolderOf(folder);
    const int parentFd = systemCall(Call::OpenFolder, [&] {
        return ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    });
    if (parentFd == -1)
        raiseFromErrno(errno, parent);
    try {
        settleNewFolder(parentFd, parent, folder.substr(folder.find_last_of('/') + 1), folder,
                        mode);
    } catch (...) {
        ::close(parentFd);
        throw;
    }
    ::close(parentFd);
    return 0;
}

bool folderExists(long error) {
    return error == EEXIST;
}

bool parentIsMissing(long error) {
    return error == ENOENT;
}

bool nameTaken(long error) {
    return error == EEXIST;
}

void makeSubfolder(int at, const std::string& atPath, const std::string& name, unsigned mode) {
    if (systemCall(Call::MakeFolder,
                   [&] { return ::mkdirat(at, name.c_str(), static_cast<mode_t>(mode)); }) == 0)
        settleNewFolder(at, atPath, name, joinPath(atPath, name), mode);
    else if (errno != EEXIST)
        raiseFromErrno(errno, joinPath(atPath, name));
}

void raiseFolderMissing(const std::string& path) {
    raiseFromErrno(ENOENT, path);
}

// Nothing is written through a folder's descriptor itself: its close has
// nothing to report, so it is not one of the layer's hooked calls.
void closeFolder(int fd) noexcept {
    ::close(fd);
}

std::optional<Folder> Folder::openExisting(const std::string& path) {
    const int fd = systemCall(Call::OpenFolder, [&] { return ::open(path.c_str(), kFolderFlags); });
    if (fd == -1 && errno == ENOENT)
        return std::nullopt;
    if (fd == -1)
        raiseFromErrno(errno, path);
    return Folder(fd, path);
}

std::optional<Folder> Folder::openPrivate(const std::string& name) const {
    const std::string path = pathOf(name);
    const int fd = systemCall(
        Call::OpenFolder, [&] { return ::openat(fd_, name.c_str(), kFolderFlags | O_NOFOLLOW); });
    if (fd == -1 && errno == ENOENT)
        return std::nullopt;
    // A symbolic link in its place could lead anywhere: as good as another's folder.
    struct stat info {};
    if (fd == -1 && (errno == ELOOP || errno == ENOTDIR) &&
        ::fstatat(fd_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode))
        throw EFolderNotPrivate(path);
    if (fd == -1)
        raiseFromErrno(errno, path);
    Folder folder(fd, path);
    if (systemCall(Call::OpenFolder, [&] { return ::fstat(fd, &info); }) == -1)
        raiseFromErrno(errno, path);
    if (info.st_uid != ::geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        throw EFolderNotPrivate(path);
    return folder;
}

std::string Folder::pathOf(const std::string& name) const {
    return joinPath(path_, name);
}

std::size_t Folder::nameLimit() const {
    struct statfs info {};
    if (systemCall(Call::OpenFolder, [&] { return ::fstatfs(fd_, &info); }) == -1)
        raiseFromErrno(errno, path_);
    return info.f_namelen > 0 ? static_cast<std::size_t>(info.f_namelen) : 255;
}

std::vector<std::string> Folder::list() const {
    // The entries read straight from a fresh open of this folder: a stream
    // (fdopendir) would add a fstat and two fcntl to every listing.
    Descriptor listed;
    if (systemCall(Call::ListFolder, [&] {
            listed = Descriptor(::openat(fd_, ".", kFolderFlags));
            return listed.get() == -1 ? -1 : 0;
        }) == -1)
        raiseFromErrno(errno, path_);
    std::vector<std::string> names;
    alignas(dirent64) char buffer[32768];
    for (;;) {
        const ssize_t got = ::getdents64(listed.get(), buffer, sizeof buffer);
        if (got == -1)
            raiseFromErrno(errno, path_);
        if (got == 0)
            return names;
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            at += entry->d_reclen;
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..")
                names.emplace_back(name);
        }
    }
}

std::optional<FileFacts> Folder::factsOf(const std::string& name) const {
    struct stat info {};
    if (systemCall(Call::Stat, [&] {
            return ::fstatat(fd_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW);
        }) == -1) {
        if (errno == ENOENT)
            return std::nullopt;
        raiseFromErrno(errno, pathOf(name));
    }
    if (!S_ISREG(info.st_mode))
        return std::nullopt;
    return FileFacts{info.st_size, info.st_mtim.tv_sec};
}

// One larger than `limit` raises code 112.
OpenedRegular openRegular(int dirFd, const std::string& name, const std::string& path,
                          std::uint64_t limit) {
    const int fd = systemCall(Call::Open, [&] {
        return ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    });
    if (fd == -1)
        raiseFromErrno(errno == ELOOP ? EACCES : errno, path);
    File file = FileFactory::adopt(fd, path);
    struct stat info {};
    if (systemCall(Call::Stat, [&] { return ::fstat(fd, &info); }) == -1)
        raiseFromErrno(errno, path);
    if (!S_ISREG(info.st_mode))
        raiseFromErrno(EACCES, path);
    if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > limit)
        raiseTooLarge(path);
    return {std::move(file), static_cast<std::uint64_t>(info.st_size)};
}

void raiseTooLarge(const std::string& path) {
    raiseFromErrno(EFBIG, path);
}

namespace {

// The names a new file may take, tried in turn (folder_system.h).
struct Names {
    std::function<std::string(int)> nameFor;
    int attempts;
};

// An unnamed or hidden file in the folder; a backup folder that takes none
// fails the backup.
NewFile createNew(int dirFd, const std::string& folder, NewFileKind kind, unsigned mode) {
    auto fresh = createNewFile(dirFd, mode, kind, folder);
    if (!fresh)
        raiseFromErrno(errno, folder);
    return std::move(*fresh);
}

int linkError(int result) {
    return result == -1 ? errno : 0;
}

// A file system without hard links (FAT, exFAT) answers a link with one of these.
bool lacksHardLinks(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
}

// The hidden file given `name` by a rename that never replaces a file of that
// name: where the system has no such rename, the name is looked at first,
// which leaves only a save of another file of the same name in the same
// instant to lose its backup.
int renameWithoutReplacing(int dirFd, const std::string& from, const std::string& name) {
    const int renamed = systemCall(Call::Link, [&] {
        return static_cast<int>(
            ::renameat2(dirFd, from.c_str(), dirFd, name.c_str(), RENAME_NOREPLACE));
    });
    if (renamed == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    struct stat info {};
    if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return linkError(systemCall(
        Call::Link, [&] { return ::renameat(dirFd, from.c_str(), dirFd, name.c_str()); }));
}

// A hidden file, flushed, is closed, linked under the free name, and its
// hidden name removed; where the file system has no hard links it is renamed
// to that name instead.
std::string nameHiddenFile(int dirFd, const std::string& folder, NewFile& fresh,
                           const Names& nameFor) {
    fresh.file.close();
    bool renamed = false;
    const Naming naming =
        firstFreeName(nameFor.nameFor, nameFor.attempts, [&](const std::string& name) {
            const int error =
                renamed ? renameWithoutReplacing(dirFd, fresh.name, name)
                        : linkError(systemCall(Call::Link, [&] {
                              return ::linkat(dirFd, fresh.name.c_str(), dirFd, name.c_str(), 0);
                          }));
            if (error == 0 || renamed || !lacksHardLinks(error))
                return error;
            renamed = true;
            return renameWithoutReplacing(dirFd, fresh.name, name);
        });
    if (naming.error != 0)
        raiseFromErrno(static_cast<int>(naming.error), folder);
    if (renamed)
        return naming.name;
    if (systemCall(Call::Remove, [&] { return ::unlinkat(dirFd, fresh.name.c_str(), 0); }) == -1)
        raiseFromErrno(errno, folder);
    return naming.name;
}

// nullopt: the system cannot name an unnamed file; it is gone again.
std::optional<std::string> nameUnnamedFile(const std::string& folder, NewFile& fresh,
                                           const Names& nameFor) {
    const Naming naming =
        firstFreeName(nameFor.nameFor, nameFor.attempts,
                      [&](const std::string& name) { return nameUnnamed(fresh, name); });
    if (naming.error != 0 && cannotNameUnnamed(static_cast<int>(naming.error))) {
        discardNewFile(fresh);
        return std::nullopt;
    }
    if (naming.error != 0)
        raiseFromErrno(static_cast<int>(naming.error), folder);
    fresh.file.close();
    return naming.name;
}

// A flushed new file under the first free of its names; nullopt where the
// system cannot name an unnamed one (it is gone again).
std::optional<std::string> nameFlushed(int dirFd, const std::string& folder, NewFile& fresh,
                                       const Names& nameFor) {
    if (!fresh.name.empty())
        return nameHiddenFile(dirFd, folder, fresh, nameFor);
    return nameUnnamedFile(folder, fresh, nameFor);
}

// An unnamed file may still come back hidden where the system has no unnamed
// files; either way nothing is left when this fails. The bytes are flushed
// before the file gets its name; an editor's own file has `mode` whatever the
// umask, any other the mode within it.
enum class Mode { Exact, WithinUmask };

std::optional<std::string> writeNewFileAs(int dirFd, const std::string& folder, NewFileKind kind,
                                          const Names& nameFor,
                                          const std::vector<std::uint8_t>& contents, unsigned mode,
                                          Mode how) {
    NewFile fresh = createNew(dirFd, folder, kind, mode);
    try {
        if (how == Mode::Exact)
            giveMode(FileFactory::descriptor(fresh.file), mode);
        fresh.file.writeExact(contents.data(), contents.size());
        fresh.file.sync();
        return nameFlushed(dirFd, folder, fresh, nameFor);
    } catch (const EInOutError&) {
        discardNewFile(fresh);
        throw;
    }
}

// Asks the system to begin writing the file out, so that the flushes of two
// files that follow wait for one journal commit instead of one each. A hint:
// where it is refused the flush does the whole work.
void beginWriteBack(const NewFile& fresh) {
    ::sync_file_range(FileFactory::descriptor(fresh.file), 0, 0, SYNC_FILE_RANGE_WRITE);
}

// Two new files of exactly `mode`, both flushed before either is named: the
// first under the first free of its names, the second under that name and
// `suffix`. nullopt where the system cannot name unnamed files; nothing is
// left then, nor when this fails.
std::optional<std::string> writePairAs(int dirFd, const std::string& folder, NewFileKind kind,
                                       const Names& nameFor,
                                       const std::vector<std::uint8_t>& contents,
                                       const std::string& suffix,
                                       const std::vector<std::uint8_t>& companion, unsigned mode) {
    NewFile first = createNew(dirFd, folder, kind, mode);
    std::optional<NewFile> second;
    std::string named;
    try {
        second = createNew(dirFd, folder, kind, mode);
        giveMode(FileFactory::descriptor(first.file), mode);
        giveMode(FileFactory::descriptor(second->file), mode);
        first.file.writeExact(contents.data(), contents.size());
        second->file.writeExact(companion.data(), companion.size());
        beginWriteBack(first);
        beginWriteBack(*second);
        first.file.sync();
        second->file.sync();
        const auto name = nameFlushed(dirFd, folder, first, nameFor);
        if (!name) {
            discardNewFile(*second);
            return std::nullopt;
        }
        named = *name;
        // A taken name is tried again, as a moment's collision may free it.
        const Names beside{[&](int) { return named + suffix; }, nameFor.attempts};
        if (!nameFlushed(dirFd, folder, *second, beside)) {
            ::unlinkat(dirFd, named.c_str(), 0);
            return std::nullopt;
        }
        return named;
    } catch (const EInOutError&) {
        discardNewFile(first);
        if (second)
            discardNewFile(*second);
        if (!named.empty())
            ::unlinkat(dirFd, named.c_str(), 0);
        throw;
    }
}

}  // namespace

std::string Folder::writeNewFile(const std::function<std::string(int)>& nameFor,
                                 const std::vector<std::uint8_t>& contents, unsigned mode) const {
    const Names names{nameFor, 10000};
    for (const NewFileKind kind : {NewFileKind::Unnamed, NewFileKind::Hidden}) {
        if (auto name = writeNewFileAs(fd_, path_, kind, names, contents, mode, Mode::Exact))
            return *name;
    }
    raiseFromErrno(EOPNOTSUPP, path_);
}

std::string Folder::writeNewFilePair(const std::function<std::string(int)>& nameFor,
                                     const std::vector<std::uint8_t>& contents,
                                     const std::string& suffix,
                                     const std::vector<std::uint8_t>& companion,
                                     unsigned mode) const {
    const Names names{nameFor, 10000};
    for (const NewFileKind kind : {NewFileKind::Unnamed, NewFileKind::Hidden}) {
        if (auto name = writePairAs(fd_, path_, kind, names, contents, suffix, companion, mode))
            return *name;
    }
    raiseFromErrno(EOPNOTSUPP, path_);
}

void Folder::createFile(const std::string& name, const std::vector<std::uint8_t>& contents,
                        unsigned mode) const {
    const Names names{[&](int) { return name; }, 1};
    if (!writeNewFileAs(fd_, path_, NewFileKind::Unnamed, names, contents, mode, Mode::WithinUmask))
        writeNewFileAs(fd_, path_, NewFileKind::Hidden, names, contents, mode, Mode::WithinUmask);
    sync();
}

void Folder::sync() const {
    syncFolder(fd_, path_);
}

bool Folder::remove(const std::string& name) const {
    if (systemCall(Call::Remove, [&] { return ::unlinkat(fd_, name.c_str(), 0); }) == 0)
        return true;
    if (errno == ENOENT)
        return false;
    raiseFromErrno(errno, pathOf(name));
}

void Folder::removeLeftoversOfKilledSaves(const std::vector<std::string>& listed) const {
    removeLeftoversAmong(fd_, listed);
}

}  // namespace fileio

#include "os_path_posix.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <vector>

#include "fileio/file.h"
#include "fileio/folder.h"

#include "posix_call.h"

namespace fileio {

namespace {

int openPiece(int at, const std::string& piece, int flags) {
    return systemCall(Call::OpenFolder, [&] {
        return ::openat(at, piece.c_str(), flags | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
    });
}

constexpr int kSymbolicLinkHops = 40;  // as the system's own limit

// The kernel's rule for links in sticky world-writable folders, in every
// folder: a link is followed only when it is this user's, root's, or that of
// the folder's owner, so that nobody who may write a shared folder can point
// this user's save or restore at a file of this user's own.
void refuseForeignLink(int folder, const struct stat& link, const std::string& path) {
    if (link.st_uid == ::geteuid() || link.st_uid == 0)
        return;
    struct stat holder {};
    if (systemCall(Call::Stat, [&] { return ::fstatat(folder, "", &holder, AT_EMPTY_PATH); }) == -1)
        raiseFromErrno(errno, path);
    if (link.st_uid != holder.st_uid)
        throw EFileBusy(EFileBusy::Reason::ForeignLink);
}

// What the link `name` in `folder` points to.
std::string linkTarget(int folder, const std::string& name, const struct stat& link,
                       const std::string& path) {
    std::string target(static_cast<std::size_t>(link.st_size > 0 ? link.st_size : 256) + 1, '\0');
    const ssize_t length = systemCall(Call::Stat, [&] {
        return ::readlinkat(folder, name.c_str(), target.data(), target.size());
    });
    if (length == -1)
        raiseFromErrno(errno, path);
    target.resize(static_cast<std::size_t>(length));
    return target;
}

// The names of a path, "." and empty ones left out.
std::deque<std::string> partsOf(const std::string& path) {
    std::deque<std::string> parts;
    for (std::size_t from = 0; from <= path.size();) {
        const std::size_t slash = std::min(path.find('/', from), path.size());
        if (std::string part = path.substr(from, slash - from); !part.empty() && part != ".")
            parts.push_back(std::move(part));
        from = slash + 1;
    }
    return parts;
}

// The folder opened in one call where no symbolic link lies on its way; -1
// with errno otherwise (ELOOP for a link, ENOSYS where the system cannot tell).
int openWithoutLinks(int at, const std::string& folder, int flags) {
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
    how.resolve = RESOLVE_NO_SYMLINKS;
    return systemCall(Call::OpenFolder, [&] {
        return static_cast<int>(::syscall(SYS_openat2, at, folder.c_str(), &how, sizeof how));
    });
}

// The last level opened for reading where it may be read, else as a mere place.
OpenedFolder readableOrPlace(int at, const std::string& name, const std::string& errorPath) {
    int fd = openPiece(at, name, O_RDONLY);
    const bool readable = fd != -1;
    if (fd == -1 && errno == EACCES)
        fd = openPiece(at, name, O_PATH);
    if (fd == -1)
        raiseFromErrno(errno, errorPath);
    return {Descriptor(fd), readable};
}

// `folder` opened one name at a time, each link on the way held to the rule
// for links before it is followed, relative to the folder that holds it.
OpenedFolder openStepByStep(int at, const std::string& folder, const std::string& errorPath) {
    std::deque<std::string> parts = partsOf(folder);
    Descriptor current;
    const auto here = [&] { return current.get() >= 0 ? current.get() : at; };
    const auto fromRoot = [&] {
        const int root = openPiece(AT_FDCWD, "/", O_PATH);
        if (root == -1)
            raiseFromErrno(errno, errorPath);
        current = Descriptor(root);
    };
    if (folder.starts_with('/'))
        fromRoot();
    for (int hops = 0; !parts.empty();) {
        const std::string part = std::move(parts.front());
        parts.pop_front();
        const int fd = openPiece(here(), part, O_PATH | O_NOFOLLOW);
        if (fd != -1) {
            current = Descriptor(fd);
            continue;
        }
        struct stat info {};
        if (errno != ENOTDIR && errno != ELOOP)
            raiseFromErrno(errno, errorPath);
        if (systemCall(Call::Stat, [&] {
                return ::fstatat(here(), part.c_str(), &info, AT_SYMLINK_NOFOLLOW);
            }) == -1)
            raiseFromErrno(errno, errorPath);
        if (!S_ISLNK(info.st_mode))
            raiseFromErrno(ENOTDIR, errorPath);
        if (++hops > kSymbolicLinkHops)
            raiseFromErrno(ELOOP, errorPath);
        refuseForeignLink(here(), info, errorPath);
        const std::string target = linkTarget(here(), part, info, errorPath);
        std::deque<std::string> further = partsOf(target);
        parts.insert(parts.begin(), further.begin(), further.end());
        if (target.starts_with('/'))
            fromRoot();
    }
    return readableOrPlace(here(), ".", errorPath);
}

}  // namespace

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

Descriptor::~Descriptor() {
    if (fd_ >= 0)
        ::close(fd_);
}

OpenedFolder openFolder(int at, const std::string& folder, const std::string& errorPath) {
    const std::string path = folder.empty() ? "." : folder;
    // The usual path holds no link and opens in one call; one with a link, or
    // too long for one call, is walked.
    int fd = openWithoutLinks(at, path, O_RDONLY);
    bool readable = fd != -1;
    if (fd == -1 && errno == EACCES) {
        fd = openWithoutLinks(at, path, O_PATH);
    }
    if (fd != -1)
        return {Descriptor(fd), readable};
    if (errno == ELOOP || errno == ENAMETOOLONG || errno == ENOSYS || errno == EPERM ||
        errno == EINVAL || errno == E2BIG || errno == EXDEV || errno == EAGAIN)
        return openStepByStep(at, path, errorPath);
    raiseFromErrno(errno, errorPath);
}

std::pair<std::string, std::string> splitPath(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {{}, path.empty() ? "." : path};
    // "folder/" names the folder itself, which then cannot be opened as a file.
    const std::string name = slash + 1 < path.size() ? path.substr(slash + 1) : ".";
    return {slash == 0 ? "/" : path.substr(0, slash), name};
}

Location locate(const std::string& path) {
    if (path.empty())
        raiseFromErrno(ENOENT, path);
    auto [folderPart, name] = splitPath(path);
    Location location{openFolder(AT_FDCWD, folderPart, path), name};
    for (int hop = 0;; ++hop) {
        struct stat info {};
        if (systemCall(Call::Stat, [&] {
                return ::fstatat(location.folder.fd.get(), location.name.c_str(), &info,
                                 AT_SYMLINK_NOFOLLOW);
            }) == -1)
            raiseFromErrno(errno, path);
        if (!S_ISLNK(info.st_mode))
            return location;
        if (hop == kSymbolicLinkHops)
            raiseFromErrno(ELOOP, path);
        refuseForeignLink(location.folder.fd.get(), info, path);
        const std::string target = linkTarget(location.folder.fd.get(), location.name, info, path);
        auto [targetFolder, targetName] = splitPath(target);
        if (!targetFolder.empty()) {
            const int from = targetFolder[0] == '/' ? AT_FDCWD : location.folder.fd.get();
            location.folder = openFolder(from, targetFolder, path);
        }
        location.name = targetName;
    }
}

std::string joinPath(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string absolutePath(const std::string& path) {
    std::string absolute;
    if (path.empty() || path[0] != '/') {
        const std::unique_ptr<char, decltype(&::free)> here(::getcwd(nullptr, 0), &::free);
        if (!here)
            raiseFromErrno(errno, path);
        absolute = here.get();
    }
    std::size_t from = 0;
    while (from <= path.size()) {
        const std::size_t slash = std::min(path.find('/', from), path.size());
        const std::string part = path.substr(from, slash - from);
        if (!part.empty() && part != ".")
            absolute += (absolute == "/" ? "" : "/") + part;
        from = slash + 1;
    }
    return absolute.empty() ? "/" : absolute;
}

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return home;
    const passwd* user = ::getpwuid(::getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

std::string dataFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return data;
    return homeFolder() + "/.local/share";
}

std::string fileNameOf(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

std::string folderPartOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string pathIn(const std::string& folder, const std::string& name) {
    return joinPath(folder, name);
}

}  // namespace fileio

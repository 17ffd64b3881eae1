#include "os_path_posix.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "fileio/file.h"
#include "fileio/folder.h"

#include "posix_call.h"

namespace fileio {

namespace {

// Well below any system's limit for one path.
constexpr std::size_t kPieceLength = 3000;

// `folder` cut at slashes into pieces that each open in one call; a short
// folder is one piece.
std::vector<std::string> piecesOf(const std::string& folder) {
    if (folder.size() <= kPieceLength)
        return {folder};
    std::vector<std::string> pieces;
    std::string piece = folder[0] == '/' ? "/" : "";
    for (std::size_t from = 0; from <= folder.size();) {
        std::size_t slash = folder.find('/', from);
        if (slash == std::string::npos)
            slash = folder.size();
        const std::string part = folder.substr(from, slash - from);
        from = slash + 1;
        if (part.empty())
            continue;
        const bool open = !piece.empty() && piece != "/";
        if (open && piece.size() + 1 + part.size() > kPieceLength) {
            pieces.push_back(piece);
            piece.clear();
        }
        piece += (!piece.empty() && piece != "/" ? "/" : "") + part;
    }
    pieces.push_back(piece);
    return pieces;
}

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
    if (systemCall(Call::Stat, [&] { return ::fstat(folder, &holder); }) == -1)
        raiseFromErrno(errno, path);
    if (link.st_uid != holder.st_uid)
        throw EFileBusy(EFileBusy::Reason::ForeignLink);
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
    const std::vector<std::string> pieces = piecesOf(folder.empty() ? "." : folder);
    Descriptor current;
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        const int fd = openPiece(current.get() >= 0 ? current.get() : at, pieces[i], O_PATH);
        if (fd == -1)
            raiseFromErrno(errno, errorPath);
        current = Descriptor(fd);
    }
    const int base = current.get() >= 0 ? current.get() : at;
    int fd = openPiece(base, pieces.back(), O_RDONLY);
    bool readable = fd != -1;
    if (fd == -1 && errno == EACCES) {
        fd = openPiece(base, pieces.back(), O_PATH);
    }
    if (fd == -1)
        raiseFromErrno(errno, errorPath);
    return {Descriptor(fd), readable};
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
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 256) + 1,
                           '\0');
        const ssize_t length = systemCall(Call::Stat, [&] {
            return ::readlinkat(location.folder.fd.get(), location.name.c_str(), target.data(),
                                target.size());
        });
        if (length == -1)
            raiseFromErrno(errno, path);
        target.resize(static_cast<std::size_t>(length));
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

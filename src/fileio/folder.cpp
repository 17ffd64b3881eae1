// The parts of Folder that both systems share, over the steps of each
// (folder_system.h): its moves, the making of a path's missing levels and of
// a private subfolder, and a file read whole.
#include "fileio/folder.h"

#include <limits>
#include <utility>

#include "fileio/io_error.h"
#include "folder_system.h"
#include "system_error.h"

namespace fileio {

namespace {

void makeFolders(const std::string& folder, unsigned mode) {
    // The deepest level first: it usually exists, and then this is one call.
    const long error = makeFolderLevel(folder, mode);
    if (error == 0 || folderExists(error))
        return;
    const std::string parent = parentFolderOf(folder);
    if (!parentIsMissing(error) || parent.empty())
        raiseFromSystem(error, folder);
    makeFolders(parent, mode);
    if (const long again = makeFolderLevel(folder, mode); again != 0 && !folderExists(again))
        raiseFromSystem(again, folder);
}

}  // namespace

EFolderNotPrivate::EFolderNotPrivate(std::string path)
    : Error(ioErrorMessage(5)), path_(std::move(path)) {}

Folder::Folder(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

Folder::Folder(Folder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

Folder& Folder::operator=(Folder&& other) noexcept {
    if (this != &other) {
        if (fd_ != -1)
            closeFolder(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

Folder::~Folder() {
    if (fd_ != -1)
        closeFolder(fd_);
}

Folder Folder::make(const std::string& path, unsigned mode) {
    makeFolders(path, mode);
    auto folder = openExisting(path);
    if (!folder)
        raiseFolderMissing(path);
    return std::move(*folder);
}

Folder Folder::makePrivate(const std::string& name, unsigned mode) const {
    makeSubfolder(fd_, path_, name, mode);
    auto folder = openPrivate(name);
    if (!folder)
        raiseFolderMissing(pathOf(name));
    return std::move(*folder);
}

std::vector<std::uint8_t> Folder::readFile(const std::string& name, std::size_t limit) const {
    const std::string path = pathOf(name);
    OpenedRegular opened = openRegular(fd_, name, path, limit);
    // One byte more than the limit shows a file that grew meanwhile.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(opened.size) + 1);
    bytes.resize(opened.file.readUpTo(bytes.data(), bytes.size()));
    if (bytes.size() > limit)
        raiseTooLarge(path);
    opened.file.close();
    return bytes;
}

bool Folder::holds(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    OpenedRegular opened =
        openRegular(fd_, name, pathOf(name), std::numeric_limits<std::uint64_t>::max());
    const bool same = opened.size == bytes.size() && opened.file.holdsExactly(bytes);
    opened.file.close();
    return same;
}

}  // namespace fileio

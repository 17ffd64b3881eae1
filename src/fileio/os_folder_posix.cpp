// Folders and files that are written once under a name of their own: what the
// backups need from the system.
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "fileio/file.h"
#include "fileio/io_error.h"
#include "os_new_file_posix.h"
#include "posix_call.h"

namespace fileio {

namespace {

std::string parentOf(const std::string& folder) {
    const auto slash = folder.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? "/" : folder.substr(0, slash);
}

int makeFolder(const std::string& folder, unsigned mode) {
    return systemCall(Call::MakeFolder,
                      [&] { return ::mkdir(folder.c_str(), static_cast<mode_t>(mode)); });
}

struct Naming {
    std::string name;
    int error = 0;  // when no name was given
};

// Tries the names until `give` finds one free; the file is complete before it
// gets it.
template <typename Give>
Naming firstFreeName(const std::function<std::string(int)>& nameFor, Give give) {
    for (int attempt = 1;; ++attempt) {
        const std::string name = nameFor(attempt);
        const int error = give(name);
        if (error == 0)
            return {name};
        if (error != EEXIST || attempt == 10000)
            return {{}, error};
    }
}

// A hidden file is closed complete, linked under the free name, and its hidden
// name removed.
std::string nameHiddenFile(NewFile& fresh, const std::function<std::string(int)>& nameFor) {
    const std::string hidden = joinPath(fresh.folder, fresh.name);
    fresh.file.close();
    const Naming naming = firstFreeName(nameFor, [&](const std::string& name) {
        return systemCall(Call::Link,
                          [&] {
                              return ::link(hidden.c_str(), joinPath(fresh.folder, name).c_str());
                          }) == -1
                   ? errno
                   : 0;
    });
    if (naming.error != 0)
        raiseFromErrno(naming.error, fresh.folder);
    if (systemCall(Call::Remove, [&] { return ::unlink(hidden.c_str()); }) == -1)
        raiseFromErrno(errno, fresh.folder);
    return naming.name;
}

// nullopt: the system cannot name an unnamed file; it is gone again.
std::optional<std::string> nameUnnamedFile(NewFile& fresh,
                                           const std::function<std::string(int)>& nameFor) {
    const Naming naming =
        firstFreeName(nameFor, [&](const std::string& name) { return nameUnnamed(fresh, name); });
    if (naming.error != 0 && cannotNameUnnamed(naming.error)) {
        discardNewFile(fresh);
        return std::nullopt;
    }
    if (naming.error != 0)
        raiseFromErrno(naming.error, fresh.folder);
    fresh.file.close();
    return naming.name;
}

// An unnamed file may still come back hidden where the system has no unnamed
// files; either way nothing is left when this fails.
std::optional<std::string> writeNewFileAs(NewFileKind kind, const std::string& folder,
                                          const std::function<std::string(int)>& nameFor,
                                          const std::vector<std::uint8_t>& contents,
                                          unsigned mode) {
    auto fresh = createNewFile(folder, "new", mode, kind, folder);
    if (!fresh)
        raiseFromErrno(errno, folder);
    try {
        fresh->file.writeExact(contents.data(), contents.size());
        if (!fresh->name.empty())
            return nameHiddenFile(*fresh, nameFor);
        return nameUnnamedFile(*fresh, nameFor);
    } catch (const EInOutError&) {
        discardNewFile(*fresh);
        throw;
    }
}

}  // namespace

void makeFolders(const std::string& folder, unsigned mode) {
    // The deepest level first: it usually exists, and then this is one call.
    if (makeFolder(folder, mode) == 0 || errno == EEXIST)
        return;
    if (errno != ENOENT || parentOf(folder).empty())
        raiseFromErrno(errno, folder);
    makeFolders(parentOf(folder), mode);
    if (makeFolder(folder, mode) == -1 && errno != EEXIST)
        raiseFromErrno(errno, folder);
}

std::string writeNewFile(const std::string& folder, const std::function<std::string(int)>& nameFor,
                         const std::vector<std::uint8_t>& contents, unsigned mode) {
    if (auto name = writeNewFileAs(NewFileKind::Unnamed, folder, nameFor, contents, mode))
        return *name;
    if (auto name = writeNewFileAs(NewFileKind::Hidden, folder, nameFor, contents, mode))
        return *name;
    raiseFromErrno(EOPNOTSUPP, folder);
}

std::vector<std::string> listFolder(const std::string& folder) {
    const auto closeFolder = [](DIR* open) { ::closedir(open); };
    std::unique_ptr<DIR, decltype(closeFolder)> dir(nullptr, closeFolder);
    if (systemCall(Call::ListFolder, [&] {
            dir.reset(::opendir(folder.c_str()));
            return dir ? 0 : -1;
        }) == -1)
        raiseFromErrno(errno, folder);
    std::vector<std::string> names;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (!entry)
            break;
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    if (errno != 0)
        raiseFromErrno(errno, folder);
    return names;
}

void removeFile(const std::string& path) {
    if (systemCall(Call::Remove, [&] { return ::unlink(path.c_str()); }) == -1)
        raiseFromErrno(errno, path);
}

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return home;
    const passwd* user = ::getpwuid(::getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

void syncFileAndFolder(const std::string& path) {
    const auto flush = [&](const std::string& which, int flags) {
        const int fd = systemCall(Call::Open, [&] { return ::open(which.c_str(), flags); });
        if (fd == -1)
            raiseFromErrno(errno, which);
        const int synced = systemCall(Call::Sync, [&] { return ::fsync(fd); }) == -1 ? errno : 0;
        const int closed = closeDescriptor(fd);
        const int error = synced != 0 ? synced : closed;
        if (error != 0)
            raiseFromErrno(error, which);
    };
    flush(path, O_RDONLY | O_CLOEXEC);
    flush(parentOf(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace fileio

// Folders and files that are written once under a name of their own: what the
// backups need from the system.
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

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

int linkHidden(const std::string& hidden, const std::string& to) {
    return systemCall(Call::Link, [&] { return ::link(hidden.c_str(), to.c_str()); }) == -1 ? errno
                                                                                            : 0;
}

// Tries the names until one is free; the file is complete before it gets it.
Naming nameUnderFreeName(NewFile& fresh, const std::function<std::string(int)>& nameFor,
                         const std::string& hidden) {
    for (int attempt = 1;; ++attempt) {
        const std::string name = nameFor(attempt);
        const int error = hidden.empty() ? nameUnnamed(fresh, name)
                                         : linkHidden(hidden, joinPath(fresh.folder, name));
        if (error == 0)
            return {name};
        if (error != EEXIST || attempt == 10000)
            return {{}, error};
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
    for (bool unnamed : {true, false}) {
        auto fresh = createNewFile(folder, "new", mode,
                                   unnamed ? NewFileKind::Unnamed : NewFileKind::Hidden, folder);
        if (!fresh)
            raiseFromErrno(errno, folder);
        try {
            fresh->file.writeExact(contents.data(), contents.size());
            std::string hidden;
            if (!fresh->name.empty()) {
                hidden = joinPath(folder, fresh->name);
                fresh->file.close();
            }
            const Naming naming = nameUnderFreeName(*fresh, nameFor, hidden);
            if (naming.error != 0) {
                discardNewFile(*fresh);
                if (unnamed && cannotNameUnnamed(naming.error))
                    continue;
                raiseFromErrno(naming.error, folder);
            }
            if (hidden.empty()) {
                fresh->file.close();
            } else if (systemCall(Call::Remove, [&] { return ::unlink(hidden.c_str()); }) == -1) {
                raiseFromErrno(errno, folder);
            }
            return naming.name;
        } catch (const EInOutError&) {
            discardNewFile(*fresh);
            throw;
        }
    }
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

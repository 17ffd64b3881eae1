#include "os_new_file_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>

#include "fileio/io_error.h"
#include "posix_call.h"

namespace fileio {

namespace {

constexpr const char* kHiddenPrefix = ".duskmarrow-save.";
constexpr std::size_t kHostLength = 40;

bool refusesNewFiles(int error) {
    // EILSEQ: a name the file system cannot store.
    return error == EACCES || error == EPERM || error == EROFS || error == EILSEQ;
}

// A kernel or file system without O_TMPFILE answers with one of these.
bool lacksUnnamedFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT;
}

// The host name in letters, digits and '-' only, so that the pattern can be
// read back and every file system takes it.
const std::string& hostPart() {
    static const std::string host = [] {
        char name[256] = {};
        if (::gethostname(name, sizeof name - 1) != 0)
            name[0] = '\0';
        std::string part;
        for (const char* c = name; *c != '\0' && part.size() < kHostLength; ++c) {
            const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ||
                               (*c >= '0' && *c <= '9') || *c == '-';
            part += plain ? *c : '_';
        }
        return part.empty() ? std::string("_") : part;
    }();
    return host;
}

bool decimal(const std::string& text) {
    return !text.empty() && text.size() <= 10 &&
           text.find_first_not_of("0123456789") == std::string::npos;
}

bool hexadecimal(const std::string& text) {
    return !text.empty() && text.size() <= 8 &&
           text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

bool processIsGone(pid_t process) {
    return ::kill(process, 0) == -1 && errno == ESRCH;
}

}  // namespace

// Unique within the process; another process has another id, and a taken
// name is answered with EEXIST and the next one tried.
std::string hiddenName() {
    static std::atomic<unsigned> counter{0};
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%u.%x", static_cast<unsigned>(::getpid()),
                  counter.fetch_add(1));
    return kHiddenPrefix + hostPart() + suffix;
}

bool isLeftoverOfKilledSave(const std::string& name) {
    static const std::string prefix = kHiddenPrefix + hostPart() + ".";
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::string rest = name.substr(prefix.size());
    const auto dot = rest.find('.');
    if (dot == std::string::npos || !decimal(rest.substr(0, dot)) ||
        !hexadecimal(rest.substr(dot + 1)))
        return false;
    const unsigned long process = std::strtoul(rest.substr(0, dot).c_str(), nullptr, 10);
    return process > 0 && process != static_cast<unsigned long>(::getpid()) &&
           process <= 0x7fffffffUL && processIsGone(static_cast<pid_t>(process));
}

// Not through the fault hook: a tidying that never fails anything has no
// failure to test.
void removeLeftoversOfKilledSaves(int folder) {
    const int listed = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (listed == -1)
        return;
    const auto closeFolder = [](DIR* open) { ::closedir(open); };
    std::unique_ptr<DIR, decltype(closeFolder)> dir(::fdopendir(listed), closeFolder);
    if (!dir) {
        ::close(listed);
        return;
    }
    ::rewinddir(dir.get());
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(dir.get())) leftovers.emplace_back(entry->d_name);
    removeLeftoversAmong(folder, leftovers);
}

void removeLeftoversAmong(int folder, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (isLeftoverOfKilledSave(name))
            ::unlinkat(folder, name.c_str(), 0);
    }
}

bool firstTidyingOf(int folder, const std::string& path) {
    struct stat info {};
    if (::fstat(folder, &info) != 0)
        return true;
    static std::mutex mutex;
    static std::set<std::tuple<std::string, dev_t, ino_t>> tidied;
    const std::lock_guard lock(mutex);
    return tidied.emplace(path, info.st_dev, info.st_ino).second;
}

std::optional<NewFile> createNewFile(int folder, unsigned mode, NewFileKind kind,
                                     const std::string& errorPath) {
    if (kind == NewFileKind::Unnamed) {
        const int fd = systemCall(Call::CreateTemp, [&] {
            return ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        });
        if (fd != -1)
            return NewFile{FileFactory::adopt(fd, errorPath), folder, {}};
        if (refusesNewFiles(errno))
            return std::nullopt;
        if (!lacksUnnamedFiles(errno))
            raiseFromErrno(errno, errorPath);
    }
    // The mode is given at the creation: a separate chmod is what some file
    // systems (FAT through FUSE) do not support.
    for (int attempt = 0;; ++attempt) {
        const std::string name = hiddenName();
        const int fd = systemCall(Call::CreateTemp, [&] {
            return ::openat(folder, name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOCTTY,
                            mode);
        });
        if (fd != -1)
            return NewFile{FileFactory::adopt(fd, errorPath), folder, name};
        if (refusesNewFiles(errno))
            return std::nullopt;
        if (errno != EEXIST || attempt == 100)
            raiseFromErrno(errno, errorPath);
    }
}

int nameUnnamed(NewFile& file, const std::string& name) {
    const int fd = FileFactory::descriptor(file.file);
    // The file's own descriptor is the shortest way; older kernels want a
    // capability for it, /proc does not.
    int result = systemCall(
        Call::Link, [&] { return ::linkat(fd, "", file.folder, name.c_str(), AT_EMPTY_PATH); });
    if (result == -1 && (errno == EPERM || errno == ENOENT || errno == EINVAL)) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        result = systemCall(Call::Link, [&] {
            return ::linkat(AT_FDCWD, self.c_str(), file.folder, name.c_str(), AT_SYMLINK_FOLLOW);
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
        systemCall(Call::Remove, [&] { return ::unlinkat(file.folder, file.name.c_str(), 0); });
        file.name.clear();
    }
    file.file.closeQuietly();
}

}  // namespace fileio

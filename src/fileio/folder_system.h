// What Folder asks of each system (os_folder_*.cpp) beneath the parts that
// both share (folder.cpp), and the first-free-name loop of every file that
// gets a name of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "fileio/file.h"

namespace fileio {

// The system's error that says a name is taken already.
bool nameTaken(long error);

// Tries nameFor(1), nameFor(2), ... until `give(name)` takes one (it answers
// 0, or the system's error); a taken name goes on to the next, at most
// `attempts` of them.
struct Naming {
    std::string name;
    long error = 0;  // when no name was given
};
template <typename Give>
Naming firstFreeName(const std::function<std::string(int)>& nameFor, int attempts, Give give) {
    for (int attempt = 1;; ++attempt) {
        const std::string name = nameFor(attempt);
        const long error = give(name);
        if (error == 0)
            return {name};
        if (!nameTaken(error) || attempt >= attempts)
            return {{}, error};
    }
}

// The folder a folder lies in; "" where it has none to make.
std::string parentFolderOf(const std::string& folder);
// Makes the one level `folder` with `mode`, its name flushed into its parent:
// 0, or the system's error.
long makeFolderLevel(const std::string& folder, unsigned mode);
bool folderExists(long error);     // the level was there already
bool parentIsMissing(long error);  // a level above it is missing
// The subfolder `name` of the open folder `at`, made when missing; raises
// EInOutError for anything else.
void makeSubfolder(int at, const std::string& atPath, const std::string& name, unsigned mode);
[[noreturn]] void raiseFolderMissing(const std::string& path);
void closeFolder(int fd) noexcept;

// A regular file opened for reading, no link followed, and its size.
struct OpenedRegular {
    File file;
    std::uint64_t size;
};
// `name` in the open folder `at` (`path` names it in errors); one larger than
// `limit` raises before it is read (raiseTooLarge).
OpenedRegular openRegular(int at, const std::string& name, const std::string& path,
                          std::uint64_t limit);
[[noreturn]] void raiseTooLarge(const std::string& path);

}  // namespace fileio

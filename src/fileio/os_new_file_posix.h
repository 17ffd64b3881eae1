// A new file of the POSIX layer before it has its final name: made unnamed
// (O_TMPFILE) where the system allows it, so that a crash leaves nothing
// behind, else as a hidden file.
#pragma once

#include <optional>
#include <string>

#include "fileio/file.h"

namespace fileio {

// Unnamed (O_TMPFILE) leaves nothing behind after a crash; hidden is the
// fallback where the system has no unnamed files or cannot name one.
enum class NewFileKind { Unnamed, Hidden };

struct NewFile {
    File file;
    std::string folder;
    std::string name;  // in `folder`; empty while the file is unnamed
};

// nullopt: the folder takes no new file (EACCES, EPERM, EROFS), errno says which.
// `hint` starts the hidden name; `errorPath` names the file in a raised error.
std::optional<NewFile> createNewFile(const std::string& folder, const std::string& hint,
                                     unsigned mode, NewFileKind kind, const std::string& errorPath);

// Gives an unnamed file `name`, returns 0, or the errno of the failure; EEXIST
// when the name is taken. cannotNameUnnamed(errno) is true where the system or
// a missing /proc refuses the naming itself, so a named file must be used.
int nameUnnamed(NewFile& file, const std::string& name);
bool cannotNameUnnamed(int error);

// Takes a hidden or unnamed file away again, silently: an earlier failure is
// the one to report.
void discardNewFile(NewFile& file);

// ".<hint>.<process>.<count>": a name beside a file that no other save uses.
std::string hiddenName(const std::string& hint);

std::string joinPath(const std::string& folder, const std::string& name);

}  // namespace fileio

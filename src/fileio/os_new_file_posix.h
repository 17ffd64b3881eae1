// A new file of the POSIX layer before it has its final name: made unnamed
// (O_TMPFILE) where the system allows it, so that a crash leaves nothing
// behind, else as a hidden file of the editor's own pattern.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fileio/file.h"

namespace fileio {

// Unnamed (O_TMPFILE) leaves nothing behind after a crash; hidden is the
// fallback where the system has no unnamed files or cannot name one.
enum class NewFileKind { Unnamed, Hidden };

struct NewFile {
    File file;
    int folder = -1;   // the descriptor of its folder, owned by the caller
    std::string name;  // in `folder`; empty while the file is unnamed
};

// nullopt: the folder takes no new file (EACCES, EPERM, EROFS, EILSEQ), errno
// says which. `errorPath` names the file in a raised error.
std::optional<NewFile> createNewFile(int folder, unsigned mode, NewFileKind kind,
                                     const std::string& errorPath);

// Gives an unnamed file `name`, returns 0, or the errno of the failure; EEXIST
// when the name is taken. cannotNameUnnamed(errno) is true where the system or
// a missing /proc refuses the naming itself, so a named file must be used.
int nameUnnamed(NewFile& file, const std::string& name);
bool cannotNameUnnamed(int error);

// Takes a hidden or unnamed file away again, silently: an earlier failure is
// the one to report.
void discardNewFile(NewFile& file);

// ".duskmarrow-save.<host>.<process>.<count>": short, ASCII, free of any part
// of the file's own name, so it fits every file system; unique on this host
// while the process runs.
std::string hiddenName();

// A hidden name of that pattern made on this host by a process that no longer
// runs: what a killed save left behind.
bool isLeftoverOfKilledSave(const std::string& name);

// Removes such leftovers from the readable folder `folder`, silently: a save
// that succeeded does not fail over them.
void removeLeftoversOfKilledSaves(int folder);
// The same for those among `names`, a listing of `folder` made anyway.
void removeLeftoversAmong(int folder, const std::vector<std::string>& names);
// Whether this process meets `folder` (opened as `path`) for the first time
// here: the leftovers of saves killed before it ran are tidied then, once.
bool firstTidyingOf(int folder, const std::string& path);

}  // namespace fileio

// What a replacing file must carry over from the original beyond its bytes:
// owner, group, every extended attribute (ACLs are among them) and the mode.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "fileio/file.h"

namespace fileio {

struct Attribute {
    std::string name;
    std::vector<char> value;
};

// nullopt when any of them cannot be read; errno says why.
std::optional<std::vector<Attribute>> attributesOf(const File& file);

// Gives `file` exactly `original`'s owner and group, `attributes` (no more, no
// fewer: a new file may have inherited its folder's default ACL) and mode.
// 0, or the errno of the first step that failed.
int giveOriginalsAccess(const File& file, const struct stat& original,
                        const std::vector<Attribute>& attributes);

// A failure of giving access that means the system cannot do it here (not
// supported, not permitted), so the file must be written in place; any other
// (ENOSPC, EDQUOT, EIO, ...) fails the save.
bool cannotGiveAccess(int error);

}  // namespace fileio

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

// nullopt when any of them cannot be read.
std::optional<std::vector<Attribute>> attributesOf(const std::string& path);

// Gives `file` exactly `original`'s owner and group, `attributes` (no more, no
// fewer: a new file may have inherited its folder's default ACL) and mode.
// false when any of it cannot be done.
bool giveOriginalsAccess(const File& file, const struct stat& original,
                         const std::vector<Attribute>& attributes);

}  // namespace fileio

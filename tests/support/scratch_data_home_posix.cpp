/*
 * Points XDG_DATA_HOME at the scratch folder and, on destruction, restores the old value or unsets
 * the variable.
 */
#include "scratch_data_home.h"

#include <cstdlib>

namespace testsupport {

ScratchDataHome::ScratchDataHome() : ScratchDataHome(std::filesystem::temp_directory_path()) {}

ScratchDataHome::ScratchDataHome(const std::filesystem::path& base) : folder_(base) {
    if (const char* previous = std::getenv("XDG_DATA_HOME")) {
        previous_ = previous;
        hadPrevious_ = true;
    }
    ::setenv("XDG_DATA_HOME", path().c_str(), 1);
}

ScratchDataHome::~ScratchDataHome() {
    // The destructor body runs before folder_ is removed, so the variable is reset while the
    // folder still exists.
    if (hadPrevious_)
        ::setenv("XDG_DATA_HOME", previous_.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

std::string ScratchDataHome::backupsOf(const std::string& fileName) const {
    // For example, hero.chr under /tmp/duskmarrow-test-abc gives
    // /tmp/duskmarrow-test-abc/duskmarrow-editor/backups/hero.chr.
    return path() + "/duskmarrow-editor/backups/" + fileName;
}

}  // namespace testsupport

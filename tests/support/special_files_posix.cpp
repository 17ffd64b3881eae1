/*
 * Makes a FIFO in the given folder and lists it with /dev/zero; the FIFO goes when the folder is
 * removed, so destruction has nothing to do.
 */
#include <sys/stat.h>

#include <stdexcept>

#include "special_files.h"

namespace testsupport {

SpecialFiles::SpecialFiles(const TempDir& folder) {
    const std::string pipe = folder.file("pipe.chr");
    if (::mkfifo(pipe.c_str(), 0600) != 0)
        throw std::runtime_error("mkfifo failed for " + pipe);
    paths_ = {pipe, "/dev/zero"};
}

SpecialFiles::~SpecialFiles() = default;

}  // namespace testsupport

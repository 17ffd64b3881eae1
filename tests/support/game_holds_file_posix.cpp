/*
 * Holds the file open for reading and writing until destruction; a failed open throws, so no
 * object ever keeps a negative descriptor.
 */
#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

#include "game_holds_file.h"

namespace testsupport {

GameHoldsFile::GameHoldsFile(const std::string& path)
    : handle_(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    if (handle_ < 0)
        throw std::runtime_error("cannot open " + path);
}

GameHoldsFile::~GameHoldsFile() {
    ::close(static_cast<int>(handle_));
}

}  // namespace testsupport

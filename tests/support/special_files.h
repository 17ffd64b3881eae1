// Names of things that are no regular file, for as long as this lives: a pipe
// (a FIFO in the folder; on Windows a named pipe) and a device.
#pragma once

#include <string>
#include <vector>

#include "temp_dir.h"

namespace testsupport {

class SpecialFiles final {
  public:
    explicit SpecialFiles(const TempDir& folder);
    ~SpecialFiles();
    SpecialFiles(const SpecialFiles&) = delete;
    SpecialFiles& operator=(const SpecialFiles&) = delete;

    const std::vector<std::string>& paths() const { return paths_; }

  private:
    std::vector<std::string> paths_;
    [[maybe_unused]] void* pipe_ = nullptr;  // the named pipe's server end, on Windows
};

}  // namespace testsupport

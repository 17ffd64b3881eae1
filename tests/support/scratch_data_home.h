// Points the data folder (XDG_DATA_HOME; on Windows the file layer's seam) at a
// fresh scratch folder for as long as it lives, so that the backups every save
// makes never land in the machine's own data folder.
#pragma once

#include <filesystem>
#include <string>

#include "temp_dir.h"

namespace testsupport {

class ScratchDataHome final {
  public:
    ScratchDataHome();
    explicit ScratchDataHome(const std::filesystem::path& base);  // the folder under `base`
    ~ScratchDataHome();
    ScratchDataHome(const ScratchDataHome&) = delete;
    ScratchDataHome& operator=(const ScratchDataHome&) = delete;

    std::string path() const { return folder_.path().string(); }
    // Where the backups of files named `fileName` go.
    std::string backupsOf(const std::string& fileName) const;

  private:
    TempDir folder_;
    std::string previous_;
    bool hadPrevious_ = false;
};

}  // namespace testsupport

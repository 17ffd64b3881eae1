#include "os_path_windows.h"
#include "scratch_data_home.h"

namespace testsupport {

// wine takes no LOCALAPPDATA from the environment, so the file layer's own
// seam points the data folder at the scratch folder.
ScratchDataHome::ScratchDataHome() : ScratchDataHome(std::filesystem::temp_directory_path()) {}

ScratchDataHome::ScratchDataHome(const std::filesystem::path& base) : folder_(base) {
    fileio::setDataFolderForTests(path());
}

ScratchDataHome::~ScratchDataHome() {
    fileio::setDataFolderForTests({});
}

std::string ScratchDataHome::backupsOf(const std::string& fileName) const {
    return path() + "\\duskmarrow-editor\\backups\\" + fileName;
}

}  // namespace testsupport

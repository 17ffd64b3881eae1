// The copy of a character file that every save keeps before it changes the
// file: in $XDG_DATA_HOME/duskmarrow-editor/backups/<file name>/, named by the
// UTC time of the save, the newest 20 of a file name kept.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace charfile {

inline constexpr std::size_t kBackupsKept = 20;

// The folder for files named like the last part of `openedPath`. XDG_DATA_HOME
// counts only when absolute, else $HOME/.local/share.
std::string backupFolderFor(const std::string& openedPath);
std::string backupFolderFrom(const char* xdgDataHome, const std::string& home,
                             const std::string& openedPath);

// "20261216T181502Z" for the first attempt, then "...Z-2", "...Z-3".
std::string backupName(std::time_t when, int attempt);

// The attempt for a backup made at `when` that sorts after every backup of
// that second among `names`: a suffix freed by the pruning is never taken again.
int firstFreeAttempt(const std::vector<std::string>& names, std::time_t when);

// The backups among `names` beyond the newest `keep` (by time, then suffix as a
// number); `justWritten` is never among them, nor any name of another form.
std::vector<std::string> backupsToRemove(const std::vector<std::string>& names,
                                         const std::string& justWritten,
                                         std::size_t keep = kBackupsKept);

class Backup final {
  public:
    // Writes `bytes` as the newest backup of `openedPath` and removes the
    // oldest beyond the kept number. Raises EBackupError.
    static Backup write(const std::string& openedPath, const std::vector<std::uint8_t>& bytes);

    // The replace keeps the original until the new content lasts; a write in
    // place does not, so the backup is flushed first. Raises EBackupError.
    void makeDurable() const;

    const std::string& folder() const { return folder_; }
    const std::string& name() const { return name_; }

  private:
    Backup(std::string folder, std::string name);
    std::string folder_;
    std::string name_;
};

}  // namespace charfile

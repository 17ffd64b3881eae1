// The copy of a character file that every save keeps before it changes the
// file: in <data folder>/duskmarrow-editor/backups/<file name>/ (the data
// folder is fileio::dataFolder()), named by the save's sequence number and its
// UTC time, beside a "<backup>.origin" file that holds the path it was taken
// from; the newest 20 of each origin kept.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fileio/folder.h"

namespace charfile {

inline constexpr std::size_t kBackupsKept = 20;

// The name of the backup folder for files named `fileName`: the name itself,
// or, when longer than `nameLimit` bytes, cut at a character boundary (any byte
// when it is not UTF-8) and followed by "~" and a hash of the whole name.
std::string backupFolderName(const std::string& fileName, std::size_t nameLimit);

// The folder for files named like the last part of `openedPath`, its name cut
// as for a file system that takes 255 bytes.
std::string backupFolderFor(const std::string& openedPath);

// What a backup records as the path it was taken from: the opened path made
// absolute without resolving links (fileio::absolutePath).
std::string backupOrigin(const std::string& openedPath);

// "000042-20261216T181502Z": the save's place in the history of its folder,
// which orders the backups whatever the clocks said, and its UTC time, for
// people.
std::string backupName(unsigned long long sequence, std::time_t when);
// The UTC time a backup name stands for, of that form or of the older
// "20261216T181502Z" and "20261216T181502Z-2"; nullopt for a name of another form.
std::optional<std::time_t> backupTime(const std::string& name);
// The file beside a backup that holds its origin.
std::string originFileOf(const std::string& backupName);

// The sequence for the next backup: after every one among `names`; names of
// the older form, which have none, come before every numbered one.
unsigned long long nextSequence(const std::vector<std::string>& names);

// The backups among `names` beyond the newest `keep` of each origin
// (`originOf` of a name, nullopt for an unknown one, which is one more
// history); `justWritten` is never among them, nor any name of another form.
std::vector<std::string> backupsToRemove(
    const std::vector<std::string>& names, const std::string& justWritten,
    const std::function<std::optional<std::string>(const std::string&)>& originOf,
    std::size_t keep = kBackupsKept);

// The backups among `names`, newest first: by sequence, then, for names of
// the older form, by time and suffix.
std::vector<std::string> backupsNewestFirst(const std::vector<std::string>& names);

class Backup final {
  public:
    // The bytes of `openedPath` before a save, as its newest backup: written,
    // unless the newest backup taken from the same path holds the same bytes,
    // which then stands for it. A written backup and its origin file are
    // flushed before they get their names; makeDurable() makes the names last.
    // Every level of the folder must be the user's own and writable by no one
    // else. Raises EBackupError.
    static Backup take(const std::string& openedPath, const std::vector<std::uint8_t>& bytes);

    // The folder of a written backup flushed, so that its name and its
    // origin's last: before the save commits, once the new file is flushed
    // and before it is named, which on ext4 spares the save a journal commit.
    // Raises EInOutError: the save has not touched the file yet.
    void makeDurable() const;

    // false: an existing backup held these bytes already; it is the one named.
    bool written() const { return written_; }
    const std::string& folder() const { return folder_.path(); }
    const std::string& name() const { return name_; }
    std::string path() const { return folder_.pathOf(name_); }

    // For a save that failed before it touched the file: a backup this save
    // wrote goes again, one it found stays. Never fails.
    void discard() noexcept;
    // After a successful save: the oldest beyond the kept number go, of the
    // names listed when the backup was taken, and the leftovers of killed
    // saves. Never fails; a backup already gone counts as removed.
    void prune() const noexcept;

  private:
    Backup(fileio::Folder folder, std::string name, bool written, std::vector<std::string> listed);
    fileio::Folder folder_;
    std::string name_;
    bool written_;
    std::vector<std::string> listed_;  // the folder's names, with the backup's own
};

// The folder of the backups of files named like `openedPath`, checked as a
// save checks it; nullopt when it does not exist. Raises EBackupError.
std::optional<fileio::Folder> openBackupFolder(const std::string& openedPath);

// What a backup's origin file records: the path it was taken from and, since
// the note holds them, the backup's length and CRC-32C, written as
// "<path>\0length=<n> crc32c=<8 hex digits>". A note of the older form holds
// the path alone.
struct BackupProof {
    std::uint64_t length = 0;
    std::uint32_t crc32c = 0;
    friend bool operator==(const BackupProof&, const BackupProof&) = default;
};
struct BackupNote {
    std::string origin;
    std::optional<BackupProof> proof;
};
BackupProof proofOf(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> noteText(const std::string& origin,
                                   const std::vector<std::uint8_t>& bytes);
// nullopt when the backup has no note that can be read.
std::optional<BackupNote> noteOf(const fileio::Folder& folder, const std::string& backupName);

// The origin a backup recorded; nullopt when it recorded none that can be read.
std::optional<std::string> originOf(const fileio::Folder& folder, const std::string& backupName);

}  // namespace charfile

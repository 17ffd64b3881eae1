// The backups of one character file, listed and put back: what the headless
// tool's "backups" and "restore" do, on the save's own rules.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace charfile {

enum class BackupOrigin {
    ThisFile,  // recorded as taken from the file's own path
    SameName,  // taken from another file of the same name
    Unknown,   // no origin recorded, or none that can be read
};

struct BackupEntry {
    std::string name;     // as the folder holds it, "20261216T181502Z-2"
    std::time_t time{};   // UTC, from the name
    std::int64_t size{};  // bytes
    BackupOrigin origin = BackupOrigin::Unknown;
    // Does not read as a whole character (a power cut's empty file), or its bytes are
    // not those its origin file records.
    bool damaged = false;
};

// What a restore put back, and the damaged backups of the file, newer than it,
// that it passed over.
struct RestoredBackup : BackupEntry {
    std::vector<BackupEntry> passedOver;
};

// Every backup in the folder for files named like the last part of `path`,
// newest first; none when the folder does not exist. The origin compares the
// recorded path with backupOrigin(path); each is read to tell a damaged one.
// Raises EBackupFolderError.
std::vector<BackupEntry> ListBackups(const std::string& path);

// The bytes of the backup `backupName` of files named like `path`, as listed,
// to compare or show it (ReadCharacterBytes). Raises ERestoreError when there
// is none of that name, EBackupFolderError when it cannot be read.
std::vector<std::uint8_t> ReadBackupBytes(const std::string& path, const std::string& backupName);

// Puts a backup back into the file at `path` and returns it. `backupName`, as
// listed, picks one of the file's own or of unknown origin, which must read as
// a whole character (else ERestoreError naming it and the reader's error);
// without it, the newest of the file's own that reads as a whole character and
// whose bytes differ from the file, passing over damaged ones. The file as it is now is
// backed up first, on the save's rules, so a second restore undoes the first;
// then it is replaced with the backup's bytes by the save's replace. A file
// that no longer exists is created from the backup. Raises ERestoreError when
// no backup fits, and the save's errors.
RestoredBackup RestoreCharacter(const std::string& path,
                                const std::optional<std::string>& backupName = std::nullopt);

}  // namespace charfile

// What the "Backups" dialog shows of the open file's history: the file
// layer's list of the file's own backups, each compared with the file as it is
// on disk now.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "charfile/character_image.h"

namespace editor {

struct BackupRow {
    std::string name;    // the backup's name in its folder, as `restore FILE BACKUP` takes it
    std::string saved;   // "2026-12-17 14:02:31", local time
    std::string change;  // what restoring it changes in the file; "" for a damaged one
    bool damaged = false;
    bool restorable = false;  // not damaged, and not the same as the file
};

struct BackupHistory {
    std::vector<BackupRow> rows;  // newest first
    // The file's bytes the changes were worked out against; nullopt when it
    // could not be read as a character (removed, say).
    std::optional<std::vector<std::uint8_t>> fileBytes;
};

// The history of the file at `path` (the system's bytes), read now. Raises
// what the file layer's listing raises (a backups folder that is not the
// user's own, one that cannot be read).
BackupHistory readBackupHistory(const std::string& path);

// The file's bytes as a history compares with them; nullopt: no character.
std::optional<std::vector<std::uint8_t>> fileBytesNow(const std::string& path);

// "Level 12 → 11, Gold 5000 → 20, 3 skills": from the character `now` to
// the character `backup`, in the window's order and with its texts.
std::string changeText(const charfile::CharacterImage& now, const charfile::CharacterImage& backup);

// A backup's time as the dialog shows it: local time, "2026-12-17 14:02:31".
std::string savedText(std::time_t when);

inline constexpr const char* kSameAsFile = "the same as the file";
inline constexpr const char* kDamagedMark = "damaged: not restored";

}  // namespace editor

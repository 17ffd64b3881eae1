/*
 * Builds the rows of the backups list for one character file. readBackupHistory reads the file's
 * current bytes once, then reads and parses each backup of this file and compares it with the
 * file, both byte for byte and by the values the window shows. changeText turns those differences
 * into "caption old → new" parts. A backup that cannot be read or parsed stays a row without
 * change text.
 */
#include "editor/backup_rows.h"

#include <algorithm>

#include "charfile/backup.h"
#include "charfile/character_file.h"
#include "charfile/layout.h"
#include "charfile/restore.h"
#include "fileio/file.h"
#include "rows/attribute_rows.h"
#include "rows/choices.h"
#include "rows/message_text.h"

namespace editor {

namespace {

// Where the file is gone or holds no character, restoring puts back all of it.
constexpr const char* kFileUnreadable = "all of it: the file cannot be read as a character now";
// Bytes outside the regions the window shows (what the game keeps beyond them).
constexpr const char* kUnshownOnly = "only bytes the editor does not show";

// Only runtime_error counts as unreadable; any other exception from parsing propagates.
std::optional<charfile::CharacterImage> characterOf(std::vector<std::uint8_t> bytes) {
    try {
        return charfile::ReadCharacterBytes(std::move(bytes));
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

template <std::size_t N>
std::string itemText(const std::array<const char*, N>& items, std::optional<int> index) {
    // A missing or out-of-range index shows as (none), so an unknown header byte still compares as
    // text.
    if (!index || *index < 0 || static_cast<std::size_t>(*index) >= N)
        return "(none)";
    return items[static_cast<std::size_t>(*index)];
}

struct Shown {
    std::string name, klass, difficulty, profi;
    rows::AttributeTexts attributes;
};

Shown shownOf(const charfile::CharacterImage& image) {
    const auto& header = image.HeaderBlock;
    return {
        rows::latin1ToUtf8(charfile::characterName(image)),
        itemText(rows::kClassItems, charfile::classChoiceFromByte(header[charfile::kClassByte])),
        itemText(rows::kDifficultyItems,
                 charfile::difficultyChoiceFromByte(header[charfile::kDifficultyByte])),
        itemText(rows::kProfiItems, charfile::profiChoiceFromByte(header[charfile::kStatusByte])),
        rows::attributeValueTexts(image)};
}

BackupRow rowOf(const std::string& path, const charfile::BackupEntry& entry,
                const BackupHistory& history) {
    // Every early return below hands back the row as built here; only a backup that reads and
    // parses reaches the line that clears damaged.
    BackupRow row{entry.name, savedText(entry.time), "", true, false};
    if (entry.damaged)
        return row;
    std::vector<std::uint8_t> bytes;
    try {
        bytes = charfile::ReadBackupBytes(path, entry.name);
    } catch (const std::runtime_error&) {
        return row;
    }
    const auto backup = characterOf(bytes);
    if (!backup)
        return row;
    row.damaged = false;
    // An unreadable file gives nullopt, which never equals a backup's bytes, so every parsed
    // backup is then restorable.
    row.restorable = bytes != history.fileBytes;
    if (!row.restorable) {
        row.change = kSameAsFile;
        return row;
    }
    const auto now = history.fileBytes ? characterOf(*history.fileBytes) : std::nullopt;
    row.change = now ? changeText(*now, *backup) : kFileUnreadable;
    // Empty text means every shown value matches while the bytes still differ.
    if (row.change.empty())
        row.change = kUnshownOnly;
    return row;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> fileBytesNow(const std::string& path) {
    try {
        auto held = fileio::HeldFile::open(path, fileio::Hold::ReadOnly);
        fileio::File& file = held.file();
        // A file beyond a backup's bound is never the same as one; its start
        // still holds every region the changes are read from.
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min<std::int64_t>(
            file.sizeAtOpen(), std::int64_t(charfile::kLargestCharacterFile) + 1)));
        // The vector is cut to the count actually read, so a short read leaves no zero-filled
        // tail.
        bytes.resize(file.readUpTo(bytes.data(), bytes.size()));
        held.close();
        return bytes;
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

BackupHistory readBackupHistory(const std::string& path) {
    const auto entries = charfile::ListBackups(path);
    BackupHistory history;
    // Every row compares with these same bytes; RestoreButtonClick later checks them against the
    // file again.
    history.fileBytes = fileBytesNow(path);
    for (const charfile::BackupEntry& entry : entries) {
        if (entry.origin == charfile::BackupOrigin::ThisFile)
            history.rows.push_back(rowOf(path, entry, history));
    }
    return history;
}

std::string changeText(const charfile::CharacterImage& now,
                       const charfile::CharacterImage& backup) {
    const Shown from = shownOf(now);
    const Shown to = shownOf(backup);
    std::vector<std::string> parts;
    auto compare = [&](const std::string& what, const std::string& x, const std::string& y) {
        if (x != y)
            parts.push_back(what + " " + x + " \u2192 " + y);
    };
    compare("Name", from.name, to.name);
    compare("Class", from.klass, to.klass);
    compare("Difficulty", from.difficulty, to.difficulty);
    compare("Profi", from.profi, to.profi);
    for (std::size_t row = 0; row < rows::kAttributeRowCount; ++row)
        compare(rows::kAttributeRows[row].caption, from.attributes[row], to.attributes[row]);
    std::size_t skills = 0;
    for (std::size_t i = 0; i < rows::kSkillRowCount; ++i)
        skills += now.SkillBlock[i] != backup.SkillBlock[i];
    if (skills > 0)
        parts.push_back(std::to_string(skills) + (skills == 1 ? " skill" : " skills"));
    std::string text;
    // Parts are joined with commas, for example "Name A → B, 2 skills"; no difference gives an
    // empty string.
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

std::string savedText(std::time_t when) {
    char text[64] = "";
    // A null from localtime leaves the text empty.
    if (const std::tm* local = std::localtime(&when))
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
    return text;
}

}  // namespace editor

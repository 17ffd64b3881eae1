#include <ctime>
#include <filesystem>
#include <ostream>

#include "charfile/backup.h"
#include "charfile/character_file.h"
#include "charfile/restore.h"
#include "cli/character_json.h"
#include "cli/commands.h"
#include "cli/fields.h"
#include "cli/quoting.h"
#include "cli/tool_error.h"
#include "cli/views.h"
#include "fileio/io_error.h"

namespace cli {

namespace {

std::string localTime(std::time_t when, const char* format) {
    char text[64] = "";
    if (const std::tm* local = std::localtime(&when))
        std::strftime(text, sizeof text, format, local);
    return text;
}

// RFC 3339 in UTC, as jq's fromdateiso8601 and most parsers take it.
std::string utcTime(std::time_t when) {
    char text[64] = "";
    if (const std::tm* utc = std::gmtime(&when))
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", utc);
    return text;
}

const char* originText(charfile::BackupOrigin origin) {
    switch (origin) {
        case charfile::BackupOrigin::ThisFile:
            return "this file";
        case charfile::BackupOrigin::SameName:
            return "another file of this name";
        default:
            return "unknown";
    }
}

std::optional<charfile::CharacterImage> readOrNothing(const std::string& path) {
    try {
        return charfile::ReadCharacter(path, charfile::Access::ReadOnly);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

// How many fields of the backup differ from the file as it is now.
std::optional<std::size_t> differing(const std::optional<charfile::CharacterImage>& now,
                                     const std::string& backupPath) {
    const auto backup = now ? readOrNothing(backupPath) : std::nullopt;
    if (!backup)
        return std::nullopt;
    return differences(*now, *backup).size();
}

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

Outcome backupsCommand(const std::string& file, bool asJson, const Console& console) {
    std::vector<charfile::BackupEntry> backups;
    try {
        backups = charfile::ListBackups(file);
    } catch (const std::runtime_error& error) {
        throw Refusal(shownName(file) + ": " + withFullStop(oneLine(error.what())));
    }
    const auto now = readOrNothing(file);
    const std::string folder = charfile::backupFolderFor(file);
    nlohmann::ordered_json listed = nlohmann::ordered_json::array();
    std::string text;
    for (const charfile::BackupEntry& backup : backups) {
        const auto differ = differing(now, folder + "/" + backup.name);
        if (asJson) {
            listed.push_back({{"name", backup.name},
                              {"time", utcTime(backup.time)},
                              {"size", backup.size},
                              {"differences",
                               differ ? nlohmann::ordered_json(*differ) : nlohmann::ordered_json()},
                              {"origin", originText(backup.origin)}});
            if (backup.damaged)
                listed.back()["damaged"] = true;
            continue;
        }
        text += padded(backup.name, 25) + padded(localTime(backup.time, "%Y-%m-%d %H:%M:%S"), 21) +
                padded(std::to_string(backup.size), 9) +
                padded(differ ? std::to_string(*differ) : "-", 9);
        text += backup.origin == charfile::BackupOrigin::ThisFile
                    ? std::string()
                    : std::string("(") + originText(backup.origin) + ")";
        if (backup.damaged)
            text += " (damaged: not a whole character)";
        while (!text.empty() && text.back() == ' ') text.pop_back();
        text += '\n';
    }
    if (asJson) {
        nlohmann::ordered_json object;
        object["file"] = file;
        object["folder"] = folder;
        object["backups"] = listed;
        console.out << jsonText(object) << '\n';
    } else if (backups.empty()) {
        console.out << "No backups of " << shownName(file) << " in " << shownName(folder) << ".\n";
    } else {
        console.out << "Backups of " << shownName(file) << " in " << shownName(folder)
                    << ", newest first:\n"
                    << padded("name", 25) << padded("taken (local time)", 21) << padded("bytes", 9)
                    << "fields differing from the file\n"
                    << text;
    }
    return {};
}

Outcome restoreCommand(const std::string& file, const std::optional<std::string>& backup,
                       bool quiet, const Console& console) {
    std::error_code status;
    const bool existed = std::filesystem::exists(file, status);
    charfile::RestoredBackup restored;
    try {
        restored = charfile::RestoreCharacter(file, backup);
    } catch (const fileio::EInOutError& error) {
        // The failure of a file made from a backup, when another made it first.
        std::string message = shownName(file) + ": " + withFullStop(error.what());
        if (!existed && std::filesystem::exists(file, status))
            message +=
                " It did not exist, and it was made meanwhile (by another restore?), so "
                "this restore made nothing.";
        throw Refusal(message);
    } catch (const std::runtime_error& error) {
        throw Refusal(shownName(file) + ": " + withFullStop(oneLine(error.what())));
    }
    if (!quiet) {
        for (const charfile::BackupEntry& passed : restored.passedOver)
            console.out << "Passed over the damaged backup " << passed.name << " of "
                        << localTime(passed.time, "%Y-%m-%d %H:%M:%S") << ".\n";
        console.out << "Restored the backup " << restored.name << " of "
                    << localTime(restored.time, "%Y-%m-%d %H:%M:%S") << " into " << shownName(file)
                    << ".\n";
    }
    return {0, true};
}

}  // namespace cli

/*
 * Lists the backups taken of one character file, as aligned text columns or as one JSON object.
 * run gets the entries from ListBackups, reads the current file once, and then reads each backup
 * from the backup folder to count the fields in which it differs from that file. If the current
 * file or a backup cannot be read, that row has no count: "-" in text, null in JSON. Rows are
 * collected in the loop and printed only after it, so a refused listing prints nothing on standard
 * output. backupsSubcommand registers the options and run as a read-only subcommand.
 */
#include <ctime>
#include <ostream>

#include "charfile/backup.h"
#include "charfile/character_file.h"
#include "charfile/restore.h"
#include "cli/character_json.h"
#include "cli/fields.h"
#include "cli/quoting.h"
#include "cli/views.h"
#include "subcommand.h"

namespace cli {

namespace {

struct Arguments {
    std::string file;
    bool asJson = false;
};

void options(CLI::App& sub, Arguments& args) {
    sub.add_option("FILE", args.file, "The character file")->required();
    sub.add_flag("--json", args.asJson, "The list as one JSON object");
}

// RFC 3339 in UTC, as jq's fromdateiso8601 and most parsers take it.
std::string utcTime(std::time_t when) {
    // The buffer starts empty, so a time that gmtime cannot convert gives an empty string rather
    // than uninitialised bytes.
    char text[64] = "";
    if (const std::tm* utc = std::gmtime(&when))
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", utc);
    return text;
}

// Any origin other than the two named ones is reported as "unknown".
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

// A file that cannot be read gives no image instead of an exception, so one damaged backup does
// not stop the whole listing.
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
    // The backup is read only when the current file was read, because without the current file
    // there is nothing to compare it with.
    const auto backup = now ? readOrNothing(backupPath) : std::nullopt;
    if (!backup)
        return std::nullopt;
    return differences(*now, *backup).size();
}

// Pads with spaces up to width and never cuts: padded("abc", 5) gives "abc  ", but a 30-character
// name is kept whole and pushes the later columns to the right.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

Outcome run(const Arguments& args, const Console& console) {
    const std::string& file = args.file;
    std::vector<charfile::BackupEntry> backups;
    try {
        backups = charfile::ListBackups(file);
    } catch (const std::runtime_error& error) {
        // Only a failure of the listing itself refuses the command. Unreadable files give a
        // missing count instead.
        throw Refusal(shownName(file) + ": " + withFullStop(oneLine(error.what())));
    }
    const auto now = readOrNothing(file);
    const std::string folder = charfile::backupFolderFor(file);
    nlohmann::ordered_json listed = nlohmann::ordered_json::array();
    std::string text;
    for (const charfile::BackupEntry& backup : backups) {
        // Backups are read from the backup folder joined with the entry's name.
        const auto differ = differing(now, folder + "/" + backup.name);
        if (args.asJson) {
            listed.push_back({{"name", backup.name},
                              {"time", utcTime(backup.time)},
                              {"size", backup.size},
                              {"differences",
                               differ ? nlohmann::ordered_json(*differ) : nlohmann::ordered_json()},
                              {"origin", originText(backup.origin)}});
            // "damaged" is added only when it is true, so undamaged entries have no such key.
            if (backup.damaged)
                listed.back()["damaged"] = true;
            continue;
        }
        // The widths 25, 21, 9 and 9 match the header printed below.
        text += padded(backup.name, 25) + padded(localTimeText(backup.time), 21) +
                padded(std::to_string(backup.size), 9) +
                padded(differ ? std::to_string(*differ) : "-", 9);
        // Backups whose origin is this file get no note. Others get the origin in brackets.
        text += backup.origin == charfile::BackupOrigin::ThisFile
                    ? std::string()
                    : std::string("(") + originText(backup.origin) + ")";
        // After the notes, trailing padding is trimmed. For example, a count of 3 from this file
        // with no note, "3" padded to nine characters, ends the line as just "3".
        if (backup.damaged)
            text += " (damaged: not a whole character)";
        while (!text.empty() && text.back() == ' ') text.pop_back();
        text += '\n';
    }
    // JSON output always has the file, the folder and an array of backups, which may be empty;
    // only text output has a separate message for no backups.
    if (args.asJson) {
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

}  // namespace

const Subcommand& backupsSubcommand() {
    // Built once, on the first call, and shared by every later call. The details end with the
    // common read-status text.
    static const Subcommand backups{
        .name = "backups",
        .summary = "List the backups the saves took of a file",
        .details =
            std::string("Lists the backups the saves took of FILE, newest first: name, time, "
                        "size and how many fields differ from FILE as it is now; those of another "
                        "file of the same name or of unknown origin are marked. --json gives the "
                        "times in UTC (RFC 3339).\n") +
            kReadStatus,
        .declare = declaring(&options, &run),
        .onlyReads = true,
    };
    return backups;
}

}  // namespace cli

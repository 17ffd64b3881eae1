/*
 * Declares the restore subcommand and its FILE and optional BACKUP arguments. run calls
 * charfile::RestoreCharacter and prints which backup went back. An empty BACKUP becomes nullopt,
 * which leaves the choice to RestoreCharacter. Each failure becomes a refusal that starts with the
 * file's shown name.
 */
#include <filesystem>
#include <optional>
#include <ostream>

#include "charfile/restore.h"
#include "cli/fields.h"
#include "cli/quoting.h"
#include "cli/views.h"
#include "fileio/io_error.h"
#include "subcommand.h"

namespace cli {

namespace {

struct Arguments {
    std::string file;
    std::string backup;
    bool quiet = false;
};

void options(CLI::App& sub, Arguments& args) {
    sub.add_option("FILE", args.file, "The character file")->required();
    sub.add_option("BACKUP", args.backup, "A backup's name as backups lists it");
    sub.add_flag("--quiet,-q", args.quiet, "Print nothing but failures");
}

// The file made anew when it no longer exists; a second restore undoes the first.
Outcome run(const Arguments& args, const Console& console) {
    const std::string& file = args.file;
    const auto backup = args.backup.empty() ? std::nullopt : std::optional(args.backup);
    std::error_code status;
    // Recorded before the restore so that, after a failure, the code can tell whether the file
    // appeared meanwhile. A failed status check counts as not existing.
    const bool existed = std::filesystem::exists(file, status);
    charfile::RestoredBackup restored;
    try {
        restored = charfile::RestoreCharacter(file, backup);
    } catch (const fileio::EInOutError& error) {
        // The failure of a file made from a backup, when another made it first.
        std::string message = shownName(file) + ": " + withFullStop(error.what());
        // The extra sentence is added only when FILE was absent before the call and exists now.
        if (!existed && std::filesystem::exists(file, status))
            message +=
                " It did not exist, and it was made meanwhile (by another restore?), so "
                "this restore made nothing.";
        throw Refusal(message);
    } catch (const std::runtime_error& error) {
        // Any other failure has its text forced onto one line. The EInOutError handler above is
        // tried first.
        throw Refusal(shownName(file) + ": " + withFullStop(oneLine(error.what())));
    }
    if (!args.quiet) {
        // Damaged backups that were skipped are listed before the one restored. --quiet suppresses
        // both, leaving only failures.
        for (const charfile::BackupEntry& passed : restored.passedOver)
            console.out << "Passed over the damaged backup " << passed.name << " of "
                        << localTimeText(passed.time) << ".\n";
        console.out << "Restored the backup " << restored.name << " of "
                    << localTimeText(restored.time) << " into " << shownName(file) << ".\n";
    }
    return {0, true};
}

}  // namespace

const Subcommand& restoreSubcommand() {
    static const Subcommand restore{
        .name = "restore",
        .summary = "Put a backup back into a file",
        .details = std::string("Puts a backup back into FILE, after a backup of FILE as it is now "
                               "(so a second restore undoes the first). Without BACKUP: the "
                               "newest taken from FILE's own path that differs from it. Once "
                               "done, prints which backup it put back.\n") +
                   kChangeStatus,
        .declare = declaring(&options, &run),
    };
    return restore;
}

}  // namespace cli

/*
 * Implements the show subcommand. `options` declares the file list and the `--json` flag, and
 * `declaring` binds them to `run`. `run` reads each file in turn and prints it either as a text
 * block from `showText` or as one JSON line from `characterJson`. A file that fails to read is
 * reported on standard error and sets the refused status, while the loop goes on to the next file.
 */
#include <ostream>

#include "cli/character_json.h"
#include "cli/views.h"
#include "input.h"
#include "subcommand.h"

namespace cli {

namespace {

struct Arguments {
    std::vector<std::string> files;
    bool asJson = false;
};

void options(CLI::App& sub, Arguments& args) {
    sub.add_option("FILE", args.files, "Character files; - reads one from standard input")
        ->required();
    sub.add_flag("--json", args.asJson, "One JSON object per file and line (JSON Lines)");
}

// A file that cannot be read gets its message, and the others are still shown.
Outcome run(const Arguments& args, const Console& console) {
    // Runs before the loop, so its check comes before any file is read or printed.
    refuseTwiceFromInput(args.files);
    Outcome outcome;
    bool first = true;
    for (const std::string& file : args.files) {
        // Stops once standard output has failed; `finished` in the tool then sees the failed
        // stream and picks the exit status.
        if (!console.out)
            break;
        charfile::CharacterImage image;
        try {
            image = readCharacter(file, charfile::Access::ReadOnly, console);
        } catch (const ToolError& error) {
            // Flushed first so the error line appears after the output of the files before it.
            console.out.flush();
            console.err << kProgram << ": " << error.what() << '\n';
            outcome.status = kExitRefused;
            continue;
        }
        // Binding the const reference to the conditional's temporary keeps it alive for the loop
        // body; "-" is shown as `kStandardInput`.
        const std::string& shown = file == "-" ? std::string(kStandardInput) : file;
        if (args.asJson) {
            console.out << jsonText(characterJson(image, &shown)) << '\n';
        } else {
            // Text blocks after the first are preceded by one blank line; JSON lines need no
            // separator.
            console.out << (first ? "" : "\n") << showText(image, shown);
            first = false;
        }
    }
    return outcome;
}

}  // namespace

const Subcommand& showSubcommand() {
    static const Subcommand show{
        .name = "show",
        .summary = "Print characters as the window shows them",
        .details =
            std::string("Prints each character as the window shows it: name, class, difficulty, "
                        "\"Profi\", the 13 attribute rows and the 30 skill rows (\"None\" where "
                        "the file holds no value). A file that cannot be read gets its message, "
                        "and the others are still shown.\n") +
            kReadStatus,
        .declare = declaring(&options, &run),
        .onlyReads = true,
    };
    return show;
}

}  // namespace cli

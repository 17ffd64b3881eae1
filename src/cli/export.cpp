/*
 * Writes one character, from a file or from standard input, as a pretty-printed JSON object in the
 * form that import reads. The file's name is not included. A read failure ends the command with
 * the read-refusal status before anything is printed.
 */
#include <ostream>

#include "cli/character_json.h"
#include "input.h"
#include "subcommand.h"

namespace cli {

namespace {

struct Arguments {
    std::string file;
};

void options(CLI::App& sub, Arguments& args) {
    sub.add_option("FILE", args.file, "The character file; - reads it from standard input")
        ->required();
}

Outcome run(const Arguments& args, const Console& console) {
    const charfile::CharacterImage image =
        readCharacter(args.file, charfile::Access::ReadOnly, console);
    // An indent of 2 pretty-prints. characterJson gets no file name, so no "file" key is written.
    console.out << jsonText(characterJson(image), 2) << '\n';
    return {};
}

}  // namespace

const Subcommand& exportSubcommand() {
    static const Subcommand exported{
        .name = "export",
        .summary = "Write a character as JSON",
        .details = std::string("Writes the character as one pretty-printed JSON object, the "
                               "form import reads.\n") +
                   kReadStatus,
        .declare = declaring(&options, &run),
        .onlyReads = true,
    };
    return exported;
}

}  // namespace cli

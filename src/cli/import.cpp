/*
 * Declares the "import" subcommand: a required character FILE, an optional JSON argument and the
 * shared change options. run reads the JSON text and then the character, and turns the JSON into
 * assignments checked against that character. It plans them and passes the plan to carryOut, which
 * performs the save and reports it.
 */
#include "changes.h"
#include "cli/import_json.h"
#include "input.h"
#include "subcommand.h"

namespace cli {

namespace {

struct Arguments {
    std::string file;
    std::string json;
    ChangeOptions change;
};

void options(CLI::App& sub, Arguments& args) {
    sub.add_option("FILE", args.file, "The character file")->required();
    sub.add_option("JSON", args.json, "The JSON file; - or none: standard input (at most 1 MiB)");
    addChangeOptions(sub, args.change);
}

// The input is read first: a preset that cannot be read leaves the file unopened.
Outcome run(const Arguments& args, const Console& console) {
    // readJsonInput receives the raw argument, so an empty or "-" argument is resolved there.
    const std::string text = readJsonInput(args.json, console);
    const charfile::CharacterImage read = readCharacter(args.file, accessFor(args.change), console);
    // jsonSource names the input for messages. planAssignments raises Refusal on any bad
    // assignment, so carryOut is reached only with a good plan.
    const Plan plan = planAssignments(read, importAssignments(read, text, jsonSource(args.json)));
    return carryOut(args.file, plan, args.change, console);
}

}  // namespace

const Subcommand& importSubcommand() {
    static const Subcommand imported{
        .name = "import",
        .summary = "Apply a JSON object (a preset) in one save",
        .details =
            std::string("Applies the keys of a JSON object as written by export in one save, as "
                        "set does. The key \"format\" is required; a few keys more are enough, "
                        "and null leaves a value as it is. Nothing but white space may follow the "
                        "object. Once saved, prints what changed.\n") +
            kChangeStatus,
        .declare = declaring(&options, &run),
    };
    return imported;
}

}  // namespace cli

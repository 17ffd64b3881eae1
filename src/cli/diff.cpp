/*
 * Compares two characters, each from a file or, for one of them, from standard input, and lists
 * the fields in which they differ. The status is 0 when they are the same and 1 when they differ.
 * Because 1 already means "different", a file that cannot be read, or standard output that cannot
 * be written, is reported with the usage-error status. Output is either one line per field, a JSON
 * object keyed by field name, or nothing with --quiet.
 */
#include <ostream>

#include "cli/character_json.h"
#include "cli/views.h"
#include "input.h"
#include "subcommand.h"

namespace cli {

namespace {

// 1 says "different", so a file that cannot be read, or standard output, is
// said by the status of a usage error.
constexpr int kFailed = kExitUsage;

struct Arguments {
    std::string a;
    std::string b;
    bool asJson = false;
    bool quiet = false;  // only the exit status tells
};

void options(CLI::App& sub, Arguments& args) {
    sub.add_option("A", args.a, "The first character file; - reads it from standard input")
        ->required();
    sub.add_option("B", args.b, "The second character file, or -")->required();
    sub.add_flag("--json", args.asJson, "The differences as one JSON object");
    sub.add_flag("--quiet,-q", args.quiet, "Print nothing; only the exit status tells");
}

Outcome run(const Arguments& args, const Console& console) {
    // Refused before either read, because both operands being "-" would need standard input twice.
    refuseTwiceFromInput({args.a, args.b});
    // A file that cannot be read stops the command with kFailed, before any output.
    const auto first = readCharacter(args.a, charfile::Access::ReadOnly, console, kFailed);
    const auto second = readCharacter(args.b, charfile::Access::ReadOnly, console, kFailed);
    const std::vector<Difference> found = differences(first, second);
    const int status = found.empty() ? 0 : 1;
    if (args.quiet)
        return {status};
    if (args.asJson) {
        nlohmann::ordered_json object;
        // In JSON, "-" is named as standard input.
        object["a"] = args.a == "-" ? kStandardInput : args.a;
        object["b"] = args.b == "-" ? kStandardInput : args.b;
        nlohmann::ordered_json& listed = object["differences"] = nlohmann::ordered_json::object();
        // Fields are keyed by name and carry the raw values. The text lines use the display forms.
        for (const Difference& d : found) listed[d.name] = {{"from", d.from}, {"to", d.to}};
        console.out << jsonText(object) << '\n';
    } else {
        for (const Difference& d : found)
            console.out << d.name << ": " << d.fromText << " -> " << d.toText << '\n';
    }
    return {status};
}

}  // namespace

// outputFailureStatus makes a failed write to standard output use status 2 as well, not a status
// that could be read as "different".
const Subcommand& diffSubcommand() {
    static const Subcommand diff{
        .name = "diff",
        .summary = "List the fields in which two characters differ",
        .details =
            "Lists every field that differs between two characters (\"Strength: 30 -> "
            "45\").\nExit status: 0 the same; 1 different; 2 a file cannot be read, "
            "standard output cannot be written, or a usage error.",
        .declare = declaring(&options, &run),
        .onlyReads = true,
        .outputFailureStatus = kFailed,
    };
    return diff;
}

}  // namespace cli

/*
 * Declares the "help" subcommand. While the options are declared it records the parent app. When
 * run, it prints the parent's full help, or the help of the first subcommand whose name matches
 * the argument. A name that matches nothing ends in a UsageError.
 */
#include <ostream>

#include "cli/quoting.h"
#include "subcommand.h"

namespace cli {

namespace {

struct Arguments {
    const CLI::App* tool = nullptr;
    std::string subcommand;
};

void options(CLI::App& sub, Arguments& args) {
    // The parent is kept so that run can reach the sibling subcommands; run dereferences it
    // without a check, so options must run before run.
    args.tool = sub.get_parent();
    sub.add_option("SUBCOMMAND", args.subcommand, "A subcommand");
}

Outcome run(const Arguments& args, const Console& console) {
    const CLI::App& tool = *args.tool;
    if (args.subcommand.empty()) {
        // tool.help() would tell of the subcommand "help" itself.
        console.out << tool.get_formatter()->make_help(&tool, kProgram, CLI::AppFormatMode::Normal);
        return {};
    }
    const auto named = [&](const CLI::App* sub) { return sub->check_name(args.subcommand); };
    // The filter keeps each subcommand whose check_name accepts the argument; only the first match
    // is printed.
    const auto subs = tool.get_subcommands(named);
    if (subs.empty())
        throw UsageError("unknown subcommand " + quotedName(args.subcommand));
    console.out << subs.front()->help(kProgram);
    return {};
}

}  // namespace

const Subcommand& helpSubcommand() {
    static const Subcommand help{
        .name = "help",
        .summary = "Print the help of the tool or of a subcommand",
        .details = "",
        .declare = declaring(&options, &run),
        .onlyReads = true,
    };
    return help;
}

}  // namespace cli

#include "cli/tool.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <istream>
#include <new>
#include <ostream>

#include "cli/commands.h"
#include "cli/fields.h"
#include "cli/quoting.h"
#include "cli/tool_error.h"
#include "help_formatter.h"

namespace cli {

namespace {

const char kProgram[] = "duskmarrow-character";

const char kChangeStatus[] =
    "Exit status: 0 done; 1 refused or failed, nothing changed; 2 a usage error; 3 the change was "
    "made, but its report could not be written to standard output.";
const char kReadStatus[] =
    "Exit status: 0 done; 1 refused or failed (standard output too); 2 a usage error.";

struct Arguments {
    std::vector<std::string> files;
    std::string file;
    std::string other;
    std::vector<std::string> assignments;
    std::string json;
    std::string backup;
    std::string helpFor;
    bool asJson = false;
    bool dryRun = false;
    bool quiet = false;
};

// `summary` for the list of subcommands, `details` after the options of its own help.
CLI::App* subcommand(CLI::App& app, const char* name, const char* summary,
                     const std::string& details) {
    CLI::App* sub = app.add_subcommand(name, summary);
    sub->formatter(app.get_formatter());
    sub->footer(details);
    return sub;
}

void defineShow(CLI::App& app, Arguments& args) {
    CLI::App* show = subcommand(
        app, "show", "Print characters as the window shows them",
        std::string("Prints each character as the window shows it: name, class, difficulty, "
                    "\"Profi\", the 13 attribute rows and the 30 skill rows (\"None\" where the "
                    "file holds no value). A file that cannot be read gets its message, and the "
                    "others are still shown.\n") +
            kReadStatus);
    show->add_option("FILE", args.files, "Character files; - reads one from standard input")
        ->required();
    show->add_flag("--json", args.asJson, "One JSON object per file and line (JSON Lines)");
}

void defineSet(CLI::App& app, Arguments& args) {
    CLI::App* set = subcommand(
        app, "set", "Change rows and choices in one save",
        std::string(
            "Changes rows and choices in one save: an attribute caption (\"Stat Points=5\"), a "
            "skill name of the character's class or \"Skill 1\" to \"Skill 30\", class=, "
            "difficulty=, profi= with the window's items. Names match in any case; numbers as "
            "the window takes them (\"$\" for hex). Nothing is written unless every assignment "
            "is good. Once saved, prints what changed (\"Level: 1 -> 5\").\n") +
            kChangeStatus);
    set->add_option("FILE", args.file, "The character file")->required();
    set->add_option("NAME_VALUE", args.assignments, "Assignments")->required();
    set->add_flag("--dry-run,-n", args.dryRun, "Print what would change; write nothing");
    set->add_flag("--quiet,-q", args.quiet, "Print nothing but failures");
}

void defineExchange(CLI::App& app, Arguments& args) {
    CLI::App* exported =
        subcommand(app, "export", "Write a character as JSON",
                   std::string("Writes the character as one pretty-printed JSON object, the "
                               "form import reads.\n") +
                       kReadStatus);
    exported->add_option("FILE", args.file, "The character file; - reads it from standard input")
        ->required();
    CLI::App* imported = subcommand(
        app, "import", "Apply a JSON object (a preset) in one save",
        std::string("Applies the keys of a JSON object as written by export in one save, as set "
                    "does. The key \"format\" is required; a few keys more are enough, and null "
                    "leaves a value as it is. Nothing but white space may follow the object. "
                    "Once saved, prints what changed.\n") +
            kChangeStatus);
    imported->add_option("FILE", args.file, "The character file")->required();
    imported->add_option("JSON", args.json,
                         "The JSON file; - or none: standard input (at most 1 MiB)");
    imported->add_flag("--dry-run,-n", args.dryRun, "Print what would change; write nothing");
    imported->add_flag("--quiet,-q", args.quiet, "Print nothing but failures");
}

void defineDiff(CLI::App& app, Arguments& args) {
    CLI::App* diff = subcommand(
        app, "diff", "List the fields in which two characters differ",
        "Lists every field that differs between two characters (\"Strength: 30 -> 45\").\n"
        "Exit status: 0 the same; 1 different; 2 a file cannot be read, standard output "
        "cannot be written, or a usage error.");
    diff->add_option("A", args.file, "The first character file; - reads it from standard input")
        ->required();
    diff->add_option("B", args.other, "The second character file, or -")->required();
    diff->add_flag("--json", args.asJson, "The differences as one JSON object");
    diff->add_flag("--quiet,-q", args.quiet, "Print nothing; only the exit status tells");
}

void defineBackups(CLI::App& app, Arguments& args) {
    CLI::App* backups = subcommand(
        app, "backups", "List the backups the saves took of a file",
        std::string("Lists the backups the saves took of FILE, newest first: name, time, size "
                    "and how many fields differ from FILE as it is now; those of another file "
                    "of the same name or of unknown origin are marked. --json gives the times "
                    "in UTC (RFC 3339).\n") +
            kReadStatus);
    backups->add_option("FILE", args.file, "The character file")->required();
    backups->add_flag("--json", args.asJson, "The list as one JSON object");
    CLI::App* restore = subcommand(
        app, "restore", "Put a backup back into a file",
        std::string("Puts a backup back into FILE, after a backup of FILE as it is now (so a "
                    "second restore undoes the first). Without BACKUP: the newest taken from "
                    "FILE's own path that differs from it. Once done, prints which backup it "
                    "put back.\n") +
            kChangeStatus);
    restore->add_option("FILE", args.file, "The character file")->required();
    restore->add_option("BACKUP", args.backup, "A backup's name as backups lists it");
    restore->add_flag("--quiet,-q", args.quiet, "Print nothing but failures");
}

void defineHelp(CLI::App& app, Arguments& args) {
    CLI::App* help = subcommand(app, "help", "Print the help of the tool or of a subcommand", "");
    help->add_option("SUBCOMMAND", args.helpFor, "A subcommand");
}

std::string usageLine(const CLI::App& app) {
    const CLI::App* failed = &app;
    while (!failed->get_subcommands().empty()) failed = failed->get_subcommands().front();
    const std::string help = failed == &app ? app.help() : failed->help(kProgram);
    const std::size_t at = help.find("Usage:");
    if (at == std::string::npos)
        return {};
    return help.substr(at, help.find('\n', at) - at);
}

// Each line of a message after the program's name, with the window's full stop.
void report(std::ostream& err, const std::string& message) {
    std::size_t start = 0;
    while (start <= message.size()) {
        std::size_t end = message.find('\n', start);
        if (end == std::string::npos)
            end = message.size();
        err << kProgram << ": " << withFullStop(message.substr(start, end - start)) << '\n';
        start = end + 1;
    }
}

int usageError(const CLI::App& app, const std::string& message, const Console& console) {
    report(console.err, message);
    console.err << usageLine(app) << '\n';
    return kExitUsage;
}

// CLI11's words, with the names as the help shows them; a first word that
// names no subcommand is said to be one.
std::string parseMessage(const CLI::App& app, int argc, const char* const* argv,
                         const CLI::ParseError& error) {
    const auto named = [&](const CLI::App* sub) { return sub->check_name(argv[1]); };
    if (argc > 1 && argv[1][0] != '-' && app.get_subcommands(named).empty())
        return "unknown subcommand " + quotedName(argv[1]);
    std::string message = error.what();
    for (std::size_t at = message.find("NAME_VALUE"); at != std::string::npos;
         at = message.find("NAME_VALUE", at))
        message[at + 4] = '=';
    return message;
}

Outcome helpCommand(const CLI::App& app, const std::string& name, const Console& console) {
    if (name.empty()) {
        // app.help() would tell of the subcommand "help" itself.
        console.out << app.get_formatter()->make_help(&app, kProgram, CLI::AppFormatMode::Normal);
        return {};
    }
    const auto named = [&](const CLI::App* sub) { return sub->check_name(name); };
    const auto subs = app.get_subcommands(named);
    if (subs.empty())
        throw UsageError("unknown subcommand " + quotedName(name));
    console.out << subs.front()->help(kProgram);
    return {};
}

Outcome dispatch(const CLI::App& app, const Arguments& args, const Console& console) {
    const std::string name = app.get_subcommands().front()->get_name();
    const Options options{args.dryRun, args.quiet};
    if (name == "show")
        return showCommand(args.files, args.asJson, console);
    if (name == "set")
        return setCommand(args.file, args.assignments, options, console);
    if (name == "export")
        return exportCommand(args.file, console);
    if (name == "import")
        return importCommand(args.file, args.json, options, console);
    if (name == "diff")
        return diffCommand(args.file, args.other, args.asJson, args.quiet, console);
    if (name == "backups")
        return backupsCommand(args.file, args.asJson, console);
    if (name == "help")
        return helpCommand(app, args.helpFor, console);
    return restoreCommand(args.file,
                          args.backup.empty() ? std::nullopt : std::optional(args.backup),
                          args.quiet, console);
}

bool onlyReads(const std::string& name) {
    return name == "show" || name == "export" || name == "diff" || name == "backups" ||
           name == "help";
}

// Standard output took no more. A reading command whose reader went away ends
// quietly, as the tools of a pipe do; anything else is said, and a change
// already made keeps its own status, so that a script does not retry it.
int outputFailed(const std::string& name, const Outcome& outcome, const Console& console) {
    const OutputProblem problem = console.outFailure ? console.outFailure() : OutputProblem{};
    if (problem.closedPipe && onlyReads(name))
        return outcome.status;
    const std::string why = problem.reason.empty() ? std::string() : ": " + problem.reason;
    if (outcome.changed) {
        report(console.err,
               "the change was made, but its report could not be written to standard output" + why);
        return kExitReportLost;
    }
    report(console.err, "standard output could not be written" + why);
    return name == "diff" ? kExitUsage : kExitRefused;
}

int finished(const CLI::App& app, const Outcome& outcome, const Console& console) {
    console.out.flush();
    if (console.out)
        return outcome.status;
    const auto& subs = app.get_subcommands();
    return outputFailed(subs.empty() ? std::string() : subs.front()->get_name(), outcome, console);
}

}  // namespace

int runTool(int argc, const char* const* argv, const Console& console) {
    CLI::App app(
        "Shows and changes Duskmarrow character save files without a window, by the "
        "rules of duskmarrow-editor: the same captions, number conversion (decimal, or $ "
        "and hex digits), bounds and messages, and the same all-or-nothing save, which "
        "keeps a backup of the file as it was and refuses a file that changed since it "
        "was read.",
        kProgram);
    app.formatter(std::make_shared<HelpFormatter>());
    app.footer(
        "Exit status: 0 done (diff: the same); 1 refused or failed, nothing changed (diff: "
        "different); 2 a usage error (diff: also a file that cannot be read); 3 the change was "
        "made, but its report could not be written to standard output.\n"
        "'duskmarrow-character help SUBCOMMAND' tells more.");
    app.set_version_flag("--version", std::string(kProgram) + " " + DUSKMARROW_VERSION,
                         "Print the version and exit");
    app.require_subcommand(1);
    Arguments args;
    defineShow(app, args);
    defineSet(app, args);
    defineExchange(app, args);
    defineDiff(app, args);
    defineBackups(app, args);
    defineHelp(app, args);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        console.out << app.help();
        return finished(app, {}, console);
    } catch (const CLI::CallForVersion& version) {
        console.out << version.what() << '\n';
        return finished(app, {}, console);
    } catch (const CLI::ParseError& error) {
        return usageError(app, parseMessage(app, argc, argv, error), console);
    }
    try {
        return finished(app, dispatch(app, args, console), console);
    } catch (const UsageError& error) {
        return usageError(app, error.what(), console);
    } catch (const ToolError& error) {
        report(console.err, error.what());
        return error.exitStatus();
    } catch (const std::bad_alloc&) {
        report(console.err, "not enough memory");
    } catch (const std::exception& error) {
        report(console.err, error.what());
    }
    return kExitRefused;
}

}  // namespace cli

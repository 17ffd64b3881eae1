#include "cli/tool.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <istream>
#include <new>
#include <ostream>

#include "cli/commands.h"
#include "cli/fields.h"
#include "cli/tool_error.h"

namespace cli {

namespace {

const char kProgram[] = "duskmarrow-character";

// Positional names cannot hold "=", so NAME_VALUE stands for NAME=VALUE.
class Formatter final : public CLI::Formatter {
  public:
    std::string make_option_name(const CLI::Option* option, bool positional) const override {
        std::string name = CLI::Formatter::make_option_name(option, positional);
        if (positional)
            std::replace(name.begin(), name.end(), '_', '=');
        return name;
    }
};

struct Arguments {
    std::vector<std::string> files;
    std::string file;
    std::string other;
    std::vector<std::string> assignments;
    std::string json;
    std::string backup;
    bool asJson = false;
    bool dryRun = false;
};

CLI::App* subcommand(CLI::App& app, const char* name, const char* description) {
    CLI::App* sub = app.add_subcommand(name, description);
    sub->formatter(app.get_formatter());
    return sub;
}

void defineShow(CLI::App& app, Arguments& args) {
    CLI::App* show = subcommand(
        app, "show",
        "Prints each character as the window shows it: name, class, difficulty, \"Profi\", the "
        "13 attribute rows and the 30 skill rows (\"None\" where the file holds no value).");
    show->add_option("FILE", args.files, "Character files")->required();
    show->add_flag("--json", args.asJson, "One JSON object per file and line (JSON Lines)");
}

void defineSet(CLI::App& app, Arguments& args) {
    CLI::App* set = subcommand(
        app, "set",
        "Changes rows and choices in one save: an attribute caption (\"Stat Points=5\"), a skill "
        "name of the character's class or \"Skill 1\" to \"Skill 30\", class=, difficulty=, "
        "profi= with the window's items. Names match in any case; numbers as the window takes "
        "them (\"$\" for hex). Prints what changed.");
    set->add_option("FILE", args.file, "The character file")->required();
    set->add_option("NAME_VALUE", args.assignments, "Assignments")->required();
    set->add_flag("--dry-run,-n", args.dryRun, "Print what would change; write nothing");
}

void defineExchange(CLI::App& app, Arguments& args) {
    CLI::App* exported =
        subcommand(app, "export", "Writes the character as one pretty-printed JSON object.");
    exported->add_option("FILE", args.file, "The character file")->required();
    CLI::App* imported = subcommand(
        app, "import",
        "Applies the keys of a JSON object as written by export (a few keys are enough; null "
        "leaves a value as it is) in one save, as set does. Prints what changed.");
    imported->add_option("FILE", args.file, "The character file")->required();
    imported->add_option("JSON", args.json,
                         "The JSON file; - or none: standard input (at most 1 MiB)");
    imported->add_flag("--dry-run,-n", args.dryRun, "Print what would change; write nothing");
}

void defineDiff(CLI::App& app, Arguments& args) {
    CLI::App* diff = subcommand(
        app, "diff",
        "Lists every field that differs between two characters (\"Strength: 30 -> 45\"). Exit "
        "status 0: the same, 1: different, 2: a file cannot be read.");
    diff->add_option("A", args.file, "The first character file")->required();
    diff->add_option("B", args.other, "The second character file")->required();
    diff->add_flag("--json", args.asJson, "The differences as one JSON object");
}

void defineBackups(CLI::App& app, Arguments& args) {
    CLI::App* backups = subcommand(
        app, "backups",
        "Lists the backups the saves took of FILE, newest first: name, time, size and how "
        "many fields differ from FILE as it is now; those of another file of the same name "
        "or of unknown origin are marked.");
    backups->add_option("FILE", args.file, "The character file")->required();
    backups->add_flag("--json", args.asJson, "The list as one JSON object");
    CLI::App* restore = subcommand(
        app, "restore",
        "Puts a backup back into FILE, after a backup of FILE as it is now (so a second "
        "restore undoes the first). Without BACKUP: the newest taken from FILE's own path "
        "that differs from it.");
    restore->add_option("FILE", args.file, "The character file")->required();
    restore->add_option("BACKUP", args.backup, "A backup's name as backups lists it");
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
        return std::string("unknown subcommand '") + argv[1] + "'";
    std::string message = error.what();
    for (std::size_t at = message.find("NAME_VALUE"); at != std::string::npos;
         at = message.find("NAME_VALUE", at))
        message[at + 4] = '=';
    return message;
}

int dispatch(const CLI::App& app, const Arguments& args, const Console& console) {
    const std::string name = app.get_subcommands().front()->get_name();
    if (name == "show")
        return showCommand(args.files, args.asJson, console);
    if (name == "set")
        return setCommand(args.file, args.assignments, args.dryRun, console);
    if (name == "export")
        return exportCommand(args.file, console);
    if (name == "import")
        return importCommand(args.file, args.json, args.dryRun, console);
    if (name == "diff")
        return diffCommand(args.file, args.other, args.asJson, console);
    if (name == "backups")
        return backupsCommand(args.file, args.asJson, console);
    return restoreCommand(args.file,
                          args.backup.empty() ? std::nullopt : std::optional(args.backup), console);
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
    app.formatter(std::make_shared<Formatter>());
    app.set_version_flag("--version", std::string(kProgram) + " " + DUSKMARROW_VERSION,
                         "Print the version and exit");
    app.require_subcommand(1);
    Arguments args;
    defineShow(app, args);
    defineSet(app, args);
    defineExchange(app, args);
    defineDiff(app, args);
    defineBackups(app, args);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        console.out << app.help();
        return 0;
    } catch (const CLI::CallForVersion& version) {
        console.out << version.what() << '\n';
        return 0;
    } catch (const CLI::ParseError& error) {
        return usageError(app, parseMessage(app, argc, argv, error), console);
    }
    try {
        return dispatch(app, args, console);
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

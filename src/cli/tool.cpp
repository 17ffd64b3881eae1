#include "cli/tool.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <istream>
#include <new>
#include <ostream>

#include "cli/fields.h"
#include "cli/quoting.h"
#include "cli/tool_error.h"
#include "help_formatter.h"
#include "subcommand.h"

namespace cli {

namespace {

// The table of the subcommands, in the order the help lists them.
const std::array<const Subcommand*, 8>& subcommands() {
    static const std::array<const Subcommand*, 8> table{
        &showSubcommand(), &setSubcommand(),     &exportSubcommand(),  &importSubcommand(),
        &diffSubcommand(), &backupsSubcommand(), &restoreSubcommand(), &helpSubcommand(),
    };
    return table;
}

// A subcommand on the command line, and its run on the arguments parsed for it.
struct Declared {
    const Subcommand* subcommand;
    const CLI::App* app;
    Run run;
};

std::vector<Declared> declareAll(CLI::App& app) {
    std::vector<Declared> declared;
    for (const Subcommand* subcommand : subcommands()) {
        CLI::App* sub = app.add_subcommand(subcommand->name, subcommand->summary);
        sub->formatter(app.get_formatter());
        sub->footer(subcommand->details);
        declared.push_back({subcommand, sub, subcommand->declare(*sub)});
    }
    return declared;
}

// The subcommand the command line names; none before it is parsed, or for --help.
const Declared* chosen(const CLI::App& app, const std::vector<Declared>& declared) {
    const auto& subs = app.get_subcommands();
    if (subs.empty())
        return nullptr;
    for (const Declared& d : declared) {
        if (d.app == subs.front())
            return &d;
    }
    return nullptr;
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

// Standard output took no more. A reading command whose reader went away ends
// quietly, as the tools of a pipe do; anything else is said, and a change
// already made keeps its own status, so that a script does not retry it.
int outputFailed(const Subcommand* subcommand, const Outcome& outcome, const Console& console) {
    const OutputProblem problem = console.outFailure ? console.outFailure() : OutputProblem{};
    if (problem.closedPipe && subcommand && subcommand->onlyReads)
        return outcome.status;
    const std::string why = problem.reason.empty() ? std::string() : ": " + problem.reason;
    if (outcome.changed) {
        report(console.err,
               "the change was made, but its report could not be written to standard output" + why);
        return kExitReportLost;
    }
    report(console.err, "standard output could not be written" + why);
    return subcommand ? subcommand->outputFailureStatus : kExitRefused;
}

int finished(const Declared* declared, const Outcome& outcome, const Console& console) {
    console.out.flush();
    if (console.out)
        return outcome.status;
    return outputFailed(declared ? declared->subcommand : nullptr, outcome, console);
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
    const std::vector<Declared> declared = declareAll(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        console.out << app.help();
        return finished(chosen(app, declared), {}, console);
    } catch (const CLI::CallForVersion& version) {
        console.out << version.what() << '\n';
        return finished(chosen(app, declared), {}, console);
    } catch (const CLI::ParseError& error) {
        return usageError(app, parseMessage(app, argc, argv, error), console);
    }
    try {
        const Declared* named = chosen(app, declared);
        return finished(named, named->run(console), console);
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

// One subcommand of the tool as its table lists it: its name and help, the
// arguments and options of its own, and what it runs on them.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <memory>
#include <string>

#include "cli/tool.h"
#include "cli/tool_error.h"

namespace cli {

inline constexpr char kProgram[] = "duskmarrow-character";

// The last line of a subcommand's help, for one that changes a file or only reads.
inline constexpr char kChangeStatus[] =
    "Exit status: 0 done; 1 refused or failed, nothing changed; 2 a usage error; 3 the change was "
    "made, but its report could not be written to standard output.";
inline constexpr char kReadStatus[] =
    "Exit status: 0 done; 1 refused or failed (standard output too); 2 a usage error.";

// How a run ended; `changed`: a file was written, so a report that cannot be
// written must not read as a refusal.
struct Outcome {
    int status = 0;
    bool changed = false;
};

using Run = std::function<Outcome(const Console&)>;

struct Subcommand {
    const char* name;
    const char* summary;  // its line in the tool's list of subcommands
    std::string details;  // after the options in its own help
    // Declares the arguments and options on `sub` and returns the run bound to them.
    std::function<Run(CLI::App& sub)> declare;
    // It changes nothing, so a reader of standard output that went away ends it quietly.
    bool onlyReads = false;
    // The exit status when standard output cannot be written.
    int outputFailureStatus = kExitRefused;
};

// `declare` for a subcommand that keeps its arguments in an `Arguments` of
// its own: `options` declares them, `run` runs on them once parsed.
template <class Arguments>
std::function<Run(CLI::App&)> declaring(void (*options)(CLI::App&, Arguments&),
                                        Outcome (*run)(const Arguments&, const Console&)) {
    return [options, run](CLI::App& sub) -> Run {
        auto arguments = std::make_shared<Arguments>();
        options(sub, *arguments);
        return [arguments, run](const Console& console) { return run(*arguments, console); };
    };
}

// The subcommands, each in a file of its own.
const Subcommand& showSubcommand();
const Subcommand& setSubcommand();
const Subcommand& exportSubcommand();
const Subcommand& importSubcommand();
const Subcommand& diffSubcommand();
const Subcommand& backupsSubcommand();
const Subcommand& restoreSubcommand();
const Subcommand& helpSubcommand();

}  // namespace cli

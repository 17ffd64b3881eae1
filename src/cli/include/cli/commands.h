// The subcommands, each on its parsed arguments. A usage error or refusal
// leaves as a ToolError; the exit status is returned otherwise.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/tool.h"

namespace cli {

// How a command ended; `changed`: a file was written, so a report that cannot
// be written must not read as a refusal.
struct Outcome {
    int status = 0;
    bool changed = false;
};

// The report of a change, written only once the change is made.
struct Options {
    bool dryRun = false;
    bool quiet = false;
};

Outcome showCommand(const std::vector<std::string>& files, bool asJson, const Console& console);
Outcome setCommand(const std::string& file, const std::vector<std::string>& assignments,
                   Options options, const Console& console);
Outcome exportCommand(const std::string& file, const Console& console);
Outcome importCommand(const std::string& file, const std::string& json, Options options,
                      const Console& console);
// quiet: only the exit status tells.
Outcome diffCommand(const std::string& a, const std::string& b, bool asJson, bool quiet,
                    const Console& console);
Outcome backupsCommand(const std::string& file, bool asJson, const Console& console);
Outcome restoreCommand(const std::string& file, const std::optional<std::string>& backup,
                       bool quiet, const Console& console);

}  // namespace cli

// The subcommands, each on its parsed arguments. A usage error or refusal
// leaves as a ToolError; the exit status is returned otherwise.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/tool.h"

namespace cli {

int showCommand(const std::vector<std::string>& files, bool asJson, const Console& console);
int setCommand(const std::string& file, const std::vector<std::string>& assignments, bool dryRun,
               const Console& console);
int exportCommand(const std::string& file, const Console& console);
int importCommand(const std::string& file, const std::string& json, bool dryRun,
                  const Console& console);
int diffCommand(const std::string& a, const std::string& b, bool asJson, const Console& console);
int backupsCommand(const std::string& file, bool asJson, const Console& console);
int restoreCommand(const std::string& file, const std::optional<std::string>& backup,
                   const Console& console);

}  // namespace cli

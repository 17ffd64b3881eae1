// What set and import share: --dry-run and --quiet, and the save of a plan
// with its report, written only once the change is made.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "charfile/character_file.h"
#include "cli/assignments.h"
#include "subcommand.h"

namespace cli {

struct ChangeOptions {
    bool dryRun = false;
    bool quiet = false;
};

void addChangeOptions(CLI::App& sub, ChangeOptions& options);

// A dry run only reads the file; a change opens it for writing, as the window does.
charfile::Access accessFor(ChangeOptions options);

// Saves the plan (unless a dry run, or every byte is the file's) and then says
// what changed; a refused save says nothing on standard output.
Outcome carryOut(const std::string& file, const Plan& plan, ChangeOptions options,
                 const Console& console);

}  // namespace cli

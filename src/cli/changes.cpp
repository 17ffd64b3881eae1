/*
 * Provides what set and import share: the --dry-run and --quiet flags, the choice between
 * read-only and read-write access, and carryOut, which saves the plan and then reports it. The
 * save runs before any output. A refused save therefore throws a Refusal while standard output is
 * still empty, and the change list is printed only for a change that was written or a dry run. The
 * second field of the Outcome is true only when the file was actually written.
 */
#include "changes.h"

#include <ostream>

#include "cli/fields.h"
#include "cli/quoting.h"

namespace cli {

namespace {

void save(const std::string& file, const Plan& plan) {
    // A plan that writes nothing leaves the file untouched, even without --dry-run.
    if (!plan.writes)
        return;
    try {
        charfile::SaveCharacter(file, plan.image);
    } catch (const std::runtime_error& error) {
        throw Refusal(shownName(file) + ": " + withFullStop(oneLine(error.what())));
    }
}

void printChanges(const Plan& plan, ChangeOptions options, const Console& console) {
    if (options.quiet)
        return;
    if (options.dryRun)
        console.out << "Dry run: nothing is written.\n";
    if (plan.changes.empty())
        console.out << "No change.\n";
    for (const Change& change : plan.changes)
        console.out << change.name << ": " << change.from << " -> " << change.to << '\n';
}

}  // namespace

void addChangeOptions(CLI::App& sub, ChangeOptions& options) {
    sub.add_flag("--dry-run,-n", options.dryRun, "Print what would change; write nothing");
    sub.add_flag("--quiet,-q", options.quiet, "Print nothing but failures");
}

charfile::Access accessFor(ChangeOptions options) {
    return options.dryRun ? charfile::Access::ReadOnly : charfile::Access::ReadWrite;
}

Outcome carryOut(const std::string& file, const Plan& plan, ChangeOptions options,
                 const Console& console) {
    if (!options.dryRun)
        save(file, plan);
    printChanges(plan, options, console);
    // Reports a write only when this is not a dry run and the plan wrote bytes.
    return {0, !options.dryRun && plan.writes};
}

}  // namespace cli

/*
 * Declares the set subcommand, which changes several fields of a character in one save. run splits
 * the NAME=VALUE arguments before the file is read. assignmentsOf then resolves every name against
 * the class the character will have, and refuses unknown or repeated names as usage errors. It
 * converts each value and records a bad one as that assignment's refusal rather than throwing.
 * planAssignments and carryOut then turn the assignments into a plan and act on it.
 */
#include <optional>
#include <utility>

#include "changes.h"
#include "cli/fields.h"
#include "cli/quoting.h"
#include "input.h"
#include "rows/conversion.h"
#include "rows/row_errors.h"
#include "subcommand.h"

namespace cli {

namespace {

struct Arguments {
    std::string file;
    std::vector<std::string> assignments;
    ChangeOptions change;
};

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    // Puts ", " between items; an empty list gives an empty string.
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

struct Written {
    std::string argument;
    std::string name;
    std::string value;
};

std::vector<Written> split(const std::vector<std::string>& arguments) {
    std::vector<Written> written;
    for (const std::string& argument : arguments) {
        // Splits at the first '=', so the value may itself hold '=': "a=b=c" gives the name "a"
        // and the value "b=c".
        const std::size_t equals = argument.find('=');
        if (equals == std::string::npos)
            throw UsageError(quotedName(argument) + " is no NAME=VALUE assignment");
        written.push_back({argument, argument.substr(0, equals), argument.substr(equals + 1)});
    }
    return written;
}

std::string unknownName(const std::string& name, std::optional<int> classIndex) {
    const std::string names =
        "; the names are " + joined(namesFor(classIndex)) + ", \"Skill 1\" to \"Skill 30\"";
    // A name that belongs to another class's skills gets a sentence naming that class, so the
    // reason it is rejected is visible.
    if (const auto owner = classWithSkill(name)) {
        const std::string of =
            quotedName(name) + " is a skill of " + *choiceText(FieldKind::Class, owner) +
            ", not of this character's class " + choiceShown(FieldKind::Class, classIndex);
        return of + names;
    }
    return "unknown name " + quotedName(name) + names;
}

// set's assignments: every name is checked first (a usage error), then every value.
std::vector<Assignment> assignmentsOf(const std::vector<Written>& written, const Shown& shown) {
    // Skill names are resolved against the class an assignment sets, if any, so "class=X" lets
    // skills of X be named. Only a value that choiceIndex knows changes the class; a bad class
    // value leaves the character's own class and is refused later.
    std::optional<int> classIndex = shown.classIndex;
    for (const Written& w : written) {
        const auto item = choiceIndex(FieldKind::Class, w.value);
        if (item && sameIgnoringCase(w.name, choiceName(FieldKind::Class)))
            classIndex = item;
    }
    std::vector<std::pair<Field, const Written*>> fields;
    for (const Written& w : written) {
        const auto field = fieldNamed(w.name, classIndex);
        if (!field)
            throw UsageError(unknownName(w.name, classIndex));
        // Two arguments whose names resolve to the same field are a usage error, even if they are
        // written differently.
        for (const auto& [other, otherWritten] : fields) {
            if (other == *field)
                throw UsageError(quotedName(otherWritten->argument) + " and " +
                                 quotedName(w.argument) + " set the same value");
        }
        // Keeps a pointer into `written`, which outlives every use of `fields` in this function.
        fields.push_back({*field, &w});
    }
    std::vector<Assignment> assignments;
    for (const auto& [field, w] : fields) {
        // Starts with value 0 and no refusal. A bad value keeps 0 and gains refusal text, so every
        // assignment reaches the plan and all bad ones can be reported together.
        Assignment assignment{field, 0, w->value, {}};
        // Attributes and skills take numbers through rows::StrToInt; every other kind takes one of
        // its choice items.
        if (field.kind == FieldKind::Attribute || field.kind == FieldKind::Skill) {
            try {
                assignment.value = rows::StrToInt(w->value);
            } catch (const rows::EConvertError& error) {
                assignment.refusal = oneLine(error.what());
            }
        } else if (const auto item = choiceIndex(field.kind, w->value)) {
            assignment.value = *item;
        } else {
            assignment.refusal =
                quotedName(w->value) + " is not one of " + joined(choiceItems(field.kind));
        }
        assignments.push_back(assignment);
    }
    return assignments;
}

void options(CLI::App& sub, Arguments& args) {
    sub.add_option("FILE", args.file, "The character file")->required();
    sub.add_option("NAME_VALUE", args.assignments, "Assignments")->required();
    addChangeOptions(sub, args.change);
}

// The assignments are split before the file is read: a usage error leaves it unopened.
Outcome run(const Arguments& args, const Console& console) {
    const std::vector<Written> written = split(args.assignments);
    const charfile::CharacterImage read = readCharacter(args.file, accessFor(args.change), console);
    // shownOf supplies the character's current values, including the class that assignmentsOf
    // starts from.
    const Plan plan = planAssignments(read, assignmentsOf(written, shownOf(read)));
    return carryOut(args.file, plan, args.change, console);
}

}  // namespace

const Subcommand& setSubcommand() {
    static const Subcommand set{
        .name = "set",
        .summary = "Change rows and choices in one save",
        .details = std::string("Changes rows and choices in one save: an attribute caption "
                               "(\"Stat Points=5\"), a skill name of the character's class or "
                               "\"Skill 1\" to \"Skill 30\", class=, difficulty=, profi= with the "
                               "window's items. Names match in any case; numbers as the window "
                               "takes them (\"$\" for hex). Nothing is written unless every "
                               "assignment is good. Once saved, prints what changed (\"Level: 1 "
                               "-> 5\").\n") +
                   kChangeStatus,
        .declare = declaring(&options, &run),
    };
    return set;
}

}  // namespace cli

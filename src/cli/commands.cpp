#include "cli/commands.h"

#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>

#include "charfile/character_file.h"
#include "cli/assignments.h"
#include "cli/character_json.h"
#include "cli/fields.h"
#include "cli/import_json.h"
#include "cli/tool_error.h"
#include "cli/views.h"
#include "fileio/io_error.h"
#include "rows/conversion.h"
#include "rows/row_errors.h"

namespace cli {

namespace {

// The window's message for a file it cannot read, after the file's name.
charfile::CharacterImage readCharacter(const std::string& file, int exitStatus = kExitRefused) {
    try {
        return charfile::ReadCharacter(file);
    } catch (const std::runtime_error& error) {
        throw ToolError(file + ": " + withFullStop(error.what()), exitStatus);
    }
}

void save(const std::string& file, const Plan& plan) {
    if (!plan.writes)
        return;
    try {
        charfile::SaveCharacter(file, plan.image);
    } catch (const std::runtime_error& error) {
        throw Refusal(file + ": " + withFullStop(error.what()));
    }
}

void printChanges(const Plan& plan, const Console& console) {
    if (plan.changes.empty())
        console.out << "No change.\n";
    for (const Change& change : plan.changes)
        console.out << change.name << ": " << change.from << " -> " << change.to << '\n';
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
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
        const std::size_t equals = argument.find('=');
        if (equals == std::string::npos)
            throw UsageError("'" + argument + "' is no NAME=VALUE assignment");
        written.push_back({argument, argument.substr(0, equals), argument.substr(equals + 1)});
    }
    return written;
}

std::string unknownName(const std::string& name, std::optional<int> classIndex) {
    const std::string names =
        "; the names are " + joined(namesFor(classIndex)) + ", \"Skill 1\" to \"Skill 30\"";
    if (const auto owner = classWithSkill(name)) {
        const std::string of =
            "'" + name + "' is a skill of " + *choiceText(FieldKind::Class, owner) +
            ", not of this character's class " + choiceShown(FieldKind::Class, classIndex);
        return of + names;
    }
    return "unknown name '" + name + "'" + names;
}

// set's assignments: every name is checked first (a usage error), then every value.
std::vector<Assignment> assignmentsOf(const std::vector<Written>& written, const Shown& shown) {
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
        for (const auto& [other, otherWritten] : fields) {
            if (other == *field)
                throw UsageError("'" + otherWritten->argument + "' and '" + w.argument +
                                 "' set the same value");
        }
        fields.push_back({*field, &w});
    }
    std::vector<Assignment> assignments;
    for (const auto& [field, w] : fields) {
        Assignment assignment{field, 0, w->value, {}};
        if (field.kind == FieldKind::Attribute || field.kind == FieldKind::Skill) {
            try {
                assignment.value = rows::StrToInt(w->value);
            } catch (const rows::EConvertError& error) {
                assignment.refusal = error.what();
            }
        } else if (const auto item = choiceIndex(field.kind, w->value)) {
            assignment.value = *item;
        } else {
            assignment.refusal =
                "'" + w->value + "' is not one of " + joined(choiceItems(field.kind));
        }
        assignments.push_back(assignment);
    }
    return assignments;
}

std::string readInput(const std::string& json, const Console& console) {
    std::string text(kImportLimit + 1, '\0');
    std::istream* in = &console.in;
    std::ifstream file;
    const bool fromFile = !json.empty() && json != "-";
    const std::string source = fromFile ? json : "standard input";
    if (fromFile) {
        std::error_code status;
        if (std::filesystem::is_directory(json, status))
            throw Refusal(json + ": " + withFullStop(fileio::ioErrorMessage(5)));
        file.open(json, std::ios::binary);
        if (!file)
            throw Refusal(json + ": " +
                          withFullStop(fileio::ioErrorMessage(
                              std::filesystem::exists(json, status) ? 5 : 2)));
        in = &file;
    }
    in->read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in->bad())
        throw Refusal(source + ": " + withFullStop(fileio::ioErrorMessage(31)));
    text.resize(static_cast<std::size_t>(in->gcount()));
    if (text.size() > kImportLimit)
        throw Refusal(source + ": the input is larger than 1 MiB (" + rows::IntToStr(kImportLimit) +
                      " bytes), so it was not read");
    return text;
}

}  // namespace

int showCommand(const std::vector<std::string>& files, bool asJson, const Console& console) {
    int status = 0;
    bool first = true;
    for (const std::string& file : files) {
        charfile::CharacterImage image;
        try {
            image = readCharacter(file);
        } catch (const ToolError& error) {
            console.out.flush();
            console.err << "duskmarrow-character: " << error.what() << '\n';
            status = kExitRefused;
            continue;
        }
        if (asJson) {
            console.out << jsonText(characterJson(image, &file)) << '\n';
        } else {
            console.out << (first ? "" : "\n") << showText(image, file);
            first = false;
        }
    }
    return status;
}

int setCommand(const std::string& file, const std::vector<std::string>& arguments, bool dryRun,
               const Console& console) {
    const std::vector<Written> written = split(arguments);
    const charfile::CharacterImage read = readCharacter(file);
    const Plan plan = planAssignments(read, assignmentsOf(written, shownOf(read)));
    printChanges(plan, console);
    if (!dryRun)
        save(file, plan);
    return 0;
}

int exportCommand(const std::string& file, const Console& console) {
    console.out << jsonText(characterJson(readCharacter(file)), 2) << '\n';
    return 0;
}

int importCommand(const std::string& file, const std::string& json, bool dryRun,
                  const Console& console) {
    const std::string text = readInput(json, console);
    const charfile::CharacterImage read = readCharacter(file);
    const std::string source = json.empty() || json == "-" ? "standard input" : json;
    const Plan plan = planAssignments(read, importAssignments(read, text, source));
    printChanges(plan, console);
    if (!dryRun)
        save(file, plan);
    return 0;
}

int diffCommand(const std::string& a, const std::string& b, bool asJson, const Console& console) {
    const charfile::CharacterImage first = readCharacter(a, kExitUsage);
    const charfile::CharacterImage second = readCharacter(b, kExitUsage);
    const std::vector<Difference> found = differences(first, second);
    if (asJson) {
        nlohmann::ordered_json object;
        object["a"] = a;
        object["b"] = b;
        nlohmann::ordered_json& listed = object["differences"] = nlohmann::ordered_json::object();
        for (const Difference& d : found) listed[d.name] = {{"from", d.from}, {"to", d.to}};
        console.out << jsonText(object) << '\n';
    } else {
        for (const Difference& d : found)
            console.out << d.name << ": " << d.fromText << " -> " << d.toText << '\n';
    }
    return found.empty() ? 0 : 1;
}

}  // namespace cli

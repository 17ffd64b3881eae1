/*
 * Implements show, set, export, import and diff on top of shared reading and planning helpers.
 * readCharacter reads a file, or standard input for "-", and turns every failure into a ToolError
 * with the exit status the caller chose. readFailure adds what kind of file it is, or that only
 * write access was refused. set runs split, then readCharacter, then assignmentsOf, then
 * planAssignments, then save, then printChanges, in that order. import reads its JSON with
 * readInput before the character. show reports an unreadable file and goes on to the next one,
 * while diff and the others stop at the first failure.
 */
#include "cli/commands.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>

#include "charfile/character_file.h"
#include "cli/assignments.h"
#include "cli/character_json.h"
#include "cli/fields.h"
#include "cli/import_json.h"
#include "cli/quoting.h"
#include "cli/tool_error.h"
#include "cli/views.h"
#include "fileio/io_error.h"
#include "rows/conversion.h"
#include "rows/row_errors.h"

namespace cli {

using charfile::Access;

namespace {

// The name shown in messages and output for "-".
constexpr const char* kStandardInput = "standard input";
// A character file is far smaller; the file read refuses the same.
constexpr std::size_t kLargestCharacterInput = 16 * 1024 * 1024;

// The status call takes an error_code, so it never throws. A path that cannot be examined, and a
// regular file, both give an empty string, which means no extra sentence.
std::string kindOfOther(const std::string& file) {
    std::error_code status;
    switch (std::filesystem::status(file, status).type()) {
        case std::filesystem::file_type::socket:
            return "a socket";
        case std::filesystem::file_type::fifo:
            return "a named pipe";
        case std::filesystem::file_type::block:
        case std::filesystem::file_type::character:
            return "a device";
        case std::filesystem::file_type::directory:
            return "a folder";
        default:
            return {};
    }
}

// The window's message for a file it cannot read, after the file's name, and
// what the window's words leave open: what the file is, or that only the
// write access was refused.
std::string readFailure(const std::string& file, const std::string& what, Access access) {
    std::string message = shownName(file) + ": " + withFullStop(oneLine(what));
    if (const std::string kind = kindOfOther(file); !kind.empty())
        return message + " It is " + kind + ", not a character file.";
    // When opening for writing failed with this message, a read-only attempt shows whether the
    // file can be read at all. Only if that attempt succeeds is the message told that writing
    // alone was refused.
    if (access == Access::ReadWrite && what == fileio::ioErrorMessage(5)) {
        try {
            charfile::ReadCharacter(file, Access::ReadOnly);
            return message + " It may be read but not written, and this command writes it.";
        } catch (const std::runtime_error&) {
        }
    }
    return message;
}

std::vector<std::uint8_t> readAll(std::istream& in, std::size_t limit) {
    // Reading one byte more than the limit shows whether the input is too large without reading
    // all of it. Past a 16 MiB limit, limit+1 bytes arrive and the caller refuses.
    std::vector<std::uint8_t> bytes(limit + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Only bad() means a read error. A short read sets failbit and eofbit, which is the normal end
    // of the input.
    if (in.bad())
        throw Refusal(std::string(kStandardInput) + ": " +
                      withFullStop(fileio::ioErrorMessage(31)) + " It could not be read.");
    // The buffer shrinks to the bytes actually read.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

charfile::CharacterImage readCharacter(const std::string& file, Access access,
                                       const Console& console, int exitStatus = kExitRefused) {
    if (file == "-") {
        try {
            std::vector<std::uint8_t> bytes = readAll(console.in, kLargestCharacterInput);
            if (bytes.size() > kLargestCharacterInput)
                throw ToolError(std::string(kStandardInput) +
                                    ": it is larger than 16 MiB; a "
                                    "character file is far smaller, so it was not read.",
                                exitStatus);
            return charfile::ReadCharacterBytes(std::move(bytes));
        } catch (const ToolError&) {
            throw;
        } catch (const std::runtime_error& error) {
            throw ToolError(std::string(kStandardInput) + ": " + withFullStop(error.what()),
                            exitStatus);
        }
    }
    try {
        return charfile::ReadCharacter(file, access);
    } catch (const std::runtime_error& error) {
        // exitStatus lets diff report a file it cannot read with the usage status, since 1 already
        // means "different" there.
        throw ToolError(readFailure(file, error.what(), access), exitStatus);
    }
}

void refuseTwiceFromInput(const std::vector<std::string>& files) {
    // Standard input can be read only once, so a second "-" would have nothing left to read.
    if (std::count(files.begin(), files.end(), "-") > 1)
        throw UsageError("'-' (standard input) can be read only once");
}

void save(const std::string& file, const Plan& plan) {
    if (!plan.writes)
        return;
    try {
        charfile::SaveCharacter(file, plan.image);
    } catch (const std::runtime_error& error) {
        throw Refusal(shownName(file) + ": " + withFullStop(oneLine(error.what())));
    }
}

// After the save: a refused save has changed nothing, and says so alone.
void printChanges(const Plan& plan, Options options, const Console& console) {
    if (options.quiet)
        return;
    if (options.dryRun)
        console.out << "Dry run: nothing is written.\n";
    if (plan.changes.empty())
        console.out << "No change.\n";
    for (const Change& change : plan.changes)
        console.out << change.name << ": " << change.from << " -> " << change.to << '\n';
}

// Joins with ", ". An empty list gives an empty string.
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

// Splits at the first '=', so the value may contain '=': "Name=a=b" gives the name "Name" and the
// value "a=b". An empty name is left for the name lookup to refuse.
std::vector<Written> split(const std::vector<std::string>& arguments) {
    std::vector<Written> written;
    for (const std::string& argument : arguments) {
        const std::size_t equals = argument.find('=');
        if (equals == std::string::npos)
            throw UsageError(quotedName(argument) + " is no NAME=VALUE assignment");
        written.push_back({argument, argument.substr(0, equals), argument.substr(equals + 1)});
    }
    return written;
}

// When the name is a skill of some class, the message says which class, then lists the names valid
// for this character's class.
std::string unknownName(const std::string& name, std::optional<int> classIndex) {
    const std::string names =
        "; the names are " + joined(namesFor(classIndex)) + ", \"Skill 1\" to \"Skill 30\"";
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
    // A valid class assignment in the same command sets the class used to look up skill names. So
    // "class=X" together with a skill of class X is accepted even when the file holds another
    // class.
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
        // Two arguments that name the same field are refused, for example "Skill 1" together with
        // the class's first skill name.
        for (const auto& [other, otherWritten] : fields) {
            if (other == *field)
                throw UsageError(quotedName(otherWritten->argument) + " and " +
                                 quotedName(w.argument) + " set the same value");
        }
        fields.push_back({*field, &w});
    }
    std::vector<Assignment> assignments;
    for (const auto& [field, w] : fields) {
        // An empty refusal means the value was accepted. A value that does not convert is recorded
        // in refusal instead of thrown, so every value is checked.
        Assignment assignment{field, 0, w->value, {}};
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

std::string readInput(const std::string& json, const Console& console) {
    // One byte more than kImportLimit, for the same reason as readAll: a larger input is caught
    // without reading all of it.
    std::string text(kImportLimit + 1, '\0');
    std::istream* in = &console.in;
    std::ifstream file;
    // An empty path or "-" reads standard input.
    const bool fromFile = !json.empty() && json != "-";
    const std::string source = fromFile ? shownName(json) : kStandardInput;
    if (fromFile) {
        std::error_code status;
        // A folder is refused before any open, with its own sentence.
        if (std::filesystem::is_directory(json, status))
            throw Refusal(source + ": " + withFullStop(fileio::ioErrorMessage(5)) +
                          " It is a folder.");
        file.open(json, std::ios::binary);
        // The message depends on whether the path exists: an existing file that will not open gets
        // a different message from a path that is not there.
        if (!file)
            throw Refusal(source + ": " +
                          withFullStop(fileio::ioErrorMessage(
                              std::filesystem::exists(json, status) ? 5 : 2)));
        in = &file;
    }
    in->read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in->bad())
        throw Refusal(source + ": " + withFullStop(fileio::ioErrorMessage(31)) +
                      " It could not be read.");
    text.resize(static_cast<std::size_t>(in->gcount()));
    // This size is reached only when the input went past the limit.
    if (text.size() > kImportLimit)
        throw Refusal(source + ": the input is larger than 1 MiB (" + rows::IntToStr(kImportLimit) +
                      " bytes), so it was not read");
    return text;
}

}  // namespace

// Each file is shown in turn. A file that cannot be read is reported on standard error and sets
// the refused status, and the loop moves on to the next file. The loop stops once standard output
// has failed.
Outcome showCommand(const std::vector<std::string>& files, bool asJson, const Console& console) {
    refuseTwiceFromInput(files);
    Outcome outcome;
    bool first = true;
    for (const std::string& file : files) {
        if (!console.out)
            break;
        charfile::CharacterImage image;
        try {
            image = readCharacter(file, Access::ReadOnly, console);
        } catch (const ToolError& error) {
            // Standard output is flushed first, so the error appears after the views already
            // printed.
            console.out.flush();
            console.err << "duskmarrow-character: " << error.what() << '\n';
            outcome.status = kExitRefused;
            continue;
        }
        const std::string& shown = file == "-" ? std::string(kStandardInput) : file;
        if (asJson) {
            console.out << jsonText(characterJson(image, &shown)) << '\n';
        } else {
            // Text views after the first are preceded by a blank line.
            console.out << (first ? "" : "\n") << showText(image, shown);
            first = false;
        }
    }
    return outcome;
}

Outcome setCommand(const std::string& file, const std::vector<std::string>& arguments,
                   Options options, const Console& console) {
    // Arguments are split before the file is opened, so a malformed assignment is a usage error
    // that never touches the file.
    const std::vector<Written> written = split(arguments);
    const charfile::CharacterImage read =
        readCharacter(file, options.dryRun ? Access::ReadOnly : Access::ReadWrite, console);
    const Plan plan = planAssignments(read, assignmentsOf(written, shownOf(read)));
    // Saving before printing means a refused save throws before anything is printed.
    if (!options.dryRun)
        save(file, plan);
    printChanges(plan, options, console);
    return {0, !options.dryRun && plan.writes};
}

Outcome exportCommand(const std::string& file, const Console& console) {
    console.out << jsonText(characterJson(readCharacter(file, Access::ReadOnly, console)), 2)
                << '\n';
    return {};
}

Outcome importCommand(const std::string& file, const std::string& json, Options options,
                      const Console& console) {
    // The JSON input is read before the character file, so an input that is too large or cannot be
    // read is refused first.
    const std::string text = readInput(json, console);
    const charfile::CharacterImage read =
        readCharacter(file, options.dryRun ? Access::ReadOnly : Access::ReadWrite, console);
    const std::string source = json.empty() || json == "-" ? kStandardInput : shownName(json);
    const Plan plan = planAssignments(read, importAssignments(read, text, source));
    if (!options.dryRun)
        save(file, plan);
    printChanges(plan, options, console);
    return {0, !options.dryRun && plan.writes};
}

Outcome diffCommand(const std::string& a, const std::string& b, bool asJson, bool quiet,
                    const Console& console) {
    refuseTwiceFromInput({a, b});
    const charfile::CharacterImage first = readCharacter(a, Access::ReadOnly, console, kExitUsage);
    const charfile::CharacterImage second = readCharacter(b, Access::ReadOnly, console, kExitUsage);
    // Both files are read before any comparison. The status is 0 when no field differs and 1
    // otherwise, even with --quiet.
    const std::vector<Difference> found = differences(first, second);
    const int status = found.empty() ? 0 : 1;
    if (quiet)
        return {status};
    if (asJson) {
        nlohmann::ordered_json object;
        object["a"] = a == "-" ? kStandardInput : a;
        object["b"] = b == "-" ? kStandardInput : b;
        nlohmann::ordered_json& listed = object["differences"] = nlohmann::ordered_json::object();
        // JSON gives the raw from and to values keyed by field name. Text uses the display forms.
        for (const Difference& d : found) listed[d.name] = {{"from", d.from}, {"to", d.to}};
        console.out << jsonText(object) << '\n';
    } else {
        for (const Difference& d : found)
            console.out << d.name << ": " << d.fromText << " -> " << d.toText << '\n';
    }
    return {status};
}

}  // namespace cli

/*
 * Reads what the subcommands work on and turns each failure into a ToolError that names the
 * source. readCharacter reads a named file through charfile::ReadCharacter and lets readFailure
 * build the message. For "-" it reads standard input through readUpTo, which asks for one byte
 * past the limit so that an oversized input shows itself. readJsonInput does the same for import's
 * JSON, from a named file or standard input, and jsonSource gives the name its messages use.
 */
#include "input.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <istream>

#include "cli/fields.h"
#include "cli/import_json.h"
#include "cli/quoting.h"
#include "fileio/io_error.h"
#include "rows/conversion.h"

namespace cli {

using charfile::Access;

namespace {

// Names the kinds of entry a person might pass by mistake. A regular file, a missing one or a
// failed status check gives an empty string, so readFailure adds nothing; the error_code keeps the
// check from throwing.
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

// Builds the shown name, then the reader's text on one line with a full stop. A socket, pipe,
// device or folder gets a sentence naming it. When read-write access failed with the message for
// code 5, a read-only retry tells whether the file is merely unwritable; if the retry also throws,
// the message stays as it was.
std::string readFailure(const std::string& file, const std::string& what, Access access) {
    std::string message = shownName(file) + ": " + withFullStop(oneLine(what));
    if (const std::string kind = kindOfOther(file); !kind.empty())
        return message + " It is " + kind + ", not a character file.";
    if (access == Access::ReadWrite && what == fileio::ioErrorMessage(5)) {
        try {
            charfile::ReadCharacter(file, Access::ReadOnly);
            return message + " It may be read but not written, and this command writes it.";
        } catch (const std::runtime_error&) {
        }
    }
    return message;
}

// Up to `limit` bytes and one more, so that the caller sees the input is larger.
template <class Bytes>
Bytes readUpTo(std::istream& in, std::size_t limit, const std::string& source) {
    // Asks for limit + 1 bytes so that one read reveals an oversized input: with a limit of 10, a
    // gcount of 11 tells the caller there is more than 10.
    Bytes bytes(limit + 1, 0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Only bad() counts as a failure. Reaching the end of a short input sets eof and fail, which
    // is the normal way it ends.
    if (in.bad())
        throw Refusal(source + ": " + withFullStop(fileio::ioErrorMessage(31)) +
                      " It could not be read.");
    // Shrinks to what was actually read, so a short input is never padded with zeros.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

charfile::CharacterImage readStandardInput(const Console& console, int exitStatus) {
    constexpr std::size_t kLimit = charfile::kLargestCharacterFile;
    try {
        auto bytes = readUpTo<std::vector<std::uint8_t>>(console.in, kLimit, kStandardInput);
        // kLimit >> 20 gives the limit in whole MiB for the message, rounded down.
        if (bytes.size() > kLimit)
            throw ToolError(std::string(kStandardInput) + ": it is larger than " +
                                std::to_string(kLimit >> 20) +
                                " MiB; a character file is far smaller, so it was not read.",
                            exitStatus);
        return charfile::ReadCharacterBytes(std::move(bytes));
    } catch (const ToolError&) {
        throw;
    } catch (const std::runtime_error& error) {
        throw ToolError(std::string(kStandardInput) + ": " + withFullStop(error.what()),
                        exitStatus);
    }
}

}  // namespace

charfile::CharacterImage readCharacter(const std::string& file, Access access,
                                       const Console& console, int exitStatus) {
    if (file == "-")
        return readStandardInput(console, exitStatus);
    try {
        return charfile::ReadCharacter(file, access);
    } catch (const std::runtime_error& error) {
        throw ToolError(readFailure(file, error.what(), access), exitStatus);
    }
}

void refuseTwiceFromInput(const std::vector<std::string>& files) {
    // Counts exact "-" entries. One is allowed, since standard input can be consumed only once.
    if (std::count(files.begin(), files.end(), "-") > 1)
        throw UsageError("'-' (standard input) can be read only once");
}

std::string jsonSource(const std::string& json) {
    // An empty name and "-" both mean standard input.
    return json.empty() || json == "-" ? kStandardInput : shownName(json);
}

std::string readJsonInput(const std::string& json, const Console& console) {
    std::istream* in = &console.in;
    std::ifstream file;
    const std::string source = jsonSource(json);
    if (!json.empty() && json != "-") {
        std::error_code status;
        // A folder gets its own sentence. A failed check counts as not a folder, and the open
        // below then reports it.
        if (std::filesystem::is_directory(json, status))
            throw Refusal(source + ": " + withFullStop(fileio::ioErrorMessage(5)) +
                          " It is a folder.");
        file.open(json, std::ios::binary);
        // A failed open names code 5 if the path exists and code 2 if it does not.
        if (!file)
            throw Refusal(source + ": " +
                          withFullStop(fileio::ioErrorMessage(
                              std::filesystem::exists(json, status) ? 5 : 2)));
        in = &file;
    }
    // The ifstream is declared in this function, so `in` stays valid through the read.
    std::string text = readUpTo<std::string>(*in, kImportLimit, source);
    if (text.size() > kImportLimit)
        throw Refusal(source + ": the input is larger than 1 MiB (" + rows::IntToStr(kImportLimit) +
                      " bytes), so it was not read");
    return text;
}

}  // namespace cli

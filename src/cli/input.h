// What the subcommands read: a character from a file or standard input ("-"),
// and the JSON object of import. Each failure is a ToolError that names what
// was read.
#pragma once

#include <string>
#include <vector>

#include "charfile/character_file.h"
#include "cli/tool.h"
#include "cli/tool_error.h"

namespace cli {

inline constexpr char kStandardInput[] = "standard input";

// "-" reads the character from standard input (at most the size of a
// character file). A failure leaves with `exitStatus`, the window's message
// after the file's name and what that message leaves open (that it is a
// folder, or that only the write access was refused).
charfile::CharacterImage readCharacter(const std::string& file, charfile::Access access,
                                       const Console& console, int exitStatus = kExitRefused);

// Standard input can be read once: a usage error when `files` name it twice.
void refuseTwiceFromInput(const std::vector<std::string>& files);

// The text of `json`, or of standard input for "-" or none, at most kImportLimit bytes.
std::string readJsonInput(const std::string& json, const Console& console);
// How messages name that input.
std::string jsonSource(const std::string& json);

}  // namespace cli

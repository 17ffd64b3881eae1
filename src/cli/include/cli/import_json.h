// The JSON object of `export` read back as assignments, as `set` makes them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "charfile/character_image.h"
#include "cli/assignments.h"

namespace cli {

// Larger input is refused unread.
inline constexpr std::size_t kImportLimit = 1024 * 1024;

// The assignments `text` makes of a character read as `read`. Keys match
// without regard to case; null leaves a value as it is; "file" and "name" are
// never imported. Raises Refusal naming each bad key (a syntax error with the
// line and column, after `source`).
std::vector<Assignment> importAssignments(const charfile::CharacterImage& read,
                                          const std::string& text, const std::string& source);

}  // namespace cli

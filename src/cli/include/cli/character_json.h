// The character as one JSON object: the form of `show --json`, `export` and
// `import`, keys in the window's order.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "charfile/character_image.h"

namespace cli {

inline constexpr const char* kFormat = "duskmarrow-character/1";

// `file`, when given, follows "format": the path as it was given.
nlohmann::ordered_json characterJson(const charfile::CharacterImage& image,
                                     const std::string* file = nullptr);

// Text for output: bytes that are not UTF-8 (a path's) are replaced.
std::string jsonText(const nlohmann::ordered_json& value, int indent = -1);

}  // namespace cli

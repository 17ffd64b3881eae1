// What show, diff, backups and restore print.
#pragma once

#include <ctime>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "charfile/character_image.h"

namespace cli {

// The character as a person reads the window: the file, the name and the
// choices with the window's labels, then the "Charakter" and "Skills" rows.
std::string showText(const charfile::CharacterImage& image, const std::string& file);

struct Difference {
    std::string name;  // as set names it: "class", "Strength", "Magic Arrow"
    nlohmann::ordered_json from;
    nlohmann::ordered_json to;
    std::string fromText;
    std::string toText;
};

// Every field that differs, in the window's order. Skills carry the names of
// the class both have, else "Skill 1" to "Skill 30".
std::vector<Difference> differences(const charfile::CharacterImage& a,
                                    const charfile::CharacterImage& b);

// A backup's time as a person reads it: "2026-12-17 11:57:34", in local time.
std::string localTimeText(std::time_t when);

}  // namespace cli

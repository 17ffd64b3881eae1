// The skill rows and the names they show: the 155 strings of the skill-name
// table, five groups of a header string and 30 names, in the order of the
// class choice.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "charfile/character_image.h"

namespace rows {

inline constexpr std::size_t kSkillRowCount = 30;
inline constexpr std::size_t kClassCount = 5;

extern const std::array<const char*, kClassCount*(1 + kSkillRowCount)> kSkillNameTable;

// Where name `skill` (0..29) of class `classIndex` (0..4) stands in the table.
std::size_t skillNameIndex(int classIndex, std::size_t skill);
const char* skillName(int classIndex, std::size_t skill);

// A skill row named by its number, whatever the class: "Skill 1" for skill 0.
inline constexpr std::string_view kNumberedSkillPrefix = "Skill ";
std::string numberedSkillName(std::size_t skill);

using SkillTexts = std::array<std::string, kSkillRowCount>;

// What the skill rows show after an open of `image`.
SkillTexts skillValueTexts(const charfile::CharacterImage& image);

}  // namespace rows

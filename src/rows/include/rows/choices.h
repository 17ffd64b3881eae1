// The items of the three drop-down lists, in the order of their choice indexes.
#pragma once

#include <array>

#include "rows/skill_names.h"

namespace rows {

inline constexpr std::array<const char*, kClassCount> kClassItems{
    "Amazon", "Sorceress", "Necromancer", "Paladin", "Barbarian"};
inline constexpr std::array<const char*, 3> kDifficultyItems{"Normal", "Nightmare", "Hell"};
inline constexpr std::array<const char*, 2> kProfiItems{"No", "Yes"};

}  // namespace rows

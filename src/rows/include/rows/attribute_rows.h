// The rows of the attribute list: captions, editing bounds and the value texts
// an open shows. Value texts are UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "charfile/character_image.h"

namespace rows {

inline constexpr std::size_t kAttributeRowCount = 13;

enum AttributeRow : std::size_t {
    kLevelRow = 0,
    kExperienceRow,
    kStrengthRow,
    kEnergyRow,
    kDexterityRow,
    kVitalityRow,
    kLifeRow,
    kManaRow,
    kStaminaRow,
    kGoldRow,
    kStashRow,
    kStatPointsRow,
    kSkillPointsRow,
};

inline constexpr const char* kNone = "None";

// The numeric field's bound for a row that has no bound of its own, and the
// one it has before any row is current.
inline constexpr int kWideBound = 999999999;

struct AttributeRowInfo {
    const char* caption;
    int upperBound;  // SpinEdit1's bound while the row is current
};
extern const std::array<AttributeRowInfo, kAttributeRowCount> kAttributeRows;

// The numbers the rows show after an open of `image`; nullopt where they show "None".
using AttributeValues = std::array<std::optional<std::int64_t>, kAttributeRowCount>;
AttributeValues attributeValues(const charfile::CharacterImage& image);

using AttributeTexts = std::array<std::string, kAttributeRowCount>;

// What the rows show after an open of `image` ("None" where the file holds no value).
AttributeTexts attributeValueTexts(const charfile::CharacterImage& image);

}  // namespace rows

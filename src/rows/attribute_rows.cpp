/*
 * Lists the attribute rows with their captions and upper bounds, and reads their values out of a
 * character image. attributeValues fills the level, the first four attribute slots and the three
 * vitals directly. It fills stat points, skill points, experience, gold and stash only when the
 * image's presence fields give a layout holding that slot. attributeValueTexts turns each value
 * into decimal text, or kNone where there is none.
 */
#include "rows/attribute_rows.h"

#include <cstdint>
#include <optional>

#include "rows/conversion.h"

namespace rows {

// Life and Mana stop at 65535: the file keeps only 16 bits of them.
const std::array<AttributeRowInfo, kAttributeRowCount> kAttributeRows{{
    {"Level", 255},
    {"Experience", kWideBound},
    {"Strength", kWideBound},
    {"Energy", kWideBound},
    {"Dexterity", kWideBound},
    {"Vitality", kWideBound},
    {"Life", 65535},
    {"Mana", 65535},
    {"Stamina", 9999},
    {"Gold", kWideBound},
    {"Stash", kWideBound},
    {"Stat Points", 255},
    {"Skill Points", 255},
}};

namespace {

std::optional<std::int64_t> slotValue(const std::int32_t* slots, std::optional<std::size_t> slot) {
    // A slot the layout lacks gives no value, so its row shows kNone.
    if (!slot)
        return std::nullopt;
    return slots[*slot];
}

}  // namespace

AttributeValues attributeValues(const charfile::CharacterImage& image) {
    AttributeValues values;
    values[kLevelRow] = image.LevelWord;
    for (std::size_t slot = 0; slot < 4; ++slot)
        values[kStrengthRow + slot] = image.AttributeBlock[slot];
    values[kLifeRow] = charfile::vital(image, charfile::kLifeAt);
    values[kManaRow] = charfile::vital(image, charfile::kManaAt);
    values[kStaminaRow] = charfile::vital(image, charfile::kStaminaAt);
    if (const auto stat = charfile::statLayout(image.StatPresence)) {
        values[kStatPointsRow] = slotValue(image.AttributeBlock.data(), stat->statPointsSlot);
        values[kSkillPointsRow] = slotValue(image.AttributeBlock.data(), stat->skillPointsSlot);
    }
    if (const auto wealth = charfile::wealthLayout(image.WealthPresence)) {
        values[kExperienceRow] = slotValue(image.WealthBlock.data(), wealth->experienceSlot);
        values[kGoldRow] = slotValue(image.WealthBlock.data(), wealth->goldSlot);
        values[kStashRow] = slotValue(image.WealthBlock.data(), wealth->stashSlot);
    }
    return values;
}

AttributeTexts attributeValueTexts(const charfile::CharacterImage& image) {
    const AttributeValues values = attributeValues(image);
    AttributeTexts texts;
    for (std::size_t row = 0; row < kAttributeRowCount; ++row)
        texts[row] = values[row] ? IntToStr(*values[row]) : kNone;
    return texts;
}

}  // namespace rows

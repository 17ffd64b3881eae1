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

std::string slotText(const std::int32_t* slots, std::optional<std::size_t> slot) {
    return slot ? IntToStr(slots[*slot]) : kNone;
}

}  // namespace

AttributeTexts attributeValueTexts(const charfile::CharacterImage& image) {
    AttributeTexts texts;
    texts.fill(kNone);
    texts[kLevelRow] = IntToStr(image.LevelWord);
    for (std::size_t slot = 0; slot < 4; ++slot)
        texts[kStrengthRow + slot] = IntToStr(image.AttributeBlock[slot]);
    texts[kLifeRow] = IntToStr(charfile::vital(image, charfile::kLifeAt));
    texts[kManaRow] = IntToStr(charfile::vital(image, charfile::kManaAt));
    texts[kStaminaRow] = IntToStr(charfile::vital(image, charfile::kStaminaAt));
    if (const auto stat = charfile::statLayout(image.StatPresence)) {
        texts[kStatPointsRow] = slotText(image.AttributeBlock.data(), stat->statPointsSlot);
        texts[kSkillPointsRow] = slotText(image.AttributeBlock.data(), stat->skillPointsSlot);
    }
    if (const auto wealth = charfile::wealthLayout(image.WealthPresence)) {
        texts[kExperienceRow] = slotText(image.WealthBlock.data(), wealth->experienceSlot);
        texts[kGoldRow] = slotText(image.WealthBlock.data(), wealth->goldSlot);
        texts[kStashRow] = slotText(image.WealthBlock.data(), wealth->stashSlot);
    }
    return texts;
}

}  // namespace rows

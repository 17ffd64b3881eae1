/*
 * Writes the editor's row texts back into a copy of the character image that was read, leaving the
 * input unchanged. applyEditedRows runs its steps in a fixed order: choices, level, attributes,
 * vitals, wealth, skills. A missing text throws EStringListError, an unreadable one EConvertError,
 * and a value past a narrow target's bound ERangeError. Any of these leaves applyEditedRows with
 * no image to return.
 */
#include "rows/edited_rows.h"

#include <cstdint>
#include <optional>

#include "rows/conversion.h"

namespace rows {

namespace {

std::int32_t rowNumber(const std::optional<std::string>& text) {
    // A row with no text throws instead of being read as 0.
    if (!text)
        throw EStringListError(0);
    return StrToInt(*text);
}

// Narrow targets refuse what they cannot hold instead of keeping its low bytes.
std::int32_t checkedNumber(const std::optional<std::string>& text, const std::string& rowName,
                           std::int32_t high) {
    const std::int32_t number = rowNumber(text);
    // The lower bound is 0 too, so -1 throws rather than becoming 65535 in a word or 255 in a
    // byte.
    if (number < 0 || number > high)
        throw ERangeError(rowName, number, 0, high);
    return number;
}

std::uint16_t wordRow(const EditedRows& rows, std::size_t row) {
    // The check uses the full 16-bit range of the word a vital is stored in, not the row's own
    // bound.
    return static_cast<std::uint16_t>(
        checkedNumber(rows.attributes[row], kAttributeRows[row].caption, 0xFFFF));
}

std::uint8_t skillRow(const EditedRows& rows, std::size_t i) {
    std::string name = numberedSkillName(i);
    // The error names the skill by number, with its caption in parentheses when it has one.
    if (!rows.skillCaptions[i].empty())
        name += " (" + rows.skillCaptions[i] + ")";
    return static_cast<std::uint8_t>(checkedNumber(rows.skills[i], name, 0xFF));
}

// Unpicked choices keep the bytes as read: an untouched save changes nothing.
void putChoices(charfile::CharacterImage& image, const EditedRows& rows) {
    auto& header = image.HeaderBlock;
    if (rows.pickedProfi)
        header[charfile::kStatusByte] = charfile::statusByteFromChoice(*rows.pickedProfi);
    if (rows.pickedDifficulty)
        header[charfile::kDifficultyByte] =
            charfile::difficultyByteFromChoice(*rows.pickedDifficulty);
    if (rows.pickedClass)
        header[charfile::kClassByte] = charfile::classByteFromChoice(*rows.pickedClass);
}

// After "Set" on "Level" the header's byte is written too, so the value must
// fit the byte; a word the player did not set goes back as read.
void putLevel(charfile::CharacterImage& image, const EditedRows& rows) {
    // With Level at 300, the word takes it when the player did not press Set. After Set it throws,
    // since the header byte holds at most 255.
    image.LevelWord = static_cast<std::uint16_t>(checkedNumber(rows.attributes[kLevelRow],
                                                               kAttributeRows[kLevelRow].caption,
                                                               rows.levelSet ? 0xFF : 0xFFFF));
    if (rows.levelSet)
        image.HeaderBlock[charfile::kLevelByte] = static_cast<std::uint8_t>(image.LevelWord);
}

void putAttributes(charfile::CharacterImage& image, const EditedRows& rows) {
    for (std::size_t slot = 0; slot < 4; ++slot)
        image.AttributeBlock[slot] = rowNumber(rows.attributes[kStrengthRow + slot]);
    const auto stat = charfile::statLayout(image.StatPresence);
    // Without a known stat layout, the point rows are not written and the block keeps the values
    // as read.
    if (!stat)
        return;
    if (stat->statPointsSlot)
        image.AttributeBlock[*stat->statPointsSlot] = rowNumber(rows.attributes[kStatPointsRow]);
    if (stat->skillPointsSlot)
        image.AttributeBlock[*stat->skillPointsSlot] = rowNumber(rows.attributes[kSkillPointsRow]);
}

void putVitals(charfile::CharacterImage& image, const EditedRows& rows) {
    charfile::setVital(image, charfile::kLifeAt, wordRow(rows, kLifeRow));
    charfile::setVital(image, charfile::kManaAt, wordRow(rows, kManaRow));
    charfile::setVital(image, charfile::kStaminaAt, wordRow(rows, kStaminaRow));
}

// Every listed layout puts experience, gold and stash in rising slots, so this
// order is also the order of the slots.
void putWealth(charfile::CharacterImage& image, const EditedRows& rows) {
    const auto wealth = charfile::wealthLayout(image.WealthPresence);
    // An unknown wealth layout leaves the wealth block as read.
    if (!wealth)
        return;
    const std::array<std::pair<std::optional<std::size_t>, std::size_t>, 3> sources{{
        {wealth->experienceSlot, kExperienceRow},
        {wealth->goldSlot, kGoldRow},
        {wealth->stashSlot, kStashRow},
    }};
    for (const auto& [slot, row] : sources) {
        // A row whose slot this layout lacks is skipped, even if its text is missing.
        if (slot)
            image.WealthBlock[*slot] = rowNumber(rows.attributes[row]);
    }
}

void putSkills(charfile::CharacterImage& image, const EditedRows& rows) {
    // Each skill row must fit a byte.
    for (std::size_t i = 0; i < kSkillRowCount; ++i) image.SkillBlock[i] = skillRow(rows, i);
}

}  // namespace

charfile::CharacterImage applyEditedRows(const charfile::CharacterImage& read,
                                         const EditedRows& rows) {
    // The copy carries every byte no row covers back unchanged.
    charfile::CharacterImage image = read;
    putChoices(image, rows);
    putLevel(image, rows);
    putAttributes(image, rows);
    putVitals(image, rows);
    putWealth(image, rows);
    putSkills(image, rows);
    return image;
}

}  // namespace rows

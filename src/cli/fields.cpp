/*
 * Maps between a character image and the names that users type and read. shownOf decodes the
 * header bytes, attribute values and skill bytes into a Shown view. The lookups match names
 * ignoring case. fieldNamed tries the three choices first, then attribute captions, then skills.
 * "Skill N" works for any class, while a skill's own name works only when the class is known. The
 * class index that shownOf or a set command provides therefore decides which skill names are
 * accepted and shown.
 */
#include "cli/fields.h"

#include <algorithm>
#include <cctype>

#include "charfile/layout.h"
#include "rows/choices.h"
#include "rows/conversion.h"

namespace cli {

namespace {

using rows::kNumberedSkillPrefix;

template <std::size_t N>
std::vector<std::string> itemsOf(const std::array<const char*, N>& items) {
    return {items.begin(), items.end()};
}

// "Skill 1" to "Skill 30" (any case, no leading zeros) as a skill index.
std::optional<std::size_t> numberedSkill(std::string_view name) {
    // The name must be longer than the prefix, so "Skill " with nothing after it is rejected
    // before the digits are examined.
    if (name.size() <= kNumberedSkillPrefix.size() ||
        !sameIgnoringCase(name.substr(0, kNumberedSkillPrefix.size()), kNumberedSkillPrefix))
        return std::nullopt;
    const std::string_view digits = name.substr(kNumberedSkillPrefix.size());
    // One or two digits with no leading zero: "Skill 07" and "Skill 123" are rejected, "Skill 7"
    // is accepted.
    if (digits.size() > 2 || digits.front() == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::size_t number = 0;
    for (char c : digits) number = number * 10 + static_cast<std::size_t>(c - '0');
    // Checked against the number of skill rows, so "Skill 31" is rejected when there are 30 rows.
    // The result is zero-based: "Skill 1" gives 0.
    if (number < 1 || number > rows::kSkillRowCount)
        return std::nullopt;
    return number - 1;
}

}  // namespace

Shown shownOf(const charfile::CharacterImage& image) {
    const auto& header = image.HeaderBlock;
    Shown shown;
    shown.name = latin1ToUtf8(charfile::characterName(image));
    // The choice bytes are read through the charfile converters, so a class that cannot be decoded
    // reaches Shown as no class.
    shown.classIndex = charfile::classChoiceFromByte(header[charfile::kClassByte]);
    shown.difficulty = charfile::difficultyChoiceFromByte(header[charfile::kDifficultyByte]);
    shown.profi = charfile::profiChoiceFromByte(header[charfile::kStatusByte]);
    shown.attributes = rows::attributeValues(image);
    // Skills are copied byte by byte from the skill block, one per skill row.
    for (std::size_t i = 0; i < rows::kSkillRowCount; ++i) shown.skills[i] = image.SkillBlock[i];
    return shown;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    // This std::equal overload compares lengths as well, so a prefix never matches: "Str" against
    // "Strength" is false.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::vector<std::string> choiceItems(FieldKind choice) {
    switch (choice) {
        case FieldKind::Class:
            return itemsOf(rows::kClassItems);
        case FieldKind::Difficulty:
            return itemsOf(rows::kDifficultyItems);
        // Every kind other than Class and Difficulty, the Profi choice among them, gets the Profi
        // items.
        default:
            return itemsOf(rows::kProfiItems);
    }
}

const char* choiceName(FieldKind choice) {
    switch (choice) {
        case FieldKind::Class:
            return "class";
        case FieldKind::Difficulty:
            return "difficulty";
        default:
            return "profi";
    }
}

std::optional<std::string> choiceText(FieldKind choice, std::optional<int> item) {
    if (!item)
        return std::nullopt;
    // at() throws std::out_of_range for an index outside the item list.
    return choiceItems(choice).at(static_cast<std::size_t>(*item));
}

std::optional<int> choiceIndex(FieldKind choice, std::string_view text) {
    const auto items = choiceItems(choice);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (sameIgnoringCase(items[i], text))
            return static_cast<int>(i);
    }
    return std::nullopt;
}

std::string skillCaption(std::optional<int> classIndex, std::size_t skill) {
    // With no known class, a skill is named "Skill N".
    if (!classIndex)
        return rows::numberedSkillName(skill);
    return rows::skillName(*classIndex, skill);
}

std::string fieldName(Field field, std::optional<int> classIndex) {
    switch (field.kind) {
        case FieldKind::Attribute:
            return rows::kAttributeRows.at(field.row).caption;
        case FieldKind::Skill:
            return skillCaption(classIndex, field.row);
        default:
            return choiceName(field.kind);
    }
}

std::optional<Field> attributeNamed(std::string_view name) {
    for (std::size_t row = 0; row < rows::kAttributeRowCount; ++row) {
        if (sameIgnoringCase(name, rows::kAttributeRows[row].caption))
            return Field{FieldKind::Attribute, row};
    }
    return std::nullopt;
}

std::optional<Field> skillNamed(std::string_view name, std::optional<int> classIndex) {
    // "Skill N" is accepted before the class's own skill names and works even when the class is
    // unknown.
    if (const auto skill = numberedSkill(name))
        return Field{FieldKind::Skill, *skill};
    if (!classIndex)
        return std::nullopt;
    for (std::size_t i = 0; i < rows::kSkillRowCount; ++i) {
        if (sameIgnoringCase(name, rows::skillName(*classIndex, i)))
            return Field{FieldKind::Skill, i};
    }
    return std::nullopt;
}

std::optional<Field> fieldNamed(std::string_view name, std::optional<int> classIndex) {
    // The choices are tried first, then attributes, so a caption or a skill name equal to "class",
    // "difficulty" or "profi" resolves to the choice.
    for (const FieldKind choice : {FieldKind::Class, FieldKind::Difficulty, FieldKind::Profi}) {
        if (sameIgnoringCase(name, choiceName(choice)))
            return Field{choice};
    }
    if (const auto attribute = attributeNamed(name))
        return attribute;
    return skillNamed(name, classIndex);
}

std::optional<int> classWithSkill(std::string_view name) {
    // Classes are searched in index order, so a skill name shared by several classes gives the
    // lowest class index.
    for (int k = 0; k < static_cast<int>(rows::kClassCount); ++k) {
        for (std::size_t i = 0; i < rows::kSkillRowCount; ++i) {
            if (sameIgnoringCase(name, rows::skillName(k, i)))
                return k;
        }
    }
    return std::nullopt;
}

std::vector<std::string> namesFor(std::optional<int> classIndex) {
    std::vector<std::string> names;
    for (const FieldKind choice : {FieldKind::Class, FieldKind::Difficulty, FieldKind::Profi})
        names.emplace_back(choiceName(choice));
    for (const auto& row : rows::kAttributeRows) names.emplace_back(row.caption);
    // Skill names are listed only for a known class. Otherwise the caller adds the "Skill N" range
    // itself.
    if (classIndex) {
        for (std::size_t i = 0; i < rows::kSkillRowCount; ++i)
            names.emplace_back(rows::skillName(*classIndex, i));
    }
    return names;
}

}  // namespace cli

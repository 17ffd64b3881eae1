// A character as the tool names and shows it: the name, the three choices, the
// 13 attribute rows and the 30 skill rows, with the window's texts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "charfile/character_image.h"
#include "rows/attribute_rows.h"
#include "rows/message_text.h"
#include "rows/skill_names.h"

namespace cli {

enum class FieldKind { Class, Difficulty, Profi, Attribute, Skill };

struct Field {
    FieldKind kind;
    std::size_t row = 0;  // the attribute row or the skill, 0-based

    friend bool operator==(const Field&, const Field&) = default;
};

// What the window shows. A choice is nullopt where it shows nothing, a row
// where it shows "None".
struct Shown {
    std::string name;  // UTF-8
    std::optional<int> classIndex;
    std::optional<int> difficulty;
    std::optional<int> profi;
    rows::AttributeValues attributes;
    std::array<std::int64_t, rows::kSkillRowCount> skills{};
};

Shown shownOf(const charfile::CharacterImage& image);

using rows::latin1ToUtf8;

bool sameIgnoringCase(std::string_view a, std::string_view b);

// The items of a choice, in the order of its indexes.
std::vector<std::string> choiceItems(FieldKind choice);
// "class", "difficulty", "profi": the keys of set and of the JSON object.
const char* choiceName(FieldKind choice);
// The item's text, or nullopt when `item` is none.
std::optional<std::string> choiceText(FieldKind choice, std::optional<int> item);
// The index of the item named `text` (any case).
std::optional<int> choiceIndex(FieldKind choice, std::string_view text);

// A skill row's name: the class's skill name, or "Skill 3" where the class
// choice shows nothing.
std::string skillCaption(std::optional<int> classIndex, std::size_t skill);

// The field's name as show, set and diff print it.
std::string fieldName(Field field, std::optional<int> classIndex);

// The field called `name` (any case) for a character of class `classIndex`:
// a choice, an attribute caption, a skill of that class, or "Skill 1" to "Skill 30".
std::optional<Field> fieldNamed(std::string_view name, std::optional<int> classIndex);
std::optional<Field> attributeNamed(std::string_view name);
std::optional<Field> skillNamed(std::string_view name, std::optional<int> classIndex);

// The class whose skill table holds `name` (any case), if any.
std::optional<int> classWithSkill(std::string_view name);

// Every name `set` takes for a character of class `classIndex`, in the window's order.
std::vector<std::string> namesFor(std::optional<int> classIndex);

// Adds the full stop the window's error box adds to a message.
using rows::withFullStop;

}  // namespace cli

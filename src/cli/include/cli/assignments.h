// Assignments of `set` and `import`, checked against a character as read and
// turned into the image to save by the window's own save conversion.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "charfile/character_image.h"
#include "cli/fields.h"

namespace cli {

// A field and the value it is given: the number of a row, or a choice's item index.
struct Assignment {
    Field field;
    std::int64_t value = 0;
    std::string valueText;  // as given, for messages
    std::string refusal;    // why the value was not taken (not a number, no item), if so
};

struct Change {
    std::string name;
    std::string from;
    std::string to;
};

struct Plan {
    charfile::CharacterImage image;  // what the save writes
    std::vector<Change> changes;     // in the window's order
    bool writes = false;             // false: every byte to write equals the file's
};

// The class the character has after the assignments.
std::optional<int> classAfter(const Shown& shown, const std::vector<Assignment>& assignments);

// Checks every assignment against `read`: a row that shows "None" cannot be
// set, and a number is taken when it equals what the row shows or lies
// between 0 and the row's editing bound. Raises Refusal with one line per bad
// assignment; nothing is written unless all are good.
Plan planAssignments(const charfile::CharacterImage& read,
                     const std::vector<Assignment>& assignments);

// The value texts of the window: "None", or the number in plain decimal.
std::string rowText(const std::optional<std::int64_t>& value);
std::string choiceShown(FieldKind choice, std::optional<int> item);  // "(empty)" for none

}  // namespace cli

// The conversion of the edited rows and picks back into a CharacterImage on save.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "charfile/character_image.h"
#include "rows/attribute_rows.h"
#include "rows/skill_names.h"

namespace rows {

// The edited state at "Save All". A row without any value is nullopt. Each
// choice index is set only when the user picked an item since the open; the
// level byte of the header is written only when "Set" was pressed on "Level".
struct EditedRows {
    std::array<std::optional<std::string>, kAttributeRowCount> attributes;
    std::array<std::optional<std::string>, kSkillRowCount> skills;
    std::array<std::string, kSkillRowCount> skillCaptions;  // for messages
    std::optional<int> pickedClass;
    std::optional<int> pickedDifficulty;
    std::optional<int> pickedProfi;
    bool levelSet = false;
};

// The image to save: `read` with the edited values put in. Converts and checks
// every row it reads, in the order of the save's steps, before returning;
// raises EConvertError, EStringListError or ERangeError for the first bad row.
charfile::CharacterImage applyEditedRows(const charfile::CharacterImage& read,
                                         const EditedRows& rows);

}  // namespace rows

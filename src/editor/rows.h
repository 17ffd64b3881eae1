// The rows of the two report lists: captions, bounds, the value texts an open
// shows and the conversion of the rows back into a CharacterImage on save.
// No Qt here: value texts are UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "character_image.h"
#include "errors.h"

namespace editor {

inline constexpr std::size_t kAttributeRowCount = 13;
inline constexpr std::size_t kSkillRowCount = 30;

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

struct AttributeRowSpec {
    const char* caption;
    int upperBound;  // SpinEdit1's bound while the row is current
};
extern const std::array<AttributeRowSpec, kAttributeRowCount> kAttributeRows;

// The 155 strings of the skill-name table: five groups of a header string and
// 30 names, in the order of the class choice.
extern const std::array<const char*, 155> kSkillNameTable;
// Name of skill `skill` (0..29) of class `classIndex` (0..4): entry 1 + 31k + i.
const char* skillName(int classIndex, std::size_t skill);

// A save stopped by a number that does not fit where it goes. The message is
// "<row>: <number> is out of range (<low> to <high>)".
class ERangeError final : public charfile::Exception {
  public:
    using Exception::Exception;
};

using AttributeTexts = std::array<std::string, kAttributeRowCount>;
using SkillTexts = std::array<std::string, kSkillRowCount>;

// What the rows show after an open of `image` ("None" where the file holds no value).
AttributeTexts attributeValueTexts(const charfile::CharacterImage& image);
SkillTexts skillValueTexts(const charfile::CharacterImage& image);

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

}  // namespace editor

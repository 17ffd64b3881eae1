/*
 * Builds the JSON object for a character from the view that shownOf gives, and turns JSON into
 * text. A choice that has no item is null, as is an attribute row without a value. Skills are
 * keyed by the skill names of the character's class, or by "Skill N" when the class is unknown.
 */
#include "cli/character_json.h"

#include "cli/fields.h"
#include "rows/attribute_rows.h"

namespace cli {

namespace {

nlohmann::ordered_json orNull(const std::optional<std::string>& text) {
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json();
}

}  // namespace

nlohmann::ordered_json characterJson(const charfile::CharacterImage& image,
                                     const std::string* file) {
    const Shown shown = shownOf(image);
    nlohmann::ordered_json object;
    object["format"] = kFormat;
    // The "file" key is written only when a name is passed. Export passes none, so its output does
    // not depend on where the file was.
    if (file)
        object["file"] = *file;
    object["name"] = shown.name;
    object["class"] = orNull(choiceText(FieldKind::Class, shown.classIndex));
    object["difficulty"] = orNull(choiceText(FieldKind::Difficulty, shown.difficulty));
    object["profi"] = orNull(choiceText(FieldKind::Profi, shown.profi));
    nlohmann::ordered_json& attributes = object["attributes"] = nlohmann::ordered_json::object();
    for (std::size_t row = 0; row < rows::kAttributeRowCount; ++row) {
        const auto& value = shown.attributes[row];
        // Keys follow the order of the attribute rows, because ordered_json keeps insertion order.
        attributes[rows::kAttributeRows[row].caption] =
            value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json();
    }
    nlohmann::ordered_json& skills = object["skills"] = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < rows::kSkillRowCount; ++i)
        skills[skillCaption(shown.classIndex, i)] = shown.skills[i];
    return object;
}

std::string jsonText(const nlohmann::ordered_json& value, int indent) {
    // With the replace handler, invalid UTF-8 in a string, such as a name that did not convert,
    // becomes U+FFFD instead of making dump throw.
    return value.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace cli

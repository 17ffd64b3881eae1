/*
 * Turns assignments to a character's fields into a Plan: the new image, whether it must be
 * written, and the visible changes. planAssignments takes what the file shows and works out the
 * class after all class assignments, so that field names follow it. It checks each assignment with
 * refusalOf and puts the accepted ones into EditedRows that start from the file's own value texts.
 * Refusals are gathered and thrown together before anything is applied. Otherwise the edited rows
 * are applied to the read image, and the shown values are compared before and after.
 */
#include "cli/assignments.h"

#include "cli/tool_error.h"
#include "rows/conversion.h"
#include "rows/edited_rows.h"
#include "rows/row_errors.h"

namespace cli {

namespace {

std::optional<int> shownChoice(const Shown& shown, FieldKind kind) {
    switch (kind) {
        case FieldKind::Class:
            return shown.classIndex;
        case FieldKind::Difficulty:
            return shown.difficulty;
        default:
            // Every kind other than Class and Difficulty reads the profi choice.
            return shown.profi;
    }
}

std::optional<std::int64_t> shownNumber(const Shown& shown, Field field) {
    if (field.kind == FieldKind::Attribute)
        return shown.attributes.at(field.row);
    return shown.skills.at(field.row);
}

std::int64_t editingBound(Field field) {
    if (field.kind == FieldKind::Attribute)
        return rows::kAttributeRows.at(field.row).upperBound;
    // Skill rows share a bound of 255; attribute rows take theirs from the row table.
    return 255;
}

// Why `assignment` cannot be made, or an empty text.
std::string refusalOf(const Shown& shown, const Assignment& assignment, const std::string& name) {
    const Field field = assignment.field;
    const bool row = field.kind == FieldKind::Attribute || field.kind == FieldKind::Skill;
    // The checks run in this order: a row with no value, then the assignment's own refusal, then
    // the range for rows only; a choice passes once its refusal is empty.
    if (row && !shownNumber(shown, field))
        return name +
               ": this file holds no value for it (the row shows \"None\"), so it cannot be set";
    if (!assignment.refusal.empty())
        return name + ": " + assignment.refusal;
    if (!row)
        return {};
    const std::int64_t now = *shownNumber(shown, field);
    const std::int64_t bound = editingBound(field);
    // A value equal to the current one passes even outside 0..bound: with bound 255 and a stored
    // 300, assigning 300 passes while 256 is refused.
    if (assignment.value == now || (assignment.value >= 0 && assignment.value <= bound))
        return {};
    // The range error is built only for its message.
    return rows::ERangeError(name, assignment.valueText, 0, bound).what();
}

void put(rows::EditedRows& edited, const Shown& shown, const Assignment& assignment) {
    const Field field = assignment.field;
    const std::string text = rows::IntToStr(assignment.value);
    switch (field.kind) {
        case FieldKind::Attribute:
            edited.attributes.at(field.row) = text;
            // The header's level byte follows only a level other than the word's.
            if (field.row == rows::kLevelRow &&
                assignment.value != shown.attributes[rows::kLevelRow])
                edited.levelSet = true;
            return;
        case FieldKind::Skill:
            edited.skills.at(field.row) = text;
            return;
        default:
            break;
    }
    // The bytes behind a choice are rewritten only for another item.
    const int item = static_cast<int>(assignment.value);
    // An empty shown choice never equals an item, so any item is then recorded.
    if (shownChoice(shown, field.kind) == item)
        return;
    if (field.kind == FieldKind::Class)
        edited.pickedClass = item;
    else if (field.kind == FieldKind::Difficulty)
        edited.pickedDifficulty = item;
    else
        edited.pickedProfi = item;
}

// Starting from the file's own texts means that rows without an assignment are applied unchanged.
rows::EditedRows unedited(const charfile::CharacterImage& read) {
    rows::EditedRows edited;
    const auto attributes = rows::attributeValueTexts(read);
    std::copy(attributes.begin(), attributes.end(), edited.attributes.begin());
    const auto skills = rows::skillValueTexts(read);
    std::copy(skills.begin(), skills.end(), edited.skills.begin());
    return edited;
}

std::vector<Change> changesBetween(const Shown& before, const Shown& after) {
    std::vector<Change> changes;
    for (const FieldKind choice : {FieldKind::Class, FieldKind::Difficulty, FieldKind::Profi}) {
        const auto from = shownChoice(before, choice);
        const auto to = shownChoice(after, choice);
        if (from != to)
            changes.push_back(
                {choiceName(choice), choiceShown(choice, from), choiceShown(choice, to)});
    }
    for (std::size_t row = 0; row < rows::kAttributeRowCount; ++row) {
        if (before.attributes[row] != after.attributes[row])
            changes.push_back({rows::kAttributeRows[row].caption, rowText(before.attributes[row]),
                               rowText(after.attributes[row])});
    }
    for (std::size_t i = 0; i < rows::kSkillRowCount; ++i) {
        // Skill captions follow the class after the change, not the class before it.
        if (before.skills[i] != after.skills[i])
            changes.push_back({skillCaption(after.classIndex, i), rowText(before.skills[i]),
                               rowText(after.skills[i])});
    }
    return changes;
}

}  // namespace

std::string rowText(const std::optional<std::int64_t>& value) {
    return value ? rows::IntToStr(*value) : rows::kNone;
}

std::string choiceShown(FieldKind choice, std::optional<int> item) {
    return choiceText(choice, item).value_or("(empty)");
}

std::optional<int> classAfter(const Shown& shown, const std::vector<Assignment>& assignments) {
    std::optional<int> classIndex = shown.classIndex;
    // The last accepted class assignment wins; refused ones leave the class as shown.
    for (const Assignment& assignment : assignments) {
        if (assignment.field.kind == FieldKind::Class && assignment.refusal.empty())
            classIndex = static_cast<int>(assignment.value);
    }
    return classIndex;
}

Plan planAssignments(const charfile::CharacterImage& read,
                     const std::vector<Assignment>& assignments) {
    const Shown shown = shownOf(read);
    const std::optional<int> classIndex = classAfter(shown, assignments);
    std::string refusals;
    rows::EditedRows edited = unedited(read);
    for (const Assignment& assignment : assignments) {
        const std::string refusal =
            refusalOf(shown, assignment, fieldName(assignment.field, classIndex));
        // Refusals are joined one per line, in the order the assignments were given.
        if (!refusal.empty())
            refusals += (refusals.empty() ? "" : "\n") + refusal;
        else
            put(edited, shown, assignment);
    }
    if (!refusals.empty())
        throw Refusal(refusals);
    Plan plan;
    plan.image = rows::applyEditedRows(read, edited);
    // SeenBytes is taken from the read image, so the comparison below cannot differ on it.
    plan.image.SeenBytes = read.SeenBytes;
    plan.writes = !(plan.image == read);
    plan.changes = changesBetween(shown, shownOf(plan.image));
    return plan;
}

}  // namespace cli

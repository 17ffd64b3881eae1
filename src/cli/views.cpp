/*
 * Turns character images into the text the show subcommand prints and into the list of differences
 * between two images. Both go through `shownOf`, which yields the values the window shows.
 * `showText` lays them out as padded label/value lines. `differences` compares, in order, the
 * name, the three choice fields, the attribute rows and the skill rows, keeping a JSON and a text
 * form of each side. `localTimeText` formats a time in local time.
 */
#include "cli/views.h"

#include "cli/assignments.h"
#include "cli/fields.h"

namespace cli {

namespace {

using Json = nlohmann::ordered_json;

// Label columns: 12 for the top lines, 21 for the indented attribute and skill captions.
constexpr std::size_t kLabelWidth = 12;
constexpr std::size_t kCaptionWidth = 21;

// A label at or beyond `width` is not cut, so the value follows it directly; "Name:" (5
// characters) gets 7 spaces.
void line(std::string& text, const std::string& label, const std::string& value,
          std::size_t width) {
    text += label;
    if (label.size() < width)
        text.append(width - label.size(), ' ');
    text += value;
    text += '\n';
}

// A choice with no text becomes JSON null rather than an empty string.
Json choiceJson(FieldKind choice, std::optional<int> item) {
    const auto shown = choiceText(choice, item);
    return shown ? Json(*shown) : Json();
}

Json numberJson(const std::optional<std::int64_t>& value) {
    return value ? Json(*value) : Json();
}

// Equality is judged on the JSON values alone; the text forms are carried only for display.
void compare(std::vector<Difference>& found, std::string name, Json from, Json to,
             std::string fromText, std::string toText) {
    if (from != to)
        found.push_back({std::move(name), std::move(from), std::move(to), std::move(fromText),
                         std::move(toText)});
}

// Any kind other than Class or Difficulty reads `profi`.
std::optional<int> shownChoice(const Shown& shown, FieldKind choice) {
    if (choice == FieldKind::Class)
        return shown.classIndex;
    return choice == FieldKind::Difficulty ? shown.difficulty : shown.profi;
}

}  // namespace

std::string showText(const charfile::CharacterImage& image, const std::string& file) {
    const Shown shown = shownOf(image);
    std::string text;
    line(text, "File:", file, kLabelWidth);
    line(text, "Name:", shown.name, kLabelWidth);
    line(text, "Class:", choiceText(FieldKind::Class, shown.classIndex).value_or(""), kLabelWidth);
    line(text, "Difficult:", choiceText(FieldKind::Difficulty, shown.difficulty).value_or(""),
         kLabelWidth);
    line(text, "Profi:", choiceText(FieldKind::Profi, shown.profi).value_or(""), kLabelWidth);
    text += "Charakter\n";
    for (std::size_t row = 0; row < rows::kAttributeRowCount; ++row)
        line(text, std::string("  ") + rows::kAttributeRows[row].caption,
             rowText(shown.attributes[row]), kCaptionWidth);
    text += "Skills\n";
    for (std::size_t i = 0; i < rows::kSkillRowCount; ++i)
        line(text, "  " + skillCaption(shown.classIndex, i), rowText(shown.skills[i]),
             kCaptionWidth);
    return text;
}

std::vector<Difference> differences(const charfile::CharacterImage& a,
                                    const charfile::CharacterImage& b) {
    const Shown from = shownOf(a);
    const Shown to = shownOf(b);
    std::vector<Difference> found;
    compare(found, "name", from.name, to.name, from.name, to.name);
    for (const FieldKind choice : {FieldKind::Class, FieldKind::Difficulty, FieldKind::Profi}) {
        const auto x = shownChoice(from, choice);
        const auto y = shownChoice(to, choice);
        compare(found, choiceName(choice), choiceJson(choice, x), choiceJson(choice, y),
                choiceShown(choice, x), choiceShown(choice, y));
    }
    for (std::size_t row = 0; row < rows::kAttributeRowCount; ++row) {
        const auto& x = from.attributes[row];
        const auto& y = to.attributes[row];
        compare(found, rows::kAttributeRows[row].caption, numberJson(x), numberJson(y), rowText(x),
                rowText(y));
    }
    // Skill captions depend on the class; when the two images differ in class, an empty optional
    // is passed instead of either class.
    const auto skillClass =
        from.classIndex == to.classIndex ? from.classIndex : std::optional<int>();
    for (std::size_t i = 0; i < rows::kSkillRowCount; ++i)
        compare(found, skillCaption(skillClass, i), from.skills[i], to.skills[i],
                rowText(from.skills[i]), rowText(to.skills[i]));
    return found;
}

std::string localTimeText(std::time_t when) {
    // Stays empty if `localtime` fails, so the result is then an empty string; 64 characters hold
    // the 19-character format.
    char text[64] = "";
    if (const std::tm* local = std::localtime(&when))
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
    return text;
}

}  // namespace cli

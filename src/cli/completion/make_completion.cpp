// Writes the bash completion from its template, with the names `set` takes in
// place of its markers: @NAMES@ the choices, the attribute captions and
// "Skill 1" to "Skill 30"; @CLASS_SKILLS@ a case arm per class with its skill
// names; @ALL_SKILLS@ every class's; @CLASS_ITEMS@ and the like the choices' items.
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "rows/attribute_rows.h"
#include "rows/choices.h"
#include "rows/skill_names.h"

namespace {

// A word in single quotes, as bash reads it back.
std::string quoted(const std::string& name) {
    std::string text = "'";
    for (const char c : name) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

std::string namesList() {
    std::ostringstream names;
    auto add = [&](const std::string& name) { names << "        " << quoted(name) << '\n'; };
    for (const char* choice : {"class", "difficulty", "profi"}) add(choice);
    for (const auto& row : rows::kAttributeRows) add(row.caption);
    for (std::size_t i = 0; i < rows::kSkillRowCount; ++i) add(rows::numberedSkillName(i));
    std::string text = names.str();
    text.pop_back();
    return text;
}

std::string classSkills() {
    std::ostringstream arms;
    for (int k = 0; k < static_cast<int>(rows::kClassCount); ++k) {
        arms << "        " << rows::kClassItems[static_cast<std::size_t>(k)] << ") skills=(";
        for (std::size_t i = 0; i < rows::kSkillRowCount; ++i)
            arms << (i ? " " : "") << quoted(rows::skillName(k, i));
        arms << ") ;;\n";
    }
    std::string text = arms.str();
    text.pop_back();
    return text;
}

std::string allSkills() {
    std::set<std::string> seen;
    std::string text;
    for (int k = 0; k < static_cast<int>(rows::kClassCount); ++k) {
        for (std::size_t i = 0; i < rows::kSkillRowCount; ++i) {
            const std::string name = rows::skillName(k, i);
            if (seen.insert(name).second)
                text += (text.empty() ? "" : " ") + quoted(name);
        }
    }
    return text;
}

template <typename Items>
std::string words(const Items& items) {
    std::string text;
    for (const char* item : items) text += (text.empty() ? "" : " ") + std::string(item);
    return text;
}

// Every `marker` in `text`; false when there is none.
bool replace(std::string& text, const std::string& marker, const std::string& with) {
    std::size_t at = text.find(marker);
    if (at == std::string::npos)
        return false;
    for (; at != std::string::npos; at = text.find(marker, at + with.size()))
        text.replace(at, marker.size(), with);
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::cerr << "usage: make_completion TEMPLATE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::stringstream text;
    text << in.rdbuf();
    std::string completion = text.str();
    const std::pair<const char*, std::string> markers[] = {
        {"@NAMES@", namesList()},
        {"@CLASS_SKILLS@", classSkills()},
        {"@ALL_SKILLS@", allSkills()},
        {"@CLASS_ITEMS@", words(rows::kClassItems)},
        {"@DIFFICULTY_ITEMS@", words(rows::kDifficultyItems)},
        {"@PROFI_ITEMS@", words(rows::kProfiItems)},
    };
    for (const auto& [marker, with] : markers) {
        if (!in || !replace(completion, marker, with)) {
            std::cerr << "make_completion: no " << marker << " in " << argv[1] << '\n';
            return 1;
        }
    }
    std::ofstream out(argv[2]);
    out << completion;
    return out ? 0 : 1;
}

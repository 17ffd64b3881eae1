// Writes the bash completion from its template, with every name `set` takes
// (the choices, the attribute captions, "Skill 1" to "Skill 30" and the skill
// names of every class) in place of @NAMES@.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "rows/attribute_rows.h"
#include "rows/skill_names.h"

namespace {

std::string namesList() {
    std::ostringstream names;
    auto add = [&](const std::string& name) { names << "        '" << name << "'\n"; };
    for (const char* choice : {"class", "difficulty", "profi"}) add(choice);
    for (const auto& row : rows::kAttributeRows) add(row.caption);
    for (std::size_t i = 1; i <= rows::kSkillRowCount; ++i) add("Skill " + std::to_string(i));
    for (int k = 0; k < static_cast<int>(rows::kClassCount); ++k) {
        for (std::size_t i = 0; i < rows::kSkillRowCount; ++i) add(rows::skillName(k, i));
    }
    std::string text = names.str();
    text.pop_back();
    return text;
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
    const std::string marker = "@NAMES@";
    const std::size_t at = completion.find(marker);
    if (!in || at == std::string::npos) {
        std::cerr << "make_completion: no " << marker << " in " << argv[1] << '\n';
        return 1;
    }
    completion.replace(at, marker.size(), namesList());
    std::ofstream out(argv[2]);
    out << completion;
    return out ? 0 : 1;
}

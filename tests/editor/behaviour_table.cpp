/*
 * Implements the BehaviourTable reads that need the window's own object: the file name and the
 * current attribute row come through TForm1TestAccess from window->behaviour(), and windowState()
 * flattens the controls into "name = value" lines in a fixed order, so two snapshots compared line
 * by line name what an open or an edit changed.
 */
#include "behaviour_table.h"

#include "form_test_access.h"
#include "rows/attribute_rows.h"
#include "rows/skill_names.h"

namespace tables {

std::string BehaviourTable::currentFileName() {
    return editor::TForm1TestAccess::currentFileName(window->behaviour());
}

int BehaviourTable::currentAttributeRow() {
    return editor::TForm1TestAccess::currentAttributeRow(window->behaviour());
}

std::vector<std::string> BehaviourTable::windowState() {
    std::vector<std::string> lines;
    auto add = [&lines](const std::string& what, const std::string& value) {
        lines.push_back(what + " = " + value);
    };
    auto enabled = [this](Control control) {
        return window->enabled(control) ? std::string("enabled") : std::string("disabled");
    };
    add("CurrentFileName", currentFileName());
    add("Edit2", window->text(Control::Edit2));
    for (const auto& [name, choice] :
         {std::pair{"ComboBox2", Control::ComboBox2}, std::pair{"ComboBox3", Control::ComboBox3},
          std::pair{"ComboBox4", Control::ComboBox4}})
        add(name, std::to_string(window->itemIndex(choice)) + " " + enabled(choice));
    add("SpinEdit1", window->text(Control::SpinEdit1) + " " + enabled(Control::SpinEdit1) +
                         " max " + std::to_string(window->maxValue(Control::SpinEdit1)));
    add("SpinEdit2", window->text(Control::SpinEdit2) + " " + enabled(Control::SpinEdit2));
    for (const auto& [name, button] :
         {std::pair{"Button3", Control::Button3}, std::pair{"Button4", Control::Button4},
          std::pair{"Update1", Control::Update1}})
        add(name, enabled(button));
    // Rows run from 0 up to the counts in rows::, each as caption and value; a row without a value
    // reads "<no value>", which keeps it apart from a row holding an empty text.
    for (const auto& [list, count] : {std::pair{List::ListView1, int(rows::kAttributeRowCount)},
                                      std::pair{List::ListView2, int(rows::kSkillRowCount)}}) {
        for (int row = 0; row < count; ++row)
            add("row", window->caption(list, row) + ": " +
                           window->value(list, row).value_or("<no value>"));
    }
    return lines;
}

}  // namespace tables

/*
 * Answers name lookups on a form description by a linear scan of its rows, and lists a parent's
 * children in row order.
 */
#include "editor/form_description.h"

#include <algorithm>
#include <stdexcept>

namespace editor {

std::size_t FormDescription::indexOf(std::string_view name) const {
    // The first row with the name wins; a missing name throws with a message such as "Form1 has no
    // control Foo".
    const auto row = std::find_if(controls.begin(), controls.end(),
                                  [name](const ControlDescription& c) { return c.name == name; });
    if (row == controls.end())
        throw std::out_of_range(this->name + " has no control " + std::string(name));
    return static_cast<std::size_t>(row - controls.begin());
}

const ControlDescription& FormDescription::control(std::string_view name) const {
    return controls[indexOf(name)];
}

std::vector<const ControlDescription*> FormDescription::childrenOf(std::string_view parent) const {
    std::vector<const ControlDescription*> children;
    for (const ControlDescription& c : controls) {
        if (c.parent == parent)
            children.push_back(&c);
    }
    return children;
}

}  // namespace editor

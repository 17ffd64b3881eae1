// What every front end relies on when it loops over a form's description.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "editor/backups_description.h"
#include "editor/form_description.h"

namespace {

using editor::ControlKind;

// Lists the kinds a front end lets take the keyboard focus; every other kind, labels and tab
// sheets among them, must stay out of the focus order.
bool takesFocus(ControlKind kind) {
    switch (kind) {
        case ControlKind::PageControl:
        case ControlKind::Button:
        case ControlKind::Edit:
        case ControlKind::ComboBox:
        case ControlKind::ListView:
        case ControlKind::SpinEdit:
        case ControlKind::ListBox:
            return true;
        default:
            return false;
    }
}

// Each test runs once for each form description given at the instantiation below, and only reads
// the description it points at.
class FormDescriptionShape : public ::testing::TestWithParam<const editor::FormDescription*> {};

TEST_P(FormDescriptionShape, NamesAreUniqueAndParentsComeBeforeTheirChildren) {
    const editor::FormDescription& form = *GetParam();
    // The form's own name is seeded so top-level controls, whose parent is the form, pass the
    // parent check; a control listed before its parent finds no parent in the set and fails.
    std::set<std::string> seen{form.name};
    for (const auto& control : form.controls) {
        SCOPED_TRACE(control.name);
        EXPECT_TRUE(seen.count(control.parent)) << "parent " << control.parent;
        EXPECT_TRUE(seen.insert(control.name).second) << "named twice";
        // A control must be a tab sheet exactly when its parent is a page control. The form name
        // is tested first because control() takes only control names and throws on others, as the
        // last test shows.
        const bool onPages = control.parent != form.name &&
                             form.control(control.parent).kind == ControlKind::PageControl;
        EXPECT_EQ(onPages, control.kind == ControlKind::TabSheet);
    }
}

TEST_P(FormDescriptionShape, EveryControlThatTakesTheFocusStandsOnceInTheFocusOrder) {
    const editor::FormDescription& form = *GetParam();
    // A multiset keeps duplicates, so a name listed twice counts 2 and fails the 1 expected for a
    // focus-taking control.
    std::multiset<std::string> ordered(form.focusOrder.begin(), form.focusOrder.end());
    for (const auto& control : form.controls)
        EXPECT_EQ(ordered.count(control.name), takesFocus(control.kind) ? 1u : 0u) << control.name;
    // With the counts above, this catches entries in the focus order that name no control.
    EXPECT_EQ(ordered.size(), form.focusOrder.size());
}

// A front end without a tab order of its own creates siblings in row order.
TEST_P(FormDescriptionShape, SiblingsStandInTheFocusOrderAndEachLabelRightBeforeItsControl) {
    const editor::FormDescription& form = *GetParam();
    // Gives the name's position in the focus order, or the order's size when it is absent.
    auto focusIndex = [&](const std::string& name) {
        return std::find(form.focusOrder.begin(), form.focusOrder.end(), name) -
               form.focusOrder.begin();
    };
    for (const auto& parent : form.controls) {
        // last starts at -1 so that a first focus-taking child at index 0 passes; each later one
        // must stand after the one before it, and children that take no focus are skipped.
        long last = -1;
        for (const auto* child : form.childrenOf(parent.name)) {
            if (!takesFocus(child->kind))
                continue;
            EXPECT_GT(focusIndex(child->name), last) << child->name;
            last = focusIndex(child->name);
        }
    }
    // A control that names another through labelFor must be a Label and must be followed directly
    // by that control; the ASSERT stops the check from reading past the last row.
    for (std::size_t i = 0; i < form.controls.size(); ++i) {
        const auto& control = form.controls[i];
        if (control.labelFor.empty())
            continue;
        EXPECT_EQ(control.kind, ControlKind::Label) << control.name;
        ASSERT_LT(i + 1, form.controls.size()) << control.name;
        EXPECT_EQ(form.controls[i + 1].name, control.labelFor) << control.name;
    }
}

// The last argument names each instance after its form, so a failure shows which description
// broke.
INSTANTIATE_TEST_SUITE_P(Forms, FormDescriptionShape,
                         ::testing::Values(&editor::form1Description(),
                                           &editor::backupsFormDescription()),
                         [](const auto& info) { return info.param->name; });

// control() reports an unknown name by throwing std::out_of_range.
TEST(FormDescription, AnUnknownNameIsRefused) {
    EXPECT_THROW(editor::form1Description().control("Button9"), std::out_of_range);
}

}  // namespace

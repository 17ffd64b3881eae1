// Form1 as a user must find it, written from what the window is to be and not
// from the program's own description: each window's tests check its real
// controls against these tables.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "editor/form_description.h"

namespace formexpect {

struct ExpectedControl {
    std::string name;
    editor::ControlKind kind;
    std::string parent;
    std::string text;     // a page's tab caption, a field's starting text
    editor::Place place;  // a tab sheet's is its page control's
    bool enabled;         // at start
    int maxLength;        // characters; 0: no limit stated
};

struct ExpectedForm {
    std::string caption;
    int clientWidth;
    int clientHeight;
    std::vector<ExpectedControl> controls;
    // The items of each list and drop-down list, in order.
    std::vector<std::pair<std::string, std::vector<std::string>>> items;
    std::vector<std::pair<std::string, std::vector<editor::Column>>> columns;
    std::vector<std::pair<std::string, long long>> maxValues;
    std::vector<std::pair<std::string, int>> itemHeights;
    std::vector<std::string> bold;
    std::vector<std::string> readOnly;
    // Tab's order within each parent; a page control leads into its shown page.
    std::vector<std::pair<std::string, std::vector<std::string>>> focusOrder;

    const ExpectedControl& control(const std::string& name) const;
    const std::vector<std::string>& itemsOf(const std::string& name) const;
};

const ExpectedForm& form1();

// A text the program chooses itself (the credit, the copyright and contact
// lines): any that is not empty.
inline constexpr const char* kOurOwnText = "(a text of our own)";
bool textMatches(const std::string& expected, const std::string& shown);

// Tab's way once round from Button2 with every control enabled, page
// `shownPage1` of PageControl1 and `shownPage2` of PageControl2 shown.
std::vector<std::string> tabChain(int shownPage1, int shownPage2);

}  // namespace formexpect

/*
 * Holds the expected layout of the editor's main window as data and answers questions about it.
 * makeForm1 builds the tables, and form1 keeps them in a function-local static. Lookups are linear
 * searches by name that throw std::out_of_range on a missing entry. tabChain turns the per-parent
 * focus lists into one tab sequence by descending into whichever page of each page control is
 * chosen as shown.
 */
#include "form1_expected.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace formexpect {

namespace {

using enum editor::ControlKind;

ExpectedForm makeForm1() {
    ExpectedForm form;
    form.caption = "Duskmarrow - Editor v1.5 (beta)";
    form.clientWidth = 371;
    form.clientHeight = 252;
    // Tab sheets leave place empty. The SpinEdit limits of 9 and 3 characters match the digit
    // counts of their maximum values, 999999999 and 255.
    form.controls = {
        // name, kind, parent, text, place, enabled at start, length limit
        {"PageControl1", PageControl, "Form1", "", {9, 8, 352, 208}, true, 0},
        {"TabSheet1", TabSheet, "PageControl1", "General", {}, true, 0},
        {"TabSheet2", TabSheet, "PageControl1", "Settings", {}, true, 0},
        {"TabSheet3", TabSheet, "PageControl1", "Info", {}, true, 0},
        {"Button2", Button, "Form1", "Close", {10, 223, 75, 23}, true, 0},
        {"Update1", Button, "Form1", "Save All", {88, 223, 75, 23}, false, 0},

        {"Panel1", Panel, "TabSheet1", "Panel1", {10, 11, 123, 103}, true, 0},
        {"Image1", Picture, "Panel1", "", {1, 1, 121, 101}, true, 0},
        {"Label1",
         Label,
         "TabSheet1",
         "Duskmarrow - Savegame\n           Editor",
         {177, 31, 120, 26},
         true,
         0},
        {"Label2", Label, "TabSheet1", kOurOwnText, {184, 69, 108, 13}, true, 0},
        {"Bevel1", Bevel, "TabSheet1", "", {5, 136, 332, 2}, true, 0},

        {"GroupBox1", GroupBox, "TabSheet2", "Savegame:", {10, 7, 133, 53}, true, 0},
        {"Button1", Button, "GroupBox1", "Open...", {10, 20, 75, 23}, true, 0},
        {"Label5", Label, "TabSheet2", "Name:", {10, 71, 31, 13}, true, 0},
        {"Edit2", Edit, "TabSheet2", "", {56, 68, 88, 21}, true, 15},
        {"Label6", Label, "TabSheet2", "Class:", {10, 100, 28, 13}, true, 0},
        {"ComboBox2", ComboBox, "TabSheet2", "", {56, 96, 88, 21}, false, 0},
        {"Label7", Label, "TabSheet2", "Difficult:", {10, 128, 38, 13}, true, 0},
        {"ComboBox3", ComboBox, "TabSheet2", "", {56, 124, 88, 21}, false, 0},
        {"Label3", Label, "TabSheet2", "Profi:", {10, 158, 24, 13}, true, 0},
        {"ComboBox4", ComboBox, "TabSheet2", "", {56, 152, 88, 21}, false, 0},
        {"PageControl2", PageControl, "TabSheet2", "", {152, 7, 185, 166}, true, 0},
        {"TabSheet4", TabSheet, "PageControl2", "Charakter", {}, true, 0},
        {"TabSheet5", TabSheet, "PageControl2", "Skills", {}, true, 0},

        {"ListView1", ListView, "TabSheet4", "", {6, 6, 165, 95}, true, 0},
        {"SpinEdit1", SpinEdit, "TabSheet4", "0", {5, 110, 90, 21}, false, 9},
        {"Button3", Button, "TabSheet4", "Set", {98, 108, 75, 23}, false, 0},

        {"ListView2", ListView, "TabSheet5", "", {6, 6, 165, 95}, true, 0},
        {"SpinEdit2", SpinEdit, "TabSheet5", "0", {5, 110, 90, 21}, false, 3},
        {"Button4", Button, "TabSheet5", "Set", {98, 108, 75, 23}, false, 0},

        {"ListBox1", ListBox, "TabSheet3", "", {10, 11, 271, 116}, true, 0},
        {"Image2", Picture, "TabSheet3", "", {296, 12, 32, 32}, true, 0},
    };
    // ListView2 lists 30 empty strings, so only its row count is fixed. Entries equal to
    // kOurOwnText are matched by textMatches against any non-empty text.
    form.items = {
        {"ComboBox2", {"Amazon", "Sorceress", "Necromancer", "Paladin", "Barbarian"}},
        {"ComboBox3", {"Normal", "Nightmare", "Hell"}},
        {"ComboBox4", {"No", "Yes"}},
        {"ListView1",
         {"Level", "Experience", "Strength", "Energy", "Dexterity", "Vitality", "Life", "Mana",
          "Stamina", "Gold", "Stash", "Stat Points", "Skill Points"}},
        {"ListView2", std::vector<std::string>(30)},
        {"ListBox1",
         {"Duskmarrow - Savegame Editor v1.5(beta)", kOurOwnText, "",
          "The Authors of this program is by no means ",
          "responsible for any loss of data incurred by ",
          "the use of this product or any infringement of",
          "copyright or licensing laws that using this ", "product may break.", "",
          "Send me mail for any bugs you find or", "for suggestions in how it can be improved.", "",
          kOurOwnText}},
    };
    form.columns = {
        {"ListView1", {{"Attributes:", 75}, {"Points:", 76}}},
        {"ListView2", {{"Skills:", 100}, {"Points:", 51}}},
    };
    form.maxValues = {{"SpinEdit1", 999999999}, {"SpinEdit2", 255}};
    form.itemHeights = {{"ComboBox2", 13}, {"ComboBox3", 13}, {"ComboBox4", 13}, {"ListBox1", 13}};
    form.bold = {"Label1"};
    form.readOnly = {"Edit2"};
    // Lists are in tab order, not screen order. TabSheet1 has none, so with page 0 of PageControl1
    // shown the chain is just Button2, PageControl1, Update1.
    form.focusOrder = {
        {"Form1", {"Button2", "PageControl1", "Update1"}},
        {"TabSheet1", {}},
        {"TabSheet2", {"ComboBox2", "ComboBox3", "Button1", "Edit2", "PageControl2", "ComboBox4"}},
        {"TabSheet4", {"ListView1", "SpinEdit1", "Button3"}},
        {"TabSheet5", {"SpinEdit2", "Button4", "ListView2"}},
        {"TabSheet3", {"ListBox1"}},
    };
    return form;
}

// Returns a reference into pairs, valid while pairs lives; the first entry with the name wins.
template <class Pairs>
const auto& valueOf(const Pairs& pairs, const std::string& name) {
    const auto found = std::find_if(pairs.begin(), pairs.end(),
                                    [&name](const auto& pair) { return pair.first == name; });
    if (found == pairs.end())
        throw std::out_of_range("no such entry: " + name);
    return found->second;
}

// Each name is appended before descending, so a page control comes ahead of its page's controls
// and the tab sheets themselves never appear. An out-of-range shown index throws from at(). For
// tabChain(1, 0) the result is Button2, PageControl1, ComboBox2, ComboBox3, Button1, Edit2,
// PageControl2, ListView1, SpinEdit1, Button3, ComboBox4, Update1.
void walk(const ExpectedForm& form, const std::string& parent, const int (&shown)[2],
          std::vector<std::string>& chain) {
    static const std::vector<std::string> pages1 = {"TabSheet1", "TabSheet2", "TabSheet3"};
    static const std::vector<std::string> pages2 = {"TabSheet4", "TabSheet5"};
    for (const std::string& name : valueOf(form.focusOrder, parent)) {
        chain.push_back(name);
        if (name == "PageControl1")
            walk(form, pages1.at(static_cast<std::size_t>(shown[0])), shown, chain);
        else if (name == "PageControl2")
            walk(form, pages2.at(static_cast<std::size_t>(shown[1])), shown, chain);
    }
}

}  // namespace

// The placeholder is compared by content, so any non-empty shown text passes for it, and every
// other text must match exactly.
bool textMatches(const std::string& expected, const std::string& shown) {
    return expected == kOurOwnText ? !shown.empty() : shown == expected;
}

// Linear search; the first control with the name is returned.
const ExpectedControl& ExpectedForm::control(const std::string& name) const {
    for (const ExpectedControl& c : controls) {
        if (c.name == name)
            return c;
    }
    throw std::out_of_range("no such control: " + name);
}

const std::vector<std::string>& ExpectedForm::itemsOf(const std::string& name) const {
    return valueOf(items, name);
}

// Built on the first call and kept for the program's life, so returned references stay valid.
const ExpectedForm& form1() {
    static const ExpectedForm form = makeForm1();
    return form;
}

// Both indexes count from 0: PageControl1 has pages 0 to 2 and PageControl2 pages 0 to 1.
std::vector<std::string> tabChain(int shownPage1, int shownPage2) {
    std::vector<std::string> chain;
    walk(form1(), "Form1", {shownPage1, shownPage2}, chain);
    return chain;
}

}  // namespace formexpect

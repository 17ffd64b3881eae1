/*
 * Describes Form1 once for every front end. A Row builder fills a ControlDescription through
 * chained setters, helpers stamp out the repeated shapes, and form1Controls lists each parent
 * before its children. form1Description builds the whole on its first call and returns that object
 * afterwards.
 */
#include <iterator>
#include <string>
#include <utility>

#include "editor/form_description.h"
#include "editor/info_texts.h"
#include "rows/attribute_rows.h"
#include "rows/choices.h"
#include "rows/skill_names.h"

namespace editor {

namespace {

// Item height in pixels at 96 DPI, shared by the three choices and ListBox1.
constexpr int kItemHeight = 13;

// One row of the table: the settings every control has, then what only some have.
class Row {
  public:
    // Fields the constructor does not set keep ControlDescription's defaults: enabled, not
    // read-only, no limits, no items, PictureId::None.
    Row(ControlKind kind, std::string name, std::string parent, Place place,
        std::string text = {}) {
        row_.kind = kind;
        row_.name = std::move(name);
        row_.parent = std::move(parent);
        row_.place = place;
        row_.text = std::move(text);
    }
    // Each setter works only on a temporary Row, writes one field and passes the row on, so a
    // chain such as Row(...).disabled().bold() ends in the conversion below.
    Row&& disabled() && { return set(row_.enabled, false); }
    Row&& readOnly() && { return set(row_.readOnly, true); }
    Row&& bold() && { return set(row_.bold, true); }
    Row&& maxLength(int length) && { return set(row_.maxLength, length); }
    Row&& maxValue(long long value) && { return set(row_.maxValue, value); }
    Row&& itemHeight(int height) && { return set(row_.itemHeight, height); }
    Row&& items(std::vector<std::string> items) && { return set(row_.items, std::move(items)); }
    Row&& columns(std::vector<Column> columns) && { return set(row_.columns, std::move(columns)); }
    Row&& labelFor(std::string name) && { return set(row_.labelFor, std::move(name)); }
    Row&& accessibleName(std::string name) && { return set(row_.accessibleName, std::move(name)); }
    Row&& picture(PictureId picture) && { return set(row_.picture, picture); }
    // Moves the description out; callable only on a temporary, so each chain converts once.
    operator ControlDescription() && { return std::move(row_); }

  private:
    template <class Field, class Value>
    Row&& set(Field& field, Value&& value) {
        field = std::forward<Value>(value);
        return std::move(*this);
    }

    ControlDescription row_;
};

// Copies any range of string-like entries, such as a constant array, into owned strings for a
// row's items.
template <class Strings>
std::vector<std::string> textsOf(const Strings& strings) {
    return {std::begin(strings), std::end(strings)};
}

// One caption per entry of rows::kAttributeRows, in table order, so row i of ListView1 is
// attribute row i.
std::vector<std::string> attributeCaptions() {
    std::vector<std::string> captions;
    for (const auto& row : rows::kAttributeRows) captions.emplace_back(row.caption);
    return captions;
}

// Every button is 75 by 23 pixels; only the name, parent, caption and corner vary.
Row button(std::string name, std::string parent, std::string caption, int left, int top) {
    return {ControlKind::Button,
            std::move(name),
            std::move(parent),
            {left, top, 75, 23},
            std::move(caption)};
}

// Settings labels always sit on TabSheet2 and record in labelFor the control they name.
Row settingsLabel(std::string name, std::string text, Place place, std::string field) {
    return std::move(Row(ControlKind::Label, std::move(name), "TabSheet2", place, std::move(text))
                         .labelFor(std::move(field)));
}

Row tabSheet(std::string name, std::string parent, std::string caption) {
    return {ControlKind::TabSheet, std::move(name), std::move(parent), {}, std::move(caption)};
}

// Disabled and showing nothing until the first open.
Row choice(std::string name, int top, std::vector<std::string> items) {
    // Every choice is 88 wide at left 56 on TabSheet2; only the top differs: 96, 124 and 152 for
    // ComboBox2, ComboBox3 and ComboBox4.
    return std::move(Row(ControlKind::ComboBox, std::move(name), "TabSheet2", {56, top, 88, 21})
                         .disabled()
                         .itemHeight(kItemHeight)
                         .items(std::move(items)));
}

Row reportList(std::string name, std::string parent, std::vector<Column> columns,
               std::vector<std::string> rows, std::string accessibleName) {
    // Both report lists sit at 6,6 and are 165 by 95 on their tab; ListView1's columns take 75 +
    // 76 = 151 of that width.
    return std::move(Row(ControlKind::ListView, std::move(name), std::move(parent), {6, 6, 165, 95})
                         .columns(std::move(columns))
                         .items(std::move(rows))
                         .accessibleName(std::move(accessibleName)));
}

Row spinEdit(std::string name, std::string parent, int maxLength, long long maxValue,
             std::string accessibleName) {
    // A spin edit starts disabled with the text "0"; maxLength caps the characters typed, so
    // SpinEdit2 takes 3, enough for its bound 255.
    return std::move(
        Row(ControlKind::SpinEdit, std::move(name), std::move(parent), {5, 110, 90, 21}, "0")
            .disabled()
            .maxLength(maxLength)
            .maxValue(maxValue)
            .accessibleName(std::move(accessibleName)));
}

std::vector<ControlDescription> form1Controls() {
    using enum ControlKind;
    std::vector<ControlDescription> controls;
    auto add = [&controls](ControlDescription row) { controls.push_back(std::move(row)); };
    // Form1's own children come in keyboard order: Close, the page control, then Save All, which
    // focusOrder also puts last.
    add(button("Button2", "Form1", "Close", 10, 223));
    add(Row(PageControl, "PageControl1", "Form1", {9, 8, 352, 208}));
    add(button("Update1", "Form1", "Save All", 88, 223).disabled());
    add(tabSheet("TabSheet1", "PageControl1", "General"));
    add(tabSheet("TabSheet2", "PageControl1", "Settings"));
    add(tabSheet("TabSheet3", "PageControl1", "Info"));

    add(Row(Panel, "Panel1", "TabSheet1", {10, 11, 123, 103}, "Panel1"));
    add(Row(Picture, "Image1", "Panel1", {1, 1, 121, 101})
            .picture(PictureId::General)
            .accessibleName("Tower at dusk"));
    add(Row(Label, "Label1", "TabSheet1", {177, 31, 120, 26},
            "Duskmarrow - Savegame\n           Editor")
            .bold());
    add(Row(Label, "Label2", "TabSheet1", {184, 69, 108, 13}, kCreditText));
    add(Row(Bevel, "Bevel1", "TabSheet1", {5, 136, 332, 2}));

    // On TabSheet2 each label comes right before the control it names, and siblings follow the
    // keyboard order that focusOrder repeats.
    add(settingsLabel("Label6", "Class:", {10, 100, 28, 13}, "ComboBox2"));
    add(choice("ComboBox2", 96, textsOf(rows::kClassItems)));
    add(settingsLabel("Label7", "Difficult:", {10, 128, 38, 13}, "ComboBox3"));
    add(choice("ComboBox3", 124, textsOf(rows::kDifficultyItems)));
    add(Row(GroupBox, "GroupBox1", "TabSheet2", {10, 7, 133, 53}, "Savegame:"));
    add(button("Button1", "GroupBox1", "Open...", 10, 20));
    add(settingsLabel("Label5", "Name:", {10, 71, 31, 13}, "Edit2"));
    add(Row(Edit, "Edit2", "TabSheet2", {56, 68, 88, 21}).readOnly().maxLength(15));
    add(Row(PageControl, "PageControl2", "TabSheet2", {152, 7, 185, 166}));
    add(settingsLabel("Label3", "Profi:", {10, 158, 24, 13}, "ComboBox4"));
    add(choice("ComboBox4", 152, textsOf(rows::kProfiItems)));
    add(tabSheet("TabSheet4", "PageControl2", "Charakter"));
    add(tabSheet("TabSheet5", "PageControl2", "Skills"));

    add(reportList("ListView1", "TabSheet4", {{"Attributes:", 75}, {"Points:", 76}},
                   attributeCaptions(), "Attributes"));
    add(spinEdit("SpinEdit1", "TabSheet4", 9, rows::kWideBound, "Value"));
    add(button("Button3", "TabSheet4", "Set", 98, 108).disabled());

    add(spinEdit("SpinEdit2", "TabSheet5", 3, 255, "Skill points"));
    add(button("Button4", "TabSheet5", "Set", 98, 108).disabled());
    // ListView2 gets kSkillRowCount rows with empty captions; here only the count of rows is
    // fixed.
    add(reportList("ListView2", "TabSheet5", {{"Skills:", 100}, {"Points:", 51}},
                   std::vector<std::string>(rows::kSkillRowCount), "Skills"));

    add(Row(ListBox, "ListBox1", "TabSheet3", {10, 11, 271, 116})
            .itemHeight(kItemHeight)
            .items(textsOf(kInfoLines))
            .accessibleName("About"));
    add(Row(Picture, "Image2", "TabSheet3", {296, 12, 32, 32})
            .picture(PictureId::ProgramIcon)
            .accessibleName("Program icon"));
    return controls;
}

FormDescription describeForm1() {
    FormDescription form;
    form.name = "Form1";
    form.caption = "Duskmarrow - Editor v1.5 (beta)";
    // 371 by 252 holds PageControl1 (9 + 352 = 361 wide) and the buttons ending at 223 + 23 = 246.
    form.clientWidth = 371;
    form.clientHeight = 252;
    form.controls = form1Controls();
    // Names the 16 controls that take focus; labels, frames, pictures, the bevel and the tab
    // sheets are left out.
    form.focusOrder = {"Button2",   "PageControl1", "ComboBox2",    "ComboBox3",
                       "Button1",   "Edit2",        "PageControl2", "ListView1",
                       "SpinEdit1", "Button3",      "SpinEdit2",    "Button4",
                       "ListView2", "ComboBox4",    "ListBox1",     "Update1"};
    return form;
}

}  // namespace

// The static is built on the first call, once even if first calls race, and the reference stays
// valid for the rest of the program.
const FormDescription& form1Description() {
    static const FormDescription form = describeForm1();
    return form;
}

}  // namespace editor

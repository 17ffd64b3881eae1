// A form as every front end builds it, written once and without a toolkit: a
// row per control with its kind, parent, text, place, starting state, limits
// and items, and the form's caption, client size and keyboard order. A front
// end loops over the rows with one small factory per kind; the behaviour
// (TForm1 and its like) then works on the controls so made. Texts are UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace editor {

enum class ControlKind {
    PageControl,  // tabs; its pages are the TabSheet rows whose parent it is, in order
    TabSheet,     // one page; text is its tab's caption; its page control places it
    Button,       // a push button; text is its caption
    Label,        // plain text, its lines split at '\n', never a mnemonic
    Edit,         // a one-line edit
    ComboBox,     // a drop-down list that offers only its items, nothing selected at start
    ListView,     // a report list: its columns, and a row per item (the first column's caption)
    SpinEdit,     // the numeric field with its spin button; text is its starting text
    ListBox,      // a list of lines that only shows them
    GroupBox,     // a frame with a caption around controls of its own
    Panel,        // a raised frame around controls of its own; its caption is never shown
    Picture,      // one of the program's pictures, at its top left corner
    Bevel,        // a sunken horizontal line
};

// Left, top, width and height in pixels at 96 DPI, relative to the parent's
// client area (a page's, for a control on a page).
struct Place {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Place&, const Place&) = default;
};

struct Column {
    std::string caption;
    int width = 0;  // pixels at 96 DPI
    friend bool operator==(const Column&, const Column&) = default;
};

// The program's pictures; each front end has them among its own resources.
enum class PictureId { None, General, ProgramIcon };

struct ControlDescription {
    std::string name;  // the control's name in every front end and in tests
    ControlKind kind;
    std::string parent;  // a control's name, or the form's
    std::string text;
    Place place;  // none for a tab sheet
    bool enabled = true;
    bool readOnly = false;
    bool bold = false;
    int maxLength = 0;       // characters the user may enter; 0: no limit of its own
    long long maxValue = 0;  // a spin edit's upper bound; its lower bound is 0
    int itemHeight = 0;      // a list's or drop-down list's item height at 96 DPI; 0: the toolkit's
    std::vector<std::string> items;
    std::vector<Column> columns;
    std::string labelFor;        // a label: the control it names
    std::string accessibleName;  // what a screen reader calls a control with no text or label
    PictureId picture = PictureId::None;
};

struct FormDescription {
    std::string name;
    std::string caption;
    int clientWidth = 0;  // pixels at 96 DPI
    int clientHeight = 0;
    // Parents before their children; siblings in the order the keyboard
    // visits them (a label right before the control it names), which is the
    // order a front end without a tab order of its own creates them in.
    std::vector<ControlDescription> controls;
    // Every control that takes the keyboard focus, in Tab's order through the
    // whole form: a page control's pages and a group box's children follow it.
    std::vector<std::string> focusOrder;

    // The row of `name`; std::out_of_range for a name the form does not have.
    const ControlDescription& control(std::string_view name) const;
    // The row's index in `controls`; std::out_of_range likewise.
    std::size_t indexOf(std::string_view name) const;
    // The rows whose parent is `parent`, in order.
    std::vector<const ControlDescription*> childrenOf(std::string_view parent) const;
};

// The main window, Form1.
const FormDescription& form1Description();

}  // namespace editor

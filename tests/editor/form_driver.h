// What the behaviour tables do to a window and read back from it, in a user's
// terms. Each front end's test program drives its real window through its own
// driver; the behaviour's own tests drive in-memory controls. A table source
// is compiled into each of those programs, which defines makeFormDriver().
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/Unit1.h"

namespace tables {

enum class Control {
    Button1,  // "Open..."
    Button2,  // "Close"
    Update1,  // "Save All"
    Button3,  // "Set" on "Charakter"
    Button4,  // "Set" on "Skills"
    Edit2,
    ComboBox2,
    ComboBox3,
    ComboBox4,
    SpinEdit1,
    SpinEdit2,
};

enum class List { ListView1, ListView2 };

struct ShownError {
    std::string caption;
    std::string text;
};

class FormDriver {
  public:
    virtual ~FormDriver() = default;

    // The next "Open..." gets this answer from the file dialog (nullopt: cancel).
    virtual void answerFileDialog(std::optional<std::string> path) = 0;
    // The error boxes shown since the last call, oldest first.
    virtual std::vector<ShownError> takeErrors() = 0;

    // A click on a button; a disabled one takes none.
    virtual void click(Control button) = 0;
    // A click on a row of a list, its page shown first.
    virtual void clickRow(List list, int row) = 0;
    // The list, its page shown, takes the focus as the Tab key gives it (no
    // click), then Home and Down move its selection to `row`: each row passed
    // becomes current, and none is taken into the field.
    virtual void arrowTo(List list, int row) = 0;
    // Space on the list's focused row, the list focused first: the keyboard's click.
    virtual void pressSpace(List list) = 0;
    // A row taken by the keyboard: the arrows to it, then Space.
    void takeRowByKeyboard(List list, int row) {
        arrowTo(list, row);
        pressSpace(list);
    }
    // Focuses the field, removes its whole text and types `keys` one by one,
    // as the keyboard gives them; the focus stays in the field.
    virtual void type(Control field, const std::string& keys) = 0;
    // Focuses the field, selects its whole text and pastes `text` over it from
    // the clipboard: no key filter, only the length limit.
    virtual void paste(Control field, const std::string& text) = 0;
    // The program puts `text` into the field, as an open does: no filter, no
    // limit, no range. (No key gets a skill past 255.)
    virtual void putText(Control field, const std::string& text) = 0;
    // Focuses the field and presses Up (delta 1) or Down (-1).
    virtual void stepKey(Control field, int delta) = 0;
    // The user picks item `index` of a drop-down list.
    virtual void pick(Control choice, int index) = 0;
    // Files handed over at once from outside the window, as a drop of them on
    // the window hands them (the command line hands them alike).
    virtual void handOver(const std::vector<std::string>& paths) = 0;

    virtual bool enabled(Control control) = 0;
    // The text of Edit2, SpinEdit1 or SpinEdit2.
    virtual std::string text(Control control) = 0;
    virtual long long maxValue(Control field) = 0;
    virtual int itemIndex(Control choice) = 0;
    virtual std::string caption(List list, int row) = 0;
    // nullopt: a row without any value.
    virtual std::optional<std::string> value(List list, int row) = 0;
    // Refused keys (the system's beep) so far.
    virtual int beeps() = 0;

    // The behaviour behind the window, for the state that no control shows
    // (through editor::TForm1TestAccess).
    virtual editor::TForm1& behaviour() = 0;
};

// The control that `control` or `list` names, in a form that holds its controls
// as members named as on the form (every control of a kind of one type).
template <class Form>
auto& buttonOf(Form& form, Control control) {
    switch (control) {
        case Control::Button1:
            return form.Button1;
        case Control::Button2:
            return form.Button2;
        case Control::Update1:
            return form.Update1;
        case Control::Button3:
            return form.Button3;
        case Control::Button4:
            return form.Button4;
        default:
            throw std::invalid_argument("not a button");
    }
}

template <class Form>
auto& choiceOf(Form& form, Control control) {
    switch (control) {
        case Control::ComboBox2:
            return form.ComboBox2;
        case Control::ComboBox3:
            return form.ComboBox3;
        case Control::ComboBox4:
            return form.ComboBox4;
        default:
            throw std::invalid_argument("not a drop-down list");
    }
}

template <class Form>
auto& fieldOf(Form& form, Control control) {
    if (control == Control::SpinEdit1)
        return form.SpinEdit1;
    if (control == Control::SpinEdit2)
        return form.SpinEdit2;
    throw std::invalid_argument("not a numeric field");
}

template <class Form>
auto& listOf(Form& form, List list) {
    return list == List::ListView1 ? form.ListView1 : form.ListView2;
}

// A fresh window of the test program's front end, shown and ready for input.
std::unique_ptr<FormDriver> makeFormDriver();

}  // namespace tables

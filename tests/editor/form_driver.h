// What the behaviour tables do to a window and read back from it, in a user's
// terms. Each front end's test program drives its real window through its own
// driver; the behaviour's own tests drive in-memory controls. A table source
// is compiled into each of those programs, which defines makeFormDriver().
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    // Focuses the field, removes its whole text and types `keys` one by one,
    // as the keyboard gives them; the focus stays in the field.
    virtual void type(Control field, const std::string& keys) = 0;
    // Focuses the field and presses Up (delta 1) or Down (-1).
    virtual void stepKey(Control field, int delta) = 0;
    // The user picks item `index` of a drop-down list.
    virtual void pick(Control choice, int index) = 0;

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
};

// A fresh window of the test program's front end, shown and ready for input.
std::unique_ptr<FormDriver> makeFormDriver();

}  // namespace tables

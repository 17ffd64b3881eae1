// The behaviour tables against Form1 in memory.
#include <utility>

#include "form_driver.h"
#include "memory_backups.h"
#include "memory_form.h"

namespace tables {

namespace {

// Drives a memoryform::Form directly: each input focuses its control as a user would, changes it
// and raises the event a real control would raise.
class MemoryDriver final : public FormDriver {
  public:
    MemoryDriver() {
        // Error boxes are recorded instead of shown, and the file chooser returns the last
        // answerFileDialog answer, nullopt until one is given.
        form_.behaviour.setErrorBox([this](const std::string& caption, const std::string& text) {
            errors_.push_back({caption, text});
        });
        form_.behaviour.setFileChooser([this] { return answer_; });
    }

    void answerFileDialog(std::optional<std::string> path) override { answer_ = std::move(path); }

    std::vector<ShownError> takeErrors() override { return std::exchange(errors_, {}); }

    void click(Control control) override {
        memoryform::Button& button = buttonOf(form_, control);
        // A disabled button takes neither the click nor the focus.
        if (!button.enabled())
            return;
        form_.focus(&button);
        editor::raise(button.OnClick);
    }

    void clickRow(List list, int row) override {
        memoryform::ListView& view = listOf(form_, list);
        form_.focus(&view);
        // setCurrent raises OnChange only when the row changes, but OnClick follows every time,
        // even on the current row.
        view.setCurrent(row);
        editor::raise(view.OnClick);
    }

    void arrowTo(List list, int row) override {
        memoryform::ListView& view = listOf(form_, list);
        form_.focus(&view);
        // Each row from 0 to row becomes current in turn, raising OnChange for each change but no
        // OnClick; e.g. row 2 passes rows 0, 1 and 2.
        for (int passed = 0; passed <= row; ++passed) view.setCurrent(passed);
    }

    void pressSpace(List list) override {
        memoryform::ListView& view = listOf(form_, list);
        form_.focus(&view);
        // Space with no current row (-1) takes nothing.
        if (view.current() >= 0)
            editor::raise(view.OnClick);
    }

    void type(Control control, const std::string& keys) override {
        memoryform::SpinEdit& field = fieldOf(form_, control);
        if (!field.enabled())
            return;
        form_.focus(&field);
        // The field is emptied first, then each key passes the field's filter, and each refused
        // key adds a beep.
        field.removeAll();
        field.typeKeys(keys, beeps_);
    }

    void paste(Control control, const std::string& text) override {
        memoryform::SpinEdit& field = fieldOf(form_, control);
        if (!field.enabled())
            return;
        form_.focus(&field);
        field.paste(text);
    }

    void putText(Control control, const std::string& text) override {
        // No enabled check and no focus: the program's own put, as an open does.
        fieldOf(form_, control).setText(text);
    }

    void stepKey(Control control, int delta) override {
        memoryform::SpinEdit& field = fieldOf(form_, control);
        if (!field.enabled())
            return;
        form_.focus(&field);
        // step gets the delta as given: 1 for Up, -1 for Down.
        field.step(delta);
    }

    void pick(Control control, int index) override {
        memoryform::ComboBox& choice = choiceOf(form_, control);
        if (!choice.enabled())
            return;
        form_.focus(&choice);
        choice.setItemIndex(index);
        // OnChange is raised after every pick, even of the index already shown.
        editor::raise(choice.OnChange);
    }

    void handOver(const std::vector<std::string>& paths) override {
        // Goes straight to the behaviour, with no focus change.
        form_.behaviour.openHandedFiles(paths);
    }

    bool enabled(Control control) override {
        switch (control) {
            case Control::Edit2:
                return form_.Edit2.enabled();
            case Control::ComboBox2:
            case Control::ComboBox3:
            case Control::ComboBox4:
                return choiceOf(form_, control).enabled();
            case Control::SpinEdit1:
            case Control::SpinEdit2:
                return fieldOf(form_, control).enabled();
            default:
                // The controls left are the five buttons.
                return buttonOf(form_, control).enabled();
        }
    }

    std::string text(Control control) override {
        if (control == Control::Edit2)
            return form_.Edit2.text();
        // Any control but Edit2 must be a SpinEdit, or fieldOf throws std::invalid_argument.
        return fieldOf(form_, control).text();
    }

    long long maxValue(Control control) override { return fieldOf(form_, control).maxValue(); }
    int itemIndex(Control control) override { return choiceOf(form_, control).itemIndex(); }
    std::string caption(List list, int row) override { return listOf(form_, list).caption(row); }
    std::optional<std::string> value(List list, int row) override {
        return listOf(form_, list).value(row);
    }
    int beeps() override { return beeps_; }
    editor::TForm1& behaviour() override { return form_.behaviour; }

    // Lets memoryFormOf reach the form behind the driver.
    memoryform::Form& form() { return form_; }

  private:
    memoryform::Form form_;
    std::optional<std::string> answer_;
    std::vector<ShownError> errors_;
    int beeps_ = 0;
};

}  // namespace

std::unique_ptr<FormDriver> makeFormDriver() {
    return std::make_unique<MemoryDriver>();
}

memoryform::Form& memoryFormOf(FormDriver& driver) {
    // A reference dynamic_cast throws std::bad_cast for any driver that is not a MemoryDriver.
    return dynamic_cast<MemoryDriver&>(driver).form();
}

}  // namespace tables

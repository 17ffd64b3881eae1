// The behaviour tables against Form1 in memory.
#include <stdexcept>
#include <utility>

#include "form_driver.h"
#include "memory_form.h"

namespace tables {

namespace {

class MemoryDriver final : public FormDriver {
  public:
    MemoryDriver() {
        form_.behaviour.setErrorBox([this](const std::string& caption, const std::string& text) {
            errors_.push_back({caption, text});
        });
        form_.behaviour.setFileChooser([this] { return answer_; });
    }

    void answerFileDialog(std::optional<std::string> path) override { answer_ = std::move(path); }

    std::vector<ShownError> takeErrors() override { return std::exchange(errors_, {}); }

    void click(Control control) override {
        memoryform::Button& button = buttonOf(control);
        if (!button.enabled())
            return;
        form_.focus(&button);
        editor::raise(button.OnClick);
    }

    void clickRow(List list, int row) override {
        memoryform::ListView& view = listOf(list);
        form_.focus(&view);
        view.setCurrent(row);
        editor::raise(view.OnClick);
    }

    void type(Control control, const std::string& keys) override {
        memoryform::SpinEdit& field = fieldOf(control);
        if (!field.enabled())
            return;
        form_.focus(&field);
        field.removeAll();
        field.typeKeys(keys, beeps_);
    }

    void stepKey(Control control, int delta) override {
        memoryform::SpinEdit& field = fieldOf(control);
        if (!field.enabled())
            return;
        form_.focus(&field);
        field.step(delta);
    }

    void pick(Control control, int index) override {
        memoryform::ComboBox& choice = choiceOf(control);
        if (!choice.enabled())
            return;
        form_.focus(&choice);
        choice.setItemIndex(index);
        editor::raise(choice.OnChange);
    }

    bool enabled(Control control) override {
        switch (control) {
            case Control::Edit2:
                return form_.Edit2.enabled();
            case Control::ComboBox2:
            case Control::ComboBox3:
            case Control::ComboBox4:
                return choiceOf(control).enabled();
            case Control::SpinEdit1:
            case Control::SpinEdit2:
                return fieldOf(control).enabled();
            default:
                return buttonOf(control).enabled();
        }
    }

    std::string text(Control control) override {
        if (control == Control::Edit2)
            return form_.Edit2.text();
        return fieldOf(control).text();
    }

    long long maxValue(Control control) override { return fieldOf(control).maxValue(); }
    int itemIndex(Control control) override { return choiceOf(control).itemIndex(); }
    std::string caption(List list, int row) override { return listOf(list).caption(row); }
    std::optional<std::string> value(List list, int row) override {
        return listOf(list).value(row);
    }
    int beeps() override { return beeps_; }

  private:
    memoryform::Button& buttonOf(Control control) {
        switch (control) {
            case Control::Button1:
                return form_.Button1;
            case Control::Button2:
                return form_.Button2;
            case Control::Update1:
                return form_.Update1;
            case Control::Button3:
                return form_.Button3;
            case Control::Button4:
                return form_.Button4;
            default:
                throw std::invalid_argument("not a button");
        }
    }

    memoryform::ComboBox& choiceOf(Control control) {
        switch (control) {
            case Control::ComboBox2:
                return form_.ComboBox2;
            case Control::ComboBox3:
                return form_.ComboBox3;
            case Control::ComboBox4:
                return form_.ComboBox4;
            default:
                throw std::invalid_argument("not a drop-down list");
        }
    }

    memoryform::SpinEdit& fieldOf(Control control) {
        if (control == Control::SpinEdit1)
            return form_.SpinEdit1;
        if (control == Control::SpinEdit2)
            return form_.SpinEdit2;
        throw std::invalid_argument("not a numeric field");
    }

    memoryform::ListView& listOf(List list) {
        return list == List::ListView1 ? form_.ListView1 : form_.ListView2;
    }

    memoryform::Form form_;
    std::optional<std::string> answer_;
    std::vector<ShownError> errors_;
    int beeps_ = 0;
};

}  // namespace

std::unique_ptr<FormDriver> makeFormDriver() {
    return std::make_unique<MemoryDriver>();
}

}  // namespace tables

/*
 * Implements the in-memory controls and the Form1 that the memory drivers drive. Lists and windows
 * raise their events the way real controls would, and a list raises OnChange only when its current
 * row changes. Typed or pasted text goes through the editor's key filter and length fitting before
 * the field takes it, and every edit of field_ raises the field's OnChange. Form hands each
 * control to the behaviour, sets the starting states, and through focus() tells the control that
 * held the focus when it loses it.
 */
#include "memory_form.h"

#include <utility>

#include "rows/attribute_rows.h"
#include "rows/choices.h"
#include "rows/skill_names.h"

namespace memoryform {

namespace {

std::vector<std::string> attributeCaptions() {
    std::vector<std::string> captions;
    // One caption per attribute row, in the rows' order.
    for (const auto& row : rows::kAttributeRows) captions.emplace_back(row.caption);
    return captions;
}

// The field's texts are ASCII but for pasted text, which these tests never type.
std::u16string widened(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

std::string narrowed(const std::u16string& text) {
    // Converts unit by unit, which keeps the ASCII texts these tests use unchanged.
    return std::string(text.begin(), text.end());
}

}  // namespace

void Window::close() {
    // closed is set before OnClose is raised, so a handler already sees the window closed.
    closed = true;
    editor::raise(OnClose);
}

ListView::ListView(std::vector<std::string> captions) {
    // Every row starts without a value.
    for (auto& caption : captions) rows_.push_back({std::move(caption), std::nullopt});
}

void ListView::setCaption(int row, const std::string& caption) {
    rows_.at(row).caption = caption;
}

void ListView::setValue(int row, const std::optional<std::string>& value) {
    rows_.at(row).value = value;
}

void ListView::setCurrent(int row) {
    // Making the current row current again raises no OnChange.
    if (row == current_)
        return;
    current_ = row;
    editor::raise(OnChange, row);
}

SpinEdit::SpinEdit(int maxLength)
    : maxLength_(maxLength),
      field_([](const std::string&) {}, [this] { editor::raise(OnChange); }) {}

void SpinEdit::typeKeys(const std::string& keys, int& beeps) {
    for (const char key : keys) {
        // Only keys the filter passes are inserted; refused keys beep, and keys with any other
        // action are dropped silently.
        switch (editor::fieldKeyAction(editor::FieldKey::Text, std::string(1, key))) {
            case editor::FieldKeyAction::Refuse:
                ++beeps;
                continue;
            case editor::FieldKeyAction::Pass:
                break;
            default:
                continue;
        }
        const std::u16string before = widened(field_.text());
        // The key is added at the end of the text, and fitToLength then keeps the result within
        // maxLength_.
        const std::u16string after = before + char16_t(key);
        const auto fitted =
            editor::fitToLength(before, after, static_cast<int>(after.size()), maxLength_);
        field_.edited(narrowed(fitted.text));
    }
}

void SpinEdit::removeAll() {
    field_.edited("");
}

void SpinEdit::paste(const std::string& text) {
    const std::u16string pasted = widened(text);
    // The pasted text replaces the field's text without the key filter and is fitted to maxLength_
    // as typing is.
    const auto fitted = editor::fitToLength(widened(field_.text()), pasted,
                                            static_cast<int>(pasted.size()), maxLength_);
    field_.edited(narrowed(fitted.text));
}

Form::Form()
    : ComboBox2(static_cast<int>(rows::kClassItems.size())),
      ComboBox3(static_cast<int>(rows::kDifficultyItems.size())),
      ComboBox4(static_cast<int>(rows::kProfiItems.size())),
      ListView1(attributeCaptions()),
      SpinEdit1(9),
      ListView2(std::vector<std::string>(rows::kSkillRowCount)),
      SpinEdit2(3),
      behaviour({Form1, PageControl1, Button2, Update1, Button1, Edit2, ComboBox2, ComboBox3,
                 ComboBox4, ListView1, SpinEdit1, Button3, ListView2, SpinEdit2, Button4},
                "/usr/bin/duskmarrow-editor") {
    // The starting states of the form's controls, as a front end builds them.
    Update1.setEnabled(false);
    for (ComboBox* choice : {&ComboBox2, &ComboBox3, &ComboBox4}) choice->setEnabled(false);
    // SpinEdit1 holds up to kWideBound in 9 characters; SpinEdit2 holds up to 255 in 3.
    SpinEdit1.setMaxValue(rows::kWideBound);
    SpinEdit1.setEnabled(false);
    Button3.setEnabled(false);
    SpinEdit2.setMaxValue(255);
    SpinEdit2.setEnabled(false);
    Button4.setEnabled(false);
}

void Form::focus(Focusable* control) {
    // Focusing the focused control again does nothing, so it gets no false focusLost.
    if (control == focused_)
        return;
    if (focused_)
        focused_->focusLost();
    focused_ = control;
}

}  // namespace memoryform

// Form1's controls in memory, with the focus and the key handling a window
// gives them, so that the behaviour runs without any toolkit.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/Unit1.h"
#include "editor/controls.h"
#include "editor/numeric_field.h"

namespace memoryform {

// What takes the keyboard focus: a field loses it to any other of these.
class Focusable {
  public:
    virtual ~Focusable() = default;
    virtual void focusLost() {}
};

class Window final : public editor::TWindow {
  public:
    void close() override;
    bool closed = false;
};

class Button final : public editor::TButton, public Focusable {
  public:
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override { enabled_ = enabled; }

  private:
    bool enabled_ = true;
};

class Edit final : public editor::TEdit {
  public:
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    std::string text() const override { return text_; }
    void setText(const std::string& text) override { text_ = text; }

  private:
    bool enabled_ = true;
    std::string text_;
};

class ComboBox final : public editor::TComboBox, public Focusable {
  public:
    explicit ComboBox(int items) : items_(items) {}
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    int itemIndex() const override { return index_; }
    void setItemIndex(int index) override { index_ = index >= 0 && index < items_ ? index : -1; }

  private:
    int items_;
    bool enabled_ = true;
    int index_ = -1;
};

class PageControl final : public editor::TPageControl {
  public:
    int activePage() const override { return page_; }
    void setActivePage(int page) override { page_ = page; }

  private:
    int page_ = 0;
};

class ListView final : public editor::TListView, public Focusable {
  public:
    explicit ListView(std::vector<std::string> captions);
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    int rowCount() const override { return static_cast<int>(rows_.size()); }
    std::string caption(int row) const override { return rows_.at(row).caption; }
    void setCaption(int row, const std::string& caption) override;
    std::optional<std::string> value(int row) const override { return rows_.at(row).value; }
    void setValue(int row, const std::optional<std::string>& value) override;
    int current() const { return current_; }
    void setCurrent(int row);

  private:
    struct Row {
        std::string caption;
        std::optional<std::string> value;
    };
    std::vector<Row> rows_;
    bool enabled_ = true;
    int current_ = -1;
};

class SpinEdit final : public editor::TSpinEdit, public Focusable {
  public:
    explicit SpinEdit(int maxLength);
    bool enabled() const override { return field_.enabled(); }
    void setEnabled(bool enabled) override { field_.setEnabled(enabled); }
    std::string text() const override { return field_.text(); }
    void setText(const std::string& text) override { field_.setText(text); }
    long long maxValue() const override { return field_.maxValue(); }
    void setMaxValue(long long maxValue) override { field_.setMaxValue(maxValue); }
    void focusLost() override { field_.focusLost(); }

    // The user's keys, as a line edit with the field's key filter takes them.
    void typeKeys(const std::string& keys, int& beeps);
    void removeAll();
    // The whole text replaced from the clipboard.
    void paste(const std::string& text);
    void step(int delta) { field_.step(delta); }

  private:
    int maxLength_;
    editor::NumericField field_;
};

// Form1 in memory: every control, the behaviour on them, and the seams.
class Form {
  public:
    Form();

    Window Form1;
    PageControl PageControl1;
    Button Button2, Update1, Button1;
    Edit Edit2;
    ComboBox ComboBox2, ComboBox3, ComboBox4;
    ListView ListView1;
    SpinEdit SpinEdit1;
    Button Button3;
    ListView ListView2;
    SpinEdit SpinEdit2;
    Button Button4;
    editor::TForm1 behaviour;

    // Moves the keyboard focus; the control that had it hears of it.
    void focus(Focusable* control);

  private:
    Focusable* focused_ = nullptr;
};

}  // namespace memoryform

// The buttons, the read-only edit and the drop-down lists of fixed items, on
// the system's own controls.
#pragma once

#include <string>
#include <vector>

#include "editor/controls.h"
#include "win32/control.h"

namespace win32 {

class Button final : public editor::TButton, public Control {
  public:
    Button(HWND parent, int id, const std::string& caption, bool enabled);
    bool enabled() const override;
    void setEnabled(bool enabled) override;
    void command(WORD code) override;
};

class ReadOnlyEdit final : public editor::TEdit, public Control {
  public:
    ReadOnlyEdit(HWND parent, int id, int maxLength);
    bool enabled() const override;
    void setEnabled(bool enabled) override;
    std::string text() const override;
    void setText(const std::string& text) override;
};

class ComboBox final : public editor::TComboBox, public Control {
  public:
    ComboBox(HWND parent, int id, const std::vector<std::string>& items, bool enabled);
    bool enabled() const override;
    void setEnabled(bool enabled) override;
    int itemIndex() const override;
    void setItemIndex(int index) override;
    void command(WORD code) override;
    // The closed box's height follows its font; the list below it shows every item.
    void place(const Place& place, UINT dpi) override;
    void setItemHeight(UINT dpi);

  private:
    int itemCount_;
};

// The text of a window, as UTF-8.
std::string windowText(HWND hwnd);

}  // namespace win32

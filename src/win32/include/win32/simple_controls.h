// The buttons, the read-only edit, the drop-down lists of fixed items, the
// labels, the list of lines and the group box, on the system's own controls.
#pragma once

#include <string>
#include <vector>

#include "editor/controls.h"
#include "editor/dialog_controls.h"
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
    // `itemHeight` at 96 DPI.
    ComboBox(HWND parent, int id, const std::vector<std::string>& items, int itemHeight);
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
    int itemHeight_;
};

// Plain text that never takes a mnemonic, as wide as its text where that is
// wider than its place.
class Label final : public editor::TLabel, public Control {
  public:
    Label(HWND parent, int id, const std::string& text);
    void place(const Place& place, UINT dpi) override;
    std::string text() const override;
    void setText(const std::string& text) override;
    bool visible() const override;
    void setVisible(bool visible) override;

  private:
    Place place_{};
    UINT dpi_ = 0;  // 0 until placed
};

// Lines that the user can only scroll through and select; a line is never lower
// than the font's.
class ListBox final : public Control {
  public:
    // `itemHeight` at 96 DPI.
    ListBox(HWND parent, int id, const std::vector<std::string>& lines, int itemHeight);
    void place(const Place& place, UINT dpi) override;

  private:
    int itemHeight_;
};

// A frame with a caption around controls of its own: the dialog manager steps
// into it, and it hands its children's notifications on as a container does.
class GroupBox final : public Control {
  public:
    GroupBox(HWND parent, int id, const std::string& caption);
    LRESULT handleMessage(const Message& message) override;
};

// The text of a window, as UTF-8.
std::string windowText(HWND hwnd);

}  // namespace win32

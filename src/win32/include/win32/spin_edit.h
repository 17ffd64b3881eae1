// The numeric field: the system's edit with a spin button inside its right
// edge, split along its diagonal. The field's rules are the behaviour's
// NumericField; the up/down arithmetic never touches the system's controls.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "editor/controls.h"
#include "editor/numeric_field.h"
#include "editor/spin_button.h"
#include "win32/control.h"

namespace win32 {

class WindowTimer;

class SpinEdit final : public editor::TSpinEdit, public Control {
  public:
    SpinEdit(HWND parent, int id, int maxLength, long long maxValue);
    bool enabled() const override;
    void setEnabled(bool enabled) override;
    std::string text() const override;
    void setText(const std::string& text) override;
    long long maxValue() const override;
    void setMaxValue(long long maxValue) override;

    void command(WORD code) override;
    void place(const Place& place, UINT dpi) override;
    // The edit's messages (it is subclassed) and the spin button's.
    LRESULT handleMessage(const Message& message) override;

    HWND button() const { return button_; }
    // What a refused key sounds: the system's default beep unless set.
    void setBeep(std::function<void()> beep) { beep_ = std::move(beep); }
    editor::SpinRepeat& repeat() { return *repeat_; }
    editor::NumericField& field() { return field_; }

  private:
    LRESULT editMessage(const Message& message);
    LRESULT buttonMessage(const Message& message);
    LRESULT keyDown(WPARAM key, LPARAM flags);
    bool typed(wchar_t character);
    void show(const std::string& text);
    void paintButton(HDC dc) const;
    void pressButton(LPARAM point);

    HWND button_ = nullptr;
    WindowTimer* timer_ = nullptr;  // owned by repeat_
    editor::NumericField field_;
    std::optional<editor::SpinRepeat> repeat_;  // once the button's window exists
    std::function<void()> beep_;
    bool showing_ = false;
};

}  // namespace win32

// The numeric field's rules, the same in every front end: which typed keys it
// takes, the length limit on what the user types or pastes, the range it brings
// its number into at focus loss and when stepped, and a change event only for
// a text that differs from the one shown.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace editor {

// The number the text stands for (an optional sign, then decimal digits and
// nothing else), or nothing when it is not a whole number. Numbers far beyond
// any bound come back clipped to +-10^15, which keeps them beyond it and leaves
// room to step.
std::optional<long long> readWholeNumber(std::string_view text);

// The nearer bound of 0..maxValue for a number outside it, else the number.
long long intoRange(long long value, long long maxValue);

// A key as the field judges it. `Text` is a key that types characters; keys that
// type nothing, shortcuts and control keys (Backspace, the clipboard's) are `Other`.
enum class FieldKey { Up, Down, Enter, Escape, Text, Other };
enum class FieldKeyAction {
    Pass,    // the edit handles it as usual
    StepUp,  // the field steps
    StepDown,
    Swallow,  // nothing happens
    Refuse,   // nothing happens, with the system's beep
};
FieldKeyAction fieldKeyAction(FieldKey key, std::string_view typed = {});

// The text that an edit of the user's leaves, cut so that it holds at most
// maxLength characters: the edit changed `before` into `after`, with the cursor
// at `cursor` behind what it inserted. An edit that only removes text is kept
// whatever the length; maxLength 0 means no limit. In UTF-16 units, as the
// toolkits' edits count.
struct FittedText {
    std::u16string text;
    int cursor;
};
FittedText fitToLength(std::u16string_view before, std::u16string_view after, int cursor,
                       int maxLength);

// The field's state between a front end's real control and the behaviour.
class NumericField {
  public:
    // `show` puts a text into the real control; `changed` raises the field's
    // OnChange. Neither is called from the constructor.
    NumericField(std::function<void(const std::string&)> show, std::function<void()> changed);

    const std::string& text() const { return text_; }
    // The program's text, and the result of a step: shown whole.
    void setText(const std::string& text);
    // The real control's text after the user (or assistive technology) edited
    // it. A disabled field takes it back at once and shows its text again;
    // returns whether the edit stands.
    bool edited(const std::string& text);
    // The keyboard focus went to another control of the same window.
    void focusLost();
    // A step by the spin button or an arrow key; a disabled field does not step.
    void step(int delta);

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    long long maxValue() const { return maxValue_; }
    void setMaxValue(long long maxValue) { maxValue_ = maxValue; }

  private:
    std::function<void(const std::string&)> show_;
    std::function<void()> changed_;
    std::string text_ = "0";
    long long maxValue_ = 0;
    bool enabled_ = true;
};

}  // namespace editor

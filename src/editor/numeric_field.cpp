/*
 * Implements the numeric field's rules as plain functions plus the NumericField state that a front
 * end drives. User edits arrive through edited(), leaving the control, and steps through step().
 * Both focusLost() and step() read the text with readWholeNumber, bring it into 0..maxValue_ with
 * intoRange, and write the result back through setText. setText is the one path that calls both
 * show_ and changed_, and only for a text that differs from the stored one.
 */
#include "editor/numeric_field.h"

#include <algorithm>
#include <utility>

namespace editor {

namespace {

// Clipping after every digit keeps value * 10 + 9 at most 10^16 + 9, far below the long long
// limit, so any number of digits reads without overflow.
constexpr long long clipAt = 1'000'000'000'000'000;

// Signs are accepted at any position, so "5-" passes here and is judged later when read; an empty
// typed text also passes.
bool isFieldText(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-'; });
}

bool endsWith(std::u16string_view text, std::u16string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

// Empty text, or a sign alone, gives nullopt. For example "+42" gives 42 and "-0" gives 0, while
// twenty nines give 10^15.
std::optional<long long> readWholeNumber(std::string_view text) {
    std::size_t at = 0;
    const bool negative = !text.empty() && text.front() == '-';
    if (negative || (!text.empty() && text.front() == '+'))
        at = 1;
    if (at == text.size())
        return std::nullopt;
    long long value = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = std::min(value * 10 + (c - '0'), clipAt);
    }
    return negative ? -value : value;
}

// The upper bound is tested first; with the default maxValue 0 every number comes to 0.
long long intoRange(long long value, long long maxValue) {
    if (value > maxValue)
        return maxValue;
    if (value < 0)
        return 0;
    return value;
}

// Other, like any key not named in the switch, falls out to Pass.
FieldKeyAction fieldKeyAction(FieldKey key, std::string_view typed) {
    switch (key) {
        case FieldKey::Up:
            return FieldKeyAction::StepUp;
        case FieldKey::Down:
            return FieldKeyAction::StepDown;
        case FieldKey::Enter:
        case FieldKey::Escape:
            return FieldKeyAction::Swallow;
        case FieldKey::Text:
            return isFieldText(typed) ? FieldKeyAction::Pass : FieldKeyAction::Refuse;
        case FieldKey::Other:
            break;
    }
    return FieldKeyAction::Pass;
}

// Example: before "12", after "1ab2", cursor 3, maxLength 3 gives suffix 1 ("2"), prefix 1 ("1"),
// inserted 2 and room 1, so the result is "1a2" with the cursor at 2.
FittedText fitToLength(std::u16string_view before, std::u16string_view after, int cursor,
                       int maxLength) {
    const auto whole = [&] { return FittedText{std::u16string(after), cursor}; };
    if (maxLength <= 0 || after.size() <= static_cast<std::size_t>(maxLength))
        return whole();
    // The edit replaced before[prefix, before.size() - suffix) by
    // after[prefix, after.size() - suffix); the text behind the cursor is untouched.
    const long long afterSize = static_cast<long long>(after.size());
    const long long beforeSize = static_cast<long long>(before.size());
    // The suffix starts as the text behind the cursor, capped at before's length, and shrinks
    // until before really ends with it.
    long long suffix = std::clamp<long long>(afterSize - cursor, 0, beforeSize);
    while (suffix > 0 && !endsWith(before, after.substr(after.size() - suffix))) --suffix;
    // Capping the prefix keeps prefix and suffix from overlapping in the shorter text.
    const long long limit = std::min(beforeSize, afterSize) - suffix;
    long long prefix = 0;
    while (prefix < limit && before[prefix] == after[prefix]) ++prefix;
    const long long inserted = afterSize - suffix - prefix;
    // Room is 0 when the untouched parts already fill maxLength, so the whole insertion is
    // dropped; an edit that only removes text has inserted 0 and is kept whole.
    const long long room = std::clamp<long long>(maxLength - prefix - suffix, 0, inserted);
    if (room == inserted)
        return whole();
    std::u16string text(after.substr(0, prefix + room));
    text += after.substr(after.size() - suffix);
    return {std::move(text), static_cast<int>(prefix + room)};
}

NumericField::NumericField(std::function<void(const std::string&)> show,
                           std::function<void()> changed)
    : show_(std::move(show)), changed_(std::move(changed)) {}

// An unchanged text neither reaches the control nor raises OnChange.
void NumericField::setText(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    show_(text_);
    changed_();
}

// A text equal to the stored one, such as the control echoing a show, counts as standing without
// an event. An accepted edit is not shown again because the control already holds it.
bool NumericField::edited(const std::string& text) {
    if (text == text_)
        return true;
    if (!enabled_) {
        show_(text_);
        return false;
    }
    text_ = text;
    changed_();
    return true;
}

// Text that is no number, such as "" or "-", is left as typed; with maxValue 99, "150" becomes
// "99".
void NumericField::focusLost() {
    if (const auto value = readWholeNumber(text_)) {
        if (intoRange(*value, maxValue_) != *value)
            setText(std::to_string(intoRange(*value, maxValue_)));
    }
}

void NumericField::step(int delta) {
    if (!enabled_)
        return;
    // Unreadable text steps from 0, so "" stepped up becomes "1" (or "0" when maxValue is 0).
    const long long value = readWholeNumber(text_).value_or(0) + delta;
    setText(std::to_string(intoRange(value, maxValue_)));
}

}  // namespace editor

/*
 * Keeps a field's text within a maximum length by cutting back only what an edit inserted;
 * `validate` applies this unless passing is set.
 */
#include "input_limit.h"

#include <algorithm>

namespace controls {

FittedText fitToLength(const QString& before, const QString& after, int cursor, int maxLength) {
    if (maxLength <= 0 || after.size() <= maxLength)
        return {after, cursor};
    // The edit replaced before[prefix, before.size() - suffix) by
    // after[prefix, after.size() - suffix); the text behind the cursor is untouched.
    qsizetype suffix = std::clamp<qsizetype>(after.size() - cursor, 0, before.size());
    while (suffix > 0 && !before.endsWith(QStringView(after).right(suffix))) --suffix;
    const qsizetype limit = std::min(before.size(), after.size()) - suffix;
    qsizetype prefix = 0;
    while (prefix < limit && before.at(prefix) == after.at(prefix)) ++prefix;
    const qsizetype inserted = after.size() - suffix - prefix;
    // "123" edited to "12a3", cursor 3, max 3: suffix 1 ("3"), prefix 2, inserted 1, room clamp(0)
    // = 0, so the result is "123" with the cursor at 2.
    const qsizetype room = std::clamp<qsizetype>(maxLength - prefix - suffix, 0, inserted);
    if (room == inserted)
        return {after, cursor};
    return {after.left(prefix + room) + after.right(suffix), int(prefix + room)};
}

QValidator::State InputLimit::validate(QString& input, int& pos) const {
    if (!passing_) {
        FittedText fitted = fitToLength(before_, input, pos, maxLength_);
        input = std::move(fitted.text);
        pos = fitted.cursor;
    }
    // Length is enforced by rewriting the input, never by rejecting it.
    return Acceptable;
}

}  // namespace controls

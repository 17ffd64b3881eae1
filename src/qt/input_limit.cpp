/*
 * Cuts a user's edit down to the length limit, measured against the text before the change, and
 * moves the cursor with it; every result is accepted.
 */
#include "input_limit.h"

#include "editor/numeric_field.h"

namespace qtui {

QValidator::State InputLimit::validate(QString& input, int& pos) const {
    if (!passing_) {
        const editor::FittedText fitted =
            editor::fitToLength(before_.toStdU16String(), input.toStdU16String(), pos, maxLength_);
        input = QString::fromStdU16String(fitted.text);
        pos = fitted.cursor;
    }
    return Acceptable;
}

}  // namespace qtui

// Whole numbers as the numeric field reads them: an optional sign followed by
// decimal digits and nothing else.
#pragma once

#include <QString>
#include <optional>

namespace controls {

// The number the text stands for, or nothing when it is not a whole number.
// Numbers far beyond the range of int come back clipped to +-10^15, which
// keeps them beyond any bound and leaves room to step.
std::optional<long long> readWholeNumber(const QString& text);

// The nearer bound of 0..maxValue for a number outside it, else the number.
long long intoRange(long long value, int maxValue);

}  // namespace controls

/*
 * Parses an optional sign followed by decimal digits into a long long, rejecting a bare sign or
 * any other character, and clamps a number into 0..maxValue.
 */
#include "whole_number.h"

namespace controls {

namespace {

constexpr long long clipAt = 1'000'000'000'000'000;

}  // namespace

std::optional<long long> readWholeNumber(const QString& text) {
    qsizetype at = 0;
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        at = 1;
    if (at == text.size())
        return std::nullopt;
    long long value = 0;
    for (; at < text.size(); ++at) {
        const char16_t c = text.at(at).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Clipping at each digit keeps value*10 far below the long long limit, so thirty nines
        // parse as 10^15 and never overflow.
        value = std::min(value * 10 + (c - u'0'), clipAt);
    }
    return negative ? -value : value;
}

long long intoRange(long long value, int maxValue) {
    if (value > maxValue)
        return maxValue;
    if (value < 0)
        return 0;
    return value;
}

}  // namespace controls

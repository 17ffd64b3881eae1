/*
 * Converts between whole numbers and row texts. StrToInt skips leading spaces, then reads either
 * "$" with hex digits or an optionally signed decimal. Anything else throws EConvertError,
 * including an empty text, a lone sign or "$", and trailing spaces. IntToStr writes plain decimal.
 */
#include "rows/conversion.h"

#include <cstddef>
#include <optional>

namespace rows {

namespace {

std::optional<int> hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// "$" and one to eight hex digits: the 32-bit pattern, so "$FFFFFFFF" is -1.
std::optional<std::int32_t> hexValue(const std::string& text, std::size_t at) {
    const std::size_t digits = text.size() - at;
    // A length outside one to eight digits fails before any digit is read: "$123456789" (nine
    // digits) is refused rather than kept as its low 32 bits.
    if (digits < 1 || digits > 8)
        return std::nullopt;
    std::uint32_t pattern = 0;
    for (; at < text.size(); ++at) {
        const auto digit = hexDigit(text[at]);
        if (!digit)
            return std::nullopt;
        pattern = pattern << 4 | static_cast<std::uint32_t>(*digit);
    }
    return static_cast<std::int32_t>(pattern);
}

std::optional<std::int32_t> decimalValue(const std::string& text, std::size_t at) {
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    if (at == text.size())
        return std::nullopt;
    // One past INT32_MAX is the magnitude of INT32_MIN.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t magnitude = 0;
    for (; at < text.size(); ++at) {
        if (!isDigit(text[at]))
            return std::nullopt;
        magnitude = magnitude * 10 + (text[at] - '0');
        // Checking after each digit keeps the magnitude below the limit × 10 + 9, well inside 64
        // bits, however long the text is.
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

std::string IntToStr(std::int64_t value) {
    return std::to_string(value);
}

std::int32_t StrToInt(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ') ++at;
    const auto value =
        at < text.size() && text[at] == '$' ? hexValue(text, at + 1) : decimalValue(text, at);
    if (!value)
        throw EConvertError(text);
    return *value;
}

}  // namespace rows

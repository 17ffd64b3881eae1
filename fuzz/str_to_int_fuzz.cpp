// Any text through the conversion that "Save All" uses, checked against a
// plain reading of its rule.
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_check.h"
#include "rows/conversion.h"

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Leading spaces; then "$" and one to eight hex digits as a 32-bit pattern, or
// an optional sign and decimal digits within signed 32 bits; nothing after.
std::optional<std::int32_t> reference(const std::string& text) {
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string::npos)
        return std::nullopt;
    std::string rest = text.substr(at);
    if (rest[0] == '$') {
        const std::string digits = rest.substr(1);
        if (digits.empty() || digits.size() > 8)
            return std::nullopt;
        std::uint32_t pattern = 0;
        for (char c : digits) {
            if (hexDigit(c) < 0)
                return std::nullopt;
            pattern = pattern * 16 + static_cast<std::uint32_t>(hexDigit(c));
        }
        return static_cast<std::int32_t>(pattern);
    }
    const bool negative = rest[0] == '-';
    if (rest[0] == '-' || rest[0] == '+')
        rest.erase(0, 1);
    if (rest.empty())
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (char c : rest) {
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > std::int64_t{INT32_MAX} + 1)
            return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = reference(text);
    try {
        const std::int32_t value = rows::StrToInt(text);
        if (!expected || value != *expected)
            fuzz::fail("StrToInt disagrees with the rule");
    } catch (const rows::EConvertError& error) {
        if (expected)
            fuzz::fail("StrToInt refused a number");
        // what() is a C string: a zero byte in the text ends the message there.
        const std::string message = "'" + text + "' ist kein gültiger Integerwert";
        if (std::string(error.what()) != message.c_str())
            fuzz::fail("StrToInt's message is not the runtime's");
    }
    return 0;
}

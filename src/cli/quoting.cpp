/*
 * Makes names and messages showable on one line. shownName returns text without control bytes as
 * it is, and otherwise writes it in $'...' form with escapes. quotedName adds single quotes only
 * when shownName changed nothing. oneLine escapes control bytes without quoting.
 */
#include "cli/quoting.h"

#include <algorithm>
#include <cstdio>

namespace cli {

namespace {

bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

void escape(char c, std::string& out) {
    switch (c) {
        case '\n':
            out += "\\n";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\r':
            out += "\\r";
            return;
        default:
            break;
    }
    char hex[5];
    // Any other control byte becomes \x with two uppercase hex digits. Five bytes hold those four
    // characters and the terminator.
    std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
    out += hex;
}

}  // namespace

std::string shownName(std::string_view text) {
    if (std::none_of(text.begin(), text.end(), isControl))
        return std::string(text);
    std::string out = "$'";
    for (const char c : text) {
        if (isControl(c))
            escape(c, out);
        else if (c == '\\' || c == '\'')
            out += {'\\', c};
        else
            out += c;
    }
    return out + "'";
}

std::string quotedName(std::string_view text) {
    const std::string shown = shownName(text);
    return shown == text ? "'" + shown + "'" : shown;
}

std::string oneLine(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (isControl(c))
            escape(c, out);
        else
            out += c;
    }
    return out;
}

}  // namespace cli

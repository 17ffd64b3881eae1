/*
 * Turns the bytes of a preset into UTF-8 text, or refuses them with a message that says what they
 * seem to be and how to save them as UTF-8. presetAsUtf8 looks at byte-order marks first: UTF-32
 * is refused, a UTF-8 mark is dropped, and UTF-16 is converted through fromUtf16 and appendUtf8.
 * Text without a mark is scanned by firstNonUtf8. If it is not well-formed UTF-8 or holds NUL
 * bytes, wideWithoutMark judges from where the NULs fall whether it is UTF-16 or UTF-32 without a
 * mark; otherwise the first bad byte is reported.
 */
#include "cli/preset_text.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cli/tool_error.h"

namespace cli {

namespace {

// The advice that closes every refusal in this file.
const char* const kSaveAsUtf8 =
    "save it as UTF-8 (Notepad: Save As with the encoding UTF-8; PowerShell 7: Out-File "
    "-Encoding utf8; Windows PowerShell 5.1: Set-Content -Encoding UTF8)";

// A text shorter than the mark yields a shorter substring, which never equals the mark.
bool startsWith(std::string_view bytes, std::string_view mark) {
    return bytes.substr(0, mark.size()) == mark;
}

// Encodes one code point in one to four bytes. U+00E9 gives 0xC3 0xA9. The only caller passes
// values up to 0x10FFFF and never a surrogate.
void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string fromUtf16(std::string_view bytes, bool bigEndian, const std::string& source) {
    // Reads the 16-bit unit at byte i in the given order. The bytes 0x41 0x00 give 0x0041
    // little-endian and 0x4100 big-endian.
    const auto unitAt = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<std::uint32_t>(bigEndian ? first << 8 | second : second << 8 | first);
    };
    const auto refuse = [&](std::size_t at, const char* what) {
        // Offsets count from just after the byte-order mark, which is cut off before this function
        // is called.
        return Refusal(source + ": offset " + std::to_string(at) + ": " + what +
                       " in the UTF-16 text; " + kSaveAsUtf8);
    };
    // An odd length leaves a last byte with no partner; that byte's offset is reported.
    if (bytes.size() % 2 != 0)
        throw refuse(bytes.size() - 1, "half a character at the end");
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        std::uint32_t code = unitAt(i);
        // A low half may only follow a high half, and the branch below consumes it there. A low
        // half met here therefore stands alone.
        if (code >= 0xDC00 && code <= 0xDFFF)
            throw refuse(i, "the second half of a pair without its first");
        if (code >= 0xD800 && code <= 0xDBFF) {
            // The pair needs four bytes starting at i, which i + 3 < size checks. Otherwise 0 is
            // used, and the range test below refuses it.
            const std::uint32_t low = i + 3 < bytes.size() ? unitAt(i + 2) : 0;
            if (low < 0xDC00 || low > 0xDFFF)
                throw refuse(i, "the first half of a pair without its second");
            // Combines the pair. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            // Skips the low half; the loop's own step then moves past the next unit.
            i += 2;
        }
        appendUtf8(out, code);
    }
    return out;
}

// The offset of the first byte that does not belong to well-formed UTF-8, or
// npos.
std::size_t firstNonUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Leads 0xC0 and 0xC1 are excluded because they could only start overlong two-byte forms.
        // Leads above 0xF4 would exceed 0x10FFFF.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return i;
        }
        // A sequence cut off by the end of the text is reported at its lead byte.
        if (i + length > text.size())
            return i;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return i;
            code = code << 6 | (next & 0x3F);
        }
        // Three- and four-byte forms whose value would fit in fewer bytes are refused; the lead
        // range already rules out two-byte overlongs. Surrogate values and values above 0x10FFFF
        // are refused as well.
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return i;
        i += length;
    }
    return std::string_view::npos;
}

// What a text without a byte-order mark seems to be from where its NUL bytes
// stand: JSON text holds none, while ASCII text in UTF-16 or UTF-32 has one in
// every character. Null for a text that is neither.
const char* wideWithoutMark(std::string_view bytes) {
    // Counts NUL bytes by their position modulo 4.
    std::size_t nulAt[4] = {};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\0')
            ++nulAt[i % 4];
    // quarter counts whole groups of four bytes, so with fewer than four bytes no guess is made.
    const std::size_t quarter = bytes.size() / 4;
    // most means at least four fifths and few means at most one eighth. With a quarter of 10, most
    // needs 8 and few allows 1.
    const auto most = [&](std::size_t count, std::size_t of) { return 5 * count >= 4 * of; };
    const auto few = [&](std::size_t count, std::size_t of) { return 8 * count <= of; };
    if (quarter == 0)
        return nullptr;
    // ASCII in little-endian UTF-32 has its byte at position 0 and NULs at positions 1 to 3;
    // big-endian mirrors this. The UTF-32 patterns are tried before the UTF-16 ones.
    if (most(nulAt[1], quarter) && most(nulAt[2], quarter) && most(nulAt[3], quarter) &&
        few(nulAt[0], quarter))
        return "UTF-32 (little-endian)";
    if (most(nulAt[0], quarter) && most(nulAt[1], quarter) && most(nulAt[2], quarter) &&
        few(nulAt[3], quarter))
        return "UTF-32 (big-endian)";
    // UTF-16 is judged in pairs. Little-endian ASCII has a NUL at every odd position, so positions
    // 1 and 3 together are measured against 2 * quarter.
    if (most(nulAt[1] + nulAt[3], 2 * quarter) && few(nulAt[0] + nulAt[2], 2 * quarter))
        return "UTF-16 (little-endian)";
    if (most(nulAt[0] + nulAt[2], 2 * quarter) && few(nulAt[1] + nulAt[3], 2 * quarter))
        return "UTF-16 (big-endian)";
    return nullptr;
}

}  // namespace

std::string presetAsUtf8(const std::string& bytes, const std::string& source) {
    const std::string_view view(bytes);
    // The UTF-32 little-endian mark is tested before the UTF-16 one because it begins with the
    // same two bytes.
    if (startsWith(view, std::string_view("\xFF\xFE\0\0", 4)) ||
        startsWith(view, std::string_view("\0\0\xFE\xFF", 4)))
        throw Refusal(source + ": the text is UTF-32; " + kSaveAsUtf8);
    if (startsWith(view, "\xEF\xBB\xBF"))
        return presetAsUtf8(bytes.substr(3), source);
    if (startsWith(view, "\xFF\xFE"))
        return fromUtf16(view.substr(2), false, source);
    if (startsWith(view, "\xFE\xFF"))
        return fromUtf16(view.substr(2), true, source);
    const std::size_t bad = firstNonUtf8(view);
    const bool hasNul = view.find('\0') != std::string_view::npos;
    // Well-formed UTF-8 without NULs is returned unchanged.
    if (bad == std::string_view::npos && !hasNul)
        return bytes;
    // Wide text is looked for even when the bytes are valid UTF-8, because ASCII in UTF-16 is
    // valid UTF-8 apart from its NULs.
    if (const char* wide = wideWithoutMark(view))
        throw Refusal(source + ": the text seems to be " + wide + " without its byte-order mark; " +
                      kSaveAsUtf8);
    if (bad == std::string_view::npos)
        return bytes;  // a stray NUL, which the JSON reader names
    // The offset counts from the start of the bytes given here, after any UTF-8 mark removed by an
    // outer call.
    throw Refusal(source + ": byte " + std::to_string(bad) +
                  " is not UTF-8; the text seems to be in a Windows code page (\"ANSI\"); " +
                  kSaveAsUtf8);
}

}  // namespace cli

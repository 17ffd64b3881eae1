/*
 * Prepares message text for display: a full stop is appended when the last byte sorts above '.',
 * and single-byte characters are widened to UTF-8.
 */
#include "rows/message_text.h"

namespace rows {

std::string withFullStop(const std::string& message) {
    // UTF-8 keeps every byte of a character beyond ASCII above 0x7F.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + '.';
    return message;
}

std::string latin1ToUtf8(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            // Each byte from 0x80 up becomes two bytes: 0xE9 gives 0xC0|3 = 0xC3, then 0x80|0x29 =
            // 0xA9.
            text += static_cast<char>(0xC0 | byte >> 6);
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

}  // namespace rows

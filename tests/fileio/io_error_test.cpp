/*
 * Checks that ioErrorMessage and EInOutError give the runtime's German message for each listed
 * code. Codes 31, 32, 33 and 112 have no own text here and fall back to "I/O-Fehler" followed by
 * their number. The exception must carry its code, and what() must return the same text as
 * ioErrorMessage.
 */
#include <gtest/gtest.h>

#include "fileio/file.h"
#include "fileio/io_error.h"

using fileio::EInOutError;
using fileio::ioErrorMessage;

namespace {

TEST(IoErrorMessage, IsTheRuntimesGermanText) {
    const std::pair<int, const char*> cases[] = {
        {2, "Datei nicht gefunden"},
        {3, "Ungültiger Dateiname"},
        {4, "Zu viele Dateien geöffnet"},
        {5, "Dateizugriff verweigert"},
        {100, "Lesen nach Dateiende (EOF)"},
        {101, "Kapazität der Diskette/Festplatte erschöpft"},
        {31, "I/O-Fehler 31"},
        {32, "I/O-Fehler 32"},
        {33, "I/O-Fehler 33"},
        {112, "I/O-Fehler 112"},
    };
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(ioErrorMessage(code), text);
        const EInOutError error(code);
        EXPECT_EQ(error.ErrorCode(), code);
        EXPECT_STREQ(error.what(), text);
    }
}

}  // namespace

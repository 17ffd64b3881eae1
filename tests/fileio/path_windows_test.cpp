/*
 * Checks the Windows path helpers. widen and narrow convert between UTF-8 and UTF-16 and put
 * U+FFFD in place of anything that is no character. withLongPathPrefix marks drive and UNC paths
 * with the long-path prefix and leaves device paths alone. win32Path makes any given path
 * absolute, with backslashes and without . or .. parts, before adding that prefix.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "fileio/win32_path.h"

using fileio::narrow;
using fileio::widen;
using fileio::win32Path;
using fileio::withLongPathPrefix;

namespace {

TEST(Utf16, RoundTripsEveryPlaneAndReplacesWhatIsNoCharacter) {
    const std::string text = "Held \xC3\xA4\xC3\x9F \xE2\x82\xAC \xF0\x9F\x90\x89";  // ä ß € 🐉
    EXPECT_EQ(widen(text), L"Held \u00E4\u00DF \u20AC \U0001F409");
    EXPECT_EQ(narrow(widen(text)), text);
    const struct {
        std::string utf8;
        std::wstring utf16;
    } invalid[] = {
        {"a\xE4"
         "b",
         L"a\uFFFDb"},                                      // a Latin-1 byte
        {"\xC0\xAF", L"\uFFFD\uFFFD"},                      // overlong
        {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
        {"\xE2\x82", L"\uFFFD\uFFFD"},                      // cut short
        {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
    };
    // In every listed case each byte of the ill-formed sequence becomes its own U+FFFD: one, two,
    // three, two and four replacements for one, two, three, two and four bad bytes.
    for (const auto& c : invalid) EXPECT_EQ(widen(c.utf8), c.utf16) << c.utf8;
}

TEST(Utf16, UnpairedSurrogatesFromTheSystemBecomeReplacementCharacters) {
    // Both lone high surrogates and the lone low one each become the three-byte UTF-8 form of
    // U+FFFD, while a and b pass through.
    const std::wstring fromSystem = {L'a', wchar_t(0xD800), L'b', wchar_t(0xDC00), wchar_t(0xDBFF)};
    EXPECT_EQ(narrow(fromSystem),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(LongPathPrefix, MarksDriveAndUncPathsAndLeavesDevicesAlone) {
    const struct {
        const wchar_t* full;
        const wchar_t* prefixed;
    } cases[] = {
        {L"C:\\saves\\hero.chr", L"\\\\?\\C:\\saves\\hero.chr"},
        {L"\\\\server\\share\\hero.chr", L"\\\\?\\UNC\\server\\share\\hero.chr"},
        {L"\\\\.\\COM1", L"\\\\.\\COM1"},
        {L"\\\\?\\C:\\already", L"\\\\?\\C:\\already"},
    };
    for (const auto& c : cases) EXPECT_EQ(withLongPathPrefix(c.full), c.prefixed) << c.full;
}

TEST(Win32Path, IsAbsoluteWithBackslashesAndNoDotsBehindThePrefix) {
    const struct {
        const char* given;
        const wchar_t* made;
    } cases[] = {
        {"C:/saves/old/../hero.chr", L"\\\\?\\C:\\saves\\hero.chr"},
        {"C:\\saves\\.\\hero.chr", L"\\\\?\\C:\\saves\\hero.chr"},
        {"//server/share/a/../hero.chr", L"\\\\?\\UNC\\server\\share\\hero.chr"},
        {"\\\\.\\pipe\\game", L"\\\\.\\pipe\\game"},
    };
    for (const auto& c : cases) EXPECT_EQ(win32Path(c.given), c.made) << c.given;
}

TEST(Win32Path, RelativePathsStartAtTheWorkingFolder) {
    wchar_t here[MAX_PATH];
    ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH, here), 0u);
    std::wstring expected = withLongPathPrefix(here);
    if (expected.back() != L'\\')
        expected += L'\\';
    EXPECT_EQ(win32Path("sub/../hero.chr"), expected + L"hero.chr");
}

TEST(Win32Path, KeepsAPathOfMoreThan260Characters) {
    std::string deep = "C:\\saves";
    std::wstring expected = L"\\\\?\\C:\\saves";
    // Forty levels of \folder-N push the path past 300 characters, well over MAX_PATH's 260, and
    // it must still come back whole under the prefix.
    for (int level = 0; level < 40; ++level) {
        deep += "\\folder-" + std::to_string(level);
        expected += L"\\folder-" + std::to_wstring(level);
    }
    ASSERT_GT(deep.size(), 300u);
    EXPECT_EQ(win32Path(deep + "\\hero.chr"), expected + L"\\hero.chr");
}

}  // namespace

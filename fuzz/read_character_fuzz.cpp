// Any bytes at all as a character file: the read either gives the character
// that the layout tables describe or raises the error the file deserves.
#include <cstdio>
#include <string>

#include "charfile/character_file.h"
#include "charfile/errors.h"
#include "fuzz_check.h"
#include "layout_reference.h"
#include "temp_dir.h"

namespace {

constexpr std::size_t kFixedRegionsEnd = charfile::kAttributeOffset + charfile::kAttributeSize;

std::string unknownLayout(std::int32_t offset, std::uint8_t value) {
    char text[96];
    std::snprintf(text, sizeof text,
                  "Unknown character file layout: the byte at offset %d is 0x%02X.",
                  static_cast<int>(offset), value);
    return text;
}

// What the read must raise for these bytes, or "" when it must succeed.
std::string expectedFailure(const std::vector<std::uint8_t>& bytes) {
    const std::string endOfFile = charfile::EInOutError(100).what();
    if (bytes.size() < kFixedRegionsEnd)
        return endOfFile;
    const std::uint8_t wealth = bytes[charfile::kWealthPresenceOffset];
    const std::uint8_t stat = bytes[charfile::kStatPresenceOffset];
    if (!charfile::wealthLayout(wealth))
        return unknownLayout(charfile::kWealthPresenceOffset, wealth);
    if (!charfile::statLayout(stat))
        return unknownLayout(charfile::kStatPresenceOffset, stat);
    return bytes.size() < *fuzz::fullLength(stat, wealth) ? endOfFile : "";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A save flushes to disk; in memory that costs nothing, so the fuzzer stays fast.
    static const testsupport::TempDir folder(testsupport::memoryBackedBase());
    static const std::string path = folder.file("character.chr");
    testsupport::writeFileBytes(path, {data, data + size});
    const std::vector<std::uint8_t> bytes(data, data + size);
    const std::string expected = expectedFailure(bytes);
    try {
        const charfile::CharacterImage image = charfile::ReadCharacter(path);
        if (!expected.empty())
            fuzz::fail("the read accepted a file it must refuse");
        if (image != fuzz::expectedImage(bytes))
            fuzz::fail("the read gave other values than the file holds");
    } catch (const charfile::EInOutError& error) {
        if (error.what() != expected)
            fuzz::fail("the read raised the wrong I/O error");
    } catch (const charfile::ECharacterFileError& error) {
        if (error.what() != expected)
            fuzz::fail("the read refused the file with the wrong message");
    }
    if (testsupport::readFileBytes(path) != bytes)
        fuzz::fail("the read changed the file");
    return 0;
}

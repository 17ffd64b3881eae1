/*
 * Tests ReadCharacter as a whole. It must fill every region at offsets derived from the presence
 * bytes and fail with code 100 only when a region the layout needs is cut off. It must read no
 * further than the last region, in one read call, refuse unlisted presence bytes by naming the
 * byte, and map open and read failures to codes. Each test writes a file with CharacterFileBuilder
 * into a fresh temporary folder and reads it back.
 */
#include <gtest/gtest.h>

#include <climits>

#include "character_file_builder.h"
#include "charfile/character_file.h"
#include "charfile/errors.h"
#include "device_error.h"
#include "fault_injector.h"
#include "io_error_code.h"
#include "read_calls.h"
#include "temp_dir.h"

using namespace charfile;
using testsupport::CharacterFileBuilder;
using testsupport::ioErrorCode;
using testsupport::PresencePair;

namespace {

class ReadCharacterTest : public ::testing::Test {
  protected:
    testsupport::TempDir dir;
    // Declared after dir so that the folder exists when the file name is made inside it.
    std::string path = dir.file("hero.chr");
};

class ReadCharacterLayouts : public ReadCharacterTest,
                             public ::testing::WithParamInterface<PresencePair> {};

TEST_P(ReadCharacterLayouts, FillsEveryRegionAtTheDerivedOffsets) {
    const auto [stat, wealth] = GetParam();
    CharacterFileBuilder builder;
    builder.statPresence(stat).wealthPresence(wealth).name("Zoe").classByte(2);
    // Extreme values expose sign and width mistakes: INT32_MIN and INT32_MAX in the attributes,
    // 0xFFFF in a 16-bit vital, and a level word with both its top and bottom bits set.
    builder.strength(INT32_MIN).vitality(INT32_MAX).mana(0xFFFF).levelWord(0x8001);
    builder.wealthSlot(0, -1).skill(0, 255).skill(29, 1);
    // The builder's own derivation of the offsets, which the read is checked against.
    const auto layout = builder.layout();
    builder.writeTo(path);

    const CharacterImage image = ReadCharacter(path);

    EXPECT_EQ(image.StatPresence, stat);
    EXPECT_EQ(image.WealthPresence, wealth);
    EXPECT_EQ(image.VitalsOffset, layout.vitalsOffset);
    EXPECT_EQ(image.LevelOffset, layout.levelOffset);
    EXPECT_EQ(image.WealthOffset, layout.wealthOffset);
    EXPECT_EQ(image.SkillOffset, layout.skillOffset);
    EXPECT_EQ(characterName(image), "Zoe");
    EXPECT_EQ(image.HeaderBlock[kClassByte], 2);
    EXPECT_EQ(image.AttributeBlock[0], INT32_MIN);
    EXPECT_EQ(image.AttributeBlock[3], INT32_MAX);
    EXPECT_EQ(vital(image, kManaAt), 0xFFFF);
    EXPECT_EQ(image.LevelWord, 0x8001);
    if (layout.skillOffset > layout.wealthOffset + 4) {
        EXPECT_EQ(image.WealthBlock[0], -1);
    }
    EXPECT_EQ(image.SkillBlock[0], 255);
    EXPECT_EQ(image.SkillBlock[29], 1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ReadCharacterLayouts,
                         ::testing::Values(PresencePair{0xCF, 0x1F}, PresencePair{0xDF, 0x9F},
                                           PresencePair{0xEF, 0xBF}, PresencePair{0xFF, 0xFF}));

struct ShortCase {
    std::uint8_t stat;
    std::uint8_t wealth;
    std::size_t size;
    bool readable;
};

class ReadCharacterSizes : public ReadCharacterTest,
                           public ::testing::WithParamInterface<ShortCase> {};

TEST_P(ReadCharacterSizes, FailsWithEndOfFileOnlyWhenARegionIsCutOff) {
    const auto [stat, wealth, size, readable] = GetParam();
    CharacterFileBuilder().statPresence(stat).wealthPresence(wealth).size(size).writeTo(path);
    if (readable) {
        // When the file is readable, its last byte is skill 29, which the builder fills with the
        // pattern byte of that offset.
        EXPECT_EQ(ReadCharacter(path).SkillBlock[29], testsupport::patternByte(size - 1));
        return;
    }
    EXPECT_EQ(ioErrorCode([&] { ReadCharacter(path); }), 100);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ReadCharacterSizes,
    ::testing::Values(ShortCase{0xCF, 0x1F, 0, false}, ShortCase{0xCF, 0x1F, 39, false},
                      ShortCase{0xCF, 0x1F, 40, false}, ShortCase{0xCF, 0x1F, 588, false},
                      ShortCase{0xCF, 0x1F, 640, false}, ShortCase{0xCF, 0x1F, 641, true},
                      ShortCase{0xFF, 0xFF, 612, false}, ShortCase{0xFF, 0xFF, 660, false},
                      ShortCase{0xFF, 0xFF, 661, true}));

TEST_F(ReadCharacterTest, ReadsNoFurtherThanTheLastRegion) {
    const std::pair<PresencePair, std::size_t> cases[] = {{{0xCF, 0x1F}, 641}, {{0xFF, 0xFF}, 661}};
    for (const auto& [presence, end] : cases) {
        CharacterFileBuilder()
            .statPresence(presence.stat)
            .wealthPresence(presence.wealth)
            .size(4096)
            .writeTo(path);
        testsupport::FaultInjector oneByteAtATime;
        // Every read returns one byte, so the count of reads equals the bytes asked for. That
        // gives 641 and 661, the ends of the skills, although the file holds 4096 bytes.
        oneByteAtATime.always(fileio::Call::Read, testsupport::partial(1));
        ReadCharacter(path);
        EXPECT_EQ(oneByteAtATime.count(fileio::Call::Read), end);
    }
}

// One read of 661 bytes, the end of the largest layout, whatever the layout
// and the file's size; the regular-file check is one fstat, after the folder
// is opened and locked against a saver (on Windows, the open is the lock).
TEST_F(ReadCharacterTest, OpensInOneRead) {
    for (const auto& [presence, size] :
         {std::pair{PresencePair{0xCF, 0x1F}, 641}, std::pair{PresencePair{0xCF, 0x1F}, 4096},
          std::pair{PresencePair{0xFF, 0xFF}, 661}}) {
        CharacterFileBuilder()
            .statPresence(presence.stat)
            .wealthPresence(presence.wealth)
            .size(static_cast<std::size_t>(size))
            .writeTo(path);
        // A FaultInjector with no faults only records the file layer's calls.
        testsupport::FaultInjector recorder;
        ReadCharacter(path);
        EXPECT_EQ(recorder.calls(), testsupport::callsOfAReadInOneRead()) << size;
    }
}

// Only ECharacterFileError is caught. Success gives "no error", and any other exception escapes
// and fails the test.
std::string layoutError(const std::string& path) {
    try {
        ReadCharacter(path);
    } catch (const ECharacterFileError& error) {
        return error.what();
    }
    return "no error";
}

TEST_F(ReadCharacterTest, RefusesAnUnlistedPresenceByteNamingItInHex) {
    CharacterFileBuilder().statPresence(0x12).writeTo(path);
    // Offset 562 holds the stat presence byte; the wealth byte at 563 is judged only once the stat
    // byte is listed.
    EXPECT_EQ(layoutError(path), "Unknown character file layout: the byte at offset 562 is 0x12.");
    CharacterFileBuilder().statPresence(0xab).wealthPresence(0x0e).writeTo(path);
    // The wealth byte at 563 is the one named, so 0xab passes as a stat byte. The message prints
    // the byte as two upper-case hex digits although the builder got 0x0e.
    EXPECT_EQ(layoutError(path), "Unknown character file layout: the byte at offset 563 is 0x0E.");
    CharacterFileBuilder().statPresence(0xFF).wealthPresence(0xFE).size(600).writeTo(path);
    // A 600-byte file is too short for this layout, yet the unknown wealth byte is reported rather
    // than end of file, so the lookup comes before the regions the layout places are read.
    EXPECT_EQ(layoutError(path), "Unknown character file layout: the byte at offset 563 is 0xFE.");
}

TEST_F(ReadCharacterTest, CutOffAttributesComeBeforeAnUnlistedPresence) {
    CharacterFileBuilder().statPresence(0x12).size(588).writeTo(path);
    // With only 588 bytes the attributes are cut off, and code 100 is reported before the unlisted
    // byte.
    EXPECT_EQ(ioErrorCode([&] { ReadCharacter(path); }), 100);
}

TEST_F(ReadCharacterTest, FileThatCannotBeReadGivesItsCode) {
    // A missing file gives 2, an empty path 3, and a device error during the read 31.
    EXPECT_EQ(ioErrorCode([&] { ReadCharacter(dir.file("missing.chr")); }), 2);
    EXPECT_EQ(ioErrorCode([&] { ReadCharacter(""); }), 3);
    CharacterFileBuilder().writeTo(path);
    testsupport::FaultInjector faults;
    faults.fail(fileio::Call::Read, 0, testsupport::failWith(testsupport::deviceError()));
    EXPECT_EQ(ioErrorCode([&] { ReadCharacter(path); }), 31);
}

}  // namespace

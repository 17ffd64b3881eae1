/*
 * Checks the tables that map the two presence bytes to region offsets and slots against what the
 * test builder works out from the bits, across all 256 values of each byte. It then checks the
 * byte-to-choice codes for class, difficulty and profi, the fixed-width name and the little-endian
 * vitals of CharacterImage. Each table test holds the other presence byte fixed (wealth 0x1F, stat
 * 0xCF), so only one byte varies at a time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "character_file_builder.h"
#include "charfile/character_image.h"
#include "charfile/layout.h"

using namespace charfile;

namespace {

// Every byte value: `lookup` lists those in `listed` and no other; `check`
// sees each listed value with its layout.
void overEveryByte(const auto& lookup, const auto& listed, const auto& check) {
    // The counter is an int because a uint8_t would wrap from 0xFF back to 0 and the loop would
    // never end.
    for (int byte = 0; byte <= 0xFF; ++byte) {
        const auto value = static_cast<std::uint8_t>(byte);
        // Tags any failure below with the byte that caused it, so a failure among 256 runs names
        // its value.
        SCOPED_TRACE(testing::Message() << "presence byte " << byte);
        const auto layout = lookup(value);
        // ASSERT returns from the helper at the first byte where the table and the listed values
        // disagree, and the check below runs only for bytes that have a layout.
        ASSERT_EQ(layout.has_value(),
                  std::find(listed.begin(), listed.end(), value) != listed.end());
        if (layout)
            check(value, *layout);
    }
}

// The values the game writes give what the builder works out from the
// presence bits.
TEST(StatPresenceTable, GivesShiftOffsetsAndSlotsOfTheListedValuesOnly) {
    overEveryByte(statLayout, testsupport::kListedStatPresence,
                  [](std::uint8_t value, const StatLayout& layout) {
                      const auto built = testsupport::layoutFor(value, 0x1F);
                      EXPECT_EQ(built.presenceShift, layout.presenceShift);
                      EXPECT_EQ(built.vitalsOffset, layout.vitalsOffset);
                      EXPECT_EQ(built.levelOffset, layout.levelOffset);
                      EXPECT_EQ(built.wealthOffset, layout.wealthOffset);
                      EXPECT_EQ(built.statPointsSlot, layout.statPointsSlot);
                      EXPECT_EQ(built.skillPointsSlot, layout.skillPointsSlot);
                  });
}

TEST(WealthPresenceTable, GivesSkillOffsetAndSlotsOfTheListedValuesOnly) {
    overEveryByte(wealthLayout, testsupport::kListedWealthPresence,
                  [](std::uint8_t value, const WealthLayout& layout) {
                      // Stat 0xCF is held fixed. Comparing the builder's full skillOffset with the
                      // table's value before the shift holds only because 0xCF adds no shift.
                      const auto built = testsupport::layoutFor(0xCF, value);
                      EXPECT_EQ(built.skillOffset, layout.skillOffsetBeforeShift);
                      EXPECT_EQ(built.experienceSlot, layout.experienceSlot);
                      EXPECT_EQ(built.goldSlot, layout.goldSlot);
                      EXPECT_EQ(built.stashSlot, layout.stashSlot);
                  });
}

TEST(PresenceTables, SkillOffsetAddsTheStatShift) {
    // Worked sums: wealth 0x1F with stat 0xCF puts the skills at 611, and 0xFF with 0xFF puts them
    // at 631. With 30 skill bytes these give the ends 641 and 661 that the read tests use.
    EXPECT_EQ(wealthLayout(0x1F)->skillOffsetBeforeShift + statLayout(0xCF)->presenceShift, 611);
    EXPECT_EQ(wealthLayout(0xFF)->skillOffsetBeforeShift + statLayout(0xFF)->presenceShift, 631);
}

TEST(ChoiceCodes, ClassByteSelectsItsIndexUpToFour) {
    for (int code = 0; code <= 4; ++code) {
        // The class code is the byte itself in both directions, for 0 to 4.
        EXPECT_EQ(classChoiceFromByte(static_cast<std::uint8_t>(code)), code);
        EXPECT_EQ(classByteFromChoice(code), code);
    }
    // A class byte above 4 has no choice.
    EXPECT_EQ(classChoiceFromByte(5), std::nullopt);
    EXPECT_EQ(classChoiceFromByte(255), std::nullopt);
}

TEST(ChoiceCodes, DifficultyByRangeAndBack) {
    // Difficulty bytes 0–4 read as 0, 5–15 as 1, and 16 upward as 2. Writing gives the lowest byte
    // of each range.
    const std::pair<std::uint8_t, int> cases[] = {{0, 0},  {4, 0},   {5, 1},  {15, 1},
                                                  {16, 2}, {200, 2}, {255, 2}};
    for (const auto& [byte, choice] : cases)
        EXPECT_EQ(difficultyChoiceFromByte(byte), choice) << int(byte);
    EXPECT_EQ(difficultyByteFromChoice(0), 0);
    EXPECT_EQ(difficultyByteFromChoice(1), 5);
    EXPECT_EQ(difficultyByteFromChoice(2), 16);
}

TEST(ChoiceCodes, ProfiReadsFourZeroEightAndWritesNoAsEight) {
    EXPECT_EQ(profiChoiceFromByte(4), 1);
    EXPECT_EQ(profiChoiceFromByte(0), 0);
    // Both 0 and 8 read as choice 0, but writing choice 0 gives 8, so a read then write turns a 0
    // into 8. The byte 12 has no choice.
    EXPECT_EQ(profiChoiceFromByte(8), 0);
    EXPECT_EQ(profiChoiceFromByte(12), std::nullopt);
    EXPECT_EQ(statusByteFromChoice(0), 8);
    EXPECT_EQ(statusByteFromChoice(1), 4);
}

TEST(CharacterImageName, StopsAtZeroOrAfterFifteenCharacters) {
    CharacterImage image;
    const std::string full = "ABCDEFGHIJKLMNOP";  // the 16th lands in block byte 15
    // Fills 16 bytes with no zero among them, so the name stops at its 15-character limit.
    std::copy(full.begin(), full.end(), image.HeaderBlock.begin());
    EXPECT_EQ(characterName(image), "ABCDEFGHIJKLMNO");
    // A zero earlier in the block ends the name there.
    image.HeaderBlock[3] = 0;
    EXPECT_EQ(characterName(image), "ABC");
}

TEST(CharacterImageVitals, AreLittleEndianUnsigned) {
    CharacterImage image;
    setVital(image, kStaminaAt, 0xFFFE);
    // The low byte 0xFE comes first, at index 16 where kStaminaAt points, and 0xFF follows at 17.
    EXPECT_EQ(image.VitalsBlock[16], 0xFE);
    EXPECT_EQ(image.VitalsBlock[17], 0xFF);
    EXPECT_EQ(vital(image, kStaminaAt), 0xFFFE);
}

}  // namespace

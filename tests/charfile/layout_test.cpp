#include <gtest/gtest.h>

#include <optional>

#include "character_file_builder.h"
#include "charfile/character_image.h"
#include "charfile/layout.h"

using namespace charfile;

namespace {

constexpr auto kNo = std::nullopt;

struct StatCase {
    std::uint8_t value;
    std::optional<StatLayout> expected;
};

class StatPresenceTable : public ::testing::TestWithParam<StatCase> {};

TEST_P(StatPresenceTable, GivesShiftOffsetsAndSlots) {
    const auto& [value, expected] = GetParam();
    const auto layout = statLayout(value);
    EXPECT_EQ(layout, expected);
    if (expected) {
        const auto built = testsupport::layoutFor(value, 0x1F);
        EXPECT_EQ(built.presenceShift, layout->presenceShift);
        EXPECT_EQ(built.vitalsOffset, layout->vitalsOffset);
        EXPECT_EQ(built.levelOffset, layout->levelOffset);
        EXPECT_EQ(built.wealthOffset, layout->wealthOffset);
        EXPECT_EQ(built.statPointsSlot, layout->statPointsSlot);
        EXPECT_EQ(built.skillPointsSlot, layout->skillPointsSlot);
    }
}

INSTANTIATE_TEST_SUITE_P(AllValues, StatPresenceTable,
                         ::testing::Values(StatCase{0xCF, StatLayout{0, 586, 605, 609, kNo, kNo}},
                                           StatCase{0xDF, StatLayout{4, 590, 609, 613, 4, kNo}},
                                           StatCase{0xEF, StatLayout{4, 590, 609, 613, kNo, 4}},
                                           StatCase{0xFF, StatLayout{8, 594, 613, 617, 4, 5}},
                                           StatCase{0x12, std::nullopt},
                                           StatCase{0xDE, std::nullopt},
                                           StatCase{0x00, std::nullopt}));

struct WealthCase {
    std::uint8_t value;
    std::optional<WealthLayout> expected;
};

class WealthPresenceTable : public ::testing::TestWithParam<WealthCase> {};

TEST_P(WealthPresenceTable, GivesSkillOffsetAndSlots) {
    const auto& [value, expected] = GetParam();
    const auto layout = wealthLayout(value);
    EXPECT_EQ(layout, expected);
    if (expected) {
        const auto built = testsupport::layoutFor(0xCF, value);
        EXPECT_EQ(built.skillOffset, layout->skillOffsetBeforeShift);
        EXPECT_EQ(built.experienceSlot, layout->experienceSlot);
        EXPECT_EQ(built.goldSlot, layout->goldSlot);
        EXPECT_EQ(built.stashSlot, layout->stashSlot);
    }
}

INSTANTIATE_TEST_SUITE_P(AllValues, WealthPresenceTable,
                         ::testing::Values(WealthCase{0x1F, WealthLayout{611, kNo, kNo, kNo}},
                                           WealthCase{0x3F, WealthLayout{615, 0, kNo, kNo}},
                                           WealthCase{0x5F, WealthLayout{615, kNo, 0, kNo}},
                                           WealthCase{0x9F, WealthLayout{615, kNo, kNo, 0}},
                                           WealthCase{0x7F, WealthLayout{619, 0, 1, kNo}},
                                           WealthCase{0xBF, WealthLayout{619, 0, kNo, 1}},
                                           WealthCase{0xDF, WealthLayout{619, kNo, 0, 1}},
                                           WealthCase{0xFF, WealthLayout{623, 0, 1, 2}},
                                           WealthCase{0x12, std::nullopt},
                                           WealthCase{0x1E, std::nullopt}));

TEST(PresenceTables, SkillOffsetAddsTheStatShift) {
    EXPECT_EQ(wealthLayout(0x1F)->skillOffsetBeforeShift + statLayout(0xCF)->presenceShift, 611);
    EXPECT_EQ(wealthLayout(0xFF)->skillOffsetBeforeShift + statLayout(0xFF)->presenceShift, 631);
}

TEST(ChoiceCodes, ClassByteSelectsItsIndexUpToFour) {
    for (int code = 0; code <= 4; ++code) {
        EXPECT_EQ(classChoiceFromByte(static_cast<std::uint8_t>(code)), code);
        EXPECT_EQ(classByteFromChoice(code), code);
    }
    EXPECT_EQ(classChoiceFromByte(5), std::nullopt);
    EXPECT_EQ(classChoiceFromByte(255), std::nullopt);
}

TEST(ChoiceCodes, DifficultyByRangeAndBack) {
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
    EXPECT_EQ(profiChoiceFromByte(8), 0);
    EXPECT_EQ(profiChoiceFromByte(12), std::nullopt);
    EXPECT_EQ(statusByteFromChoice(0), 8);
    EXPECT_EQ(statusByteFromChoice(1), 4);
}

TEST(CharacterImageName, StopsAtZeroOrAfterFifteenCharacters) {
    CharacterImage image;
    const std::string full = "ABCDEFGHIJKLMNOP";  // the 16th lands in block byte 15
    std::copy(full.begin(), full.end(), image.HeaderBlock.begin());
    EXPECT_EQ(characterName(image), "ABCDEFGHIJKLMNO");
    image.HeaderBlock[3] = 0;
    EXPECT_EQ(characterName(image), "ABC");
}

TEST(CharacterImageVitals, AreLittleEndianUnsigned) {
    CharacterImage image;
    setVital(image, kStaminaAt, 0xFFFE);
    EXPECT_EQ(image.VitalsBlock[16], 0xFE);
    EXPECT_EQ(image.VitalsBlock[17], 0xFF);
    EXPECT_EQ(vital(image, kStaminaAt), 0xFFFE);
}

}  // namespace

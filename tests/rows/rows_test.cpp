/*
 * Checks how a character image maps to the editor's rows and back. It covers the bounds and
 * captions in kAttributeRows, the texts that attributeValueTexts and skillValueTexts show for each
 * presence layout, and applyEditedRows, which takes the image as read plus the edited rows and
 * returns the image to save. readImage builds an image whose values all differ, and rowsOf turns
 * it into the rows an open would give. Each test then edits a few rows and compares the whole
 * result against the read image changed only where expected. The error cases check the exception
 * type, its message, and which bad row is reported first.
 */
#include "rows/edited_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <typeinfo>

#include "character_file_builder.h"
#include "rows/conversion.h"

namespace rows {
namespace {

using charfile::CharacterImage;

// A character as read: every value distinct, the choice and level bytes odd
// ones that no choice writes, and the level byte unrelated to the level word.
CharacterImage readImage(std::uint8_t stat, std::uint8_t wealth) {
    // Header bytes count up from 0x41, so any stray write into the header shows up as a
    // difference.
    CharacterImage image;
    for (std::size_t i = 0; i < image.HeaderBlock.size(); ++i)
        image.HeaderBlock[i] = static_cast<std::uint8_t>(0x41 + i);
    // These choice bytes match no code the pick cases write (class 0 or 3, difficulty 0, 5 or 16,
    // status 4 or 8), so an unpicked choice that was still written would be caught.
    image.HeaderBlock[charfile::kStatusByte] = 12;
    image.HeaderBlock[charfile::kDifficultyByte] = 3;
    image.HeaderBlock[charfile::kClassByte] = 200;
    // The level byte 77 differs from LevelWord 1000. The Level row shows "1000", which proves the
    // text comes from the word, and a byte write without levelSet would be caught.
    image.HeaderBlock[charfile::kLevelByte] = 77;
    // Strength to Vitality take the int32 extremes, -1 and 0, which the texts show verbatim. Slots
    // 4 and 5, 123 and 456, become the stat and skill point rows when present.
    image.AttributeBlock = {std::numeric_limits<std::int32_t>::min(), -1,  0,
                            std::numeric_limits<std::int32_t>::max(), 123, 456};
    // Filler bytes that give the Mana and Stamina texts seen in every layout case.
    for (std::size_t i = 0; i < image.VitalsBlock.size(); ++i)
        image.VitalsBlock[i] = static_cast<std::uint8_t>(0xF0 - i);
    // Life is set to the top of its 16 bits, shown as "65535".
    charfile::setVital(image, charfile::kLifeAt, 65535);
    // Three different wealth values. The layout cases show which row reads which slot, e.g. with
    // wealth 0xFF, -5 is Experience, 1000000 is Gold and 77 is Stash.
    image.WealthBlock = {-5, 1000000, 77};
    // Skill i holds i*8, so skill 16 holds 128, which tests unsigned display. Skill 29 is set to
    // 255, the top of a byte.
    for (std::size_t i = 0; i < image.SkillBlock.size(); ++i)
        image.SkillBlock[i] = static_cast<std::uint8_t>(i * 8);
    image.SkillBlock[29] = 255;
    image.StatPresence = stat;
    image.WealthPresence = wealth;
    // The builder works the offsets out from the presence bits, unlisted values too.
    const auto layout = testsupport::layoutFor(stat, wealth);
    image.VitalsOffset = layout.vitalsOffset;
    image.LevelOffset = layout.levelOffset;
    image.WealthOffset = layout.wealthOffset;
    image.SkillOffset = layout.skillOffset;
    image.LevelWord = 1000;
    return image;
}

// The rows right after an open of `image`, with nothing picked or set.
EditedRows rowsOf(const CharacterImage& image) {
    // Only the value texts are filled; the choices and levelSet stay as EditedRows defaults.
    EditedRows rows;
    const auto attributes = attributeValueTexts(image);
    std::copy(attributes.begin(), attributes.end(), rows.attributes.begin());
    const auto skills = skillValueTexts(image);
    std::copy(skills.begin(), skills.end(), rows.skills.begin());
    return rows;
}

// Life and Mana may reach 65535 while Stamina stops at 9999, and Level is bounded to a byte here.
TEST(AttributeRows, LifeAndManaAreBoundedByTheirSixteenBits) {
    EXPECT_EQ(kAttributeRows[kLifeRow].upperBound, 65535);
    EXPECT_EQ(kAttributeRows[kManaRow].upperBound, 65535);
    EXPECT_EQ(kAttributeRows[kStaminaRow].upperBound, 9999);
    EXPECT_EQ(kAttributeRows[kLevelRow].upperBound, 255);
    EXPECT_STREQ(kAttributeRows[kSkillPointsRow].caption, "Skill Points");
}

struct TextsCase {
    std::uint8_t stat;
    std::uint8_t wealth;
    AttributeTexts texts;
    friend void PrintTo(const TextsCase& c, std::ostream* os) {
        *os << "stat " << int(c.stat) << " wealth " << int(c.wealth);
    }
};

class AttributeValueTextsTest : public ::testing::TestWithParam<TextsCase> {};

// With stat 0xCF and wealth 0x1F, Experience, Gold, Stash and both point rows show "None". Stat
// 0x00 shows the same, while 0xEF moves the single count, Skill Points, to slot 4 ("123").
TEST_P(AttributeValueTextsTest, ShowEachValueFromItsPlaceAndNoneWhereTheFileHasNone) {
    const auto& c = GetParam();
    EXPECT_EQ(attributeValueTexts(readImage(c.stat, c.wealth)), c.texts);
}

// Rows: Level Experience Strength Energy Dexterity Vitality Life Mana Stamina
// Gold Stash "Stat Points" "Skill Points".
INSTANTIATE_TEST_SUITE_P(
    Layouts, AttributeValueTextsTest,
    ::testing::Values(TextsCase{0xCF,
                                0x1F,
                                {"1000", "None", "-2147483648", "-1", "0", "2147483647", "65535",
                                 "59368", "57312", "None", "None", "None", "None"}},
                      TextsCase{0xDF,
                                0x9F,
                                {"1000", "None", "-2147483648", "-1", "0", "2147483647", "65535",
                                 "59368", "57312", "None", "-5", "123", "None"}},
                      TextsCase{0xEF,
                                0xDF,
                                {"1000", "None", "-2147483648", "-1", "0", "2147483647", "65535",
                                 "59368", "57312", "-5", "1000000", "None", "123"}},
                      TextsCase{0xFF,
                                0xBF,
                                {"1000", "-5", "-2147483648", "-1", "0", "2147483647", "65535",
                                 "59368", "57312", "None", "1000000", "123", "456"}},
                      TextsCase{0xFF,
                                0xFF,
                                {"1000", "-5", "-2147483648", "-1", "0", "2147483647", "65535",
                                 "59368", "57312", "1000000", "77", "123", "456"}},
                      TextsCase{0x00,
                                0x00,
                                {"1000", "None", "-2147483648", "-1", "0", "2147483647", "65535",
                                 "59368", "57312", "None", "None", "None", "None"}}));

// Skill 16 holds byte 128 and must read "128", not "-128".
TEST(SkillValueTexts, ShowEachSkillByteUnsigned) {
    const auto texts = skillValueTexts(readImage(0xCF, 0x1F));
    EXPECT_EQ(texts[0], "0");
    EXPECT_EQ(texts[16], "128");
    EXPECT_EQ(texts[29], "255");
}

// The round trip over every listed layout: unedited rows must reproduce the read image byte for
// byte.
TEST(ApplyEditedRows, WritesBackWhatWasReadForEveryListedLayoutWhenNothingWasEdited) {
    for (const auto stat : testsupport::kListedStatPresence) {
        for (const auto wealth : testsupport::kListedWealthPresence) {
            SCOPED_TRACE(testing::Message() << "stat " << int(stat) << " wealth " << int(wealth));
            const auto read = readImage(stat, wealth);
            auto rows = rowsOf(read);
            EXPECT_EQ(applyEditedRows(read, rows), read);
            // The rows the file has no value for are never read.
            for (auto& row : rows.attributes) {
                if (row == kNone)
                    row.reset();
            }
            EXPECT_EQ(applyEditedRows(read, rows), read);
        }
    }
}

struct EditCase {
    const char* name;
    std::uint8_t stat;
    std::uint8_t wealth;
    std::function<void(EditedRows&)> edit;
    // This mutates a copy of the read image, so every field it does not touch must come back
    // exactly as read.
    std::function<void(CharacterImage&)> expected;  // applied to the image as read
    friend void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }
};

class ApplyEditedRowsEditTest : public ::testing::TestWithParam<EditCase> {};

// The whole image is compared, so a write to any unintended field fails the test.
TEST_P(ApplyEditedRowsEditTest, PutsEachEditWhereItsRowComesFromAndNothingElse) {
    const auto& c = GetParam();
    const auto read = readImage(c.stat, c.wealth);
    auto rows = rowsOf(read);
    c.edit(rows);
    auto expected = read;
    c.expected(expected);
    EXPECT_EQ(applyEditedRows(read, rows), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ApplyEditedRowsEditTest,
    ::testing::Values(
        EditCase{"LevelWithoutSetKeepsTheLevelByte", 0xCF, 0x1F,
                 [](EditedRows& r) { r.attributes[kLevelRow] = "300"; },
                 [](CharacterImage& i) { i.LevelWord = 300; }},
        EditCase{"LevelSetAlsoWritesTheLevelByte", 0xCF, 0x1F,
                 [](EditedRows& r) {
                     // With levelSet, "$FF" sets both the word and the level byte to 255. Without
                     // it, only LevelWord changes, as the case above shows.
                     r.attributes[kLevelRow] = "$FF";
                     r.levelSet = true;
                 },
                 [](CharacterImage& i) {
                     i.LevelWord = 255;
                     i.HeaderBlock[charfile::kLevelByte] = 0xFF;
                 }},
        EditCase{"FourAttributesTakeAny32BitValue", 0xCF, 0x1F,
                 [](EditedRows& r) {
                     // Each accepted StrToInt spelling lands as its int32 value: "$FFFFFFFF" gives
                     // -1, "  42" gives 42, "+0999999999" gives 999999999.
                     r.attributes[kStrengthRow] = "-1";
                     r.attributes[kEnergyRow] = "$FFFFFFFF";
                     r.attributes[kDexterityRow] = "  42";
                     r.attributes[kVitalityRow] = "+0999999999";
                 },
                 [](CharacterImage& i) {
                     i.AttributeBlock[0] = -1;
                     i.AttributeBlock[1] = -1;
                     i.AttributeBlock[2] = 42;
                     i.AttributeBlock[3] = 999999999;
                 }},
        EditCase{"StatPointsAloneGoToSlot4", 0xDF, 0x1F,
                 [](EditedRows& r) { r.attributes[kStatPointsRow] = "9"; },
                 [](CharacterImage& i) { i.AttributeBlock[4] = 9; }},
        EditCase{"SkillPointsAloneGoToSlot4", 0xEF, 0x1F,
                 [](EditedRows& r) { r.attributes[kSkillPointsRow] = "9"; },
                 [](CharacterImage& i) { i.AttributeBlock[4] = 9; }},
        EditCase{"BothCountsGoToSlots4And5", 0xFF, 0x1F,
                 [](EditedRows& r) {
                     // With stat 0xFF both counts are present, Stat Points taking slot 4 and Skill
                     // Points slot 5. When only one is present, it takes slot 4.
                     r.attributes[kStatPointsRow] = "1";
                     r.attributes[kSkillPointsRow] = "2";
                 },
                 [](CharacterImage& i) {
                     i.AttributeBlock[4] = 1;
                     i.AttributeBlock[5] = 2;
                 }},
        EditCase{"VitalsTakeTheirSixteenBits", 0xCF, 0x1F,
                 [](EditedRows& r) {
                     // The vitals are written as 16-bit values through setVital; "$1234" becomes
                     // 0x1234.
                     r.attributes[kLifeRow] = "0";
                     r.attributes[kManaRow] = "65535";
                     r.attributes[kStaminaRow] = "$1234";
                 },
                 [](CharacterImage& i) {
                     charfile::setVital(i, charfile::kLifeAt, 0);
                     charfile::setVital(i, charfile::kManaAt, 65535);
                     charfile::setVital(i, charfile::kStaminaAt, 0x1234);
                 }},
        EditCase{"GoldAloneGoesToSlot0", 0xCF, 0x5F,
                 [](EditedRows& r) { r.attributes[kGoldRow] = "5"; },
                 [](CharacterImage& i) { i.WealthBlock[0] = 5; }},
        EditCase{"StashAloneGoesToSlot0", 0xCF, 0x9F,
                 [](EditedRows& r) { r.attributes[kStashRow] = "5"; },
                 [](CharacterImage& i) { i.WealthBlock[0] = 5; }},
        EditCase{"ExperienceAndStashGoToSlots0And1", 0xCF, 0xBF,
                 [](EditedRows& r) {
                     // With wealth 0xBF and Gold absent, Experience and Stash pack into slots 0
                     // and 1 with no gap.
                     r.attributes[kExperienceRow] = "1";
                     r.attributes[kStashRow] = "2";
                 },
                 [](CharacterImage& i) {
                     i.WealthBlock[0] = 1;
                     i.WealthBlock[1] = 2;
                 }},
        EditCase{"GoldAndStashGoToSlots0And1", 0xCF, 0xDF,
                 [](EditedRows& r) {
                     // With wealth 0xDF, Gold takes slot 0 and Stash slot 1.
                     r.attributes[kGoldRow] = "1";
                     r.attributes[kStashRow] = "2";
                 },
                 [](CharacterImage& i) {
                     i.WealthBlock[0] = 1;
                     i.WealthBlock[1] = 2;
                 }},
        EditCase{"AllWealthGoesToSlots0To2", 0xFF, 0xFF,
                 [](EditedRows& r) {
                     // All three wealth values present fill slots 0 to 2 in the order Experience,
                     // Gold, Stash, and negative values are accepted.
                     r.attributes[kExperienceRow] = "1";
                     r.attributes[kGoldRow] = "2";
                     r.attributes[kStashRow] = "-3";
                 },
                 [](CharacterImage& i) {
                     i.WealthBlock = {1, 2, -3};
                 }},
        EditCase{"SkillsTakeTheirByte", 0xCF, 0x1F,
                 [](EditedRows& r) {
                     // Skills are written as single bytes; "$0A" becomes 10.
                     r.skills[0] = "255";
                     r.skills[13] = "$0A";
                     r.skills[29] = "0";
                 },
                 [](CharacterImage& i) {
                     i.SkillBlock[0] = 255;
                     i.SkillBlock[13] = 10;
                     i.SkillBlock[29] = 0;
                 }},
        EditCase{"PickedChoicesWriteTheirCodes", 0xCF, 0x1F,
                 [](EditedRows& r) {
                     // Picks are indexes, not codes: class 3 is written as 3, difficulty 1 as 5,
                     // and profi 0 sets status 8.
                     r.pickedClass = 3;
                     r.pickedDifficulty = 1;
                     r.pickedProfi = 0;
                 },
                 [](CharacterImage& i) {
                     i.HeaderBlock[charfile::kClassByte] = 3;
                     i.HeaderBlock[charfile::kDifficultyByte] = 5;
                     i.HeaderBlock[charfile::kStatusByte] = 8;
                 }},
        EditCase{"OtherPickedChoicesWriteTheirCodes", 0xCF, 0x1F,
                 [](EditedRows& r) {
                     // Difficulty 2 writes 16 and profi 1 writes status 4. Difficulty 0, in the
                     // next case, writes 0.
                     r.pickedClass = 0;
                     r.pickedDifficulty = 2;
                     r.pickedProfi = 1;
                 },
                 [](CharacterImage& i) {
                     i.HeaderBlock[charfile::kClassByte] = 0;
                     i.HeaderBlock[charfile::kDifficultyByte] = 16;
                     i.HeaderBlock[charfile::kStatusByte] = 4;
                 }},
        EditCase{"NormalWritesZero", 0xCF, 0x1F, [](EditedRows& r) { r.pickedDifficulty = 0; },
                 [](CharacterImage& i) { i.HeaderBlock[charfile::kDifficultyByte] = 0; }}),
    [](const auto& info) { return std::string(info.param.name); });

// type must match exactly; a subclass of the expected exception would not pass.
struct ErrorCase {
    const char* name;
    std::uint8_t stat;
    std::uint8_t wealth;
    std::function<void(EditedRows&)> edit;
    const std::type_info& type;
    const char* message;
    friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

class ApplyEditedRowsErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ApplyEditedRowsErrorTest, StopsAtTheFirstBadRowInTheOrderOfTheSave) {
    const auto& c = GetParam();
    const auto read = readImage(c.stat, c.wealth);
    auto rows = rowsOf(read);
    // Naming skill index 2 checks that messages number skills from 1 and append the caption, while
    // unnamed skills get no parentheses.
    rows.skillCaptions[2] = "Inner Sight";
    c.edit(rows);
    try {
        applyEditedRows(read, rows);
        FAIL() << "no error";
    } catch (const Error& e) {
        // typeid compares the dynamic type, so every case fixes the exact class of the error.
        EXPECT_EQ(typeid(e), c.type);
        EXPECT_STREQ(e.what(), c.message);
    }
}

// A row with no value at all raises the same message as EStringListError(0).
constexpr const char* kNoValue = "Der Index der Liste überschreitet das Maximum (0)";

// The order the save checks rows in, as the paired cases prove: Level first (its range check comes
// before a bad Strength), then Strength to Vitality, then stat points before skill points, then
// Life, Mana and Stamina, then wealth by slot, then skills by index. A present Gold row still
// showing "None" fails conversion.
const ErrorCase kErrorCases[] = {
    ErrorCase{"RowWithoutValue", 0xCF, 0x1F, [](EditedRows& r) { r.attributes[kLevelRow].reset(); },
              typeid(EStringListError), kNoValue},
    ErrorCase{"PresentRowShowingNone", 0xCF, 0x5F,
              [](EditedRows& r) { r.attributes[kGoldRow] = "None"; }, typeid(EConvertError),
              "'None' ist kein gültiger Integerwert"},
    ErrorCase{"PresentCountWithoutValue", 0xDF, 0x1F,
              [](EditedRows& r) { r.attributes[kStatPointsRow].reset(); }, typeid(EStringListError),
              kNoValue},
    ErrorCase{"SkillWithoutValue", 0xCF, 0x1F, [](EditedRows& r) { r.skills[29].reset(); },
              typeid(EStringListError), kNoValue},
    ErrorCase{"AttributeBeyond32Bits", 0xCF, 0x1F,
              [](EditedRows& r) { r.attributes[kStrengthRow] = "2147483648"; },
              typeid(EConvertError), "'2147483648' ist kein gültiger Integerwert"},
    ErrorCase{"LevelAboveTheWord", 0xCF, 0x1F,
              [](EditedRows& r) { r.attributes[kLevelRow] = "65536"; }, typeid(ERangeError),
              "Level: 65536 is out of range (0 to 65535)"},
    ErrorCase{"LevelBelowZero", 0xCF, 0x1F, [](EditedRows& r) { r.attributes[kLevelRow] = "-1"; },
              typeid(ERangeError), "Level: -1 is out of range (0 to 65535)"},
    ErrorCase{"LevelSetAboveTheByteAsHex", 0xCF, 0x1F,
              [](EditedRows& r) {
                  // Hex is converted first, so the range message shows 300 in decimal. With
                  // levelSet the bound drops to 255.
                  r.attributes[kLevelRow] = "$12C";
                  r.levelSet = true;
              },
              typeid(ERangeError), "Level: 300 is out of range (0 to 255)"},
    ErrorCase{"LevelSetAboveTheByteAfterSpaces", 0xCF, 0x1F,
              [](EditedRows& r) {
                  // Leading blanks are allowed, so this fails on the byte range, not on parsing.
                  r.attributes[kLevelRow] = " 256";
                  r.levelSet = true;
              },
              typeid(ERangeError), "Level: 256 is out of range (0 to 255)"},
    ErrorCase{"LevelSetBelowZero", 0xCF, 0x1F,
              [](EditedRows& r) {
                  // Negative levels fail on the lower bound of 0 in both modes.
                  r.attributes[kLevelRow] = "-1";
                  r.levelSet = true;
              },
              typeid(ERangeError), "Level: -1 is out of range (0 to 255)"},
    ErrorCase{"LevelSetBeforeAttributes", 0xCF, 0x1F,
              [](EditedRows& r) {
                  // Even with levelSet, the level range check precedes the Strength conversion.
                  r.attributes[kStrengthRow] = "s";
                  r.attributes[kLevelRow] = "300";
                  r.levelSet = true;
              },
              typeid(ERangeError), "Level: 300 is out of range (0 to 255)"},
    ErrorCase{"LifeAboveTheWord", 0xCF, 0x1F,
              [](EditedRows& r) { r.attributes[kLifeRow] = "70000"; }, typeid(ERangeError),
              "Life: 70000 is out of range (0 to 65535)"},
    ErrorCase{"ManaAboveTheWord", 0xCF, 0x1F,
              [](EditedRows& r) { r.attributes[kManaRow] = "+65536"; }, typeid(ERangeError),
              "Mana: 65536 is out of range (0 to 65535)"},
    ErrorCase{"StaminaAsHexPattern", 0xCF, 0x1F,
              [](EditedRows& r) { r.attributes[kStaminaRow] = "$FFFFFFFF"; }, typeid(ERangeError),
              "Stamina: -1 is out of range (0 to 65535)"},
    ErrorCase{"NamedSkillAboveAByte", 0xCF, 0x1F, [](EditedRows& r) { r.skills[2] = "256"; },
              typeid(ERangeError), "Skill 3 (Inner Sight): 256 is out of range (0 to 255)"},
    ErrorCase{"UnnamedSkillBelowZero", 0xCF, 0x1F, [](EditedRows& r) { r.skills[0] = "-1"; },
              typeid(ERangeError), "Skill 1: -1 is out of range (0 to 255)"},
    ErrorCase{"LevelBeforeAttributes", 0xCF, 0x1F,
              [](EditedRows& r) {
                  // Without levelSet, 70000 exceeds the 16-bit word bound and is reported before
                  // the bad Strength.
                  r.attributes[kStrengthRow] = "s";
                  r.attributes[kLevelRow] = "70000";
              },
              typeid(ERangeError), "Level: 70000 is out of range (0 to 65535)"},
    ErrorCase{"AttributesBeforeExperience", 0xCF, 0x3F,
              [](EditedRows& r) {
                  // Vitality, one of the four fixed attributes, is checked before Experience,
                  // which lives in the wealth block.
                  r.attributes[kExperienceRow] = "e";
                  r.attributes[kVitalityRow] = "v";
              },
              typeid(EConvertError), "'v' ist kein gültiger Integerwert"},
    ErrorCase{"StatPointsBeforeSkillPoints", 0xFF, 0x1F,
              [](EditedRows& r) {
                  // Stat points are checked before skill points.
                  r.attributes[kSkillPointsRow] = "k";
                  r.attributes[kStatPointsRow] = "p";
              },
              typeid(EConvertError), "'p' ist kein gültiger Integerwert"},
    ErrorCase{"CountsBeforeVitals", 0xEF, 0x1F,
              [](EditedRows& r) {
                  // The bad skill point count is reported before the Life range.
                  r.attributes[kLifeRow] = "70000";
                  r.attributes[kSkillPointsRow] = "k";
              },
              typeid(EConvertError), "'k' ist kein gültiger Integerwert"},
    ErrorCase{"VitalsBeforeWealth", 0xCF, 0x5F,
              [](EditedRows& r) {
                  // Stamina, a vital, is checked before Gold.
                  r.attributes[kGoldRow] = "g";
                  r.attributes[kStaminaRow] = "m";
              },
              typeid(EConvertError), "'m' ist kein gültiger Integerwert"},
    ErrorCase{"WealthInSlotOrder", 0xCF, 0xFF,
              [](EditedRows& r) {
                  // With wealth 0xFF, the missing Experience in slot 0 is reported before the bad
                  // Gold and Stash.
                  r.attributes[kStashRow] = "s";
                  r.attributes[kGoldRow] = "g";
                  r.attributes[kExperienceRow].reset();
              },
              typeid(EStringListError), kNoValue},
    ErrorCase{"WealthBeforeSkills", 0xCF, 0x9F,
              [](EditedRows& r) {
                  // Stash is checked before the out-of-range first skill.
                  r.skills[0] = "300";
                  r.attributes[kStashRow] = "s";
              },
              typeid(EConvertError), "'s' ist kein gültiger Integerwert"},
    ErrorCase{"SkillsInRowOrder", 0xCF, 0x1F,
              [](EditedRows& r) {
                  // Skill 3's range error comes before skill 6's bad text, since skills go by
                  // index.
                  r.skills[5] = "x";
                  r.skills[2] = "999";
              },
              typeid(ERangeError), "Skill 3 (Inner Sight): 999 is out of range (0 to 255)"},
};

// Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Errors, ApplyEditedRowsErrorTest, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rows

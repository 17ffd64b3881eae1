// Files that no game wrote: cut at every length, every value of the presence
// bytes, and the extreme values in every slot.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <set>

#include "character_file_builder.h"
#include "charfile/character_file.h"
#include "outcome.h"
#include "temp_dir.h"

using charfile::CharacterImage;
using testsupport::CharacterFileBuilder;

namespace {

// Builds the refusal readOutcome reports for an unlisted presence byte; offset 562 and value 5,
// for example, give "...the byte at offset 562 is 0x05.".
std::string unknownLayout(int offset, int value) {
    char text[80];
    std::snprintf(text, sizeof text,
                  "Unknown character file layout: the byte at offset %d is 0x%02X.", offset, value);
    return testsupport::refused(text);
}

// Every prefix of a 700-byte file, from 0 bytes to all 700, is written and read, for two presence
// layouts whose shortest readable length is 641 and 661 bytes.
TEST(HostileFiles, EveryLengthUpTo700OpensFromTheLastRegionsEndOnly) {
    const testsupport::TempDir dir;
    const std::string path = dir.file("hero.chr");
    const struct {
        std::uint8_t stat, wealth;
        std::size_t minimum;
    } layouts[] = {{0xCF, 0x1F, 641}, {0xFF, 0xFF, 661}};
    for (const auto& layout : layouts) {
        CharacterFileBuilder builder;
        builder.statPresence(layout.stat).wealthPresence(layout.wealth).size(700);
        const std::vector<std::uint8_t> full = builder.bytes();
        CharacterImage whole;
        builder.writeTo(path);
        // The whole file's image is the one every long enough prefix must read as, which shows
        // that bytes past the minimum do not change what is read.
        ASSERT_EQ(testsupport::readOutcome(path, &whole), "read");

        for (std::size_t length = 0; length <= full.size(); ++length) {
            SCOPED_TRACE("presence " + std::to_string(layout.stat) + "/" +
                         std::to_string(layout.wealth) + ", " + std::to_string(length) + " bytes");
            const std::vector<std::uint8_t> cut(full.begin(), full.begin() + length);
            testsupport::writeFileBytes(path, cut);
            CharacterImage image;
            const std::string outcome = testsupport::readOutcome(path, &image);
            // With the 0xCF/0x1F layout, lengths 0 to 640 must fail with ioError(100) and length
            // 641 is the first that reads.
            if (length < layout.minimum) {
                ASSERT_EQ(outcome, testsupport::ioError(100));
            } else {
                ASSERT_EQ(outcome, "read");
                ASSERT_EQ(image, whole);
            }
            // A read, whether it fails or not, must leave the file exactly as it was cut.
            ASSERT_EQ(testsupport::readFileBytes(path), cut);
        }
    }
}

// Each of the 256 values goes into one presence byte while the other holds 0xFF, a value the first
// test reads in both bytes; a refusal must name offset 562 for the stat byte and 563 for the
// wealth byte.
TEST(HostileFiles, EveryPresenceValueOutsideTheTablesIsRefusedNamingTheByte) {
    const testsupport::TempDir dir;
    const std::string path = dir.file("hero.chr");
    const std::set<int> listedStat(testsupport::kListedStatPresence.begin(),
                                   testsupport::kListedStatPresence.end());
    const std::set<int> listedWealth(testsupport::kListedWealthPresence.begin(),
                                     testsupport::kListedWealthPresence.end());
    for (int value = 0; value <= 255; ++value) {
        SCOPED_TRACE("value " + std::to_string(value));
        const auto byte = static_cast<std::uint8_t>(value);
        CharacterFileBuilder().statPresence(byte).wealthPresence(0xFF).size(700).writeTo(path);
        EXPECT_EQ(testsupport::readOutcome(path),
                  listedStat.count(value) ? "read" : unknownLayout(562, value));
        CharacterFileBuilder().statPresence(0xFF).wealthPresence(byte).size(700).writeTo(path);
        EXPECT_EQ(testsupport::readOutcome(path),
                  listedWealth.count(value) ? "read" : unknownLayout(563, value));
    }
    // For this pair of bytes the refusal must name the wealth byte at offset 563 with value 0x00.
    CharacterFileBuilder().statPresence(0x12).wealthPresence(0x00).size(700).writeTo(path);
    EXPECT_EQ(testsupport::readOutcome(path), unknownLayout(563, 0x00));
}

// One place in the file where a value lives, reached three ways: through the
// builder, and read from and written into the image.
struct Place {
    std::string name;
    // build puts the value into a new file, get reads it from a read image, and set writes it into
    // an image before a save.
    std::function<void(CharacterFileBuilder&, std::int64_t)> build;
    std::function<std::int64_t(const CharacterImage&)> get;
    std::function<void(CharacterImage&, std::int64_t)> set;
    // The values tried at this place, in order; the test saves each one over the one before it,
    // wrapping round at the end.
    std::vector<std::int64_t> values;
};

std::vector<Place> everyPlace() {
    // The values are held as int64 so that INT32_MIN, 65535 and 255 fit one type; the 32-bit slots
    // get both extremes plus 65535 and 65536, which lie on either side of the 16-bit limit.
    const std::vector<std::int64_t> wide = {INT32_MIN, -1, 0, 65535, 65536, INT32_MAX};
    const std::vector<std::int64_t> word = {0, 1, 65535};
    const std::vector<std::int64_t> byte = {0, 1, 255};
    std::vector<Place> places;
    for (std::size_t slot = 0; slot < charfile::kAttributeSlots; ++slot)
        places.push_back(
            {"attribute slot " + std::to_string(slot),
             [slot](auto& b, auto v) { b.attributeSlot(slot, static_cast<std::int32_t>(v)); },
             [slot](const auto& image) { return image.AttributeBlock[slot]; },
             [slot](auto& image, auto v) {
                 // Every value in each list fits the type it is cast to, so none of these casts
                 // changes a value.
                 image.AttributeBlock[slot] = static_cast<std::int32_t>(v);
             },
             wide});
    for (std::size_t slot = 0; slot < charfile::kWealthSlots; ++slot)
        places.push_back(
            {"wealth slot " + std::to_string(slot),
             [slot](auto& b, auto v) { b.wealthSlot(slot, static_cast<std::int32_t>(v)); },
             [slot](const auto& image) { return image.WealthBlock[slot]; },
             [slot](auto& image, auto v) {
                 image.WealthBlock[slot] = static_cast<std::int32_t>(v);
             },
             wide});
    // A member-function pointer lets one loop cover life, mana and stamina, while get and set
    // reach each one through charfile::vital and setVital at its offset.
    const struct {
        const char* name;
        std::size_t at;
        CharacterFileBuilder& (CharacterFileBuilder::*build)(std::uint16_t);
    } vitals[] = {{"life", charfile::kLifeAt, &CharacterFileBuilder::life},
                  {"mana", charfile::kManaAt, &CharacterFileBuilder::mana},
                  {"stamina", charfile::kStaminaAt, &CharacterFileBuilder::stamina}};
    for (const auto& vital : vitals)
        places.push_back(
            {vital.name,
             [build = vital.build](auto& b, auto v) { (b.*build)(static_cast<std::uint16_t>(v)); },
             [at = vital.at](const auto& image) { return charfile::vital(image, at); },
             [at = vital.at](auto& image, auto v) {
                 charfile::setVital(image, at, static_cast<std::uint16_t>(v));
             },
             word});
    places.push_back(
        {"level word", [](auto& b, auto v) { b.levelWord(static_cast<std::uint16_t>(v)); },
         [](const auto& image) { return image.LevelWord; },
         [](auto& image, auto v) { image.LevelWord = static_cast<std::uint16_t>(v); }, word});
    // Skills 0 and 29 are the only skill indexes covered.
    for (std::size_t index : {std::size_t{0}, std::size_t{29}})
        places.push_back(
            {"skill " + std::to_string(index),
             [index](auto& b, auto v) { b.skill(index, static_cast<std::uint8_t>(v)); },
             [index](const auto& image) { return image.SkillBlock[index]; },
             [index](auto& image, auto v) {
                 image.SkillBlock[index] = static_cast<std::uint8_t>(v);
             },
             byte});
    for (std::size_t index : {charfile::kStatusByte, charfile::kDifficultyByte,
                              charfile::kClassByte, charfile::kLevelByte})
        places.push_back(
            {"header byte " + std::to_string(index),
             [index](auto& b, auto v) { b.headerByte(index, static_cast<std::uint8_t>(v)); },
             [index](const auto& image) { return image.HeaderBlock[index]; },
             [index](auto& image, auto v) {
                 image.HeaderBlock[index] = static_cast<std::uint8_t>(v);
             },
             byte});
    return places;
}

// Each value is read as the file holds it, and a save of the next value writes
// exactly the bytes a file built with that value has.
TEST(HostileFiles, ValuesAtTheLimitsReadAndSaveInEverySlot) {
    const testsupport::TempDir dir;
    const std::string path = dir.file("hero.chr");
    for (const Place& place : everyPlace()) {
        for (std::size_t i = 0; i < place.values.size(); ++i) {
            const std::int64_t value = place.values[i];
            // next wraps round: for the byte values {0, 1, 255}, 255 is saved back to 0, so every
            // value in the list is both read and written.
            const std::int64_t next = place.values[(i + 1) % place.values.size()];
            SCOPED_TRACE(place.name + " = " + std::to_string(value));
            // read holds the value and saved holds next; comparing the saved file with saved's
            // bytes shows the save changed no byte except the new value.
            CharacterFileBuilder read, saved;
            place.build(read, value);
            place.build(saved, next);
            read.writeTo(path);

            CharacterImage image;
            ASSERT_EQ(testsupport::readOutcome(path, &image), "read");
            EXPECT_EQ(place.get(image), value);
            place.set(image, next);
            ASSERT_EQ(testsupport::saveOutcome(path, image), "saved");
            EXPECT_EQ(testsupport::readFileBytes(path), saved.bytes());
        }
    }
}

}  // namespace

/*
 * Maps each region of a character file to its byte extent and converts between those bytes and the
 * CharacterImage fields. Header and Attributes sit at fixed offsets, but the other four take their
 * offsets from the image, so an image's offset fields must be set before their extents mean
 * anything. Attributes and Wealth are arrays of 32-bit slots, LevelWord is one 16-bit value, and
 * the other regions are raw byte blocks copied as they stand.
 */
#include "region_codec.h"

#include <algorithm>

#include "little_endian.h"

namespace charfile {

namespace {

// Slot i occupies bytes 4*i to 4*i+3, so slot 2 comes from bytes 8 to 11; the unsigned word is
// reinterpreted as a signed 32-bit value.
template <std::size_t N>
void decodeSlots(std::span<const std::uint8_t> bytes, std::array<std::int32_t, N>& slots) {
    for (std::size_t i = 0; i < N; ++i)
        slots[i] = static_cast<std::int32_t>(decodeFixed32(bytes.data() + 4 * i));
}

template <std::size_t N>
void encodeSlots(const std::array<std::int32_t, N>& slots, std::span<std::uint8_t> bytes) {
    for (std::size_t i = 0; i < N; ++i)
        encodeFixed32(bytes.data() + 4 * i, static_cast<std::uint32_t>(slots[i]));
}

}  // namespace

Extent extentOf(Region region, const CharacterImage& image) {
    switch (region) {
        case Region::Header:
            return {kHeaderOffset, kHeaderSize};
        case Region::Attributes:
            return {kAttributeOffset, kAttributeSize};
        case Region::Vitals:
            return {image.VitalsOffset, kVitalsSize};
        case Region::Wealth:
            return {image.WealthOffset, kWealthSize};
        case Region::LevelWord:
            return {image.LevelOffset, kLevelWordSize};
        case Region::Skills:
            return {image.SkillOffset, kSkillSize};
    }
    // Reached only for a value outside the enumerators; it yields an empty extent at offset 0.
    return {0, 0};
}

void decodeRegion(Region region, std::span<const std::uint8_t> bytes, CharacterImage& image) {
    switch (region) {
        case Region::Header:
            // Raw copies take their length from `bytes`, so the span must be no longer than the
            // target block.
            std::copy(bytes.begin(), bytes.end(), image.HeaderBlock.begin());
            break;
        case Region::Attributes:
            decodeSlots(bytes, image.AttributeBlock);
            break;
        case Region::Vitals:
            std::copy(bytes.begin(), bytes.end(), image.VitalsBlock.begin());
            break;
        case Region::Wealth:
            decodeSlots(bytes, image.WealthBlock);
            break;
        case Region::LevelWord:
            image.LevelWord = decodeFixed16(bytes.data());
            break;
        case Region::Skills:
            std::copy(bytes.begin(), bytes.end(), image.SkillBlock.begin());
            break;
    }
}

void encodeRegion(Region region, const CharacterImage& image, std::span<std::uint8_t> bytes) {
    switch (region) {
        case Region::Header:
            // The whole block is written, so `bytes` must be at least as long as the block.
            std::copy(image.HeaderBlock.begin(), image.HeaderBlock.end(), bytes.begin());
            break;
        case Region::Attributes:
            encodeSlots(image.AttributeBlock, bytes);
            break;
        case Region::Vitals:
            std::copy(image.VitalsBlock.begin(), image.VitalsBlock.end(), bytes.begin());
            break;
        case Region::Wealth:
            encodeSlots(image.WealthBlock, bytes);
            break;
        case Region::LevelWord:
            encodeFixed16(bytes.data(), image.LevelWord);
            break;
        case Region::Skills:
            std::copy(image.SkillBlock.begin(), image.SkillBlock.end(), bytes.begin());
            break;
    }
}

}  // namespace charfile

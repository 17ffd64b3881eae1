/*
 * Compares two character images by their values, reads the name out of the header block, and gets
 * or sets the 16-bit vitals through decodeFixed16 and encodeFixed16, with the bounds checked by
 * std::array::at.
 */
#include "charfile/character_image.h"

#include <algorithm>
#include <tuple>

#include "little_endian.h"

namespace charfile {

bool operator==(const CharacterImage& a, const CharacterImage& b) {
    // SeenBytes is left out of the tie, so two images that differ only in the bytes last seen
    // compare equal.
    const auto values = [](const CharacterImage& i) {
        return std::tie(i.HeaderBlock, i.AttributeBlock, i.VitalsBlock, i.WealthBlock, i.SkillBlock,
                        i.StatPresence, i.WealthPresence, i.VitalsOffset, i.LevelOffset,
                        i.WealthOffset, i.SkillOffset, i.LevelWord);
    };
    return values(a) == values(b);
}

std::string characterName(const CharacterImage& image) {
    const auto* first = image.HeaderBlock.data();
    // With no zero byte among the first kNameLength bytes, find returns the end and the name is
    // all 15 bytes.
    const auto* last = std::find(first, first + kNameLength, std::uint8_t{0});
    return std::string(first, last);
}

// at(at + 1) checks that both bytes of the value lie inside the block.
std::uint16_t vital(const CharacterImage& image, std::size_t at) {
    return decodeFixed16(&image.VitalsBlock.at(at + 1) - 1);
}

void setVital(CharacterImage& image, std::size_t at, std::uint16_t value) {
    encodeFixed16(&image.VitalsBlock.at(at + 1) - 1, value);
}

}  // namespace charfile

#include "character_image.h"

#include <algorithm>

namespace charfile {

std::string characterName(const CharacterImage& image) {
    const auto* first = image.HeaderBlock.data();
    const auto* last = std::find(first, first + kNameLength, std::uint8_t{0});
    return std::string(first, last);
}

std::uint16_t vital(const CharacterImage& image, std::size_t at) {
    return static_cast<std::uint16_t>(image.VitalsBlock.at(at) |
                                      (image.VitalsBlock.at(at + 1) << 8));
}

void setVital(CharacterImage& image, std::size_t at, std::uint16_t value) {
    image.VitalsBlock.at(at) = static_cast<std::uint8_t>(value & 0xFF);
    image.VitalsBlock.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace charfile

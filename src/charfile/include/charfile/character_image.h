// The in-memory copy of the regions of one character file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "charfile/layout.h"

namespace charfile {

struct CharacterImage {
    std::array<std::uint8_t, kHeaderSize> HeaderBlock{};
    std::array<std::int32_t, kAttributeSlots> AttributeBlock{};
    std::array<std::uint8_t, kVitalsSize> VitalsBlock{};
    std::array<std::int32_t, kWealthSlots> WealthBlock{};
    std::array<std::uint8_t, kSkillSize> SkillBlock{};
    std::uint8_t StatPresence = 0;
    std::uint8_t WealthPresence = 0;
    std::int32_t VitalsOffset = 0;
    std::int32_t LevelOffset = 0;
    std::int32_t WealthOffset = 0;
    std::int32_t SkillOffset = 0;
    // The level word: filled by the whole-character read, written by the save.
    std::uint16_t LevelWord = 0;

    // The file's bytes up to the end of the last region as the editor last saw
    // them: at the open, or as its own last save left them. A save goes ahead
    // only while the file still holds them wherever the editor reads. Not part
    // of the character: two images of the same values are equal.
    std::vector<std::uint8_t> SeenBytes;

    friend bool operator==(const CharacterImage& a, const CharacterImage& b);
};

// The name's single-byte characters, up to the first zero byte (at most 15).
std::string characterName(const CharacterImage& image);

// The unsigned 16-bit values of the vitals block (kLifeAt, kManaAt, kStaminaAt).
std::uint16_t vital(const CharacterImage& image, std::size_t at);
void setVital(CharacterImage& image, std::size_t at, std::uint16_t value);

}  // namespace charfile

// Where each value lies in a character file, and the tables that turn the two
// presence bytes into the offsets of the later regions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace charfile {

// Fixed regions.
inline constexpr std::int32_t kHeaderOffset = 8;
inline constexpr std::size_t kHeaderSize = 32;
inline constexpr std::int32_t kStatPresenceOffset = 562;
inline constexpr std::int32_t kWealthPresenceOffset = 563;
inline constexpr std::int32_t kAttributeOffset = 565;
inline constexpr std::size_t kAttributeSlots = 6;
inline constexpr std::size_t kAttributeSize = 4 * kAttributeSlots;

// Regions whose offsets follow from the presence bytes.
inline constexpr std::size_t kVitalsSize = 18;
inline constexpr std::size_t kLevelWordSize = 2;
inline constexpr std::size_t kWealthSlots = 3;
inline constexpr std::size_t kWealthSize = 4 * kWealthSlots;
inline constexpr std::size_t kSkillCount = 30;
inline constexpr std::size_t kSkillSize = kSkillCount;

// Bytes of the header block.
inline constexpr std::size_t kNameLength = 15;
inline constexpr std::size_t kStatusByte = 16;
inline constexpr std::size_t kDifficultyByte = 17;
inline constexpr std::size_t kClassByte = 26;
inline constexpr std::size_t kLevelByte = 28;

// Unsigned 16-bit values inside the vitals block.
inline constexpr std::size_t kLifeAt = 0;
inline constexpr std::size_t kManaAt = 8;
inline constexpr std::size_t kStaminaAt = 16;

// What StatPresence says: the offsets after the attribute block, and which
// attribute slot (4 or 5) holds each optional count.
struct StatLayout {
    std::int32_t presenceShift;
    std::int32_t vitalsOffset;
    std::int32_t levelOffset;
    std::int32_t wealthOffset;
    std::optional<std::size_t> statPointsSlot;
    std::optional<std::size_t> skillPointsSlot;

    friend bool operator==(const StatLayout&, const StatLayout&) = default;
};

// What WealthPresence says: which wealth slot holds each value, and where the
// skills begin before the stat shift is added.
struct WealthLayout {
    std::int32_t skillOffsetBeforeShift;
    std::optional<std::size_t> experienceSlot;
    std::optional<std::size_t> goldSlot;
    std::optional<std::size_t> stashSlot;

    friend bool operator==(const WealthLayout&, const WealthLayout&) = default;
};

// nullopt: the value is not one the game writes.
std::optional<StatLayout> statLayout(std::uint8_t statPresence);
std::optional<WealthLayout> wealthLayout(std::uint8_t wealthPresence);

// Choice codes. Choice indexes follow the items of the three drop-down lists:
// class "Amazon".."Barbarian" 0..4, difficulty "Normal" "Nightmare" "Hell" 0..2,
// "Profi" "No" 0 and "Yes" 1.
std::optional<int> classChoiceFromByte(std::uint8_t classByte);   // nullopt: nothing selected
int difficultyChoiceFromByte(std::uint8_t difficultyByte);        // always one of 0..2
std::optional<int> profiChoiceFromByte(std::uint8_t statusByte);  // nullopt: choice left alone
std::uint8_t classByteFromChoice(int classIndex);
std::uint8_t difficultyByteFromChoice(int difficultyIndex);
std::uint8_t statusByteFromChoice(int profiIndex);

}  // namespace charfile

// Builds character files for tests: every value set by name, the offsets of the
// later regions worked out from the presence bits here rather than taken from
// the editor's own tables, so that a wrong table shows up as a failing test.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct BuiltLayout {
    int presenceShift = 0;
    int vitalsOffset = 0;
    int levelOffset = 0;
    int wealthOffset = 0;
    int skillOffset = 0;
    std::optional<std::size_t> statPointsSlot;   // attribute slot 4 or 5
    std::optional<std::size_t> skillPointsSlot;  // attribute slot 4 or 5
    std::optional<std::size_t> experienceSlot;   // wealth slot 0..2
    std::optional<std::size_t> goldSlot;
    std::optional<std::size_t> stashSlot;
    std::size_t end = 0;  // one past the last byte of the last region
};

// Stat points ride on bit 4 and skill points on bit 5 of StatPresence; experience,
// gold and stash on bits 5, 6 and 7 of WealthPresence. Applied to any value, also
// to the ones the game never writes.
BuiltLayout layoutFor(std::uint8_t statPresence, std::uint8_t wealthPresence);

// The presence values the game writes; every listed layout is one pair of them.
inline constexpr std::array<std::uint8_t, 4> kListedStatPresence{0xCF, 0xDF, 0xEF, 0xFF};
inline constexpr std::array<std::uint8_t, 8> kListedWealthPresence{0x1F, 0x3F, 0x5F, 0x9F,
                                                                   0x7F, 0xBF, 0xDF, 0xFF};

// One layout, named by its two presence bytes: the parameter of tests run over layouts.
struct PresencePair {
    std::uint8_t stat;
    std::uint8_t wealth;
};
void PrintTo(const PresencePair& pair, std::ostream* out);  // "stat 0xCF wealth 0x1F"

inline constexpr std::size_t kBuiltStatPresenceOffset = 562;
inline constexpr std::size_t kBuiltWealthPresenceOffset = 563;

// Defaults: both presence bytes 0xFF, name "Hero", status 0, difficulty 0, class 0,
// level byte and level word 1, every other byte a position-dependent pattern,
// and 20 bytes after the last region. Values are placed in the order they are
// set, with the final presence bytes, so a later value wins where regions share
// bytes.
class CharacterFileBuilder final {
  public:
    CharacterFileBuilder();

    CharacterFileBuilder& statPresence(std::uint8_t value);
    CharacterFileBuilder& wealthPresence(std::uint8_t value);

    // Header block (file offsets 8 to 39).
    CharacterFileBuilder& name(const std::string& text);  // zero-padded when shorter than 15
    CharacterFileBuilder& headerByte(std::size_t indexInBlock, std::uint8_t value);
    CharacterFileBuilder& statusByte(std::uint8_t value);
    CharacterFileBuilder& difficultyByte(std::uint8_t value);
    CharacterFileBuilder& classByte(std::uint8_t value);
    CharacterFileBuilder& levelByte(std::uint8_t value);

    // Attribute block (file offsets 565 to 588).
    CharacterFileBuilder& attributeSlot(std::size_t slot, std::int32_t value);
    CharacterFileBuilder& strength(std::int32_t value);
    CharacterFileBuilder& energy(std::int32_t value);
    CharacterFileBuilder& dexterity(std::int32_t value);
    CharacterFileBuilder& vitality(std::int32_t value);
    CharacterFileBuilder& statPoints(std::int32_t value);   // the presence must hold it
    CharacterFileBuilder& skillPoints(std::int32_t value);  // the presence must hold it

    CharacterFileBuilder& life(std::uint16_t value);
    CharacterFileBuilder& mana(std::uint16_t value);
    CharacterFileBuilder& stamina(std::uint16_t value);
    CharacterFileBuilder& levelWord(std::uint16_t value);

    CharacterFileBuilder& wealthSlot(std::size_t slot, std::int32_t value);
    CharacterFileBuilder& experience(std::int32_t value);  // the presence must hold it
    CharacterFileBuilder& gold(std::int32_t value);
    CharacterFileBuilder& stash(std::int32_t value);

    CharacterFileBuilder& skill(std::size_t index, std::uint8_t points);

    // Any byte, after the named values.
    CharacterFileBuilder& byteAt(std::size_t offset, std::uint8_t value);
    // The file's length; shorter cuts regions off, longer pads with the pattern.
    CharacterFileBuilder& size(std::size_t length);

    BuiltLayout layout() const;
    std::vector<std::uint8_t> bytes() const;
    // Writes the file and returns its path.
    std::string writeTo(const std::string& path) const;

  private:
    using Step = std::function<void(const BuiltLayout&, std::vector<std::uint8_t>&)>;
    CharacterFileBuilder& then(Step step);
    CharacterFileBuilder& littleEndianAt(std::function<std::size_t(const BuiltLayout&)> offset,
                                         std::uint32_t value, std::size_t width);

    std::uint8_t statPresence_ = 0xFF;
    std::uint8_t wealthPresence_ = 0xFF;
    std::optional<std::size_t> size_;
    std::vector<Step> steps_;
};

// The pattern byte the builder leaves at `offset` where nothing was set.
std::uint8_t patternByte(std::size_t offset);

}  // namespace testsupport

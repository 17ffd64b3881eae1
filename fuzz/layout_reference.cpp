/*
 * Reads and writes the character file's regions straight from the layout tables. The two presence
 * bytes pick a stat layout and a wealth layout, and these give the vitals, level, wealth and skill
 * offsets, while the header and attribute regions sit at fixed offsets. expectedImage reads the
 * same regions that applySave writes, in the same widths, with each multibyte value little-endian.
 * fullLength gives the byte count those offsets need, which a caller checks before expectedImage
 * may run.
 */
#include "layout_reference.h"

#include <algorithm>
#include <cstring>

namespace fuzz {

using charfile::CharacterImage;

namespace {

// The skill region moves with both presence bytes: it starts at the wealth layout's base offset
// plus the stat layout's shift.
std::int32_t skillOffset(const charfile::StatLayout& stat, const charfile::WealthLayout& wealth) {
    return wealth.skillOffsetBeforeShift + stat.presenceShift;
}

std::uint32_t littleEndian(const std::vector<std::uint8_t>& bytes, std::size_t at,
                           std::size_t width) {
    std::uint32_t value = 0;
    // Walks from the last byte down, so the first byte ends lowest: the bytes 0x34 0x12 at width 2
    // give 0x1234.
    for (std::size_t i = width; i-- > 0;) value = value << 8 | bytes[at + i];
    return value;
}

void putLittleEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t width,
                     std::uint32_t value) {
    // Writes the low byte first, and bits above `width` bytes are dropped, so 0x1234 at width 2
    // becomes 0x34 0x12.
    for (std::size_t i = 0; i < width; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

template <std::size_t N>
void copyOut(const std::vector<std::uint8_t>& bytes, std::size_t at,
             std::array<std::uint8_t, N>& to) {
    // There is no bounds check here, so the caller must keep at + N within `bytes`.
    std::memcpy(to.data(), bytes.data() + at, N);
}

template <std::size_t N>
void copyIn(std::vector<std::uint8_t>& bytes, std::size_t at,
            const std::array<std::uint8_t, N>& from) {
    std::memcpy(bytes.data() + at, from.data(), N);
}

}  // namespace

std::optional<std::size_t> fullLength(std::uint8_t statPresence, std::uint8_t wealthPresence) {
    auto stat = charfile::statLayout(statPresence);
    auto wealth = charfile::wealthLayout(wealthPresence);
    if (!stat || !wealth)
        return std::nullopt;
    // This is the end of the farthest region that the layouts place; the fixed header and
    // attribute regions are not counted in it.
    std::int32_t end = std::max({stat->vitalsOffset + std::int32_t{charfile::kVitalsSize},
                                 stat->levelOffset + std::int32_t{charfile::kLevelWordSize},
                                 stat->wealthOffset + std::int32_t{charfile::kWealthSize},
                                 skillOffset(*stat, *wealth) + std::int32_t{charfile::kSkillSize}});
    return static_cast<std::size_t>(end);
}

CharacterImage expectedImage(const std::vector<std::uint8_t>& bytes) {
    CharacterImage image;
    image.StatPresence = bytes[charfile::kStatPresenceOffset];
    image.WealthPresence = bytes[charfile::kWealthPresenceOffset];
    auto stat = *charfile::statLayout(image.StatPresence);
    auto wealth = *charfile::wealthLayout(image.WealthPresence);
    // The offsets are set before any region is read, since the vitals, wealth, level and skill
    // reads all use them.
    image.VitalsOffset = stat.vitalsOffset;
    image.LevelOffset = stat.levelOffset;
    image.WealthOffset = stat.wealthOffset;
    image.SkillOffset = skillOffset(stat, wealth);

    copyOut(bytes, charfile::kHeaderOffset, image.HeaderBlock);
    // Each slot is four bytes read as unsigned and then cast, so FF FF FF FF gives -1.
    for (std::size_t slot = 0; slot < charfile::kAttributeSlots; ++slot)
        image.AttributeBlock[slot] = static_cast<std::int32_t>(
            littleEndian(bytes, charfile::kAttributeOffset + 4 * slot, 4));
    copyOut(bytes, image.VitalsOffset, image.VitalsBlock);
    for (std::size_t slot = 0; slot < charfile::kWealthSlots; ++slot)
        image.WealthBlock[slot] =
            static_cast<std::int32_t>(littleEndian(bytes, image.WealthOffset + 4 * slot, 4));
    image.LevelWord = static_cast<std::uint16_t>(littleEndian(bytes, image.LevelOffset, 2));
    copyOut(bytes, image.SkillOffset, image.SkillBlock);
    return image;
}

void applySave(std::vector<std::uint8_t>& bytes, const CharacterImage& image) {
    copyIn(bytes, charfile::kHeaderOffset, image.HeaderBlock);
    for (std::size_t slot = 0; slot < charfile::kAttributeSlots; ++slot)
        putLittleEndian(bytes, charfile::kAttributeOffset + 4 * slot, 4,
                        static_cast<std::uint32_t>(image.AttributeBlock[slot]));
    copyIn(bytes, image.VitalsOffset, image.VitalsBlock);
    for (std::size_t slot = 0; slot < charfile::kWealthSlots; ++slot)
        putLittleEndian(bytes, image.WealthOffset + 4 * slot, 4,
                        static_cast<std::uint32_t>(image.WealthBlock[slot]));
    copyIn(bytes, image.SkillOffset, image.SkillBlock);
    // The level word goes last, so it wins over any region that shares its two bytes.
    putLittleEndian(bytes, image.LevelOffset, 2, image.LevelWord);
}

}  // namespace fuzz

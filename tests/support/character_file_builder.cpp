/*
 * Builds byte images of character files in two stages: setters only record steps, and bytes()
 * later works out the layout from the final presence bytes, fills a buffer with a position pattern
 * and replays the steps in the order they were recorded. Because offsets are resolved only at
 * build time, presence bytes may be set before or after the values that depend on them. A setter
 * that needs a slot the presence lacks throws only when bytes() runs. layoutFor holds the offset
 * arithmetic, and every named setter writes through littleEndianAt.
 */
#include "character_file_builder.h"

#include <algorithm>
#include <ios>
#include <ostream>
#include <stdexcept>

#include "temp_dir.h"

namespace testsupport {

namespace {

// File offset of the header block; headerByte indexes count from here, so status (16) lands at 24
// and level (28) at 36.
constexpr std::size_t kHeaderAt = 8;
constexpr std::size_t kAttributesAt = 565;
// Six 4-byte slots, four attributes plus up to two optional point counts: 565 + 24 = 589.
constexpr std::size_t kAttributesEnd = kAttributesAt + 24;

// Runs inside a step, so the throw leaves bytes() rather than the setter, naming the value whose
// presence bit is clear.
std::size_t required(const std::optional<std::size_t>& slot, const char* what) {
    if (!slot)
        throw std::logic_error(std::string("the presence byte holds no ") + what);
    return *slot;
}

}  // namespace

// Truncated to 8 bits: offset 0 gives 11, and offset 7 gives 270 - 256 = 14. Because 37 is odd,
// any 256 consecutive offsets hold each byte value exactly once.
std::uint8_t patternByte(std::size_t offset) {
    return static_cast<std::uint8_t>(offset * 37 + 11);
}

// The int casts print the bytes as numbers rather than characters; the stream is set back to
// decimal and lower case afterwards.
void PrintTo(const PresencePair& pair, std::ostream* out) {
    *out << std::hex << std::uppercase << "stat 0x" << int(pair.stat) << " wealth 0x"
         << int(pair.wealth) << std::dec << std::nouppercase;
}

// Optional attribute slots follow the four fixed ones from slot 4, and each one present moves
// every later region on by 4 bytes. With 0xFF, stat points take slot 4 and skill points slot 5,
// giving shift 8, vitals 594, level 613 and wealth 617. With 0xCF neither bit is set and vitals
// stay at 586.
BuiltLayout layoutFor(std::uint8_t statPresence, std::uint8_t wealthPresence) {
    BuiltLayout layout;
    const bool hasStatPoints = statPresence & 0x10;
    const bool hasSkillPoints = statPresence & 0x20;
    std::size_t slot = 4;
    if (hasStatPoints)
        layout.statPointsSlot = slot++;
    if (hasSkillPoints)
        layout.skillPointsSlot = slot++;
    layout.presenceShift = 4 * static_cast<int>(slot - 4);
    layout.vitalsOffset = 586 + layout.presenceShift;
    layout.levelOffset = 605 + layout.presenceShift;
    layout.wealthOffset = 609 + layout.presenceShift;

    // Wealth slots are numbered compactly in bit order: with 0x5F only the gold bit is set, so
    // gold takes slot 0.
    std::size_t wealth = 0;
    if (wealthPresence & 0x20)
        layout.experienceSlot = wealth++;
    if (wealthPresence & 0x40)
        layout.goldSlot = wealth++;
    if (wealthPresence & 0x80)
        layout.stashSlot = wealth++;
    // Two bytes after the last present wealth slot; with all three present and wealth at 617 this
    // is 617 + 12 + 2 = 631.
    layout.skillOffset = layout.wealthOffset + 4 * static_cast<int>(wealth) + 2;

    // The wealth region is counted as 12 bytes whatever slots are present. With these offsets
    // skillOffset + 30 is always the largest, since it is at least wealthOffset + 32: 631 + 30 =
    // 661 for 0xFF/0xFF.
    const auto ends = {kAttributesEnd, static_cast<std::size_t>(layout.vitalsOffset + 18),
                       static_cast<std::size_t>(layout.levelOffset + 2),
                       static_cast<std::size_t>(layout.wealthOffset + 12),
                       static_cast<std::size_t>(layout.skillOffset + 30)};
    layout.end = std::max(ends);
    return layout;
}

// Defaults are recorded as ordinary steps first, so any later setter of the same bytes overrides
// them.
CharacterFileBuilder::CharacterFileBuilder() {
    name("Hero").statusByte(0).difficultyByte(0).classByte(0).levelByte(1).levelWord(1);
}

CharacterFileBuilder& CharacterFileBuilder::then(Step step) {
    steps_.push_back(std::move(step));
    return *this;
}

// The offset function is called with the layout only when bytes() replays the step. A write past
// the buffer's end first extends it with pattern bytes, and bytes() later cuts the buffer back to
// the chosen length. Bytes go low first: 0x01020304 with width 4 writes 04 03 02 01, and a
// narrower width drops the high bytes.
CharacterFileBuilder& CharacterFileBuilder::littleEndianAt(
    std::function<std::size_t(const BuiltLayout&)> offset, std::uint32_t value, std::size_t width) {
    return then([=](const BuiltLayout& layout, std::vector<std::uint8_t>& bytes) {
        const std::size_t at = offset(layout);
        while (bytes.size() < at + width) bytes.push_back(patternByte(bytes.size()));
        for (std::size_t i = 0; i < width; ++i)
            bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    });
}

// Only stored; the layout follows the last value set, whatever order the setters ran in.
CharacterFileBuilder& CharacterFileBuilder::statPresence(std::uint8_t value) {
    statPresence_ = value;
    return *this;
}

CharacterFileBuilder& CharacterFileBuilder::wealthPresence(std::uint8_t value) {
    wealthPresence_ = value;
    return *this;
}

// Always writes 15 bytes at header indexes 0 to 14: longer text is cut at 15 characters and
// shorter text is padded with zeros.
CharacterFileBuilder& CharacterFileBuilder::name(const std::string& text) {
    for (std::size_t i = 0; i < 15; ++i)
        headerByte(i, i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
    return *this;
}

// The index is relative to kHeaderAt, so index 26 (class) is file offset 34.
CharacterFileBuilder& CharacterFileBuilder::headerByte(std::size_t indexInBlock,
                                                       std::uint8_t value) {
    return byteAt(kHeaderAt + indexInBlock, value);
}

CharacterFileBuilder& CharacterFileBuilder::statusByte(std::uint8_t value) {
    return headerByte(16, value);
}

CharacterFileBuilder& CharacterFileBuilder::difficultyByte(std::uint8_t value) {
    return headerByte(17, value);
}

CharacterFileBuilder& CharacterFileBuilder::classByte(std::uint8_t value) {
    return headerByte(26, value);
}

CharacterFileBuilder& CharacterFileBuilder::levelByte(std::uint8_t value) {
    return headerByte(28, value);
}

// The slot is checked neither against the presence byte nor against the block's six slots.
// Negative values keep their two's complement bits, so -1 writes FF FF FF FF.
CharacterFileBuilder& CharacterFileBuilder::attributeSlot(std::size_t slot, std::int32_t value) {
    return littleEndianAt([slot](const BuiltLayout&) { return kAttributesAt + 4 * slot; },
                          static_cast<std::uint32_t>(value), 4);
}

CharacterFileBuilder& CharacterFileBuilder::strength(std::int32_t value) {
    return attributeSlot(0, value);
}

CharacterFileBuilder& CharacterFileBuilder::energy(std::int32_t value) {
    return attributeSlot(1, value);
}

CharacterFileBuilder& CharacterFileBuilder::dexterity(std::int32_t value) {
    return attributeSlot(2, value);
}

CharacterFileBuilder& CharacterFileBuilder::vitality(std::int32_t value) {
    return attributeSlot(3, value);
}

// Throws from bytes() when the stat presence lacks bit 0x10. When present, stat points always take
// slot 4, at offset 581.
CharacterFileBuilder& CharacterFileBuilder::statPoints(std::int32_t value) {
    return littleEndianAt(
        [](const BuiltLayout& l) {
            return kAttributesAt + 4 * required(l.statPointsSlot, "stat points");
        },
        static_cast<std::uint32_t>(value), 4);
}

// Skill points land at 585 when stat points are also present, and at 581 otherwise.
CharacterFileBuilder& CharacterFileBuilder::skillPoints(std::int32_t value) {
    return littleEndianAt(
        [](const BuiltLayout& l) {
            return kAttributesAt + 4 * required(l.skillPointsSlot, "skill points");
        },
        static_cast<std::uint32_t>(value), 4);
}

// Life, mana and stamina are 2-byte words 8 bytes apart inside the 18-byte vitals region, which
// moves with presenceShift.
CharacterFileBuilder& CharacterFileBuilder::life(std::uint16_t value) {
    return littleEndianAt([](const BuiltLayout& l) { return l.vitalsOffset + 0; }, value, 2);
}

CharacterFileBuilder& CharacterFileBuilder::mana(std::uint16_t value) {
    return littleEndianAt([](const BuiltLayout& l) { return l.vitalsOffset + 8; }, value, 2);
}

CharacterFileBuilder& CharacterFileBuilder::stamina(std::uint16_t value) {
    return littleEndianAt([](const BuiltLayout& l) { return l.vitalsOffset + 16; }, value, 2);
}

// The level word sits at vitals + 19, leaving one pattern byte after the vitals region.
CharacterFileBuilder& CharacterFileBuilder::levelWord(std::uint16_t value) {
    return littleEndianAt([](const BuiltLayout& l) { return l.levelOffset; }, value, 2);
}

// Takes the raw slot without consulting the wealth presence bits.
CharacterFileBuilder& CharacterFileBuilder::wealthSlot(std::size_t slot, std::int32_t value) {
    return littleEndianAt([slot](const BuiltLayout& l) { return l.wealthOffset + 4 * slot; },
                          static_cast<std::uint32_t>(value), 4);
}

// Experience, gold and stash throw from bytes() when their presence bit is clear. Their slot
// depends on which earlier wealth bits are set: stash is slot 2 with 0xFF but slot 0 with 0x9F.
CharacterFileBuilder& CharacterFileBuilder::experience(std::int32_t value) {
    return littleEndianAt(
        [](const BuiltLayout& l) {
            return l.wealthOffset + 4 * required(l.experienceSlot, "experience");
        },
        static_cast<std::uint32_t>(value), 4);
}

CharacterFileBuilder& CharacterFileBuilder::gold(std::int32_t value) {
    return littleEndianAt(
        [](const BuiltLayout& l) { return l.wealthOffset + 4 * required(l.goldSlot, "gold"); },
        static_cast<std::uint32_t>(value), 4);
}

CharacterFileBuilder& CharacterFileBuilder::stash(std::int32_t value) {
    return littleEndianAt(
        [](const BuiltLayout& l) { return l.wealthOffset + 4 * required(l.stashSlot, "stash"); },
        static_cast<std::uint32_t>(value), 4);
}

// One byte per skill from skillOffset. The index is unchecked, and indexes past the region grow
// the buffer until bytes() cuts it.
CharacterFileBuilder& CharacterFileBuilder::skill(std::size_t index, std::uint8_t points) {
    return littleEndianAt([index](const BuiltLayout& l) { return l.skillOffset + index; }, points,
                          1);
}

// An absolute file offset, unaffected by the layout. It is replayed in order like any step, so it
// overrides values set earlier and is overridden by ones set later.
CharacterFileBuilder& CharacterFileBuilder::byteAt(std::size_t offset, std::uint8_t value) {
    return littleEndianAt([offset](const BuiltLayout&) { return offset; }, value, 1);
}

// When unset, bytes() uses the layout's end plus 20 bytes.
CharacterFileBuilder& CharacterFileBuilder::size(std::size_t length) {
    size_ = length;
    return *this;
}

BuiltLayout CharacterFileBuilder::layout() const {
    return layoutFor(statPresence_, wealthPresence_);
}

// The buffer is built at least as long as the layout's end, so every step's region exists even
// when the final length is shorter. Since the buffer is never shorter than length, the closing
// resize only cuts. With 0xFF/0xFF the end is 661 and the default length 681; size(600) builds 661
// bytes and drops the skill region.
std::vector<std::uint8_t> CharacterFileBuilder::bytes() const {
    const BuiltLayout built = layout();
    const std::size_t length = size_.value_or(built.end + 20);
    std::vector<std::uint8_t> bytes(std::max(length, built.end));
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = patternByte(i);
    // Presence bytes go in before the steps, so a byteAt at 562 or 563 changes the file but not
    // the layout already computed from the stored values.
    bytes[kBuiltStatPresenceOffset] = statPresence_;
    bytes[kBuiltWealthPresenceOffset] = wealthPresence_;
    for (const auto& step : steps_) step(built, bytes);
    bytes.resize(length);
    return bytes;
}

// Returns the same path it was given, so the call can stand inline where a path is expected.
std::string CharacterFileBuilder::writeTo(const std::string& path) const {
    writeFileBytes(path, bytes());
    return path;
}

}  // namespace testsupport

#include "character_file.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "errors.h"
#include "os_file.h"
#include "region_codec.h"

namespace charfile {

namespace {

constexpr std::size_t kFixedPartEnd = kAttributeOffset + kAttributeSize;

ECharacterFileError unknownLayout(std::int32_t offset, std::uint8_t value) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", value);
    return ECharacterFileError("Unknown character file layout: the byte at offset " +
                               std::to_string(offset) + " is 0x" + hex + ".");
}

// Cuts a region out of what was read; a file that ends inside it fails the way
// the region's own reader would.
void take(const std::vector<std::uint8_t>& bytes, Region region, CharacterImage& image) {
    const Extent extent = extentOf(region, image);
    if (extent.offset < 0 || extent.end() > static_cast<std::int64_t>(bytes.size()))
        throw EInOutError(100);
    decodeRegion(region,
                 std::span(bytes).subspan(static_cast<std::size_t>(extent.offset), extent.size),
                 image);
}

void applyLayout(CharacterImage& image, const StatLayout& stat, const WealthLayout& wealth) {
    image.VitalsOffset = stat.vitalsOffset;
    image.LevelOffset = stat.levelOffset;
    image.WealthOffset = stat.wealthOffset;
    image.SkillOffset = wealth.skillOffsetBeforeShift + stat.presenceShift;
}

constexpr std::initializer_list<Region> kDerivedRegions = {Region::Vitals, Region::Wealth,
                                                           Region::LevelWord, Region::Skills};

std::int64_t endOfLastRegion(const CharacterImage& image) {
    std::int64_t end = kFixedPartEnd;
    for (Region region : kDerivedRegions) end = std::max(end, extentOf(region, image).end());
    return end;
}

void readMore(os::File& file, std::vector<std::uint8_t>& bytes, std::int64_t upTo) {
    const std::size_t had = bytes.size();
    if (had < kFixedPartEnd || upTo <= static_cast<std::int64_t>(had))
        return;  // the file ended already, or everything is there
    bytes.resize(static_cast<std::size_t>(upTo));
    bytes.resize(had + file.readUpTo(bytes.data() + had, bytes.size() - had));
}

const char* const kChangedMessage =
    "The character file has changed since it was opened; open it again.";

// The save writes at the image's offsets, so it goes ahead only while the file's
// presence bytes still give those offsets and every region lies inside the file.
void checkLayoutUnchanged(const std::vector<std::uint8_t>& bytes, const CharacterImage& image) {
    if (bytes.size() <= static_cast<std::size_t>(kWealthPresenceOffset))
        throw ECharacterFileError(kChangedMessage);
    const std::uint8_t statByte = bytes[kStatPresenceOffset];
    const std::uint8_t wealthByte = bytes[kWealthPresenceOffset];
    const auto stat = statLayout(statByte);
    const auto wealth = wealthLayout(wealthByte);
    if (statByte != image.StatPresence || wealthByte != image.WealthPresence || !stat || !wealth)
        throw ECharacterFileError(kChangedMessage);
    CharacterImage expected = image;
    applyLayout(expected, *stat, *wealth);
    if (expected != image || endOfLastRegion(image) > static_cast<std::int64_t>(bytes.size()))
        throw ECharacterFileError(kChangedMessage);
}

std::vector<std::uint8_t> currentBytes(const std::string& path) {
    auto file = os::File::openExisting(path);
    auto bytes = file.readToEnd();
    file.close();
    return bytes;
}

}  // namespace

CharacterImage ReadCharacter(const std::string& path) {
    auto file = os::File::openExisting(path);
    std::vector<std::uint8_t> bytes(kFixedPartEnd);
    bytes.resize(file.readUpTo(bytes.data(), bytes.size()));

    CharacterImage image;
    take(bytes, Region::Header, image);
    take(bytes, Region::Attributes, image);
    image.WealthPresence = bytes[kWealthPresenceOffset];
    const auto wealth = wealthLayout(image.WealthPresence);
    if (!wealth)
        throw unknownLayout(kWealthPresenceOffset, image.WealthPresence);
    image.StatPresence = bytes[kStatPresenceOffset];
    const auto stat = statLayout(image.StatPresence);
    if (!stat)
        throw unknownLayout(kStatPresenceOffset, image.StatPresence);
    applyLayout(image, *stat, *wealth);

    readMore(file, bytes, endOfLastRegion(image));
    for (Region region : kDerivedRegions) take(bytes, region, image);
    file.close();
    return image;
}

void SaveCharacter(const std::string& path, const CharacterImage& image) {
    auto bytes = currentBytes(path);
    checkLayoutUnchanged(bytes, image);
    // In the order of the region writers, so that shared bytes end as they would.
    for (Region region : {Region::Header, Region::Attributes, Region::Vitals, Region::Wealth,
                          Region::Skills, Region::LevelWord}) {
        const Extent extent = extentOf(region, image);
        encodeRegion(
            region, image,
            std::span(bytes).subspan(static_cast<std::size_t>(extent.offset), extent.size));
    }
    os::replaceContents(path, bytes);
}

}  // namespace charfile

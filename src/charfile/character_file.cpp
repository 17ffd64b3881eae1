#include "charfile/character_file.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <utility>
#include <vector>

#include "backed_up_replace.h"
#include "charfile/errors.h"
#include "fileio/file.h"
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

// The end of the last region of the largest layout (both presence bytes 0xFF):
// the open asks for this much at once and takes what the layout needs.
constexpr std::size_t kLargestCharacterEnd = 661;

// A read may give less than asked for; only then is more read, up to `upTo`.
void readUpTo(fileio::File& file, std::vector<std::uint8_t>& bytes, std::int64_t upTo) {
    const std::size_t had = bytes.size();
    if (upTo <= static_cast<std::int64_t>(had))
        return;
    bytes.resize(static_cast<std::size_t>(upTo));
    bytes.resize(had + file.readUpTo(bytes.data() + had, bytes.size() - had));
}

// Every region the editor shows, in the order of the region writers: what the
// save writes, so that shared bytes end as they would, and what it checks first.
constexpr std::initializer_list<Region> kSavedRegions = {Region::Header, Region::Attributes,
                                                         Region::Vitals, Region::Wealth,
                                                         Region::Skills, Region::LevelWord};

bool sameAt(const std::vector<std::uint8_t>& now, const std::vector<std::uint8_t>& seen,
            std::int64_t offset, std::size_t size) {
    const auto from = static_cast<std::ptrdiff_t>(offset);
    return std::equal(now.begin() + from, now.begin() + from + static_cast<std::ptrdiff_t>(size),
                      seen.begin() + from);
}

// The image's offsets are the ones its presence bytes give.
bool offsetsFollowPresence(const CharacterImage& image) {
    const auto stat = statLayout(image.StatPresence);
    const auto wealth = wealthLayout(image.WealthPresence);
    if (!stat || !wealth)
        return false;
    CharacterImage expected = image;
    applyLayout(expected, *stat, *wealth);
    return expected == image;
}

// Both the bytes seen at the open and the file's bytes now reach past every
// region, and what was seen carries the image's presence bytes.
bool coversEveryRegion(const std::vector<std::uint8_t>& bytes, const CharacterImage& image) {
    const auto end = static_cast<std::size_t>(endOfLastRegion(image));
    const auto& seen = image.SeenBytes;
    return seen.size() >= end && bytes.size() >= end &&
           seen[kStatPresenceOffset] == image.StatPresence &&
           seen[kWealthPresenceOffset] == image.WealthPresence;
}

bool sameWhereTheEditorReads(const std::vector<std::uint8_t>& bytes, const CharacterImage& image) {
    if (!sameAt(bytes, image.SeenBytes, kStatPresenceOffset, 2))
        return false;
    return std::all_of(kSavedRegions.begin(), kSavedRegions.end(), [&](Region region) {
        const Extent extent = extentOf(region, image);
        return sameAt(bytes, image.SeenBytes, extent.offset, extent.size);
    });
}

// The save writes every region at the image's offsets, so it goes ahead only
// while the file holds, wherever the editor reads, what the editor last saw
// there: otherwise the game saved meanwhile, and its values would be undone.
void checkUnchangedSinceSeen(const std::vector<std::uint8_t>& bytes, const CharacterImage& image) {
    if (!offsetsFollowPresence(image) || !coversEveryRegion(bytes, image) ||
        !sameWhereTheEditorReads(bytes, image))
        throw ECharacterFileError(kChangedMessage);
}

// The image of the bytes read so far; `more(bytes, upTo)` reads on where the
// layout needs more.
template <typename More>
CharacterImage decodeCharacter(std::vector<std::uint8_t> bytes, More&& more) {
    more(bytes, static_cast<std::int64_t>(kFixedPartEnd));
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

    const std::int64_t end = endOfLastRegion(image);
    more(bytes, end);
    for (Region region : kDerivedRegions) take(bytes, region, image);
    bytes.resize(static_cast<std::size_t>(end));
    image.SeenBytes = std::move(bytes);
    return image;
}

// The save's working copy of the file, kept between saves: memory fresh from
// the system faults on its first touch of every page, which on a virtual
// machine cost a large file's save several times its writes. A copy of a very
// large file is let go again.
constexpr std::size_t kLargestKeptBuffer = 4u << 20;

class SaveBuffer {
  public:
    SaveBuffer() : bytes_(std::move(kept())) {}
    ~SaveBuffer() {
        if (bytes_.capacity() <= kLargestKeptBuffer)
            kept() = std::move(bytes_);
    }
    SaveBuffer(const SaveBuffer&) = delete;
    SaveBuffer& operator=(const SaveBuffer&) = delete;
    std::vector<std::uint8_t>& bytes() { return bytes_; }

  private:
    static std::vector<std::uint8_t>& kept() {
        thread_local std::vector<std::uint8_t> buffer;
        return buffer;
    }
    std::vector<std::uint8_t> bytes_;
};

}  // namespace

CharacterImage ReadCharacter(const std::string& path, Access access) {
    return inUsersWords([&] {
        auto held = fileio::HeldFile::open(
            path, access == Access::ReadOnly ? fileio::Hold::ReadOnly : fileio::Hold::ReadWrite);
        fileio::File& file = held.file();
        refuseTooLarge(file);
        std::vector<std::uint8_t> bytes(kLargestCharacterEnd);
        bytes.resize(file.readOnce(bytes.data(), bytes.size()));
        CharacterImage image = decodeCharacter(
            std::move(bytes), [&](std::vector<std::uint8_t>& read, std::int64_t upTo) {
                readUpTo(file, read, upTo);
            });
        held.close();
        return image;
    });
}

CharacterImage ReadCharacterBytes(std::vector<std::uint8_t> bytes) {
    return decodeCharacter(std::move(bytes), [](std::vector<std::uint8_t>&, std::int64_t) {});
}

CharacterImage SaveCharacter(const std::string& path, const CharacterImage& image) {
    return inUsersWords([&] {
        auto held = fileio::HeldFile::open(path, fileio::Hold::Save);
        SaveBuffer buffer;
        std::vector<std::uint8_t>& bytes = buffer.bytes();
        readHeldBytesInto(held, bytes);
        checkUnchangedSinceSeen(bytes, image);
        replaceWithBackup(held, bytes, [&](std::vector<std::uint8_t>& put) {
            for (Region region : kSavedRegions) {
                const Extent extent = extentOf(region, image);
                encodeRegion(
                    region, image,
                    std::span(put).subspan(static_cast<std::size_t>(extent.offset), extent.size));
            }
        });
        CharacterImage saved = image;
        saved.SeenBytes.assign(bytes.begin(),
                               bytes.begin() + static_cast<std::ptrdiff_t>(endOfLastRegion(image)));
        return saved;
    });
}

}  // namespace charfile

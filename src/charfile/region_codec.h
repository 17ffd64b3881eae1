// The regions of a character file as bytes: where each lies for an image, and
// how it turns into the image's fields and back. No file access here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "charfile/character_image.h"

namespace charfile {

enum class Region { Header, Attributes, Vitals, Wealth, LevelWord, Skills };

struct Extent {
    std::int64_t offset;
    std::size_t size;
    std::int64_t end() const { return offset + static_cast<std::int64_t>(size); }
};

// The derived offsets are the image's at the moment of the call.
Extent extentOf(Region region, const CharacterImage& image);

// `bytes` holds exactly the region.
void decodeRegion(Region region, std::span<const std::uint8_t> bytes, CharacterImage& image);
void encodeRegion(Region region, const CharacterImage& image, std::span<std::uint8_t> bytes);

}  // namespace charfile

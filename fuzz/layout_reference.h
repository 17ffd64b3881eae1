// A plain second reading of the file layout, written straight from the tables,
// against which the fuzz targets check the real read and save.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "charfile/character_image.h"

namespace fuzz {

// The length a file needs for every region, or nullopt for an unlisted pair.
std::optional<std::size_t> fullLength(std::uint8_t statPresence, std::uint8_t wealthPresence);

// The image a read of `bytes` must give; `bytes` is long enough and listed.
charfile::CharacterImage expectedImage(const std::vector<std::uint8_t>& bytes);

// `bytes` after a save of `image`: the regions written in the save's order, so
// that later regions win where they share bytes.
void applySave(std::vector<std::uint8_t>& bytes, const charfile::CharacterImage& image);

}  // namespace fuzz

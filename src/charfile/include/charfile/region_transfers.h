// The window reads and saves whole characters through character_file.h; these
// are the single region transfers beneath them.
//
// Moves one region of a character file between the file and a CharacterImage.
// Every call opens the file, transfers exactly the region and closes it again;
// a reader fills its destination only after the whole read succeeded. The
// derived offsets come from the image at the moment of the call.
#pragma once

#include <cstdint>
#include <string>

#include "charfile/character_image.h"

namespace charfile {

void ReadHeaderBlock(const std::string& path, CharacterImage& image);
void ReadAttributeBlock(const std::string& path, CharacterImage& image);
std::uint8_t ReadWealthPresence(const std::string& path);
std::uint8_t ReadStatPresence(const std::string& path);
void ReadVitalsBlock(const std::string& path, CharacterImage& image);  // at VitalsOffset
void ReadWealthBlock(const std::string& path, CharacterImage& image);  // at WealthOffset
void ReadSkillBlock(const std::string& path, CharacterImage& image);   // at SkillOffset

void WriteHeaderBlock(const std::string& path, const CharacterImage& image);
void WriteAttributeBlock(const std::string& path, const CharacterImage& image);
void WriteVitalsBlock(const std::string& path, const CharacterImage& image);
void WriteWealthBlock(const std::string& path, const CharacterImage& image);
void WriteSkillBlock(const std::string& path, const CharacterImage& image);

// Handle-style word access. mode 1 reads `first` bytes at `offset` and returns
// them as a little-endian number; any other mode writes the `second` low bytes
// of `first`. Every step is checked and raises EInOutError; the file's
// attributes and permission bits are never touched.
std::int32_t RawWordAccess(const std::string& path, std::int32_t offset, std::int32_t first,
                           std::int32_t second, int mode);

}  // namespace charfile

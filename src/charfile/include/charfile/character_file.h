// A whole character at once: the read used by "Open..." and the all-or-nothing
// save used by "Save All".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "charfile/character_image.h"

namespace charfile {

// Reads every region into a fresh image, deriving the offsets from the presence
// bytes (563 is checked first, then 562), and keeps the bytes it saw as the
// image's SeenBytes. Only a regular file is read (else code 5), in one read. Raises EInOutError
// with the code that a region-by-region read would raise first, or ECharacterFileError for a
// presence value outside its table ("Unknown character file layout: the byte at offset 562 is
// 0x12.").
// ReadWrite opens the file as the window does, for reading and writing, and so
// refuses a file the user may not write (code 5); ReadOnly asks for reading alone.
enum class Access { ReadWrite, ReadOnly };
// A character file is far smaller: anything larger is refused unread, whether
// it is a file, a backup or the tool's standard input.
inline constexpr std::size_t kLargestCharacterFile = 16 * 1024 * 1024;
CharacterImage ReadCharacter(const std::string& path, Access access = Access::ReadWrite);
// The same read of bytes already in memory, with the same failures.
CharacterImage ReadCharacterBytes(std::vector<std::uint8_t> bytes);

// Writes header, attributes, vitals, wealth, skills and the level word of
// `image` into the file, in that order, as one replacement of the whole file,
// after a backup of the file as it was (Backup). Refuses (ECharacterFileError,
// nothing written) a file that differs from the image's SeenBytes wherever the
// editor reads: the regions, the presence bytes, the level word. On any failure
// the file is byte-for-byte as it was. Returns `image` with the SeenBytes the
// save left, the reference for the next save.
CharacterImage SaveCharacter(const std::string& path, const CharacterImage& image);

}  // namespace charfile

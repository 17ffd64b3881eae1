// A whole character at once: the read used by "Open..." and the all-or-nothing
// save used by "Save All".
#pragma once

#include <string>

#include "character_image.h"

namespace charfile {

// Reads every region into a fresh image, deriving the offsets from the presence
// bytes (563 is checked first, then 562). Reads the file once, only as far as
// the last region. Raises EInOutError with the code that a region-by-region read
// would raise first, or ECharacterFileError for a presence value outside its
// table ("Unknown character file layout: the byte at offset 562 is 0x12.").
CharacterImage ReadCharacter(const std::string& path);

// Writes header, attributes, vitals, wealth, skills and the level word of
// `image` into the file, in that order, as one replacement of the whole file.
// Refuses (ECharacterFileError, nothing written) a file whose presence bytes
// differ from the image's or that is too short for its regions. On any failure
// the file is byte-for-byte as it was.
void SaveCharacter(const std::string& path, const CharacterImage& image);

}  // namespace charfile

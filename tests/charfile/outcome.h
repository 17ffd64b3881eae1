// What a read or a save of a character file came to, as one comparable text:
// "read", "saved", "I/O error 100: Lesen nach Dateiende (EOF)" or
// "refused: <message>", "no backup: <message>" or "failed: <message>". A table of cases then
// compares a single string.
#pragma once

#include <string>

#include "charfile/character_image.h"

namespace testsupport {

std::string readOutcome(const std::string& path, charfile::CharacterImage* image = nullptr);
std::string saveOutcome(const std::string& path, const charfile::CharacterImage& image);

std::string ioError(int code);  // "I/O error 2: Datei nicht gefunden"
std::string refused(const std::string& message);
std::string noBackup(const std::string& folder, int code);  // the backup failed with `code`

}  // namespace testsupport

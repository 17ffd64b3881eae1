// A character file with a history of saves made by the editor's own save, in
// the data home of the moment: what the "Backups" dialog lists.
#pragma once

#include <string>

#include "character_file_builder.h"

namespace testsupport {

// Puts `next` into the file at `path` as a save from the window does, after a
// backup of the file as it was.
void saveOver(const std::string& path, const CharacterFileBuilder& next);

// Writes a character (Level 11, Strength 30, Gold 20, three skills 1, 2, 3) to
// `path` and saves it three times: Level 12, then Gold 5000, then the skills
// 4, 5, 6. Restoring its backups, newest first, changes "3 skills",
// "Gold 5000 → 20, 3 skills" and "Level 12 → 11, Gold 5000 → 20, 3 skills".
std::string writeThreeSaves(const std::string& path);

}  // namespace testsupport

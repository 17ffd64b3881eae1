// The last steps that a save and a restore share: the backup, the replace, and
// what a failure on the way keeps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace charfile {

// Backs up `before` (the file's bytes now) and replaces the file at `path` with
// `after`. A failure before the file was touched takes away the backup this
// call wrote; one after it raises EFileMayBeDamaged, naming the backup. Old
// backups are pruned only after success.
void replaceWithBackup(const std::string& path, const std::vector<std::uint8_t>& before,
                       const std::vector<std::uint8_t>& after);

}  // namespace charfile

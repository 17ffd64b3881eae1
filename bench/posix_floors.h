// The floors: the least that the machine must do for an open and for a save,
// written with plain POSIX calls and no checks beyond the calls' results.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// The file's folder opened and locked shared (flock), the name looked at for
// a symbolic link (fstatat), the file opened in it (read and write, never
// waiting, no controlling terminal), fstat to see that it is a regular file,
// one read of `count` bytes, both closed.
void bareOpenRead(const std::string& path, std::uint8_t* buffer, std::size_t count);

// A new file beside `target`, one write of `bytes`, fsync, close, rename over
// `target`, fsync of the folder.
void bareReplace(const std::string& folder, const std::string& target,
                 const std::vector<std::uint8_t>& bytes);

// What a save with a backup must make durable, in plain POSIX: the backup
// `backup` written as a new file in `backupFolder` (the file 20 backups older
// removed), fsync, close, fsync of that folder; then bareReplace.
void durableBackupAndReplace(const std::string& backupFolder, const std::string& folder,
                             const std::string& target, const std::vector<std::uint8_t>& backup,
                             const std::vector<std::uint8_t>& bytes);

// Shared by the helpers of the measures.
[[noreturn]] void throwSystemError(const std::string& what);
void writeAll(int fd, const std::uint8_t* bytes, std::size_t count, const std::string& path);

}  // namespace bench

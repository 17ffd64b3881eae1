// The steps that a save and a restore share: the file held, its bytes read
// within the bound, the backup, the replace, and what a failure on the way
// keeps; the file layer's refusals in the user's words.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "charfile/errors.h"
#include "fileio/file.h"
#include "fileio/io_error.h"

namespace charfile {

inline constexpr const char* kChangedMessage =
    "The character file has changed since it was opened; open it again.";
inline constexpr const char* kForeignLinkMessage =
    "The path leads through a symbolic link of another user, which was not followed; open the "
    "file it points to by its own path if you trust it.";

// A file larger than 16,777,216 bytes is refused (ECharacterFileError) before
// a byte of it is read: no character file comes near, and reading it would
// cost its size in memory, twice over for a save.
void refuseTooLarge(const fileio::File& file);

// Every byte of the held file, after refuseTooLarge.
std::vector<std::uint8_t> readHeldBytes(fileio::HeldFile& held);
// The same into `bytes`, reusing the memory it holds: pages that an earlier
// save touched cost nothing, fresh ones cost more than a large file's write.
void readHeldBytesInto(fileio::HeldFile& held, std::vector<std::uint8_t>& bytes);

// Takes the write lease, backs up `bytes` (the file's bytes now), lets
// `change` make them the new content, and replaces the held file with them:
// changed in place after the backup, so that a large file is not copied. A
// failure before the file was touched takes away the backup this call wrote;
// one after it raises EFileMayBeDamaged, naming the backup. Old backups are
// pruned only after success.
void replaceWithBackup(fileio::HeldFile& held, std::vector<std::uint8_t>& bytes,
                       const std::function<void(std::vector<std::uint8_t>&)>& change);

// What the file layer declines (another saver, another program, another file
// at the path), as ECharacterFileError with the user's message.
ECharacterFileError refusalFor(const fileio::EFileBusy& busy);

template <typename Step>
auto inUsersWords(Step step) -> decltype(step()) {
    try {
        return step();
    } catch (const fileio::EFileBusy& busy) {
        throw refusalFor(busy);
    }
}

}  // namespace charfile

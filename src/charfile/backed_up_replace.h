// The steps that a save and a restore share: the file held, its bytes read
// within the bound, the backup, the replace, and what a failure on the way
// keeps; the file layer's refusals in the user's words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "charfile/errors.h"
#include "fileio/file.h"
#include "fileio/io_error.h"

namespace charfile {

inline constexpr const char* kChangedMessage =
    "The character file has changed since it was opened; open it again.";

// A file larger than 16,777,216 bytes is refused (ECharacterFileError) before
// a byte of it is read: no character file comes near, and reading it would
// cost its size in memory, twice over for a save.
void refuseTooLarge(const fileio::File& file);

// Every byte of the held file, after refuseTooLarge.
std::vector<std::uint8_t> readHeldBytes(fileio::HeldFile& held);

// Takes the write lease, backs up `before` (the file's bytes now) and replaces
// the held file with `after`. A failure before the file was touched takes away
// the backup this call wrote; one after it raises EFileMayBeDamaged, naming
// the backup. Old backups are pruned only after success.
void replaceWithBackup(fileio::HeldFile& held, const std::vector<std::uint8_t>& before,
                       const std::vector<std::uint8_t>& after);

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

#include "backed_up_replace.h"

#include <exception>
#include <stdexcept>

#include "charfile/backup.h"
#include "charfile/character_file.h"
#include "charfile/errors.h"
#include "fileio/file.h"

namespace charfile {

namespace {

std::string textOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return ioErrorMessage(31);
    }
}

}  // namespace

ECharacterFileError refusalFor(const fileio::EFileBusy& busy) {
    switch (busy.reason()) {
        case fileio::EFileBusy::Reason::FolderLocked:
            return ECharacterFileError(
                "The character file is being saved by another program; try again.");
        case fileio::EFileBusy::Reason::OpenElsewhere:
            return ECharacterFileError(
                "The character file is open in another program (is the game running?); close "
                "it, then save again.");
        case fileio::EFileBusy::Reason::ForeignLink:
            return ECharacterFileError(kForeignLinkMessage);
        case fileio::EFileBusy::Reason::Replaced:
            break;
    }
    return ECharacterFileError(kChangedMessage);
}

void refuseTooLarge(const fileio::File& file) {
    if (file.sizeAtOpen() > static_cast<std::int64_t>(kLargestCharacterFile))
        throw ECharacterFileError("The file is " + std::to_string(file.sizeAtOpen()) +
                                  " bytes long; a character file is far smaller, so it was not "
                                  "read.");
}

void readHeldBytesInto(fileio::HeldFile& held, std::vector<std::uint8_t>& bytes) {
    fileio::File& file = held.file();
    refuseTooLarge(file);
    // As readToEnd: the whole file as the open found it in one piece, one byte
    // more to see that it grew, and further pieces only when it did. What the
    // buffer held before is read over, not cleared first.
    std::size_t chunk = static_cast<std::size_t>(file.sizeAtOpen()) + 1;
    for (std::size_t had = 0;; had += chunk, chunk = 4096) {
        bytes.resize(had + chunk);
        const std::size_t got = file.readUpTo(bytes.data() + had, chunk);
        if (got < chunk) {
            bytes.resize(had + got);
            return;
        }
    }
}

std::vector<std::uint8_t> readHeldBytes(fileio::HeldFile& held) {
    std::vector<std::uint8_t> bytes;
    readHeldBytesInto(held, bytes);
    return bytes;
}

void replaceWithBackup(fileio::HeldFile& held, std::vector<std::uint8_t>& bytes,
                       const std::function<void(std::vector<std::uint8_t>&)>& change) {
    // Before the backup: a file another program holds open is not saved at all.
    held.keepOthersOut();
    Backup backup = Backup::take(held.path(), bytes);
    try {
        change(bytes);
        held.replace(bytes, [&] { backup.makeDurable(); });
        held.close();
    } catch (...) {
        if (!held.originalTouched()) {
            backup.discard();
            throw;
        }
        throw EFileMayBeDamaged(textOf(std::current_exception()), backup.path());
    }
    backup.prune();
}

}  // namespace charfile

#include "backed_up_replace.h"

#include <exception>
#include <stdexcept>

#include "charfile/backup.h"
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

void replaceWithBackup(const std::string& path, const std::vector<std::uint8_t>& before,
                       const std::vector<std::uint8_t>& after) {
    Backup backup = Backup::take(path, before);
    bool touched = false;
    try {
        fileio::replaceContents(path, after, [&] {
            backup.makeDurable();
            touched = true;
        });
    } catch (...) {
        if (!touched) {
            backup.discard();
            throw;
        }
        throw EFileMayBeDamaged(textOf(std::current_exception()), backup.path());
    }
    backup.prune();
}

}  // namespace charfile

/*
 * Builds the texts of the backup errors from the folder or backup path and the runtime's text for
 * the error code.
 */
#include "charfile/errors.h"

namespace charfile {

EBackupError::EBackupError(const std::string& folder, int errorCode)
    : Exception("The backup copy could not be written to \"" + folder +
                "\": " + ioErrorMessage(errorCode) + ". Nothing was saved.") {}

EBackupFolderError::EBackupFolderError(const std::string& folder, int errorCode)
    : Exception("The backups in \"" + folder + "\" cannot be read: " + ioErrorMessage(errorCode) +
                ".") {}

EFileMayBeDamaged::EFileMayBeDamaged(const std::string& errorText, const std::string& backupPath)
    : Exception(errorText.substr(0, errorText.size() - errorText.ends_with('.')) +
                ". The file may be damaged; its copy from before the save is \"" + backupPath +
                "\".") {}

}  // namespace charfile

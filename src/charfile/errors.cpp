#include "charfile/errors.h"

namespace charfile {

EBackupError::EBackupError(const std::string& folder, int errorCode)
    : Exception("The backup copy could not be written to \"" + folder +
                "\": " + ioErrorMessage(errorCode) + ". Nothing was saved.") {}

}  // namespace charfile

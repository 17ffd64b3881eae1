#include "errors.h"

namespace charfile {

EInOutError::EInOutError(int errorCode) : Exception(ioErrorMessage(errorCode)), code_(errorCode) {}

std::string ioErrorMessage(int errorCode) {
    return "I/O-Fehler " + std::to_string(errorCode);
}

}  // namespace charfile

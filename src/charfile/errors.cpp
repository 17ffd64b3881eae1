#include "errors.h"

namespace charfile {

EInOutError::EInOutError(int errorCode) : Exception(ioErrorMessage(errorCode)), code_(errorCode) {}

std::string ioErrorMessage(int errorCode) {
    switch (errorCode) {
        case 2:
            return "Datei nicht gefunden";
        case 3:
            return "Ungültiger Dateiname";
        case 4:
            return "Zu viele Dateien geöffnet";
        case 5:
            return "Dateizugriff verweigert";
        case 100:
            return "Lesen nach Dateiende (EOF)";
        case 101:
            return "Kapazität der Diskette/Festplatte erschöpft";
        default:
            return "I/O-Fehler " + std::to_string(errorCode);
    }
}

EBackupError::EBackupError(const std::string& folder, int errorCode)
    : Exception("The backup copy could not be written to \"" + folder +
                "\": " + ioErrorMessage(errorCode) + ". Nothing was saved.") {}

}  // namespace charfile

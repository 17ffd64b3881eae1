#include "fileio/io_error.h"

namespace fileio {

EInOutError::EInOutError(int errorCode) : Error(ioErrorMessage(errorCode)), code_(errorCode) {}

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

}  // namespace fileio

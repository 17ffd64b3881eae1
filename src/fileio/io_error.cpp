/*
 * Builds the texts of the layer's two exceptions. EInOutError takes the runtime's text for its
 * code from ioErrorMessage, and EFileBusy takes a fixed English sentence for its reason.
 */
#include "fileio/io_error.h"

namespace fileio {

EInOutError::EInOutError(int errorCode) : Error(ioErrorMessage(errorCode)), code_(errorCode) {}

namespace {

const char* busyText(EFileBusy::Reason reason) {
    switch (reason) {
        case EFileBusy::Reason::FolderLocked:
            return "the folder is locked by another saver";
        case EFileBusy::Reason::OpenElsewhere:
            return "the file is open in another program";
        case EFileBusy::Reason::Replaced:
            return "the path names another file now";
        case EFileBusy::Reason::ForeignLink:
            return "a symbolic link of another user was not followed";
    }
    // Reached only for a value outside the four named reasons, such as one cast from an integer,
    // so that every input still gets a text.
    return "the file is busy";
}

}  // namespace

EFileBusy::EFileBusy(Reason reason) : Error(busyText(reason)), reason_(reason) {}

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
        // Codes without a text of their own (31, 32, 33, 112, ...) get the number in a generic
        // text, so 112 gives "I/O-Fehler 112".
        default:
            return "I/O-Fehler " + std::to_string(errorCode);
    }
}

}  // namespace fileio

// The errors of the character file. Each derives from Exception; a failed file
// step is the file layer's EInOutError. The window shows what() in its error box.
#pragma once

#include <stdexcept>
#include <string>

#include "fileio/io_error.h"

namespace charfile {

class Exception : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A failed file step comes from the file layer as it stands: its code and the
// runtime's text. It is not an Exception; a caller that shows every failure
// catches both (or std::runtime_error).
using fileio::EInOutError;
using fileio::ioErrorMessage;

// A file the editor refuses to read or write: an unknown layout, or a file that
// changed since it was opened. The message is the program's own, in English.
class ECharacterFileError final : public Exception {
  public:
    using Exception::Exception;
};

// A backup of the file that could not be written; the save stopped before it
// touched the file.
class EBackupError final : public Exception {
  public:
    EBackupError(const std::string& folder, int errorCode);
};

// The backups of a file could not be read: a listing or a restore stopped.
class EBackupFolderError final : public Exception {
  public:
    EBackupFolderError(const std::string& folder, int errorCode);
};

// A restore that found no backup to put back, or one it must not take.
class ERestoreError final : public Exception {
  public:
    using Exception::Exception;
};

// A save that failed after it began to change the file: the file may be torn,
// and the backup is where its bytes from before the save are.
class EFileMayBeDamaged final : public Exception {
  public:
    EFileMayBeDamaged(const std::string& errorText, const std::string& backupPath);
};

}  // namespace charfile

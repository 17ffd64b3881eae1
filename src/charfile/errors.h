// The errors of the character file. Every error of the program derives from
// Exception; the window shows what() in its error box.
#pragma once

#include <stdexcept>
#include <string>

namespace charfile {

class Exception : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A failed file step. The code follows the runtime's numbering: 2 not found,
// 3 invalid name, 4 too many open files, 5 access denied, 100 read past the end,
// 101 short write, 31 general failure, 32 sharing, 33 lock, 112 disk full.
class EInOutError final : public Exception {
  public:
    explicit EInOutError(int errorCode);
    int ErrorCode() const noexcept { return code_; }

  private:
    int code_;
};

// The runtime's text for an I/O error code ("Datei nicht gefunden", ...).
std::string ioErrorMessage(int errorCode);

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

}  // namespace charfile

// The errors of the file layer. The codes and texts are the runtime's, so that a
// caller can show what() as it stands.
#pragma once

#include <stdexcept>
#include <string>

namespace fileio {

class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A failed file step. The code follows the runtime's numbering: 2 not found,
// 3 invalid name, 4 too many open files, 5 access denied, 100 read past the end,
// 101 short write, 31 general failure, 32 sharing, 33 lock, 112 disk full.
class EInOutError final : public Error {
  public:
    explicit EInOutError(int errorCode);
    int ErrorCode() const noexcept { return code_; }

  private:
    int code_;
};

// What the layer declines to do, for the caller to put into words: another
// saver holds the folder's lock, another program has the file open, the path
// no longer names the file that was read, or it leads through a symbolic link
// of another user.
class EFileBusy final : public Error {
  public:
    enum class Reason { FolderLocked, OpenElsewhere, Replaced, ForeignLink };
    explicit EFileBusy(Reason reason);
    Reason reason() const noexcept { return reason_; }

  private:
    Reason reason_;
};

// The runtime's text for an I/O error code ("Datei nicht gefunden", ...).
std::string ioErrorMessage(int errorCode);

}  // namespace fileio

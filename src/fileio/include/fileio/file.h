// The operating system's file services, knowing nothing of characters. The only
// place that sees errno; a Windows build replaces the implementation alone.
// Every failure raises EInOutError (io_error.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fileio {

// The runtime's error code for an errno of a call on `path`: ENOENT 2 (3 when the
// folder does not exist either), ENOTDIR ENAMETOOLONG ELOOP and an empty path 3,
// EMFILE ENFILE 4, EACCES EPERM EROFS EISDIR 5, ETXTBSY 32, EAGAIN 33,
// ENOSPC EDQUOT EFBIG 112, everything else 31.
int errorCodeFromErrno(int error, const std::string& path);

// An open regular file. Opening never creates, never waits (a pipe or a device
// is refused with code 5 before a byte is read); every failure raises
// EInOutError with the code of errorCodeFromErrno. close() reports its result;
// the destructor closes silently and is meant only for the way out of a failure.
class File final {
  public:
    static File openExisting(const std::string& path);  // read and write
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    void seek(std::int64_t offset);
    void readExact(void* buffer, std::size_t count);         // ends early: code 100
    std::size_t readUpTo(void* buffer, std::size_t count);   // stops at the end
    std::size_t readOnce(void* buffer, std::size_t count);   // a single read call
    std::vector<std::uint8_t> readToEnd();                   // sized as the open found it
    void writeExact(const void* buffer, std::size_t count);  // no progress: code 101
    void sync();
    void close();
    // Closes without a word: for a file whose failure is already being
    // reported, or whose bytes were flushed before a commit that is done.
    void closeQuietly() noexcept;

  private:
    friend class FileFactory;
    File(int fd, std::string path);
    int fd_ = -1;
    std::string path_;
    std::int64_t sizeAtOpen_ = 0;
};

enum class Replacement { Renamed, InPlace };

// Replaces the regular file at `path` (a symbolic link is followed) with
// `contents` in one step: a new file beside it, given exactly the original's
// owner, group, extended attributes (ACLs) and mode, fsync, rename over, fsync
// of the folder. Writes in place instead, after calling `beforeInPlace`, when
// the folder takes no new file (EACCES, EPERM, EROFS), when an attribute, the
// owner or the group cannot be given, or when the rename is refused (EPERM,
// EACCES, EBUSY, EXDEV). Raises EInOutError; on failure before the rename (or
// the in-place write) the original is untouched and no new file is left.
Replacement replaceContents(const std::string& path, const std::vector<std::uint8_t>& contents,
                            const std::function<void()>& beforeInPlace);

// $HOME when it is an absolute path, else the user's home in the user database.
std::string homeFolder();

}  // namespace fileio

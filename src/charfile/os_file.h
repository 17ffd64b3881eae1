// The operating system's file services. The only place that sees errno; a
// Windows build replaces the implementation of this header alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace charfile::os {

// Every call the layer makes, for fault injection. A replace makes them in this
// order: Stat (resolve links), Stat (mode and owner), CreateTemp, Write..., Chown,
// Chmod, Sync, Close, Rename, then SyncFolder; Remove only after a failure. When
// CreateTemp is refused it makes Open, Write..., Sync, Close on the original.
enum class Call {
    Open,        // opening an existing file for reading and writing
    Seek,        // positioning in an open file
    Read,        // one read; a transfer loops and so may make several
    Write,       // one write; likewise
    Sync,        // fsync of a file
    Close,       // the file is closed even when this call is made to fail
    Stat,        // resolving symbolic links, reading a file's mode and owner
    CreateTemp,  // the new file beside the one being replaced
    Chown,       // giving the new file the original's owner and group
    Chmod,       // giving the new file the original's permission bits
    Rename,      // the commit point of a replace
    SyncFolder,  // opening and fsync of the folder after the rename (its close unhooked)
    Remove,      // discarding the new file after a failure
};

// What an injected fault does to a call: fail it with errno `error` (EINTR is
// retried like a real interruption), or, for Read and Write only, let it
// transfer nothing as if the file ended or the disk took no more bytes, or at
// most `atMost` bytes (0: no limit), as a system may do at any time.
struct Fault {
    int error = 0;
    bool stopShort = false;
    std::size_t atMost = 0;
};

// Process-wide test hook, consulted before every call; nullopt lets the call run.
// Reachable from window tests as well. Pass an empty function to remove it.
using FaultHook = std::function<std::optional<Fault>(Call)>;
void setFaultHook(FaultHook hook);

// The runtime's error code for an errno of a call on `path`: ENOENT 2 (3 when the
// folder does not exist either), ENOTDIR ENAMETOOLONG ELOOP and an empty path 3,
// EMFILE ENFILE 4, EACCES EPERM EROFS EISDIR 5, ETXTBSY 32, EAGAIN 33,
// ENOSPC EDQUOT EFBIG 112, everything else 31.
int errorCodeFromErrno(int error, const std::string& path);

// An open file. Opening never creates; every failure raises EInOutError with the
// code of errorCodeFromErrno. close() reports its result; the destructor closes
// silently and is meant only for the way out of a failure.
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
    std::vector<std::uint8_t> readToEnd();                   // from the current position
    void writeExact(const void* buffer, std::size_t count);  // no progress: code 101
    void sync();
    void close();

  private:
    friend class FileFactory;
    File(int fd, std::string path);
    int fd_ = -1;
    std::string path_;
};

// Replaces the file at `path` (a symbolic link is followed) with `contents` in
// one step: new file beside it, same mode (and owner where allowed), fsync,
// rename over, fsync of the folder. Falls back to writing in place when the
// folder does not allow a new file. Raises EInOutError; on failure before the
// rename the original is untouched and no new file is left.
void replaceContents(const std::string& path, const std::vector<std::uint8_t>& contents);

}  // namespace charfile::os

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

// Every call the layer makes, for fault injection.
enum class Call {
    Open,  // opening the existing file
    Seek,
    Read,
    Write,
    Sync,  // fsync of a file
    Close,
    Stat,        // fstat / lstat / realpath while preparing a replace
    CreateTemp,  // the new file beside the original
    Chmod,       // giving the new file the original's mode (and owner)
    Rename,      // the commit point of a replace
    SyncFolder,  // fsync of the folder after the rename
    Remove,      // discarding the new file after a failure
};

// What an injected fault does to a call: fail it with errno `error`, or, for
// Read and Write, let it transfer nothing as if the file ended / the disk took
// no more bytes.
struct Fault {
    int error = 0;  // errno to fail with; 0 with stopShort
    bool stopShort = false;
};

// Process-wide test hook, consulted before every call; nullopt lets the call run.
// Reachable from window tests as well. Pass an empty function to remove it.
using FaultHook = std::function<std::optional<Fault>(Call)>;
void setFaultHook(FaultHook hook);

// The runtime's error code for an errno of a call on `path`.
int errorCodeFromErrno(int error, const std::string& path);

// An open file. Opening never creates; closing is checked by close() and
// silent in the destructor (used only on the way out of a failure).
class File final {
  public:
    static File openExisting(const std::string& path);  // read and write
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    void seek(std::int64_t offset);
    void readExact(void* buffer, std::size_t count);         // short: code 100
    std::size_t readUpTo(void* buffer, std::size_t count);   // stops at the end
    void writeExact(const void* buffer, std::size_t count);  // no progress: code 101
    void sync();
    void close();

  private:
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

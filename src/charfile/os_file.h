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
    Open,             // opening an existing file (or a folder to flush it)
    Seek,             // positioning in an open file
    Read,             // one read; a transfer loops and so may make several
    Write,            // one write; likewise
    Sync,             // fsync of a file
    Close,            // the file is closed even when this call is made to fail
    Stat,             // resolving symbolic links, reading a file's kind, mode and owner
    CreateTemp,       // a new file, unnamed where the system allows, else hidden
    Chown,            // giving the new file the original's owner and group
    Chmod,            // giving the new file the original's permission bits
    ListAttributes,   // the names of a file's extended attributes (ACLs among them)
    GetAttribute,     // the value of one of them
    SetAttribute,     // giving the new file one of the original's attributes
    RemoveAttribute,  // taking from the new file one the original lacks
    Link,             // naming a new file
    Rename,           // the commit point of a replace
    SyncFolder,       // opening and fsync of the folder after the rename (its close unhooked)
    Remove,           // discarding a new file after a failure, or an old backup
    MakeFolder,       // one level of a folder that does not exist yet
    ListFolder,       // the names in a folder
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

// Makes the missing levels of `folder` with `mode`.
void makeFolders(const std::string& folder, unsigned mode);

// Writes `contents` as a new file of `mode` in `folder` under the first of
// nameFor(1), nameFor(2), ... that is free, never visible under that name
// before it is complete; closes it and returns the name.
std::string writeNewFile(const std::string& folder, const std::function<std::string(int)>& nameFor,
                         const std::vector<std::uint8_t>& contents, unsigned mode);

std::vector<std::string> listFolder(const std::string& folder);  // without "." and ".."
void removeFile(const std::string& path);
// $HOME when it is an absolute path, else the user's home in the user database.
std::string homeFolder();

// fsync of a file and of its folder, so that both its bytes and its name last.
void syncFileAndFolder(const std::string& path);

}  // namespace charfile::os

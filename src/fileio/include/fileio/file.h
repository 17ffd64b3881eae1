// The operating system's file services, knowing nothing of characters. The only
// place that sees errno or GetLastError(); each platform has its own
// implementation behind this one interface.
// Every failure raises EInOutError (io_error.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fileio {

// An open regular file. Opening never creates, never waits (a pipe or a device
// is refused with code 5 before a byte is read); every failure raises
// EInOutError with the runtime's code for the system's error. close() reports its result;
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
    void readExact(void* buffer, std::size_t count);            // ends early: code 100
    std::size_t readUpTo(void* buffer, std::size_t count);      // stops at the end
    std::size_t readOnce(void* buffer, std::size_t count);      // a single read call
    std::vector<std::uint8_t> readToEnd();                      // sized as the open found it
    bool holdsExactly(const std::vector<std::uint8_t>& bytes);  // from here to the end
    std::int64_t sizeAtOpen() const { return sizeAtOpen_; }
    void writeExact(const void* buffer, std::size_t count);  // no progress: code 101
    void truncateAt(std::int64_t size);                      // the file ends there
    void sync();
    void close();
    // Closes without a word: for a file whose failure is already being
    // reported, or whose bytes were flushed before a commit that is done.
    void closeQuietly() noexcept;
    bool isOpen() const { return fd_ >= 0; }

  private:
    friend class FileFactory;
    File(int fd, std::string path);
    int fd_ = -1;
    std::string path_;
    std::int64_t sizeAtOpen_ = 0;
};

enum class Replacement { Renamed, InPlace };

// Whom a held file keeps out: a reader shares its folder's lock with other
// readers; a saver holds it alone. A ReadWrite reader opens the file for
// reading and writing, as the window's open does (a read-only file is
// refused); a ReadOnly one asks for no write access, so it reads a file the
// user may not write and leaves no trace of a write for file watchers.
enum class Hold { ReadWrite, ReadOnly, Save };

// A file held while it is read or saved. The folder part of the path, opened as
// given, is locked (flock) against the editor's other savers, polling for at
// most 3 s (then EFileBusy FolderLocked); only then is the file opened, once,
// and every later step goes through that one descriptor. A symbolic link at the
// end of the path is followed relative to its own folder. Where the folder
// cannot be read, the file itself is locked and no lease is taken. Closing
// releases the lease, then the file, then the lock. Raises EInOutError.
class HeldFile final {
  public:
    static HeldFile open(const std::string& path, Hold hold);
    HeldFile(HeldFile&& other) noexcept;
    HeldFile& operator=(HeldFile&& other) = delete;
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    ~HeldFile();

    File& file();                     // positioned at the start
    const std::string& path() const;  // as given to open

    // A write lease (F_SETLEASE): the kernel grants it only while no other open
    // of the file exists, in any process, and tells of a later one. Retried for
    // 200 ms, then EFileBusy OpenElsewhere. Skipped where the system refuses
    // leases for this file (not its owner, or a file system without them).
    void keepOthersOut();

    // Replaces the file with `contents` in one step: a new file beside it, given
    // exactly the original's owner, group, extended attributes (ACLs) and mode,
    // fsync, committed by exchanging the two names where the system can
    // (renameat2 RENAME_EXCHANGE; else a rename over), fsync of the folder.
    // Writes in place through the held descriptor instead (the whole of
    // `contents`, the file cut to its length, fsync) when the file has more than
    // one name (hard links), when the folder takes no new file (EACCES, EPERM,
    // EROFS), when the system cannot give the new file the original's access
    // (not supported or not permitted), or when the rename is refused (EPERM,
    // EACCES, EBUSY, EXDEV). Just before the commit or the write in place it
    // checks the lease (EFileBusy OpenElsewhere) and that the path still names
    // the held file (EFileBusy Replaced), and after an exchange that the file
    // exchanged out is the held one, else it exchanges back and raises
    // EFileBusy Replaced. Afterwards it removes what killed saves of this host
    // left beside the file. `beforeCommit` runs once, after the new file is
    // flushed and before the commit, or before the write in place: the last
    // moment for what must be on the disk before the file changes.
    Replacement replace(const std::vector<std::uint8_t>& contents,
                        const std::function<void()>& beforeCommit);

    // After a failed replace: whether the original was touched (a write in
    // place begun, or the rename done). Until then it is byte for byte as it
    // was, and no new file is left beside it.
    bool originalTouched() const;

    // Reports the file's close, then releases the lock.
    void close();

  private:
    struct State;
    explicit HeldFile(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// $HOME when it is an absolute path, else the user's home in the user database;
// on Windows the user's profile folder.
std::string homeFolder();
// Where the user's programs keep their data: $XDG_DATA_HOME when it is an
// absolute path, else ~/.local/share; on Windows the local application data
// folder (FOLDERID_LocalAppData).
std::string dataFolder();
// The last part of `path`: after its last "/" (on Windows "/" or "\\").
std::string fileNameOf(const std::string& path);
// The folder part of `path`: before its last separator, "." when it has none.
std::string folderPartOf(const std::string& path);
// `name` inside `folder`, joined with the system's separator.
std::string pathIn(const std::string& folder, const std::string& name);

}  // namespace fileio

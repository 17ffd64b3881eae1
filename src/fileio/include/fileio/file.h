// The operating system's file services, knowing nothing of characters, behind
// one interface that each system implements with its own calls; the only place
// that sees the system's error numbers. Every failure raises EInOutError
// (io_error.h) with the runtime's code for the system's error.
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

// A file held while it is read or saved: opened once, and every later step goes
// through that one opening. Before the open it waits at most 3 s for the
// editor's other holders of the file: readers share, a saver holds it alone
// (then EFileBusy FolderLocked; OpenElsewhere for a saver where the system
// cannot tell another saver from another program). A symbolic link at the end
// of the path is followed relative to its own folder, so that the file it
// leads to is the one read and replaced, and the link stays; another user's
// link is refused (EFileBusy ForeignLink). Closing lets go of all it holds.
// Raises EInOutError.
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

    // Makes sure that no other program has the file open, waiting 200 ms for
    // one that is closing it (then EFileBusy OpenElsewhere), and that one that
    // opens it later is seen before the commit. Keeps nobody out where the
    // system cannot tell for this file (not its owner, a file system without
    // the means, a folder that cannot be read).
    void keepOthersOut();

    // Replaces the file with `contents` in one step: a new file beside it,
    // given exactly the original's access (owner, group, permissions, ACLs and
    // other attributes, as far as the system has them), flushed to disk, and
    // committed by exchanging the two names where the file system can, else by
    // renaming it over the original; then the folder's names flushed. Writes
    // in place through the held opening instead (the whole of `contents`, the
    // file cut to its length, flushed) when the file has more than one name
    // (hard links), when its folder takes no new file or keeps its names for
    // good, when the system cannot give the new file the original's access (not
    // supported or not permitted), or when it refuses the rename. Just before
    // the commit or the write in place it checks that no other program opened
    // the file since keepOthersOut (EFileBusy OpenElsewhere) and that the path
    // still names the held file (EFileBusy Replaced); after an exchange, that
    // the file exchanged out is the held one, else that file is put back and
    // EFileBusy Replaced raised. Afterwards it removes what killed saves of
    // this host left beside the file. `beforeCommit` runs once, after the new
    // file is flushed and before the commit, or before the write in place: the
    // last moment for what must be on the disk before the file changes.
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

// The user's home folder, as the system names it to the user's programs.
std::string homeFolder();
// Where the user's programs keep their data, as the system's conventions name
// it (on Linux $XDG_DATA_HOME when it is absolute, else ~/.local/share; on
// Windows the local application data folder).
std::string dataFolder();
// The last part of `path`: after its last "/" (on Windows "/" or "\\").
std::string fileNameOf(const std::string& path);
// The folder part of `path`: before its last separator, "." when it has none.
std::string folderPartOf(const std::string& path);
// `name` inside `folder`, joined with the system's separator.
std::string pathIn(const std::string& folder, const std::string& name);

}  // namespace fileio

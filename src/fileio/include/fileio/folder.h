// An open folder, and the files written once under a name of their own in it:
// what the backups need from the system. Every name is taken in the folder
// that was opened, so a level of its path renamed or replaced meanwhile is
// never followed (where the system cannot open names relative to a folder, the
// folder is held so that it can be neither renamed nor removed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fileio/io_error.h"

namespace fileio {

// A folder that is not the user's own, or that group or others may write: a
// place where someone else could swap the files.
class EFolderNotPrivate final : public Error {
  public:
    explicit EFolderNotPrivate(std::string path);
    const std::string& path() const noexcept { return path_; }

  private:
    std::string path_;
};

struct FileFacts {
    std::int64_t size = 0;
    std::time_t modified = 0;
};

class Folder final {
  public:
    // `path`, its missing levels made with exactly `mode` (where the system
    // has none, with what they inherit) and flushed into their parents;
    // symbolic links followed, as the user set it. Raises EInOutError.
    static Folder make(const std::string& path, unsigned mode);
    // nullopt when `path` does not exist.
    static std::optional<Folder> openExisting(const std::string& path);

    // The subfolder `name`, made with exactly `mode` when missing, never reached
    // through a symbolic link, and refused with EFolderNotPrivate unless it
    // belongs to this process's user and nobody else may add, remove or
    // re-permit its files.
    Folder makePrivate(const std::string& name, unsigned mode) const;
    // The same check; nullopt when it does not exist.
    std::optional<Folder> openPrivate(const std::string& name) const;

    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder();

    const std::string& path() const { return path_; }
    std::string pathOf(const std::string& name) const;
    // The longest name, in bytes, the folder's file system takes.
    std::size_t nameLimit() const;

    std::vector<std::string> list() const;  // without "." and ".."
    // A regular file's size and time; nullopt for anything else or nothing.
    std::optional<FileFacts> factsOf(const std::string& name) const;
    // The bytes of the regular file `name` (no link followed); a longer one
    // than `limit` raises EInOutError before it is read.
    std::vector<std::uint8_t> readFile(const std::string& name, std::size_t limit) const;
    // Whether the regular file `name` (no link followed) holds exactly
    // `bytes`: a size apart answers at once, else it is compared piece by
    // piece up to the first difference. Raises EInOutError where it cannot be read.
    bool holds(const std::string& name, const std::vector<std::uint8_t>& bytes) const;

    // Writes `contents` as a new file of exactly `mode` (whatever the user's default)
    // under the first of nameFor(1), nameFor(2), ... that is free, never
    // visible under that name before it is complete and flushed; returns the
    // name. Made without a name where the system can, else under a hidden one
    // until complete; then named by a link, or by a rename where the file
    // system has no links. The name itself lasts once sync() has run.
    std::string writeNewFile(const std::function<std::string(int)>& nameFor,
                             const std::vector<std::uint8_t>& contents, unsigned mode) const;

    // The same for two files, both flushed before either is named (so that
    // the disk is waited for about once): `contents` under the first free
    // name, `companion` under that name followed by `suffix`. Neither is left
    // when this fails. Returns the first's name.
    std::string writeNewFilePair(const std::function<std::string(int)>& nameFor,
                                 const std::vector<std::uint8_t>& contents,
                                 const std::string& suffix,
                                 const std::vector<std::uint8_t>& companion, unsigned mode) const;

    // The same under `name` alone, of `mode` within the user's default for new files, and the
    // folder flushed; a name that is taken meanwhile raises code 31 and leaves that file as it is.
    void createFile(const std::string& name, const std::vector<std::uint8_t>& contents,
                    unsigned mode) const;

    // false: there was nothing of that name, which counts as removed.
    bool remove(const std::string& name) const;
    // The hidden files that saves of this host left when they were killed, by
    // processes that no longer run, among `listed` (a listing of this
    // folder); silently, as far as it can.
    void removeLeftoversOfKilledSaves(const std::vector<std::string>& listed) const;

    // Flushes this folder's names to disk, so that the names made in it last
    // (nothing to do where every name is written through as it is given).
    void sync() const;

  private:
    Folder(int fd, std::string path);
    int fd_ = -1;
    std::string path_;
};

// `path` made absolute without resolving links: the current folder before a
// relative one, "." parts and doubled slashes dropped, ".." kept.
std::string absolutePath(const std::string& path);

}  // namespace fileio

// Paths used as given: opened in pieces, never joined into a longer path nor
// resolved as text, so that no length limit of a whole path applies.
#pragma once

#include <string>
#include <utility>

namespace fileio {

// An owned descriptor of a folder, closed silently: a folder has no bytes
// whose loss a close could report.
class Descriptor final {
  public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor();
    int get() const { return fd_; }

  private:
    int fd_ = -1;
};

struct OpenedFolder {
    Descriptor fd;
    bool readable = false;  // false: opened as a mere place (O_PATH), for *at calls only
};

// Opens `folder` relative to `at` (AT_FDCWD for the working folder; "" is `at`
// itself) for reading, or as a mere place where it cannot be read.
// Raises EInOutError naming `errorPath`.
OpenedFolder openFolder(int at, const std::string& folder, const std::string& errorPath);

// `name` in `folder`, joined with a slash.
std::string joinPath(const std::string& folder, const std::string& name);

// The folder part of `path` ("" when it has none, "/" for the root) and its last part.
std::pair<std::string, std::string> splitPath(const std::string& path);

// The folder that holds the file `path` names, opened, and the file's name in
// it: a symbolic link at the end is followed relative to its own folder, link
// after link, so that the file itself is replaced and the link stays.
struct Location {
    OpenedFolder folder;
    std::string name;
};
Location locate(const std::string& path);

}  // namespace fileio

// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

class TempDir final {
  public:
    // Under the system's temporary folder, or under `base`.
    TempDir();
    explicit TempDir(const std::filesystem::path& base);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of `name` inside the folder, as a string for the file routines.
    std::string file(const std::string& name) const;
    // The names in the folder, sorted: shows a leftover file after a failure.
    std::vector<std::string> entries() const;

  private:
    std::filesystem::path path_;
};

// A base for scratch folders in memory (/dev/shm) where there is one, where
// flushing costs nothing; else the system's temporary folder.
std::filesystem::path memoryBackedBase();

// The names in `folder`, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& folder);
// stat(2) of `path`, following links; throws where there is nothing to see.
struct stat statusOf(const std::string& path);

std::vector<std::uint8_t> readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace testsupport

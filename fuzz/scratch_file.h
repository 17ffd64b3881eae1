// The character file that a fuzz target hands to the reader and the save:
// one path in a private folder, rewritten for every input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzz {

class ScratchFile final {
  public:
    ScratchFile();
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& path() const { return path_; }
    void write(const std::uint8_t* data, std::size_t size) const;
    std::vector<std::uint8_t> read() const;
    // True when the folder holds nothing but the file: a save left no new file behind.
    bool aloneInFolder() const;

  private:
    std::filesystem::path folder_;
    std::string path_;
};

// Stops the run with a message; libFuzzer keeps the input that got here.
[[noreturn]] void fail(const char* what);

}  // namespace fuzz

// The files that the open and save measures work on, in a scratch folder of
// their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// 661 bytes: the shortest file with both presence bytes 0xFF.
inline constexpr std::size_t kSmallCharacterSize = 661;
inline constexpr std::size_t kLargeCharacterSize = 1024 * 1024;

// A character with both presence bytes 0xFF and a value in every region;
// beyond 661 bytes the file goes on with filler, as a game file with more
// after the skills would.
std::vector<std::uint8_t> sampleCharacterBytes(std::size_t size);

void writeWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// A fresh folder under `base`, removed with its files at the end.
class ScratchFolder final {
  public:
    explicit ScratchFolder(const std::string& base);
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Where the scratch folders go: --folder=DIR taken out of the arguments, else
// $TMPDIR, else /tmp.
std::string scratchBase(int& argc, char** argv);

}  // namespace bench

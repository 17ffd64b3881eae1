// The game holding a character file open, as it does while it runs: on Linux
// an open for reading and writing (the save's lease sees it), on Windows a
// handle for reading and writing that shares both.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

class GameHoldsFile final {
  public:
    explicit GameHoldsFile(const std::string& path);
    ~GameHoldsFile();
    GameHoldsFile(const GameHoldsFile&) = delete;
    GameHoldsFile& operator=(const GameHoldsFile&) = delete;

  private:
    std::intptr_t handle_;  // the descriptor, or the HANDLE
};

}  // namespace testsupport

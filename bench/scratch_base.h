// Where a measure's scratch folders go, and the sizes of its character files.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

// 661 bytes: the shortest file with both presence bytes 0xFF.
inline constexpr std::size_t kSmallCharacterSize = 661;
inline constexpr std::size_t kLargeCharacterSize = 1024 * 1024;

// --folder=DIR taken out of the arguments, else $TMPDIR, else /tmp.
std::string scratchBase(int& argc, char** argv);

}  // namespace bench

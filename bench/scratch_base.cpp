/*
 * Picks the base folder for a measure's scratch files and strips every --folder= argument out of
 * argv, keeping the rest in order; the last one wins, and an empty value falls back to $TMPDIR,
 * then /tmp.
 */
#include "scratch_base.h"

#include <cstdlib>
#include <string_view>

namespace bench {

std::string scratchBase(int& argc, char** argv) {
    constexpr std::string_view flag = "--folder=";
    std::string base;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.substr(0, flag.size()) == flag) {
            base = arg.substr(flag.size());
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (base.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    }
    return base;
}

}  // namespace bench

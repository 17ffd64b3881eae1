// duskmarrow-character: the subcommands on the rows and the character file.
#pragma once

#include <iosfwd>

namespace cli {

struct Console {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

// Runs the command line and returns the exit status: 0 success (diff: the
// same), 1 a file refused or a save failed (diff: different), 2 a usage error.
int runTool(int argc, const char* const* argv, const Console& console);

}  // namespace cli

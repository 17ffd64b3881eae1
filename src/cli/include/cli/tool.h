// duskmarrow-character: the subcommands on the rows and the character file.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace cli {

// Why standard output took no more: the reader went away (a closed pipe), or
// the system's reason ("No space left on device").
struct OutputProblem {
    bool closedPipe = false;
    std::string reason;
};
using OutputFailure = std::function<OutputProblem()>;

struct Console {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    // Asked once `out` has failed; none: the reason is not known.
    OutputFailure outFailure = {};
};

// Runs the command line and returns the exit status: 0 success (diff: the
// same), 1 refused or failed and nothing changed (diff: different), 2 a usage
// error (diff: also a file that cannot be read), 3 the change was made but
// its report could not be written.
int runTool(int argc, const char* const* argv, const Console& console);

}  // namespace cli

// The program's command line: duskmarrow-editor [options] [FILE...].
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace qtui {

struct CommandLine {
    // Set when the program ends here, without a window: after --help or
    // --version (0), or after a usage error (2).
    std::optional<int> exitCode;
    // Each FILE as the bytes of its argument: a name that is not valid in the
    // locale's encoding still opens. The window opens the first and says which
    // of the others it did not.
    std::vector<std::string> files;
    // Qt's -style, which wins over the classic style the program sets.
    std::optional<QString> style;
    // What the application object gets: the program name and Qt's options,
    // without the FILEs and whatever follows "--".
    int qtArgc = 0;
    std::vector<char*> qtArgv;
};

// Reads the arguments before any application object exists, so that --help
// and --version need no display. Prints the help and the version on standard
// output and a usage error on standard error.
CommandLine readCommandLine(int argc, char* argv[]);

}  // namespace qtui

// The tool's entry on POSIX systems: the signals it must survive, then the
// command line.
#include <csignal>
#include <iostream>

#include "cli/tool.h"

int main(int argc, char* argv[]) {
    std::signal(SIGXFSZ, SIG_IGN);  // a file-size limit fails the save (112), never kills it
    std::signal(SIGIO, SIG_IGN);    // a broken lease is seen by the save; its signal must not kill
    std::ios::sync_with_stdio(false);
    const int status = cli::runTool(argc, argv, {std::cin, std::cout, std::cerr});
    std::cout.flush();
    return std::cout ? status : 1;
}

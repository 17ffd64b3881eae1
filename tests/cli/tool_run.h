// Runs the real duskmarrow-character as a shell would: arguments, standard
// input, its folder; returns what it printed and how it ended.
#pragma once

#include <sys/types.h>
#include <functional>
#include <string>
#include <vector>

namespace clitest {

struct ToolRun {
    int status = -1;  // the exit status; -1 when a signal ended it
    int signal = 0;
    std::string out;
    std::string err;
};

struct ToolStart {
    std::string program = TOOL_EXECUTABLE;
    std::vector<std::string> arguments;
    std::string input;
    std::string folder;  // the working folder; empty: the test's own
    // Runs in the child before the program starts (limits, say).
    std::function<void()> inChild;
    // Runs once the program has started, before its input is written.
    std::function<void(pid_t)> whileRunning;
};

ToolRun runTool(const ToolStart& start);

}  // namespace clitest

// The command line itself: version, help, usage errors with the usage line,
// and the signals the tool must survive.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tool_fixture.h"

namespace clitest {
namespace {

using CommandLineTest = ToolTest;

// Whether the process ignores `signal`, from its SigIgn mask in /proc.
bool ignores(pid_t pid, int signal) {
    // The file is gone once the process has ended; the stream then reads nothing and the answer is
    // false.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // The mask is hex with bit n-1 for signal n; for example "SigIgn:\t0000000000001000" is
        // 0x1000, bit 12, so signal 13 is ignored. stoull skips the tab after the 7-character
        // prefix.
        if (line.rfind("SigIgn:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0;
    }
    return false;
}

// Top-level usage errors end with this line; errors inside a subcommand end with that subcommand's
// usage.
const std::string kUsage = "Usage: duskmarrow-character [OPTIONS] SUBCOMMAND\n";

TEST_F(CommandLineTest, VersionAndHelpAnswerOnStandardOutput) {
    ToolRun result = run({"--version"});
    // EXPECTED_VERSION must be a string literal, since it is pasted between the other two.
    EXPECT_EQ(result.out, "duskmarrow-character " EXPECTED_VERSION "\n");
    EXPECT_EQ(result.status, 0);
    result = run({"--help"});
    EXPECT_NE(result.out.find(kUsage), std::string::npos);
    // Each subcommand is expected as a help line that starts with two spaces and has a space after
    // the name.
    for (const char* sub : {"show", "set", "export", "import", "diff"})
        EXPECT_NE(result.out.find(std::string("\n  ") + sub + " "), std::string::npos) << sub;
    result = run({"set", "--help"});
    EXPECT_NE(result.out.find("Usage: duskmarrow-character set [OPTIONS] FILE NAME=VALUE...\n"),
              std::string::npos);
    EXPECT_NE(result.out.find("--dry-run"), std::string::npos);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
}

TEST_F(CommandLineTest, HelpReadsAtEightyColumnsAndHelpTellsOfOneSubcommand) {
    const std::vector<std::string> subcommands = {"show", "set",     "export", "import",
                                                  "diff", "backups", "restore"};
    // Every way of asking for help is checked: the two top-level forms, plus "SUBCOMMAND --help"
    // and "help SUBCOMMAND" for all seven subcommands.
    std::vector<std::vector<std::string>> asked = {{"--help"}, {"help"}};
    for (const std::string& sub : subcommands) {
        asked.push_back({sub, "--help"});
        asked.push_back({"help", sub});
    }
    for (const auto& arguments : asked) {
        SCOPED_TRACE(arguments.front() + " " + arguments.back());
        const ToolRun result = run(arguments);
        EXPECT_EQ(result.status, 0);
        EXPECT_NE(result.out.find("Exit status: 0 "), std::string::npos);
        EXPECT_EQ(result.out.find("REQUIRED"), std::string::npos);
        std::istringstream lines(result.out);
        // The limit is 79 so that a line still fits an 80-column terminal without wrapping.
        for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
    }
    EXPECT_EQ(run({"help", "set"}).out, run({"set", "--help"}).out);
    EXPECT_EQ(run({"help"}).out, run({"--help"}).out);
    // An unknown name given to help exits 2 with help's own usage line, not the top-level one.
    const ToolRun unknown = run({"help", "frob"});
    EXPECT_EQ(unknown.err,
              "duskmarrow-character: unknown subcommand 'frob'\n"
              "Usage: duskmarrow-character help [OPTIONS] [SUBCOMMAND]\n");
    EXPECT_EQ(unknown.status, 2);
}

TEST_F(CommandLineTest, UsageErrorsEndWithTwoAndTheUsageLine) {
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    // Each case exits 2 with empty standard output. An unknown option before the subcommand is
    // reported against the subcommand that follows, here show.
    const std::vector<Case> cases = {
        {{}, "duskmarrow-character: A subcommand is required.\n" + kUsage},
        {{"frob", "a.chr"}, "duskmarrow-character: unknown subcommand 'frob'\n" + kUsage},
        {{"--frob", "show", "a.chr"},
         "duskmarrow-character: The following argument was not expected: --frob.\n"
         "Usage: duskmarrow-character show [OPTIONS] FILE...\n"},
        {{"show"},
         "duskmarrow-character: FILE is required.\n"
         "Usage: duskmarrow-character show [OPTIONS] FILE...\n"},
        {{"show", "--xml", "a.chr"},
         "duskmarrow-character: The following argument was not expected: --xml.\n"
         "Usage: duskmarrow-character show [OPTIONS] FILE...\n"},
        {{"import", "a.chr", "b.json", "c.json"},
         "duskmarrow-character: The following argument was not expected: c.json.\n"
         "Usage: duskmarrow-character import [OPTIONS] FILE [JSON]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        const ToolRun result = run(c.arguments);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.status, 2);
    }
}

TEST_F(CommandLineTest, AFileSizeLimitFailsTheSaveInsteadOfKillingTheTool) {
    put("hero.chr", hero());
    ToolStart start;
    start.arguments = {"set", "hero.chr", "Level=50"};
    start.folder = folder.path().string();
    start.inChild = [] {
        // Writing past the 100-byte limit would by default raise SIGXFSZ and end the process. The
        // test expects a plain failure with status 1 and the original bytes kept.
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    const ToolRun result = runTool(start);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("duskmarrow-character: "), std::string::npos);
    EXPECT_EQ(bytesOf("hero.chr"), hero().bytes());
}

TEST_F(CommandLineTest, TheLeaseBreakSignalDoesNotKillTheTool) {
    put("hero.chr", hero());
    ToolStart start;
    start.arguments = {"import", "hero.chr"};
    start.input = R"({"format": "duskmarrow-character/1"})";
    start.folder = folder.path().string();
    // Sent once the program has started (its signal set-up done, as the kernel
    // shows it), while it waits for its input.
    start.whileRunning = [](pid_t pid) {
        // Polling for up to 1000 × 10 ms, that is 10 s, keeps the signal from arriving before the
        // tool ignores it; under the default action SIGIO would end the process.
        for (int tries = 0; tries < 1000 && !ignores(pid, SIGIO); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::kill(pid, SIGIO);
    };
    const ToolRun result = runTool(start);
    EXPECT_EQ(result.signal, 0);
    // The input carries only the format, so the import changes nothing.
    EXPECT_EQ(result.out, "No change.\n");
    EXPECT_EQ(result.status, 0);
}

}  // namespace
}  // namespace clitest

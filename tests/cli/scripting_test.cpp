// The tool as a script uses it: an exit status that tells whether the change
// was made when standard output fails, the report only after the save, quiet
// runs, "-" for standard input, one line per message, times a parser takes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <regex>
#include <sstream>

#include "tool_fixture.h"

namespace clitest {
namespace {

using testsupport::CharacterFileBuilder;

// The three ways the child's standard output is broken, one per shell form below.
enum class Output { Full, Closed, ClosedPipe };

// Standard output of the child as a shell leaves it: `>/dev/full`, `>&-`, or
// a pipe whose reader is gone (`| true`).
void breakOutput(Output output) {
    // /dev/full opens, but every write to it fails with "No space left on device".
    if (output == Output::Full) {
        const int full = ::open("/dev/full", O_WRONLY);
        ::dup2(full, 1);
        ::close(full);
    } else if (output == Output::Closed) {
        ::close(1);
    } else {
        // The read end is closed before the tool starts, so its first write fails with "Broken
        // pipe". Result.signal must be 0, so the tool has to report this error rather than be
        // ended by SIGPIPE.
        int fds[2];
        // 126 is a status no case expects, so a failed pipe makes the case fail visibly.
        if (::pipe(fds) != 0)
            ::_exit(126);
        ::close(fds[0]);
        ::dup2(fds[1], 1);
        ::close(fds[1]);
    }
}

class ScriptingTest : public ToolTest {
  protected:
    ToolRun runBroken(std::vector<std::string> arguments, Output output) {
        ToolStart start;
        start.arguments = std::move(arguments);
        start.folder = folder.path().string();
        // The lambda runs in the child, so only the tool's standard output is broken, never the
        // test's own.
        start.inChild = [output] { breakOutput(output); };
        return runTool(start);
    }
};

const std::string kP = "duskmarrow-character: ";
// The report after a change that was saved, when standard output is /dev/full.
const std::string kMadeButFull =
    kP +
    "the change was made, but its report could not be written to standard output: No space "
    "left on device.\n";

// Status 3 means the change was saved but its report was lost. Status 1 means nothing was changed
// and the output failed. diff keeps its own error status 2, and a reading command whose pipe
// reader left keeps its normal status.
TEST_F(ScriptingTest, WhenStandardOutputFailsTheStatusTellsWhetherTheChangeWasMade) {
    struct Case {
        std::vector<std::string> arguments;
        Output output;
        int status;
        std::string err;
        bool changes;
    };
    const std::string notWritten = kP + "standard output could not be written: ";
    const std::vector<Case> cases = {
        {{"set", "hero.chr", "Level=50"}, Output::Full, 3, kMadeButFull, true},
        {{"set", "hero.chr", "Level=50"},
         Output::ClosedPipe,
         3,
         kP + "the change was made, but its report could not be written to standard output: "
              "Broken pipe.\n",
         true},
        {{"set", "hero.chr", "Level=50"},
         Output::Closed,
         3,
         kP + "the change was made, but its report could not be written to standard output: it "
              "is closed.\n",
         true},
        {{"restore", "hero.chr"}, Output::Full, 3, kMadeButFull, true},
        {{"set", "-n", "hero.chr", "Level=50"},
         Output::Full,
         1,
         notWritten + "No space left on device.\n",
         false},
        {{"set", "hero.chr", "Gold=7"},
         Output::Full,
         1,
         notWritten + "No space left on device.\n",
         false},  // "No change." cannot be written, and nothing changed
        {{"export", "hero.chr"}, Output::Full, 1, notWritten + "No space left on device.\n", false},
        {{"show", "hero.chr", "hero.chr"},
         Output::Closed,
         1,
         notWritten + "it is closed.\n",
         false},
        {{"backups", "hero.chr"},
         Output::Full,
         1,
         notWritten + "No space left on device.\n",
         false},
        {{"diff", "--json", "hero.chr", "hero.chr"},
         Output::Closed,
         2,
         notWritten + "it is closed.\n",
         false},
        // A reading command whose reader went away ends quietly, with its own status.
        {{"export", "hero.chr"}, Output::ClosedPipe, 0, "", false},
        {{"diff", "hero.chr", "other.chr"}, Output::ClosedPipe, 1, "", false},
        {{"--help"}, Output::Full, 1, notWritten + "No space left on device.\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments.back());
        put("hero.chr", hero());
        put("other.chr", hero().gold(1));
        // Setting Gold=7 leaves a backup for the restore cases. It also makes the later "set
        // hero.chr Gold=7" case a no-change run.
        ASSERT_EQ(run({"set", "hero.chr", "Gold=7"}).status, 0);  // a backup to restore
        // Taken after the setup write, so `changes` reflects only the run under test.
        const auto before = bytesOf("hero.chr");
        const ToolRun result = runBroken(c.arguments, c.output);
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(bytesOf("hero.chr") != before, c.changes);
        // Removes the backups, so each case's restore sees only the backup from its own setup.
        std::filesystem::remove_all(dataHome.path() + "/duskmarrow-editor");
    }
}

TEST_F(ScriptingTest, ChangesArePrintedOnlyOnceTheSaveIsDone) {
    put("hero.chr", hero());
    // The backup cannot be written, so the save is refused before it begins.
    std::filesystem::create_directories(dataHome.path() + "/duskmarrow-editor");
    testsupport::writeFileBytes(dataHome.path() + "/duskmarrow-editor/backups", {'x'});
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"set", "hero.chr", "Level=50"},
          std::vector<std::string>{"import", "hero.chr"}}) {
        SCOPED_TRACE(arguments.front());
        // set ignores the JSON input; import reads it, so both take the same path to the refused
        // save.
        const ToolRun result =
            run(arguments, R"({"format":"duskmarrow-character/1","attributes":{"Level":50}})");
        EXPECT_EQ(result.out, "");
        // The refusal names the character file, whatever the underlying error text.
        EXPECT_NE(result.err.find(kP + "hero.chr: "), std::string::npos) << result.err;
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(bytesOf("hero.chr"), hero().bytes());
    }
}

// The cases run in order on one file: set, import, then a restore of the backup the import made.
TEST_F(ScriptingTest, QuietRunsPrintNothingAndTheStatusStillTells) {
    put("hero.chr", hero());
    put("other.chr", hero().gold(1));
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        int status;
    };
    const std::vector<Case> cases = {
        {{"set", "-q", "hero.chr", "Level=50"}, "", 0},
        {{"import", "--quiet", "hero.chr"},
         R"({"format":"duskmarrow-character/1","attributes":{"Gold":8}})",
         0},
        {{"restore", "-q", "hero.chr"}, "", 0},
        {{"diff", "-q", "hero.chr", "hero.chr"}, "", 0},
        {{"diff", "--quiet", "hero.chr", "other.chr"}, "", 1},
        {{"diff", "-q", "hero.chr", "missing.chr"}, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const ToolRun result = run(c.arguments, c.input);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.status, c.status);
        // Standard error stays empty except for status 2, where the file that cannot be read is
        // still reported.
        EXPECT_EQ(result.err.empty(), c.status != 2) << result.err;
    }
    // restore put back the file before the import: Level 50 and the old gold.
    EXPECT_EQ(bytesOf("hero.chr"), hero().levelWord(50).levelByte(50).bytes());
}

TEST_F(ScriptingTest, ADashReadsTheCharacterFromStandardInput) {
    put("hero.chr", hero());
    // The character bytes themselves, not a path, are fed on standard input.
    const std::vector<std::uint8_t> bytes = hero().gold(7).bytes();
    const std::string input(bytes.begin(), bytes.end());
    ToolRun result = run({"diff", "hero.chr", "-"}, input);
    EXPECT_EQ(result.out, "Gold: 500 -> 7\n");
    EXPECT_EQ(result.status, 1);
    result = run({"show", "--json", "-"}, input);
    EXPECT_EQ(result.out.rfind(R"({"format":"duskmarrow-character/1","file":"standard input",)", 0),
              0u)
        << result.out;
    EXPECT_EQ(result.status, 0);
    result = run({"export", "-"}, input);
    EXPECT_NE(result.out.find("\"Gold\": 7"), std::string::npos) << result.out;
    // The first 300 bytes alone end too early, so the read fails at end of file with status 1.
    result = run({"export", "-"}, input.substr(0, 300));
    EXPECT_EQ(result.err, kP + "standard input: Lesen nach Dateiende (EOF)\n");
    EXPECT_EQ(result.status, 1);
    // Standard input can be read once, so two dashes are refused as a usage error with status 2.
    result = run({"diff", "-", "-"}, input);
    EXPECT_EQ(result.err, kP + "'-' (standard input) can be read only once.\n" +
                              "Usage: duskmarrow-character diff [OPTIONS] A B\n");
    EXPECT_EQ(result.status, 2);
}

TEST_F(ScriptingTest, NamesAndValuesWithControlCharactersStayOnTheMessagesLine) {
    put("hero.chr", hero());
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    // Names and values holding control characters are quoted in bash's $'...' form, with \n or \t
    // escaped, so each message stays on one line.
    const std::vector<Case> cases = {
        {{"show", "new\nline.chr"}, kP + "$'new\\nline.chr': Datei nicht gefunden.\n"},
        {{"set", "hero.chr", "Lev\nel=5"}, kP + "unknown name $'Lev\\nel'; the names are "},
        {{"set", "hero.chr", "difficulty=Hell\n"},
         kP + "difficulty: $'Hell\\n' is not one of Normal, Nightmare, Hell.\n"},
        {{"set", "hero.chr", "no\tassignment"}, kP + "$'no\\tassignment' is no NAME=VALUE"},
        {{"backups", "it's\n"}, "No backups of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        const ToolRun result = run(c.arguments);
        // backups reports its "No backups" line on standard output, so that case checks out
        // instead of err.
        const std::string& text = c.arguments.front() == "backups" ? result.out : result.err;
        EXPECT_EQ(text.substr(0, c.err.size()), c.err);
        // Every line is the program's: the name, or the usage line after it.
        std::istringstream lines(result.err);
        // Each line of standard error must start with the program's prefix or be the usage line
        // that follows it.
        for (std::string line; std::getline(lines, line);)
            EXPECT_TRUE(line.rfind(kP, 0) == 0 || line.rfind("Usage: ", 0) == 0) << line;
    }
    // The name and the backup path are both quoted, and the apostrophe is escaped as \'.
    EXPECT_EQ(run({"backups", "it's\n"}).out, "No backups of $'it\\'s\\n' in $'" + dataHome.path() +
                                                  "/duskmarrow-editor/backups/it\\'s\\n'.\n");
}

TEST_F(ScriptingTest, BackupTimesInJsonAreUtcInTheFormParsersTake) {
    put("hero.chr", hero());
    ASSERT_EQ(run({"set", "hero.chr", "Gold=7"}).status, 0);
    const ToolRun result = run({"backups", "--json", "hero.chr"});
    // A backup name is six or more digits, then a compact UTC stamp ending in Z. The
    // back-references require "time" to be the same instant in the separated form with dashes and
    // colons.
    EXPECT_TRUE(std::regex_search(
        result.out,
        std::regex(
            R"re("name":"\d{6,}-(\d{4})(\d\d)(\d\d)T(\d\d)(\d\d)(\d\d)Z","time":"\1-\2-\3T\4:\5:\6Z")re")))
        << result.out;
}

}  // namespace
}  // namespace clitest

// The bash completion, run by bash with bash-completion's own functions as a
// shell runs it on Tab: the words as bash splits them ("=" a word of its own).
#include <gtest/gtest.h>

#include <filesystem>

#include "tool_run.h"

namespace clitest {
namespace {

const char kCompletionScript[] = R"(
source /usr/share/bash-completion/bash_completion
source "$0"
COMP_WORDS=("$@")
COMP_CWORD=$(($# - 1))
COMP_LINE=''
previous=''
for word in "$@"; do
    if [[ -z $COMP_LINE || $word == = || $previous == = ]]; then COMP_LINE+=$word; else COMP_LINE+=" $word"; fi
    previous=$word
done
COMP_POINT=${#COMP_LINE}
_duskmarrow_character
printf '%s\n' "${COMPREPLY[@]}"
)";

std::string completions(const std::vector<std::string>& words) {
    ToolStart start;
    start.program = "/bin/bash";
    start.arguments = {"-c", kCompletionScript, COMPLETION_FILE, "duskmarrow-character"};
    start.arguments.insert(start.arguments.end(), words.begin(), words.end());
    const ToolRun run = runTool(start);
    EXPECT_EQ(run.err, "");
    return run.out;
}

TEST(Completion, CompletesSubcommandsOptionsAndTheNamesOfSetQuoted) {
    if (!std::filesystem::exists("/usr/share/bash-completion/bash_completion"))
        GTEST_SKIP() << "bash-completion is not installed";
    struct Case {
        std::vector<std::string> words;
        std::string replies;
    };
    const std::vector<Case> cases = {
        {{"s"}, "show\nset\n"},
        {{"show", "--j"}, "--json\n"},
        {{"set", "--d"}, "--dry-run\n"},
        {{"set", "a.chr", "\"stat p"}, "Stat\\ Points=\n"},
        {{"set", "a.chr", "sta"}, "Stamina=\nStash=\nStat\\ Points=\nStatic\\ Field=\n"},
        {{"set", "a.chr", "Smi"}, "Smite=\n"},
        // bash puts in only what follows the "=": "=" breaks words.
        {{"set", "a.chr", "class", "=", "p"}, "Paladin\n"},
        {{"set", "a.chr", "Difficulty", "=", ""}, "Normal\nNightmare\nHell\n"},
        {{"restore", "--"}, "--help\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.back());
        EXPECT_EQ(completions(c.words), c.replies);
    }
}

}  // namespace
}  // namespace clitest

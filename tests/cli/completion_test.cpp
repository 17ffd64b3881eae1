// The bash completion, run by bash with bash-completion's own functions as a
// shell runs it on Tab (the words as bash splits them, "=" a word of its own),
// and in a real interactive bash under tmux, where readline puts in the reply.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tool_fixture.h"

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
        {{"set", "a.chr", "\"stat p"}, "Stat Points=\n"},
        // A file that cannot be read: the skills of every class.
        {{"set", "a.chr", "sta"}, "Stamina=\nStash=\nStat\\ Points=\nStatic\\ Field=\n"},
        {{"set", "a.chr", "Smi"}, "Smite=\n"},
        // bash puts in only what follows the "=": "=" breaks words.
        {{"set", "a.chr", "class", "=", "p"}, "Paladin\n"},
        {{"set", "a.chr", "Difficulty", "=", ""}, "Normal\nNightmare\nHell\n"},
        {{"restore", "--"}, "--help\n--quiet\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.back());
        EXPECT_EQ(completions(c.words), c.replies);
    }
}

// An interactive bash in a tmux server of its own, with bash-completion and
// the tool's completion loaded and the tool on PATH.
class InteractiveBash final {
  public:
    InteractiveBash(const testsupport::TempDir& folder, const std::string& home)
        : socket_(folder.file("tmux.socket")) {
        const std::string rc = folder.file("bashrc");
        std::ofstream(rc) << "export HOME='" << home << "'\n"
                          << "export PATH='"
                          << std::filesystem::path(TOOL_EXECUTABLE).parent_path().string()
                          << "':$PATH\n"
                          << "source /usr/share/bash-completion/bash_completion\n"
                          << "source '" << COMPLETION_FILE << "'\n"
                          << "bind 'set bell-style none'\nbind 'set page-completions off'\n"
                          << "PS1='$ '\ncd '" << folder.path().string() << "'\n";
        tmux({"new-session", "-d", "-x", "200", "-y", "50", "bash", "--noprofile", "--rcfile", rc,
              "-i"});
        started_ = waitForScreen("$");
    }
    ~InteractiveBash() { tmux({"kill-server"}); }
    InteractiveBash(const InteractiveBash&) = delete;
    InteractiveBash& operator=(const InteractiveBash&) = delete;

    bool started() const { return started_; }
    void type(const std::string& text) { tmux({"send-keys", "-l", "--", text}); }
    void press(const std::string& key) { tmux({"send-keys", key}); }

    // The screen without trailing blanks, once it ends with `end` (at most 5 s).
    std::string screenEndingWith(const std::string& end) {
        std::string text;
        for (int tries = 0; tries < 500; ++tries) {
            text = screen();
            if (text.size() >= end.size() &&
                text.compare(text.size() - end.size(), end.size(), end) == 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return text;
    }
    // Enter, and the screen once the next prompt is there; then a clear screen.
    std::string enter() {
        press("Enter");
        const std::string text = screenEndingWith("\n$");
        type("clear");
        press("Enter");
        waitForScreen("$");
        return text;
    }

  private:
    std::string screen() {
        std::string text = tmux({"capture-pane", "-p", "-J"}).out;
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        return text;
    }
    bool waitForScreen(const std::string& wanted) {
        for (int tries = 0; tries < 500; ++tries) {
            if (screen() == wanted)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    ToolRun tmux(std::vector<std::string> arguments) {
        ToolStart start;
        start.program = "/usr/bin/tmux";
        start.arguments = {"-S", socket_, "-f", "/dev/null"};
        start.arguments.insert(start.arguments.end(), arguments.begin(), arguments.end());
        return runTool(start);
    }

    std::string socket_;
    bool started_ = false;
};

using InteractiveCompletion = ToolTest;

TEST_F(InteractiveCompletion, ReadlinePutsInWhatTheToolTakes) {
    if (!std::filesystem::exists("/usr/bin/tmux") ||
        !std::filesystem::exists("/usr/share/bash-completion/bash_completion"))
        GTEST_SKIP() << "tmux or bash-completion is not installed";
    std::filesystem::create_directory(folder.path() / "home");
    put("hero.chr", hero());
    put("pal.chr", hero().classByte(3));
    ASSERT_EQ(run({"set", "hero.chr", "Gold=7"}).status, 0);  // one backup to offer
    const std::string listed = run({"backups", "--json", "hero.chr"}).out;
    const std::size_t name = listed.find("\"name\":\"") + 8;
    const std::string backup = listed.substr(name, listed.find('"', name) - name);
    InteractiveBash bash(folder, (folder.path() / "home").string());
    ASSERT_TRUE(bash.started());
    struct Case {
        std::string typed;    // Tab after each part but the last
        std::string line;     // as readline left it
        std::string printed;  // by the tool, after Enter; empty: not run
    };
    const std::string tool = "duskmarrow-character ";
    const std::string set = "$ " + tool + "set -n ";
    const std::vector<Case> cases = {
        {tool + "set -n hero.chr \"Stat P\t7", set + "hero.chr \"Stat Points=\"7",
         "Stat Points: 5 -> 7"},
        {tool + "set -n hero.chr 'stat p\t8", set + "hero.chr 'Stat Points='8",
         "Stat Points: 5 -> 8"},
        {tool + "set -n hero.chr Stat\\ P\t6", set + "hero.chr Stat\\ Points=6",
         "Stat Points: 5 -> 6"},
        // The common part first, then the rest after "\ ".
        {tool + "set -n hero.chr Ski\t7\t9", set + "hero.chr Skill\\ 7=9",
         "Multiple Shot: 18 -> 9"},
        {tool + "set -n hero.chr Fire\\ A\t4", set + "hero.chr Fire\\ Arrow=4",
         "Fire Arrow: 3 -> 4"},
        {tool + "set -n hero.chr class=P\t", set + "hero.chr class=Paladin",
         "class: Amazon -> Paladin"},
        // The skills of the file's class, or of the class the line gives.
        {tool + "set -n pal.chr Fire\\ A\t", set + "pal.chr Fire\\ A", ""},
        {tool + "set -n pal.chr Hol\t", set + "pal.chr Holy\\", ""},
        {tool + "set -n hero.chr class=paladin Hol\t", set + "hero.chr class=paladin Holy\\", ""},
        {tool + "restore hero.chr \t", "$ " + tool + "restore hero.chr " + backup,
         "Restored the backup " + backup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::size_t start = 0;
        for (std::size_t tab = c.typed.find('\t'); tab != std::string::npos;
             start = tab + 1, tab = c.typed.find('\t', start)) {
            bash.type(c.typed.substr(start, tab - start));
            bash.press("Tab");
        }
        bash.type(c.typed.substr(start));
        const std::string screen = bash.screenEndingWith(c.line);
        EXPECT_EQ(screen.substr(screen.rfind('\n') + 1), c.line) << screen;
        if (c.printed.empty()) {
            bash.press("C-u");
            bash.enter();
            continue;
        }
        const std::string output = bash.enter();
        EXPECT_NE(output.find(c.printed), std::string::npos) << output;
    }
}

}  // namespace
}  // namespace clitest

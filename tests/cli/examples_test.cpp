// Every example of README's "From the command line" and of the manual page,
// run by bash in a scratch folder of characters, so that none can rot.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tool_fixture.h"

namespace clitest {
namespace {

std::string textOf(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text from the line `start` to the next line that begins with `next`.
std::string section(const std::string& text, const std::string& start, const std::string& next) {
    const std::size_t from = text.find("\n" + start + "\n");
    if (from == std::string::npos)
        return {};
    const std::size_t to = text.find("\n" + next, from + start.size() + 2);
    return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// The lines between each `open` line and the next `close` line.
std::vector<std::string> blocks(const std::string& text, const std::string& open,
                                const std::string& close) {
    std::vector<std::string> found;
    std::istringstream lines(text);
    std::string block;
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
        if (!inside && line == open) {
            inside = true;
            block.clear();
        } else if (inside && line == close) {
            inside = false;
            found.push_back(block);
        } else if (inside) {
            block += line + '\n';
        }
    }
    return found;
}

// roff's escapes in a manual page's example, as the reader sees them.
std::string unescaped(std::string text) {
    for (const auto& [escape, plain] :
         {std::pair<std::string, std::string>{"\\-", "-"}, {"\\e", "\\"}}) {
        for (std::size_t at = text.find(escape); at != std::string::npos;
             at = text.find(escape, at + plain.size()))
            text.replace(at, escape.size(), plain);
    }
    return text;
}

class ExamplesTest : public ToolTest {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.path() / "saves");
        std::filesystem::create_directories(folder.path() / "home");
        for (const std::string prefix : {"", "saves/"}) {
            put(prefix + "hero.chr", hero());
            put(prefix + "twin.chr", hero().name("Twin").gold(12));
        }
    }
    // Runs `script` as bash runs a pasted example; every command that fails
    // is named on standard error.
    ToolRun runExample(const std::string& script) {
        ToolStart start;
        start.program = "/bin/bash";
        start.arguments = {
            "-c", "export HOME='" + (folder.path() / "home").string() + "' PATH='" +
                      std::filesystem::path(TOOL_EXECUTABLE).parent_path().string() +
                      "':$PATH\nset -o pipefail\ntrap 'echo \"failed ($?): $BASH_COMMAND\" >&2' "
                      "ERR\n" +
                      script};
        start.folder = folder.path().string();
        return runTool(start);
    }
};

TEST_F(ExamplesTest, EveryExampleOfTheReadmeAndTheManualPageRuns) {
    if (!std::filesystem::exists("/usr/bin/jq"))
        GTEST_SKIP() << "jq is not installed";
    const std::string readme =
        section(textOf(SOURCE_DIR "/README.md"), "## From the command line", "## ");
    const std::string page = textOf(SOURCE_DIR "/packaging/duskmarrow-character.h2m");
    const std::vector<std::string> fromReadme = blocks(readme, "```sh", "```");
    const std::vector<std::string> fromPage =
        blocks(section(page, "[EXAMPLES]", "["), ".nf", ".fi");
    ASSERT_GE(fromReadme.size(), 3u);
    ASSERT_GE(fromPage.size(), 5u);
    std::vector<std::string> scripts = fromReadme;
    for (const std::string& example : fromPage) scripts.push_back(unescaped(example));
    // The manual page's complete preset, applied as written.
    for (const std::string& preset : blocks(section(page, "[PRESET FILES]", "["), ".nf", ".fi"))
        scripts.push_back("duskmarrow-character import -n hero.chr <<'END'\n" + unescaped(preset) +
                          "END\n");
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        const ToolRun result = runExample(script);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, 0);
    }
}

}  // namespace
}  // namespace clitest

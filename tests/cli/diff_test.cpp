// diff: every field that differs, as text or one JSON object; exit 0 the
// same, 1 different, 2 a file that cannot be read.
#include <gtest/gtest.h>

#include "tool_fixture.h"

namespace clitest {
namespace {

using DiffTest = ToolTest;

TEST_F(DiffTest, ListsEveryFieldThatDiffersWithTheExitStatusOfDiff) {
    put("a.chr", hero());
    // same.chr differs from a.chr only in byte 700, which no field shows, so the diff prints
    // nothing and exits 0: it compares the shown fields, not the raw bytes.
    put("same.chr", hero().byteAt(700, 1));  // a byte no field shows
    // b.chr changes five shown fields. The expected text below shows classByte(3) as Paladin and
    // statusByte(4) as profi Yes, and each line reads "field: a-value -> b-value".
    put("b.chr", hero().name("Heroine").classByte(3).statusByte(4).strength(45).skill(2, 7));
    put("lean.chr", lean());
    struct Case {
        std::vector<std::string> arguments;
        std::string out;
        std::string err;
        int status;
    };
    const std::vector<Case> cases = {
        {{"diff", "a.chr", "same.chr"}, "", "", 0},
        {{"diff", "a.chr", "b.chr"},
         "name: Hero -> Heroine\nclass: Amazon -> Paladin\nprofi: No -> Yes\nStrength: 30 -> 45\n"
         "Skill 3: 6 -> 7\n",
         "",
         1},
        {{"diff", "--json", "a.chr", "b.chr"},
         R"({"a":"a.chr","b":"b.chr","differences":{"name":{"from":"Hero","to":"Heroine"},)"
         R"("class":{"from":"Amazon","to":"Paladin"},"profi":{"from":"No","to":"Yes"},)"
         R"("Strength":{"from":30,"to":45},"Skill 3":{"from":6,"to":7}}})"
         "\n",
         "",
         1},
        {{"diff", "--json", "a.chr", "same.chr"},
         R"({"a":"a.chr","b":"same.chr","differences":{}})"
         "\n",
         "",
         0},
        {{"diff", "a.chr", "missing.chr"},
         "",
         "duskmarrow-character: missing.chr: Datei nicht gefunden.\n",
         2},
        {{"diff", "a.chr"},
         "",
         "duskmarrow-character: B is required.\nUsage: duskmarrow-character diff [OPTIONS] A B\n",
         2},
    };
    // Each case compares standard output, standard error and the status in full. A file that
    // cannot be read and a missing second operand both give status 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const ToolRun result = run(c.arguments);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.status, c.status);
    }
    // Only three lines of the lean comparison are pinned. Values that lean's file cannot hold
    // print as "(empty)" or "None", and the hero's stash prints as -1.
    const ToolRun lean = run({"diff", "a.chr", "lean.chr"});
    EXPECT_NE(lean.out.find("class: Amazon -> (empty)\n"), std::string::npos);
    EXPECT_NE(lean.out.find("Stash: -1 -> None\n"), std::string::npos);
    EXPECT_NE(lean.out.find("Skill 30: 87 -> 30\n"), std::string::npos);
}

}  // namespace
}  // namespace clitest

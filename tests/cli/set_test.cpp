// set: names, values and the bytes written, as the window's save writes them;
// nothing is written unless every assignment is good.
#include <gtest/gtest.h>

#include "tool_fixture.h"

namespace clitest {
namespace {

using testsupport::CharacterFileBuilder;

// One table row: the arguments put after "set c.chr", the exact standard output, standard error
// and exit status, and the edit that turns the starting builder into the expected file.
struct SetCase {
    const char* what;
    std::vector<std::string> arguments;  // after "set"
    std::string out;
    std::string err;
    int status;
    Edit expected;  // nullptr: the file as it was, and no backup
    // True makes the case start from lean() instead of hero(). That lets cases reach rows that
    // show "None", choices that show nothing and a level word above 255.
    bool lean = false;
};

// After every usage error (status 2) this line comes straight after the error message.
const std::string kSetUsage = "Usage: duskmarrow-character set [OPTIONS] FILE NAME=VALUE...\n";
// The names set accepts for an Amazon, in the order the error lists them. The two usage-error
// cases compare against this text exactly, so the spelling must stay as the tool prints it.
const std::string kAmazonNames =
    "class, difficulty, profi, Level, Experience, Strength, Energy, Dexterity, Vitality, Life, "
    "Mana, Stamina, Gold, Stash, Stat Points, Skill Points, Magic Arrow, Fire Arrow, Inner Sight, "
    "Critical Sight, Jab, Cold Arrow, Multiple Shot, Dodge, Power Strike, Poison Javalin, "
    "Exploding Arrow, Slow Missles, Avoid, Imaple, Lightning Bolt, Ice Arrow, Guided Arrow, "
    "Penetrate, Charged Strike, Plague Javelin, Strafe, Immolation Arrow, Decoy, Evade, Fend, "
    "Freezing Arrow, Valkyrie, Pierce, Lightning Strike, Lightning Fury, \"Skill 1\" to \"Skill "
    "30\"";

class SetTest : public ToolTest {
  protected:
    // A fresh c.chr is written for every case, so no case sees another's edits. The run is
    // compared on output, error, status, final bytes and backup count.
    void check(const SetCase& c) {
        SCOPED_TRACE(c.what);
        const CharacterFileBuilder base = c.lean ? lean() : hero();
        put("c.chr", base);
        std::vector<std::string> arguments{"set", "c.chr"};
        // Options such as --dry-run end up after the file name here, so the cases rely on the tool
        // accepting options in that position.
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ToolRun result = run(arguments);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.status, c.status);
        expectFile("c.chr", base, c.expected);
        // Removes the backups this case left under the scratch data home. expectFile counts
        // backups, so a leftover would break the next case's expected 0 or 1.
        std::filesystem::remove_all(dataHome.path() + "/duskmarrow-editor");
    }
};

TEST_F(SetTest, ChangesWhatItIsToldInOneSaveAndPrintsIt) {
    // The changes print in the order of the names list, not the order given. For "stat points=$A"
    // and the rest, Strength comes before Life, then Stat Points, then the skill. "$A" is hex 10
    // and "+45" is 45.
    const std::vector<SetCase> cases = {
        {"the level goes into the word and the header's byte",
         {"Level=50"},
         "Level: 12 -> 50\n",
         "",
         0,
         [](CharacterFileBuilder& b) { b.levelWord(50).levelByte(50); }},
        {"names in any case, hex and a sign as the window converts them",
         {"stat points=$A", "STRENGTH=+45", "skill 30=255", "life=65535"},
         "Strength: 30 -> 45\nLife: 300 -> 65535\nStat Points: 5 -> 10\nLightning Fury: 87 -> "
         "255\n",
         "",
         0,
         [](CharacterFileBuilder& b) { b.statPoints(10).strength(45).skill(29, 255).life(65535); }},
        {"a skill of the class the character has after the command",
         {"class=paladin", "Smite=9", "difficulty=Hell", "profi=Yes"},
         "class: Amazon -> Paladin\ndifficulty: Normal -> Hell\nprofi: No -> Yes\nSmite: 3 -> 9\n",
         "",
         0,
         [](CharacterFileBuilder& b) {
             // These are the expected bytes: Paladin writes class byte 3, Hell difficulty byte 16
             // and "Yes" status byte 4. Smite is checked against the class set in the same command
             // and lands in slot 1.
             b.classByte(3).difficultyByte(16).statusByte(4).skill(1, 9);
         }},
        {"values as they are change no byte and make no backup",
         {"Level=12", "Stash=$FFFFFFFF", "class=Amazon", "profi=No", "Magic Arrow=0"},
         "No change.\n",
         "",
         0,
         nullptr},
        {"a value as read is taken beyond the bound, and a choice that shows nothing is set",
         {"Level=1000", "Strength=-1", "class=Sorceress", "Skill 2=44"},
         "class: (empty) -> Sorceress\nWarmth: 2 -> 44\n",
         "",
         0,
         [](CharacterFileBuilder& b) { b.classByte(1).skill(1, 44); },
         true},
        {"the difficulty as shown is kept, its odd byte too",
         {"difficulty=normal"},
         "No change.\n",
         "",
         0,
         nullptr,
         true},
        {"--dry-run prints, marked as such, and writes nothing",
         {"--dry-run", "Gold=7"},
         "Dry run: nothing is written.\nGold: 500 -> 7\n",
         "",
         0,
         nullptr},
    };
    // Each case runs through check. SCOPED_TRACE there names the failing case.
    for (const SetCase& c : cases) check(c);
}

// Every error is reported, not just the first, each prefixed with the program name. Bad values
// give status 1 and usage errors give status 2 plus the usage line. Every case expects the file's
// bytes unchanged and no backup.
TEST_F(SetTest, RefusesEveryBadAssignmentAndWritesNothing) {
    const std::string p = "duskmarrow-character: ";
    // The value errors come in argument order. Life=1 is valid and is still not written, because
    // the rest of the command fails. Likewise Energy=9 beside Stash and Level=5 beside the unknown
    // name are refused with their command. "Skill 1" and "magic arrow" count as the same value for
    // an Amazon.
    const std::vector<SetCase> cases = {
        {"numbers out of bound, not numbers, no item",
         {"Stamina=20000", "Strength=1-2", "Level=300", "Gold=-5", "Magic Arrow=256",
          "Mana=", "class=Wizard", "Life=1"},
         "",
         p + "Stamina: 20000 is out of range (0 to 9999)\n" + p +
             "Strength: '1-2' ist kein gültiger Integerwert.\n" + p +
             "Level: 300 is out of range (0 to 255)\n" + p +
             "Gold: -5 is out of range (0 to 999999999)\n" + p +
             "Magic Arrow: 256 is out of range (0 to 255)\n" + p +
             "Mana: '' ist kein gültiger Integerwert.\n" + p +
             "class: 'Wizard' is not one of Amazon, Sorceress, Necromancer, Paladin, Barbarian.\n",
         1,
         nullptr},
        {"a row that shows \"None\"",
         {"Stash=5", "Energy=9"},
         "",
         p + "Stash: this file holds no value for it (the row shows \"None\"), so it cannot be "
             "set.\n",
         1,
         nullptr,
         true},
        {"an unknown name is a usage error listing the names",
         {"Level=5", "Strenght=5"},
         "",
         p + "unknown name 'Strenght'; the names are " + kAmazonNames + "\n" + kSetUsage,
         2,
         nullptr},
        {"a skill of another class",
         {"Smite=5"},
         "",
         p + "'Smite' is a skill of Paladin, not of this character's class Amazon; the names are " +
             kAmazonNames + "\n" + kSetUsage,
         2,
         nullptr},
        {"no '='",
         {"Level"},
         "",
         p + "'Level' is no NAME=VALUE assignment.\n" + kSetUsage,
         2,
         nullptr},
        {"one value twice",
         {"Skill 1=4", "magic arrow=5"},
         "",
         p + "'Skill 1=4' and 'magic arrow=5' set the same value.\n" + kSetUsage,
         2,
         nullptr},
        {"no assignment", {}, "", p + "NAME=VALUE is required.\n" + kSetUsage, 2, nullptr},
    };
    // Every case expects status 1 or 2 and an unchanged file.
    for (const SetCase& c : cases) check(c);
}

// A missing file and a file of unknown layout are both refused with status 1.
TEST_F(SetTest, AFileThatCannotBeReadOrSavedIsRefused) {
    // Changing the byte at offset 562 of a valid hero gives a file the tool refuses as an unknown
    // layout.
    put("odd.chr", hero().byteAt(562, 0x11));
    ToolRun result = run({"set", "missing.chr", "Level=5"});
    EXPECT_EQ(result.err, "duskmarrow-character: missing.chr: Datei nicht gefunden.\n");
    EXPECT_EQ(result.status, 1);
    result = run({"set", "odd.chr", "Level=5"});
    EXPECT_EQ(result.err,
              "duskmarrow-character: odd.chr: Unknown character file layout: the byte at offset "
              "562 is 0x11.\n");
    EXPECT_EQ(result.status, 1);
    // The refused file still holds exactly the bytes that were put.
    EXPECT_EQ(bytesOf("odd.chr"), hero().byteAt(562, 0x11).bytes());
}

}  // namespace
}  // namespace clitest

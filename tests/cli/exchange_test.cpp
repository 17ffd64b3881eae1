// export and import: the JSON object out and back in, as set applies it; the
// round trips between two files; every refusal names its key.
#include <gtest/gtest.h>

#include "tool_fixture.h"

namespace clitest {
namespace {

using testsupport::CharacterFileBuilder;

// The exact start of lean()'s export: two-space indentation, a fixed key order, and null for each
// row the lean file has no value for. It stops after the opening of "skills", because the test
// compares it only as a prefix.
const std::string kLeanExport = R"({
  "format": "duskmarrow-character/1",
  "name": "Lean",
  "class": null,
  "difficulty": "Normal",
  "profi": null,
  "attributes": {
    "Level": 1000,
    "Experience": null,
    "Strength": -1,
    "Energy": 2,
    "Dexterity": 3,
    "Vitality": 4,
    "Life": 5,
    "Mana": 6,
    "Stamina": 7,
    "Gold": null,
    "Stash": null,
    "Stat Points": null,
    "Skill Points": null
  },
  "skills": {
)";

using ExchangeTest = ToolTest;

TEST_F(ExchangeTest, ExportWritesTheObjectOfShowPrettyPrinted) {
    put("lean.chr", lean());
    const ToolRun result = run({"export", "lean.chr"});
    // Only the head and the tail are pinned. The tail is the last skill line followed by both
    // closing braces and the final newline.
    EXPECT_EQ(result.out.substr(0, kLeanExport.size()), kLeanExport);
    EXPECT_NE(result.out.find("    \"Skill 30\": 30\n  }\n}\n"), std::string::npos);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
}

TEST_F(ExchangeTest, AnExportImportedIntoItsOwnFileChangesNoByteAndWritesNoBackup) {
    // Each builder is put, exported and imported back into the same file. Since nothing differs,
    // the output is "No change." and the file keeps the builder's bytes.
    for (const auto& [name, builder] : {std::pair{"hero.chr", hero()}, {"lean.chr", lean()}}) {
        put(name, builder);
        const ToolRun exported = run({"export", name});
        // With no source argument, import reads the object from standard input, here the export
        // just taken.
        const ToolRun imported = run({"import", name}, exported.out);
        EXPECT_EQ(imported.out, "No change.\n");
        EXPECT_EQ(imported.status, 0);
        expectFile(name, builder, nullptr);
    }
}

TEST_F(ExchangeTest, AnExportImportedIntoAnotherFileGivesItTheValuesBothHold) {
    put("hero.chr", hero());
    put("lean.chr", lean().levelWord(40).strength(9));
    // The lean character's "None" rows are null and leave the hero's values alone;
    // its class shows nothing, so its skills come as "Skill 1" to "Skill 30".
    const ToolRun exported = run({"export", "lean.chr"});
    // "-" names standard input explicitly, the same source that is used when the argument is left
    // out.
    ToolRun imported = run({"import", "hero.chr", "-"}, exported.out);
    EXPECT_EQ(imported.err, "");
    EXPECT_EQ(imported.status, 0);
    // The 50 characters are exactly the first three report lines: 16 + 18 + 16 for the Level,
    // Strength and Energy lines.
    EXPECT_EQ(imported.out.substr(0, 50), "Level: 12 -> 40\nStrength: 30 -> 9\nEnergy: 25 -> 2\n");
    expectFile("hero.chr", hero(), [](CharacterFileBuilder& b) {
        // Level is kept twice, as a word and as a byte, and the import sets both to 40. The loop
        // gives skill i the value i + 1, the lean file's "Skill 1" to "Skill 30" in order.
        b.levelWord(40).levelByte(40).strength(9).energy(2).dexterity(3).vitality(4);
        b.life(5).mana(6).stamina(7);
        for (std::size_t i = 0; i < 30; ++i) b.skill(i, static_cast<std::uint8_t>(i + 1));
    });
    // The hero holds a stash, stat and skill points that the lean file has no place for.
    put("hero.chr", hero());
    // The reverse direction: the hero's export goes into lean.chr. It holds values the lean file
    // has no place for, so each such key is refused by name.
    imported = run({"import", "lean.chr"}, run({"export", "hero.chr"}).out);
    // Nothing is printed on standard output and the status is 1, even though Level, Strength and
    // others could have been applied. The whole import is refused, not applied in part.
    EXPECT_EQ(imported.out, "");
    EXPECT_NE(
        imported.err.find("duskmarrow-character: Experience: this file holds no value for it"),
        std::string::npos);
    EXPECT_NE(imported.err.find("duskmarrow-character: Skill Points: this file holds no value"),
              std::string::npos);
    EXPECT_EQ(imported.status, 1);
    // lean.chr still holds exactly what was put at the test's start.
    expectFile("lean.chr", lean().levelWord(40).strength(9), nullptr);
}

struct ImportCase {
    // Shown through SCOPED_TRACE so that a failure names its case.
    const char* what;
    std::string json;
    std::string out;
    // The loop adds the "duskmarrow-character: " prefix to each of these lines, so every line must
    // end in "\n".
    std::string err;  // every line after the program's name
    int status;
    // An edit applied to hero() gives the bytes the file must hold afterwards; nullptr means the
    // file stays hero() unchanged.
    Edit expected;
};

// One JSON member, spliced in after the "{" of each case's object.
const std::string kFormat = R"("format": "duskmarrow-character/1")";

TEST_F(ExchangeTest, ImportAppliesAPresetAndRefusesWhatItCannotApplyNamingTheKey) {
    // The first case shows three rules. Keys match in any case ("PROFI", "gold"). "file" and
    // "name" are skipped. Skills are named under the class the same import sets, so "Skill 30"
    // reports as Barbarian's "Battle Command". The second case shows that every refusal is
    // collected: the class error comes before the missing format. In the bounds case,
    // 18446744073709551616 is one past the largest 64-bit unsigned value, so it arrives as a
    // floating number and is printed in that form.
    const std::vector<ImportCase> cases = {
        {"a preset of a few keys in any case; null leaves a value; file and name are not imported",
         "{" + kFormat + R"(, "FILE": "x", "name": "Other", "class": "Barbarian", "PROFI": null,
           "attributes": {"gold": 9, "Stash": null}, "skills": {"Bash": 20, "Skill 30": 1}})",
         "class: Amazon -> Barbarian\nGold: 500 -> 9\nBash: 0 -> 20\nBattle Command: 87 -> 1\n", "",
         0, [](CharacterFileBuilder& b) { b.classByte(4).gold(9).skill(0, 20).skill(29, 1); }},
        {"the format is required", R"({"class": "Hell"})", "",
         "class: \"Hell\" is not one of Amazon, Sorceress, Necromancer, Paladin, Barbarian.\n"
         "the key \"format\" is missing; it must be \"duskmarrow-character/1\"\n",
         1, nullptr},
        {"another format", R"({"format": "duskmarrow-character/2"})", "",
         "format: \"duskmarrow-character/2\" is not \"duskmarrow-character/1\"\n", 1, nullptr},
        {"unknown keys, wrong types, a skill of another class",
         "{" + kFormat + R"(, "level": 5, "attributes": {"Strenght": 1, "Life": 5.5, "Mana": "3",
           "Gold": true}, "skills": {"Smite": 1}, "difficulty": 2})",
         "",
         "unknown key \"level\"\n"
         "difficulty: expected a text or null, not a number.\n"
         "attributes: unknown key \"Strenght\"\n"
         "Life: expected a whole number or null, not the fraction 5.5.\n"
         "Mana: expected a whole number or null, not a text.\n"
         "Gold: expected a whole number or null, not true.\n"
         "skills: \"Smite\" is a skill of Paladin, not of Amazon.\n",
         1, nullptr},
        {"a key twice, also in another case or under two names",
         "{" + kFormat +
             R"(, "attributes": {"Gold": 1, "GOLD": 2}, "skills": {"Jab": 1, "Skill 5": 2}})",
         "", "attributes: the key \"GOLD\" is given twice.\n", 1, nullptr},
        {"one value under two names", "{" + kFormat + R"(, "skills": {"Jab": 1, "Skill 5": 2}})",
         "", "skills: \"Jab\" and \"Skill 5\" name the same value.\n", 1, nullptr},
        {"numbers beyond the bounds",
         "{" + kFormat + R"(, "attributes": {"Stamina": 20000, "Strength": 1000000000000,
           "Gold": 18446744073709551616}, "skills": {"Jab": -1}})",
         "",
         "Stamina: 20000 is out of range (0 to 9999)\n"
         "Strength: 1000000000000 is out of range (0 to 999999999)\n"
         "Gold: 1.8446744073709552e+19 is out of range (0 to 999999999)\n"
         "Jab: -1 is out of range (0 to 255)\n",
         1, nullptr},
        {"a syntax error with its line and column", "{" + kFormat + ",\n  \"class\": Amazon}", "",
         "standard input: line 2, column 12: syntax error while parsing value - invalid literal; "
         "last read: '\"class\": A'\n",
         1, nullptr},
        {"not an object", "[1, 2]", "", "the JSON text is a list, not an object.\n", 1, nullptr},
        {"a number beyond any the parser holds",
         "{" + kFormat + R"(, "attributes": {"Gold": -121E5140536}})", "",
         "standard input: number overflow parsing '-121E5140536'\n", 1, nullptr},
        {"more than 1 MiB", std::string(1024 * 1024 + 1, ' '), "",
         "standard input: the input is larger than 1 MiB (1048576 bytes), so it was not read.\n", 1,
         nullptr},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.what);
        put("hero.chr", hero());
        // Each case starts from a fresh hero.chr and passes its JSON on standard input.
        const ToolRun result = run({"import", "hero.chr"}, c.json);
        std::string err;
        // end lands just past each newline. For example, "a\nb\n" becomes two prefixed lines, and
        // an empty c.err leaves err empty.
        for (std::size_t at = 0; at < c.err.size();) {
            const std::size_t end = c.err.find('\n', at) + 1;
            err += "duskmarrow-character: " + c.err.substr(at, end - at);
            at = end;
        }
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, err);
        EXPECT_EQ(result.status, c.status);
        // Refused cases pass nullptr, so a refusal must leave every byte of hero.chr as it was.
        expectFile("hero.chr", hero(), c.expected);
        // Clears the tool's folder under the data home, so the backups an applied case writes do
        // not carry into the next case.
        std::filesystem::remove_all(dataHome.path() + "/duskmarrow-editor");
    }
}

// `text` (ASCII or Latin-1 here) in UTF-16 or UTF-32, with `mark` first.
std::string wide(const std::string& text, int width, bool bigEndian, const std::string& mark) {
    // The mark, if any, comes first and is copied as given.
    std::string out = mark;
    for (const char c : text) {
        std::string unit(static_cast<std::size_t>(width), '\0');
        // Each char fills the low byte of a zeroed unit: the first byte when little-endian, the
        // last when big-endian. For width 2, big-endian, '{' becomes "\0{". A Latin-1 byte maps
        // directly to the code point of the same value.
        unit[bigEndian ? unit.size() - 1 : 0] = c;
        out += unit;
    }
    return out;
}

TEST_F(ExchangeTest, ImportReadsPresetsAsWindowsSavesThemAndNamesAnyOtherEncoding) {
    // The same object twice, with the name in Latin-1 and in UTF-8, each ending in CRLF as Windows
    // writes lines.
    const std::string preset =
        "{" + kFormat + ", \"name\": \"Bj\xF6rn\", \"class\": \"Barbarian\"}\r\n";
    const std::string utf8 =
        "{" + kFormat + ", \"name\": \"Bj\xC3\xB6rn\", \"class\": \"Barbarian\"}\r\n";
    // The advice appended to every encoding refusal below.
    const std::string saveAs =
        "; save it as UTF-8 (Notepad: Save As with the encoding UTF-8; PowerShell 7: Out-File "
        "-Encoding utf8; Windows PowerShell 5.1: Set-Content -Encoding UTF8)\n";
    struct Case {
        const char* what;
        std::string bytes;
        std::string err;  // empty: the preset applies
    };
    // Each encoding that is accepted must give the same applied change. Each one that is refused
    // must give its exact message and leave the file untouched.
    const std::vector<Case> cases = {
        {"UTF-8 without a mark", utf8, ""},
        {"UTF-8 with a mark (Notepad, PowerShell 5.1's Set-Content -Encoding UTF8)",
         "\xEF\xBB\xBF" + utf8, ""},
        {"UTF-16 little-endian with its mark (Notepad's Unicode, PowerShell 5.1's >)",
         wide(preset, 2, false, "\xFF\xFE"), ""},
        {"UTF-16 big-endian with its mark", wide(preset, 2, true, "\xFE\xFF"), ""},
        {"UTF-16 little-endian without a mark", wide(preset, 2, false, ""),
         "standard input: the text seems to be UTF-16 (little-endian) without its byte-order "
         "mark" +
             saveAs},
        {"UTF-16 big-endian without a mark", wide(preset, 2, true, ""),
         "standard input: the text seems to be UTF-16 (big-endian) without its byte-order mark" +
             saveAs},
        {"UTF-32 with its mark", wide(preset, 4, false, std::string("\xFF\xFE\0\0", 4)),
         "standard input: the text is UTF-32" + saveAs},
        {"UTF-32 without a mark", wide(preset, 4, true, ""),
         "standard input: the text seems to be UTF-32 (big-endian) without its byte-order mark" +
             saveAs},
        {"a Windows code page", preset,
         "standard input: byte 48 is not UTF-8; the text seems to be in a Windows code page "
         "(\"ANSI\")" +
             saveAs},
        {"UTF-16 with half a pair", wide("{", 2, false, "\xFF\xFE") + std::string("\x00\xD8", 2),
         "standard input: offset 2: the first half of a pair without its second in the UTF-16 "
         "text" +
             saveAs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("hero.chr", hero());
        const ToolRun result = run({"import", "hero.chr"}, c.bytes);
        // An empty err marks the encodings that are accepted.
        if (c.err.empty()) {
            EXPECT_EQ(result.err, "");
            EXPECT_EQ(result.out, "class: Amazon -> Barbarian\n");
            EXPECT_EQ(result.status, 0);
            expectFile("hero.chr", hero(), [](CharacterFileBuilder& b) { b.classByte(4); });
        } else {
            EXPECT_EQ(result.err, "duskmarrow-character: " + c.err);
            EXPECT_EQ(result.status, 1);
            expectFile("hero.chr", hero(), nullptr);
        }
        std::filesystem::remove_all(dataHome.path() + "/duskmarrow-editor");
    }
}

TEST_F(ExchangeTest, ImportReadsAJsonFileAndRefusesOneThatCannotBeRead) {
    put("hero.chr", hero());
    // A readable preset whose format is a number, so the refusal comes from checking the object,
    // not from reading the file.
    testsupport::writeFileBytes(folder.file("preset.json"),
                                {'{', '"', 'f', 'o', 'r', 'm', 'a', 't', '"', ':', '1', '}'});
    ToolRun result = run({"import", "hero.chr", "preset.json"});
    EXPECT_EQ(result.err, "duskmarrow-character: format: expected a text, not a number.\n");
    // The status and the file are checked only after this second run: an unreadable preset gives
    // status 1, and neither run changed hero.chr.
    result = run({"import", "hero.chr", "missing.json"});
    EXPECT_EQ(result.err, "duskmarrow-character: missing.json: Datei nicht gefunden.\n");
    EXPECT_EQ(result.status, 1);
    expectFile("hero.chr", hero(), nullptr);
}

}  // namespace
}  // namespace clitest

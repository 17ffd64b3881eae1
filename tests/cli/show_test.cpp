// show: the window's view as text and as JSON Lines; a file that cannot be
// read gets its message and the others are still shown.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "tool_fixture.h"

namespace clitest {
namespace {

// The text view of hero(). Its skill values 0, 3, 6 and so on come from the fixture's i * 3 loop,
// and its stash of -1 prints as -1.
const std::string kHeroText = R"(File:       hero.chr
Name:       Hero
Class:      Amazon
Difficult:  Normal
Profi:      No
Charakter
  Level              12
  Experience         1000
  Strength           30
  Energy             25
  Dexterity          20
  Vitality           15
  Life               300
  Mana               100
  Stamina            200
  Gold               500
  Stash              -1
  Stat Points        5
  Skill Points       3
Skills
  Magic Arrow        0
  Fire Arrow         3
  Inner Sight        6
  Critical Sight     9
  Jab                12
  Cold Arrow         15
  Multiple Shot      18
  Dodge              21
  Power Strike       24
  Poison Javalin     27
  Exploding Arrow    30
  Slow Missles       33
  Avoid              36
  Imaple             39
  Lightning Bolt     42
  Ice Arrow          45
  Guided Arrow       48
  Penetrate          51
  Charged Strike     54
  Plague Javelin     57
  Strafe             60
  Immolation Arrow   63
  Decoy              66
  Evade              69
  Fend               72
  Freezing Arrow     75
  Valkyrie           78
  Pierce             81
  Lightning Strike   84
  Lightning Fury     87
)";

// The same view as one JSON object ending in a newline, so several files give JSON Lines.
// Attributes and skills are objects keyed by the names the text view shows.
const std::string kHeroJson =
    R"({"format":"duskmarrow-character/1","file":"hero.chr","name":"Hero","class":"Amazon",)"
    R"("difficulty":"Normal","profi":"No","attributes":{"Level":12,"Experience":1000,)"
    R"("Strength":30,"Energy":25,"Dexterity":20,"Vitality":15,"Life":300,"Mana":100,)"
    R"("Stamina":200,"Gold":500,"Stash":-1,"Stat Points":5,"Skill Points":3},"skills":{)"
    R"("Magic Arrow":0,"Fire Arrow":3,"Inner Sight":6,"Critical Sight":9,"Jab":12,)"
    R"("Cold Arrow":15,"Multiple Shot":18,"Dodge":21,"Power Strike":24,"Poison Javalin":27,)"
    R"("Exploding Arrow":30,"Slow Missles":33,"Avoid":36,"Imaple":39,"Lightning Bolt":42,)"
    R"("Ice Arrow":45,"Guided Arrow":48,"Penetrate":51,"Charged Strike":54,)"
    R"("Plague Javelin":57,"Strafe":60,"Immolation Arrow":63,"Decoy":66,"Evade":69,)"
    R"("Fend":72,"Freezing Arrow":75,"Valkyrie":78,"Pierce":81,"Lightning Strike":84,)"
    R"("Lightning Fury":87}})"
    "\n";

// "None" rows, choices that show nothing, "Skill N" names; the name's Latin-1
// byte comes out as UTF-8 and the path's invalid byte as U+FFFD.
const std::string kLeanJson =
    "{\"format\":\"duskmarrow-character/1\",\"file\":\"l\xEF\xBF\xBDn.chr\",\"name\":\"L\xC3\xA9"
    "an\",\"class\":null,\"difficulty\":\"Normal\",\"profi\":null,\"attributes\":{\"Level\":1000,"
    "\"Experience\":null,\"Strength\":-1,\"Energy\":2,\"Dexterity\":3,\"Vitality\":4,\"Life\":5,"
    "\"Mana\":6,\"Stamina\":7,\"Gold\":null,\"Stash\":null,\"Stat Points\":null,\"Skill "
    "Points\":null},\"skills\":{\"Skill 1\":1,\"Skill 2\":2,\"Skill 3\":3,\"Skill 4\":4,\"Skill "
    "5\":5,\"Skill 6\":6,\"Skill 7\":7,\"Skill 8\":8,\"Skill 9\":9,\"Skill 10\":10,\"Skill "
    "11\":11,\"Skill 12\":12,\"Skill 13\":13,\"Skill 14\":14,\"Skill 15\":15,\"Skill 16\":16,"
    "\"Skill 17\":17,\"Skill 18\":18,\"Skill 19\":19,\"Skill 20\":20,\"Skill 21\":21,\"Skill "
    "22\":22,\"Skill 23\":23,\"Skill 24\":24,\"Skill 25\":25,\"Skill 26\":26,\"Skill 27\":27,"
    "\"Skill 28\":28,\"Skill 29\":29,\"Skill 30\":30}}\n";

using ShowTest = ToolTest;

TEST_F(ShowTest, PrintsTheWindowsViewAsTextAndAsJsonLines) {
    put("hero.chr", hero());
    // The literal is split so that the hex escape \xE9 does not absorb the following "a", which is
    // itself a hex digit. Both the name and the path carry a single non-ASCII byte.
    put("l\xE4n.chr", lean().name("L\xE9"
                                  "an"));
    struct Case {
        std::vector<std::string> arguments;
        std::string out;
    };
    // A file named twice is shown twice. Text views are separated by a blank line, while JSON
    // lines follow each other with no separator.
    const std::vector<Case> cases = {
        {{"show", "hero.chr"}, kHeroText},
        {{"show", "hero.chr", "hero.chr"}, kHeroText + "\n" + kHeroText},
        {{"show", "--json", "hero.chr", "l\xE4n.chr"}, kHeroJson + kLeanJson},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const ToolRun result = run(c.arguments);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, 0);
    }
    // show must leave the file's bytes as they were.
    EXPECT_EQ(bytesOf("hero.chr"), hero().bytes());
}

// Each argument is a different kind of path that cannot be read. Every failure goes to standard
// error in argument order, the readable hero.chr is still printed, and one failure is enough for
// status 1.
TEST_F(ShowTest, AFileThatCannotBeReadGetsTheWindowsMessageAndTheOthersAreShown) {
    put("hero.chr", hero());
    // Cut to 600 bytes, the file ends early and its read reports end of file.
    put("short.chr", hero().size(600));
    put("odd.chr", hero().byteAt(563, 0x12));
    std::filesystem::create_directory(folder.path() / "folder.chr");
    ASSERT_EQ(::mkfifo(folder.file("pipe.chr").c_str(), 0600), 0);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = folder.file("socket.chr");
    // The zero-initialised sun_path must keep room for its terminating null, hence the strict
    // less-than.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const ToolRun result = run({"show", "--json", "missing.chr", "short.chr", "hero.chr", "odd.chr",
                                "folder.chr", "pipe.chr", "socket.chr"});
    ::close(socket);
    EXPECT_EQ(result.out, kHeroJson);
    EXPECT_EQ(result.err,
              "duskmarrow-character: missing.chr: Datei nicht gefunden.\n"
              "duskmarrow-character: short.chr: Lesen nach Dateiende (EOF)\n"
              "duskmarrow-character: odd.chr: Unknown character file layout: the byte at offset "
              "563 is 0x12.\n"
              "duskmarrow-character: folder.chr: Dateizugriff verweigert. It is a folder, not a "
              "character file.\n"
              "duskmarrow-character: pipe.chr: Dateizugriff verweigert. It is a named pipe, not a "
              "character file.\n"
              "duskmarrow-character: socket.chr: I/O-Fehler 31. It is a socket, not a character "
              "file.\n");
    EXPECT_EQ(result.status, 1);
}

}  // namespace
}  // namespace clitest

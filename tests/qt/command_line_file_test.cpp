/*
 * Tests how a FILE named on the command line reaches the form. readCommandLine parses an argv
 * built as the program would receive it, and handOverFile passes the result to the form. The file
 * is opened only once the event loop runs, so each check right after start sees the untouched
 * window, and QTRY_COMPARE spins the loop until the open has happened. The tests cover a good open
 * (page switch, fields, no message), a name that is not UTF-8 surviving open and save, and failed
 * opens that show one error box and leave the window's state as it was.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "qt/command_line.h"
#include "qt/startup.h"
#include "session_fixture.h"

namespace {

using testsupport::CharacterFileBuilder;

// The FILE as the program hands it over: read from the arguments, then opened
// by Form1 once its message loop runs.
class CommandLineFile : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        // Starting on TabSheet1 lets the later switch to TabSheet2 show that the open took place.
        form.PageControl1->setCurrentWidget(form.TabSheet1);
    }

    void start(const std::string& file) {
        // Program name first, then the path, as a real argv. The const_casts are needed because
        // readCommandLine takes char**; the strings outlive the call.
        std::vector<char*> argv = {const_cast<char*>("duskmarrow-editor"),
                                   const_cast<char*>(file.c_str())};
        const qtui::CommandLine commandLine =
            qtui::readCommandLine(static_cast<int>(argv.size()), argv.data());
        // An exit code here would mean the arguments were refused. Only a parse that asks for no
        // exit is handed over.
        ASSERT_FALSE(commandLine.exitCode);
        qtui::handOverFile(form, commandLine);
    }
};

TEST_F(CommandLineFile, OpensOnceTheLoopRunsAndShowsTheSettingsPage) {
    const std::string path =
        write(CharacterFileBuilder().name("Ulrike").classByte(2).strength(77).skill(4, 9));
    start(path);
    // Straight after the handover nothing is open yet: the page and the name field are unchanged.
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet1);
    EXPECT_EQ(form.Edit2->text(), "");

    QTRY_COMPARE(form.PageControl1->currentWidget(), form.TabSheet2);
    EXPECT_EQ(form.Edit2->text(), "Ulrike");
    EXPECT_EQ(form.ComboBox2->currentText(), "Necromancer");
    EXPECT_EQ(attribute(rows::kStrengthRow), "77");
    EXPECT_EQ(skill(4), "9");
    EXPECT_EQ(FormAccess::currentFileName(form).toStdString(), path);
    EXPECT_FALSE(form.Update1->isEnabled());
    // shown gathers the texts of message boxes; empty means the open raised none.
    EXPECT_TRUE(shown.isEmpty());
}

// A name in Latin-1 is no UTF-8: the toolkit cannot hold it as text, so the
// FILE goes to the open and the save as the argument's bytes.
TEST_F(CommandLineFile, NameThatIsNotUtf8OpensAndSavesUnderItsOwnBytes) {
    // The byte \xf6 on its own is not valid UTF-8, so the name can only be passed on as raw bytes.
    const std::string path = write(CharacterFileBuilder().strength(5), "H\xf6lle.chr");
    start(path);
    QTRY_COMPARE(form.PageControl1->currentWidget(), form.TabSheet2);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(' ').toStdString();
    EXPECT_EQ(attribute(rows::kStrengthRow), "5");
    // Update1 is disabled after an open, so it is enabled by hand to force a save.
    form.Update1->setEnabled(true);
    form.Update1->click();
    EXPECT_TRUE(shown.isEmpty()) << shown.join(' ').toStdString();
    // The folder holds exactly the original name's bytes: the save went back to the same file, not
    // to a re-encoded name beside it.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"H\xf6lle.chr"});
}

TEST_F(CommandLineFile, AFileThatCannotBeOpenedShowsTheErrorBoxAndTheWindowStays) {
    // A missing file, a folder given as the file, and a file of 40 bytes, each with the exact text
    // its error box must show.
    const std::vector<std::pair<std::string, const char*>> cases = {
        {dir.file("missing.chr"), "Datei nicht gefunden."},
        {dir.path().string(), "Dateizugriff verweigert."},
        {write(CharacterFileBuilder().size(40), "short.chr"), "Lesen nach Dateiende (EOF)"},
    };
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(path);
        shown.clear();
        // The window's state is taken before each attempt; a failed open must leave it equal.
        const std::vector<std::string> before = windowState();
        start(path);
        // Exactly one box per failed open, waited for because the open happens inside the event
        // loop.
        QTRY_COMPARE(shown.size(), 1);
        EXPECT_EQ(shown.first(), message);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet1);
        EXPECT_EQ(windowState(), before);
    }
}

}  // namespace

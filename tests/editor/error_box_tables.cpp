// What the error box shows of an exception that leaves a handler.
#include <string>
#include <vector>

#include "behaviour_table.h"
#include "charfile/errors.h"
#include "form_test_access.h"

namespace tables {
namespace {

using editor::TForm1TestAccess;

TEST_F(BehaviourTable, AHandlerThatSucceedsShowsNoBox) {
    bool ran = false;
    // guard runs the lambda as a handler of the window's behaviour; a lambda that returns normally
    // adds no box.
    TForm1TestAccess::guard(window->behaviour(), [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(errorTexts(), std::vector<std::string>{});
}

struct TextCase {
    const char* message;
    const char* shown;
};

// A full stop after a last character that sorts above '1', under the caption
// every box of the window has.
TEST_F(BehaviourTable, AnExceptionLeavingAHandlerIsShownWithAFullStopAfterALastCharacterAboveOne) {
    // Opening a missing file gives exactly one box, and its caption is the one every later box
    // must share.
    openPath(dir.file("missing.chr"));
    const auto failedOpen = window->takeErrors();
    ASSERT_EQ(failedOpen.size(), 1u);
    const std::string caption = failedOpen.front().caption;
    EXPECT_FALSE(caption.empty());

    // Endings ')', '-', a space and '.' stay as they are, while endings 't', 'n', '/' and 'ü' gain
    // a full stop; an empty message stays empty.
    const std::vector<TextCase> cases = {
        {"'12a' ist kein gültiger Integerwert", "'12a' ist kein gültiger Integerwert."},
        {"Der Index der Liste überschreitet das Maximum (0)",
         "Der Index der Liste überschreitet das Maximum (0)"},
        {"Datei nicht gefunden", "Datei nicht gefunden."},
        {"Schon mit Punkt.", "Schon mit Punkt."},
        {"endet mit -", "endet mit -"},
        {"endet mit /", "endet mit /."},
        {"endet mit Leerzeichen ", "endet mit Leerzeichen "},
        {"endet mit ü", "endet mit ü."},
        {"", ""},
    };
    // Each message is thrown as a charfile::Exception from its own guard call, giving one box per
    // case in order.
    for (const auto& c : cases)
        TForm1TestAccess::guard(window->behaviour(), [&] { throw charfile::Exception(c.message); });

    // The earlier take removed the open's box, so only the nine boxes of the cases are expected
    // here.
    const auto shown = window->takeErrors();
    ASSERT_EQ(shown.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(shown[i].caption, caption) << cases[i].message;
        EXPECT_EQ(shown[i].text, cases[i].shown) << cases[i].message;
    }
}

}  // namespace
}  // namespace tables

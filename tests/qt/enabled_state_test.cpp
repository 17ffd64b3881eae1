/*
 * Checks, step by step through a scripted session, which editing controls are enabled, what the
 * two numeric fields show and the attribute field's maximum. Each test runs twice, once taking
 * rows by mouse and once by keyboard. take() reaches a row by either route, and controls() reads
 * the live widgets into a Controls. describe() turns expected and actual Controls into one string
 * each, so a mismatch names every control at once. The session test runs its steps in order, each
 * acting on the state the previous step left. A second test checks the bound each attribute row
 * gives SpinEdit1 before any file is open.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "rows/edited_rows.h"
#include "session_fixture.h"

namespace {

using testsupport::CharacterFileBuilder;

// What the editing controls show, in one line so that a failing step names them all.
struct Controls {
    // Order matters: the step table fills these by position, and controls() maps them to
    // SpinEdit1, Button3, SpinEdit2, Button4, Update1 and ComboBox2 in that order.
    bool spinEdit1, set1, spinEdit2, set2, saveAll, choices;
    // Borrowed pointers only; in controls() they point into local strings that must outlive the
    // describe call.
    const char* text1;
    const char* text2;
    // SpinEdit1's maxValue, narrowed to int.
    int bound1;
};

// Yields for example "SpinEdit1 off '0' max 255, Set off, SpinEdit2 off '0', Set off, Save All
// off, choices off".
std::string describe(const Controls& c) {
    auto on = [](bool enabled) { return enabled ? "on" : "off"; };
    return std::string("SpinEdit1 ") + on(c.spinEdit1) + " '" + c.text1 + "' max " +
           std::to_string(c.bound1) + ", Set " + on(c.set1) + ", SpinEdit2 " + on(c.spinEdit2) +
           " '" + c.text2 + "', Set " + on(c.set2) + ", Save All " + on(c.saveAll) + ", choices " +
           on(c.choices);
}

// How a row is taken into the field: a mouse click on it, or the keyboard's
// arrows to it and Space (Ctrl+Space on the skill list).
enum class Taking { Mouse, Keyboard };

// Lets gtest name the parameter in failure output as "a click" or "Space".
void PrintTo(Taking taking, std::ostream* out) {
    *out << (taking == Taking::Mouse ? "a click" : "Space");
}

class EnabledState : public SessionTest, public ::testing::WithParamInterface<Taking> {
  protected:
    // Home first makes the count of Down presses land on the row whatever item was current, e.g.
    // row 3 is Home, Down, Down, Down, then Space.
    void take(QTreeWidget* list, int row) {
        if (GetParam() == Taking::Mouse) {
            clickRow(list, row);
            return;
        }
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < row; ++i) QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Space,
                        list == form.ListView2 ? Qt::ControlModifier : Qt::NoModifier);
    }

    std::string controls() const {
        // Kept as std::string copies because Controls stores only their c_str pointers, which must
        // stay valid until describe returns.
        const std::string text1 = form.SpinEdit1->text().toStdString();
        const std::string text2 = form.SpinEdit2->text().toStdString();
        return describe({form.SpinEdit1->isEnabled(), form.Button3->isEnabled(),
                         form.SpinEdit2->isEnabled(), form.Button4->isEnabled(),
                         form.Update1->isEnabled(), form.ComboBox2->isEnabled(), text1.c_str(),
                         text2.c_str(), static_cast<int>(form.SpinEdit1->maxValue())});
    }
};

struct Step {
    const char* what;
    std::function<void()> act;
    Controls after;
};

TEST_P(EnabledState, FollowsASessionOfClicks) {
    // Stat Points "None", Strength 0, Dexterity 25, Stamina 0, skill 1 at 0.
    const std::string path = write(
        CharacterFileBuilder().statPresence(0xEF).strength(0).dexterity(25).stamina(0).skill(1, 0));
    auto attributePage = [&] { form.PageControl2->setCurrentWidget(form.TabSheet4); };
    auto skillPage = [&] { form.PageControl2->setCurrentWidget(form.TabSheet5); };
    // Each entry is an action and the Controls expected after it. Clicking Level before an open
    // already drops the bound to 255 while everything stays off; opening turns on only the
    // choices; opening again turns SpinEdit1 and its Set off but leaves the skill field on with
    // its "7".
    const std::vector<Step> steps = {
        {"at start", [] {}, {false, false, false, false, false, false, "0", "0", 999999999}},
        {"click Level before an open",
         [&] {
             attributePage();
             take(form.ListView1, rows::kLevelRow);
         },
         {false, false, false, false, false, false, "0", "0", 255}},
        {"click a skill before an open",
         [&] {
             skillPage();
             take(form.ListView2, 0);
         },
         {false, false, false, false, false, false, "0", "0", 255}},
        {"open", [&] { open(path); }, {false, false, false, false, false, true, "0", "0", 255}},
        {"click Strength showing 0",
         [&] {
             attributePage();
             take(form.ListView1, rows::kStrengthRow);
         },
         {true, false, false, false, false, true, "0", "0", 999999999}},
        {"click Stat Points showing None",
         [&] { take(form.ListView1, rows::kStatPointsRow); },
         {false, false, false, false, false, true, "None", "0", 255}},
        {"click Dexterity showing 25",
         [&] { take(form.ListView1, rows::kDexterityRow); },
         {true, true, false, false, false, true, "25", "0", 999999999}},
        {"type and Set",
         [&] { setAttribute(rows::kDexterityRow, "26"); },
         {true, true, false, false, true, true, "26", "0", 999999999}},
        {"Save All",
         [&] { save(); },
         {true, true, false, false, false, true, "26", "0", 999999999}},
        {"click Stamina",
         [&] { take(form.ListView1, rows::kStaminaRow); },
         {true, true, false, false, false, true, "0", "0", 9999}},
        {"click a skill showing 0",
         [&] {
             skillPage();
             take(form.ListView2, 1);
         },
         {true, true, true, false, false, true, "0", "0", 9999}},
        {"type into the skill field",
         [&] { EnabledState::type(form.SpinEdit2, "7"); },
         {true, true, true, true, false, true, "0", "7", 9999}},
        {"Set the skill",
         [&] { QTest::mouseClick(form.Button4, Qt::LeftButton); },
         {true, true, true, true, true, true, "0", "7", 9999}},
        {"open again",
         [&] { open(path); },
         {false, false, true, true, false, true, "0", "7", 9999}},
    };
    // EXPECT rather than ASSERT, so every later step still reports after one fails.
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(controls(), describe(step.after)) << step.what;
    }
    // No message was recorded in shown during the whole session.
    EXPECT_EQ(shown, QStringList());
}

struct BoundCase {
    int row;
    int bound;
};

TEST_P(EnabledState, EachAttributeRowSetsTheFieldsBoundEvenBeforeAnOpen) {
    const std::vector<BoundCase> cases = {
        {rows::kLevelRow, 255},           {rows::kExperienceRow, 999999999},
        {rows::kStrengthRow, 999999999},  {rows::kEnergyRow, 999999999},
        {rows::kDexterityRow, 999999999}, {rows::kVitalityRow, 999999999},
        {rows::kLifeRow, 65535},          {rows::kManaRow, 65535},
        {rows::kStaminaRow, 9999},        {rows::kGoldRow, 999999999},
        {rows::kStashRow, 999999999},     {rows::kStatPointsRow, 255},
        {rows::kSkillPointsRow, 255},
    };
    // The attribute page is brought up once; every row below is taken on it without a file open,
    // so the text stays "0".
    form.PageControl2->setCurrentWidget(form.TabSheet4);
    for (const BoundCase& c : cases) {
        take(form.ListView1, c.row);
        EXPECT_EQ(form.SpinEdit1->maxValue(), c.bound) << "row " << c.row;
        EXPECT_EQ(form.SpinEdit1->text(), "0");
    }
}

// Suffixes the test names with "Click" or "Space" after the parameter.
INSTANTIATE_TEST_SUITE_P(ByMouseAndByKeyboard, EnabledState,
                         ::testing::Values(Taking::Mouse, Taking::Keyboard), [](const auto& info) {
                             return info.param == Taking::Mouse ? "Click" : "Space";
                         });

}  // namespace

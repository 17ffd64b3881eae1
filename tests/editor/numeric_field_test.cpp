// The numeric field's rules and the spin button's, without any window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "editor/error_box.h"
#include "editor/numeric_field.h"
#include "editor/spin_button.h"

namespace {

// A number is at most one optional sign followed by at least one digit, and leading zeros are
// allowed ("007" is 7). An empty text, a lone or second sign, a space or a letter reads as no
// number. A digit run too long is capped at 10^18 rather than refused.
TEST(NumericField, ReadsOnlyASignAndDigitsAsAWholeNumber) {
    struct Case {
        const char* text;
        std::optional<long long> value;
    };
    const std::vector<Case> cases = {
        {"0", 0},    {"+7", 7},  {"-12", -12}, {"007", 7},
        {"", {}},    {"-", {}},  {"+", {}},    {"1-2", {}},
        {"--1", {}}, {" 1", {}}, {"1a", {}},   {"99999999999999999999", 1'000'000'000'000'000},
    };
    for (const auto& c : cases) EXPECT_EQ(editor::readWholeNumber(c.text), c.value) << c.text;
}

// The first callback receives each text the field shows by itself, and the second counts changes
// of text. setText keeps "300" past the limit, and only focusLost clamps it, to 10. An edit in
// range keeps its spelling, "-3" clamps to "0", and "1-2" is no number, so it survives focus loss.
TEST(NumericField, BringsItsNumberIntoRangeOnlyAtFocusLossAndWhenStepped) {
    std::vector<std::string> shown;
    int changes = 0;
    editor::NumericField field([&](const std::string& text) { shown.push_back(text); },
                               [&] { ++changes; });
    field.setMaxValue(255);
    field.setText("300");  // the program's text stays as it is
    EXPECT_EQ(field.text(), "300");
    field.setMaxValue(10);
    EXPECT_EQ(field.text(), "300");
    field.focusLost();
    EXPECT_EQ(field.text(), "10");
    field.edited("+0005");  // in range: kept with its sign and zeros
    field.focusLost();
    EXPECT_EQ(field.text(), "+0005");
    field.edited("-3");
    field.focusLost();
    EXPECT_EQ(field.text(), "0");
    field.edited("1-2");  // no number: left alone at focus loss, 0 when stepped
    field.focusLost();
    EXPECT_EQ(field.text(), "1-2");
    // Stepping reads a text that is no number as 0, so one step up gives "1".
    field.step(1);
    EXPECT_EQ(field.text(), "1");
    field.setText("10");
    // At the limit of 10 a step up changes nothing, so it is neither shown nor counted.
    field.step(1);
    EXPECT_EQ(field.text(), "10");
    EXPECT_EQ(shown, (std::vector<std::string>{"300", "10", "0", "1", "10"}));
    // A change event for each different text, none for the same text.
    EXPECT_EQ(changes, 8);
    // The eight changes are setText "300", the clamp to "10", the three edits, the clamp to "0",
    // the step to "1" and setText "10". The same "10" written or edited again adds none.
    field.setText("10");
    field.edited("10");
    EXPECT_EQ(changes, 8);
}

// A disabled field ignores step and refuses the edit. edited returns false, and the field shows
// its starting "0" again to take the typed text back. setText still writes, and it is the only
// change counted.
TEST(NumericField, ADisabledFieldNeitherStepsNorTakesAnEdit) {
    std::vector<std::string> shown;
    int changes = 0;
    editor::NumericField field([&](const std::string& text) { shown.push_back(text); },
                               [&] { ++changes; });
    field.setMaxValue(9);
    field.setEnabled(false);
    field.step(1);
    EXPECT_FALSE(field.edited("5"));
    EXPECT_EQ(field.text(), "0");
    EXPECT_EQ(shown, std::vector<std::string>{"0"});  // the edit taken back
    field.setText("None");                            // the program still writes
    EXPECT_EQ(field.text(), "None");
    EXPECT_EQ(changes, 1);
}

// Only text keys are filtered. Digits and signs pass, and anything else is refused, even a
// multi-byte character. Keys without text pass, the arrow keys become steps, and Enter and Escape
// are swallowed.
TEST(NumericField, TakesDigitsAndSignsAnywhereAndRefusesOtherTypedKeys) {
    using editor::FieldKey;
    using editor::FieldKeyAction;
    EXPECT_EQ(editor::fieldKeyAction(FieldKey::Text, "7"), FieldKeyAction::Pass);
    EXPECT_EQ(editor::fieldKeyAction(FieldKey::Text, "+"), FieldKeyAction::Pass);
    EXPECT_EQ(editor::fieldKeyAction(FieldKey::Text, "-"), FieldKeyAction::Pass);
    EXPECT_EQ(editor::fieldKeyAction(FieldKey::Text, "a"), FieldKeyAction::Refuse);
    EXPECT_EQ(editor::fieldKeyAction(FieldKey::Text, " "), FieldKeyAction::Refuse);
    EXPECT_EQ(editor::fieldKeyAction(FieldKey::Text, "\xc3\xa4"), FieldKeyAction::Refuse);
    EXPECT_EQ(editor::fieldKeyAction(FieldKey::Other), FieldKeyAction::Pass);
    EXPECT_EQ(editor::fieldKeyAction(FieldKey::Up), FieldKeyAction::StepUp);
    EXPECT_EQ(editor::fieldKeyAction(FieldKey::Down), FieldKeyAction::StepDown);
    EXPECT_EQ(editor::fieldKeyAction(FieldKey::Enter), FieldKeyAction::Swallow);
    EXPECT_EQ(editor::fieldKeyAction(FieldKey::Escape), FieldKeyAction::Swallow);
}

// Only the inserted part is trimmed, to the room that the limit of 3 leaves. Going from "12" to
// "1abcd2" with the cursor at 5 inserted "abcd". One place of room keeps "a", which gives "1a2"
// with the cursor at 2. A removal, or a replacement no longer than the limit, is kept as it is.
TEST(NumericField, CutsOnlyWhatAnEditInsertedBeyondTheLimit) {
    struct Case {
        std::u16string before, after;
        int cursor;
        std::u16string fitted;
        int fittedCursor;
    };
    const std::vector<Case> cases = {
        {u"12", u"123", 3, u"123", 3},       // within the limit
        {u"123", u"1234", 4, u"123", 3},     // typed at the end
        {u"123", u"9123", 1, u"123", 0},     // typed in front
        {u"12", u"1abcd2", 5, u"1a2", 2},    // pasted in the middle
        {u"12345", u"1245", 2, u"1245", 2},  // removing is always kept
        {u"123456", u"9", 1, u"9", 1},       // a replacement within the limit
    };
    for (const auto& c : cases) {
        const auto fitted = editor::fitToLength(c.before, c.after, c.cursor, 3);
        EXPECT_EQ(fitted.text, c.fitted);
        EXPECT_EQ(fitted.cursor, c.fittedCursor);
    }
    // A limit of 0 means no limit.
    EXPECT_EQ(editor::fitToLength(u"", u"123456", 6, 0).text, u"123456");  // no limit
}

// The diagonal runs from (0, 17) to (15, 0): above it is Up, below it is Down. At x = 2 the line
// is near y = 14.7, so (2, 12) is Up. At x = 12 it is near y = 3.4, so (12, 4) is Down. An x equal
// to the width, or below 0, is outside.
TEST(SpinButton, SplitsAlongTheDiagonalFromLowerLeftToUpperRight) {
    using editor::SpinHalf;
    EXPECT_EQ(editor::spinHalfAt(0, 0, 15, 17), SpinHalf::Up);
    EXPECT_EQ(editor::spinHalfAt(14, 16, 15, 17), SpinHalf::Down);
    EXPECT_EQ(editor::spinHalfAt(2, 12, 15, 17), SpinHalf::Up);
    EXPECT_EQ(editor::spinHalfAt(12, 4, 15, 17), SpinHalf::Down);
    EXPECT_EQ(editor::spinHalfAt(15, 0, 15, 17), SpinHalf::None);
    EXPECT_EQ(editor::spinHalfAt(-1, 3, 15, 17), SpinHalf::None);
}

// At the laid-out size (15 x 17) and as the window grows with the screen's DPI
// or the desktop's text: every pixel of an arrow, pressed or not, lies inside
// the border and in the half it steps.
TEST(SpinButton, EachArrowLiesWithinItsOwnHalfAtEverySizeTheButtonTakes) {
    using editor::SpinHalf;
    for (int height = 17; height <= 68; ++height) {
        // The width keeps the 15:17 ratio, rounded to the nearest pixel: a height of 34 gives 518
        // / 17 = 30.
        const int width = (15 * height + 8) / 17;
        for (SpinHalf half : {SpinHalf::Up, SpinHalf::Down}) {
            for (bool pressed : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << width << "x" << height << " up " << (half == SpinHalf::Up)
                             << " pressed " << pressed);
                const auto arrow = editor::spinArrowOf(half, width, height, pressed);
                // The arrow gets three rows per 17 pixels of height, rounded, and never fewer than
                // 3: a height of 68 gives 212 / 17 = 12 rows.
                EXPECT_EQ(arrow.rows, std::max(3, (height * 3 + 8) / 17));
                EXPECT_EQ(arrow.direction, half == SpinHalf::Up ? 1 : -1);
                for (int row = 0; row < arrow.rows; ++row) {
                    // Row r lies r pixels from the tip towards the base and spans 2r + 1 pixels
                    // centred on the tip's x.
                    const int y = arrow.tipY + row * arrow.direction;
                    for (int x = arrow.tipX - row; x <= arrow.tipX + row; ++x) {
                        EXPECT_TRUE(x >= 1 && y >= 1 && x < width - 1 && y < height - 1)
                            << x << "," << y;
                        EXPECT_EQ(editor::spinHalfAt(x, y, width, height), half) << x << "," << y;
                    }
                }
            }
        }
    }
    // The laid-out button: three rows, the up arrow's tip a third in from the top left.
    const auto up = editor::spinArrowOf(SpinHalf::Up, 15, 17, false);
    EXPECT_EQ(std::make_pair(up.tipX, up.tipY), std::make_pair(5, 4));
    const auto down = editor::spinArrowOf(SpinHalf::Down, 15, 17, true);
    EXPECT_EQ(std::make_pair(down.tipX, down.tipY), std::make_pair(9, 14));
}

// A timer fired by hand: start records the delay and keeps the callback, stop drops it, and fire
// runs it once. The callback is taken out before it runs, so a callback that starts the timer
// again leaves the new one armed.
class ManualTimer final : public editor::RepeatTimer {
  public:
    void start(std::chrono::milliseconds delay, std::function<void()> fire) override {
        delays.push_back(delay.count());
        fire_ = std::move(fire);
    }
    void stop() override { fire_ = nullptr; }
    bool fire() {
        if (!fire_)
            return false;
        std::exchange(fire_, nullptr)();
        return true;
    }
    std::vector<long long> delays;

  private:
    std::function<void()> fire_;
};

// A press steps at once and arms a 400 ms delay. Each firing steps and re-arms with 100 ms, so two
// firings give three steps. Release disarms the timer, and pressing None neither steps nor arms.
TEST(SpinButton, StepsOnPressRepeatsAfter400AndEvery100MillisecondsUntilReleased) {
    auto timer = std::make_unique<ManualTimer>();
    ManualTimer* clock = timer.get();
    std::vector<int> steps;
    editor::SpinRepeat repeat(std::move(timer), [&](int delta) { steps.push_back(delta); });
    repeat.press(editor::SpinHalf::Down);
    EXPECT_EQ(steps, std::vector<int>{-1});
    ASSERT_TRUE(clock->fire());
    ASSERT_TRUE(clock->fire());
    EXPECT_EQ(steps, (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(clock->delays, (std::vector<long long>{400, 100, 100}));
    repeat.release();
    EXPECT_FALSE(clock->fire());
    repeat.press(editor::SpinHalf::None);
    EXPECT_EQ(steps.size(), 3u);
    EXPECT_FALSE(clock->fire());
}

// Without a timer, each press steps once and nothing repeats.
TEST(SpinButton, WithoutATimerStepsOncePerPressAndNeverRepeats) {
    std::vector<int> steps;
    editor::SpinRepeat repeat(nullptr, [&](int delta) { steps.push_back(delta); });
    repeat.press(editor::SpinHalf::Up);
    repeat.release();
    repeat.setTimer(nullptr);
    repeat.press(editor::SpinHalf::Up);
    EXPECT_EQ(steps, (std::vector<int>{1, 1}));
}

// The caption is the last path part after either kind of slash, cut at its first full stop, with
// all but its first character lowercased: "PROJECT1.EXE" gives "Project1". A dot in a folder name
// does not cut it.
TEST(ErrorBoxText, CaptionIsTheProgramNameUpToItsFirstFullStopWithTheRestInLowerCase) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"/usr/bin/duskmarrow-editor", "duskmarrow-editor"},
        {"C:\\Games\\PROJECT1.EXE", "Project1"},
        {"C:/Games/Project1.exe", "Project1"},
        {"/opt/PROJECT1.EXE", "Project1"},
        {"duskmarrow-editor.exe", "duskmarrow-editor"},
        {"/opt/a.b/Tool.Name.v2", "Tool"},
        {"/opt/MyEditor", "Myeditor"},
    };
    for (const auto& [path, caption] : cases)
        EXPECT_EQ(editor::errorBoxCaption(path), caption) << path;
}

// A full stop is added after a letter, a non-ASCII one too, but not after a closing bracket or an
// existing full stop. An empty text stays empty.
TEST(ErrorBoxText, AddsAFullStopAfterALastCharacterAboveOne) {
    EXPECT_EQ(editor::errorBoxText("Datei nicht gefunden"), "Datei nicht gefunden.");
    EXPECT_EQ(editor::errorBoxText("Lesen nach Dateiende (EOF)"), "Lesen nach Dateiende (EOF)");
    EXPECT_EQ(editor::errorBoxText("Fertig."), "Fertig.");
    EXPECT_EQ(editor::errorBoxText("Grüße aus Köln: ü"), "Grüße aus Köln: ü.");
    EXPECT_EQ(editor::errorBoxText(""), "");
}

}  // namespace

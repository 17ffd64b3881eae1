/*
 * Tests SpinEdit, a line edit with a spin button, through a small FieldWindow holding the field
 * and one other button. A table of FieldCases runs lists of Actions (typing, keys, pasting,
 * dropping, focus moves, stepping, program writes) against a fresh window. Each case checks the
 * final text, the count of changed signals and the count of beeps, with beeps caught through
 * SpinEditTestAccess. Further tests check the tab order through the field and the button's
 * hold-to-repeat. For the repeat, a FakeRepeatTimer is installed so time advances only when the
 * test says; one test runs on the real clock.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "qt/repeat_timer.h"
#include "qt/spin_button.h"
#include "qt/spin_edit.h"
#include "spin_edit_test_access.h"

namespace qtui {
namespace {

using namespace std::chrono_literals;
using Half = SpinButton::Half;

// A hand-driven clock for the spin button's repeat.
class FakeRepeatTimer final : public editor::RepeatTimer {
  public:
    // Keeps one pending callback, due delay after the fake now. A second start replaces the first.
    void start(std::chrono::milliseconds delay, std::function<void()> fire) override {
        due_ = now_ + delay;
        fire_ = std::move(fire);
    }
    void stop() override { fire_ = nullptr; }

    // Fires each callback that falls due up to now plus by, at its due time. Example: start(400)
    // at 0 whose callback re-arms with 100, then advance(1000), fires at 400, 500 … 1000, seven
    // times.
    void advance(std::chrono::milliseconds by) {
        const auto end = now_ + by;
        while (fire_ && due_ <= end) {
            now_ = due_;
            // The callback is cleared before it runs, so a call to start inside it can arm the
            // next repeat, and a callback that does not re-arm ends the loop.
            std::exchange(fire_, nullptr)();
        }
        // Time still moves to the end when nothing fired, so later delays count from here.
        now_ = end;
    }

  private:
    std::chrono::milliseconds now_{0};
    std::chrono::milliseconds due_{0};
    std::function<void()> fire_;
};

// The field in a small window beside a second control that can take the focus.
class FieldWindow {
  public:
    // The maximum value and length are set before the start text, which is program text and so is
    // never cut or clamped.
    FieldWindow(const QString& start, int maxValue, int maxLength) {
        auto* layout = new QVBoxLayout(&window);
        field = new SpinEdit;
        other = new QPushButton(QStringLiteral("Other"));
        layout->addWidget(field);
        layout->addWidget(other);
        field->setFixedSize(90, 21);
        field->setMaxValue(maxValue);
        field->setMaxLength(maxLength);
        field->setText(start);
        SpinEditTestAccess::setBeep(*field, [this] { ++beeps; });
        // Connected after the start text is set, so the initial text is not counted as a change.
        QObject::connect(field, &SpinEdit::changed, [this] { ++changes; });
    }

    void show() {
        window.show();
        window.activateWindow();
        // The field can take the focus only once the window is active, hence the wait before
        // setFocus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return field->lineEdit()->hasFocus(); }));
    }

    // Points a quarter of the way in for Up and three quarters for Down, well inside each half.
    // For a 16×20 button these are (4,5) and (12,15).
    QPoint inHalf(Half half) const {
        const QSize size = field->spinButton()->size();
        return half == Half::Up ? QPoint(size.width() / 4, size.height() / 4)
                                : QPoint(size.width() * 3 / 4, size.height() * 3 / 4);
    }

    QWidget window;
    SpinEdit* field;
    QPushButton* other;
    int beeps = 0;
    int changes = 0;
};

// Counts FocusOut events reaching the watched widget and lets each pass on (returns false). The
// filter is removed again when the counter is destroyed.
class FocusOutCounter final : public QObject {
  public:
    explicit FocusOutCounter(QWidget* watched) : watched_(watched) {
        watched_->installEventFilter(this);
    }
    ~FocusOutCounter() override { watched_->removeEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::FocusOut;
        return false;
    }

    int count = 0;

  private:
    QWidget* watched_;
};

using Action = std::function<void(FieldWindow&)>;

// keyClicks sends one key event per character, so each accepted character raises its own change
// and each refused one its own beep.
Action type(const char* keys) {
    return [=](FieldWindow& w) { QTest::keyClicks(w.field->lineEdit(), QString::fromUtf8(keys)); };
}

Action key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    return [=](FieldWindow& w) { QTest::keyClick(w.field->lineEdit(), k, mods); };
}

// The whole clipboard text goes in through one Paste shortcut, so a paste raises at most one
// change.
Action paste(const char* text) {
    return [=](FieldWindow& w) {
        QApplication::clipboard()->setText(QString::fromUtf8(text));
        QTest::keySequence(w.field->lineEdit(), QKeySequence::Paste);
    };
}

Action tabAway() {
    return [](FieldWindow& w) {
        QTest::keyClick(w.field->lineEdit(), Qt::Key_Tab);
        EXPECT_TRUE(w.other->hasFocus());
    };
}

Action clickOther() {
    return [](FieldWindow& w) {
        QTest::mouseClick(w.other, Qt::LeftButton);
        EXPECT_TRUE(w.other->hasFocus());
    };
}

// The counter is installed before the wait because the focus-out comes only when the other window
// actually becomes active. Exactly one is expected, and the other window is destroyed when the
// action returns.
Action activateAnotherWindow() {
    return [](FieldWindow& w) {
        QWidget another;
        another.setGeometry(w.window.geometry().translated(200, 0));
        another.show();
        another.activateWindow();
        FocusOutCounter focusOuts(w.field->lineEdit());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&another));
        EXPECT_EQ(focusOuts.count, 1);
    };
}

// As above, but the focus is lost to a popup menu, a case the field must not treat as leaving it.
Action openPopup() {
    return [](FieldWindow& w) {
        QMenu menu;
        menu.addAction(QStringLiteral("Item"));
        FocusOutCounter focusOuts(w.field->lineEdit());
        menu.popup(w.window.mapToGlobal(QPoint(0, 0)));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&menu));
        EXPECT_EQ(focusOuts.count, 1);
        menu.close();
    };
}

Action clickButton(Half half) {
    return [=](FieldWindow& w) {
        QTest::mouseClick(w.field->spinButton(), Qt::LeftButton, {}, w.inHalf(half));
    };
}

// One wheel notch up (angle delta 120) sent straight to the line edit.
Action wheel() {
    return [](FieldWindow& w) {
        QWidget* edit = w.field->lineEdit();
        const QPointF at = edit->rect().center();
        QWheelEvent up(at, edit->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(edit, &up);
    };
}

// A drag over the middle of the text, dropped there when the field takes it,
// sent to the line edit as the window hands it on.
Action drop(std::function<void(QMimeData&)> fill, bool taken) {
    // The drag move's acceptance must match taken. A refused drag gets a leave event and no drop,
    // as the window system would send.
    return [=](FieldWindow& w) {
        QMimeData data;
        fill(data);
        QLineEdit* edit = w.field->lineEdit();
        const QPoint at = edit->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(edit, &enter);
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(edit, &move);
        EXPECT_EQ(move.isAccepted(), taken);
        if (!move.isAccepted()) {
            QDragLeaveEvent leave;
            QApplication::sendEvent(edit, &leave);
            return;
        }
        QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::NoButton, {});
        QApplication::sendEvent(edit, &dropped);
        EXPECT_TRUE(dropped.isAccepted());
    };
}

Action dropText(const char* text, bool taken = true) {
    return drop([=](QMimeData& data) { data.setText(QString::fromUtf8(text)); }, taken);
}

// As a file manager offers a file: a URL list and the URL as text.
Action dropFile() {
    // Both a URL list and the URL as text are offered. The field must still refuse the drag,
    // although plain text is present.
    return drop(
        [](QMimeData& data) {
            const QUrl url = QUrl::fromLocalFile(QStringLiteral("/tmp/hero.chr"));
            data.setUrls({url});
            data.setText(url.toString());
        },
        false);
}

Action setMaxValue(int maxValue) {
    return [=](FieldWindow& w) { w.field->setMaxValue(maxValue); };
}

Action setText(const char* text) {
    return [=](FieldWindow& w) { w.field->setText(QString::fromUtf8(text)); };
}

Action disable() {
    return [](FieldWindow& w) { w.field->setEnabled(false); };
}

// The defaults allow nine characters, as many as 999999999 has digits. changes and beeps default
// to none.
struct FieldCase {
    const char* name;
    const char* start = "";
    int maxValue = 999999999;
    int maxLength = 9;
    std::vector<Action> actions;
    const char* expected = "";
    int changes = 0;
    int beeps = 0;
};

// Makes gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

class SpinEditBehaviour : public ::testing::TestWithParam<FieldCase> {};

TEST_P(SpinEditBehaviour, GivesTextChangesAndBeeps) {
    const FieldCase& c = GetParam();
    FieldWindow w(QString::fromUtf8(c.start), c.maxValue, c.maxLength);
    ASSERT_NO_FATAL_FAILURE(w.show());
    // All actions run in order on the one window, so each sees the state left by the ones before.
    for (const Action& act : c.actions) act(w);
    EXPECT_EQ(w.field->text().toStdString(), c.expected);
    EXPECT_EQ(w.changes, c.changes);
    EXPECT_EQ(w.beeps, c.beeps);
}

// In TypedOtherTextBeeps, "1.5e3 x," is eight keys: the three digits pass and the other five beep.
// In ControlKeysPass, Delete at Home leaves 234 and Backspace at End leaves 23. Ctrl+C with
// nothing selected copies nothing, Ctrl+A then Ctrl+X cuts 23, Ctrl+V puts it back, and Ctrl+Z
// undoes the paste: five changes, ending empty.
const FieldCase fieldCases[] = {
    // Typed keys: signs and digits pass anywhere, other text is refused with a beep.
    {.name = "TypedDigits", .actions = {type("123")}, .expected = "123", .changes = 3},
    {.name = "TypedSignsAnywhere", .actions = {type("+-5-+")}, .expected = "+-5-+", .changes = 5},
    {.name = "TypedOtherTextBeeps",
     .actions = {type("1.5e3 x,")},
     .expected = "153",
     .changes = 3,
     .beeps = 5},
    {.name = "TypedAltLetterBeeps",
     .actions = {key(Qt::Key_A, Qt::AltModifier)},
     .expected = "",
     .beeps = 1},
    {.name = "ControlKeysPass",
     .start = "1234",
     .actions = {key(Qt::Key_Home), key(Qt::Key_Delete), key(Qt::Key_End), key(Qt::Key_Backspace),
                 key(Qt::Key_Left), key(Qt::Key_C, Qt::ControlModifier),
                 key(Qt::Key_A, Qt::ControlModifier), key(Qt::Key_X, Qt::ControlModifier),
                 key(Qt::Key_V, Qt::ControlModifier), key(Qt::Key_Z, Qt::ControlModifier)},
     .expected = "",
     .changes = 5},
    {.name = "EnterAndEscapeDoNothing",
     .start = "-5",
     .actions = {key(Qt::Key_Return), key(Qt::Key_Enter), key(Qt::Key_Escape)},
     .expected = "-5"},
    {.name = "PageKeysDoNotStep",
     .start = "5",
     .actions = {key(Qt::Key_PageUp), key(Qt::Key_PageDown)},
     .expected = "5"},
    {.name = "WheelDoesNotStep", .start = "5", .actions = {wheel()}, .expected = "5"},

    // The maximum length limits what the user adds, silently, never the program's text.
    {.name = "TypedStopsAtMaxLength",
     .actions = {type("1234567890")},
     .expected = "123456789",
     .changes = 9},
    {.name = "TypedStopsAtShortMaxLength",
     .maxValue = 255,
     .maxLength = 3,
     .actions = {type("2555")},
     .expected = "255",
     .changes = 3},
    {.name = "TypedReplacesSelectionAtMaxLength",
     .start = "123456789",
     .actions = {key(Qt::Key_A, Qt::ControlModifier), type("7")},
     .expected = "7",
     .changes = 1},
    {.name = "LongProgramTextRefusesTyping",
     .start = "-774482042",
     .actions = {type("1")},
     .expected = "-774482042"},
    {.name = "LongProgramTextCanBeShortened",
     .start = "-774482042",
     .actions = {key(Qt::Key_Backspace)},
     .expected = "-77448204",
     .changes = 1},
    {.name = "UndoRestoresLongProgramText",
     .start = "-774482042",
     .actions = {key(Qt::Key_Backspace), key(Qt::Key_Z, Qt::ControlModifier)},
     .expected = "-774482042",
     .changes = 2},

    // Pasted text is not filtered; only as much of it as fits goes in.
    {.name = "PastedLettersPass", .actions = {paste("abc")}, .expected = "abc", .changes = 1},
    {.name = "PastedTextCutAtMaxLength",
     .actions = {paste("12345678901")},
     .expected = "123456789",
     .changes = 1},
    {.name = "PastedTextCutInTheMiddle",
     .start = "1289",
     .maxLength = 6,
     .actions = {key(Qt::Key_Home), key(Qt::Key_Right), key(Qt::Key_Right), paste("34567")},
     .expected = "123489",
     .changes = 1},
    {.name = "PastedIntoFullField",
     .start = "123456789",
     .actions = {paste("5")},
     .expected = "123456789"},

    // Focus moving to another control brings a whole number into range.
    {.name = "FocusLossRaisesNegative",
     .start = "-5",
     .actions = {tabAway()},
     .expected = "0",
     .changes = 1},
    {.name = "FocusLossLowersAboveBound",
     .start = "256",
     .maxValue = 255,
     .actions = {tabAway()},
     .expected = "255",
     .changes = 1},
    {.name = "FocusLossLowersHugeNumber",
     .start = "99999999999999999999",
     .actions = {tabAway()},
     .expected = "999999999",
     .changes = 1},
    {.name = "FocusLossRaisesHugeNegative",
     .start = "-99999999999999999999",
     .actions = {tabAway()},
     .expected = "0",
     .changes = 1},
    {.name = "FocusLossByClickRaisesTypedNegative",
     .start = "",
     .actions = {type("-12"), clickOther()},
     .expected = "0",
     .changes = 4},
    {.name = "FocusLossKeepsSignAndZeros",
     .start = "+0012",
     .maxValue = 255,
     .actions = {tabAway()},
     .expected = "+0012"},
    {.name = "FocusLossKeepsBound",
     .start = "255",
     .maxValue = 255,
     .actions = {tabAway()},
     .expected = "255"},
    {.name = "FocusLossKeepsMinusZero", .start = "-0", .actions = {tabAway()}, .expected = "-0"},
    {.name = "FocusLossKeepsEmpty", .start = "", .actions = {tabAway()}, .expected = ""},
    {.name = "FocusLossKeepsLoneSign", .start = "-", .actions = {tabAway()}, .expected = "-"},
    {.name = "FocusLossKeepsSignBetweenDigits",
     .start = "1-2",
     .actions = {tabAway()},
     .expected = "1-2"},
    {.name = "FocusLossKeepsDoubleSign", .start = "--5", .actions = {tabAway()}, .expected = "--5"},
    {.name = "FocusLossKeepsLetters", .start = "-12a", .actions = {tabAway()}, .expected = "-12a"},
    {.name = "WindowDeactivationKeepsRange",
     .start = "-5",
     .actions = {activateAnotherWindow()},
     .expected = "-5"},
    {.name = "PopupKeepsRange", .start = "-5", .actions = {openPopup()}, .expected = "-5"},

    // Stepping reads a text that is not a whole number as 0 and writes plain decimal.
    {.name = "UpKeySteps",
     .start = "5",
     .actions = {key(Qt::Key_Up)},
     .expected = "6",
     .changes = 1},
    {.name = "DownKeySteps",
     .start = "5",
     .actions = {key(Qt::Key_Down)},
     .expected = "4",
     .changes = 1},
    {.name = "StepDropsSignAndZeros",
     .start = "+007",
     .actions = {key(Qt::Key_Up)},
     .expected = "8",
     .changes = 1},
    {.name = "StepDownStopsAtZero", .start = "0", .actions = {key(Qt::Key_Down)}, .expected = "0"},
    {.name = "StepUpStopsAtBound",
     .start = "255",
     .maxValue = 255,
     .actions = {key(Qt::Key_Up)},
     .expected = "255"},
    {.name = "StepBringsNegativeIntoRange",
     .start = "-5",
     .actions = {key(Qt::Key_Up)},
     .expected = "0",
     .changes = 1},
    {.name = "StepBringsAboveBoundIntoRange",
     .start = "1000",
     .maxValue = 255,
     .actions = {key(Qt::Key_Down)},
     .expected = "255",
     .changes = 1},
    {.name = "StepUpFromHugeNumber",
     .start = "99999999999999999999",
     .actions = {key(Qt::Key_Up)},
     .expected = "999999999",
     .changes = 1},
    {.name = "StepUpFromLetters",
     .start = "abc",
     .actions = {key(Qt::Key_Up)},
     .expected = "1",
     .changes = 1},
    {.name = "StepDownFromEmpty",
     .start = "",
     .actions = {key(Qt::Key_Down)},
     .expected = "0",
     .changes = 1},
    {.name = "UpperHalfOfButtonStepsUp",
     .start = "5",
     .actions = {clickButton(Half::Up)},
     .expected = "6",
     .changes = 1},
    {.name = "LowerHalfOfButtonStepsDown",
     .start = "5",
     .actions = {clickButton(Half::Down)},
     .expected = "4",
     .changes = 1},

    // Dropped text goes in unfiltered, as pasted text does, cut at the maximum
    // length; a dragged file or link is not the field's text.
    {.name = "DroppedTextCutAtMaxLength",
     .maxLength = 4,
     .actions = {dropText("a1b2c3")},
     .expected = "a1b2",
     .changes = 1},
    {.name = "DroppedFileIsNotText", .start = "5", .actions = {dropFile()}, .expected = "5"},

    // The program's own writes: shown whole, never brought into range, raised once.
    {.name = "ProgramTextShownWhole",
     .start = "0",
     .actions = {setText("-774482042")},
     .expected = "-774482042",
     .changes = 1},
    {.name = "ProgramTextAboveBoundKept",
     .start = "0",
     .maxValue = 255,
     .actions = {setText("1000")},
     .expected = "1000",
     .changes = 1},
    {.name = "SameProgramTextRaisesNothing",
     .start = "17",
     .actions = {setText("17"), setText("17")},
     .expected = "17"},
    {.name = "BoundChangeKeepsText",
     .start = "9999",
     .actions = {setMaxValue(255)},
     .expected = "9999"},

    // A disabled field takes neither typing nor stepping.
    {.name = "DisabledTakesNothing",
     .start = "5",
     .actions = {disable(), type("1x"), key(Qt::Key_Up), clickButton(Half::Up),
                 dropText("7", false)},
     .expected = "5"},
};

// Each instance is named after its case. gtest needs these names unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Field, SpinEditBehaviour, ::testing::ValuesIn(fieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Created in the order field, other, last, but ordered other, field, last. Tab from other reaching
// the line edit, and Backtab from last coming back to it, pass only if the order set on the field
// reaches its inner line edit.
TEST(SpinEditFocus, TabOrderAndFocusGoThroughTheField) {
    // Against the order of creation, so only working tab-order settings pass.
    FieldWindow w(QStringLiteral("0"), 255, 3);
    auto* last = new QPushButton(QStringLiteral("Last"), &w.window);
    QWidget::setTabOrder(w.other, w.field);
    QWidget::setTabOrder(w.field, last);
    ASSERT_NO_FATAL_FAILURE(w.show());
    w.other->setFocus();
    QTest::keyClick(w.other, Qt::Key_Tab);
    EXPECT_TRUE(w.field->lineEdit()->hasFocus());
    QTest::keyClick(w.field->lineEdit(), Qt::Key_Tab);
    EXPECT_TRUE(last->hasFocus());
    QTest::keyClick(last, Qt::Key_Backtab);
    EXPECT_TRUE(w.field->lineEdit()->hasFocus());
}

class SpinButtonRepeat : public ::testing::Test {
  protected:
    void SetUp() override {
        // Ownership of the timer moves to the field. clock keeps a plain pointer to drive it.
        auto timer = std::make_unique<FakeRepeatTimer>();
        clock = timer.get();
        SpinEditTestAccess::setRepeatTimer(*w.field, std::move(timer));
        ASSERT_NO_FATAL_FAILURE(w.show());
    }

    void press(Half half) {
        QTest::mousePress(w.field->spinButton(), Qt::LeftButton, {}, w.inHalf(half));
    }
    void release(Half half) {
        QTest::mouseRelease(w.field->spinButton(), Qt::LeftButton, {}, w.inHalf(half));
    }

    // Built before SetUp runs, starting at 50 with the default limits.
    FieldWindow w{QStringLiteral("50"), 999999999, 9};
    FakeRepeatTimer* clock = nullptr;
};

TEST_F(SpinButtonRepeat, HeldRepeatsAfter400msThenEvery100ms) {
    // The times are steps added to the clock, not absolute: 0, 399, 400, 499, 500, 600, 900 ms.
    // The press steps at once to 51, the first repeat comes at 400 ms, and then one every 100 ms,
    // to 57 at 900 ms.
    const std::vector<std::pair<std::chrono::milliseconds, const char*>> schedule = {
        {0ms, "51"}, {399ms, "51"}, {1ms, "52"},   {99ms, "52"},
        {1ms, "53"}, {100ms, "54"}, {300ms, "57"},
    };
    press(Half::Up);
    for (const auto& [after, expected] : schedule) {
        clock->advance(after);
        EXPECT_EQ(w.field->text().toStdString(), expected) << "after " << after.count() << " ms";
    }
    release(Half::Up);
    clock->advance(1000ms);
    EXPECT_EQ(w.field->text().toStdString(), "57");
    // Seven changes, one for each value from 51 to 57; the 1000 ms after release adds none.
    EXPECT_EQ(w.changes, 7);
}

TEST_F(SpinButtonRepeat, HeldLowerHalfRepeatsDown) {
    press(Half::Down);
    // 50 steps to 49 on the press, then to 48, 47 and 46 at 400, 500 and 600 ms.
    clock->advance(600ms);
    release(Half::Down);
    EXPECT_EQ(w.field->text().toStdString(), "46");
}

TEST_F(SpinButtonRepeat, DisablingStopsTheRepeat) {
    press(Half::Up);
    clock->advance(400ms);
    // At 400 ms the text is 52, the press step plus the first repeat. Disabling must keep the
    // later repeats from firing.
    w.field->setEnabled(false);
    clock->advance(1000ms);
    EXPECT_EQ(w.field->text().toStdString(), "52");
}

#if defined(__SANITIZE_ADDRESS__)
// GCC marks AddressSanitizer builds with __SANITIZE_ADDRESS__; Clang reports it through
// __has_feature.
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

TEST(SpinButtonRepeatOnTheClock, HeldForASecondRepeatsNeverEarly) {
    if (sanitized)
        GTEST_SKIP() << "timing is meaningless under sanitizers";
    FieldWindow w(QStringLiteral("0"), 999999999, 9);
    ASSERT_NO_FATAL_FAILURE(w.show());
    const QPoint at = w.inHalf(Half::Up);
    QElapsedTimer held;
    held.start();
    QTest::mousePress(w.field->spinButton(), Qt::LeftButton, {}, at);
    QTest::qWait(1000);
    const qint64 elapsed = held.elapsed();
    QTest::mouseRelease(w.field->spinButton(), Qt::LeftButton, {}, at);
    // Eight steps on time; timers never fire early, but a loaded machine may be late.
    const int steps = w.field->text().toInt();
    EXPECT_GE(steps, 3);
    // Steps fire on the press, at 400 ms, and then every 100 ms, so at most 2 + (elapsed − 400) /
    // 100 are due, plus one for rounding. For elapsed 1000 that allows 9 against the 8 on time.
    EXPECT_LE(steps, 2 + (elapsed - 400) / 100 + 1);
}

}  // namespace
}  // namespace qtui

// The numeric field's spin button: one button split along its diagonal from
// the lower left to the upper right corner; the upper left half steps up, the
// lower right half down. It steps on press; held, it repeats after 400 ms and
// then every 100 ms.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace editor {

enum class SpinHalf { None, Up, Down };

// The half under the pixel at (x, y) of a button of width x height pixels;
// pixel centres on the diagonal itself count as the lower half.
SpinHalf spinHalfAt(int x, int y, int width, int height);

// The arrow of one half, drawn row by row to stay crisp: row r (0 at the tip)
// runs from tipX - r to tipX + r, r rows below the tip for the up arrow and r
// rows above it for the down arrow.
struct SpinArrow {
    int tipX;
    int tipY;
    int rows;
    int direction;  // +1: the rows go down from the tip; -1: up
};

// The arrow of `half` (Up or Down) in a button of width x height pixels,
// centred on its half's centroid; three rows at the laid-out height (17), a
// row more for every 17 pixels beyond. A pressed half's arrow sits a pixel
// lower (not to the right as well: the up arrow would touch the diagonal).
SpinArrow spinArrowOf(SpinHalf half, int width, int height, bool pressed);

inline constexpr std::chrono::milliseconds kFirstRepeat{400};
inline constexpr std::chrono::milliseconds kNextRepeat{100};

// The clock of the repeat, on the window's thread: each front end has its own,
// and tests drive the schedule without waiting.
class RepeatTimer {
  public:
    virtual ~RepeatTimer() = default;
    // Calls `fire` once after `delay`; a new start replaces the pending call.
    virtual void start(std::chrono::milliseconds delay, std::function<void()> fire) = 0;
    virtual void stop() = 0;
};

// What a press, a hold and a release of the button do.
class SpinRepeat {
  public:
    // `step` is called with +1 or -1 for each step. Without a timer (nullptr)
    // the button steps once per press and never repeats.
    SpinRepeat(std::unique_ptr<RepeatTimer> timer, std::function<void(int delta)> step);

    // A press of the left button at a half (None: outside the button).
    void press(SpinHalf half);
    // The button was let go, the field was disabled or hidden.
    void release();
    SpinHalf pressed() const { return pressed_; }
    void setTimer(std::unique_ptr<RepeatTimer> timer);

  private:
    void repeat(std::chrono::milliseconds delay);

    std::unique_ptr<RepeatTimer> timer_;
    std::function<void(int)> step_;
    SpinHalf pressed_ = SpinHalf::None;
};

}  // namespace editor

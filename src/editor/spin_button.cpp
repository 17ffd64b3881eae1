/*
 * Maps pixels to the two diagonal halves, places each half's arrow, and runs the hold-to-repeat
 * schedule. A press steps at once and arms the timer for kFirstRepeat. Each firing steps and
 * re-arms for kNextRepeat until release() clears pressed_ and stops the timer.
 */
#include "editor/spin_button.h"

#include <algorithm>
#include <utility>

namespace editor {

namespace {

int deltaOf(SpinHalf half) {
    return half == SpinHalf::Up ? 1 : -1;
}

}  // namespace

SpinHalf spinHalfAt(int x, int y, int width, int height) {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return SpinHalf::None;
    const double cx = x + 0.5;
    const double cy = y + 0.5;
    // This is cx/width + cy/height < 1 multiplied out. In a 10 x 10 button, pixel (4,4) gives 90 <
    // 100, so Up; pixel (5,4) gives exactly 100, so Down.
    return cx * height + cy * width < double(width) * height ? SpinHalf::Up : SpinHalf::Down;
}

SpinArrow spinArrowOf(SpinHalf half, int width, int height, bool pressed) {
    // For example, height 17 gives 3 rows and height 23 gives 4.
    const int rows = std::max(3, (height * 3 + 8) / 17);
    // A triangle's centroid lies two thirds of the way from tip to base; with 3 rows the tip moves
    // 1 pixel away from the half's centre.
    const int centroid = 2 * (rows - 1) / 3;
    const int shift = pressed ? 1 : 0;
    if (half == SpinHalf::Up)
        return {width / 3, height / 3 - centroid + shift, rows, 1};
    return {width - 1 - width / 3, height - height / 3 + centroid + shift, rows, -1};
}

SpinRepeat::SpinRepeat(std::unique_ptr<RepeatTimer> timer, std::function<void(int)> step)
    : timer_(std::move(timer)), step_(std::move(step)) {}

void SpinRepeat::press(SpinHalf half) {
    pressed_ = half;
    if (half == SpinHalf::None)
        return;
    step_(deltaOf(half));
    repeat(kFirstRepeat);
}

void SpinRepeat::release() {
    if (timer_)
        timer_->stop();
    pressed_ = SpinHalf::None;
}

// Releasing first stops the old timer so that its pending repeat cannot fire.
void SpinRepeat::setTimer(std::unique_ptr<RepeatTimer> timer) {
    release();
    timer_ = std::move(timer);
}

void SpinRepeat::repeat(std::chrono::milliseconds delay) {
    if (!timer_)
        return;
    timer_->start(delay, [this] {
        // A firing that arrives after release does nothing and arms no further repeat.
        if (pressed_ == SpinHalf::None)
            return;
        step_(deltaOf(pressed_));
        repeat(kNextRepeat);
    });
}

}  // namespace editor

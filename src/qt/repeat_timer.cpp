#include "qt/repeat_timer.h"

#include <utility>

namespace qtui {

QtRepeatTimer::QtRepeatTimer() {
    timer_.setSingleShot(true);
    // A coarse timer may fire a little early, which would shorten the first delay.
    timer_.setTimerType(Qt::PreciseTimer);
    // The shot is used up before it runs, so it may start the next one.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (auto fire = std::exchange(fire_, nullptr))
            fire();
    });
}

void QtRepeatTimer::start(std::chrono::milliseconds delay, std::function<void()> fire) {
    fire_ = std::move(fire);
    timer_.start(delay);
}

void QtRepeatTimer::stop() {
    timer_.stop();
    fire_ = nullptr;
}

}  // namespace qtui

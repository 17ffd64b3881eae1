// The clock behind a held spin button, a seam so tests can drive the
// hold-to-repeat schedule without waiting.
#pragma once

#include <QTimer>
#include <chrono>
#include <functional>

namespace controls {

class RepeatTimer {
  public:
    virtual ~RepeatTimer() = default;
    // Calls fire once after delay; a new start replaces the pending call.
    virtual void start(std::chrono::milliseconds delay, std::function<void()> fire) = 0;
    virtual void stop() = 0;
};

// The real one, on the window's thread.
class QtRepeatTimer final : public RepeatTimer {
  public:
    QtRepeatTimer();
    void start(std::chrono::milliseconds delay, std::function<void()> fire) override;
    void stop() override;

  private:
    QTimer timer_;
    std::function<void()> fire_;
};

}  // namespace controls

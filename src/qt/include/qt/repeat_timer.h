// The clock behind a held spin button, on the window's thread.
#pragma once

#include <QTimer>
#include <chrono>
#include <functional>

#include "editor/spin_button.h"

namespace qtui {

class QtRepeatTimer final : public editor::RepeatTimer {
  public:
    QtRepeatTimer();
    void start(std::chrono::milliseconds delay, std::function<void()> fire) override;
    void stop() override;

  private:
    QTimer timer_;
    std::function<void()> fire_;
};

}  // namespace qtui

// The one way for tests into the numeric field's seams, which it keeps private.
#pragma once

#include <functional>
#include <memory>

#include "qt/repeat_timer.h"
#include "qt/spin_edit.h"

namespace qtui {

class SpinEditTestAccess {
  public:
    // What a refused key does instead of the system beep.
    static void setBeep(SpinEdit& field, std::function<void()> beep) {
        field.setBeep(std::move(beep));
    }
    // The clock of the held spin button's repeat instead of a QTimer.
    static void setRepeatTimer(SpinEdit& field, std::unique_ptr<editor::RepeatTimer> timer) {
        field.setRepeatTimer(std::move(timer));
    }
};

}  // namespace qtui

// For the start-up measure: ends the program once its window has painted the
// first frame, so that a run lasts from process start to that frame.
#pragma once

#include <QString>

namespace bench {

// Call before the window is shown (from a Q_COREAPP_STARTUP_FUNCTION). Quits the
// event loop after the first paint of the top-level widget named `windowName`;
// kills the process when no such paint came within 20 seconds.
void quitAfterFirstPaint(const QString& windowName);

}  // namespace bench

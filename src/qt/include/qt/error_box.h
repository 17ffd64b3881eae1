// The message box that shows an exception which left a handler, as the
// runtime's default exception handler shows it; its caption and text are the
// behaviour's (editor/error_box.h).
#pragma once

#include <QString>

class QWidget;

namespace qtui {

// A modal box with the stop icon and one OK button.
void showErrorBox(QWidget* parent, const QString& caption, const QString& text);

}  // namespace qtui

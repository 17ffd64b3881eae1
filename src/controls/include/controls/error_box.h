// The message box that shows an exception which left a handler, as the
// runtime's default exception handler shows it.
#pragma once

#include <QString>

class QWidget;

namespace controls {

// The program file's name up to its first full stop, every letter after the
// first in lower case: "duskmarrow-editor", "Project1" for "PROJECT1.EXE".
QString errorBoxCaption(const QString& applicationFilePath);

// The message with a full stop appended when its last character sorts above ".".
QString errorBoxText(const QString& message);

// A modal box with the stop icon and one OK button.
void showErrorBox(QWidget* parent, const QString& caption, const QString& text);

}  // namespace controls

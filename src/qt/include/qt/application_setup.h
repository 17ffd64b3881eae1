// What the program sets on its application object before Form1 exists.
#pragma once

class QApplication;
class QString;

namespace qtui {

// The window's scale from the desktop's text size (text_scale.h), the classic
// style the fixed pixel layout was made for (no desktop theme can stretch its
// controls), the window font, the program icon and its desktop id.
void prepareApplication(QApplication& app);

// The widget style called `name`, at the window's scale; false for a name no
// style has.
bool useStyle(QApplication& app, const QString& name);

}  // namespace qtui

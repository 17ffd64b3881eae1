// What the program sets on its application object before Form1 exists.
#pragma once

class QApplication;

namespace qtui {

// The classic style the fixed pixel layout was made for (no desktop theme can
// stretch its controls), the window font, the program icon and its desktop id.
void prepareApplication(QApplication& app);

}  // namespace qtui

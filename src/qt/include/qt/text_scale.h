// How much larger than its laid-out size the desktop asks the window's text to
// be. The window keeps its layout and its own font together: places, sizes,
// fonts and pictures all grow by one factor, never shrink.
#pragma once

class QFont;

namespace qtui {

// The desktop's font against the window's 8 points, times the screen's logical
// DPI against 96 (where the toolkit does not turn the DPI into a scale of its
// own); at least 1. Qt's own stand-in font, used where no platform theme reads
// the desktop's, asks for nothing.
double desktopTextScale(const QFont& desktopFont, double logicalDpi);

// The factor the window is built at: 1 until prepareApplication() has read the
// desktop's font.
double windowScale();
void setWindowScale(double scale);

// A length of the window's layout at the window's scale.
int scaled(int pixels);

}  // namespace qtui

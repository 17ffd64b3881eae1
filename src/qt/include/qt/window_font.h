// The font of the window and its controls.
#pragma once

#include <QFont>

namespace qtui {

// "MS Sans Serif" at 8 pt at 96 DPI, the face the fixed layout was measured in,
// when Qt draws the bitmap font at that size; else the narrowest free sans. In
// the pixels 8 pt have at 96 DPI, whatever the screen's DPI, times the window's
// scale (text_scale.h). Needs the application object.
QFont windowFont();

}  // namespace qtui

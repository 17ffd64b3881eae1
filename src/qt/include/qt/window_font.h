// The font of the window and its controls.
#pragma once

#include <QFont>

namespace qtui {

// "MS Sans Serif" at 8 pt, the face the fixed layout was measured in, when Qt
// draws the bitmap font at that size; else the narrowest free sans at 8 pt.
// Needs the application object.
QFont windowFont();

}  // namespace qtui

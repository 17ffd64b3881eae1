// The program's own pictures, drawn when asked for.
#pragma once

#include <QImage>

namespace qtui {

// The "General" page's picture: 120 x 100, 8 bits a pixel (at most 256 colours).
QImage generalPicture();

// The icon on "Info" and of the program: 32 x 32 in the 16 standard VGA
// colours, with a transparent surround.
QImage programIcon();

}  // namespace qtui

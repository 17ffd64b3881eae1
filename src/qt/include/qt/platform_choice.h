// The window system the editor asks Qt for when the user chose none.
#pragma once

namespace qtui {

struct CommandLine;

// Adds "-platform xcb;wayland" for the application object when neither the
// arguments (-platform) nor QT_QPA_PLATFORM chose a platform and an X display
// is there (XWayland under a Wayland session): there the window manager draws
// the frame and keeps the window's fixed size, where a Wayland compositor ends
// the program after a maximise. Wayland stays the fallback when X cannot connect.
void preferX11Platform(CommandLine& commandLine);

}  // namespace qtui

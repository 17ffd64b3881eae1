// What every top-level window of the program shares: its font at a DPI, and a
// frame of fixed size around a client area of the size its description gives.
#pragma once

#include <windows.h>

#include "win32/handles.h"

namespace win32 {

// The windows' font, 8 points at 96 DPI, scaled to `dpi`.
FontHandle createWindowFont(UINT dpi, int weight);

// Whether `font` has a glyph of its own for `character`: a bitmap font, such
// as the windows' own, draws no other font's glyph for what its code page lacks.
bool fontHasGlyph(HFONT font, wchar_t character);

// For a control whose texts hold `character` where the windows' font lacks it:
// the first TrueType face of the windows' size that has it, of "Microsoft Sans
// Serif" (the windows' font's TrueType twin, of the same design and
// measures), "Tahoma", "Segoe UI" and "Arial". Null when none has it.
FontHandle createFallbackFont(UINT dpi, int weight, wchar_t character);

// Sizes `window` so that its client area is `width` by `height` pixels at 96 DPI
// scaled to `dpi`, centred on `centreOn` when given, kept in place otherwise.
// `frameSize` is the window's size, frame included, set before each move, so
// that a window which keeps its size on WM_GETMINMAXINFO lets this one through.
void sizeToClient(HWND window, int width, int height, UINT dpi, const RECT* centreOn,
                  POINT& frameSize);

// The system menu of a window of fixed size: moving and closing alone.
void keepMoveAndCloseOnly(HWND window);

// On a window's WM_ACTIVATE: remembers which of its controls had the focus as
// it is left (in `focus`), and gives the focus back there, or to its first
// control that takes it, as it comes to the front again.
void keepFocusOnActivation(HWND window, bool active, HWND& focus);

}  // namespace win32

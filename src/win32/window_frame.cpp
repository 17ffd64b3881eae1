/*
 * Helpers for the program's top-level frames. They make fonts scaled to the DPI, fall back to
 * another face that has a given character, size a window so that its client area has the scaled
 * size, trim the system menu, and remember the focused child across activation.
 */
#include "win32/window_frame.h"

#include <stdexcept>

#include "win32/control.h"
#include "win32/dpi.h"

namespace win32 {

namespace {

constexpr int kFontHeight = 11;

FontHandle createFont(UINT dpi, int weight, const wchar_t* face) {
    // A negative height asks for the character height, not the cell height: 11 units scaled to the
    // DPI.
    FontHandle font(::CreateFontW(-scaled(kFontHeight, dpi), 0, 0, 0, weight, FALSE, FALSE, FALSE,
                                  DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                  DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face));
    if (!font)
        throw std::runtime_error("CreateFontW failed");
    return font;
}

}  // namespace

FontHandle createWindowFont(UINT dpi, int weight) {
    return createFont(dpi, weight, L"MS Sans Serif");
}

bool fontHasGlyph(HFONT font, wchar_t character) {
    // A null window gives a DC of the screen, which is enough for asking about glyphs.
    WindowDc dc(nullptr);
    Selection selected(dc, font);
    // With GGI_MARK_NONEXISTING_GLYPHS a missing glyph comes back as 0xFFFF, and the call returns
    // the one character converted.
    WORD glyph = 0xFFFF;
    return ::GetGlyphIndicesW(dc, &character, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 &&
           glyph != 0xFFFF;
}

FontHandle createFallbackFont(UINT dpi, int weight, wchar_t character) {
    // The faces are tried in order and the first one that has the character wins; if none has it,
    // the result is null.
    for (const wchar_t* face : {L"Microsoft Sans Serif", L"Tahoma", L"Segoe UI", L"Arial"}) {
        FontHandle font = createFont(dpi, weight, face);
        if (fontHasGlyph(font.get(), character))
            return font;
    }
    return nullptr;
}

void sizeToClient(HWND window, int width, int height, UINT dpi, const RECT* centreOn,
                  POINT& frameSize) {
    const int clientWidth = scaled(width, dpi);
    const int clientHeight = scaled(height, dpi);
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE));
    RECT frame{0, 0, clientWidth, clientHeight};
    adjustFrameForDpi(frame, style, exStyle, dpi);
    POINT size{frame.right - frame.left, frame.bottom - frame.top};
    // There are at most two tries. The second grows the frame by what the client area still lacks:
    // asking for 300 and getting 296 adds 4.
    for (int attempt = 0; attempt < 2; ++attempt) {
        frameSize = size;
        UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
        int left = 0;
        int top = 0;
        if (centreOn) {
            // The frame's centre goes on the centre of the given rectangle.
            left = (centreOn->left + centreOn->right - size.x) / 2;
            top = (centreOn->top + centreOn->bottom - size.y) / 2;
        } else {
            flags |= SWP_NOMOVE;
        }
        ::SetWindowPos(window, nullptr, left, top, size.x, size.y, flags);
        // The frame a system draws may differ from what it computes for a DPI
        // (wine keeps its frame at the system's DPI): the client area decides.
        RECT client;
        ::GetClientRect(window, &client);
        if (client.right == clientWidth && client.bottom == clientHeight)
            break;
        size.x += clientWidth - client.right;
        size.y += clientHeight - client.bottom;
    }
}

void keepMoveAndCloseOnly(HWND window) {
    HMENU menu = ::GetSystemMenu(window, FALSE);
    for (UINT command : {SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE})
        ::DeleteMenu(menu, command, MF_BYCOMMAND);
}

void keepFocusOnActivation(HWND window, bool active, HWND& focus) {
    if (!active) {
        // On deactivation the focused child, if any, is remembered.
        HWND now = ::GetFocus();
        if (now && ::IsChild(window, now))
            focus = now;
        return;
    }
    // On activation the remembered child is used only if it still exists, is visible and is
    // enabled; otherwise the first tab stop is used.
    if (!focus || !::IsWindow(focus) || !::IsWindowVisible(focus) || !::IsWindowEnabled(focus))
        focus = ::GetNextDlgTabItem(window, nullptr, FALSE);
    if (focus)
        ::SetFocus(focus);
}

}  // namespace win32

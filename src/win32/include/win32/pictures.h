// The window's pictures from the program's resources, and the controls that
// show them: the panel with its raised border, and a picture drawn at its top
// left corner, scaled with the window.
#pragma once

#include <variant>

#include "win32/control.h"
#include "win32/handles.h"

namespace win32 {

// The resource ids of the pictures (resources/duskmarrow-editor.rc).
inline constexpr int kProgramIconId = 1;
inline constexpr int kGeneralPictureId = 100;

// A picture of a bitmap or an icon resource, at its own size at 96 DPI.
class Picture final : public Control {
  public:
    enum class Kind { Bitmap, Icon };
    Picture(HWND parent, int id, Kind kind, int resourceId);
    LRESULT handleMessage(const Message& message) override;

  private:
    void paint(HDC dc) const;

    std::variant<BitmapHandle, IconHandle> image_;
};

// A panel: a container with a one-pixel raised border; its caption is never drawn.
class Panel final : public Control {
  public:
    Panel(HWND parent, int id, const std::wstring& caption);
    LRESULT handleMessage(const Message& message) override;
};

// Bevel1: a horizontal etched line.
class Bevel final : public Control {
  public:
    Bevel(HWND parent, int id);
    LRESULT handleMessage(const Message& message) override;
};

}  // namespace win32

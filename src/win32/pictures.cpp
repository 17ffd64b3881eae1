#include "win32/pictures.h"

#include <stdexcept>

#include "win32/dpi.h"

namespace win32 {
namespace {

constexpr WindowClass kPictureClass{L"DuskmarrowPicture"};
constexpr WindowClass kPanelClass{L"DuskmarrowPanel"};
constexpr WindowClass kBevelClass{L"DuskmarrowBevel"};

std::variant<BitmapHandle, IconHandle> loadPicture(Picture::Kind kind, int resourceId) {
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    const bool bitmap = kind == Picture::Kind::Bitmap;
    HANDLE image =
        ::LoadImageW(instance, MAKEINTRESOURCEW(resourceId), bitmap ? IMAGE_BITMAP : IMAGE_ICON, 0,
                     0, bitmap ? LR_CREATEDIBSECTION : LR_DEFAULTSIZE);
    if (!image)
        throw std::runtime_error("a picture is missing from the program's resources");
    if (bitmap)
        return BitmapHandle(static_cast<HBITMAP>(image));
    return IconHandle(static_cast<HICON>(image));
}

}  // namespace

Picture::Picture(HWND parent, int id, Kind kind, int resourceId)
    : image_(loadPicture(kind, resourceId)) {
    attach(createWindow(kPictureClass, *this, 0, L"", WS_CHILD | WS_VISIBLE, parent, id));
}

LRESULT Picture::handleMessage(const Message& message) {
    if (message.id != WM_PAINT)
        return message.passOn();
    PaintDc dc(message.hwnd);
    paint(dc);
    return 0;
}

// Drawn at the top left corner, at the picture's size scaled as the window is.
void Picture::paint(HDC dc) const {
    const UINT dpi = dpiOfWindow(hwnd());
    if (const auto* icon = std::get_if<IconHandle>(&image_)) {
        const int size = scaled(32, dpi);
        ::DrawIconEx(dc, 0, 0, icon->get(), size, size, 0, nullptr, DI_NORMAL);
        return;
    }
    HBITMAP image = std::get<BitmapHandle>(image_).get();
    BITMAP bitmap;
    ::GetObjectW(image, sizeof bitmap, &bitmap);
    MemoryDc source(dc);
    Selection selected(source, image);
    ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchBlt(dc, 0, 0, scaled(bitmap.bmWidth, dpi), scaled(bitmap.bmHeight, dpi), source, 0, 0,
                 bitmap.bmWidth, bitmap.bmHeight, SRCCOPY);
}

Panel::Panel(HWND parent, int id, const std::wstring& caption) {
    attach(createWindow(kPanelClass, *this, WS_EX_CONTROLPARENT, caption,
                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, parent, id));
}

LRESULT Panel::handleMessage(const Message& message) {
    if (message.id != WM_PAINT)
        return message.passOn();
    PaintDc dc(message.hwnd);
    RECT client;
    ::GetClientRect(message.hwnd, &client);
    ::DrawEdge(dc, &client, BDR_RAISEDINNER, BF_RECT);
    return 0;
}

Bevel::Bevel(HWND parent, int id) {
    attach(createWindow(kBevelClass, *this, 0, L"", WS_CHILD | WS_VISIBLE, parent, id));
}

// The etched line across the top, and the rest of the place in the page's
// colour: the system's etched static paints its two rows alone and leaves what
// was there before in the rows below them, which a scaled place has.
LRESULT Bevel::handleMessage(const Message& message) {
    if (message.id == WM_ERASEBKGND)
        return 1;
    if (message.id != WM_PAINT)
        return message.passOn();
    PaintDc dc(message.hwnd);
    RECT client;
    ::GetClientRect(message.hwnd, &client);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    ::DrawEdge(dc, &client, EDGE_ETCHED, BF_TOP);
    return 0;
}

}  // namespace win32

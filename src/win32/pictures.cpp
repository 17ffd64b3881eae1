#include "win32/pictures.h"

#include <stdexcept>

#include "win32/dpi.h"

namespace win32 {
namespace {

constexpr wchar_t kPictureClass[] = L"DuskmarrowPicture";
constexpr wchar_t kPanelClass[] = L"DuskmarrowPanel";

LRESULT CALLBACK pictureProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = ::BeginPaint(hwnd, &paint);
        if (auto* picture = reinterpret_cast<Picture*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
            picture->paint(dc);
        ::EndPaint(hwnd, &paint);
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK panelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = ::BeginPaint(hwnd, &paint);
        RECT client;
        ::GetClientRect(hwnd, &client);
        ::DrawEdge(dc, &client, BDR_RAISEDINNER, BF_RECT);
        ::EndPaint(hwnd, &paint);
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

Picture::Picture(HWND parent, int id, Kind kind, int resourceId)
    : kind_(kind),
      image_(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId),
                          kind == Kind::Bitmap ? IMAGE_BITMAP : IMAGE_ICON, 0, 0,
                          kind == Kind::Bitmap ? LR_CREATEDIBSECTION : LR_DEFAULTSIZE)) {
    if (!image_)
        throw std::runtime_error("a picture is missing from the program's resources");
    registerWindowClass(kPictureClass, pictureProc);
    HWND hwnd = ::CreateWindowExW(0, kPictureClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                  ::GetModuleHandleW(nullptr), this);
    if (!hwnd)
        throw std::runtime_error("CreateWindowExW failed for a picture");
    attach(hwnd);
}

Picture::~Picture() {
    if (kind_ == Kind::Bitmap)
        ::DeleteObject(image_);
    else
        ::DestroyIcon(static_cast<HICON>(image_));
}

// Drawn at the top left corner, at the picture's size scaled as the window is.
void Picture::paint(HDC dc) const {
    const UINT dpi = dpiOfWindow(hwnd());
    if (kind_ == Kind::Icon) {
        const int size = scaled(32, dpi);
        ::DrawIconEx(dc, 0, 0, static_cast<HICON>(image_), size, size, 0, nullptr, DI_NORMAL);
        return;
    }
    BITMAP bitmap;
    ::GetObjectW(image_, sizeof bitmap, &bitmap);
    HDC source = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(source, image_);
    ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchBlt(dc, 0, 0, scaled(bitmap.bmWidth, dpi), scaled(bitmap.bmHeight, dpi), source, 0, 0,
                 bitmap.bmWidth, bitmap.bmHeight, SRCCOPY);
    ::SelectObject(source, old);
    ::DeleteDC(source);
}

Panel::Panel(HWND parent, int id, const wchar_t* caption) {
    registerWindowClass(kPanelClass, panelProc);
    attach(createChild(WS_EX_CONTROLPARENT, kPanelClass, caption, WS_VISIBLE | WS_CLIPCHILDREN,
                       parent, id));
}

}  // namespace win32

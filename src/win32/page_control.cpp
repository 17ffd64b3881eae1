#include "win32/page_control.h"

#include <commctrl.h>

#include "win32/text.h"

namespace win32 {
namespace {

// The tab control paints its whole client area; the shown page lies above it in
// looks but behind it in Z order, so the page's area is left out.
LRESULT CALLBACK tabProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                         DWORD_PTR data) {
    const auto* pages = reinterpret_cast<const PageControl*>(data);
    if (message == WM_PAINT && wParam == 0) {
        PAINTSTRUCT paint;
        HDC dc = ::BeginPaint(hwnd, &paint);
        const RECT area = pages->pageArea();
        ::ExcludeClipRect(dc, area.left, area.top, area.right, area.bottom);
        ::DefSubclassProc(hwnd, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
        ::EndPaint(hwnd, &paint);
        return 0;
    }
    if (message == WM_ERASEBKGND) {
        const RECT area = pages->pageArea();
        ::ExcludeClipRect(reinterpret_cast<HDC>(wParam), area.left, area.top, area.right,
                          area.bottom);
    }
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

PageControl::PageControl(HWND parent, int id, const std::vector<std::string>& captions,
                         const std::vector<int>& pageIds) {
    attach(
        createChild(0, WC_TABCONTROLW, L"", WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN, parent, id));
    ::SetWindowSubclass(hwnd(), tabProc, 1, reinterpret_cast<DWORD_PTR>(this));
    HWND behind = hwnd();
    for (std::size_t i = 0; i < captions.size(); ++i) {
        std::wstring caption = widen(captions[i]);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        ::SendMessageW(hwnd(), TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
        HWND page = createContainer(parent, pageIds.at(i));
        ::SetWindowPos(page, behind, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        behind = page;
        pages_.push_back(page);
    }
    showPage(0);
}

int PageControl::activePage() const {
    return static_cast<int>(::SendMessageW(hwnd(), TCM_GETCURSEL, 0, 0));
}

void PageControl::setActivePage(int page) {
    ::SendMessageW(hwnd(), TCM_SETCURSEL, static_cast<WPARAM>(page), 0);
    showPage(page);
}

LRESULT PageControl::notify(const NMHDR& header) {
    if (header.code == TCN_SELCHANGE)
        showPage(activePage());
    return 0;
}

RECT PageControl::pageArea() const {
    RECT area;
    ::GetClientRect(hwnd(), &area);
    ::SendMessageW(hwnd(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    return area;
}

void PageControl::place(const Place& place, UINT dpi) {
    Control::place(place, dpi);
    RECT area = pageArea();
    ::MapWindowPoints(hwnd(), ::GetParent(hwnd()), reinterpret_cast<POINT*>(&area), 2);
    for (HWND page : pages_) {
        ::SetWindowPos(page, nullptr, area.left, area.top, area.right - area.left,
                       area.bottom - area.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void PageControl::showPage(int page) {
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (static_cast<int>(i) != page)
            ::ShowWindow(pages_[i], SW_HIDE);
    }
    if (page >= 0 && page < pageCount()) {
        ::ShowWindow(pages_[static_cast<std::size_t>(page)], SW_SHOW);
        ::InvalidateRect(hwnd(), nullptr, TRUE);
    }
}

}  // namespace win32

/*
 * One container window per caption, with the selected tab's page shown over the tab control. The
 * pages are chained behind the tab control in Z order, and the tab control is subclassed so that
 * its paint and erase skip the area pageArea gets from TCM_ADJUSTRECT. place sizes every page to
 * that area in the parent's coordinates, and showPage, called from the constructor, setActivePage
 * and TCN_SELCHANGE, is where pages are shown and hidden; an out-of-range page leaves all of them
 * hidden.
 */
#include "win32/page_control.h"

#include <commctrl.h>

#include "win32/handles.h"
#include "win32/text.h"

namespace win32 {

PageControl::PageControl(HWND parent, int id, const std::vector<std::string>& captions,
                         const std::vector<int>& pageIds) {
    attach(
        createChild(0, WC_TABCONTROLW, L"", WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN, parent, id));
    subclass(hwnd(), *this);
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

// The tab control paints its whole client area; the shown page lies above it in
// looks but behind it in Z order, so the page's area is left out.
LRESULT PageControl::handleMessage(const Message& message) {
    // A WM_PAINT that already carries an HDC goes on unclipped; otherwise the tab control paints
    // into the clipped DC handed over in wParam.
    if (message.id == WM_PAINT && message.wParam == 0) {
        PaintDc dc(message.hwnd);
        const RECT area = pageArea();
        ::ExcludeClipRect(dc, area.left, area.top, area.right, area.bottom);
        ::DefSubclassProc(message.hwnd, WM_PAINT, reinterpret_cast<WPARAM>(static_cast<HDC>(dc)),
                          0);
        return 0;
    }
    if (message.id == WM_ERASEBKGND) {
        const RECT area = pageArea();
        ::ExcludeClipRect(reinterpret_cast<HDC>(message.wParam), area.left, area.top, area.right,
                          area.bottom);
    }
    return message.passOn();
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

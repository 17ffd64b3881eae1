#include "win32/list_view.h"

#include <commctrl.h>

#include "win32/text.h"

namespace win32 {
namespace {

constexpr int kValueColumn = 1;

bool isSpace(WPARAM key) {
    return key == VK_SPACE && !(::GetKeyState(VK_MENU) & 0x8000);
}

}  // namespace

ListView::ListView(HWND parent, int id, const std::vector<Column>& columns,
                   const std::vector<std::string>& rows)
    : values_(rows.size()) {
    attach(createChild(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                       WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER,
                       parent, id));
    ::SendMessageW(hwnd(), LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                   LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    for (const Column& each : columns) {
        const int column = static_cast<int>(widths_.size());
        std::wstring caption = widen(each.caption);
        LVCOLUMNW header{};
        header.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        header.pszText = caption.data();
        header.cx = each.width;
        header.iSubItem = column;
        ::SendMessageW(hwnd(), LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&header));
        widths_.push_back(each.width);
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
        std::wstring caption = widen(rows[row]);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(row);
        item.pszText = caption.data();
        ::SendMessageW(hwnd(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    subclass(hwnd(), *this);
}

// Space is taken here, before the list view's own selection toggle and
// type-ahead search see it.
LRESULT ListView::handleMessage(const Message& message) {
    if (message.id == WM_KEYDOWN && isSpace(message.wParam)) {
        const bool repeated = message.lParam & (1 << 30);
        if (!repeated)
            clickFocusedRow();
        return 0;
    }
    if (message.id == WM_CHAR && message.wParam == L' ')
        return 0;
    // The headers do not react: no column is dragged wider or fitted to its text.
    if (message.id == WM_NOTIFY) {
        const auto code = reinterpret_cast<const NMHDR*>(message.lParam)->code;
        if (code == HDN_BEGINTRACKW || code == HDN_BEGINTRACKA || code == HDN_DIVIDERDBLCLICKW ||
            code == HDN_DIVIDERDBLCLICKA)
            return TRUE;
    }
    return message.passOn();
}

bool ListView::enabled() const {
    return ::IsWindowEnabled(hwnd());
}

void ListView::setEnabled(bool enabled) {
    ::EnableWindow(hwnd(), enabled);
}

int ListView::rowCount() const {
    return static_cast<int>(values_.size());
}

std::string ListView::caption(int row) const {
    return cellText(row, 0);
}

void ListView::setCaption(int row, const std::string& caption) {
    setCellText(row, 0, caption);
}

std::optional<std::string> ListView::value(int row) const {
    return values_.at(static_cast<std::size_t>(row));
}

void ListView::setValue(int row, const std::optional<std::string>& value) {
    values_.at(static_cast<std::size_t>(row)) = value;
    setCellText(row, kValueColumn, value.value_or(""));
}

std::string ListView::cellText(int row, int column) const {
    std::wstring text(260, L'\0');
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    const auto length =
        ::SendMessageW(hwnd(), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    text.resize(static_cast<std::size_t>(length));
    return narrow(text);
}

void ListView::setCellText(int row, int column, const std::string& text) {
    std::wstring wide = widen(text);
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = wide.data();
    ::SendMessageW(hwnd(), LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
}

// One move of the selection comes as several item changes (the old row losing
// selection and focus, the new one gaining them): the row newly selected is the
// one that became current.
LRESULT ListView::notify(const NMHDR& header) {
    if (header.code == LVN_ITEMCHANGED) {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        if ((change.uChanged & LVIF_STATE) && (change.uNewState & LVIS_SELECTED) &&
            !(change.uOldState & LVIS_SELECTED) && change.iItem >= 0)
            editor::raise(OnChange, change.iItem);
    } else if (header.code == NM_CLICK) {
        editor::raise(OnClick);
    }
    return 0;
}

void ListView::clickFocusedRow() {
    const auto focused =
        ::SendMessageW(hwnd(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED);
    if (focused < 0)
        return;
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageW(hwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(focused),
                   reinterpret_cast<LPARAM>(&state));
    editor::raise(OnClick);
}

void ListView::place(const Place& place, UINT dpi) {
    Control::place(place, dpi);
    for (std::size_t column = 0; column < widths_.size(); ++column)
        ::SendMessageW(hwnd(), LVM_SETCOLUMNWIDTH, column, scaled(widths_[column], dpi));
}

}  // namespace win32

/*
 * Two report lists on the system's list view: ListView, whose rows are fixed at construction with
 * a caption column and a value column whose values it also keeps in values_, and ReportList, whose
 * rows the program replaces as a whole. Both insert their columns through insertColumns, keep the
 * 96 DPI widths and rescale them on each place, and subclass their window so that handleMessage
 * sees keys and header notifications before the list view does. ReportList's quiet_ silences the
 * item changes its own calls cause, reported_ holds the last selection told, and a posted
 * kSelectionLost defers a loss until the list view has finished one move.
 */
#include "win32/list_view.h"

#include <commctrl.h>

#include "win32/text.h"
#include "win32/window_frame.h"

namespace win32 {
namespace {

constexpr int kValueColumn = 1;
// A private message that ReportList posts to its own window; the WM_APP range keeps it apart from
// the list view's own messages.
constexpr UINT kSelectionLost = WM_APP + 1;

// The high bit of GetKeyState is set while the key is down, so Space with Alt held, which opens
// the system menu, is not taken.
bool isSpace(WPARAM key) {
    return key == VK_SPACE && !(::GetKeyState(VK_MENU) & 0x8000);
}

// The widths are returned unscaled so that place can scale them again at every DPI; each column
// goes in at the next index, its sub-item the same number.
std::vector<int> insertColumns(HWND list, const std::vector<Column>& columns) {
    std::vector<int> widths;
    for (const Column& each : columns) {
        const int column = static_cast<int>(widths.size());
        std::wstring caption = widen(each.caption);
        LVCOLUMNW header{};
        header.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        header.pszText = caption.data();
        header.cx = each.width;
        header.iSubItem = column;
        ::SendMessageW(list, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&header));
        widths.push_back(each.width);
    }
    return widths;
}

// Only iSubItem and pszText are read by LVM_SETITEMTEXT; `wide` outlives the call that reads it.
void setCellTextOf(HWND list, int row, int column, const std::string& text) {
    std::wstring wide = widen(text);
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = wide.data();
    ::SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
}

// The headers do not react: no column is dragged wider or fitted to its text.
bool isHeaderResize(const Message& message) {
    // A message that returns here never reaches the list view: TRUE to a begin-track refuses the
    // drag, and a divider double-click never gets to the list view's fitting. Both the ANSI and
    // the wide codes are caught.
    if (message.id != WM_NOTIFY)
        return false;
    const auto code = reinterpret_cast<const NMHDR*>(message.lParam)->code;
    return code == HDN_BEGINTRACKW || code == HDN_BEGINTRACKA || code == HDN_DIVIDERDBLCLICKW ||
           code == HDN_DIVIDERDBLCLICKA;
}

// Whether `font` lacks a glyph for a character of `text`.
bool lacksGlyph(HFONT font, const std::string& text) {
    for (wchar_t character : widen(text)) {
        // Characters up to 0x7F are taken as drawn by the list's font; only the others are
        // checked.
        if (character > 0x7F && !fontHasGlyph(font, character))
            return true;
    }
    return false;
}

void setColumnWidths(HWND list, const std::vector<int>& widths, UINT dpi) {
    for (std::size_t column = 0; column < widths.size(); ++column)
        ::SendMessageW(list, LVM_SETCOLUMNWIDTH, column, scaled(widths[column], dpi));
}

}  // namespace

std::string cellTextOf(HWND list, int row, int column) {
    // A buffer of 260 characters; LVM_GETITEMTEXT returns how many it copied, so the string is cut
    // to that length, and at most 259 characters come back.
    std::wstring text(260, L'\0');
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    const auto length =
        ::SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    text.resize(static_cast<std::size_t>(length));
    return narrow(text);
}

// Every value starts as nullopt and every value cell empty; only the captions are filled here.
ListView::ListView(HWND parent, int id, const std::vector<Column>& columns,
                   const std::vector<std::string>& rows)
    : values_(rows.size()) {
    attach(createChild(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                       WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER,
                       parent, id));
    ::SendMessageW(hwnd(), LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                   LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    widths_ = insertColumns(hwnd(), columns);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        std::wstring caption = widen(rows[row]);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        // Each row is inserted at its own index, so the rows keep the order given.
        item.iItem = static_cast<int>(row);
        item.pszText = caption.data();
        ::SendMessageW(hwnd(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    // Subclassed last, so handleMessage sees none of the messages sent while the list is being
    // built.
    subclass(hwnd(), *this);
}

// Space is taken here, before the list view's own selection toggle and
// type-ahead search see it.
LRESULT ListView::handleMessage(const Message& message) {
    if (message.id == WM_KEYDOWN && isSpace(message.wParam)) {
        // Bit 30 of lParam is set on auto-repeat, so holding Space clicks once.
        const bool repeated = message.lParam & (1 << 30);
        if (!repeated)
            clickFocusedRow();
        return 0;
    }
    // The character of the same key is swallowed too, or the type-ahead search would act on it.
    if (message.id == WM_CHAR && message.wParam == L' ')
        return 0;
    if (isHeaderResize(message))
        return TRUE;
    return message.passOn();
}

bool ListView::enabled() const {
    return ::IsWindowEnabled(hwnd());
}

void ListView::setEnabled(bool enabled) {
    ::EnableWindow(hwnd(), enabled);
}

// The rows are fixed, so their count is the size of values_.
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
    // Read from values_, not from the cell: a missing value and an empty string both show a blank
    // cell but differ here. `at` throws on a row out of range.
    return values_.at(static_cast<std::size_t>(row));
}

void ListView::setValue(int row, const std::optional<std::string>& value) {
    values_.at(static_cast<std::size_t>(row)) = value;
    setCellText(row, kValueColumn, value.value_or(""));
}

std::string ListView::cellText(int row, int column) const {
    return cellTextOf(hwnd(), row, column);
}

void ListView::setCellText(int row, int column, const std::string& text) {
    setCellTextOf(hwnd(), row, column, text);
}

// One move of the selection comes as several item changes (the old row losing
// selection and focus, the new one gaining them): the row newly selected is the
// one that became current.
LRESULT ListView::notify(const NMHDR& header) {
    if (header.code == LVN_ITEMCHANGED) {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        // Only a row going from unselected to selected counts; the loss on the old row is ignored,
        // and iItem -1 (a change to every row) is skipped. Moving from row 2 to row 5 raises
        // OnChange once, with 5.
        if ((change.uChanged & LVIF_STATE) && (change.uNewState & LVIS_SELECTED) &&
            !(change.uOldState & LVIS_SELECTED) && change.iItem >= 0)
            editor::raise(OnChange, change.iItem);
    } else if (header.code == NM_CLICK) {
        // A mouse click raises OnClick without a row; the row comes from the selection.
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
    // The focused row is selected as a mouse click would select it, then OnClick is raised as
    // NM_CLICK raises it.
    editor::raise(OnClick);
}

void ListView::place(const Place& place, UINT dpi) {
    // The control is moved first, then its columns are set to the widths scaled to the new DPI.
    Control::place(place, dpi);
    setColumnWidths(hwnd(), widths_, dpi);
}

ReportList::ReportList(HWND parent, int id, const std::vector<Column>& columns,
                       const std::string& name) {
    // LVS_SHOWSELALWAYS keeps the selection drawn without the focus; the info and label tips show
    // a cell's text that does not fit. There are no rows until setRows.
    attach(createChild(
        WS_EX_CLIENTEDGE, WC_LISTVIEWW, widen(name),
        WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
        parent, id));
    ::SendMessageW(hwnd(), LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                   LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP | LVS_EX_LABELTIP);
    widths_ = insertColumns(hwnd(), columns);
    subclass(hwnd(), *this);
}

bool ReportList::enabled() const {
    return ::IsWindowEnabled(hwnd());
}

void ReportList::setEnabled(bool enabled) {
    ::EnableWindow(hwnd(), enabled);
}

void ReportList::setRows(const std::vector<std::vector<std::string>>& rows) {
    // quiet_ keeps notify from reporting the selection lost with the deleted rows or any change
    // while rows go in; after it, no row is selected, so reported_ is -1.
    quiet_ = true;
    ::SendMessageW(hwnd(), LVM_DELETEALLITEMS, 0, 0);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(row);
        // The row goes in with an empty caption; column 0 is filled with the others below, and a
        // row with fewer texts than columns leaves the rest empty.
        item.pszText = const_cast<wchar_t*>(L"");
        ::SendMessageW(hwnd(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        for (std::size_t column = 0; column < rows[row].size(); ++column)
            setCellTextOf(hwnd(), static_cast<int>(row), static_cast<int>(column),
                          rows[row][column]);
    }
    quiet_ = false;
    reported_ = -1;
}

int ReportList::rowCount() const {
    return static_cast<int>(::SendMessageW(hwnd(), LVM_GETITEMCOUNT, 0, 0));
}

std::string ReportList::text(int row, int column) const {
    return cellTextOf(hwnd(), row, column);
}

int ReportList::selected() const {
    // -1 when no row is selected.
    return static_cast<int>(
        ::SendMessageW(hwnd(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void ReportList::setSelected(int row) {
    quiet_ = true;
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    // A negative row clears selection and focus on every row, index -1 standing for all items.
    if (row < 0) {
        state.state = 0;
        ::SendMessageW(hwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(&state));
    } else {
        ::SendMessageW(hwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                       reinterpret_cast<LPARAM>(&state));
        ::SendMessageW(hwnd(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    }
    quiet_ = false;
    // What the program selected counts as already told: after setSelected(3), the user choosing
    // row 3 raises nothing.
    reported_ = selected();
}

bool ReportList::visible() const {
    // Reads the window's own WS_VISIBLE bit, so it answers true while a hidden parent keeps the
    // list out of sight.
    return ::GetWindowLongPtrW(hwnd(), GWL_STYLE) & WS_VISIBLE;
}

void ReportList::setVisible(bool visible) {
    ::ShowWindow(hwnd(), visible ? SW_SHOWNA : SW_HIDE);
}

void ReportList::setFallbackFont(HFONT font) {
    fallback_ = font;
    ::InvalidateRect(hwnd(), nullptr, TRUE);
}

HFONT ReportList::cellFont(int row, int column) const {
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(hwnd(), WM_GETFONT, 0, 0));
    // The list's own font unless a fallback is set and the list's font lacks a glyph for some
    // character of the cell's text; a cell of plain ASCII always gets the list's font.
    return fallback_ && lacksGlyph(font, text(row, column)) ? fallback_ : font;
}

// Each cell is drawn in its own font once there is a fallback: every cell says
// which, as a font chosen for one cell would otherwise stay for the next.
LRESULT ReportList::customDraw(NMLVCUSTOMDRAW& draw) const {
    // Without a fallback no per-row or per-cell notifications are asked for, and the list draws as
    // usual.
    if (!fallback_)
        return CDRF_DODEFAULT;
    switch (draw.nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT:
            return CDRF_NOTIFYSUBITEMDRAW;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
            ::SelectObject(draw.nmcd.hdc,
                           cellFont(static_cast<int>(draw.nmcd.dwItemSpec), draw.iSubItem));
            return CDRF_NEWFONT;
        default:
            return CDRF_DODEFAULT;
    }
}

void ReportList::reportSelection() {
    const int now = selected();
    // A move of one row produces a gain and a posted loss; this check lets only the first of them
    // through.
    if (now == reported_)
        return;
    reported_ = now;
    editor::raise(OnChange, now);
}

// One move of the selection comes as several item changes, the old row losing
// it before the new one gains it: a row gained is told at once, a loss only
// once the list is done and no row has taken its place.
LRESULT ReportList::notify(const NMHDR& header) {
    if (header.code == LVN_ITEMCHANGED) {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        // Only changes of the selected bit matter, and none while the program itself changes the
        // rows or the selection.
        if (quiet_ || !(change.uChanged & LVIF_STATE) ||
            !((change.uNewState ^ change.uOldState) & LVIS_SELECTED))
            return 0;
        // A gain is told at once. A loss is posted: moving from row 2 to row 5, row 2's loss is
        // posted, row 5's gain raises OnChange(5), and the posted message later finds 5 still
        // selected and raises nothing; if no row gained, it raises OnChange(-1).
        if (change.uNewState & LVIS_SELECTED)
            reportSelection();
        else
            ::PostMessageW(hwnd(), kSelectionLost, 0, 0);
    } else if (header.code == NM_DBLCLK) {
        // A double-click on empty space has iItem -1 and raises nothing.
        if (reinterpret_cast<const NMITEMACTIVATE&>(header).iItem >= 0)
            editor::raise(OnDblClick);
    } else if (header.code == NM_CUSTOMDRAW) {
        return customDraw(reinterpret_cast<NMLVCUSTOMDRAW&>(const_cast<NMHDR&>(header)));
    }
    return 0;
}

void ReportList::place(const Place& place, UINT dpi) {
    Control::place(place, dpi);
    setColumnWidths(hwnd(), widths_, dpi);
}

LRESULT ReportList::handleMessage(const Message& message) {
    // The posted loss arrives at the list's own window, where the subclass takes it before the
    // list view sees it.
    if (message.id == kSelectionLost) {
        reportSelection();
        return 0;
    }
    // TRUE refuses the header's drag or divider fit, as for ListView.
    if (isHeaderResize(message))
        return TRUE;
    return message.passOn();
}

}  // namespace win32

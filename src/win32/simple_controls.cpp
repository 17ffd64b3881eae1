/*
 * Wraps the system's button, read-only edit, drop-down list, static label, list box and group box
 * as controls of the program. Each constructor creates the child window with its styles and
 * attaches it, and the accessors read or change the window through the system's calls and
 * messages. Text crosses as narrow strings, widened for the system and narrowed back through
 * windowText. Placing turns a Place and a DPI into pixels; the drop-down list, label and list box
 * add their own sizing to it. The button's click and the drop-down list's change of selection are
 * raised as events.
 */
#include "win32/simple_controls.h"

#include <commctrl.h>

#include <algorithm>

#include "win32/handles.h"
#include "win32/text.h"

namespace win32 {

namespace {

// A label's text in its own font, its lines one below the other.
int textWidth(HWND label) {
    // The label's own font is selected into the window's DC, since WM_GETFONT gives the font the
    // label draws with and the DC would otherwise measure in its default font.
    std::wstring text = widen(windowText(label));
    WindowDc dc(label);
    Selection font(dc, reinterpret_cast<HFONT>(::SendMessageW(label, WM_GETFONT, 0, 0)));
    // With DT_CALCRECT nothing is drawn: the empty rectangle is widened to fit the text, so its
    // right edge ends up as the widest line's width.
    RECT bounds{0, 0, 0, 0};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds,
                DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
    return bounds.right - bounds.left;
}

// The height of a line of the window's font.
int lineHeight(HWND hwnd) {
    TEXTMETRICW metrics{};
    WindowDc dc(hwnd);
    Selection font(dc, reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0)));
    ::GetTextMetricsW(dc, &metrics);
    // The external leading is added so that a line includes the gap the font asks for between
    // lines.
    return metrics.tmHeight + metrics.tmExternalLeading;
}

void moveTo(HWND hwnd, const RECT& rect) {
    ::SetWindowPos(hwnd, nullptr, rect.left, rect.top, rect.right - rect.left,
                   rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

std::string windowText(HWND hwnd) {
    // One more than the length leaves room for the terminator GetWindowTextW writes. The resize
    // then keeps only what was copied: for "Hero" the buffer holds 5 and the string ends up 4
    // long.
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return narrow(text);
}

Button::Button(HWND parent, int id, const std::string& caption, bool enabled) {
    attach(createChild(0, WC_BUTTONW, widen(caption), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                       parent, id));
    // The state is set after creation because the child is always created enabled.
    setEnabled(enabled);
}

bool Button::enabled() const {
    return ::IsWindowEnabled(hwnd());
}

void Button::setEnabled(bool enabled) {
    ::EnableWindow(hwnd(), enabled);
}

void Button::command(WORD code) {
    if (code == BN_CLICKED)
        editor::raise(OnClick);
}

ReadOnlyEdit::ReadOnlyEdit(HWND parent, int id, int maxLength) {
    attach(createChild(WS_EX_CLIENTEDGE, WC_EDITW, L"",
                       WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY, parent, id));
    ::SendMessageW(hwnd(), EM_LIMITTEXT, static_cast<WPARAM>(maxLength), 0);
}

bool ReadOnlyEdit::enabled() const {
    return ::IsWindowEnabled(hwnd());
}

void ReadOnlyEdit::setEnabled(bool enabled) {
    ::EnableWindow(hwnd(), enabled);
}

std::string ReadOnlyEdit::text() const {
    return windowText(hwnd());
}

void ReadOnlyEdit::setText(const std::string& text) {
    ::SetWindowTextW(hwnd(), widen(text).c_str());
}

// The item count is fixed here and used only for the height of the opened list.
ComboBox::ComboBox(HWND parent, int id, const std::vector<std::string>& items, int itemHeight)
    : itemCount_(static_cast<int>(items.size())), itemHeight_(itemHeight) {
    attach(createChild(0, WC_COMBOBOXW, L"",
                       WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, parent, id));
    for (const std::string& item : items)
        ::SendMessageW(hwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(item).c_str()));
}

bool ComboBox::enabled() const {
    return ::IsWindowEnabled(hwnd());
}

void ComboBox::setEnabled(bool enabled) {
    ::EnableWindow(hwnd(), enabled);
}

// With nothing selected this is CB_ERR, which is -1.
int ComboBox::itemIndex() const {
    return static_cast<int>(::SendMessageW(hwnd(), CB_GETCURSEL, 0, 0));
}

void ComboBox::setItemIndex(int index) {
    ::SendMessageW(hwnd(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void ComboBox::command(WORD code) {
    if (code == CBN_SELCHANGE)
        editor::raise(OnChange);
}

// With wParam 0 this sets the height of the list's items, not of the closed field.
void ComboBox::setItemHeight(UINT dpi) {
    ::SendMessageW(hwnd(), CB_SETITEMHEIGHT, 0, scaled(itemHeight_, dpi));
}

void ComboBox::place(const Place& place, UINT dpi) {
    setItemHeight(dpi);
    const RECT rect = scaled(place, dpi);
    // For a drop-down list the window's height is the closed field plus the opened list. With 5
    // items of 13 units, that is 5 × 13 + 2 = 67 units, scaled to the DPI.
    const int listHeight = scaled(itemHeight_ * itemCount_ + 2, dpi);
    ::SetWindowPos(hwnd(), nullptr, rect.left, rect.top, rect.right - rect.left,
                   rect.bottom - rect.top + listHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    // The closed list is as high as its place, not as its font alone makes
    // it. How the field's height and the frame add up is the system's matter
    // (wine gives the field two pixels more than asked), so the height asked
    // for is corrected by what the closed list still misses.
    auto asked = ::SendMessageW(hwnd(), CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    // At most three corrections are made. A height of CB_ERR or less stops the loop at once.
    for (int attempt = 0; attempt < 3 && asked > 0; ++attempt) {
        RECT closed;
        ::GetWindowRect(hwnd(), &closed);
        // GetWindowRect of a drop-down list gives the closed height, so a positive value means it
        // is still shorter than its place.
        const auto missing = (rect.bottom - rect.top) - (closed.bottom - closed.top);
        // An exact fit ends the loop. So does a correction that would leave no height. For
        // example, a place 21 high with 15 asked and 19 shown gives 2 missing, and 17 is asked
        // next.
        if (missing == 0 || asked + missing <= 0)
            break;
        asked += missing;
        ::SendMessageW(hwnd(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), asked);
    }
}

Label::Label(HWND parent, int id, const std::string& text) {
    attach(createChild(0, WC_STATICW, widen(text), WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX,
                       parent, id));
}

void Label::place(const Place& place, UINT dpi) {
    // The place and DPI are kept so that setText can lay the label out again.
    place_ = place;
    dpi_ = dpi;
    RECT rect = scaled(place, dpi);
    // The label is widened to fit its text but never made narrower than its place.
    rect.right = std::max<LONG>(rect.right, rect.left + textWidth(hwnd()));
    moveTo(hwnd(), rect);
}

std::string Label::text() const {
    return windowText(hwnd());
}

// A new text may want more room than the old one.
void Label::setText(const std::string& text) {
    ::SetWindowTextW(hwnd(), widen(text).c_str());
    // The label is placed again only once place has stored a non-zero DPI.
    if (dpi_)
        place(place_, dpi_);
}

bool Label::visible() const {
    // The style bit is read rather than IsWindowVisible, so the label reports its own flag even
    // while a parent is hidden.
    return ::GetWindowLongPtrW(hwnd(), GWL_STYLE) & WS_VISIBLE;
}

void Label::setVisible(bool visible) {
    ::ShowWindow(hwnd(), visible ? SW_SHOWNA : SW_HIDE);
}

ListBox::ListBox(HWND parent, int id, const std::vector<std::string>& lines, int itemHeight)
    : itemHeight_(itemHeight) {
    // LBS_NOINTEGRALHEIGHT keeps the exact placed height instead of rounding it to whole items.
    // LBS_NOTIFY makes the box send its selection notifications.
    attach(createChild(WS_EX_CLIENTEDGE, WC_LISTBOXW, L"",
                       WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY,
                       parent, id));
    for (const std::string& line : lines)
        ::SendMessageW(hwnd(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(line).c_str()));
}

void ListBox::place(const Place& place, UINT dpi) {
    Control::place(place, dpi);
    // The item height is never less than one line of the font, so the scaled height cannot clip
    // the text.
    const int height = std::max(scaled(itemHeight_, dpi), lineHeight(hwnd()));
    ::SendMessageW(hwnd(), LB_SETITEMHEIGHT, 0, height);
}

GroupBox::GroupBox(HWND parent, int id, const std::string& caption) {
    // WS_EX_CONTROLPARENT lets tab navigation enter the group's children. WS_CLIPCHILDREN keeps
    // the background fill off them.
    attach(createChild(WS_EX_CONTROLPARENT, WC_BUTTONW, widen(caption),
                       WS_VISIBLE | WS_CLIPCHILDREN | BS_GROUPBOX, parent, id));
    // Subclassing sends the system button's messages through handleMessage.
    subclass(hwnd(), *this);
}

LRESULT GroupBox::handleMessage(const Message& message) {
    LRESULT result = 0;
    // Messages for the group's child controls go to routeToControl first; when it takes one, its
    // result is returned unchanged.
    if (routeToControl(message.id, message.wParam, message.lParam, result))
        return result;
    // A group box draws only its frame and caption: its inside would show
    // whatever was there before.
    if (message.id == WM_ERASEBKGND) {
        RECT client;
        ::GetClientRect(message.hwnd, &client);
        ::FillRect(reinterpret_cast<HDC>(message.wParam), &client,
                   ::GetSysColorBrush(COLOR_BTNFACE));
        // Returning 1 tells the system that the background is erased.
        return 1;
    }
    return message.passOn();
}

}  // namespace win32

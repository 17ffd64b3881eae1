#include "win32/simple_controls.h"

#include <commctrl.h>

#include "win32/text.h"

namespace win32 {

namespace {
constexpr int kItemHeight = 13;
}

std::string windowText(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return narrow(text);
}

Button::Button(HWND parent, int id, const std::string& caption, bool enabled) {
    attach(createChild(0, WC_BUTTONW, widen(caption), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                       parent, id));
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

ComboBox::ComboBox(HWND parent, int id, const std::vector<std::string>& items, bool enabled)
    : itemCount_(static_cast<int>(items.size())) {
    attach(createChild(0, WC_COMBOBOXW, L"",
                       WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, parent, id));
    for (const std::string& item : items)
        ::SendMessageW(hwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(item).c_str()));
    setEnabled(enabled);
}

bool ComboBox::enabled() const {
    return ::IsWindowEnabled(hwnd());
}

void ComboBox::setEnabled(bool enabled) {
    ::EnableWindow(hwnd(), enabled);
}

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

void ComboBox::setItemHeight(UINT dpi) {
    ::SendMessageW(hwnd(), CB_SETITEMHEIGHT, 0, scaled(kItemHeight, dpi));
}

void ComboBox::place(const Place& place, UINT dpi) {
    setItemHeight(dpi);
    const RECT rect = scaled(place, dpi);
    const int listHeight = scaled(kItemHeight * itemCount_ + 2, dpi);
    ::SetWindowPos(hwnd(), nullptr, rect.left, rect.top, rect.right - rect.left,
                   rect.bottom - rect.top + listHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace win32
